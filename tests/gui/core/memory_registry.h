// A registry in memory for the archiver's tests: keys by path (compared
// without regard to case, as the registry does), values with their type and
// bytes, a switch that makes every write after the n-th fail, and a writer
// of the .reg text that `reg export` produces (REGEDIT 5 form).
#ifndef ORVO_TESTS_GUI_CORE_MEMORY_REGISTRY_H
#define ORVO_TESTS_GUI_CORE_MEMORY_REGISTRY_H

#include <cctype>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ExtRegistryArchive.h"

namespace orvo::test {

// Keeps a flat map from the case-folded full path to a key, so nesting exists only as backslashes
// inside the map's keys, and sub-keys, subtree deletion and export all work by comparing prefixes.
// CreateKey and SetValue first pass through CountWrite, which lets a test make them fail from a
// chosen write on; reads and deletions are not counted. Value names, unlike paths, are matched
// with regard to case. Find hands out a pointer into the map, through which a test can alter
// stored data without a counted write.
class MemoryRegistry : public ExtRegistryStore {
 public:
  struct Value {
    DWORD dwType = 0;
    std::vector<BYTE> data;
  };
  struct Key {
    std::string strPath;  // as first created
    std::map<std::string, Value> values;
  };

  bool CreateKey(LPCTSTR lpszPath) override {
    if (!CountWrite()) return false;
    std::string path = lpszPath;
    // Creates the parents too. For "A\B" the first pass stops at index 1 and makes "A"; the second
    // finds no backslash, so n is npos, substr gives the whole path and the loop ends.
    for (size_t n = 0; n != std::string::npos;) {
      n = path.find('\\', n + 1);
      const std::string part = path.substr(0, n);
      if (m_keys.count(Fold(part)) == 0) m_keys[Fold(part)].strPath = part;
    }
    return true;
  }
  bool KeyExists(LPCTSTR lpszPath) override { return m_keys.count(Fold(lpszPath)) != 0; }
  bool DeleteKeyTree(LPCTSTR lpszPath) override {
    const std::string path = Fold(lpszPath);
    for (auto it = m_keys.begin(); it != m_keys.end();) {
      // The added backslash limits the match to real descendants: deleting "a\b" takes "a\b\c" but
      // leaves "a\bc".
      if (it->first == path || it->first.compare(0, path.size() + 1, path + "\\") == 0)
        it = m_keys.erase(it);
      else
        ++it;
    }
    return true;
  }
  bool SetValue(LPCTSTR lpszPath, LPCTSTR lpszName, DWORD dwType, const BYTE* pData, UINT nSize) override {
    if (!CountWrite()) return false;
    auto it = m_keys.find(Fold(lpszPath));
    // No key is made on the way, so CreateKey has to come first; the refused attempt has still
    // been counted as a write.
    if (it == m_keys.end()) return false;
    Value& v = it->second.values[lpszName];
    v.dwType = dwType;
    v.data.assign(pData, pData + nSize);
    return true;
  }
  bool QueryValue(LPCTSTR lpszPath, LPCTSTR lpszName, DWORD& dwType, std::vector<BYTE>& data) override {
    auto it = m_keys.find(Fold(lpszPath));
    if (it == m_keys.end()) return false;
    auto itValue = it->second.values.find(lpszName);
    if (itValue == it->second.values.end()) return false;
    dwType = itValue->second.dwType;
    data = itValue->second.data;
    return true;
  }

  // std::map does not move its nodes, so the pointer stays valid while other keys and values are
  // added, until this value or its key is erased.
  Value* Find(const std::string& path, const std::string& name) {
    auto it = m_keys.find(Fold(path));
    if (it == m_keys.end()) return nullptr;
    auto itValue = it->second.values.find(name);
    return itValue == it->second.values.end() ? nullptr : &itValue->second;
  }
  // Sub-keys directly below the path, by their names.
  std::vector<std::string> SubKeys(const std::string& path) const {
    std::vector<std::string> names;
    const std::string prefix = Fold(path) + "\\";
    for (const auto& [folded, key] : m_keys)
      if (folded.compare(0, prefix.size(), prefix) == 0 && folded.find('\\', prefix.size()) == std::string::npos)
        names.push_back(key.strPath.substr(prefix.size()));
    return names;
  }
  // Every write from the n-th on (counting from 0) fails; -1: none.
  void FailWritesFrom(int nWrite) {
    // Starting again from 0 makes nWrite relative to this call, not to the writes of an earlier
    // save.
    m_nWrites = 0;
    m_nFailFrom = nWrite;
  }

  // The keys at and below the path as a .reg file under HKEY_CURRENT_USER.
  std::string ExportReg(const std::string& path) const {
    std::string text = "Windows Registry Editor Version 5.00\r\n";
    const std::string folded = Fold(path);
    for (const auto& [name, key] : m_keys) {
      if (name != folded && name.compare(0, folded.size() + 1, folded + "\\") != 0) continue;
      text += "\r\n[HKEY_CURRENT_USER\\" + key.strPath + "]\r\n";
      for (const auto& [valueName, value] : key.values) text += ValueLine(valueName, value);
    }
    return text;
  }

 private:
  static std::string Fold(const std::string& s) {
    std::string folded = s;
    for (char& ch : folded) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return folded;
  }
  // Without a limit the count stands still. With a limit of 3, writes 0, 1 and 2 pass and the
  // later ones fail.
  bool CountWrite() { return m_nFailFrom < 0 || m_nWrites++ < m_nFailFrom; }
  static std::string ValueLine(const std::string& name, const Value& v) {
    std::string line = "\"" + name + "\"=";
    char hex[16];
    // The bytes are little-endian: 11 00 00 00 becomes dword:00000011. A value of this type with
    // another length falls through to the hex form, which shows its bytes as they are.
    if (v.dwType == kExtRegDword && v.data.size() == 4) {
      std::snprintf(hex, sizeof(hex), "dword:%08x",
                    unsigned(v.data[0] | v.data[1] << 8 | v.data[2] << 16 | unsigned(v.data[3]) << 24));
      return line + hex + "\r\n";
    }
    // Only a string that ends in a zero byte is written as quoted text, because that form cannot
    // show that the zero is missing.
    if (v.dwType == kExtRegSz && !v.data.empty() && v.data.back() == 0) {
      line += "\"";
      for (size_t i = 0; i + 1 < v.data.size(); ++i) {
        if (v.data[i] == '\\' || v.data[i] == '"') line += '\\';
        line += static_cast<char>(v.data[i]);
      }
      return line + "\"\r\n";
    }
    if (v.dwType == kExtRegBinary)
      line += "hex:";
    else {
      std::snprintf(hex, sizeof(hex), "hex(%x):", unsigned(v.dwType));
      line += hex;
    }
    for (size_t i = 0; i < v.data.size(); ++i) {
      std::snprintf(hex, sizeof(hex), i == 0 ? "%02x" : ",%02x", v.data[i]);
      line += hex;
    }
    return line + "\r\n";
  }

  std::map<std::string, Key> m_keys;
  int m_nWrites = 0;
  int m_nFailFrom = -1;
};

}  // namespace orvo::test

#endif  // ORVO_TESTS_GUI_CORE_MEMORY_REGISTRY_H
