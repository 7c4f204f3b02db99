// Collections: MFC's growth, construction and destruction of elements,
// removal during iteration, and the bucket order of the maps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx_test_util.h"
#include "afxcoll.h"

namespace {

// Counts live objects to show construction in place and destruction on removal.
struct Tracked {
  static int live;
  int value;
  Tracked() : value(0) { ++live; }
  Tracked(const Tracked& o) : value(o.value) { ++live; }
  Tracked& operator=(const Tracked& o) = default;
  ~Tracked() { --live; }
};
int Tracked::live = 0;

struct Plain {
  int a;
  double b;
};

TEST(CArrayTest, GrowthFollowsMfcHeuristic) {
  CArray<int, int> a;
  std::vector<INT_PTR> capacities;
  // Capacity is not visible directly; GetData() changes when the block moves.
  const int* last = nullptr;
  for (int i = 0; i < 200; ++i) {
    a.Add(i);
    if (a.GetData() != last) {
      capacities.push_back(a.GetSize());
      last = a.GetData();
    }
  }
  // Sizes at which the block moved. The first block holds 1; then each
  // growth adds max(4, min(1024, size / 8)): capacities 5, 9, ... 41, 46, 51.
  const std::vector<INT_PTR> want = {1, 2, 6, 10, 14, 18, 22, 26, 30, 34, 38, 42, 47, 52, 58, 65, 73, 82, 92, 103, 115, 129, 145, 163, 183};
  EXPECT_EQ(capacities, want);
  a.SetSize(0, 100);
  a.Add(1);
  const int* block = a.GetData();
  for (int i = 0; i < 99; ++i) a.Add(i);
  EXPECT_EQ(a.GetData(), block);  // one block of 100
}

TEST(CArrayTest, NewElementsAreZeroedAndConstructedInPlace) {
  CArray<Plain, const Plain&> p;
  p.SetSize(3);
  EXPECT_EQ(p[2].a, 0);
  EXPECT_EQ(p[2].b, 0.0);
  {
    CArray<Tracked, const Tracked&> t;
    t.SetSize(5);
    EXPECT_EQ(Tracked::live, 5);
    t.RemoveAt(1, 2);
    EXPECT_EQ(Tracked::live, 3);
    t.InsertAt(0, Tracked(), 4);
    EXPECT_EQ(Tracked::live, 7);
    t.SetSize(2);
    EXPECT_EQ(Tracked::live, 2);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(CArrayTest, InsertRemoveShiftTheTail) {
  CStringArray a;
  a.Add("a");
  a.Add("d");
  a.InsertAt(1, "b");
  a.InsertAt(2, CString("c"));
  a.InsertAt(6, "g");  // past the end: the gap is filled with empty strings
  ASSERT_EQ(a.GetSize(), 7);
  EXPECT_STREQ(a[3], "d");
  EXPECT_TRUE(a[5].IsEmpty());
  a.RemoveAt(0, 2);
  EXPECT_STREQ(a[0], "c");
  EXPECT_EQ(a.GetUpperBound(), 4);
  // An element of the same array, added while the array has no room left:
  // it must be copied before the array grows (and frees its old block).
  a.FreeExtra();
  const CString* before = a.GetData();
  a.Add(a[0]);
  EXPECT_NE(a.GetData(), before) << "the array grew during the call";
  EXPECT_STREQ(a[5], "c");
}

TEST(CArrayTest, BadIndexThrowsInvalidArgument) {
  CArray<int, int> a;
  a.Add(1);
  EXPECT_AFX_THROW(a.GetAt(1), CInvalidArgException);
  EXPECT_AFX_THROW(a[-1], CInvalidArgException);
  EXPECT_AFX_THROW(a.SetAt(5, 0), CInvalidArgException);
  EXPECT_AFX_THROW(a.RemoveAt(0, 2), CInvalidArgException);
  EXPECT_AFX_THROW(a.InsertAt(-1, 0), CInvalidArgException);
  EXPECT_AFX_THROW(a.SetSize(-1), CInvalidArgException);
  try {
    a.GetAt(9);
  } catch (CException* e) {
    e->Delete();  // a static exception: Delete leaves it alone
  }
  EXPECT_EQ(a.GetSize(), 1);
}

TEST(CListTest, IterationWithRemovalOfTheCurrentElement) {
  CList<int, int> list;
  for (int i = 1; i <= 10; ++i) list.AddTail(i);
  POSITION pos = list.GetHeadPosition();
  while (pos != NULL) {
    POSITION cur = pos;
    int v = list.GetNext(pos);
    if (v % 2 == 0) list.RemoveAt(cur);
  }
  std::vector<int> got;
  for (pos = list.GetHeadPosition(); pos != NULL;) got.push_back(list.GetNext(pos));
  EXPECT_EQ(got, (std::vector<int>{1, 3, 5, 7, 9}));
  EXPECT_EQ(list.GetAt(list.FindIndex(2)), 5);
  EXPECT_EQ(list.Find(7), list.FindIndex(3));
  EXPECT_EQ(list.Find(7, list.FindIndex(3)), static_cast<POSITION>(NULL));
  list.InsertBefore(list.GetHeadPosition(), 0);
  list.InsertAfter(list.GetTailPosition(), 11);
  EXPECT_EQ(list.RemoveHead(), 0);
  EXPECT_EQ(list.RemoveTail(), 11);
  EXPECT_EQ(list.GetCount(), 5);
  list.RemoveAll();
  EXPECT_AFX_THROW(list.GetHead(), CInvalidArgException);
  EXPECT_AFX_THROW(list.RemoveTail(), CInvalidArgException);
}

TEST(CListTest, NamedListsAndNodesDestroyed) {
  CStringList names;
  names.AddTail("b");
  names.AddHead("a");
  EXPECT_NE(names.Find("b"), static_cast<POSITION>(NULL));
  EXPECT_STREQ(names.GetTail(), "b");
  {
    CList<Tracked, const Tracked&> t;
    for (int i = 0; i < 25; ++i) t.AddTail(Tracked());
    EXPECT_EQ(Tracked::live, 25);
    t.RemoveHead();
    EXPECT_EQ(Tracked::live, 24);
  }
  EXPECT_EQ(Tracked::live, 0);
  CPtrList ptrs;
  int x = 0;
  ptrs.AddTail(&x);
  CTypedPtrList<CPtrList, int*> typed;
  typed.AddTail(&x);
  EXPECT_EQ(typed.GetHead(), &x);
}

// The order in which a map hands out its keys: bucket by bucket, newest
// first within a bucket.
template <class MAP, class K, class V>
std::vector<K> KeyOrder(const MAP& map) {
  std::vector<K> keys;
  POSITION pos = map.GetStartPosition();
  while (pos != NULL) {
    K k;
    V v;
    map.GetNextAssoc(pos, k, v);
    keys.push_back(k);
  }
  return keys;
}

TEST(CMapTest, IntegerKeysHashByShiftAndIterateByBucket) {
  CMap<DWORD, DWORD, int, int> map;
  // Hash = key >> 4, bucket = hash % 17.
  const DWORD keys[] = {5, 16, 1, 272, 300, 33};
  for (DWORD k : keys) map[k] = static_cast<int>(k);
  // Buckets: 5,1 -> 0; 16 -> 1; 272 -> 0 (17 % 17); 300 -> 1 (18); 33 -> 2.
  // Newest first within a bucket.
  EXPECT_EQ((KeyOrder<decltype(map), DWORD, int>(map)), (std::vector<DWORD>{272, 1, 5, 300, 16, 33}));
  EXPECT_EQ(map.GetHashTableSize(), 17u);
}

TEST(CMapTest, StringKeysHashTimes33) {
  CMapStringToPtr map;
  map.InitHashTable(17);
  // "b" hashes to 98 (bucket 13), "a" to 97 (12), "ab" to 97*33+98 = 3299 (1).
  map.SetAt("a", nullptr);
  map.SetAt("b", nullptr);
  map.SetAt("ab", nullptr);
  EXPECT_EQ(HashKey<LPCSTR>("ab"), 3299u);
  EXPECT_EQ(HashKey<LPCSTR>("\xE9"), static_cast<UINT>(-23));  // characters are signed
  std::vector<CString> order = KeyOrder<CMapStringToPtr, CString, void*>(map);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_STREQ(order[0], "ab");
  EXPECT_STREQ(order[1], "a");
  EXPECT_STREQ(order[2], "b");
  // Every key form of a string map hashes the characters.
  CString ab("ab");
  EXPECT_EQ(HashKey<const CString&>(ab), 3299u);
  EXPECT_EQ(HashKey<CString&>(ab), 3299u);
  CMap<CString, const CString&, int, int> byRef;
  byRef[ab] = 1;
  int one = 0;
  EXPECT_TRUE(byRef.Lookup(CString("ab"), one));
  LPCTSTR stored = nullptr;
  EXPECT_TRUE(map.LookupKey("ab", stored));
  EXPECT_STREQ(stored, "ab");
}

TEST(CMapTest, LookupRemoveAndRemovalDuringIteration) {
  CMap<int, int, CString, LPCTSTR> map;
  for (int i = 0; i < 100; ++i) map.SetAt(i, CString('x', i % 5));
  CString v;
  EXPECT_TRUE(map.Lookup(42, v));
  EXPECT_EQ(v.GetLength(), 2);
  EXPECT_FALSE(map.Lookup(100, v));
  POSITION pos = map.GetStartPosition();
  int visited = 0;
  while (pos != NULL) {
    int k;
    map.GetNextAssoc(pos, k, v);
    ++visited;
    if (k % 3 == 0) {
      EXPECT_TRUE(map.RemoveKey(k));
    }
  }
  EXPECT_EQ(visited, 100);
  EXPECT_EQ(map.GetCount(), 66);
  EXPECT_FALSE(map.RemoveKey(3));
  EXPECT_NE(map.PLookup(4), nullptr);
  map.RemoveAll();
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_EQ(map.GetStartPosition(), static_cast<POSITION>(NULL));
}

TEST(CMapTest, ResizingKeepsEntries) {
  CMapWordToPtr map;
  for (WORD k = 0; k < 50; ++k) map[k] = reinterpret_cast<void*>(static_cast<INT_PTR>(k) + 1);
  map.InitHashTable(101);
  EXPECT_EQ(map.GetCount(), 50);
  void* p = nullptr;
  EXPECT_TRUE(map.Lookup(49, p));
  EXPECT_EQ(p, reinterpret_cast<void*>(50));
  CTypedPtrMap<CMapPtrToPtr, int*, int*> typed;
  int a = 1, b = 2;
  typed.SetAt(&a, &b);
  int* got = nullptr;
  EXPECT_TRUE(typed.Lookup(&a, got));
  EXPECT_EQ(got, &b);
}

}  // namespace
