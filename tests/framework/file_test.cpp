// CFile, CMemFile, CStdioFile and CFileFind, on files in the test's own
// output folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "afx.h"
#include "afx_test_util.h"

namespace {

TEST(FileTest, OpenFailuresReportCauseAndWin32Code) {
  struct Case {
    const char* name;
    UINT flags;
    int cause;
    LONG os_error;
  };
  // A missing file in an existing folder and a missing folder are told apart, in the cause and in
  // the Win32 code alike. An empty name counts as a bad path.
  const Case cases[] = {
      {"missing.bin", CFile::modeRead | CFile::shareDenyNone, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
      {"no_such_folder\\x.bin", CFile::modeRead, CFileException::badPath, ERROR_PATH_NOT_FOUND},
      {"", CFile::modeRead, CFileException::badPath, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // A new file and exception object for each case keep one failure's values from passing for the
    // next one's.
    CFile f;
    CFileException e;
    EXPECT_FALSE(f.Open(c.name, c.flags, &e)) << c.name;
    EXPECT_EQ(e.m_cause, c.cause) << c.name;
    EXPECT_EQ(e.m_lOsError, c.os_error) << c.name;
    EXPECT_EQ(f.m_hFile, CFile::hFileNull);
  }
  // The constructor has no return value to fail with, so it throws where Open returns FALSE and
  // fills in the exception passed to it.
  EXPECT_AFX_THROW(CFile("missing.bin", CFile::modeRead), CFileException);
}

TEST(FileTest, WriteSeekReadAndSixtyFourBitLengths) {
  {
    // The enclosing block ends this object's life and closes the file before it is opened again
    // below.
    CFile f("data.bin", CFile::modeCreate | CFile::modeWrite);
    f.Write("0123456789", 10);
    EXPECT_EQ(f.GetPosition(), 10u);
    EXPECT_EQ(f.GetFileName(), "data.bin");
    EXPECT_EQ(f.GetFileTitle(), "data");
  }
  CFile f;
  ASSERT_TRUE(f.Open("data.bin", CFile::modeReadWrite | CFile::shareDenyNone));
  EXPECT_EQ(f.GetLength(), 10u);
  // Zeroed so that the six bytes read from offset 4 are followed by a terminator, which the string
  // comparison needs.
  char buf[16] = {};
  EXPECT_EQ(f.Seek(4, CFile::begin), 4u);
  EXPECT_EQ(f.Read(buf, 16), 6u);  // short at the end
  EXPECT_STREQ(buf, "456789");
  EXPECT_EQ(f.Read(buf, 16), 0u);
  // Three back from the end of 10 bytes is 7. From there, -100 would land before the start of the
  // file, which throws.
  EXPECT_EQ(f.Seek(-3, CFile::end), 7u);
  EXPECT_AFX_THROW(f.Seek(-100, CFile::current), CFileException);
  // Lengths beyond 4 GB (a sparse file).
  const ULONGLONG kBig = 5ULL * 1024 * 1024 * 1024 + 3;
  // The size is 5 GB + 3 = 5368709123. Cut to 32 bits it would be 1073741827, so a length or
  // position that loses its high half fails these checks.
  f.SetLength(kBig);
  EXPECT_EQ(f.GetLength(), kBig);
  EXPECT_EQ(f.SeekToEnd(), kBig);
  f.SetLength(10);
  // The file has to be closed before it can be deleted by name.
  f.Close();
  CFile::Remove("data.bin");
  EXPECT_AFX_THROW(CFile::Remove("data.bin"), CFileException);
}

TEST(FileTest, CreateWithoutTruncateKeepsContent) {
  {
    CFile f("keep.txt", CFile::modeCreate | CFile::modeWrite);
    f.Write("abc", 3);
  }
  {
    // modeNoTruncate makes modeCreate open an existing file as it is, so the 3 bytes remain; the
    // block after this leaves the flag out and gets an empty file.
    CFile f("keep.txt", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    EXPECT_EQ(f.GetLength(), 3u);
  }
  {
    CFile f("keep.txt", CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(f.GetLength(), 0u);
  }
  // Remove throws for a missing name, so the next line also proves that the rename took effect.
  CFile::Rename("keep.txt", "kept.txt");
  CFile::Remove("kept.txt");
}

TEST(MemFileTest, GrowsInStepsAndZeroFillsGaps) {
  CMemFile f(16);
  f.Write("abc", 3);
  // Moves past the 3 bytes written. The write at 8 then makes the length 9, and bytes 3 to 7,
  // never written, must read as zero.
  f.Seek(8, CFile::begin);
  f.Write("z", 1);
  EXPECT_EQ(f.GetLength(), 9u);
  BYTE buf[16];
  f.SeekToBegin();
  EXPECT_EQ(f.Read(buf, 16), 9u);
  // The data holds zero bytes, so it is compared by size and not as a string.
  EXPECT_EQ(std::memcmp(buf, "abc\0\0\0\0\0z", 9), 0);
  // Lengthens the file from 9 to 12 bytes; the three new ones are read back, and their OR is 0
  // only if each of them is.
  f.SetLength(12);
  f.Seek(9, CFile::begin);
  EXPECT_EQ(f.Read(buf, 16), 3u);
  EXPECT_EQ(buf[0] | buf[1] | buf[2], 0);
  EXPECT_AFX_THROW(f.Seek(-1, CFile::begin), CFileException);
  // Seeking alone does not lengthen the file, so a read out there returns no bytes.
  EXPECT_EQ(f.Seek(100, CFile::begin), 100u);  // past the end is allowed
  EXPECT_EQ(f.Read(buf, 4), 0u);
  EXPECT_AFX_THROW(f.Duplicate(), CNotSupportedException);
}

TEST(MemFileTest, DetachAndAttach) {
  CMemFile f;
  f.Write("payload", 7);
  // The length must be taken before Detach, which leaves the file empty and hands the block to the
  // caller.
  ULONGLONG n = f.GetLength();
  BYTE* block = f.Detach();
  EXPECT_EQ(f.GetLength(), 0u);
  CMemFile g(block, static_cast<UINT>(n));  // fixed size: cannot grow
  char buf[8] = {};
  EXPECT_EQ(g.Read(buf, 8), 7u);
  EXPECT_STREQ(buf, "payload");
  // Reading has moved the position to 7, the end of the block, so four more bytes need room that a
  // fixed block cannot provide.
  EXPECT_AFX_THROW(g.Write("more", 4), CMemoryException);
  // The file lets go of the block before it is freed; freeing it first would leave g pointing at
  // released memory.
  g.Close();
  std::free(block);  // the block stays the caller's
}

TEST(StdioFileTest, LinesRoundTrip) {
  {
    CStdioFile f("lines.txt", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    f.WriteString("first\nsecond line\n");
    // Ends without a newline: the text after the last newline still counts as a line. The 300
    // characters before it must come back as one line, however the reader splits its input.
    f.WriteString(CString('x', 300) + "\nlast");
  }
  CStdioFile f;
  ASSERT_TRUE(f.Open("lines.txt", CFile::modeRead | CFile::typeText));
  CString line;
  std::vector<CString> lines;
  while (f.ReadString(line)) lines.push_back(line);
  // Stops here on a wrong count, because the checks below index the list directly.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_STREQ(lines[0], "first");
  EXPECT_STREQ(lines[1], "second line");
  EXPECT_EQ(lines[2].GetLength(), 300);
  EXPECT_STREQ(lines[3], "last");
  f.Close();
  CStdioFile g;
  CFileException e;
  EXPECT_FALSE(g.Open("absent.txt", CFile::modeRead, &e));
  EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  CFile::Remove("lines.txt");
}

TEST(FileFindTest, ListsMatchingEntriesOneAhead) {
  for (const char* name : {"a.log", "B.LOG", "c.txt"}) {
    CFile f(CString("find_") + name, CFile::modeCreate | CFile::modeWrite);
    f.Write("12345", 5);
  }
  CFileFind finder;
  ASSERT_TRUE(finder.FindFile("find_*.log"));
  // A set, because the order in which a folder lists its entries is not part of the test.
  std::set<std::string> names;
  BOOL more = TRUE;
  while (more) {
    // FindNextFile loads an entry and returns whether another one follows. The entry is therefore
    // read even when the call returns FALSE; testing the result first would lose the last match.
    more = finder.FindNextFile();
    names.insert(std::string(finder.GetFileName()));
    EXPECT_EQ(finder.GetLength(), 5u);
    EXPECT_FALSE(finder.IsDirectory());
    FILETIME ft;
    EXPECT_TRUE(finder.GetLastWriteTime(&ft));
    EXPECT_NE(ft.dwHighDateTime, 0u);
  }
  // B.LOG is found by a lower-case pattern, and its name keeps the case it was created with.
  EXPECT_EQ(names, (std::set<std::string>{"find_a.log", "find_B.LOG"}));
  EXPECT_FALSE(finder.FindFile("find_*.none"));
  ASSERT_TRUE(finder.FindFile(".\\find_c.*"));
  // FindFile alone does not make the entry readable. The result is ignored, as FALSE here just
  // means that no second match follows.
  finder.FindNextFile();
  EXPECT_EQ(finder.GetFilePath(), ".\\find_c.txt");
  EXPECT_EQ(finder.GetFileTitle(), "find_c");
  for (const char* name : {"a.log", "B.LOG", "c.txt"}) CFile::Remove(CString("find_") + name);
}

}  // namespace
