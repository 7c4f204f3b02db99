// The library's registry helpers on Wine's registry: which value types a
// string or binary query takes, the size check against the buffer, the
// guard for a text stored without its terminating zero, the string setter's
// terminator, and deleting trees, keys and values. Everything lives under
// one key of HKEY_CURRENT_USER, removed before and after each test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ExtRegistry.h"

namespace {

const char kRoot[] = "Software\\OrvoRegistryHelpersTest";

class RegistryHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kRoot);
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, kRoot, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                               &m_hKey, nullptr));
  }
  void TearDown() override {
    if (m_hKey != NULL) ::RegCloseKey(m_hKey);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kRoot);
  }
  void Put(const char* pszName, DWORD dwType, const void* pData, DWORD nSize) {
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExA(m_hKey, pszName, 0, dwType, static_cast<const BYTE*>(pData), nSize));
  }
  HKEY m_hKey = NULL;
};

TEST_F(RegistryHelpers, StringQueriesCheckTypeSizeAndTerminator) {
  const DWORD dwNumber = 7;
  Put("sz", REG_SZ, "abc", 4);
  Put("expand", REG_EXPAND_SZ, "%x%", 4);
  Put("multi", REG_MULTI_SZ, "a\0b\0", 5);
  Put("link", REG_LINK, "lnk", 4);
  Put("number", REG_DWORD, &dwNumber, 4);
  Put("binary", REG_BINARY, "abc", 4);
  Put("long", REG_SZ, "abcdefgh", 9);
  Put("unended", REG_SZ, "abc", 3);  // no terminating zero (Wine counts one)
  Put("unended link", REG_LINK, "abc", 3);  // none, and Wine counts none
  const struct {
    const char* value;
    DWORD nBuffer;
    const char* text;  // null: refused
  } cases[] = {
      {"sz", 8, "abc"},       {"sz", 4, "abc"},         {"expand", 8, "%x%"}, {"multi", 8, "a"},
      {"link", 8, "lnk"},     {"number", 8, nullptr},   {"binary", 8, nullptr},
      {"long", 8, nullptr},   {"long", 9, "abcdefgh"},  {"unended", 3, nullptr},
      {"unended", 4, "abc"},  {"unended link", 3, nullptr}, {"unended link", 4, "abc"},
      {"missing", 8, nullptr},
  };
  for (const auto& c : cases) {
    char szBuffer[16];
    std::memset(szBuffer, 'x', sizeof(szBuffer));
    const bool bRead = RegistryQueryString(m_hKey, c.value, szBuffer, c.nBuffer);
    EXPECT_EQ(c.text != nullptr, bRead) << c.value << " in " << c.nBuffer;
    if (bRead && c.text != nullptr) {
      EXPECT_STREQ(c.text, szBuffer) << c.value;
    }
    // Never a byte past the buffer given.
    EXPECT_EQ('x', szBuffer[c.nBuffer]) << c.value << " in " << c.nBuffer;
  }
  // Through a sub-key path, opened and closed by the query.
  HKEY hSub = NULL;
  ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(m_hKey, "sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hSub, nullptr));
  ::RegSetValueExA(hSub, "inner", 0, REG_SZ, reinterpret_cast<const BYTE*>("deep"), 5);
  ::RegCloseKey(hSub);
  char szBuffer[16] = "";
  EXPECT_TRUE(RegistryQueryString(m_hKey, "sub", "inner", szBuffer, sizeof(szBuffer)));
  EXPECT_STREQ("deep", szBuffer);
  EXPECT_FALSE(RegistryQueryString(m_hKey, "nosuch", "inner", szBuffer, sizeof(szBuffer)));
}

TEST_F(RegistryHelpers, BinaryQueriesCheckTypeAndSize) {
  const BYTE bytes[5] = {1, 2, 3, 4, 5};
  Put("bin", REG_BINARY, bytes, 5);
  Put("text", REG_SZ, "abcd", 5);
  BYTE buffer[8] = {};
  DWORD nRead = 0;
  EXPECT_TRUE(RegistryQueryBinary(m_hKey, nullptr, "bin", buffer, 5, &nRead));
  EXPECT_EQ(5u, nRead);
  EXPECT_EQ(0, std::memcmp(bytes, buffer, 5));
  EXPECT_FALSE(RegistryQueryBinary(m_hKey, nullptr, "bin", buffer, 4)) << "stored longer than the buffer";
  EXPECT_FALSE(RegistryQueryBinary(m_hKey, nullptr, "text", buffer, 8)) << "a string is no binary value";
  EXPECT_FALSE(RegistryQueryBinary(m_hKey, "nosuch", "bin", buffer, 8));
}

TEST_F(RegistryHelpers, SetStringWritesTheTerminator) {
  ASSERT_TRUE(RegistrySetString(m_hKey, "name", "Velmora"));
  DWORD dwType = 0, nSize = 0;
  ASSERT_EQ(ERROR_SUCCESS, ::RegQueryValueExA(m_hKey, "name", nullptr, &dwType, nullptr, &nSize));
  EXPECT_EQ(DWORD(REG_SZ), dwType);
  EXPECT_EQ(8u, nSize);
}

TEST_F(RegistryHelpers, DeletingTreesKeysAndValues) {
  const std::string strRoot = kRoot;
  for (const char* pszPath : {"\\a\\b\\c", "\\a\\d", "\\e"}) {
    HKEY hKey = NULL;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, (strRoot + pszPath).c_str(), 0, nullptr, 0,
                                               KEY_ALL_ACCESS, nullptr, &hKey, nullptr));
    ::RegSetValueExA(hKey, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2);
    ::RegCloseKey(hKey);
  }
  auto exists = [&](const char* pszPath) {
    HKEY hKey = NULL;
    const bool bThere = ::RegOpenKeyExA(HKEY_CURRENT_USER, (strRoot + pszPath).c_str(), 0, KEY_READ, &hKey) ==
                        ERROR_SUCCESS;
    if (bThere) ::RegCloseKey(hKey);
    return bThere;
  };
  // A value alone.
  EXPECT_TRUE(RegistryDeleteValueOrKey(HKEY_CURRENT_USER, (strRoot + "\\e").c_str(), "v"));
  EXPECT_TRUE(exists("\\e"));
  char szBuffer[4];
  EXPECT_FALSE(RegistryQueryString(HKEY_CURRENT_USER, (strRoot + "\\e").c_str(), "v", szBuffer, 4));
  // A key with everything below it.
  EXPECT_TRUE(RegistryDeleteValueOrKey(HKEY_CURRENT_USER, (strRoot + "\\a").c_str(), nullptr));
  EXPECT_FALSE(exists("\\a"));
  EXPECT_TRUE(exists("\\e"));
  // The tree below an open key; the key stays.
  EXPECT_TRUE(RegistryDeleteTree(m_hKey));
  EXPECT_FALSE(exists("\\e"));
  EXPECT_TRUE(exists(""));
  // No path: refused.
  EXPECT_FALSE(RegistryDeleteValueOrKey(HKEY_CURRENT_USER, "", nullptr));
  EXPECT_FALSE(RegistryDeleteValueOrKey(HKEY_CURRENT_USER, nullptr, "v"));
}

}  // namespace
