#pragma once

#include <QVariant>
#include <variant>

#include "core/domain/Comcata.h"
#include "core/domain/Member.h"
#include "ui/controls/QdEdit.h"

// An edit that holds one picked record, a category (shown by its name) or a member (shown by
// its card number), with the pickers that fill it. The held record is the edit's own copy; one
// edit holds one kind only.
class TRecordEdit : public TqdEdit {
  Q_OBJECT
 public:
  explicit TRecordEdit(QWidget* parent = nullptr);

  // Empties the text and drops the held record.
  void Clear();
  // Drops the held record and keeps the text (the operator typed over it).
  void Release();

  // Holds a category with the id (Null holds 0) and the name.
  void SetCategory(const QVariant& id, const QString& name);
  // Holds a copy of the category and shows its name; the category picker's pick handler.
  bool SetCategoryData(const RComcata& category);
  // The category picker; a pick replaces the held category, cancelling leaves it. True on a pick.
  bool PickCategory();

  // Holds a member whose member and card ids are the id, with the card number and name.
  void SetMember(const QVariant& id, const QString& cardNo, const QString& name);
  // Holds a copy of the member and shows its card number; the member picker's pick handler.
  bool SetMemberData(const RMember& member);
  // The held member, or a new-member record when none is held.
  RMember GetMember() const;
  // The member picker over the members the keyword finds (all for an empty keyword); a pick
  // replaces the held member. No row starts chosen unless the keyword finds one member. True on
  // a pick.
  bool PickMember(const QString& keyword = QString());

  // The held category's id or the held member's card id; Null when nothing is held.
  QVariant HeldId() const;

 private:
  std::variant<std::monostate, RComcata, RMember> held_;
};

// The member picker (grid layout 1006) over the members the keyword finds, all for an empty one:
// the picked member goes to the handler, and the picker closes when the handler takes it. With
// chooseNone no row starts chosen unless there is only one, so that Enter alone never picks a
// stranger. True when a member was picked; false at once, after telling the operator, when the
// keyword finds nobody.
bool PickMemberWith(const std::function<bool(const RMember&)>& onPick, QWidget* parent = nullptr,
                    const QString& keyword = QString(), bool chooseNone = false);
