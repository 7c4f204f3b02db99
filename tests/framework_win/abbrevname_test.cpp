// Paths shortened for the recent-file menu.
#include "abbrevname.h"

#include <gtest/gtest.h>

namespace {

TEST(AbbreviatePath, Table) {
  struct Case {
    const char* path;
    // Longest result in characters, without the terminating NUL: the share row's answer is exactly
    // 24 long and still fits 24.
    int max;
    // Decides what comes back when even the bare file name exceeds max: true gives the whole name,
    // over the limit, false an empty string.
    bool atLeastName;
    const char* want;
  };
  const Case cases[] = {
      {"C:\\dir\\file.txt", 30, true, "C:\\dir\\file.txt"},                    // fits
      {"C:\\one\\two\\three\\file.txt", 22, true, "C:\\...\\three\\file.txt"},  // middle folders go
      {"C:\\one\\two\\three\\file.txt", 18, true, "C:\\...\\file.txt"},
      {"C:\\one\\two\\three\\file.txt", 10, true, "file.txt"},  // only the name
      {"C:\\one\\two\\three\\file.txt", 10, false, ""},
      {"C:\\one\\a-very-long-file-name.txt", 12, true, "a-very-long-file-name.txt"},
      {"\\\\server\\share\\dir\\sub\\f.doc", 24, true, "\\\\server\\share\\...\\f.doc"},
      {"file.txt", 4, true, "file.txt"},
      {"", 4, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(orvo_afx::AbbreviatePath(c.path, c.max, c.atLeastName), c.want) << c.path << " " << c.max;
  // A menu takes a single & as the mnemonic mark, so each one is doubled to show literally.
  EXPECT_EQ(orvo_afx::MenuEscapeAmpersands("R&D & co"), "R&&D && co");
}

}  // namespace
