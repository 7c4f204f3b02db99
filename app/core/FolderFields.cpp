/*
 * Moves a folder page's values between its edits and a HostConfig by walking a table of member
 * pointers. fields_ and values_ run in parallel, so one index serves both. Values are empty until
 * TakeFrom or SetValue fills them.
 */
#include "FolderFields.h"

namespace orvo::app {

FolderPageFields::FolderPageFields(const std::vector<FolderField>& fields)
    : fields_(fields), values_(fields.size()) {}

int FolderPageFields::IndexOfEdit(int editId) const {
  for (int i = 0; i < Count(); ++i) {
    if (fields_[i].editId == editId) return i;
  }
  return -1;
}

void FolderPageFields::TakeFrom(const HostConfig& config) {
  for (int i = 0; i < Count(); ++i) values_[i] = config.*(fields_[i].setting);
}

void FolderPageFields::Tidy() {
  for (int i = 0; i < Count(); ++i) values_[i] = HostConfig::Tidied(fields_[i].setting, values_[i]);
}

// Writes the values as they stand; call Tidy first to store them trimmed.
void FolderPageFields::PutInto(HostConfig& config) const {
  for (int i = 0; i < Count(); ++i) config.*(fields_[i].setting) = values_[i];
}

bool FolderPageFields::DiffersFrom(const HostConfig& config) const {
  for (int i = 0; i < Count(); ++i) {
    // Tidying a copy means blanks typed around a path are no change, while a blank added to a
    // password is one.
    if (HostConfig::Tidied(fields_[i].setting, values_[i]) != config.*(fields_[i].setting)) return true;
  }
  return false;
}

// A field listed here must also be among HostConfig's string keys, or Tidied throws.
const std::vector<FolderField>& SharedFolderFields() {
  static const std::vector<FolderField> fields = {
      {1007, &HostConfig::psfPath, true},       {1008, &HostConfig::prsfPath, true},
      {1012, &HostConfig::prsfUsername, false}, {1011, &HostConfig::prsfPassword, false},
      {1013, &HostConfig::hfPath, true},
  };
  return fields;
}

const std::vector<FolderField>& IncomingFolderFields() {
  static const std::vector<FolderField> fields = {
      {1027, &HostConfig::ifPath, true},
      {1025, &HostConfig::ifUsername, false},
      {1026, &HostConfig::ifPassword, false},
  };
  return fields;
}

}  // namespace orvo::app
