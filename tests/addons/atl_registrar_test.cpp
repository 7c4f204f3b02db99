// The registrar's scripts against a registry kept in a map: the control's
// two scripts register and unregister exactly the keys the control needs,
// and malformed scripts are refused whole.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "RegistrarScript.h"
#include "test_support.h"

namespace orvo::atl {
namespace {

// Keys as "ROOT\path" (lower case, as the registry ignores case) with their values.
class MapRegistry : public RegistryTarget {
 public:
  // The outer key is what Key() builds, the inner key is a value's name. A registry key's default
  // value is kept under the empty name, which is why Text() looks there when no name is given.
  std::map<std::string, std::map<std::string, RegValue>> keys;

  // Puts the root's number before the path and lowers the case of the whole, so CLSID\{A} and
  // clsid\{a} under one root meet in one map entry. The cast to unsigned char is needed because
  // std::tolower is undefined for negative values.
  static std::string Key(RegRoot root, const std::string& path) {
    std::string k = std::to_string(static_cast<int>(root)) + "\\" + path;
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
  }
  bool CreateKey(RegRoot root, const std::string& path) override {
    // Parents exist implicitly, as in the registry.
    std::string p = path;
    // Works from the full path upward: AppID\{other} adds that key, then AppID, and ends when no
    // backslash is left. Indexing the map leaves the values of a key that already exists as they
    // were.
    for (;;) {
      keys[Key(root, p)];
      std::size_t cut = p.rfind('\\');
      if (cut == std::string::npos) break;
      p.erase(cut);
    }
    return true;
  }
  bool SetValue(RegRoot root, const std::string& path, const std::string& name,
                const RegValue& value) override {
    auto k = keys.find(Key(root, path));
    // A value is not allowed to bring its key into being, so CreateKey has to come before SetValue
    // for the same path.
    if (k == keys.end()) return false;
    k->second[name] = value;
    return true;
  }
  bool DeleteTree(RegRoot root, const std::string& path) override {
    std::string k = Key(root, path);
    // The backslash added to the prefix keeps siblings apart: deleting Orvo5AFRAX.AFRAX takes its
    // subkeys but leaves Orvo5AFRAX.AFRAX.1, which merely begins with the same text. Deleting a
    // key that is not there also counts as success.
    for (auto it = keys.begin(); it != keys.end();)
      it = (it->first == k || it->first.rfind(k + "\\", 0) == 0) ? keys.erase(it) : std::next(it);
    return true;
  }
  bool HasSubkeys(RegRoot root, const std::string& path) override {
    // With the trailing backslash neither the key itself nor a longer-named sibling passes for a
    // subkey.
    std::string k = Key(root, path) + "\\";
    for (const auto& entry : keys)
      if (entry.first.rfind(k, 0) == 0) return true;
    return false;
  }
  std::string Text(const std::string& key, const std::string& name = "") const {
    // A missing key and a missing value give different marker texts, so a failed EXPECT_EQ shows
    // which of the two was absent.
    auto k = keys.find(Key(RegRoot::ClassesRoot, key));
    if (k == keys.end()) return "<no key>";
    auto v = k->second.find(name);
    return v == k->second.end() ? "<no value>" : v->second.text;
  }
  bool Has(const std::string& key) const { return keys.count(Key(RegRoot::ClassesRoot, key)) > 0; }
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Fixed texts for the %NAME% marks in the scripts. They come back in the expected values below,
// for example OLEMISC as the text of MiscStatus\1.
const RegReplacements kReplacements = {
    {"MODULE", "C:\\Orvo5\\Orvo5AFRAX.dll"},
    {"APPID", "{6DE6A489-B257-4B08-ABF0-AE066723222C}"},
    {"OLEMISC", "131473"},
};
const char kClsidKey[] = "CLSID\\{72D087AB-69E9-43B3-A4E5-32E07973C876}";

TEST(Registrar, ControlScriptsRegisterAndUnregisterTheirKeys) {
  RegScript module, coclass;
  std::string error;
  ASSERT_TRUE(ParseRegistryScript(ReadText(orvo::test::DataPath("../../addons/iecontrol/Orvo5AFRAX.rgs")),
                                  kReplacements, module, &error)) << error;
  ASSERT_TRUE(ParseRegistryScript(ReadText(orvo::test::DataPath("../../addons/iecontrol/AFRAX.rgs")),
                                  kReplacements, coclass, &error)) << error;

  MapRegistry reg;
  // Someone else's AppID and CLSID entries must survive unregistration.
  reg.CreateKey(RegRoot::ClassesRoot, "AppID\\{other}");
  reg.CreateKey(RegRoot::ClassesRoot, "CLSID\\{other}");
  // A stale entry under the coclass is swept away by ForceRemove.
  reg.CreateKey(RegRoot::ClassesRoot, std::string(kClsidKey) + "\\Stale");

  ASSERT_TRUE(ApplyRegistryScript(module, true, reg));
  ASSERT_TRUE(ApplyRegistryScript(coclass, true, reg));
  EXPECT_EQ(reg.Text("AppID\\{6DE6A489-B257-4B08-ABF0-AE066723222C}"), "Orvo5AFRAX");
  EXPECT_EQ(reg.Text("AppID\\Orvo5AFRAX.DLL", "AppID"), "{6DE6A489-B257-4B08-ABF0-AE066723222C}");
  EXPECT_EQ(reg.Text("Orvo5AFRAX.AFRAX.1"), "AFRAX Class");
  EXPECT_EQ(reg.Text("Orvo5AFRAX.AFRAX.1\\CLSID"), "{72D087AB-69E9-43B3-A4E5-32E07973C876}");
  EXPECT_EQ(reg.Text("Orvo5AFRAX.AFRAX\\CurVer"), "Orvo5AFRAX.AFRAX.1");
  const std::string c = kClsidKey;
  EXPECT_EQ(reg.Text(c), "AFRAX Class");
  EXPECT_FALSE(reg.Has(c + "\\Stale"));
  EXPECT_EQ(reg.Text(c + "\\ProgID"), "Orvo5AFRAX.AFRAX.1");
  EXPECT_EQ(reg.Text(c + "\\VersionIndependentProgID"), "Orvo5AFRAX.AFRAX");
  EXPECT_TRUE(reg.Has(c + "\\Programmable"));
  EXPECT_TRUE(reg.Has(c + "\\Control"));
  EXPECT_EQ(reg.Text(c + "\\InprocServer32"), "C:\\Orvo5\\Orvo5AFRAX.dll");
  EXPECT_EQ(reg.Text(c + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(reg.Text(c, "AppID"), "{6DE6A489-B257-4B08-ABF0-AE066723222C}");
  EXPECT_EQ(reg.Text(c + "\\ToolboxBitmap32"), "C:\\Orvo5\\Orvo5AFRAX.dll, 102");
  EXPECT_EQ(reg.Text(c + "\\MiscStatus"), "0");
  EXPECT_EQ(reg.Text(c + "\\MiscStatus\\1"), "131473");
  EXPECT_EQ(reg.Text(c + "\\TypeLib"), "{8B18E306-40A0-4349-821E-3A4509FAF46B}");
  EXPECT_EQ(reg.Text(c + "\\Version"), "1.0");

  // Registering twice changes nothing.
  auto once = reg.keys;
  ASSERT_TRUE(ApplyRegistryScript(module, true, reg));
  ASSERT_TRUE(ApplyRegistryScript(coclass, true, reg));
  EXPECT_EQ(reg.keys.size(), once.size());

  // Removal runs in the opposite order to registration: the coclass first, then the module.
  ASSERT_TRUE(ApplyRegistryScript(coclass, false, reg));
  ASSERT_TRUE(ApplyRegistryScript(module, false, reg));
  // The complete set of remaining keys is compared, so a forgotten ProgID key fails the test just
  // as a lost foreign key does.
  std::set<std::string> left;
  for (const auto& k : reg.keys) left.insert(k.first);
  // An empty path leaves just the root's number and a backslash, the prefix of the
  // HKEY_CLASSES_ROOT entries in the map.
  const std::string hkcr = MapRegistry::Key(RegRoot::ClassesRoot, "");
  EXPECT_EQ(left, (std::set<std::string>{hkcr + "appid", hkcr + "appid\\{other}",
                                         hkcr + "clsid", hkcr + "clsid\\{other}"}));
}

TEST(Registrar, ParsesQuotesNumbersAndReplacements) {
  RegScript s;
  std::string error;
  // Inside quotes a doubled quote stands for one quote and a doubled percent for one percent.
  // Numbers may be quoted hexadecimal or bare decimal: 0x20191 is 131072 + 401 = 131473.
  ASSERT_TRUE(ParseRegistryScript(
      "HKCU { 'it''s' = s '100%% of %MODULE%' { val n = d '0x20191' val m = d 42 } }",
      kReplacements, s, &error)) << error;
  ASSERT_EQ(s.roots.size(), 1u);
  EXPECT_EQ(s.roots[0].first, RegRoot::CurrentUser);
  const RegKeyNode& k = s.roots[0].second.at(0);
  EXPECT_EQ(k.name, "it's");
  EXPECT_EQ(k.default_value.text, "100% of C:\\Orvo5\\Orvo5AFRAX.dll");
  ASSERT_EQ(k.values.size(), 2u);
  EXPECT_EQ(k.values[0].second.number, 131473u);
  EXPECT_EQ(k.values[1].second.number, 42u);
}

TEST(Registrar, RefusesMalformedScriptsWhole) {
  // The number 0x100000000 is 2 to the power of 32, one more than 32 bits can hold, so it has to
  // be refused and not wrapped to 0.
  const char* bad[] = {
      "HKXX { a }",                 // unknown root
      "HKCR { a = s 'b' ",          // missing brace
      "HKCR { a = s 'unterminated } }",
      "HKCR { a = s '%NOPE%' }",    // no replacement
      "HKCR { a = s '50%' }",       // unpaired percent
      "HKCR { a = q 'x' }",         // unknown type
      "HKCR { a = d 'x12' }",       // bad number
      "HKCR { a = d '0x100000000' }",
      "HKCR { val x = s 'y' }",     // value outside a key
      "HKCR { 'a\\b' }",            // a path where a name belongs
      "HKCR { '' }",
  };
  for (const char* text : bad) {
    RegScript s;
    std::string error;
    EXPECT_FALSE(ParseRegistryScript(text, kReplacements, s, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    // Several of these texts go wrong only after a valid root name, yet no root may be left in the
    // result: a caller gets a whole script or none.
    EXPECT_TRUE(s.roots.empty()) << text;
  }
}

}  // namespace
}  // namespace orvo::atl
