// The registrar's scripts: the text form in which a COM server describes the
// registry keys it adds on registration and removes on unregistration
// (resources of type "REGISTRY"). Parsing and applying are pure: the
// registry is reached through RegistryTarget, so the rules run natively
// against a map and under Windows against the real registry.
//
// Script form:
//   HKCR
//   {
//     NoRemove CLSID
//     {
//       ForceRemove '{...}' = s 'Name'
//       {
//         InprocServer32 = s '%MODULE%' { val ThreadingModel = s 'Apartment' }
//       }
//     }
//   }
// Names and texts are bare words or quoted with '' for a quote; %NAME% is
// replaced from the replacement table and %% stands for one percent sign.
// Values: s 'text' (string), d 'number' (DWORD, decimal or 0x hex).
// Flags: NoRemove (never removed), ForceRemove (whole tree removed before
// registration and on unregistration), Delete (removed on registration).
// On unregistration an unflagged key goes after its children when no other
// subkey remains under it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::atl {

enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

struct RegValue {
  enum class Type { String, Dword } type = Type::String;
  std::string text;
  std::uint32_t number = 0;
  bool operator==(const RegValue& o) const {
    return type == o.type && text == o.text && number == o.number;
  }
};

struct RegKeyNode {
  enum class Flag { Normal, NoRemove, ForceRemove, Delete } flag = Flag::Normal;
  std::string name;
  bool has_default = false;
  RegValue default_value;
  std::vector<std::pair<std::string, RegValue>> values;  // "val" entries
  std::vector<RegKeyNode> children;
};

struct RegScript {
  std::vector<std::pair<RegRoot, std::vector<RegKeyNode>>> roots;
};

using RegReplacements = std::map<std::string, std::string>;

// False (with a message in *error) for anything outside the script form or
// a %NAME% without a replacement.
bool ParseRegistryScript(std::string_view text, const RegReplacements& replacements,
                         RegScript& script, std::string* error = nullptr);

// What the script needs of a registry. Paths are relative to the root, with
// backslashes; the empty value name is the key's default value.
class RegistryTarget {
 public:
  virtual ~RegistryTarget() = default;
  virtual bool CreateKey(RegRoot root, const std::string& path) = 0;
  virtual bool SetValue(RegRoot root, const std::string& path, const std::string& name,
                        const RegValue& value) = 0;
  // Removes the key with everything under it; true when it is gone.
  virtual bool DeleteTree(RegRoot root, const std::string& path) = 0;
  virtual bool HasSubkeys(RegRoot root, const std::string& path) = 0;
};

// Applies the script for registration or unregistration. Registration stops
// at the first failure; unregistration goes on and reports whether all went.
bool ApplyRegistryScript(const RegScript& script, bool do_register, RegistryTarget& target);

}  // namespace orvo::atl
