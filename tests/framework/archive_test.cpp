// CArchive: the stored byte layout, checked against byte vectors written
// out field by field, and reading of truncated and hostile streams.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "afxcoll.h"
#include "archive_classes.h"

namespace {

using Bytes = std::vector<BYTE>;

// Field-by-field builders of expected streams.
struct Vec {
  Bytes b;
  // Keeps the low eight bits. The wider builders all end here and put the low part first, so
  // u16(0x3456) appends 56 34 and u32 appends two such halves.
  Vec& u8(unsigned v) { b.push_back(static_cast<BYTE>(v)); return *this; }
  Vec& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
  Vec& u32(unsigned long v) { return u16(v & 0xFFFF).u16((v >> 16) & 0xFFFF); }
  Vec& u64(unsigned long long v) { return u32(static_cast<unsigned long>(v & 0xFFFFFFFF)).u32(static_cast<unsigned long>(v >> 32)); }
  Vec& text(const std::string& s) { b.insert(b.end(), s.begin(), s.end()); return *this; }
};

// Stores with `write` into a memory file and returns the bytes.
Bytes Store(const std::function<void(CArchive&)>& write) {
  CMemFile file(1024);
  {
    CArchive ar(&file, CArchive::store, 4096);
    write(ar);
    // Close pushes the buffered bytes into the file, so it must come before the length is taken
    // below.
    ar.Close();
  }
  Bytes out(static_cast<std::size_t>(file.GetLength()));
  file.SeekToBegin();
  if (!out.empty()) file.Read(out.data(), static_cast<UINT>(out.size()));
  return out;
}

// Loads `bytes` with `read`; returns the cause of a CArchiveException or -1.
int Load(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
  CMemFile file(1024);
  if (!bytes.empty()) file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load, 4096);
  try {
    read(ar);
  } catch (CArchiveException* e) {
    // The cause is copied out first because Delete may free the exception. Other exception types
    // are not caught here and reach the test itself.
    int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return -1;
}

TEST(ArchiveLayout, NumbersAreLittleEndian) {
  // Each cast picks the operator and with it the width: the LONG -2 takes four bytes, FE FF FF FF,
  // while the short -1 takes two.
  Bytes got = Store([](CArchive& ar) {
    ar << static_cast<BYTE>(0x12) << static_cast<WORD>(0x3456) << static_cast<LONG>(-2)
       << static_cast<DWORD>(0x0A0B0C0D) << static_cast<LONGLONG>(-3) << 1.5f << 0.25 << 'c' << static_cast<short>(-1);
  });
  Bytes want = Vec()
                   .u8(0x12)
                   .u16(0x3456)
                   .u32(0xFFFFFFFE)
                   .u32(0x0A0B0C0D)
                   .u64(0xFFFFFFFFFFFFFFFDULL)
                   .u32(0x3FC00000)            // 1.5f
                   .u64(0x3FD0000000000000ULL)  // 0.25
                   .u8('c')
                   .u16(0xFFFF)
                   .b;
  EXPECT_EQ(got, want);
}

TEST(ArchiveLayout, StringLengthPrefixes) {
  struct Case {
    int length;
    Bytes prefix;
  };
  // The lengths sit on both sides of each switch in the prefix. One byte serves up to 254, 0xFF
  // plus a word up to 0xFFFD, and from 0xFFFE on the word is 0xFFFF with a dword after it. A word
  // of 0xFFFE can't serve as a length because it marks Unicode text.
  const Case cases[] = {
      {0, Vec().u8(0).b},
      {254, Vec().u8(254).b},
      {255, Vec().u8(0xFF).u16(255).b},
      {0xFFFD, Vec().u8(0xFF).u16(0xFFFD).b},
      {0xFFFE, Vec().u8(0xFF).u16(0xFFFF).u32(0xFFFE).b},
      {0x10000, Vec().u8(0xFF).u16(0xFFFF).u32(0x10000).b},
  };
  for (const Case& c : cases) {
    CString s('q', c.length);
    Bytes got = Store([&](CArchive& ar) { ar << s; });
    Bytes want = c.prefix;
    want.insert(want.end(), static_cast<std::size_t>(c.length), 'q');
    EXPECT_EQ(got, want) << c.length;
    CString back;
    EXPECT_EQ(Load(got, [&](CArchive& ar) { ar >> back; }), -1);
    EXPECT_EQ(back, s) << c.length;
  }
}

TEST(ArchiveLayout, UnicodeMarkedStringsAreReadAsAnsi) {
  // After the 0xFFFE mark a fresh length follows, counted in characters: 2 here stands for four
  // bytes of text.
  Bytes stored = Vec().u8(0xFF).u16(0xFFFE).u8(2).u16('h').u16('i').b;
  CString s;
  EXPECT_EQ(Load(stored, [&](CArchive& ar) { ar >> s; }), -1);
  EXPECT_STREQ(s, "hi");
}

TEST(ArchiveLayout, CountsOfCollections) {
  CStringArray names;
  names.Add("ab");
  names.Add("");
  CDWordArray words;
  // 0xFFFF is the smallest count that needs the long form, a word 0xFFFF and then a dword. Counts
  // differ from string lengths here, as 0xFFFE still fits the plain word.
  words.SetSize(0xFFFF);
  Bytes got = Store([&](CArchive& ar) {
    names.Serialize(ar);
    ar.WriteCount(0xFFFE);
  });
  EXPECT_EQ(got, Vec().u16(2).u8(2).text("ab").u8(0).u16(0xFFFE).b);
  Bytes big = Store([&](CArchive& ar) { words.Serialize(ar); });
  ASSERT_EQ(big.size(), 6u + 4u * 0xFFFF);
  EXPECT_EQ(Bytes(big.begin(), big.begin() + 6), Vec().u16(0xFFFF).u32(0xFFFF).b);
}

TEST(ArchiveLayout, ObjectsClassesAndBackReferences) {
  CShape a, b;
  a.m_nSize = 42;
  b.m_nSize = 7;
  Bytes got = Store([&](CArchive& ar) { ar << &a << &b << &a << static_cast<CObject*>(nullptr); });
  // Classes and objects share one run of indices, so the class gets 1, a gets 2 and b gets 3. A
  // class seen before is written as 0x8000 | index, a known object as its bare index.
  Bytes want = Vec()
                   .u16(0xFFFF).u16(1).u16(6).text("CShape")  // new class: index 1
                   .u32(42)                                   // a: index 2
                   .u16(0x8001)                               // class 1 again; b: index 3
                   .u32(7)
                   .u16(2)                                    // a again
                   .u16(0)                                    // null
                   .b;
  EXPECT_EQ(got, want);

  CObject* p[4] = {};
  ASSERT_EQ(Load(got, [&](CArchive& ar) { ar >> p[0] >> p[1] >> p[2] >> p[3]; }), -1);
  ASSERT_TRUE(p[0]->IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_EQ(static_cast<CShape*>(p[0])->m_nSize, 42);
  EXPECT_EQ(static_cast<CShape*>(p[1])->m_nSize, 7);
  EXPECT_EQ(p[2], p[0]);  // the same object, not a copy
  EXPECT_EQ(p[3], nullptr);
  // p[2] is the same pointer as p[0], so only two objects exist and deleting p[2] as well would
  // free one twice.
  delete p[0];
  delete p[1];
}

TEST(ArchiveLayout, VersionableSchemaIsHandedToTheObject) {
  // A schema-1 note: no text field.
  Bytes v1 = Vec().u16(0xFFFF).u16(1).u16(5).text("CNote").u32(3).b;
  CObject* p = nullptr;
  ASSERT_EQ(Load(v1, [&](CArchive& ar) { ar >> p; }), -1);
  CNote* note = DYNAMIC_DOWNCAST(CNote, p);
  ASSERT_NE(note, nullptr);
  // Schema 1 ends after m_nSize, so reading the text for it would run off the end of the stream.
  EXPECT_EQ(note->m_nLoadedSchema, 1u);
  EXPECT_EQ(note->m_nSize, 3);
  delete note;
  // The current schema is written as 2, without the versionable bit.
  CNote n;
  n.m_strText = "hi";
  Bytes v2 = Store([&](CArchive& ar) { ar << &n; });
  EXPECT_EQ(v2, Vec().u16(0xFFFF).u16(2).u16(5).text("CNote").u32(0).u8(2).text("hi").b);
}

TEST(ArchiveLayout, MapsAreStoredInBucketOrder) {
  // With key >> 4 as hash, 5 and 1 both give 0 and 16 gives 1. New entries go to the front of
  // their bucket, hence 1, 5, 16.
  CMap<WORD, WORD, DWORD, DWORD> map;
  map[5] = 50;    // bucket 0
  map[16] = 160;  // bucket 1
  map[1] = 10;    // bucket 0, before 5
  Bytes got = Store([&](CArchive& ar) { map.Serialize(ar); });
  EXPECT_EQ(got, Vec().u16(3).u16(1).u32(10).u16(5).u32(50).u16(16).u32(160).b);
}

// The command profile's stream: a header string, the version words, the
// usage total, (id, count) pairs in map order and a 0 terminator.
TEST(ArchiveLayout, CommandProfileStream) {
  CMap<UINT, UINT, UINT, UINT> usage;
  usage[0x8010] = 3;
  usage[0x8003] = 9;
  CMemFile file(1024);
  {
    CArchive ar(&file, CArchive::store, 4096);
    CString header;
    header.Format("Velmora (v. %s) command profile", "2.5.4.0");
    ar << header;
    ar << static_cast<DWORD>(0x02050400) << static_cast<DWORD>(517);
    for (int i = 0; i < 4; ++i) ar << static_cast<DWORD>(0);
    ar << static_cast<DWORD>(12);
    POSITION pos = usage.GetStartPosition();
    while (pos != NULL) {
      UINT id, count;
      usage.GetNextAssoc(pos, id, count);
      ar << static_cast<DWORD>(id) << static_cast<DWORD>(count);
    }
    ar << static_cast<DWORD>(0);
    ar.Flush();
    ar.Close();
  }
  file.SeekToBegin();
  // The length is taken before Detach, which hands over the block and leaves the file empty. The
  // block then belongs to this test and has to be freed here.
  ULONGLONG n = file.GetLength();
  BYTE* block = file.Detach();
  Bytes got(block, block + n);
  std::free(block);
  // 0x8010 >> 4 = 0x801 = 2049, bucket 2049 % 17 = 9; 0x8003 >> 4 = 0x800 = 2048, bucket 8.
  Bytes want = Vec()
                   .u8(36).text("Velmora (v. 2.5.4.0) command profile")
                   .u32(0x02050400).u32(517).u32(0).u32(0).u32(0).u32(0)
                   .u32(12)
                   .u32(0x8003).u32(9)
                   .u32(0x8010).u32(3)
                   .u32(0)
                   .b;
  EXPECT_EQ(got, want);
}

TEST(ArchiveReading, ReadReturnsShortCountOperatorsThrow) {
  Bytes three = {1, 2, 3};
  BYTE buf[8] = {};
  // Read reports the three bytes it got, whereas the operator and EnsureRead below need four and
  // throw.
  EXPECT_EQ(Load(three, [&](CArchive& ar) { EXPECT_EQ(ar.Read(buf, 8), 3u); }), -1);
  DWORD dw = 0;
  EXPECT_EQ(Load(three, [&](CArchive& ar) { ar >> dw; }), CArchiveException::endOfFile);
  EXPECT_EQ(Load(three, [&](CArchive& ar) { ar.EnsureRead(buf, 4); }), CArchiveException::endOfFile);
  EXPECT_EQ(Load(three, [&](CArchive& ar) { ar << dw; }), CArchiveException::readOnly);
  CMemFile file;
  CArchive store(&file, CArchive::store);
  try {
    store >> dw;
    ADD_FAILURE();
  } catch (CArchiveException* e) {
    EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
    e->Delete();
  }
}

TEST(ArchiveReading, EveryTruncationOfAnObjectStreamFailsCleanly) {
  CGroup group;
  CShape member;
  CNote note;
  // 300 characters push the length into the 0xFF and word form, so some cuts fall inside the
  // prefix itself.
  note.m_strText = CString('n', 300);
  group.m_members.Add(&member);
  group.m_members.Add(&note);
  // The second entry for member is stored as a back reference, which the cuts then reach too.
  group.m_members.Add(&member);
  group.m_names.Add("first");
  group.m_table[3] = 4;
  Bytes whole = Store([&](CArchive& ar) { ar << &group; });
  // A copy of the live set, taken while it holds group, member and note. Those live on the stack,
  // so the sweep after each cut must pass over them.
  const std::set<CObject*> keep = CShape::Live();
  // Runs from the empty stream to one byte short; the whole stream is left out because it would
  // load.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    CObject* p = nullptr;
    int cause = Load(part, [&](CArchive& ar) { ar >> p; });
    // A class name cut short is reported as a bad class, as MFC does.
    EXPECT_TRUE(cause == CArchiveException::endOfFile || cause == CArchiveException::badClass) << n << ": " << cause;
    DeleteShapesExcept(keep);
  }
}

TEST(ArchiveReading, HostileTagsAndNames) {
  struct Case {
    const char* name;
    Bytes stream;
    int cause;
  };
  // Where a stream holds a good CShape first, that class took index 1 and its object index 2. Tag
  // 1 then names a class where an object is due, and 0x8002 names an object where a class is due.
  // 0x7FFF announces a 32-bit tag, whose top bit is the class flag, leaving index 0x1234.
  const Case cases[] = {
      {"unknown class", Vec().u16(0xFFFF).u16(1).u16(4).text("CBad").b, CArchiveException::badClass},
      {"name too long", Vec().u16(0xFFFF).u16(1).u16(64).text(std::string(64, 'C')).b, CArchiveException::badClass},
      {"not serialisable", Vec().u16(0xFFFF).u16(0xFFFF).u16(12).text("CHandlerBase").b, CArchiveException::badClass},
      {"wrong schema", Vec().u16(0xFFFF).u16(9).u16(6).text("CShape").b, CArchiveException::badSchema},
      {"object index never given", Vec().u16(5).b, CArchiveException::badIndex},
      {"class index never given", Vec().u16(0x8003).b, CArchiveException::badIndex},
      {"class index 0", Vec().u16(0x8000).b, CArchiveException::badIndex},
      {"object tag naming a class", Vec().u16(0xFFFF).u16(1).u16(6).text("CShape").u32(1).u16(1).b,
       CArchiveException::badIndex},
      {"class tag naming an object", Vec().u16(0xFFFF).u16(1).u16(6).text("CShape").u32(1).u16(0x8002).b,
       CArchiveException::badIndex},
      {"big tag beyond the map", Vec().u16(0x7FFF).u32(0x80001234).b, CArchiveException::badIndex},
  };
  for (const Case& c : cases) {
    std::vector<CObject*> got;
    int cause = Load(c.stream, [&](CArchive& ar) {
      // Leaves only by exception, so streams with a valid first object go on to the bad tag behind
      // it.
      for (;;) {
        CObject* p = nullptr;
        ar >> p;
        got.push_back(p);
      }
    });
    EXPECT_EQ(cause, c.cause) << c.name;
    // No keep set is needed, as this test has no shapes on the stack.
    DeleteShapesExcept();
  }
  // A stream object of the wrong kind for a typed read.
  Bytes shape = Vec().u16(0xFFFF).u16(1).u16(6).text("CShape").u32(1).b;
  CNote* note = nullptr;
  EXPECT_EQ(Load(shape, [&](CArchive& ar) { ar >> note; }), CArchiveException::badClass);
  DeleteShapesExcept();
}

TEST(ArchiveReading, HostileCountsAndLengthsDoNotAllocate) {
  struct Case {
    const char* name;
    Bytes stream;
    std::function<void(CArchive&)> read;
  };
  CStringArray strings;
  CDWordArray words;
  CObArray objects;
  CString s;
  const Case cases[] = {
      {"string of 4 G", Vec().u8(0xFF).u16(0xFFFF).u32(0xFFFFFFFE).text("abc").b, [&](CArchive& ar) { ar >> s; }},
      {"string of 1 G", Vec().u8(0xFF).u16(0xFFFF).u32(0x3FFFFFFF).text("abc").b, [&](CArchive& ar) { ar >> s; }},
      {"string array of 4 G", Vec().u16(0xFFFF).u32(0xFFFFFFF0).u8(1).text("x").b, [&](CArchive& ar) { strings.Serialize(ar); }},
      {"dword array of 4 G", Vec().u16(0xFFFF).u32(0xFFFFFFF0).u32(1).b, [&](CArchive& ar) { words.Serialize(ar); }},
      {"object array of 4 G", Vec().u16(0xFFFF).u32(0xFFFFFFF0).u16(0).b, [&](CArchive& ar) { objects.Serialize(ar); }},
  };
  for (const Case& c : cases) {
    int cause = Load(c.stream, c.read);
    // A reader may give up on the count or when the data runs out, so both causes pass. A memory
    // exception isn't a CArchiveException and would escape Load, failing the test.
    EXPECT_TRUE(cause == CArchiveException::endOfFile || cause == CArchiveException::genericException) << c.name;
  }
}

TEST(ArchiveReading, TextLines) {
  // Covers both line endings and a last line with none, which still counts as a line.
  Bytes text = Vec().text("one\r\ntwo\nthree").b;
  CString line;
  std::vector<CString> lines;
  EXPECT_EQ(Load(text, [&](CArchive& ar) {
              while (ar.ReadString(line)) lines.push_back(line);
            }),
            -1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_STREQ(lines[0], "one");
  EXPECT_STREQ(lines[1], "two");
  EXPECT_STREQ(lines[2], "three");
}

TEST(ArchiveReading, FlushGivesBackReadAhead) {
  CMemFile file;
  Bytes data = {1, 0, 2, 0, 3, 0};
  file.Write(data.data(), static_cast<UINT>(data.size()));
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  WORD w;
  ar >> w;
  // Reading w pulled all six bytes into the buffer and moved the file to 6. Flush moves it back by
  // the four unread bytes, to 2.
  ar.Flush();
  EXPECT_EQ(file.GetPosition(), 2u);
}

}  // namespace
