/*
 * Gives record-set lists two shared steps. DeleteListRow runs refusal, confirmation, deletion in
 * the store and removal from the rows in that order, stopping at the first step that fails.
 * MirrorIntoList writes a saved record into the open rows, editing the row with its key or
 * appending a new one.
 */
#include "core/lists/ListSupport.h"

#include "core/base/Command.h"
#include "core/base/MessageBox.h"

bool DeleteListRow(TRecordSet& list, const char* keyField,
                   const std::function<bool(int key)>& deleteByKey,
                   const std::function<QString(int key)>& refusal,
                   const std::function<QString(int key)>& question) {
  TDataSet* rows = list.DataSet();
  // Nothing happens on a closed or empty list.
  if (!rows->Active() || rows->IsEmpty()) return false;
  if (refusal) {
    // The key is read from the current row each time it is needed.
    const QString refused = refusal(list.FieldByName(keyField)->AsInteger());
    if (!refused.isEmpty()) {
      MessageBox().Show(TMsgKind::Warning, QStringLiteral("\r\n%1\t").arg(refused),
                        TMsgButtons::Ok);
      return false;
    }
  }
  const QString asked = question ? question(list.FieldByName(keyField)->AsInteger()) : QString();
  // Any answer but Ok cancels; without a question, or with an empty one, the standard confirmation
  // is asked.
  if (MessageBox().Show(TMsgKind::Warning,
                        asked.isEmpty() ? QStringLiteral("\r\n确定要删除记录吗?\t") : asked,
                        TMsgButtons::OkCancel) != TMsgResult::Ok)
    return false;
  // The store is deleted from first; the row leaves the list only when that succeeds, so a failed
  // delete keeps it listed.
  if (!deleteByKey(list.FieldByName(keyField)->AsInteger())) {
    ShowInfo(QStringLiteral("删除失败, 没有删除任何数据.\r\n原因: %1").arg(RecordGoneReason()));
    return false;
  }
  rows->Delete();
  return true;
}

void MirrorIntoList(TRecordSet& list, const char* keyField, int key,
                    const std::function<void()>& writeRow) {
  TDataSet* rows = list.DataSet();
  // On a closed data set nothing is mirrored; the record shows once the list is read again.
  if (!rows->Active()) return;
  // Locate moves to the matching row so Edit changes it; otherwise Append adds a new row for
  // writeRow to fill.
  if (rows->Locate(keyField, {key}))
    rows->Edit();
  else
    rows->Append();
  writeRow();
  rows->Post();
}
