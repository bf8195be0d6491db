#pragma once

#include <QString>

#include "core/db/Database.h"
#include "core/domain/Comcata.h"

// What is still filed under some categories: commodities (商品类别) and members (分组).
struct TCategoryUsage {
  int Commodities = 0;
  int Members = 0;
  bool InUse() const { return Commodities > 0 || Members > 0; }
};

// How many commodities and members point at any of the categories.
TCategoryUsage CategoryUsage(const RComcatas& categories, TDatabase& database = DefaultDatabase());

// Why the named category cannot be deleted: "类别 饮料 下还有 3 个商品, 2 个会员, 不能删除."
QString CategoryInUseText(const QString& name, const TCategoryUsage& usage);

// Deletes a category with its subtree (the category first, every node before its children) in
// one transaction. While a commodity or member is filed under one of them nothing is deleted
// and the error says what still refers to it. False when one of the rows was already gone
// (nothing is deleted then either).
bool DeleteCategoryTree(const RComcatas& subtree, TDatabase& database = DefaultDatabase());

// Stores the placement of the whole tree (every category's new code, number and parent number)
// in one transaction. False, with nothing written, when the table no longer holds exactly these
// categories (one was deleted or added meanwhile).
bool StoreCategoryPlacement(const RComcatas& placement, TDatabase& database = DefaultDatabase());
