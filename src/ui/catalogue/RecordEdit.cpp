/*
 * Keeps one picked record in an edit, in a variant that is empty, a category or a member. Set*Data
 * store a copy and show its name or card number. The pickers pass those same methods as pick
 * handlers, so a pick replaces the held record and a cancel leaves it. PickMemberWith searches the
 * members by keyword and then opens the picker on what it found.
 */
#include "ui/catalogue/RecordEdit.h"

#include "core/base/MessageBox.h"
#include "core/base/Variants.h"
#include "core/lists/Lists.h"
#include "ui/catalogue/CategoryPicker.h"
#include "ui/catalogue/PickerFrm.h"

namespace {
// The key under which the member picker's grid layout is stored.
constexpr int kMemberPickerGridKey = 1006;
// What tells members apart at a glance comes first while no layout is stored.
const QStringList kMemberColumns = {"CardNo", "Name", "Mobile", "TypeName", "Grade", "ValidIf"};
}  // namespace

TRecordEdit::TRecordEdit(QWidget* parent) : TqdEdit(parent) {}

void TRecordEdit::Clear() {
  clear();
  // Clear empties the text too, while Release below keeps it.
  held_ = std::monostate();
}

void TRecordEdit::Release() {
  held_ = std::monostate();
}

void TRecordEdit::SetCategory(const QVariant& id, const QString& name) {
  RComcata category;
  category.Id = VarToInt(id);
  category.Name = name;
  SetCategoryData(category);
}

bool TRecordEdit::SetCategoryData(const RComcata& category) {
  held_ = category;
  setText(category.Name);
  return true;
}

bool TRecordEdit::PickCategory() {
  return ::PickCategory([this](const RComcata& category) { return SetCategoryData(category); },
                        window());
}

void TRecordEdit::SetMember(const QVariant& id, const QString& cardNo, const QString& name) {
  RMember member = NewMember();
  member.CardId = VarToInt(id);
  // The member id is given the card id as well, since a member and its card share one key.
  member.MemberId = member.CardId;
  member.CardNo = cardNo;
  member.Name = name;
  SetMemberData(member);
}

bool TRecordEdit::SetMemberData(const RMember& member) {
  held_ = member;
  setText(member.CardNo);
  return true;
}

RMember TRecordEdit::GetMember() const {
  // A held category or an empty edit both give a fresh NewMember record.
  if (const auto* member = std::get_if<RMember>(&held_)) return *member;
  return NewMember();
}

bool TRecordEdit::PickMember(const QString& keyword) {
  return PickMemberWith([this](const RMember& member) { return SetMemberData(member); }, window(),
                        keyword, true);
}

QVariant TRecordEdit::HeldId() const {
  if (const auto* category = std::get_if<RComcata>(&held_)) return category->Id;
  // For a member, HeldId is the card id, not the member id.
  if (const auto* member = std::get_if<RMember>(&held_)) return member->CardId;
  return QVariant();
}

// Finding nobody with a non-empty keyword tells the operator and returns false without opening the
// picker. An empty keyword opens the picker even when nothing was found.
bool PickMemberWith(const std::function<bool(const RMember&)>& onPick, QWidget* parent,
                    const QString& keyword, bool chooseNone) {
  TMemberList members;
  members.OnPick = onPick;
  members.Where().FieldByName("Keyword")->SetValue(keyword.trimmed());
  const int found = members.Search();
  if (found == 0 && !keyword.trimmed().isEmpty()) {
    ShowInfo(QStringLiteral("没有找到与 \"%1\" 相关的会员记录.").arg(keyword.trimmed()));
    return false;
  }
  return TPickerFrm::Execute(members, members.DataSet(), kMemberPickerGridKey, parent,
                             kMemberColumns, chooseNone && found != 1);
}
