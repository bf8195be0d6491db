#pragma once

#include <functional>

#include "core/domain/Commodity.h"
#include "core/domain/Gift.h"
#include "core/lists/Lists.h"

// The catalogue editors that the lists open; the windows install them.
void InstallCommodityEditor(TEditorLauncher<RCommodity> launcher);
bool HasCommodityEditor();
void InstallGiftEditor(TEditorLauncher<RGift> launcher);
bool HasGiftEditor();

// The record a new commodity starts from: no key, no category, prices and lowest discount 0,
// every text empty.
RCommodity NewCommodity();
// The record a new gift starts from: no key, no points, no stock, every text empty.
RGift NewGift();

// The commodity list of the catalogue window.
class TCommodityList : public TCommoditySet, public IViewList {
 public:
  // Receives a picked commodity; true when it accepted it.
  std::function<bool(const RCommodity&)> OnPick;

  void AddRecord() override;
  void EditRecord() override;
  // Refused, with what still refers to it, for a commodity that bills name.
  void DeleteRecord() override;
  void RefreshList() override { Refresh(); }
  void PrintList() override {}
  // Runs the commodity import; the list is read again when rows were stored.
  bool ImportRecords() override;
  bool PickRecord() override;
  bool CanEdit() const override { return HasCommodityEditor(); }
  // Lists the commodities whose name or bar code holds the text (all for an empty text); a
  // commodity whose bar code is the whole text (typed or scanned) becomes the current row.
  // Returns the number listed.
  int FindKeyword(const QString& keyword) override;
  // Lists the commodities whose bar code is exactly the code (a scan at the counter), through
  // the bar code's own index. Returns the number listed.
  int FindBarcode(const QString& code);
  // The editors' save handler: stores the commodity and shows it in the list.
  bool SaveToList(RCommodity& commodity);
};

// The gift list of the catalogue window.
class TGiftList : public TGiftSet, public IViewList {
 public:
  // Receives a picked gift; true when it accepted it.
  std::function<bool(const RGift&)> OnPick;

  void AddRecord() override;
  void EditRecord() override;
  // Refused, with what still refers to it, for a gift that redemptions name.
  void DeleteRecord() override;
  void RefreshList() override { Refresh(); }
  void PrintList() override {}
  // Runs the gift import; the list is read again when rows were stored.
  bool ImportRecords() override;
  bool PickRecord() override;
  bool CanEdit() const override { return HasGiftEditor(); }
  // Lists the gifts whose name or code holds the text (all for an empty text); a gift whose code
  // is the whole text becomes the current row. Returns the number listed.
  int FindKeyword(const QString& keyword) override;
  // The editors' save handler: stores the gift and shows it in the list.
  bool SaveToList(RGift& gift);
};
