// Importing members from a sheet, as a shop moving in has them: with the balances its cards hold.
// The program's member importer (filling the preview, checking the rows and storing them in one
// transaction, each balance as an opening top-up) against plain inserts of the same members,
// cards and top-ups on the SQLite C API, also in one transaction. Both start from an empty file.
// The same again with a card password in every row ("WithPasswords"), which both sides store as an
// Argon2id digest at libsodium's least limits, the program's cost for imported passwords.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <QDate>
#include <QElapsedTimer>
#include <memory>

#include "BenchSupport.h"
#include "core/db/Database.h"
#include "core/transfer/Importers.h"

namespace {

// Column order matters: the plain loop binds Name, Sex and Mobile, a NULL CataId, an empty Folk,
// the birth date with " 00:00:00" appended, seven empty texts for IdCode through Notes, and
// finally the member key as Id, 14 values in all.
constexpr char kInsertMember[] =
    "insert into members(Name, Sex, Mobile, CataId, Folk, Birthdate, IdCode, Company, Duty, "
    "Address, Tel, Email, Notes, Id)values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
// Sixteen placeholders for eighteen columns, because Consume and Score are written as literal 0.
// The plain loop binds the remaining values in the listed order and ends with the card Id, which
// it sets to the same key as the member.
constexpr char kInsertCard[] =
    "insert into cards(MemberId, CardNo, ValidIf, TypeId, PassWd, InitFund, InitPoint, TimeFund, "
    "Grade, Discount, Appdate, Invalidate, Remarks, Handman, Balance, Consume, Score, "
    "Id)values(?,?,"
    "?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,?)";
// Songfund is always 0, so each stored row carries only the opening balance in Charfund. The binds
// are CardId, Charfund, Chardate, Handman, Notes and Id.
constexpr char kInsertCharge[] =
    "insert into charges(CardId, Charfund, Songfund, Chardate, Handman, Notes, Id)values(?,?,0,?,?,"
    "?,?)";

// The digest the plain side stores for a password.
std::string BulkDigest(const std::string& password) {
  // The static local runs sodium_init once, on first use. sodium_init returns 0, or 1 when
  // libsodium is already initialised, and -1 on failure, so any value of zero or more means
  // libsodium is ready.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium cannot start");
  // crypto_pwhash_STRBYTES is large enough for the NUL-terminated encoded string. Returning the
  // array builds the std::string up to that NUL.
  char digest[crypto_pwhash_STRBYTES];
  // The encoded result starts with "$argon2id$", the same prefix the program side's check counts.
  // A non-zero result means libsodium could not get the memory for the hash.
  if (crypto_pwhash_argon2id_str(digest, password.data(), password.size(),
                                 crypto_pwhash_argon2id_OPSLIMIT_MIN,
                                 crypto_pwhash_argon2id_MEMLIMIT_MIN) != 0)
    throw std::runtime_error("no memory for a digest");
  return digest;
}

// The Smoke plan keeps the sheet small so a quick run still covers both paths.
int ImportRows() {
  return BenchPlan().Smoke ? 500 : 10000;
}

// One member row of the sheet, as an operator's workbook holds it.
struct MemberRow {
  // Each field is already in the text form the sheet cells and the plain inserts take.
  std::string CardNo, Name, Sex, Mobile, Appdate, Birthdate, Address, Handman;
  double InitFund;
  // The value is in cents, and zero stands for an empty balance cell. For a zero balance neither
  // side writes an opening top-up.
  std::int64_t BalanceCents;  // 0: the cell is empty
  std::string Password;       // a six-digit card password
};

// The row is derived from its index alone, so the sheet and the plain side see the same members.
// Index 4 gives id 5: sex 男, InitFund 500, balance 505 cents and password 100000 + 39595 =
// "139595". Index 3 gives id 4, whose balance is 0 because 4 % 4 == 0.
MemberRow RowOf(int index) {
  const int id = index + 1;
  return {ShopCardNo(id).toStdString(),
          ShopMemberName(id).toStdString(),
          id % 3 == 0 ? "女" : "男",
          ShopMobile(id).toStdString(),
          QDate(2020, 1, 1).addDays(id % 1500).toString("yyyy-MM-dd").toStdString(),
          QDate(1960, 1, 1).addDays(id % 15000).toString("yyyy-MM-dd").toStdString(),
          "上海市徐汇区漕溪北路" + std::to_string(id % 900) + "号",
          "李经理",
          static_cast<double>(100 * (id % 20)),
          id % 4 == 0 ? 0 : 100 * (id % 500) + id % 100,
          std::to_string(100000 + (id * 7919) % 900000)};
}

// The labels and the cells follow the same order, so AutoMapping can pair them by label. The
// password column is appended last only in the WithPasswords sheet.
TSheet MakeMemberSheet(bool withPasswords) {
  TSheet made;
  made.Name = "会员";
  made.Labels = {"卡号",     "会员姓名", "性别",     "手机",   "开户金额",
                 "办卡日期", "生日",     "联系地址", "经办人", "卡内余额"};
  if (withPasswords) made.Labels << "密码";
  for (int index = 0; index < ImportRows(); ++index) {
    const MemberRow row = RowOf(index);
    TSheetRow sheetRow;
    // Rows are numbered from 2, with the label row counted as row 1.
    sheetRow.Number = index + 2;
    sheetRow.Cells = {QString::fromStdString(row.CardNo),
                      QString::fromStdString(row.Name),
                      QString::fromStdString(row.Sex),
                      QString::fromStdString(row.Mobile),
                      row.InitFund,
                      QString::fromStdString(row.Appdate),
                      QString::fromStdString(row.Birthdate),
                      QString::fromStdString(row.Address),
                      QString::fromStdString(row.Handman),
                      row.BalanceCents ? QVariant(static_cast<double>(row.BalanceCents) / 100)
                                       : QVariant(QString())};
    if (withPasswords) sheetRow.Cells << QString::fromStdString(row.Password);
    made.Rows << sheetRow;
  }
  return made;
}

// Both sheets are built once, on the first call, and then shared by every iteration. This keeps
// sheet building out of the timings.
const TSheet& MemberSheet(bool withPasswords) {
  static const TSheet plain = MakeMemberSheet(false);
  static const TSheet passwords = MakeMemberSheet(true);
  return withPasswords ? passwords : plain;
}

// These are the defaults the importer starts each member from: the card is valid and the discount
// is 1.
RMember BlankMember() {
  RMember member;
  member.ValidIf = true;
  member.Discount = 1;
  return member;
}

// Each round opens a fresh empty file, outside the timing. The timed part builds the importer and
// then fills, checks and stores the sheet. Any thrown error ends the benchmark through
// SkipWithError.
void MemberImport_Harmoz(benchmark::State& state, bool withPasswords) try {
  const TSheet& sheet = MemberSheet(withPasswords);
  // Where the time goes: filling the preview, checking it, storing it.
  qint64 fillMs = 0;
  qint64 checkMs = 0;
  qint64 storeMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto file = std::make_unique<TBenchDataFile>();
    auto connection = std::make_unique<TProgramConnection>(*file, TFlush::Disk);
    state.ResumeTiming();
    QElapsedTimer clock;
    clock.start();
    // "sa" is the same handler name the plain side writes on its top-ups.
    TMemberImporter importer(BlankMember(), connection->Database(), "sa");
    importer.Fill(sheet, importer.AutoMapping(sheet));
    fillMs += clock.restart();
    // Check returns the problems it found. Any problem at all aborts the run, so the store is
    // timed only on a sheet with no problems.
    if (!importer.Check().isEmpty()) throw std::runtime_error("rows with problems");
    checkMs += clock.restart();
    // The run fails unless the store reports Stored and stores exactly as many rows as the sheet
    // has.
    if (importer.Store(false) != TImportOutcome::Stored ||
        importer.StoredCount() != sheet.Rows.size())
      throw std::runtime_error("not every row was stored");
    storeMs += clock.restart();
    state.PauseTiming();
    // This check runs in paused time and counts cards whose PassWd has the Argon2id prefix. Every
    // card should have one with passwords, and none should without.
    const qint64 digests = connection->Database()
                               .Scalar("select count(*) from cards where PassWd like '$argon2id$%'")
                               .toLongLong();
    if (digests != (withPasswords ? sheet.Rows.size() : 0))
      throw std::runtime_error("the card passwords were not stored as digests");
    // The connection is released before the file object it was opened on, and both releases stay
    // outside the timing.
    connection.reset();
    file.reset();
    state.ResumeTiming();
  }
  // The counters are per-round averages. For example, 5 rounds with fill times adding up to 1000
  // ms report fill_ms = 200.
  const auto rounds = static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(sheet.Rows.size());
  state.counters["fill_ms"] = static_cast<double>(fillMs) / rounds;
  state.counters["check_ms"] = static_cast<double>(checkMs) / rounds;
  state.counters["store_ms"] = static_cast<double>(storeMs) / rounds;
} catch (const std::exception& error) {
  state.SkipWithError(error.what());
}

void MemberImport_Plain(benchmark::State& state, bool withPasswords) try {
  std::vector<MemberRow> rows;
  // The rows are built once, before the loop, so only the inserts are timed.
  for (int index = 0; index < ImportRows(); ++index) rows.push_back(RowOf(index));
  for (auto _ : state) {
    state.PauseTiming();
    auto file = std::make_unique<TBenchDataFile>();
    auto plain = std::make_unique<TPlainSqlite>(file->FileName(), TFlush::Disk);
    state.ResumeTiming();
    // "begin immediate" takes the write lock at once. All inserts of the round then go into this
    // one transaction, committed at the end.
    plain->Exec("begin immediate");
    // Today's date, at midnight, is the Chardate of every top-up in the round.
    const std::string today = QDate::currentDate().toString("yyyy-MM-dd 00:00:00").toStdString();
    // Keys count up from 1. Each card gets the same Id as its member. chargeKey advances only for
    // rows that get a top-up.
    std::int64_t key = 0;
    std::int64_t chargeKey = 0;
    for (const MemberRow& row : rows) {
      ++key;
      // A new statement is prepared for every row, and likewise for each card and top-up.
      TPlainStatement member(*plain, kInsertMember);
      member.Text(row.Name)
          .Text(row.Sex)
          .Text(row.Mobile)
          .Null()
          .Text("")
          .Text(row.Birthdate + " 00:00:00");
      for (int text = 0; text < 7; ++text) member.Text("");
      member.Int(key);
      if (member.Run() != 1) throw std::runtime_error("member not inserted");
      TPlainStatement card(*plain, kInsertCard);
      card.Int(key)
          .Text(row.CardNo)
          .Int(1)
          .Int(0)
          .Text(withPasswords ? BulkDigest(row.Password) : "")
          .Int(static_cast<std::int64_t>(row.InitFund * 100));
      card.Int(0)
          .Int(0)
          .Text("")
          .Real(1)
          .Text(row.Appdate + " 00:00:00")
          .Null()
          .Text("")
          .Text(row.Handman)
          .Int(row.BalanceCents);
      card.Int(key);
      if (card.Run() != 1) throw std::runtime_error("card not inserted");
      // Only ids divisible by 4 have a zero balance, so 10000 rows give 7500 top-ups.
      if (row.BalanceCents == 0) continue;
      TPlainStatement charge(*plain, kInsertCharge);
      // The top-up's CardId is the card key, which equals the member key.
      charge.Int(key)
          .Int(row.BalanceCents)
          .Text(today)
          .Text("sa")
          .Text("期初余额")
          .Int(++chargeKey);
      if (charge.Run() != 1) throw std::runtime_error("top-up not inserted");
    }
    plain->Exec("commit");
    state.PauseTiming();
    plain.reset();
    file.reset();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows.size());
} catch (const std::exception& error) {
  state.SkipWithError(error.what());
}

}  // namespace

void RegisterImportBenchmarks() {
  // Iterations are fixed: 1 round for Smoke and 5 otherwise. The names read, for example,
  // "MemberImport/10000/Harmoz".
  const int rounds = BenchPlan().Smoke ? 1 : 5;
  for (const bool withPasswords : {false, true}) {
    const std::string prefix =
        std::string(withPasswords ? "MemberImportWithPasswords/" : "MemberImport/") +
        std::to_string(ImportRows()) + "/";
    benchmark::RegisterBenchmark((prefix + "Harmoz").c_str(), MemberImport_Harmoz, withPasswords)
        ->Iterations(rounds)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((prefix + "Plain").c_str(), MemberImport_Plain, withPasswords)
        ->Iterations(rounds)
        ->Unit(benchmark::kMillisecond);
  }
}
