#include "core/config/Startup.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "core/base/Errors.h"
#include "core/base/MessageBox.h"
#include "core/base/Variants.h"
#include "core/config/Configer.h"
#include "core/db/Database.h"
#include "core/db/RecordSet.h"
#include "core/db/Schema.h"
#include "core/db/ServerProbe.h"
#include "core/db/Transaction.h"
#include "core/operators/OperatorSet.h"
#include "core/operators/Rights.h"

namespace {

// Deleting members and importing got rights of their own in the build that brought points
// adjustments, which have one as well. A database that gets the adjustments table only now is one
// whose operators did those things without a right: the operators who manage operators get the
// three rights, once, since the table is made once; who else should have them is theirs to
// decide, and a right they take away again stays away.
constexpr char kAdjustmentsTable[] = "pointadjusts";
const QList<int> kRightsOfTheAdjustmentsBuild = {kRightDeleteMember, kRightImportData,
                                                 kRightPointAdjust};

bool Refuse(TDatabase& database, const QString& reason) {
  if (!reason.isEmpty()) ShowInfo(QStringLiteral("连接时失败,提示如下:\r\n%1").arg(reason));
  database.SetConnected(false);
  return false;
}

// A server password that the keychain keeps but did not give: the operator is told why, and the
// connection dialog that follows takes the password again.
bool PasswordMissing(const TConfiger& configer) {
  const QString problem = configer.PasswordProblem();
  if (problem.isEmpty()) return false;
  gDatabase->SetConnected(false);
  ShowInfo(QStringLiteral("连接时失败,提示如下:\r\n%1\r\n请在数据库连接参数中重新输入密码.")
               .arg(problem));
  return true;
}

bool ConnectTo(const TConfiger& configer, const QString& connectionString) {
  const bool onDefaultFile = configer.providerIdx == kProviderEmbedded && configer.defaultCon;
  bool created = false;
  if (onDefaultFile && !QFileInfo::exists(TConfiger::DefaultDataFile())) {
    try {
      TSchema::CreateEmbeddedFile(TConfiger::DefaultDataFile());
      created = true;
    } catch (const EError& error) {
      ShowInfo(QStringLiteral("连接时失败,提示如下:\r\n%1").arg(error.Message()));
      return false;
    }
  }
  // A file made just now has this build's whole schema: there is nothing to bring up to date.
  return gDatabase->Connect(connectionString) && (created || PrepareDatabase(*gDatabase));
}

}  // namespace

bool PrepareDatabase(TDatabase& database) {
  try {
    // Bringing a large database up to date may take longer than a counter's statement may.
    TUnlimitedStatements longWork(database);
    const QStringList existing = TSchema::ExistingTables(database);
    if (existing.isEmpty()) {
      if (MessageBox().Show(TMsgKind::Confirmation,
                            QStringLiteral("\r\n数据库中还没有本系统的表,现在创建吗?\t"),
                            TMsgButtons::YesNo) != TMsgResult::Yes)
        return Refuse(database, QString());
      TSchema::Install(database);
      return true;
    }
    const bool beforeAdjustments =
        !existing.contains(QLatin1String(kAdjustmentsTable), Qt::CaseInsensitive);
    RunInTransaction(database, [&] {
      TSchema::Upgrade(database);
      if (beforeAdjustments) TOperatorSet::GrantToManagers(kRightsOfTheAdjustmentsBuild, database);
      return true;
    });
    return true;
  } catch (const EError& error) {
    return Refuse(database, error.Message());
  }
}

bool ConnectConfiguredDatabase() {
  TConfiger configer;
  if (PasswordMissing(configer)) return false;
  return ConnectTo(configer, configer.GetConnectionString());
}

bool ConnectConfiguredDatabase(TServerProbe& probe) {
  TConfiger configer;
  if (PasswordMissing(configer)) return false;
  const QString connectionString = configer.GetConnectionString();
  const TServerAddress server = ServerAddressOf(connectionString);
  if (!server.IsEmpty()) {
    switch (probe.Probe(server)) {
      case TProbeResult::Cancelled:
        gDatabase->SetConnected(false);
        return false;
      case TProbeResult::TimedOut:
        gDatabase->SetConnected(false);
        ShowInfo(QStringLiteral("连接时失败,提示如下:\r\n%1")
                     .arg(ServerTimeoutText(server, probe.TimeoutMilliseconds())));
        return false;
      case TProbeResult::Reachable:
      case TProbeResult::Unreachable:
        // A refusal or an unknown host comes back at once: the driver tells it in its words.
        break;
    }
  }
  return ConnectTo(configer, connectionString);
}

bool CheckConnection(const std::function<bool()>& confirmDialog,
                     const std::function<bool()>& connect) {
  while (!connect()) {
    if (!confirmDialog()) break;
    QCoreApplication::processEvents();
  }
  return gDatabase->Connected();
}

TDataSummary ReadDataSummary(TDatabase& database) {
  TRecordSet counts(&database);
  auto count = [&counts](const QString& sql) {
    counts.OpenSql(sql);
    return VarToInt(counts.ValueOf());
  };
  TDataSummary summary;
  summary.Members = count(QStringLiteral("select count(*) from members"));
  summary.Commodities = count(QStringLiteral("select count(*) from commodity"));
  summary.Categories = count(QStringLiteral("select count(*) from comcatas"));
  summary.Gifts = count(QStringLiteral("select count(*) from gifts"));
  summary.Operators = count(QStringLiteral("select count(*) from [operator]"));
  return summary;
}
