// The counter's writes: saving a bill of five lines with its card's totals, recomputing a card's
// totals, and saving a gift under a new key; the program's stores against the same statements on
// the plain SQLite C API. Each runs with the disk's flush at every commit, as the program works,
// and without it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "BenchSupport.h"
#include "core/base/Money.h"
#include "core/db/Database.h"
#include "core/domain/Consume.h"
#include "core/domain/Gift.h"
#include "core/domain/Member.h"

namespace {

// The counter's bill: five lines, paid from a stored-value card.
constexpr int kBillLines = 5;
// The plain side binds these texts as they stand, and ProgramBill parses the same texts with the
// format yyyy-MM-dd hh:mm:ss, so both sides store the same times.
constexpr char kBiztime[] = "2026-12-11 10:00:00";
constexpr char kAccotime[] = "2026-12-11 10:05:00";
constexpr char kBillNotes[] = "堂食";
constexpr char kLineNote[] = "少冰";
constexpr char kOperator[] = "sa";
constexpr int kPointUnit = 10;  // yuan per point

// The statements of a bill save as the program hands them to SQLite (Consume.cpp, Keys.cpp and
// Member.cpp, with their ":Name" markers as "?"). The check before each run proves them the same.
constexpr char kOpenLoss[] =
    "select count(*) from cardlosses where CardId=? and ReplaceTime is null";
constexpr char kBillKey[] = "select max(Id) from consume";
constexpr char kLineKey[] = "select max(dlId) from consumedl";
// Columns and markers pair up in order, so PlainSaveBill binds in exactly this order, with the
// bill's Id last.
constexpr char kInsertHeader[] =
    "insert into consume(Biztime, [CardId], Point, Shldfund, Jifund, Payfund, Retfund, Accoman, "
    "Accotime, Notes, Id)values(?,?,?,?,?,?,?,?,?, ?,?)";
constexpr char kPruneLines[] = "delete from consumedl where MastId=%1 and dlId not in (0,0,0,0,0)";
constexpr char kInsertLine[] =
    "insert into consumedl(MastId, CommId, Price, Qty, Discount, Fund, dlNote, AddTime, "
    "dlId)values(?, ?, ?, ?, ?, ?, ?, ?, ?)";
// Every sum works in whole cents: each Shldfund is rounded times 100 before summing, and the third
// sum adds only the unpaid part of a bill, Shldfund less Payfund, when that is positive.
constexpr char kBillTotals[] =
    "select sum(round(coalesce(Shldfund,0)*100, 0)), sum(Point), sum(case when "
    "coalesce(Shldfund,0)>coalesce(Payfund,0) then round((coalesce(Shldfund,0)-coalesce(Payfund,0))"
    "*100, 0) else 0 end) from consume where CardId=?";
constexpr char kChargeTotal[] =
    "select sum(round(coalesce(Charfund,0)*100, 0)+round(coalesce(Songfund,0)*100, 0)) from "
    "charges where CardId=?";
constexpr char kPointsSpent[] = "select sum(Point) from presents where CardId=?";
constexpr char kPointsAdjusted[] = "select sum(Points) from pointadjusts where CardId=?";
constexpr char kUpdateTotals[] = "update cards set Balance=?, Consume=?, Score=? where Id=?";
// The new gift key is one above both the highest gift Id and the highest GiftId in presents, so a
// new gift never takes an Id that a present row still names.
constexpr char kGiftKey[] =
    "select max(K) from (select max(Id) as K from gifts union all select max(GiftId) as K from "
    "presents) k";
// With 0 bound for Id, the check finds the code under any Id other than 0, as for a gift not yet
// stored.
constexpr char kGiftCodeHolder[] = "select Name from gifts where Code=? and Id<>?";
constexpr char kInsertGift[] =
    "insert into gifts(Code, Name, [Point], Stock, Notex, Id)values(?, ?, ?, ?, ?, ?)";

// The figures of the bill, the same for both sides.
struct BillLine {
  int commId;
  TMoney price;
  int qty;
  double discount;
  TMoney fund;
};
struct BillFigures {
  BillLine lines[kBillLines];
  TMoney total;
  int points;
};

// Built once on first call and shared by both sides: line i, counted from 0, costs 3500*(i+1)
// cents (35.00 up to 175.00), two of each at 0.9, its amount from LineAmount; the total sums the
// five amounts.
const BillFigures& Figures() {
  static const BillFigures figures = [] {
    BillFigures bill{};
    for (int i = 0; i < kBillLines; ++i) {
      BillLine& line = bill.lines[i];
      line = {i + 1, TMoney::FromCents(3500 * (i + 1)), 2, 0.9, {}};
      line.fund = LineAmount(line.price.ToDouble(), line.qty, line.discount);
      bill.total += line.fund;
    }
    // Points are whole units of kPointUnit yuan, truncated: a total of 12345 cents gives 12345 /
    // 1000 = 12 points.
    bill.points = static_cast<int>(bill.total.Cents() / (kPointUnit * 100));
    return bill;
  }();
  return figures;
}

// Builds the bill that TConsumeSet::Save takes, with the same figures and texts the plain side
// binds; every line carries the bill's business time as its AddTime.
RConsume ProgramBill(int cardId) {
  const BillFigures& figures = Figures();
  const QDateTime biztime = QDateTime::fromString(kBiztime, "yyyy-MM-dd hh:mm:ss");
  RConsume bill;
  bill.CardId = cardId;
  bill.Biztime = biztime;
  bill.Notes = QString::fromUtf8(kBillNotes);
  bill.Accoman = kOperator;
  bill.Accotime = QDateTime::fromString(kAccotime, "yyyy-MM-dd hh:mm:ss");
  // 10.00, the same value the plain side binds for Jifund as Real(kPointUnit).
  bill.Jifund = TMoney::FromCents(kPointUnit * 100);
  bill.Payfund = TMoney();
  bill.Retfund = TMoney();
  bill.Shldfund = figures.total;
  bill.Point = figures.points;
  for (const BillLine& figure : figures.lines) {
    RConsumedl line;
    line.CommId = figure.commId;
    line.Price = figure.price;
    line.Qty = figure.qty;
    line.Discount = figure.discount;
    line.Fund = figure.fund;
    line.dlNote = QString::fromUtf8(kLineNote);
    line.AddTime = biztime;
    bill.Lines << line;
  }
  return bill;
}

// Bills go to the cards in turn, the same ones on both sides.
int CardOfBill(int serial) {
  // Spreads bills over cards 1..Members, multiplying in 64 bits so large serials cannot overflow
  // int; with 1000 members, serial 1 goes to card 920 and serial 2 to card 839.
  return 1 + static_cast<int>((static_cast<std::int64_t>(serial) * 7919) % BenchPlan().Members);
}

// The plain side's card totals: the same three sums and the update.
void PlainCardTotals(TPlainSqlite& plain, int cardId) {
  TPlainStatement bills(plain, kBillTotals);
  bills.Int(cardId).Step();
  // These sums come back as reals because they are built from round(); llround turns them back
  // into exact cents.
  const std::int64_t consumed = std::llround(bills.RealAt(0));
  const std::int64_t pointsEarned = bills.IntAt(1);
  const std::int64_t debited = std::llround(bills.RealAt(2));
  TPlainStatement charges(plain, kChargeTotal);
  charges.Int(cardId).Step();
  const std::int64_t toppedUp = std::llround(charges.RealAt(0));
  TPlainStatement presents(plain, kPointsSpent);
  presents.Int(cardId).Step();
  const std::int64_t pointsSpent = presents.IntAt(0);
  TPlainStatement adjusts(plain, kPointsAdjusted);
  adjusts.Int(cardId).Step();
  const std::int64_t pointsAdjusted = adjusts.IntAt(0);
  TPlainStatement update(plain, kUpdateTotals);
  // Balance is top-ups less the unpaid parts of bills, Consume is the billed total, and Score is
  // points earned less points spent on presents plus adjustments; 50000 cents topped up and 12000
  // unpaid gives a balance of 380.00.
  update.Real(TMoney::FromCents(toppedUp - debited).ToDouble())
      .Real(TMoney::FromCents(consumed).ToDouble())
      .Int(pointsEarned - pointsSpent + pointsAdjusted)
      .Int(cardId);
  // Exactly one card row must change; zero means the card Id is not in cards.
  if (update.Run() != 1) throw std::runtime_error("card totals: no card");
}

// The next key is one above the maximum the statement returns.
int NextKey(TPlainSqlite& plain, const char* keyStatement) {
  TPlainStatement key(plain, keyStatement);
  key.Step();
  return static_cast<int>(key.IntAt(0)) + 1;
}

// The plain side's bill save, statement for statement as TConsumeSet::Save runs them.
void PlainSaveBill(TPlainSqlite& plain, int cardId) {
  const BillFigures& figures = Figures();
  // begin immediate takes the write lock before the key reads, so the max()+1 keys and the inserts
  // form one write transaction.
  plain.Exec("begin immediate");
  try {
    TPlainStatement loss(plain, kOpenLoss);
    loss.Int(cardId).Step();
    // A card with a loss report still open (no ReplaceTime) takes no bill; the throw rolls the
    // transaction back below.
    if (loss.IntAt(0) != 0) throw std::runtime_error("card reported lost");
    const int billKey = NextKey(plain, kBillKey);
    TPlainStatement header(plain, kInsertHeader);
    header.Text(kBiztime)
        .Int(cardId)
        .Int(figures.points)
        .Real(figures.total.ToDouble())
        .Real(kPointUnit)
        .Real(0)
        .Real(0)
        .Text(kOperator)
        .Text(kAccotime)
        .Text(kBillNotes)
        .Int(billKey);
    if (header.Run() != 1) throw std::runtime_error("bill header not stored");
    // The prune statement carries the bill key in its text rather than as a marker, so it is
    // formatted here and run without binding.
    char prune[128];
    std::snprintf(prune, sizeof prune,
                  "delete from consumedl where MastId=%d and dlId not in "
                  "(0,0,0,0,0)",
                  billKey);
    plain.Exec(prune);
    for (const BillLine& line : figures.lines) {
      // Each line reads its key after the previous line's insert, so the five lines get
      // consecutive dlId values.
      const int lineKey = NextKey(plain, kLineKey);
      TPlainStatement insert(plain, kInsertLine);
      insert.Int(billKey)
          .Int(line.commId)
          .Real(line.price.ToDouble())
          .Int(line.qty)
          .Real(line.discount)
          .Real(line.fund.ToDouble())
          .Text(kLineNote)
          .Text(kBiztime)
          .Int(lineKey);
      if (insert.Run() != 1) throw std::runtime_error("bill line not stored");
    }
    // The card's totals are recomputed inside the same transaction, so the bill and its totals
    // commit together.
    PlainCardTotals(plain, cardId);
    plain.Exec("commit");
  } catch (...) {
    plain.Exec("rollback");
    throw;
  }
}

void ProgramSaveBill(int cardId) {
  RConsume bill = ProgramBill(cardId);
  if (!TConsumeSet::Save(bill)) throw std::runtime_error("bill not saved");
}

// Every run saves a gift of its own code: a code names one gift.
std::string GiftCode(int serial) {
  return "G" + std::to_string(815 + serial);
}

void ProgramSaveGift(int serial) {
  RGift gift;
  gift.Code = QString::fromStdString(GiftCode(serial));
  gift.Name = QStringLiteral("保温杯");
  gift.Point = 800;
  gift.Stock = 50;
  gift.Notex = QStringLiteral("新品");
  if (!TGiftSet::Save(gift)) throw std::runtime_error("gift not saved");
}

void PlainSaveGift(TPlainSqlite& plain, int serial) {
  plain.Exec("begin immediate");
  try {
    TPlainStatement holder(plain, kGiftCodeHolder);
    holder.Text(GiftCode(serial)).Int(0);
    // A row from Step means another gift already holds the code.
    if (holder.Step()) throw std::runtime_error("gift code in use");
    const int key = NextKey(plain, kGiftKey);
    TPlainStatement insert(plain, kInsertGift);
    // Binds in kInsertGift's column order, with the same values ProgramSaveGift sets.
    insert.Text(GiftCode(serial)).Text("保温杯").Int(800).Real(50).Text("新品").Int(key);
    if (insert.Run() != 1) throw std::runtime_error("gift not stored");
    plain.Exec("commit");
  } catch (...) {
    plain.Exec("rollback");
    throw;
  }
}

// The rows a run added are removed again after it, so that every run meets the file as built.
class FileState {
 public:
  // Notes the highest bill Id and gift Id as they stand before a run.
  explicit FileState(const TBenchDataFile& file) : file_(file) {
    TPlainSqlite plain(file.FileName());
    bills_ = NextKey(plain, kBillKey) - 1;
    gifts_ = NextKey(plain, "select max(Id) from gifts") - 1;
  }
  // Deletes the lines of every bill above the noted key, then those bills, then the gifts above
  // the noted gift key, all in one transaction without the disk flush.
  void Restore() const {
    TPlainSqlite plain(file_.FileName(), TFlush::Off);
    plain.Exec("begin immediate");
    plain.Exec(
        QByteArray("delete from consumedl where MastId>" + QByteArray::number(bills_)).constData());
    plain.Exec(
        QByteArray("delete from consume where Id>" + QByteArray::number(bills_)).constData());
    plain.Exec(QByteArray("delete from gifts where Id>" + QByteArray::number(gifts_)).constData());
    plain.Exec("commit");
  }

 private:
  // Held by reference, so the data file must outlive this object.
  const TBenchDataFile& file_;
  int bills_ = 0;
  int gifts_ = 0;
};

enum class Work { BillSave, CardTotals, GiftSave };

void ProgramWork(Work work, int serial) {
  switch (work) {
    case Work::BillSave:
      ProgramSaveBill(CardOfBill(serial));
      break;
    case Work::CardTotals:
      if (!TMemberSet::UpdateCardTotals(CardOfBill(serial))) throw std::runtime_error("no card");
      break;
    case Work::GiftSave:
      ProgramSaveGift(serial);
      break;
  }
}

void PlainWork(Work work, TPlainSqlite& plain, int serial) {
  switch (work) {
    case Work::BillSave:
      PlainSaveBill(plain, CardOfBill(serial));
      break;
    case Work::CardTotals:
      PlainCardTotals(plain, CardOfBill(serial));
      break;
    case Work::GiftSave:
      PlainSaveGift(plain, serial);
      break;
  }
}

// Whether the plain side runs the program's statements, checked once per work and file.
QString Mismatch(Work work, const TBenchDataFile& file) {
  // One result per work and file, keyed by the file object's address, so the two logged runs
  // happen at most once for each pair.
  static std::map<std::pair<Work, const TBenchDataFile*>, QString> checked;
  const auto known = checked.find({work, &file});
  if (known != checked.end()) return known->second;
  const FileState state(file);
  QStringList programStatements;
  {
    TProgramConnection program(file, TFlush::Off);
    TStatementLog log(program.Handle());
    // Serial 0 is used only here, because benchmark rounds count from 1; the logged runs take card
    // 1 and gift code G815.
    ProgramWork(work, 0);
    programStatements = log.Statements();
  }
  // Both sides meet the file as built.
  state.Restore();
  QStringList plainStatements;
  {
    TPlainSqlite plain(file.FileName(), TFlush::Off);
    TStatementLog log(plain.Handle());
    PlainWork(work, plain, 0);
    plainStatements = log.Statements();
  }
  // Restoring again leaves the file as built for the benchmark that follows.
  state.Restore();
  // An empty result means the two logs agree; the result is stored before it is returned.
  return checked[{work, &file}] = CompareStatements(programStatements, plainStatements);
}

// The outer try covers finding the file and noting its state; the inner one lets Restore run even
// when a round throws.
void Store_Harmoz(benchmark::State& state, Work work, TFlush flush, int bills) try {
  const TBenchDataFile& file = ShopFile({BenchPlan().Members, bills});
  const FileState restore(file);
  try {
    // The connection goes out of scope before Restore opens its own.
    TProgramConnection connection(file, flush);
    int serial = 0;
    // Serials start at 1 and rise each round, so each round takes the next card in CardOfBill's
    // order and a new gift code.
    for (auto _ : state) ProgramWork(work, ++serial);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
  restore.Restore();
} catch (const std::exception& error) {
  state.SkipWithError(error.what());
}

void Store_Plain(benchmark::State& state, Work work, TFlush flush, int bills) try {
  const TBenchDataFile& file = ShopFile({BenchPlan().Members, bills});
  const QString mismatch = Mismatch(work, file);
  // A plain side that does not run the program's statements is skipped rather than timed.
  if (!mismatch.isEmpty()) {
    state.SkipWithError(mismatch.toUtf8().constData());
    return;
  }
  const FileState restore(file);
  try {
    TPlainSqlite plain(file.FileName(), flush);
    int serial = 0;
    for (auto _ : state) PlainWork(work, plain, ++serial);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
  restore.Restore();
} catch (const std::exception& error) {
  state.SkipWithError(error.what());
}

// A fixed number of rounds: the file should not grow much during a run, and with the disk's
// flush most of the time is spent waiting, which CPU time does not count.
int Rounds(TFlush flush) {
  if (BenchPlan().Smoke) return flush == TFlush::Disk ? 5 : 20;
  return flush == TFlush::Disk ? 200 : 1000;
}

void Register(const char* name, Work work, TFlush flush, int bills) {
  // Names read work/flush/bills/side, for example BillSave/<flush name>/<bills>/Harmoz.
  const std::string prefix =
      std::string(name) + "/" + FlushName(flush) + "/" + std::to_string(bills) + "/";
  for (const bool program : {true, false}) {
    // The extra arguments are passed to the benchmark function after its State.
    benchmark::RegisterBenchmark((prefix + (program ? "Harmoz" : "Plain")).c_str(),
                                 program ? Store_Harmoz : Store_Plain, work, flush, bills)
        ->Iterations(Rounds(flush))
        ->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace

void RegisterStoreBenchmarks() {
  const TBenchPlan& plan = BenchPlan();
  // Each work is registered under both flush settings; BillSave gets a second bill count only when
  // the plan is long.
  for (const TFlush flush : {TFlush::Disk, TFlush::Off}) {
    Register("BillSave", Work::BillSave, flush, plan.Bills);
    if (plan.Long) Register("BillSave", Work::BillSave, flush, plan.LongBills);
    Register("CardTotals", Work::CardTotals, flush, plan.Bills);
    Register("GiftSave", Work::GiftSave, flush, plan.Bills);
  }
}
