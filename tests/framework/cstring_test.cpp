// CString: sharing and copy on write, editing and searching edge cases,
// and the Windows printf conventions of Format.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "afx.h"
#include "afx_test_util.h"

namespace {

// Sharing is checked by comparing buffer addresses, not text: equal text in two separate buffers
// would fail the first check. The count of 2 stands for a and b.
TEST(CStringSharing, CopiesShareUntilOneIsChanged) {
  CString a("payload");
  CString b(a);
  EXPECT_EQ(a.GetString(), b.GetString());
  EXPECT_EQ(a._GetRefCount(), 2);
  // The write has to give b a buffer of its own first. Otherwise a would read "Payload" too, as
  // both point at the same characters. When b leaves, the count on a's buffer falls back to 1.
  b.SetAt(0, 'P');
  EXPECT_NE(a.GetString(), b.GetString());
  EXPECT_STREQ(a, "payload");
  EXPECT_STREQ(b, "Payload");
  EXPECT_EQ(a._GetRefCount(), 1);
}

TEST(CStringSharing, EveryEditForksASharedBuffer) {
  // The lambdas capture nothing, so each converts to a plain function pointer, and the name tells
  // a failing edit apart in the output.
  struct Edit {
    const char* name;
    void (*apply)(CString&);
  };
  // Each edit has something to change in " banana ": Replace and Remove find an 'a', Trim finds a
  // space at both ends. An edit that changed nothing would prove nothing about the fork. GetBuffer
  // counts as an edit because the caller may write through the pointer it returns.
  const Edit edits[] = {
      {"append", [](CString& s) { s += "x"; }},
      {"MakeUpper", [](CString& s) { s.MakeUpper(); }},
      {"Replace", [](CString& s) { s.Replace('a', 'b'); }},
      {"Remove", [](CString& s) { s.Remove('a'); }},
      {"Insert", [](CString& s) { s.Insert(1, "zz"); }},
      {"Delete", [](CString& s) { s.Delete(0, 2); }},
      {"Trim", [](CString& s) { s.Trim(); }},
      {"GetBuffer", [](CString& s) { s.GetBuffer()[0] = 'Q'; s.ReleaseBuffer(); }},
      {"Empty", [](CString& s) { s.Empty(); }},
  };
  for (const Edit& e : edits) {
    // Both strings are built anew in each round, so every edit starts from a buffer shared by two
    // owners, whatever the edit before it did.
    CString original(" banana ");
    CString copy(original);
    e.apply(copy);
    EXPECT_STREQ(original, " banana ") << e.name;
  }
}

TEST(CStringSharing, LockedBufferIsNeverShared) {
  CString a("abc");
  LPSTR p = a.LockBuffer();
  // A copy taken while the buffer is locked must get its own characters, since p stays writable
  // and the write of 'X' below would otherwise show up in b.
  CString b(a);
  EXPECT_NE(b.GetString(), p);
  p[0] = 'X';
  EXPECT_STREQ(b, "abc");
  a.UnlockBuffer();
  // Unlocking ends the exception: a new copy again points at a's buffer.
  CString c(a);
  EXPECT_EQ(c.GetString(), a.GetString());
}

// The source of each edit here lies inside the string being edited. The edit may move or overwrite
// that buffer, so the source characters must survive until they are copied.
TEST(CStringSharing, SelfAppendAndSelfAssign) {
  CString s("ab");
  s += s;
  EXPECT_STREQ(s, "abab");
  // Appends two characters from offset 1 of "abab", that is "ba", which gives "ababba". The next
  // step keeps the tail from offset 2, "abba", and Insert then doubles it.
  s.Append(s.GetString() + 1, 2);
  EXPECT_STREQ(s, "ababba");
  s = s.GetString() + 2;
  EXPECT_STREQ(s, "abba");
  s.Insert(0, s.GetString());
  EXPECT_STREQ(s, "abbaabba");
}

TEST(CStringBuffer, ReleaseBufferTrustsOnlyTheAllocation) {
  CString s;
  LPSTR p = s.GetBuffer(10);
  // Fills the terminator's place as well, so the buffer holds no zero byte at all. ReleaseBuffer
  // then has to stop its search for the end at the allocated length, and that length becomes the
  // string's.
  std::memset(p, 'z', static_cast<std::size_t>(s.GetAllocLength()) + 1);  // no terminator written
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), s.GetAllocLength());
  // Ordinary use for an API that fills a buffer: ask for room, let the call write a terminated
  // text, then let ReleaseBuffer find the new length. Without that last call the string would keep
  // its old length.
  std::strcpy(s.GetBuffer(32), "api result");
  s.ReleaseBuffer();
  EXPECT_STREQ(s, "api result");
  // Sets the length to 3 and terminates there, so the text reads "api" with no ReleaseBuffer call.
  s.GetBufferSetLength(3);
  EXPECT_STREQ(s, "api");
  // A length passed by the caller is checked against the allocation: one more than it holds is
  // refused with an exception, not cut down.
  EXPECT_AFX_THROW(s.ReleaseBuffer(s.GetAllocLength() + 1), CInvalidArgException);
}

TEST(CStringExtract, MidLeftRightClampAsMfc) {
  const CString s("abcdef");
  struct Case {
    CString got;
    const char* want;
  };
  // Out-of-range arguments are clamped, never reported. A negative start becomes 0 while the count
  // stays, so Mid(-3, 2) is "ab", and a start at or past the end gives "". With INT_MAX as the
  // count, start plus count does not fit in an int, so the clamp must not depend on that sum.
  // SpanExcluding("dx") stops at the 'd' and returns "abc".
  const Case cases[] = {
      {s.Mid(2), "cdef"},      {s.Mid(2, 2), "cd"},    {s.Mid(-3, 2), "ab"},  {s.Mid(4, 100), "ef"},
      {s.Mid(6), ""},          {s.Mid(9, 2), ""},      {s.Mid(1, -1), ""},    {s.Mid(2, INT_MAX), "cdef"},
      {s.Left(3), "abc"},      {s.Left(-1), ""},       {s.Left(99), "abcdef"}, {s.Right(2), "ef"},
      {s.Right(0), ""},        {s.Right(99), "abcdef"}, {s.SpanIncluding("cba"), "abc"},
      {s.SpanExcluding("dx"), "abc"}, {s.SpanIncluding("x"), ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.got, c.want);
}

TEST(CStringSearch, FindEdgeCases) {
  // The slashes are at 4 and 7, the dots at 12 and 16, and the length is 19. "to" begins at 5,
  // which is why a search from 6 misses it.
  const CString s("path/to/file.tar.gz");
  EXPECT_EQ(s.Find('/'), 4);
  EXPECT_EQ(s.Find('/', 5), 7);
  EXPECT_EQ(s.Find('/', 99), -1);
  // A negative start is refused with -1 here, unlike Mid and Insert, which treat it as 0.
  EXPECT_EQ(s.Find('/', -1), -1);
  EXPECT_EQ(s.Find("path"), 0);  // prefix tests rely on position 0
  EXPECT_EQ(s.Find("to", 6), -1);
  EXPECT_EQ(s.Find(""), 0);
  // The empty string is found at any start checked here up to the length itself; one position
  // further is out of range and gives -1.
  EXPECT_EQ(s.Find("", s.GetLength()), s.GetLength());
  EXPECT_EQ(s.Find("x", s.GetLength() + 1), -1);
  EXPECT_EQ(s.ReverseFind('.'), 16);
  EXPECT_EQ(s.ReverseFind('\\'), -1);
  EXPECT_EQ(s.FindOneOf("\\/"), 4);
  EXPECT_EQ(s.FindOneOf("!"), -1);
}

TEST(CStringSearch, TokenizeFollowsMfcRule) {
  struct Case {
    const char* text;
    const char* delims;
    std::vector<const char*> tokens;
  };
  const Case cases[] = {
      {"peer:path", ":", {"peer", "path"}},
      {"::peer::path:", ":", {"peer", "path"}},  // leading skipped, runs count as one
      {"a|b||c", "|", {"a", "b", "c"}},
      {"", ":", {}},
      {":::", ":", {}},
      {"one two\tthree", " \t", {"one", "two", "three"}},
  };
  for (const Case& c : cases) {
    CString s(c.text);
    int pos = 0;
    std::vector<CString> got;
    // The loop ends on pos, not on an empty token. The last token still comes back with pos other
    // than -1, and only the next call, finding nothing left, sets it to -1. In "peer:path" the
    // third call is the one that ends the loop.
    for (CString t = s.Tokenize(c.delims, pos); pos != -1; t = s.Tokenize(c.delims, pos)) got.push_back(t);
    // Stops the test on a mismatch, as the loop below indexes both lists with one counter.
    ASSERT_EQ(got.size(), c.tokens.size()) << c.text;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_STREQ(got[i], c.tokens[i]) << c.text;
    EXPECT_EQ(pos, -1);
  }
  CString s("abc");
  // A start past the end or below zero gives an empty token and ends the scan at once, so a
  // caller's loop cannot run on.
  int pos = 7;
  EXPECT_TRUE(s.Tokenize(":", pos).IsEmpty());
  EXPECT_EQ(pos, -1);
  pos = -5;
  EXPECT_TRUE(s.Tokenize(":", pos).IsEmpty());
  EXPECT_EQ(pos, -1);
  pos = 0;
  EXPECT_STREQ(s.Tokenize("", pos), "abc");  // no delimiters: the rest, then the end
  EXPECT_TRUE(s.Tokenize("", pos).IsEmpty());
  EXPECT_EQ(pos, -1);
}

TEST(CStringEdit, ReplaceRemoveInsertDeleteReturnMfcCounts) {
  CString s("a\tb\tc\r\n");
  // Replace returns the number of matches, not of characters. Each tab becomes four spaces, so the
  // later search for two spaces finds two pairs in each of the two gaps, 4 in all.
  EXPECT_EQ(s.Replace("\t", "    "), 2);
  EXPECT_EQ(s.Remove('\r'), 1);
  EXPECT_STREQ(s, "a    b    c\n");
  // An empty search text matches nothing; taken as a match at every position, it would never end.
  EXPECT_EQ(s.Replace("", "x"), 0);
  EXPECT_EQ(s.Replace('q', 'q'), 0);
  EXPECT_EQ(s.Replace("  ", ""), 4);
  EXPECT_STREQ(s, "abc\n");
  // Matches do not overlap: after the first "aa" only one 'a' is left, so the count is 1.
  EXPECT_EQ(CString("aaa").Replace("aa", "b"), 1);

  CString t("hello");
  // Insert and Delete return the new length. Insert clamps its position to the ends: -4 puts '>'
  // in front (6) and 99 puts "<" at the back (7).
  EXPECT_EQ(t.Insert(-4, '>'), 6);
  EXPECT_EQ(t.Insert(99, "<"), 7);
  EXPECT_STREQ(t, ">hello<");
  // Delete without a count removes one character, leaving "hello<". From 3 on, a count of 100
  // takes just what is there and leaves "hel"; a start of 10 removes nothing; a start of -1 counts
  // as 0 and leaves "el".
  EXPECT_EQ(t.Delete(0), 6);
  EXPECT_EQ(t.Delete(3, 100), 3);
  EXPECT_EQ(t.Delete(10, 2), 3);
  EXPECT_EQ(t.Delete(-1, 1), 2);
  EXPECT_STREQ(t, "el");
}

TEST(CStringEdit, TrimCaseAndCompare) {
  CString s(" \t\v\f\r\n value \n");
  s.Trim();
  EXPECT_STREQ(s, "value");
  EXPECT_STREQ(CString("xxaxx").TrimLeft('x'), "axx");
  // The argument is a set of characters, not a suffix: 'y' and then 'x' are taken off in turn
  // until 'a' stops it.
  EXPECT_STREQ(CString("xyaxy").TrimRight("yx"), "xya");
  EXPECT_STREQ(CString("..a..").Trim('.'), "a");
  EXPECT_STREQ(CString("MiXeD.JPG").MakeLower(), "mixed.jpg");
  EXPECT_STREQ(CString("get /x").MakeUpper(), "GET /X");
  EXPECT_STREQ(CString("\xC4\xE4").MakeLower(), "\xC4\xE4");  // ASCII letters only
  EXPECT_EQ(CString("Content-Length").CompareNoCase("content-length"), 0);
  // '_' is 0x5F, between 'A' (0x41) and 'a' (0x61), so folding to upper case instead would turn
  // the sign round.
  EXPECT_LT(CString("_").CompareNoCase("A"), 0);  // compared as lower case
  EXPECT_LT(CString("abc").Compare("abd"), 0);
  EXPECT_GT(CString("\xE9").Compare("a"), 0);  // bytes compare unsigned
  EXPECT_TRUE(CString("a") < CString("b"));
  EXPECT_TRUE(CString("x") == "x");
  EXPECT_TRUE("y" != CString("x"));
}

TEST(CStringEdit, IndexErrorsThrowInvalidArgument) {
  CString s("ab");
  // Reading may go one place further than writing: index 2 of "ab" is the terminator, which GetAt
  // returns and SetAt refuses, since overwriting it would leave the text without an end.
  EXPECT_EQ(s.GetAt(2), '\0');  // the terminator may be read
  EXPECT_AFX_THROW(s.GetAt(3), CInvalidArgException);
  EXPECT_AFX_THROW(s.SetAt(2, 'x'), CInvalidArgException);
  EXPECT_AFX_THROW(s.GetAt(-1), CInvalidArgException);
  // Truncate can only shorten; a length above the current one is an error.
  EXPECT_AFX_THROW(s.Truncate(3), CInvalidArgException);
}

TEST(CStringFormat, WindowsConversions) {
  struct Case {
    CString got;
    const char* want;
  };
  // Takes its arguments by value, so literals reach Format as char pointers while a CString
  // arrives as an object, which %s accepts too.
  auto F = [](auto... args) {
    CString s;
    s.Format(args...);
    return s;
  };
  const CString name("file.bin");
  // Integers are cut to the size the conversion names: 0x1FFFFFFFF keeps its low 32 bits under %ld
  // and prints -1, and 70000 under %hd leaves 70000 - 65536 = 4464. A '*' takes its width or
  // precision from the arguments before the value: 4, 1 gives "   1". The unknown %q uses up no
  // argument, so 4 goes to %d, whereas %n does take its own. The exact tie 1.25 prints as 1.2,
  // rounding to the even digit.
  const Case cases[] = {
      {F("%s:%d", "10.0.0.1", 8080), "10.0.0.1:8080"},
      {F("%s|%I64d|%ld\r\n", name, 12345678901LL, 1200000000L), "file.bin|12345678901|1200000000\r\n"},
      {F("%s\r\n%I64d\r\n%I32d\r\n%I64d\r\n", "/p", 10000001LL, 506, 0LL), "/p\r\n10000001\r\n506\r\n0\r\n"},
      {F("%02d:%02d", 7, 5), "07:05"},
      {F("%c%c", 'O', 'K'), "OK"},
      {F("%d%c%d%c%d%c%d", 2, '.', 5, '.', 4, '.', 0), "2.5.4.0"},
      {F("data_0x%08lX", 0x80UL), "data_0x00000080"},
      {F("%s%02X %02X", "", 0x61, 0xAB), "61 AB"},
      {F("%ld", 0x1FFFFFFFFLL), "-1"},          // long is 32 bits, as on Windows
      {F("%lu", -1), "4294967295"},
      {F("%I64u", -1LL), "18446744073709551615"},
      {F("%I64d", -9223372036854775807LL - 1), "-9223372036854775808"},
      {F("%hd", 70000), "4464"},
      {F("%ldKB of %ldKB sent", 0, 2048 / 1024), "0KB of 2KB sent"},
      {F("%x %X %#x %#o %o", 255, 255, 255, 8, 0), "ff FF 0xff 010 0"},
      {F("%+d % d %5d|%-5d|%05d", 3, 3, -3, -3, -3), "+3  3    -3|-3   |-0003"},
      {F("%.3d %.0d|", 7, 0), "007 |"},
      {F("%*d|%-*d|%.*s", 4, 1, 3, 2, 2, "abcdef"), "   1|2  |ab"},
      {F("%5s|%-5s|%.1s", "ab", "ab", "xyz"), "   ab|ab   |x"},
      {F("%s", static_cast<const char*>(nullptr)), "(null)"},
      {F("%f", 2.5), "2.500000"},
      {F("rate=%f.", 0.125), "rate=0.125000."},
      {F("%.2f %8.3f %-8.1f|", 3.14159, -2.0, 1.25), "3.14   -2.000 1.2     |"},
      {F("%e", 12345.678), "1.234568e+004"},  // three exponent digits, as the Windows run-time
      {F("%g %g", 0.0001, 1e20), "0.0001 1e+020"},
      {F("%%d %d%%", 5), "%d 5%"},
      {F("%S", L"wide"), "wide"},
      {F("%ls|%hs", L"w", "n"), "w|n"},
      {F("%u", 3000000000u), "3000000000"},
      {F("%d %d", 1), "1 0"},             // a missing argument reads as 0
      {F("%q %d", 4), "%q 4"},            // not a conversion: kept
      {F("%n%d", nullptr, 9), "9"},       // %n writes nothing
      {F("end %"), "end %"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.got, c.want);
}

TEST(CStringFormat, PointersUsePointerWidthUpperCaseHex) {
  CString s;
  // The digits are zero-filled to two per byte of a pointer and carry no "0x", so the expected
  // text depends on the build's pointer size.
  s.Format("%p", reinterpret_cast<void*>(0xBEEF));
  EXPECT_STREQ(s, sizeof(void*) == 8 ? "000000000000BEEF" : "0000BEEF");
  s.Format("%Id", static_cast<INT_PTR>(-5));
  EXPECT_STREQ(s, "-5");
}

// Makes a true C variadic call, where the types are known only from the format string. FormatV
// must read each argument at the size the caller passed, or those after it are read from the wrong
// place.
void FormatThroughVaList(CString& out, LPCSTR fmt, ...) {
  va_list args;
  va_start(args, fmt);
  out.FormatV(fmt, args);
  va_end(args);
}

TEST(CStringFormat, FormatVReadsWindowsSizes) {
  CString s;
  // The 64-bit value, 2 to the power 40, is followed by a 32-bit LONG, so a wrong size for either
  // %I64d or %ld would spoil its own output or what follows.
  FormatThroughVaList(s, "%s %d %I64d %ld %.1f %c", "x", -2, 1LL << 40, static_cast<LONG>(7), 0.25, 'z');
  EXPECT_STREQ(s, "x -2 1099511627776 7 0.2 z");
  s.AppendFormat("/%s", CString("tail"));
  EXPECT_STREQ(s, "x -2 1099511627776 7 0.2 z/tail");
}

TEST(CStringFormat, HugeFieldWidthIsClamped) {
  CString s;
  s.Format("%999999999d", 1);
  // The field is far narrower than asked for, yet the value is still right-aligned in it, so the
  // last character is the digit.
  EXPECT_LE(s.GetLength(), 1 << 16);
  EXPECT_EQ(s.Right(1), "1");
}

TEST(CStringResources, MissingStringFailsCleanly) {
  CString s("unchanged");
  // A failed load must leave the old text alone, so a caller can set a default first and ignore
  // the result.
  EXPECT_FALSE(s.LoadString(0xFFF0));
  EXPECT_STREQ(s, "unchanged");
}

// The framework's standard strings answer where the program has none: the
// prompt before "\n", the tool tip after it.
TEST(CStringResources, StandardStringsOfTheFramework) {
  struct Case {
    UINT id;
    const char* prompt;
    const char* tip;  // nullptr: the string has no tip
  };
  const Case cases[] = {
      {0xE001, "Ready", nullptr},  // AFX_IDS_IDLEMESSAGE
      {0xEF00, "Change the window size", "Size"},
      {0xEF01, "Change the window position", "Move"},
      {0xEF02, "Reduce the window to an icon", "Minimize"},
      {0xEF03, "Enlarge the window to full size", "Maximize"},
      {0xEF04, "Switch to the next document window", "Next Window"},
      {0xEF05, "Switch to the previous document window", "Previous Window"},
      {0xEF06, "Close the active window and prompts to save the documents", "Close"},
      {0xEF12, "Restore the window to normal size", "Restore"},
      {0xEF13, "Activate Task List", "Task List"},
      {0xE145, "Display help for clicked on buttons, menus and windows", "Help"},
      {0xE110, "Open this document", nullptr},  // ID_FILE_MRU_FILE1
      {0xE11F, "Open this document", nullptr},  // ID_FILE_MRU_FILE16
      {0xE122, "Copy the selection and put it on the Clipboard", "Copy"},
      {0xE12B, "Undo the last action", "Undo"},
      {0xE132, "Arrange windows so they overlap", "Cascade Windows"},
      {0xE133, "Arrange windows as non-overlapping tiles", "Tile Windows"},
  };
  for (const Case& c : cases) {
    CString s;
    ASSERT_TRUE(s.LoadString(c.id)) << std::hex << c.id;
    // Find gives -1 when the string has no tip, and the whole text is then the prompt. If a tip is
    // expected but the newline is missing, Mid(nl + 1) becomes Mid(0), the whole text, and the
    // comparison with the tip fails.
    int nl = s.Find('\n');
    EXPECT_EQ(nl >= 0 ? s.Left(nl) : s, c.prompt) << std::hex << c.id;
    if (c.tip != nullptr)
      EXPECT_EQ(s.Mid(nl + 1), c.tip) << std::hex << c.id;
    else
      EXPECT_LT(nl, 0) << std::hex << c.id;
  }
  // Ids between the standard ones have no text.
  const UINT missing[] = {0xE000, 0xE003, 0xE10F, 0xEF07, 0xEF11, 0xEF14, 0xFF00};
  // Several of these ids sit right beside ones that do have text, such as 0xE10F before 0xE110 and
  // 0xEF07 after 0xEF06, so a range that is one too wide shows up here.
  for (UINT id : missing) {
    CString s("kept");
    EXPECT_FALSE(s.LoadString(id)) << std::hex << id;
    EXPECT_STREQ(s, "kept");
  }
}

}  // namespace
