// The folder pages' values and where each lives in the settings file: the
// Shared Folders page keeps the public, protected and hosted folders, the
// Incoming Folder page the incoming folder; each page edits a copy and
// writes only its own fields back.
//
// Classes in this file: FolderField, FolderPageFields. Functions:
// SharedFolderFields, IncomingFolderFields.
#ifndef ORVO_APP_FOLDERFIELDS_H
#define ORVO_APP_FOLDERFIELDS_H

#include "HostConfig.h"

#include <vector>

namespace orvo::app {

struct FolderField {
  int editId;  // the page's edit control
  CString HostConfig::*setting;
  bool isPath;  // the folder chooser fills it
};

// One page's values, in the order of its field table.
class FolderPageFields {
 public:
  explicit FolderPageFields(const std::vector<FolderField>& fields);

  const std::vector<FolderField>& Fields() const { return fields_; }
  int Count() const { return static_cast<int>(fields_.size()); }
  // The index of an edit's field, -1 when the page has none.
  int IndexOfEdit(int editId) const;

  const CString& Value(int index) const { return values_[index]; }
  void SetValue(int index, const CString& value) { values_[index] = value; }

  // The page's fields of a settings record into the values (Cancel, start).
  void TakeFrom(const HostConfig& config);
  // Each value as the file would keep it: names and paths without the
  // white space at their ends; passwords as typed (HostConfig::Tidied).
  void Tidy();
  // The values into the page's fields of a record; the other fields stay.
  void PutInto(HostConfig& config) const;
  // Whether any value, tidied, differs from the record's field (exact,
  // case included).
  bool DiffersFrom(const HostConfig& config) const;

 private:
  std::vector<FolderField> fields_;
  std::vector<CString> values_;
};

// Shared Folders: public path 1007, protected path 1008, protected user
// 1012 and password 1011, hosted path 1013.
const std::vector<FolderField>& SharedFolderFields();
// Incoming Folder: path 1027, user 1025, password 1026.
const std::vector<FolderField>& IncomingFolderFields();

}  // namespace orvo::app

#endif  // ORVO_APP_FOLDERFIELDS_H
