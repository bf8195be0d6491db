// The writer that the crash test kills: saves bills with lines, top-ups, redemptions, members and
// small member imports on the database named on the command line, round after round, until it is
// killed. Prints "ready" once connected. Any write that fails, or any error, ends it with a
// non-zero exit code and the reason on its error stream.
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>

#include "core/app/Units.h"
#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/Database.h"
#include "core/domain/Charge.h"
#include "core/domain/Consume.h"
#include "core/domain/Member.h"
#include "core/domain/Present.h"
#include "core/transfer/Importers.h"

namespace {

class TCrashWriter {
 public:
  TCrashWriter(int cards, quint32 seed) : cards_(cards), random_(seed), tag_(seed) {}

  // One round: one of the writes, chosen at random.
  void Round() {
    ++round_;
    const int card = 1 + static_cast<int>(random_.bounded(cards_));
    switch (random_.bounded(8)) {
      case 0:
      case 1:
        Require(SaveBill(card), "保存消费单");
        break;
      case 2:
        Require(ChangeLastBill(), "修改消费单");
        break;
      case 3:
        Require(TopUp(card), "充值");
        break;
      case 4:
        Require(Redeem(card), "兑换礼品");
        break;
      case 5:
        Require(SaveMember(card), "保存会员");
        break;
      case 6:
        Require(DeleteBill(), "删除消费单");
        break;
      default:
        Require(ImportMembers(), "导入会员");
        break;
    }
  }

 private:
  static void Require(bool written, const char* what) {
    if (!written) throw EError(QStringLiteral("%1没有写入").arg(QString::fromUtf8(what)));
  }

  QDateTime Now() const { return QDateTime(QDate(2026, 12, 1), QTime(9, 0)).addSecs(round_); }

  RConsumedl Line(int commodity) {
    RConsumedl line;
    line.CommId = commodity;
    line.Price = TMoney::FromCents(1 + random_.bounded(5000));
    line.Qty = 1 + static_cast<int>(random_.bounded(3));
    line.Discount = random_.bounded(2) ? 1.0 : 0.85;
    line.Fund = LineAmount(line.Price->ToDouble(), line.Qty, line.Discount);
    line.AddTime = Now();
    return line;
  }

  static void Settle(RConsume& bill) {
    TMoney total;
    for (const RConsumedl& line : bill.Lines) total += line.Fund.value_or(TMoney());
    bill.Shldfund = total;
    bill.Point = static_cast<int>(total.Cents() / 100);
  }

  bool SaveBill(int card) {
    RConsume bill;
    bill.CardId = card;
    bill.Biztime = Now();
    bill.Accoman = QStringLiteral("crash");
    const int lines = 1 + static_cast<int>(random_.bounded(4));
    for (int i = 0; i < lines; ++i) bill.Lines << Line(1 + i);
    Settle(bill);
    // Some bills are partly paid in cash.
    bill.Payfund = TMoney::FromCents(random_.bounded(2) ? 0 : bill.Shldfund->Cents() / 2);
    return TConsumeSet::Save(bill);
  }

  int LastBill() {
    return VarToInt(DefaultDatabase().Scalar(QStringLiteral("select max(Id) from consume")));
  }

  // Drops the first line of the newest bill, changes the others and adds one: prune, update and
  // insert in one save.
  bool ChangeLastBill() {
    RConsume bill;
    const int last = LastBill();
    if (last == 0 || !TConsumeSet::LoadById(last, bill)) return SaveBill(1);
    if (bill.Lines.size() > 1) bill.Lines.removeFirst();
    for (RConsumedl& line : bill.Lines) line.Qty += 1;
    for (RConsumedl& line : bill.Lines)
      line.Fund = LineAmount(line.Price.value_or(TMoney()).ToDouble(), line.Qty, line.Discount);
    bill.Lines << Line(4);
    Settle(bill);
    return TConsumeSet::Save(bill);
  }

  bool DeleteBill() {
    const int last = LastBill();
    return last == 0 || TConsumeSet::Delete(last);
  }

  bool TopUp(int card) {
    RCharge charge;
    charge.CardId = card;
    charge.Charfund = TMoney::FromCents(100 * (1 + random_.bounded(500)));
    charge.Songfund = TMoney::FromCents(random_.bounded(2) ? 0 : 1000);
    charge.Chardate = Now();
    charge.Handman = QStringLiteral("crash");
    return TChargeSet::Save(charge);
  }

  // One piece of the one-point gift, when the card has a point to spend.
  bool Redeem(int card) {
    RMember member;
    if (!TMemberSet::LoadById(card, member)) return false;
    if (member.Score < 1) return TopUp(card);
    RPresent present;
    present.CardId = card;
    present.GiftId = 1;
    present.Qty = 1;
    present.Point = 1;
    present.GiveDate = Now();
    RPresents presents = {present};
    return TPresentSet::Save(presents);
  }

  // A new member now and then; otherwise the card's holder gets a new note.
  bool SaveMember(int card) {
    RMember member;
    if (random_.bounded(3) == 0) {
      member.Name = QStringLiteral("新会员%1").arg(round_);
      member.CardNo = QStringLiteral("N%1-%2").arg(tag_).arg(round_);
      member.ValidIf = true;
      member.TypeId = 1;
      member.Discount = 1;
      return TMemberSet::Save(member);
    }
    if (!TMemberSet::LoadById(card, member)) return false;
    member.Notes = QStringLiteral("第%1轮").arg(round_);
    return TMemberSet::Save(member);
  }

  // Two members imported from a sheet in one transaction.
  bool ImportMembers() {
    RMember blank;
    blank.ValidIf = true;
    blank.TypeId = 1;
    blank.Discount = 1;
    TMemberImporter importer(blank);
    auto label = [&](const QString& field) {
      for (const TImportField& known : importer.Fields())
        if (known.Name == field) return known.Label;
      return field;
    };
    TSheet sheet;
    sheet.Name = QStringLiteral("会员");
    sheet.Labels = {label("CardNo"), label("Name")};
    for (int i = 0; i < 2; ++i)
      sheet.Rows << TSheetRow{2 + i,
                              {QStringLiteral("I%1-%2-%3").arg(tag_).arg(round_).arg(i),
                               QStringLiteral("导入会员%1").arg(i)}};
    if (!importer.Fill(sheet, importer.AutoMapping(sheet))) return false;
    const QList<TImportProblem> problems = importer.Check();
    if (!problems.isEmpty()) throw EError(problems.first().Reason);
    return importer.Store(false) == TImportOutcome::Stored && importer.StoredCount() == 2;
  }

  int cards_;
  QRandomGenerator random_;
  quint32 tag_;
  int round_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList args = application.arguments();
  if (args.size() != 4) {
    QTextStream(stderr) << "用法: crash_writer <连接字符串> <会员卡数> <随机种子>" << Qt::endl;
    return 100;
  }
  TUnits units;
  try {
    gDatabase->OpenWith(args[1]);
    TCrashWriter writer(args[2].toInt(), args[3].toUInt());
    QTextStream(stdout) << "ready" << Qt::endl;
    for (;;) writer.Round();
  } catch (const EError& error) {
    QTextStream(stderr) << error.Message() << Qt::endl;
    return 101;
  }
}
