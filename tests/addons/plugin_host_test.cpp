// nporvo5.dll in a fake browser: the exports and their table checks, the
// entries with and without an instance, the subclassed window (painted and
// photographed), the scriptable peer starting the recorder installed as
// Orvo5.exe, and the version block browsers read.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "PluginApi.h"
#include "browser_table_cases.h"
#include "ScriptableApi.h"
#include "host_window.h"
#include "png_file.h"
#include "recorder_install.h"
#include "screen_capture.h"
#include "test_support.h"
#include "version_block.h"

namespace {

using orvo::addons::test::Record;
using orvo::addons::test::RecorderInstall;

using GetEntryPointsFn = NPError(ORVO_NP_CALL*)(NPPluginFuncs*);
using InitializeFn = NPError(ORVO_NP_CALL*)(NPNetscapeFuncs*);
using ShutdownFn = NPError(ORVO_NP_CALL*)();

// The fake browser's allocator counts what the plug-in takes.
std::set<void*> g_allocated;
// Handed to the plug-in through the browser table. Each block it takes is recorded in g_allocated,
// so a test can tell memory that came from here from memory the plug-in got elsewhere.
void* BrowserAlloc(std::uint32_t size) {
  void* p = std::malloc(size);
  if (p) g_allocated.insert(p);
  return p;
}
void BrowserFree(void* p) {
  g_allocated.erase(p);
  std::free(p);
}

// The size is a parameter, not taken from the struct, so a test can claim a table shorter or
// longer than the one it really passes. The two memory functions are the entries filled in; the
// others stay null.
NPNetscapeFuncs BrowserTable(std::uint16_t version, std::size_t size) {
  NPNetscapeFuncs t = {};
  t.size = static_cast<std::uint16_t>(size);
  t.version = version;
  t.memalloc = BrowserAlloc;
  t.memfree = BrowserFree;
  return t;
}

// Loads the real DLL for each test and takes it through a browser's sequence: look up the exports,
// NP_Initialize, then NP_GetEntryPoints. Tests then call the plug-in through entries_, as a
// browser would.
class PluginHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // The DLL's path comes from the environment; without it every test of this fixture fails here
    // and its body does not run.
    const char* path = std::getenv("ORVO_NPORVO5");
    ASSERT_NE(path, nullptr);
    dll_ = LoadLibraryA(path);
    ASSERT_NE(dll_, nullptr) << "cannot load " << path << ": " << GetLastError();
    get_entry_points_ = Export<GetEntryPointsFn>("NP_GetEntryPoints");
    initialize_ = Export<InitializeFn>("NP_Initialize");
    shutdown_ = Export<ShutdownFn>("NP_Shutdown");
    ASSERT_TRUE(get_entry_points_ && initialize_ && shutdown_);
    // This table is a local and is gone once SetUp returns, so the plug-in must have taken what it
    // needs from it during the call.
    NPNetscapeFuncs browser = BrowserTable(20, sizeof(NPNetscapeFuncs));
    ASSERT_EQ(initialize_(&browser), NPERR_NO_ERROR);
    // The size goes in before the call because the plug-in checks it: a table that claims too
    // little room is refused and not filled.
    entries_.size = sizeof entries_;
    ASSERT_EQ(get_entry_points_(&entries_), NPERR_NO_ERROR);
  }
  // Runs even when an assertion in SetUp failed, hence both null checks. Shutdown must come before
  // FreeLibrary, since shutdown_ points into the DLL.
  void TearDown() override {
    if (shutdown_) {
      EXPECT_EQ(shutdown_(), NPERR_NO_ERROR);
    }
    if (dll_) FreeLibrary(dll_);
  }

  template <class Fn>
  Fn Export(const char* name) {
    // A missing export gives null, which the assertion in SetUp catches. The step through void*
    // avoids the compiler warning about casting between unlike function types.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll_, name)));
  }

  // A new instance, as a browser makes one for each embedded object.
  void New(NPP_t& npp) {
    // A writable array, because the plug-in interface takes the type as a plain char*, to which
    // C++ does not convert a string literal.
    char type[] = "application/x-orvo5-afrax";
    // A failed ASSERT in a helper returns from the helper alone, so the calling test carries on;
    // pdata is then whatever the plug-in left.
    ASSERT_EQ(entries_.newp(type, &npp, 1, 0, nullptr, nullptr, nullptr), NPERR_NO_ERROR);
    ASSERT_NE(npp.pdata, nullptr);
  }
  // Gets the object a page's script would call. Both getvalue and QueryInterface hand over a
  // reference; the first is released here and the second passes to the caller, who must Release
  // it. Returns null on failure, and uses EXPECT because ASSERT cannot stand in a function that
  // returns a value.
  nsIOrvo5Scriptable* Scriptable(NPP_t& npp) {
    nsISupports* peer = nullptr;
    EXPECT_EQ(entries_.getvalue(&npp, NPPVpluginScriptableInstance, &peer), NPERR_NO_ERROR);
    if (!peer) return nullptr;
    void* scriptable = nullptr;
    EXPECT_EQ(peer->QueryInterface(kOrvo5ScriptableIID, &scriptable), NS_OK);
    peer->Release();
    return static_cast<nsIOrvo5Scriptable*>(scriptable);
  }

  HMODULE dll_ = nullptr;
  GetEntryPointsFn get_entry_points_ = nullptr;
  InitializeFn initialize_ = nullptr;
  ShutdownFn shutdown_ = nullptr;
  NPPluginFuncs entries_ = {};
};

TEST_F(PluginHost, ChecksTheTablesAtItsEdge) {
  // Two 16-bit fields make 4 bytes, followed by 21 pointers: 4 + 21 * 4 = 88 in a 32-bit build.
  // With 8-byte pointers, 4 bytes of padding come first: 8 + 21 * 8 = 176.
  EXPECT_EQ(kBrowserTableBytes, sizeof(void*) == 4 ? 88u : 176u);
  for (const orvo::addons::test::BrowserTableCase& c : orvo::addons::test::kBrowserTableCases) {
    // The browser's table may be larger than ours: give it room.
    unsigned char room[orvo::addons::test::kLargestBrowserTable] = {};
    // The claimed c.size may differ from sizeof t. The copy fills the start of room, and what lies
    // beyond it stays zero.
    NPNetscapeFuncs t = BrowserTable(c.version, c.size);
    std::memcpy(room, &t, sizeof t);
    EXPECT_EQ(initialize_(reinterpret_cast<NPNetscapeFuncs*>(room)), c.result) << c.label;
  }
  EXPECT_EQ(initialize_(nullptr), NPERR_INVALID_FUNCTABLE_ERROR);

  EXPECT_EQ(get_entry_points_(nullptr), NPERR_INVALID_FUNCTABLE_ERROR);
  NPPluginFuncs small = {};
  // One byte short is the nearest size that must be refused. The null newp below shows that the
  // size is checked before anything is written.
  small.size = static_cast<std::uint16_t>(kPluginTableBytes - 1);
  EXPECT_EQ(get_entry_points_(&small), NPERR_INVALID_FUNCTABLE_ERROR);
  EXPECT_EQ(small.newp, nullptr) << "wrote into a table too small for it";

  // The version was filled in by the plug-in during SetUp, while the size is still the one the
  // caller set.
  EXPECT_EQ(entries_.version, 13);
  EXPECT_EQ(entries_.size, sizeof entries_);
  EXPECT_TRUE(entries_.newp && entries_.destroy && entries_.setwindow && entries_.newstream &&
              entries_.destroystream && entries_.asfile && entries_.writeready && entries_.write &&
              entries_.print && entries_.event && entries_.urlnotify && entries_.getvalue &&
              entries_.setvalue);
}

// Three kinds of instance are tried in turn: a null pointer, an NPP whose pdata is null, as before
// NPP_New or after NPP_Destroy, and a live one. The first two must give different errors, so a
// change that merges the checks shows up here.
TEST_F(PluginHost, EntriesCheckTheirInstance) {
  char type[] = "application/x-orvo5-afrax";
  NPWindow window = {};
  std::uint16_t stype = 0;
  void* value = nullptr;
  EXPECT_EQ(entries_.newp(type, nullptr, 1, 0, nullptr, nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
  EXPECT_EQ(entries_.destroy(nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
  EXPECT_EQ(entries_.setwindow(nullptr, &window), NPERR_INVALID_INSTANCE_ERROR);
  EXPECT_EQ(entries_.newstream(nullptr, type, nullptr, 0, &stype), NPERR_INVALID_INSTANCE_ERROR);
  EXPECT_EQ(entries_.destroystream(nullptr, nullptr, 0), NPERR_INVALID_INSTANCE_ERROR);
  EXPECT_EQ(entries_.getvalue(nullptr, NPPVpluginScriptableIID, &value), NPERR_INVALID_INSTANCE_ERROR);
  EXPECT_EQ(entries_.setvalue(nullptr, 0, nullptr), NPERR_INVALID_INSTANCE_ERROR);

  // The browser's struct exists but no plug-in object hangs from it. Calls that return an NPError
  // report a generic error, while the two stream calls below answer as they do for a live
  // instance.
  NPP_t empty = {};
  EXPECT_EQ(entries_.setwindow(&empty, &window), NPERR_GENERIC_ERROR);
  EXPECT_EQ(entries_.newstream(&empty, type, nullptr, 0, &stype), NPERR_GENERIC_ERROR);
  EXPECT_EQ(entries_.destroystream(&empty, nullptr, 0), NPERR_GENERIC_ERROR);
  EXPECT_EQ(entries_.getvalue(&empty, NPPVpluginScriptableIID, &value), NPERR_GENERIC_ERROR);
  EXPECT_EQ(entries_.setvalue(&empty, 0, nullptr), NPERR_GENERIC_ERROR);
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(entries_.writeready(&empty, nullptr), 0x0FFFFFFF);
  // The answer equals the length passed in, 100, so the stream counts as fully consumed. The
  // buffer is null, so an entry that read the data would crash here.
  EXPECT_EQ(entries_.write(&empty, nullptr, 0, 100, nullptr), 100);

  NPP_t npp = {};
  New(npp);
  // A live instance still has to refuse a null window description instead of reading through it.
  EXPECT_EQ(entries_.setwindow(&npp, nullptr), NPERR_GENERIC_ERROR);
  char data[100] = {};
  EXPECT_EQ(entries_.writeready(&npp, nullptr), 0x0FFFFFFF);
  EXPECT_EQ(entries_.write(&npp, nullptr, 0, sizeof data, data), 100);
  EXPECT_EQ(entries_.newstream(&npp, type, nullptr, 0, &stype), NPERR_NO_ERROR);

  // The IID comes in fresh memory of the browser's each time.
  nsIID* first = nullptr;
  nsIID* second = nullptr;
  ASSERT_EQ(entries_.getvalue(&npp, NPPVpluginScriptableIID, &first), NPERR_NO_ERROR);
  ASSERT_EQ(entries_.getvalue(&npp, NPPVpluginScriptableIID, &second), NPERR_NO_ERROR);
  // The browser frees each IID it is given. Two calls that returned the same block would lead to a
  // double free, and a block from another allocator could not go to memfree.
  EXPECT_NE(first, second);
  EXPECT_TRUE(g_allocated.count(first) && g_allocated.count(second));
  EXPECT_TRUE(SameID(*first, kOrvo5ScriptableIID) && SameID(*second, kOrvo5ScriptableIID));
  BrowserFree(first);
  BrowserFree(second);

  // A variable the plug-in does not know: an error, and nothing written.
  void* untouched = reinterpret_cast<void*>(0x1234);
  // The marker is a non-null value that no call would produce, so a plug-in that cleared the
  // result on failure would be noticed too.
  EXPECT_EQ(entries_.getvalue(&npp, NPPVpluginNameString, &untouched), NPERR_GENERIC_ERROR);
  EXPECT_EQ(untouched, reinterpret_cast<void*>(0x1234));

  EXPECT_EQ(entries_.destroy(&npp, nullptr), NPERR_NO_ERROR);
  // With pdata cleared, a late call on the same NPP meets the empty-instance check and not a
  // dangling pointer.
  EXPECT_EQ(npp.pdata, nullptr);
}

// The browser's window procedure: counts a message of its own and paints white.
constexpr UINT kBrowserPing = WM_APP + 7;
// DefWindowProc answers an application message with 0, so a reply of 4242 shows that the message
// passed through the plug-in's procedure and came out at this one.
LRESULT CALLBACK BrowserChildProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kBrowserPing) return 4242;
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// Follows two windows through the whole cycle: setwindow replaces the window procedure, painting
// adds the frame, and destroy puts the old procedure back. Two instances run side by side so that
// state shared between them by mistake would show.
TEST_F(PluginHost, PaintsAFramedBoxInTheBrowsersWindowAndGivesItBack) {
  orvo::addons::test::HostWindow browser("OrvoFakeBrowser", BrowserChildProc, WHITE_BRUSH,
                                         {40, 40, 440, 240});
  HWND top = browser.hwnd();
  ASSERT_NE(top, nullptr) << "CreateWindowEx: error " << GetLastError();
  // The browser's child windows share its class.
  HWND child1 = CreateWindowExA(0, browser.class_name(), "", WS_CHILD | WS_VISIBLE, 10, 10, 180,
                                120, top, nullptr, browser.instance(), nullptr);
  HWND child2 = CreateWindowExA(0, browser.class_name(), "", WS_CHILD | WS_VISIBLE, 210, 10, 180,
                                120, top, nullptr, browser.instance(), nullptr);
  ASSERT_TRUE(child1 && child2);
  // Kept from before any setwindow call, as the value both children must return to. They share a
  // class, so one value serves for both.
  const LONG_PTR browser_proc = GetWindowLongPtrA(child1, GWLP_WNDPROC);

  // Two objects on one page: each has its own instance and window.
  NPP_t npp1 = {}, npp2 = {};
  New(npp1);
  New(npp2);
  EXPECT_NE(npp1.pdata, npp2.pdata);
  // The clip rectangle lists top, left, bottom, right, so the height 120 stands before the width
  // 180, the reverse of the size fields ahead of it.
  NPWindow w1 = {child1, 0, 0, 180, 120, {0, 0, 120, 180}, NPWindowTypeWindow};
  NPWindow w2 = {child2, 0, 0, 180, 120, {0, 0, 120, 180}, NPWindowTypeWindow};
  ASSERT_EQ(entries_.setwindow(&npp1, &w1), NPERR_NO_ERROR);
  ASSERT_EQ(entries_.setwindow(&npp2, &w2), NPERR_NO_ERROR);
  EXPECT_NE(GetWindowLongPtrA(child1, GWLP_WNDPROC), browser_proc);
  // Messages still reach the browser's own procedure.
  EXPECT_EQ(SendMessageA(child1, kBrowserPing, 0, 0), 4242);
  EXPECT_EQ(SendMessageA(child2, kBrowserPing, 0, 0), 4242);

  RECT r;
  GetWindowRect(child1, &r);
  orvo::test::Image shot;
  // Pixels are three bytes each, row after row without padding. In a shot 180 wide, (179, 60)
  // starts at (60 * 180 + 179) * 3 = 32937. The lambda holds shot by reference, so it reads the
  // latest capture.
  auto at = [&](int x, int y) {
    std::size_t i = (static_cast<std::size_t>(y) * shot.width + x) * 3;
    return RGB(shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]);
  };
  // Painting may reach the screen late, so the windows are redrawn and photographed until the left
  // edge turns black or the time is up. Running out of time is no failure in itself; the checks
  // below decide. The unsigned subtraction stays right when the tick count wraps.
  DWORD start = GetTickCount();
  do {
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    shot = orvo::test::CaptureScreen(r);
  } while (at(0, 60) != RGB(0, 0, 0) && GetTickCount() - start < orvo::test::ScaledWaitMs(10000));
  // Written before the colour checks, so the picture is there to look at when one of them fails.
  ASSERT_TRUE(orvo::test::WritePng("nporvo5_window.png", shot));
  // A one-pixel black frame round the white client area.
  EXPECT_EQ(at(0, 60), RGB(0, 0, 0));
  // The last column is 180 - 1 = 179 and the last row 120 - 1 = 119. White at x = 1 shows that the
  // frame is no thicker than one pixel.
  EXPECT_EQ(at(179, 60), RGB(0, 0, 0));
  EXPECT_EQ(at(90, 0), RGB(0, 0, 0));
  EXPECT_EQ(at(90, 119), RGB(0, 0, 0));
  EXPECT_EQ(at(1, 60), RGB(255, 255, 255));
  EXPECT_EQ(at(90, 60), RGB(255, 255, 255));

  // Destroyed in the order of creation, each gives its window back.
  EXPECT_EQ(entries_.destroy(&npp1, nullptr), NPERR_NO_ERROR);
  EXPECT_EQ(GetWindowLongPtrA(child1, GWLP_WNDPROC), browser_proc);
  // Destroying the first instance must leave the second window subclassed, since its own instance
  // still lives.
  EXPECT_NE(GetWindowLongPtrA(child2, GWLP_WNDPROC), browser_proc);
  EXPECT_EQ(entries_.destroy(&npp2, nullptr), NPERR_NO_ERROR);
  EXPECT_EQ(GetWindowLongPtrA(child2, GWLP_WNDPROC), browser_proc);
  EXPECT_EQ(GetWindowLongPtrA(child2, GWLP_USERDATA), 0);

}

// Download reports success to the page whatever happens, so its result proves nothing. What was
// really started is read from the recorder's files, which are cleared after each good start so
// that the next wait cannot be met by an old record.
TEST_F(PluginHost, ScriptedDownloadStartsTheProgramWhileTheObjectLives) {
  RecorderInstall install("install");
  ASSERT_TRUE(install.ok());
  ASSERT_TRUE(install.RegisterWithRegExe());

  NPP_t npp = {}, other = {};
  New(npp);
  New(other);
  nsIOrvo5Scriptable* peer = Scriptable(npp);
  nsIOrvo5Scriptable* other_peer = Scriptable(other);
  ASSERT_TRUE(peer && other_peer);
  EXPECT_NE(static_cast<void*>(peer), static_cast<void*>(other_peer));

  EXPECT_EQ(peer->Download("peer1", "/x"), NS_OK);
  std::vector<Record> records = install.WaitForRecords(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].args, "peer1:/x");
  install.ClearRecords();

  // A name with accents comes from the browser one byte a character
  // (Latin-1): the program gets those bytes as they are, read in the ANSI
  // code page (the case is for 1252, where 0xE9 is an e acute).
  if (GetACP() == 1252) {
    EXPECT_EQ(peer->Download("peer1", "/_PUB_/R\xE9sum\xE9.doc"), NS_OK);
    records = install.WaitForRecords(1);
    ASSERT_EQ(records.size(), 1u) << "the browser's Latin-1 bytes started nothing";
    EXPECT_EQ(records[0].args, "peer1:/_PUB_/R\xE9sum\xE9.doc") << "command line: " << records[0].cmdline;
    install.ClearRecords();
  }

  // The class info says: a plug-in's DOM object written in C++.
  void* raw = nullptr;
  ASSERT_EQ(peer->QueryInterface(kClassInfoIID, &raw), NS_OK);
  auto* info = static_cast<nsIClassInfo*>(raw);
  std::uint32_t flags = 0, language = 0;
  EXPECT_EQ(info->GetFlags(&flags), NS_OK);
  EXPECT_EQ(flags, 24u);
  EXPECT_EQ(info->GetImplementationLanguage(&language), NS_OK);
  EXPECT_EQ(language, 1u);
  char* contract = nullptr;
  EXPECT_EQ(info->GetContractID(&contract), NS_ERROR_NOT_IMPLEMENTED);
  info->Release();
  const nsIID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  // A non-null start value, so the null checked afterwards must have been written by the failing
  // QueryInterface.
  raw = reinterpret_cast<void*>(1);
  EXPECT_EQ(peer->QueryInterface(unknown, &raw), NS_NOINTERFACE);
  EXPECT_EQ(raw, nullptr);
  EXPECT_EQ(peer->QueryInterface(kSupportsIID, nullptr), NS_ERROR_NULL_POINTER);

  // Refused texts start nothing; the page still sees success.
  EXPECT_EQ(peer->Download("", "/x"), NS_OK);
  // "peer1:" and 1100 characters make 1106, over the 1023 the launcher accepts.
  EXPECT_EQ(peer->Download("peer1", std::string(1100, 'p').c_str()), NS_OK);

  // After NPP_Destroy the peer the page still holds starts nothing.
  ASSERT_EQ(entries_.destroy(&npp, nullptr), NPERR_NO_ERROR);
  EXPECT_EQ(peer->Download("peer2", "/y"), NS_OK);
  // The sentinel goes last, through the instance that still lives. It shows that starting still
  // works, and a start by one of the calls before it would appear as another record.
  EXPECT_EQ(other_peer->Download("sentinel", "/s"), NS_OK);
  records = install.WaitForRecords(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].args, "sentinel:/s") << "a refused or orphaned call started the program";

  // The first peer is released after its instance was destroyed, the second before, so both orders
  // of teardown are run through.
  peer->Release();
  other_peer->Release();
  EXPECT_EQ(entries_.destroy(&other, nullptr), NPERR_NO_ERROR);
}

// Needs no fixture: the block is read from the file by path, without calling the plug-in's
// exports.
TEST(PluginVersionBlock, TellsBrowsersTheTypeItHandles) {
  const char* path = std::getenv("ORVO_NPORVO5");
  ASSERT_NE(path, nullptr);
  orvo::addons::test::VersionBlock block;
  ASSERT_TRUE(orvo::addons::test::ReadVersionBlock(path, block));
  EXPECT_EQ(block.String("MIMEType"), "application/x-orvo5-afrax");
  EXPECT_EQ(block.String("FileExtents"), "wnx");
  EXPECT_EQ(block.String("FileOpenName"), "nporvo5");
  EXPECT_EQ(block.String("FileDescription"), "Orvo5 File Receiver For Mozilla");
  // Four 16-bit parts, highest first: 0001 0000 0000 0001 is version 1.0.0.1.
  EXPECT_EQ(block.FileVersion(), 0x0001000000000001ull);
}

}  // namespace
