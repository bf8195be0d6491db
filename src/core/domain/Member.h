#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

#include "core/base/Money.h"
#include "core/base/PasswordHash.h"
#include "core/db/PagedList.h"
#include "core/db/RecordSet.h"
#include "core/domain/ListSet.h"

// A member with its card, as the lists, editors and stores exchange them.
struct RMember {
  int CardId = 0;
  int MemberId = 0;  // 0 or less: not saved yet
  QString CardNo;
  QString TypeName;  // display only
  bool ValidIf = false;
  int TypeId = 0;
  // The card's password as stored (a digest, or the typed text an older version kept), or a new
  // password as typed; empty: none. See CardPasswordToStore.
  QString PassWd;
  std::optional<TMoney> InitFund;
  std::optional<int> InitPoint;
  std::optional<TMoney> TimeFund;
  std::optional<QDateTime> Appdate;
  std::optional<QDateTime> Invalidate;
  QString Grade;
  double Discount = 0;
  QString Remarks;
  QString Handman;
  QString LossNote;  // display only: the card's loss and replacement ("原卡号 X 已于 … 补卡为 Y")
  QString Name;
  QString Sex;
  QString Mobile;
  std::optional<int> CataId;
  QString CataName;  // display only
  QString Folk;
  std::optional<QDateTime> Birthdate;
  QString IdCode;
  QString Company;
  QString Duty;
  QString Address;
  QString Tel;
  QString Email;
  QString Notes;
  TMoney Balance;  // read only: kept by the totals rule
  TMoney Consume;
  qint64 Score = 0;
};

// The names the editors offer for the card types 0, 1 and 2 and for the two validity states.
QStringList CardTypeNames();
QString ValidityName(bool valid);

// Refuses a card number that a card other than cardId holds (0: any card), or that any card gave
// up when it was replaced after a loss; an empty number is never refused.
void CheckCardNoIsFree(const QString& cardNo, int cardId, TDatabase& database);

// Card passwords. The cards table keeps a password as a digest (TPasswordHash), or as the typed
// text where an older version stored it so; empty means the card has no password. A typed
// password has at most kCardPasswordLength characters, fewer than any digest has, so a text in
// digest form is always one stored before and never a password.
inline constexpr int kCardPasswordLength = 50;
// Whether the typed password is the card's: a digest is verified, an older plain entry must equal
// the typed text exactly. A card without a password matches only an empty entry.
bool CardPasswordMatches(const QString& stored, const QString& typed);
// What to store for a card's password as a record to save holds it: a digest stays as it is, byte
// for byte; a password as typed, or an older plain entry, becomes a new digest of the given cost;
// empty stays empty.
QString CardPasswordToStore(const QString& password,
                            TPasswordCost cost = TPasswordCost::Interactive);

// How many members the counter's lists read at a time: a screenful and more.
inline constexpr int kMemberPageSize = 200;

// Members with their cards: the member lists, and the stores that write members and cards and
// keep each card's totals.
// Search lists the members that the filter selects, in key order. SearchPage lists them a page at
// a time, in key order or the order asked for, and the commands on the list's grid reach the
// whole result through the list's IPagedList side.
class TMemberSet : public TListSet<RMember, TMemberWhere>, public IPagedList {
 public:
  explicit TMemberSet(TDatabase* database = nullptr);

  // Inserts (MemberId 0 or less, giving the record its keys) or updates a member with its card.
  // False when a row to update is gone; a database error, or a card number that another card
  // holds, is raised after the rollback. The record takes its keys only when it was stored, and
  // then holds the card password as stored (CardPasswordToStore).
  static bool Save(RMember& member, TDatabase& database = DefaultDatabase());
  // Whether the typed password is the password of the card. A stored text that matches but is
  // not a digest of the current cost (an older plain entry, an import's bulk digest) is replaced
  // by one. False for a card that is not there.
  static bool CheckPassword(int cardId, const QString& typed,
                            TDatabase& database = DefaultDatabase());
  // False when the member has no card or no row.
  static bool Delete(int memberId, TDatabase& database = DefaultDatabase());
  static bool LoadById(int memberId, RMember& member, TDatabase& database = DefaultDatabase());
  // The key of the card whose number is the whole text; 0 when no card has it.
  static int CardIdOfNumber(const QString& cardNo, TDatabase& database = DefaultDatabase());
  // Recomputes the card's balance, total consumption and points from its top-ups, bills,
  // redemptions and points adjustments. Runs inside the caller's transaction; false for a card that
  // is not there.
  static bool UpdateCardTotals(int cardId, TDatabase& database = DefaultDatabase());

  // Lists every member that the filter selects, in key order (no paging).
  int Search();
  // Lists the first page of the members that the filter selects, in key order; returns the rows
  // read. A search that finds many members (one character, two digits) shows at once and reads
  // the rest on demand.
  int SearchPage(int pageSize = kMemberPageSize);
  // Reads the next page of the last SearchPage behind the rows already listed; returns the rows
  // added, 0 at the end.
  int NextPage();
  // How many rows the last SearchPage finds in all, counted on the first call (counting reads
  // every row the filter selects); whether some are not read yet.
  qint64 FoundCount();
  bool HasNextPage() const { return pageActive_ && !pageEnd_; }

  // The whole result of the last SearchPage.
  bool Paging() const override { return pageActive_; }
  qint64 WholeCount() override { return FoundCount(); }
  std::unique_ptr<IPageReader> ReadWhole() override;
  bool CanOrderBy(const QString& fieldName) const override;
  void OrderBy(const QString& sortText) override;
  QString Order() const override { return order_; }
  void FilterText(const QString& text, const QStringList& fieldNames) override;

  TField* CardIdFld() const { return FieldByName("CardId"); }
  TField* MemberIdFld() const { return FieldByName("MemberId"); }
  TField* IdFld() const { return FieldByName("MemberId"); }
  TField* CardNoFld() const { return FieldByName("CardNo"); }
  TField* NameFld() const { return FieldByName("Name"); }
  TField* MobileFld() const { return FieldByName("Mobile"); }

 protected:
  // Keeps the loss notes of the members' cards, for the rows about to be listed or shown again.
  void ReadLossNotes(const QList<qint64>& memberIds);
  void ForgetLossNote(int cardId) { lossNotes_.remove(cardId); }

 private:
  class TWholeReader;

  // The conditions, look-ups and order of the pages from the filter, the text filter and the
  // order asked for.
  void PreparePages();
  // The keys of the next page's members, in the pages' order.
  std::unique_ptr<TQueryRows> PageKeys(bool first);
  // Reads the page behind the last member read, added to the rows listed or in their place;
  // returns the rows read.
  int ReadPage(bool first, bool replace = false);

  TWhereClause pageWhere_;
  TWhereClause pageRowsWhere_;
  TWhereClause pageKeys_;
  QString order_;             // the sort text asked for
  QString pageOrder_;         // its "order by" terms, empty for key order
  bool joinedPages_ = false;  // the pages are found through all the list's tables
  QString filterText_;        // the text filter and the fields it looks in
  QStringList filterFields_;
  qint64 pageOffset_ = 0;  // rows of an ordered result read so far
  int pageSize_ = kMemberPageSize;
  std::optional<qint64> foundCount_;
  bool pageActive_ = false;
  bool pageEnd_ = true;
  QVariant lastMemberId_;
  QHash<qint64, QString> lossNotes_;  // card key → note of the listed cards
};

// Inserts many new members with their cards inside the caller's transaction (an import): the
// keys are taken once and counted on, each card number is checked against the cards stored when
// the inserts began and the ones inserted since, and the statements are prepared once. A member
// that comes with a balance (a shop moving in) gets an opening top-up of that amount, noted
// "期初余额", dated today and handled by the given operator, and its card the balance that the
// totals rule gives. A card password is stored as a bulk digest (TPasswordCost::Bulk), which its
// first successful check (CheckPassword) replaces by one of the full cost.
class TMemberInserts {
 public:
  explicit TMemberInserts(TDatabase& database = DefaultDatabase(),
                          const QString& handman = QString());
  ~TMemberInserts();
  TMemberInserts(const TMemberInserts&) = delete;
  TMemberInserts& operator=(const TMemberInserts&) = delete;
  // Gives the member its keys and inserts it with its card; false when a statement wrote no row.
  // A card number that another card holds is refused with the same error as Save.
  bool Insert(RMember& member);

 private:
  struct TStatement;
  bool InsertOpeningBalance(const RMember& member);
  bool InsertOpeningPoints(const RMember& member);

  TDatabase& database_;
  QString handman_;
  int nextKey_;
  int nextChargeKey_ = 0;                   // taken at the first opening balance
  int nextAdjustKey_ = 0;                   // taken at the first opening points
  QHash<QString, QString> cardHolders_;     // card number → member name
  QHash<QString, QString> retiredCardNos_;  // number given up by a replaced card → its member
  std::unique_ptr<TStatement> member_;
  std::unique_ptr<TStatement> card_;
  std::unique_ptr<TPreparedStatement> openingCharge_;
  std::unique_ptr<TPreparedStatement> openingPoints_;
};

// The class through which the top-up store recomputes card totals.
class TCardSet : public TMemberSet {};
