#include "ui/app/Mall.h"

#include <QApplication>

#include "core/config/Company.h"
#include "core/lists/Lists.h"
#include "core/operators/Operator.h"
#include "ui/catalogue/ComcataEditFrm.h"
#include "ui/catalogue/InfoListFrm.h"
#include "ui/catalogue/RecordEdit.h"
#include "ui/members/MemberEditFrm.h"

Tmall* gMall = nullptr;

void Tmall::AfterLogin() {
  if (gOperator->HasRight(kRightCompanyInfo) && !gCompany->HasName()) EditCompany();
}

void Tmall::PromptFeedback(bool) {
  // The feedback form has not been built yet; there is nothing to offer.
}

void Tmall::AutoBackup() {
  // Backups have not been built yet.
}

void Tmall::EditCompany() {
  gOperator->CheckRight(kRightCompanyInfo, true);
  gCompany->Edit(false);
}

void Tmall::EditCategories() {
  TComcataEditFrm::EditCategories(QApplication::activeWindow());
}

void Tmall::ShowCommodities(QWidget* owner) {
  TInfoListFrm::ShowCommodities(owner);
}

void Tmall::ShowGifts(QWidget* owner) {
  TInfoListFrm::ShowGifts(owner);
}

bool Tmall::AddMember(RMember& member, QWidget* parent) {
  RMember added = NewMember();
  if (!TMemberEditFrm::Execute(
          added, [](RMember& m) { return TMemberSet::Save(m); }, parent))
    return false;
  member = added;
  return true;
}

bool Tmall::PickMember(RMember& member, QWidget* parent) {
  return PickMemberWith(
      [&member](const RMember& picked) {
        member = picked;
        return true;
      },
      parent);
}
