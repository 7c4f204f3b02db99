// The hyperlink button and the themed label on real windows. The links
// open through a ".htm" handler that points at a recorder program
// (ShellOpenRecorder): only web addresses run it, each as one argument, whatever
// quotes or spaces they hold; file names, other schemes and empty text
// never reach the shell; the visited colour shows after a success. Labels
// are photographed in their alignments and bold; their icon stays the
// control's and no font is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "ExtHyperLinkButton.h"
#include "ExtLabel.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "controls_dialog.h"
#include "controls_test_kit.h"
#include "dib_canvas.h"
#include "gdi_object_count.h"
#include "import_redirect.h"
#include "screen_capture.h"
#include "shell_open_recorder.h"
#include "test_support.h"

using orvo::test::CControlsDialog;
using orvo::test::GdiObjectCount;
using orvo::test::ShellOpenRecorder;

namespace {

class CLinkTestApp : public CWinApp {
 public:
  CLinkTestApp() : CWinApp("LinkLabelTest") {}
};
CLinkTestApp theApp;

// The three ways a link can open something, counted at this program's
// imports on their way to the system (the library is linked in
// statically): what reaches the shell, a process or the shortcut object.
int g_nOpenings = 0;
decltype(&::ShellExecuteA) g_pfnShellExecute = nullptr;
decltype(&::CreateProcessA) g_pfnCreateProcess = nullptr;
decltype(&::CoCreateInstance) g_pfnCoCreateInstance = nullptr;

HINSTANCE WINAPI CountedShellExecute(HWND hWnd, LPCSTR pszVerb, LPCSTR pszFile, LPCSTR pszParams, LPCSTR pszDir,
                                     INT nShow) {
  ++g_nOpenings;
  return g_pfnShellExecute(hWnd, pszVerb, pszFile, pszParams, pszDir, nShow);
}
BOOL WINAPI CountedCreateProcess(LPCSTR pszApp, LPSTR pszLine, LPSECURITY_ATTRIBUTES pProcess,
                                 LPSECURITY_ATTRIBUTES pThread, BOOL bInherit, DWORD dwFlags, LPVOID pEnv,
                                 LPCSTR pszDir, LPSTARTUPINFOA pStartup, LPPROCESS_INFORMATION pInfo) {
  ++g_nOpenings;
  return g_pfnCreateProcess(pszApp, pszLine, pProcess, pThread, bInherit, dwFlags, pEnv, pszDir, pStartup, pInfo);
}
HRESULT WINAPI CountedCoCreateInstance(REFCLSID clsid, LPUNKNOWN pOuter, DWORD dwContext, REFIID iid, LPVOID* ppv) {
  ++g_nOpenings;
  return g_pfnCoCreateInstance(clsid, pOuter, dwContext, iid, ppv);
}

template <typename F>
F RealEntry(const char* pszDll, const char* pszName) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(::LoadLibraryA(pszDll), pszName)));
}

TEST(ExtHyperLinkButton, OnlyWebAddressesRunTheHandlerWithOneArgument) {
  orvo::test::TempFolder folder("link");
  const std::filesystem::path record = folder.Path() / "record.txt";
  ShellOpenRecorder handler(record);
  ASSERT_TRUE(handler.ok()) << handler.Command();
  g_pfnShellExecute = RealEntry<decltype(g_pfnShellExecute)>("shell32.dll", "ShellExecuteA");
  g_pfnCreateProcess = RealEntry<decltype(g_pfnCreateProcess)>("kernel32.dll", "CreateProcessA");
  g_pfnCoCreateInstance = RealEntry<decltype(g_pfnCoCreateInstance)>("ole32.dll", "CoCreateInstance");
  orvo::test::ImportRedirect shellExecute("shell32.dll", "ShellExecuteA", reinterpret_cast<void*>(&CountedShellExecute));
  orvo::test::ImportRedirect createProcess("kernel32.dll", "CreateProcessA",
                                           reinterpret_cast<void*>(&CountedCreateProcess));
  orvo::test::ImportRedirect coCreate("ole32.dll", "CoCreateInstance", reinterpret_cast<void*>(&CountedCoCreateInstance));
  ASSERT_TRUE(shellExecute.Active() && createProcess.Active() && coCreate.Active());
  struct {
    const char* url;
    const char* record;  // null: refused, nothing runs
  } const cases[] = {
      {"HTTP://X", "args 1\nHTTP://X\n"},
      {"http://x/\" --evil \"y", "args 1\nhttp://x/%22%20--evil%20%22y\n"},
      {"http://x/a b\\", "args 1\nhttp://x/a%20b%5C\n"},
      {"www.orvo.example", "args 1\nhttp://www.orvo.example\n"},
      {"C:\\windows\\notepad.exe", nullptr},
      {"notepad.exe", nullptr},
      {"file:///c:/windows/notepad.exe", nullptr},
      {"http://x/\r\nsecond", nullptr},
      {"", nullptr},
  };
  CControlsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_CONTROLS, nullptr));
  for (const auto& c : cases) {
    handler.Clear();
    CExtHyperLinkButton& link = dlg.m_link;
    link.m_nLinkOptions &= ~CExtHyperLinkButton::kLinkVisited;
    g_nOpenings = 0;
    const bool bOpened = link.Navigate(c.url);
    EXPECT_EQ(c.record != nullptr, bOpened) << c.url;
    EXPECT_EQ(bOpened, link.IsVisited()) << c.url;
    if (c.record != nullptr) {
      EXPECT_EQ(c.record, handler.WaitForRecord(15000)) << c.url;
    } else {
      // Refused: nothing reached the shell, a process or the shortcut.
      EXPECT_EQ(0, g_nOpenings) << c.url;
    }
  }
  dlg.DestroyWindow();
}

TEST(ExtHyperLinkButton, ClickOpensTheWindowTextAndShowsTheVisitedColour) {
  orvo::test::TempFolder folder("linkclick");
  const std::filesystem::path record = folder.Path() / "record.txt";
  ShellOpenRecorder handler(record);
  ASSERT_TRUE(handler.ok());
  std::string strRecord;
  int nVisitedBefore = -1, nVisitedAfter = -1, nNormal = -1;
  auto count = [](CExtHyperLinkButton& link, COLORREF clr) {
    RECT rc;
    link.GetClientRect(&rc);
    orvo::test::DibCanvas canvas(rc.right, rc.bottom);
    link.PaintButton(*CDC::FromHandle(canvas.dc()), false, false);
    int n = 0;
    for (int y = 0; y < rc.bottom; ++y)
      for (int x = 0; x < rc.right; ++x) n += canvas.Color(x, y) == clr ? 1 : 0;
    return n;
  };
  orvo::test::RunModalScript([&](CControlsDialog& dlg) {
    ::SetFocus(dlg.Item(IDC_CT_PUSH));
    nVisitedBefore = count(dlg.m_link, RGB(128, 0, 128));
    nNormal = count(dlg.m_link, RGB(0, 0, 255));
    orvo::test::ClickAt(orvo::test::CentreOf(dlg.Item(IDC_CT_LINK)));
    strRecord = handler.WaitForRecord(15000);
    orvo::test::MoveMouseTo(orvo::test::ClientPoint(dlg.m_hWnd, 5, 400));
    orvo::test::PumpUntil([&] { return (dlg.m_link.GetStateBits() & ExtButtonLogic::kStateHover) == 0; });
    ::SetFocus(dlg.Item(IDC_CT_PUSH));
    nVisitedAfter = count(dlg.m_link, RGB(128, 0, 128));
  });
  EXPECT_EQ("args 1\nhttp://orvo.example/home\n", strRecord);
  EXPECT_EQ(0, nVisitedBefore);
  EXPECT_GT(nNormal, 10);
  EXPECT_GT(nVisitedAfter, 10);
}

// A cursor's hot spot and the bits of its mask and colour bitmaps, as
// text to compare; "none" when it has no image.
std::string CursorPicture(HCURSOR hCursor) {
  ICONINFO ii = {};
  if (hCursor == nullptr || !::GetIconInfo(hCursor, &ii)) return "none";
  std::ostringstream out;
  out << (ii.fIcon ? "icon" : "cursor") << " hot spot " << ii.xHotspot << "," << ii.yHotspot;
  HDC hDC = ::GetDC(nullptr);
  for (HBITMAP hBitmap : {ii.hbmMask, ii.hbmColor}) {
    if (hBitmap == nullptr) continue;
    BITMAP bm = {};
    ::GetObject(hBitmap, sizeof(bm), &bm);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = bm.bmWidth;
    bmi.bmiHeader.biHeight = bm.bmHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    std::vector<DWORD> bits(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    ::GetDIBits(hDC, hBitmap, 0, bm.bmHeight, bits.data(), &bmi, DIB_RGB_COLORS);
    out << " " << bm.bmWidth << "x" << bm.bmHeight;
    unsigned long long hash = 1469598103934665603ull;
    for (DWORD d : bits) hash = (hash ^ d) * 1099511628211ull;
    out << ":" << std::hex << hash << std::dec;
    ::DeleteObject(hBitmap);
  }
  ::ReleaseDC(nullptr, hDC);
  return out.str();
}

// The link's cursor is the pointing hand of resource 30264 (not the
// system's hand), its hot spot on the finger's tip; the button shows it
// over itself.
TEST(ExtHyperLinkButton, CursorIsTheHandOfResource30264) {
  const HCURSOR hResource = static_cast<HCURSOR>(
      ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(30264), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
  ASSERT_NE(nullptr, hResource) << "the program carries no cursor 30264";
  const std::string strResource = CursorPicture(hResource);
  ::DestroyCursor(hResource);
  CExtHyperLinkButton link;
  const HCURSOR hCursor = link.GetBtnCursor();
  ASSERT_NE(nullptr, hCursor);
  EXPECT_NE(::LoadCursorA(nullptr, IDC_HAND), hCursor) << "the system's hand";
  EXPECT_EQ(strResource, CursorPicture(hCursor));
  EXPECT_EQ(0u, strResource.find("cursor hot spot 5,0 ")) << strResource;
  CControlsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_CONTROLS, nullptr));
  HWND hLink = dlg.Item(IDC_CT_LINK);
  ::SendMessageA(hLink, WM_SETCURSOR, reinterpret_cast<WPARAM>(hLink), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(dlg.m_link.GetBtnCursor(), ::GetCursor());
  dlg.DestroyWindow();
}

// A link whose three opening ways only note that they were asked (with the
// error flag) and succeed as told.
class CWaysLink : public CExtHyperLinkButton {
 public:
  std::string m_strAsked;
  const char* m_pszSucceeds = "";  // the way that succeeds, "" for none
  bool Way(const char* pszName, bool bShowErrors) {
    m_strAsked += std::string(m_strAsked.empty() ? "" : " ") + pszName + (bShowErrors ? "!" : "");
    return std::strcmp(pszName, m_pszSucceeds) == 0;
  }
  bool OpenByInternetShortcut(const CString&, int, bool bShowErrors) override { return Way("shortcut", bShowErrors); }
  bool HyperLinkOpen(const CString&, int, bool bShowErrors) override { return Way("open", bShowErrors); }
  bool OpenByHtmShellCommand(const CString&, int, bool bShowErrors) override { return Way("htm", bShowErrors); }
};

// A web address tries the ".htm" handler, the Internet shortcut, then the
// shell, passing the error flag on; a mail address the shortcut, the shell,
// then the handler, always without error boxes; each way that fails falls
// through to the next, the first success ends the walk and marks the link
// visited; refused text asks none.
TEST(ExtHyperLinkButton, OpeningWaysInOrderUntilOneSucceeds) {
  const struct {
    const char* url;
    bool bShowErrors;
    const char* succeeds;
    const char* asked;
    bool bOpened;
  } cases[] = {
      {"http://orvo.example", false, "", "htm shortcut open", false},
      {"http://orvo.example", true, "", "htm! shortcut! open!", false},
      {"www.orvo.example", false, "htm", "htm", true},
      {"https://orvo.example", false, "shortcut", "htm shortcut", true},
      {"http://orvo.example", false, "open", "htm shortcut open", true},
      {"mailto:friend@orvo.example", true, "", "shortcut open htm", false},
      {"mailto:friend@orvo.example", false, "open", "shortcut open", true},
      {"notepad.exe", true, "htm", "", false},
  };
  for (const auto& c : cases) {
    CWaysLink link;
    link.m_pszSucceeds = c.succeeds;
    EXPECT_EQ(c.bOpened, link.Navigate(c.url, CExtHyperLinkButton::kVerbOpen, c.bShowErrors)) << c.url;
    EXPECT_EQ(c.asked, link.m_strAsked) << c.url << " succeeding: " << c.succeeds;
    EXPECT_EQ(c.bOpened, link.IsVisited()) << c.url;
  }
}

// The link's text colour: the hot word while pressed, hovered or focused,
// else the visited colour once visited, else the normal word; a word of -1
// is the look's button text. Disabled: the disabled word, or the look's
// button shadow.
TEST(ExtHyperLinkButton, LinkColoursByState) {
  CExtHyperLinkButton link;
  CExtPaintManager* pPM = CurrentPaintManager();
  const COLORREF clrNormal = RGB(0, 0, 255), clrHot = RGB(255, 0, 0), clrVisited = RGB(128, 0, 128);
  const struct {
    bool bVisited, bEnabled, bFocus, bHover, bPushed;
    COLORREF expected;
  } cases[] = {
      {false, true, false, false, false, clrNormal}, {true, true, false, false, false, clrVisited},
      {true, true, false, true, false, clrHot},      {false, true, false, false, true, clrHot},
      {true, true, true, false, false, clrHot},      {false, false, false, true, false, pPM->GetColor(COLOR_BTNSHADOW)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, link.GetLinkTextColor(c.bVisited, c.bEnabled, true, c.bFocus, c.bHover, c.bPushed))
        << c.bVisited << c.bEnabled << c.bFocus << c.bHover << c.bPushed;
  link.SetColorWord(CExtButton::kColorTextDisabled, RGB(1, 2, 3));
  EXPECT_EQ(RGB(1, 2, 3), link.GetLinkTextColor(false, false, true, false, true, false));
  link.SetColorWord(CExtButton::kColorText2, COLORREF(-1));
  link.SetColorWord(CExtButton::kColorText3, COLORREF(-1));
  EXPECT_EQ(pPM->GetColor(COLOR_BTNTEXT), link.GetLinkTextColor(false, true, true, false, false, false));
  EXPECT_EQ(pPM->GetColor(COLOR_BTNTEXT), link.GetLinkTextColor(false, true, true, false, true, false));
}

// With the plain-button option a click is a button's click: the parent
// gets BN_CLICKED, no address is opened, and the link shows as visited.
TEST(ExtHyperLinkButton, PlainButtonOptionClicksWithoutOpening) {
  std::string strAsked;
  const std::string strLog = orvo::test::RunModalScript([&](CControlsDialog& dlg) {
    CWaysLink* pLink = new CWaysLink;
    pLink->m_nLinkOptions |= CExtHyperLinkButton::kLinkPlainButton;
    pLink->m_pszSucceeds = "htm";
    pLink->Create("http://orvo.example/plain", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(5, 300, 200, 320), &dlg,
                  1400);
    pLink->OnClick(false, false);
    strAsked = pLink->m_strAsked + (pLink->IsVisited() ? " visited" : " not visited");
    pLink->DestroyWindow();
    delete pLink;
  });
  EXPECT_EQ(" visited", strAsked);
  EXPECT_NE(std::string::npos, strLog.find("1400 0")) << strLog;
}

TEST(ExtHyperLinkButton, ErrorTexts) {
  EXPECT_STREQ("Unable to open hyper link:\nFile was not found.", CExtHyperLinkButton::ErrorText(2));
  EXPECT_STREQ("Unable to open hyper link:\nUnknown Error (99=0x63) occurred.", CExtHyperLinkButton::ErrorText(99));
}

// Ink of a picture: pixels darker than the label's face.
struct Ink {
  int nCount = 0;
  int nLeft = 1 << 30, nRight = -1, nTop = 1 << 30, nBottom = -1;
};

Ink InkOf(const orvo::test::Image& image) {
  Ink ink;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * image.channels];
      if (p[0] + p[1] + p[2] >= 300) continue;
      ++ink.nCount;
      ink.nLeft = std::min(ink.nLeft, x);
      ink.nRight = std::max(ink.nRight, x);
      ink.nTop = std::min(ink.nTop, y);
      ink.nBottom = std::max(ink.nBottom, y);
    }
  return ink;
}

TEST(ExtLabel, AlignmentsAndBoldOnTheScreen) {
  Ink center, right, vcenter, bold, plain;
  int cx = 0, cy = 0;
  orvo::test::RunModalScript([&](CControlsDialog& dlg) {
    auto shot = [&](int nId, const char* pszName) {
      RECT rc;
      ::GetWindowRect(dlg.Item(nId), &rc);
      cx = rc.right - rc.left;
      cy = rc.bottom - rc.top;
      const orvo::test::Image image = orvo::test::CaptureScreen(rc);
      orvo::test::WritePng(pszName, image);
      return InkOf(image);
    };
    {
      RECT rc;
      ::GetWindowRect(dlg.m_hWnd, &rc);
      orvo::test::WritePng("dialog.png", orvo::test::CaptureScreen(rc));
    }
    center = shot(IDC_CT_LABEL_CENTER, "label_center.png");
    right = shot(IDC_CT_LABEL_RIGHT, "label_right.png");
    vcenter = shot(IDC_CT_LABEL_VCENTER, "label_vcenter.png");
    bold = shot(IDC_CT_LABEL_BOLD, "label_bold.png");
    dlg.m_lblBold.SetFontBold(false);
    dlg.m_lblBold.UpdateWindow();
    plain = shot(IDC_CT_LABEL_BOLD, "label_plain.png");
  });
  ASSERT_GT(cx, 20);
  // Centred: about as much room on each side; at the top. (Wine's DrawText
  // keeps room for the end ellipsis on a word-wrapped line, about 10
  // pixels, so the text sits a little left of the exact centre.)
  EXPECT_NEAR(center.nLeft, cx - 1 - center.nRight, 12);
  EXPECT_GT(center.nLeft, cx / 8);
  EXPECT_LT(center.nTop, cy / 3);
  // Right: the ink ends at the right edge (less that room).
  EXPECT_GE(right.nRight, cx - 12);
  EXPECT_GT(right.nLeft, cx / 4);
  // Left: from the left edge.
  EXPECT_LE(bold.nLeft, 2);
  // SS_CENTERIMAGE with one line: centred vertically.
  EXPECT_NEAR(vcenter.nTop, cy - 1 - vcenter.nBottom, 2);
  // Bold: more ink than the same text plain.
  EXPECT_GT(bold.nCount, plain.nCount + plain.nCount / 5) << bold.nCount << " vs " << plain.nCount;
}

// The label's text colour: the word for the state, else the look's custom
// text colour, else button text (enabled) or button shadow (disabled); and
// the background word filled behind the text.
class CPaintableLabel : public CExtLabel {
 public:
  using CExtLabel::Paint;
};

TEST(ExtLabel, TextAndBackgroundColours) {
  CControlsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_CONTROLS, nullptr));
  CPaintableLabel label;
  ASSERT_TRUE(label.Create("Label colours", WS_CHILD | WS_VISIBLE, CRect(5, 300, 125, 320), &dlg, 1301));
  CExtPaintManager* pPM = CurrentPaintManager();
  EXPECT_EQ(pPM->GetColor(COLOR_BTNTEXT), label.GetLabelTextColor(true));
  EXPECT_EQ(pPM->GetColor(COLOR_BTNSHADOW), label.GetLabelTextColor(false));
  label.m_clrTextEnabled = RGB(10, 100, 200);
  label.m_clrTextDisabled = RGB(200, 100, 10);
  EXPECT_EQ(RGB(10, 100, 200), label.GetLabelTextColor(true));
  EXPECT_EQ(RGB(200, 100, 10), label.GetLabelTextColor(false));
  // Painted: the background word behind, the text in its word.
  label.m_clrBackground = RGB(240, 250, 0);
  RECT rc;
  label.GetClientRect(&rc);
  orvo::test::DibCanvas canvas(rc.right, rc.bottom);
  label.Paint(*CDC::FromHandle(canvas.dc()));
  int nText = 0, nBack = 0;
  for (int y = 0; y < rc.bottom; ++y)
    for (int x = 0; x < rc.right; ++x) {
      nText += canvas.Color(x, y) == RGB(10, 100, 200) ? 1 : 0;
      nBack += canvas.Color(x, y) == RGB(240, 250, 0) ? 1 : 0;
    }
  EXPECT_GT(nText, 10);
  EXPECT_GT(nBack, rc.right * rc.bottom / 2);
  label.DestroyWindow();
  dlg.DestroyWindow();
}

TEST(ExtLabel, IconStaysTheControlsAndPaintsLeaveNoObjects) {
  ASSERT_TRUE(GdiObjectCount::Install());
  CControlsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_CONTROLS, nullptr));
  dlg.ShowWindow(SW_SHOW);
  HICON hIcon = static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_CONTROLS_TEST),
                                                IMAGE_ICON, 16, 16, 0));
  ASSERT_NE(HICON(NULL), hIcon);
  CExtLabel icon;
  ASSERT_TRUE(icon.Create("", WS_CHILD | WS_VISIBLE | SS_ICON | SS_CENTERIMAGE, CRect(5, 5, 45, 45), &dlg, 1300));
  icon.SetIcon(hIcon);
  for (CWnd* pWnd : {static_cast<CWnd*>(&icon), static_cast<CWnd*>(&dlg.m_lblBold)})
    pWnd->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
  const auto before = GdiObjectCount::Take();
  for (int i = 0; i < 200; ++i)
    for (CWnd* pWnd : {static_cast<CWnd*>(&icon), static_cast<CWnd*>(&dlg.m_lblBold)})
      pWnd->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(before, GdiObjectCount::Take()) << GdiObjectCount::Describe(before);
  ICONINFO info;
  ASSERT_TRUE(::GetIconInfo(icon.GetIcon(), &info));
  ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
  EXPECT_EQ(hIcon, icon.GetIcon());
  icon.DestroyWindow();
  dlg.DestroyWindow();
  EXPECT_TRUE(::DestroyIcon(hIcon));
}

}  // namespace
