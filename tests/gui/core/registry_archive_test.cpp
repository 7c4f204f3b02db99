// The registry archiver against a registry in memory: names, checksum,
// layout of the chunks and blocks, every check of the reader, and saves that
// fail part of the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtRegistryArchive.h"
#include "afxfile.h"
#include "memory_registry.h"

using orvo::test::MemoryRegistry;

namespace {

// Tests the archiver by round trips: Write saves bytes from a CMemFile into a MemoryRegistry, and
// Read loads them into a fresh file and returns what arrived there. Some tests look at the stored
// values directly, some damage them between save and load, and one cuts the save off at each write
// in turn. An archive keeps its size, checksum and generator text at the path itself and the data
// in sub-keys, each a block of up to 128 chunks of up to 16 bytes.
const char kPath[] = "Software\\TestCo\\App\\Velmora254\\Profiles\\default\\CommandManager";

// The step of 7 is odd, so the pattern repeats only after 256 bytes: neighbouring chunks differ,
// and a swapped or shifted one shows up in the comparison.
std::vector<BYTE> Bytes(size_t n, BYTE seed = 1) {
  std::vector<BYTE> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<BYTE>(seed + i * 7);
  return bytes;
}

bool Write(MemoryRegistry& reg, const std::vector<BYTE>& bytes, LPCTSTR path = kPath, bool bRethrow = false) {
  CMemFile file;
  // The file is left positioned at its end, and the round trips still expect the whole content, so
  // the save must not rely on the current position. An empty vector skips the write because its
  // data() may be null.
  if (!bytes.empty()) file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  return RegistryArchiveWriteTo(reg, file, path, bRethrow);
}

// The bytes read back, or "failed" with nothing in the file.
struct ReadBack {
  bool bOk;
  std::vector<BYTE> bytes;
};

ReadBack Read(MemoryRegistry& reg, LPCTSTR path = kPath) {
  CMemFile file;
  ReadBack r;
  r.bOk = RegistryArchiveReadFrom(reg, file, path, false);
  // The length is taken even after a failed load, so bytes that reached the file too early become
  // visible to the tests.
  r.bytes.resize(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  if (!r.bytes.empty()) file.Read(r.bytes.data(), static_cast<UINT>(r.bytes.size()));
  return r;
}

template <class F>
bool RaisesUserException(F f) {
  try {
    f();
  } catch (CUserException* e) {
    // MFC exceptions are thrown by pointer and the catcher has to free them with Delete. An
    // exception of another type passes through and fails the test.
    e->Delete();
    return true;
  }
  return false;
}

// Takes the number of the block, whereas ArchiveBlockKeyName takes the number of a chunk: chunk
// 128 belongs to Block(1).
std::string Block(UINT nBlock) {
  char name[32];
  std::snprintf(name, sizeof(name), "\\block_0x%08X", nBlock);
  return std::string(kPath) + name;
}

TEST(RegistryArchive, IntegrityTextOfAbc) {
  ExtArchiveIntegrity state;
  ArchiveIntegrityUpdate(state, reinterpret_cast<const BYTE*>("abc"), 3);
  // Successive bytes go to successive lanes, so a, b and c land in lanes 0, 1 and 2 and the fourth
  // lane stays 0.
  EXPECT_STREQ("00 00 00 61 00 00 00 62 00 00 00 63 00 00 00 00", ArchiveIntegrityText(state));
}

TEST(RegistryArchive, IntegrityFoldsTheTopNibble) {
  // Lane 0 gets 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0: the eighth
  // shift pushes 0x1 into the top nibble, which is folded in at bit 4.
  const BYTE bytes[] = {0x12, 0, 0, 0, 0x34, 0, 0, 0, 0x56, 0, 0, 0, 0x78, 0, 0, 0,
                        0x9A, 0, 0, 0, 0xBC, 0, 0, 0, 0xDE, 0, 0, 0, 0xF0, 0, 0, 0};
  ExtArchiveIntegrity state;
  ArchiveIntegrityUpdate(state, bytes, sizeof(bytes));
  // h = 0x02468ACE... computed step by step: 0x0123456 << 4 + 0x78 etc.
  DWORD h = 0;
  // Recomputes lane 0 on its own, taking each fourth byte. Whenever the top nibble fills, it is
  // folded in 24 bits lower and then cleared: after 0xDE, h is 0x159E269E, g is 0x10000000, and h
  // becomes 0x059E268E.
  for (size_t i = 0; i < sizeof(bytes); i += 4) {
    h = (h << 4) + bytes[i];
    if (h > 0x0FFFFFFF) {
      const DWORD g = h & 0xF0000000;
      h = (h ^ (g >> 24)) & ~g;
    }
  }
  EXPECT_EQ(h, state.dwLanes[0]);
  EXPECT_EQ(0u, state.dwLanes[0] & 0xF0000000);
  // 32 bytes are a multiple of four, so the next byte would go to lane 0 again.
  EXPECT_EQ(0, state.nLane);
}

TEST(RegistryArchive, VersionAndNames) {
  EXPECT_EQ(0x02050400u, LibraryVersion(false));
  // The short form packs only the first two parts: 2 * 256 + 5 = 517.
  EXPECT_EQ(517u, LibraryVersion(true));
  EXPECT_STREQ("2.5.4.0", LibraryVersionText('.'));
  EXPECT_STREQ("Velmora v. 2.5.4.0 registry archiver", ArchiveGeneratorText());
  struct {
    UINT nChunk;
    const char* block;
    const char* value;
  } const cases[] = {
      {0, "block_0x00000000", "data_0x00000000"},
      {127, "block_0x00000000", "data_0x0000007F"},
      {128, "block_0x00000001", "data_0x00000080"},
      {0xABCD, "block_0x00000157", "data_0x0000ABCD"},
  };
  // Both functions take the chunk number. The block is that number divided by 128, so 0xABCD =
  // 43981 gives 343 = 0x157, while the value's name keeps counting across blocks instead of
  // restarting at 0.
  for (const auto& c : cases) {
    EXPECT_STREQ(c.block, ArchiveBlockKeyName(c.nChunk)) << c.nChunk;
    EXPECT_STREQ(c.value, ArchiveChunkValueName(c.nChunk)) << c.nChunk;
  }
}

TEST(RegistryArchive, ProfilePaths) {
  struct {
    const char* profile;
    const char* company;
    const char* app;
    bool bOk;
    const char* path;
  } const cases[] = {
      {"default", "TestCo", "App", true, "Software\\TestCo\\App\\Velmora254\\Profiles\\default\\CommandManager"},
      {"a?b*c", "TestCo", "App", true, "Software\\TestCo\\App\\Velmora254\\Profiles\\a_b_c\\CommandManager"},
      {"x\ty\r\nz", "TestCo", "App", true, "Software\\TestCo\\App\\Velmora254\\Profiles\\x_y__z\\CommandManager"},
      // A backslash would nest the profile inside another one.
      {"a\\b", "TestCo", "App", true, "Software\\TestCo\\App\\Velmora254\\Profiles\\a_b\\CommandManager"},
      {"default", nullptr, "App", false, ""},
      {"default", "TestCo", nullptr, false, ""},
      {"default", "", "App", false, ""},
  };
  for (const auto& c : cases) {
    // Starting with text in the string shows that a refused call clears it, as the failing rows
    // expect an empty path.
    CString strPath = "x";
    EXPECT_EQ(c.bOk, CmdProfileRegistryPath(strPath, "CommandManager", c.profile, c.company, c.app)) << c.profile;
    EXPECT_STREQ(c.path, strPath) << c.profile;
  }
}

TEST(RegistryArchive, SeventeenBytesMakeTwoChunksInBlockZero) {
  MemoryRegistry reg;
  const std::vector<BYTE> bytes = Bytes(17);
  ASSERT_TRUE(Write(reg, bytes));
  const MemoryRegistry::Value* size = reg.Find(kPath, "data_size");
  ASSERT_NE(nullptr, size);
  EXPECT_EQ(DWORD(kExtRegDword), size->dwType);
  // The size is stored little-endian in four bytes.
  EXPECT_EQ((std::vector<BYTE>{17, 0, 0, 0}), size->data);
  EXPECT_EQ(std::vector<std::string>{"block_0x00000000"}, reg.SubKeys(kPath));
  const MemoryRegistry::Value* c0 = reg.Find(Block(0), "data_0x00000000");
  const MemoryRegistry::Value* c1 = reg.Find(Block(0), "data_0x00000001");
  ASSERT_TRUE(c0 != nullptr && c1 != nullptr);
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 16), c0->data);
  // The last chunk holds just the remaining byte and is not padded to 16.
  EXPECT_EQ(std::vector<BYTE>{bytes[16]}, c1->data);
  EXPECT_EQ(DWORD(kExtRegBinary), c1->dwType);
  const MemoryRegistry::Value* gen = reg.Find(kPath, "data_generator");
  ASSERT_NE(nullptr, gen);
  // The text has 36 characters; the 37th byte is the terminating zero, which is stored with it.
  EXPECT_EQ(std::string("Velmora v. 2.5.4.0 registry archiver", 37),
            std::string(gen->data.begin(), gen->data.end()));
  // The temporary copy of the save is gone.
  EXPECT_FALSE(reg.KeyExists(ArchiveSavingPath(kPath)));
  ReadBack r = Read(reg);
  EXPECT_TRUE(r.bOk);
  EXPECT_EQ(bytes, r.bytes);
}

TEST(RegistryArchive, ChunkOneHundredTwentyEightOpensBlockOne) {
  MemoryRegistry reg;
  // 128 chunks of 16 bytes make 2048, so byte 2049 is alone in chunk 128, the first of the second
  // block.
  const std::vector<BYTE> bytes = Bytes(2049, 3);
  ASSERT_TRUE(Write(reg, bytes));
  EXPECT_EQ((std::vector<std::string>{"block_0x00000000", "block_0x00000001"}), reg.SubKeys(kPath));
  const MemoryRegistry::Value* c128 = reg.Find(Block(1), "data_0x00000080");
  ASSERT_NE(nullptr, c128);
  EXPECT_EQ(std::vector<BYTE>{bytes[2048]}, c128->data);
  EXPECT_EQ(nullptr, reg.Find(Block(0), "data_0x00000080"));
  ReadBack r = Read(reg);
  EXPECT_TRUE(r.bOk);
  EXPECT_EQ(bytes, r.bytes);
}

// With a size of 0 the load succeeds without looking at data_integrity. The same change of type
// makes a 40-byte archive fail in DamagedArchivesFailToLoad.
TEST(RegistryArchive, EmptyBlockLoadsWithoutItsChecksum) {
  MemoryRegistry reg;
  ASSERT_TRUE(Write(reg, {}));
  ASSERT_TRUE(reg.Find(kPath, "data_integrity") != nullptr);
  reg.Find(kPath, "data_integrity")->dwType = kExtRegBinary;  // would fail if it were read
  ReadBack r = Read(reg);
  EXPECT_TRUE(r.bOk);
  EXPECT_TRUE(r.bytes.empty());
}

// The registry does not guarantee that a string value ends in a zero, so the reader has to take
// the end from the value's size.
TEST(RegistryArchive, StringStoredWithoutItsZeroIsReadToItsEnd) {
  MemoryRegistry reg;
  ASSERT_TRUE(Write(reg, Bytes(40)));
  MemoryRegistry::Value* integrity = reg.Find(kPath, "data_integrity");
  ASSERT_EQ(0, integrity->data.back());
  integrity->data.pop_back();
  EXPECT_TRUE(Read(reg).bOk);
}

// Each damage makes the load fail and leaves the file empty.
TEST(RegistryArchive, DamagedArchivesFailToLoad) {
  // The 40 bytes are stored as chunks of 16, 16 and 8. A data_size of 41 therefore asks for 9
  // bytes in the last chunk, and an added byte makes that chunk 9 long where 8 are due; both must
  // be refused.
  struct Case {
    const char* what;
    // Lambdas without captures convert to a plain function pointer; they can still use kPath and
    // Block, which are at namespace scope.
    void (*damage)(MemoryRegistry&);
  } const cases[] = {
      {"one changed byte", [](MemoryRegistry& r) { r.Find(Block(0), "data_0x00000001")->data[3] ^= 0x01; }},
      {"short chunk before the end", [](MemoryRegistry& r) { r.Find(Block(0), "data_0x00000000")->data.pop_back(); }},
      {"long last chunk", [](MemoryRegistry& r) { r.Find(Block(0), "data_0x00000002")->data.push_back(0); }},
      {"chunk of another type", [](MemoryRegistry& r) { r.Find(Block(0), "data_0x00000001")->dwType = kExtRegSz; }},
      {"missing block", [](MemoryRegistry& r) { r.DeleteKeyTree(Block(0).c_str()); }},
      {"data_size of two bytes", [](MemoryRegistry& r) { r.Find(kPath, "data_size")->data.resize(2); }},
      {"data_size of eight bytes", [](MemoryRegistry& r) { r.Find(kPath, "data_size")->data.resize(8); }},
      {"data_size as binary", [](MemoryRegistry& r) { r.Find(kPath, "data_size")->dwType = kExtRegBinary; }},
      {"data_size too large", [](MemoryRegistry& r) { r.Find(kPath, "data_size")->data[0] = 41; }},
      {"checksum text changed", [](MemoryRegistry& r) { r.Find(kPath, "data_integrity")->data[0] = '1'; }},
      {"checksum as binary", [](MemoryRegistry& r) { r.Find(kPath, "data_integrity")->dwType = kExtRegBinary; }},
      {"no key", [](MemoryRegistry& r) { r.DeleteKeyTree(kPath); }},
  };
  for (const Case& c : cases) {
    // A new registry for each row keeps one damage from reaching the next.
    MemoryRegistry reg;
    ASSERT_TRUE(Write(reg, Bytes(40)));
    c.damage(reg);
    ReadBack r = Read(reg);
    EXPECT_FALSE(r.bOk) << c.what;
    // A wrong checksum shows only after the last chunk has been read, so the reader must hold the
    // data back until every check has passed.
    EXPECT_TRUE(r.bytes.empty()) << c.what << ": " << r.bytes.size() << " bytes reached the file";
  }
}

TEST(RegistryArchive, EmptyOrNullPathIsRefused) {
  MemoryRegistry reg;
  ASSERT_TRUE(Write(reg, Bytes(20)));
  // The cast gives both list entries one type; a bare nullptr beside a string literal would not
  // let the list's type be deduced.
  for (LPCTSTR path : {static_cast<LPCTSTR>(nullptr), ""}) {
    EXPECT_FALSE(Write(reg, Bytes(5), path));
    EXPECT_FALSE(Read(reg, path).bOk);
  }
  // Nothing was wiped.
  EXPECT_TRUE(Read(reg).bOk);
  CMemFile file;
  // With the last argument true, the refusal arrives as an exception instead of a false result.
  EXPECT_TRUE(RaisesUserException([&] { RegistryArchiveWriteTo(reg, file, "", true); }));
}

// A save that fails at any write leaves a loadable archive: the old block
// until the new one is complete, then the new one.
TEST(RegistryArchive, SaveFailingAtEveryWriteKeepsALoadableBlock) {
  const std::vector<BYTE> oldBytes = Bytes(40, 5), newBytes = Bytes(2049, 9);
  // The loop has no upper bound: it ends when nFail lies beyond the last write a save needs, so
  // the save succeeds and the break is reached.
  for (int nFail = 0;; ++nFail) {
    MemoryRegistry reg;
    ASSERT_TRUE(Write(reg, oldBytes));
    // Set after the old block is saved, so nFail counts the writes of the second save only.
    reg.FailWritesFrom(nFail);
    const bool bSaved = Write(reg, newBytes);
    reg.FailWritesFrom(-1);
    ReadBack r = Read(reg);
    ASSERT_TRUE(r.bOk) << "failing write " << nFail;
    if (bSaved) {
      EXPECT_EQ(newBytes, r.bytes);
      EXPECT_FALSE(reg.KeyExists(ArchiveSavingPath(kPath)));
      break;
    }
    // A save reported as failed may still leave the new bytes, if the failure came after the new
    // block was complete. A mixture of both is never accepted.
    EXPECT_TRUE(r.bytes == oldBytes || r.bytes == newBytes) << "failing write " << nFail;
  }
}

TEST(RegistryArchive, FailedWriteRaisesWhenAsked) {
  MemoryRegistry reg;
  // Three writes pass, so the failure comes with the save already begun and not at its first
  // write.
  reg.FailWritesFrom(3);
  CMemFile file;
  file.Write("abc", 3);
  EXPECT_TRUE(RaisesUserException([&] { RegistryArchiveWriteTo(reg, file, kPath, true); }));
}

}  // namespace
