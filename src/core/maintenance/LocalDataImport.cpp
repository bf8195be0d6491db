/*
 * Copies the local SQLite data file that the program uses by default into a server database, and
 * describes the check of the member cards afterwards. ImportLocalData goes through its steps in
 * order: the file must exist, the target must connect and be prepared, the copy must have no
 * refusals, and the operator must confirm the source's row total. Only then does TDataCopy::Run
 * write. Each failure is shown through ShowInfo and returns false. The final report counts the
 * tables again after the run and adds DescribeCardCheck on the target.
 */
#include "core/maintenance/LocalDataImport.h"

#include <QFileInfo>

#include "core/base/Errors.h"
#include "core/base/MessageBox.h"
#include "core/base/Variants.h"
#include "core/config/Configer.h"
#include "core/config/Startup.h"
#include "core/db/Database.h"
#include "core/maintenance/CardCheck.h"

namespace {

// Sums the source side only; counts of 12 and 3 rows give 15, the total named in the question and
// the report.
qint64 SourceRows(const QList<RTableCount>& counts) {
  qint64 rows = 0;
  for (const RTableCount& count : counts) rows += count.Source;
  return rows;
}

bool Confirmed(const QString& text) {
  return MessageBox().Show(TMsgKind::Confirmation, QStringLiteral("\r\n%1\t").arg(text),
                           TMsgButtons::YesNo) == TMsgResult::Yes;
}

}  // namespace

// TCardCheck compares each card's totals with its detail rows. The card count only goes into the
// message, so an empty cards table reads as all 0 cards matching.
QString DescribeCardCheck(TDatabase& database) {
  const QList<RCardDifference> differences = TCardCheck::Differences(database);
  const int cards = VarToInt(database.Scalar(QStringLiteral("select count(*) from cards")));
  if (differences.isEmpty())
    return QStringLiteral("全部 %1 张会员卡的余额、消费金额和积分与明细相符.").arg(cards);
  QStringList lines{QStringLiteral("以下会员卡的合计与明细不符 (共 %1 张):").arg(cards)};
  for (const RCardDifference& difference : differences) lines << DescribeDifference(difference);
  return lines.join(QStringLiteral("\r\n"));
}

bool ImportLocalData(const QString& serverConnectionString, const TCopyProgress& progress) {
  const QString file = TConfiger::DefaultDataFile();
  if (!QFileInfo::exists(file)) {
    ShowInfo(QStringLiteral("本机没有数据文件 %1, 没有可以导入的数据.").arg(file));
    return false;
  }
  TDatabase source;
  source.OpenWith(TConfiger::EmbeddedConnectionString(file));
  TDatabase target;
  // A failed connection or preparation returns false with no message of its own here.
  if (!target.Connect(serverConnectionString) || !PrepareDatabase(target)) return false;

  TDataCopy copy(source, target);
  const QStringList refusals = copy.Refusals();
  if (!refusals.isEmpty()) {
    ShowInfo(DescribeRefusals(refusals));
    return false;
  }
  // Counts are taken before Run so the question can name the row total. Refusals come first, so
  // the operator is never asked about a copy that would be refused.
  const qint64 rows = SourceRows(copy.Counts());
  if (!Confirmed(QStringLiteral("把本机数据文件 %1 中的全部数据 (%2 行) 导入到服务器数据库 %3 吗?")
                     .arg(file)
                     .arg(rows)
                     .arg(target.DataLocation())))
    return false;
  // Run rolls back before raising either exception, so the target is unchanged in both branches. A
  // stop from the progress gets its own cancel message.
  try {
    copy.Run(progress);
  } catch (const EAbort&) {
    ShowInfo(QStringLiteral("已取消导入, 服务器数据库中没有写入任何数据."));
    return false;
  } catch (const EError& error) {
    ShowInfo(QStringLiteral("导入失败,提示如下:\r\n%1").arg(error.Message()));
    return false;
  }
  // Counts are read again after the run for the per-table lines, while rows is still the source
  // total from before the copy.
  ShowInfo(
      QStringLiteral("导入完成, 共 %1 行数据. 各表的行数:\r\n%2\r\n%3\r\n按\"确定\"保存连接参数后, "
                     "程序将使用服务器数据库.")
          .arg(rows)
          .arg(DescribeCounts(copy.Counts()).join(QStringLiteral("\r\n")),
               DescribeCardCheck(target)));
  return true;
}
