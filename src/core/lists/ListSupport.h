#pragma once

#include <functional>

#include "core/db/RecordSet.h"

// What the list windows and pickers ask of any list, whatever its record kind.
class IViewList {
 public:
  virtual ~IViewList() = default;
  virtual void AddRecord() = 0;
  virtual void EditRecord() = 0;
  virtual void DeleteRecord() = 0;
  virtual void RefreshList() = 0;
  virtual void PrintList() = 0;
  virtual bool ImportRecords() = 0;
  virtual bool PickRecord() = 0;
  // Whether the list's editor is there to add and change records.
  virtual bool CanEdit() const = 0;
  // Lists the records that hold the text in their searched columns (all for an empty text); a
  // record whose key text (card number, bar code, code) is the whole text becomes the current
  // row. Returns the number listed.
  virtual int FindKeyword(const QString& keyword) = 0;
};

// Confirms and deletes the current row of a list: nothing happens on a closed or empty list;
// after "确定要删除记录吗?" the store deletes the row's key, and the row leaves the list only when
// that succeeded. A row the store no longer finds is reported to the operator; a database error
// reaches the caller (the window command shows it). Returns whether a row was deleted.
// When refusal gives a text for the row's key, the operator reads it instead and nothing is
// asked or deleted; when question gives one, it is asked in place of "确定要删除记录吗?".
bool DeleteListRow(TRecordSet& list, const char* keyField,
                   const std::function<bool(int key)>& deleteByKey,
                   const std::function<QString(int key)>& refusal = {},
                   const std::function<QString(int key)>& question = {});

// Runs the list's search with only its keyword set, then makes the first row whose key field
// holds the whole (trimmed) keyword current. Returns the number of rows listed.
template <typename TList>
int FindByKeyword(TList& list, const QString& keyword, const char* keyField) {
  const QString text = keyword.trimmed();
  list.Where().Clear();
  list.Where().FieldByName("Keyword")->SetValue(text);
  const int found = list.Search();
  if (found > 0 && !text.isEmpty()) list.DataSet()->Locate(keyField, {text});
  return found;
}

// Shows a stored record in the list without reading it again: the row with the key is edited,
// or a row is appended, the record written into it and the row posted.
void MirrorIntoList(TRecordSet& list, const char* keyField, int key,
                    const std::function<void()>& writeRow);
