/*
 * Keeps the commodity and gift lists of the catalogue window, both built on one pattern. Adding
 * and editing hand a record and the list's SaveToList to an installed editor launcher; SaveToList
 * stores the record with Save and then mirrors it into the open rows through MirrorIntoList, so
 * the list shows it without being read again. Deleting goes through DeleteListRow, refused with a
 * message while Referrers names anything. Imports run a wizard and read the list again only on
 * success.
 */
#include "core/lists/CatalogueLists.h"

#include "core/transfer/Importers.h"

namespace {

// One launcher for the whole program, built on first use, so a window can install it before or
// after any list exists.
TEditorLauncher<RCommodity>& CommodityEditor() {
  static TEditorLauncher<RCommodity> launcher;
  return launcher;
}
TEditorLauncher<RGift>& GiftEditor() {
  static TEditorLauncher<RGift> launcher;
  return launcher;
}

// Guards every read of the current row: AsData is only taken from an open data set that has rows.
bool HasRows(const TRecordSet& list) {
  return list.DataSet()->Active() && !list.DataSet()->IsEmpty();
}

// An empty result means no refusal, which DeleteListRow reads as permission to go on and ask.
QString Refusal(const QString& kind, const QString& name, const QString& referrers) {
  if (referrers.isEmpty()) return {};
  return QStringLiteral("%1\"%2\"不能删除: 还有 %3 用到它.").arg(kind, name, referrers);
}

}  // namespace

void InstallCommodityEditor(TEditorLauncher<RCommodity> launcher) {
  CommodityEditor() = std::move(launcher);
}
bool HasCommodityEditor() {
  return static_cast<bool>(CommodityEditor());
}
void InstallGiftEditor(TEditorLauncher<RGift> launcher) {
  GiftEditor() = std::move(launcher);
}
bool HasGiftEditor() {
  return static_cast<bool>(GiftEditor());
}

RCommodity NewCommodity() {
  return RCommodity();
}

RGift NewGift() {
  return RGift();
}

// Commodities ---------------------------------------------------------------------------------

void TCommodityList::AddRecord() {
  // Without an installed editor, adding does nothing; CanEdit reports the same state to the
  // window.
  if (!HasCommodityEditor()) return;
  RCommodity commodity = NewCommodity();
  // The editor works on this copy; the list changes only when the editor calls the save handler
  // and Save succeeds.
  CommodityEditor()(commodity, [this](RCommodity& c) { return SaveToList(c); });
}

void TCommodityList::EditRecord() {
  if (!HasCommodityEditor()) return;
  // With no current row, editing starts from a blank record and so acts as adding.
  RCommodity commodity = HasRows(*this) ? AsData() : NewCommodity();
  CommodityEditor()(commodity, [this](RCommodity& c) { return SaveToList(c); });
}

void TCommodityList::DeleteRecord() {
  DeleteListRow(
      *this, "Id", [](int key) { return Delete(key); },
      [this](int key) {
        // The name comes from the current row, the same row whose Id DeleteListRow passes as the
        // key.
        return Refusal(QStringLiteral("商品"), FieldByName("Name")->AsString(), Referrers(key));
      });
}

bool TCommodityList::ImportRecords() {
  TCommodityImporter importer(Database());
  // A cancelled or failed import leaves the list as it was, without reading it again.
  if (!RunImportWizard(importer)) return false;
  Refresh();
  return true;
}

bool TCommodityList::PickRecord() {
  // False without a pick handler or without a current row; otherwise the handler's own answer.
  if (!OnPick || !HasRows(*this)) return false;
  return OnPick(AsData());
}

int TCommodityList::FindKeyword(const QString& keyword) {
  return FindByKeyword(*this, keyword, "Barcode");
}

int TCommodityList::FindBarcode(const QString& code) {
  // Cleared first so that an earlier filter cannot narrow the bar code search; a blank code leaves
  // the conditions cleared and runs no search.
  Where().Clear();
  const QString text = code.trimmed();
  if (text.isEmpty()) return 0;
  Where().FieldByName("Barcode")->SetValue(text);
  return Search();
}

bool TCommodityList::SaveToList(RCommodity& commodity) {
  if (!Save(commodity)) return false;
  // Edits the row with this Id when it is listed, or appends one, so a new record shows at once.
  MirrorIntoList(*this, "Id", commodity.Id, [&] { SetAsData(commodity); });
  return true;
}

// Gifts ---------------------------------------------------------------------------------------

void TGiftList::AddRecord() {
  if (!HasGiftEditor()) return;
  RGift gift = NewGift();
  GiftEditor()(gift, [this](RGift& g) { return SaveToList(g); });
}

void TGiftList::EditRecord() {
  if (!HasGiftEditor()) return;
  // With no current row, editing starts from a blank gift and so acts as adding.
  RGift gift = HasRows(*this) ? AsData() : NewGift();
  GiftEditor()(gift, [this](RGift& g) { return SaveToList(g); });
}

void TGiftList::DeleteRecord() {
  DeleteListRow(
      *this, "Id", [](int key) { return Delete(key); },
      [this](int key) {
        return Refusal(QStringLiteral("礼品"), FieldByName("Name")->AsString(), Referrers(key));
      });
}

bool TGiftList::ImportRecords() {
  TGiftImporter importer(Database());
  if (!RunImportWizard(importer)) return false;
  Refresh();
  return true;
}

bool TGiftList::PickRecord() {
  if (!OnPick || !HasRows(*this)) return false;
  return OnPick(AsData());
}

int TGiftList::FindKeyword(const QString& keyword) {
  // For gifts the code field takes the place of the commodities' bar code.
  return FindByKeyword(*this, keyword, "Code");
}

bool TGiftList::SaveToList(RGift& gift) {
  if (!Save(gift)) return false;
  // The saved gift replaces its listed row, or is appended when the list does not hold its Id.
  MirrorIntoList(*this, "Id", gift.Id, [&] { SetAsData(gift); });
  return true;
}
