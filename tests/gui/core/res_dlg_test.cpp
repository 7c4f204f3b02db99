// Resource dialogs under Wine: a windres DIALOGEX in "MS Shell Dlg" 8 made
// through the resource manager with its dialog-init data, the modal run
// ended by Escape with the owner enabled again, the property-sheet face
// step, right-to-left templates, and no objects left behind.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtResDlg.h"
#include "ExtResourceManager.h"
#include "dlgtemplate.h"
#include "gdi_object_count.h"
#include "resources.h"

using orvo::test::GdiObjectCount;

namespace {

// Created without WS_VISIBLE or WS_DISABLED, so the owner stays hidden but starts enabled, the
// state the tests compare against. The caller destroys the handle.
HWND MakeOwner() {
  return ::CreateWindowExA(0, "Static", "Owner", WS_OVERLAPPED | WS_CAPTION, 0, 0, 200, 100, nullptr,
                           nullptr, ::GetModuleHandleA(nullptr), nullptr);
}

TEST(ResDlg, CreateRunsTheDialogInitData) {
  CExtResDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_RES_COMBO));
  // Red, Green, Blue; the record with message 0x0111 is skipped.
  EXPECT_EQ(3, ::SendDlgItemMessageA(dlg.m_hWnd, IDC_RES_COMBO, CB_GETCOUNT, 0, 0));
  EXPECT_EQ(1, ::SendDlgItemMessageA(dlg.m_hWnd, IDC_RES_LIST, LB_GETCOUNT, 0, 0));
  // List indexes start at 0, so index 2 is the third entry, and reading it back checks the order
  // of the entries as well as their number.
  char text[32] = "";
  ::SendDlgItemMessageA(dlg.m_hWnd, IDC_RES_COMBO, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ("Blue", text);
  dlg.DestroyWindow();
}

class EscapeDialog : public CExtResDlg {
 public:
  EscapeDialog(CWnd* pOwner) : CExtResDlg(IDD_RES_COMBO, pOwner) {}
  // The base call comes first so that the combo is counted after the dialog's own initialisation.
  // The Escape is posted, not sent: the modal loop is not running yet, and the key must wait in
  // the queue until the loop fetches it.
  BOOL OnInitDialog() override {
    const BOOL bResult = CExtResDlg::OnInitDialog();
    m_nComboCount = static_cast<int>(SendDlgItemMessage(IDC_RES_COMBO, CB_GETCOUNT, 0, 0));
    // The owner has to be sampled here, during the modal run, because by the time DoModal returns
    // it is expected to be enabled again.
    m_bOwnerDisabled = m_pParentWnd != nullptr && !::IsWindowEnabled(m_pParentWnd->m_hWnd);
    // The key arrives through the modal loop's dialog-message handling.
    ::PostMessageA(::GetDlgItem(m_hWnd, IDC_RES_COMBO), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    return bResult;
  }
  // Starts at -1 so that a run that never reached OnInitDialog differs from one that found an
  // empty combo, which would give 0.
  int m_nComboCount = -1;
  bool m_bOwnerDisabled = false;
};

TEST(ResDlg, EscapeEndsTheModalRunWithCancelAndTheOwnerComesBack) {
  HWND hOwner = MakeOwner();
  ASSERT_NE(nullptr, hOwner);
  CWnd owner;
  owner.Attach(hOwner);
  {
    EscapeDialog dlg(&owner);
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(3, dlg.m_nComboCount);
    EXPECT_TRUE(dlg.m_bOwnerDisabled);
    EXPECT_EQ(nullptr, dlg.m_hWnd);
  }
  EXPECT_TRUE(::IsWindowEnabled(hOwner));
  // Detached before the window is destroyed, so the wrapper on the stack does not go on holding a
  // dead handle.
  owner.Detach();
  ::DestroyWindow(hOwner);
}

TEST(ResDlg, AMissingTemplateGivesMinusOneAndLeavesTheOwnerAlone) {
  HWND hOwner = MakeOwner();
  CWnd owner;
  owner.Attach(hOwner);
  CExtResDlg dlg(999, &owner);
  EXPECT_EQ(-1, dlg.DoModal());
  EXPECT_TRUE(::IsWindowEnabled(hOwner));
  owner.Detach();
  ::DestroyWindow(hOwner);
}

// A modal loop that fails with a framework exception, and one that fails
// with any other: the owner is enabled again either way.
class ThrowingDialog : public CExtResDlg {
 public:
  ThrowingDialog(CWnd* pOwner, bool bFramework) : CExtResDlg(IDD_RES_COMBO, pOwner), m_bFramework(bFramework) {}
  // Stands in for the whole loop: no message is pumped. It notes whether DoModal had already
  // disabled the owner, then throws, so the exception leaves from the point where the owner most
  // needs restoring.
  int RunModalLoop(DWORD) override {
    m_bOwnerDisabled = !::IsWindowEnabled(m_pParentWnd->m_hWnd);
    if (m_bFramework)
      AfxThrowUserException();
    throw std::runtime_error("modal loop failed");
  }
  bool m_bFramework;
  bool m_bOwnerDisabled = false;
};

// DoModal treats the two failures differently: the framework's exception is absorbed and becomes
// -1, while a std::runtime_error passes through to the caller.
TEST(ResDlg, TheOwnerComesBackWhenTheModalLoopThrows) {
  HWND hOwner = MakeOwner();
  CWnd owner;
  owner.Attach(hOwner);
  {
    ThrowingDialog dlg(&owner, true);
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_TRUE(dlg.m_bOwnerDisabled);
    // Checked while the dialog object still exists, so the enabling must be done by DoModal itself
    // and not by the dialog's destructor.
    EXPECT_TRUE(::IsWindowEnabled(hOwner));
  }
  {
    ThrowingDialog dlg(&owner, false);
    EXPECT_THROW(dlg.DoModal(), std::runtime_error);
    EXPECT_TRUE(dlg.m_bOwnerDisabled);
    EXPECT_TRUE(::IsWindowEnabled(hOwner)) << "an exception other than the framework's left the owner disabled";
  }
  owner.Detach();
  ::DestroyWindow(hOwner);
}

// A template with a chosen face and size, as bytes.
std::vector<BYTE> TemplateWithFont(const std::u16string& face, WORD points) {
  // Builds a classic DLGTEMPLATE: style, extended style, item count and four coordinates make 4 +
  // 4 + 2 + 8 = 18 bytes, followed by the variable part with menu, class, title and font.
  std::vector<BYTE> b;
  // Resource data is little-endian, so the low byte goes first, and dword below likewise puts the
  // low word first.
  auto word = [&](WORD v) {
    b.push_back(static_cast<BYTE>(v));
    b.push_back(static_cast<BYTE>(v >> 8));
  };
  auto dword = [&](DWORD v) {
    word(static_cast<WORD>(v));
    word(static_cast<WORD>(v >> 16));
  };
  // DS_SETFONT announces the point size and face after the title; without it a reader would not
  // look for them.
  dword(WS_POPUP | WS_CAPTION | DS_SETFONT);
  dword(0);
  word(0);
  word(0), word(0), word(100), word(50);
  word(0), word(0), word(0);  // menu, class, title
  word(points);
  for (char16_t c : face)
    word(c);
  word(0);
  while (b.size() % 4 != 0)
    b.push_back(0);
  return b;
}

TEST(ResDlg, PropertySheetFaceStep) {
  std::u16string sheetFace;
  WORD nSheetPoints = 0;
  // The sheet font is asked for at run time and not written into the table, so the expectations
  // follow whatever font this system gives.
  ASSERT_TRUE(CExtResDlg::GetPropSheetFont(&sheetFace, &nSheetPoints, false));
  const std::u16string kOther = u"Courier New";
  // A generic face gives way to the sheet's face only when the size matches too. With a sheet size
  // of 8, "MS Shell Dlg" at 8 is replaced but at 9 stays, and "Courier New" stays even at 8.
  struct Case {
    std::u16string face;
    WORD points;
    std::u16string expected;
  } cases[] = {
      {u"MS Sans Serif", nSheetPoints, u"MS Sans Serif" == sheetFace ? u"MS Sans Serif" : sheetFace},
      {u"MS Shell Dlg", nSheetPoints, sheetFace},
      {u"MS Shell Dlg", static_cast<WORD>(nSheetPoints + 1), u"MS Shell Dlg"},
      {kOther, nSheetPoints, kOther},
  };
  for (const Case& c : cases) {
    const std::vector<BYTE> original = TemplateWithFont(c.face, c.points);
    const std::vector<BYTE> fixed = CExtResDlg::FixTemplateFont(original.data(), original.size());
    orvo_afx::DialogTemplateInfo info;
    // The result is parsed again instead of compared byte by byte, since a new face name may
    // change the template's length.
    ASSERT_TRUE(orvo_afx::ReadDialogTemplate(fixed.data(), fixed.size(), info));
    EXPECT_TRUE(c.expected == info.face) << c.points;
    EXPECT_EQ(c.points, info.point_size);
  }
  // Cut short: nothing.
  const std::vector<BYTE> original = TemplateWithFont(u"MS Shell Dlg", 8);
  // 20 bytes hold the 18-byte header and the menu word only, so class, title and font are all
  // absent.
  EXPECT_TRUE(CExtResDlg::FixTemplateFont(original.data(), 20).empty());
}

// A template with a caption and no controls, as bytes.
std::vector<BYTE> TemplateWithCaption(const std::u16string& caption) {
  // Only the 18-byte fixed header is kept from this template. Its DS_SETFONT style still applies,
  // so a size and a face must follow the new caption.
  std::vector<BYTE> b = TemplateWithFont(u"MS Shell Dlg", 8);
  // Rebuilt from the menu on: menu, class, the caption, then the font.
  b.resize(18);
  auto word = [&](WORD v) {
    b.push_back(static_cast<BYTE>(v));
    b.push_back(static_cast<BYTE>(v >> 8));
  };
  word(0), word(0);
  for (char16_t c : caption) word(c);
  word(0);
  word(8);
  for (char16_t c : std::u16string(u"MS Shell Dlg")) word(c);
  word(0);
  while (b.size() % 4 != 0) b.push_back(0);
  return b;
}

// Shared by both hooks, so that one list shows the order in which manager and look were asked.
std::vector<std::string> g_hookLog;

// A resource manager and a look that answer the template hook with their
// own template (or nothing) and note that they were asked.
class CTemplateManager : public CExtResourceManager {
 public:
  explicit CTemplateManager(bool bAnswer) : m_bAnswer(bAnswer), m_template(TemplateWithCaption(u"From the manager")) {}
  // The pointer returned refers to m_template's storage, so it is good only as long as this
  // manager lives and the vector is unchanged. Null means no answer, and the search goes on.
  LPCDLGTEMPLATE OnAdjustDialogTemplate(LPCDLGTEMPLATE, CWnd*, bool, bool) override {
    g_hookLog.push_back("manager");
    return m_bAnswer ? reinterpret_cast<LPCDLGTEMPLATE>(m_template.data()) : nullptr;
  }
  bool m_bAnswer;
  std::vector<BYTE> m_template;
};

class CTemplateLook : public CExtPaintManagerXP {
 public:
  explicit CTemplateLook(bool bAnswer) : m_bAnswer(bAnswer), m_template(TemplateWithCaption(u"From the look")) {}
  LPCDLGTEMPLATE AdjustDialogTemplate(LPCDLGTEMPLATE, CWnd*, bool, bool) override {
    g_hookLog.push_back("look");
    return m_bAnswer ? reinterpret_cast<LPCDLGTEMPLATE>(m_template.data()) : nullptr;
  }
  bool m_bAnswer;
  std::vector<BYTE> m_template;
};

// The resource manager's template hook is asked first, then the installed
// look's; the first template given is the one the dialog is made from.
TEST(ResDlg, TemplateHooksOfTheManagerThenTheLook) {
  // The caption tells which template won, and the log tells who was asked. Once the manager
  // answers, the look must not be asked at all, hence "manager" alone in the last row.
  const struct {
    bool bManagerAnswers, bLookAnswers;
    const char* caption;
    const char* asked;
  } cases[] = {
      {false, false, "Resource dialog", "manager look"},
      {false, true, "From the look", "manager look"},
      {true, true, "From the manager", "manager"},
  };
  for (const auto& c : cases) {
    InstallResourceManager(new CTemplateManager(c.bManagerAnswers));
    ASSERT_TRUE(InstallPaintManager(new CTemplateLook(c.bLookAnswers)));
    // Cleared after both installs, so the log holds only the questions that Create causes.
    g_hookLog.clear();
    CExtResDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_RES_COMBO)) << c.caption;
    char szCaption[64] = "";
    ::GetWindowTextA(dlg.m_hWnd, szCaption, sizeof(szCaption));
    dlg.DestroyWindow();
    std::string asked;
    for (const std::string& s : g_hookLog) asked += (asked.empty() ? "" : " ") + s;
    EXPECT_STREQ(c.caption, szCaption);
    EXPECT_EQ(c.asked, asked) << c.caption;
  }
  // The installed manager and look reach every dialog made afterwards, so both are replaced before
  // the next test runs.
  InstallResourceManager(nullptr);
  InstallPaintManager(new CExtPaintManagerXP);
}

class RtlDialog : public CExtResDlg {
 public:
  // The opt-in for mirroring; a plain CExtResDlg serves as the counterpart in the test below.
  bool UseLayoutDirection() const override { return true; }
};

TEST(ResDlg, RightToLeftTemplatesWhenTheDialogFollowsTheLayout) {
  InstallResourceManager(new CExtResourceManager(false, 1033, 1));
  {
    // Both dialogs are made under the same resource manager, so the differing WS_EX_LAYOUTRTL bit
    // can come only from the override. The block ends their lives before the manager is replaced.
    RtlDialog rtl;
    ASSERT_TRUE(rtl.Create(IDD_RES_COMBO));
    EXPECT_NE(0u, static_cast<DWORD>(::GetWindowLongPtrA(rtl.m_hWnd, GWL_EXSTYLE)) & WS_EX_LAYOUTRTL);
    rtl.DestroyWindow();
    CExtResDlg plain;
    ASSERT_TRUE(plain.Create(IDD_RES_COMBO));
    EXPECT_EQ(0u, static_cast<DWORD>(::GetWindowLongPtrA(plain.m_hWnd, GWL_EXSTYLE)) & WS_EX_LAYOUTRTL);
    plain.DestroyWindow();
  }
  InstallResourceManager(nullptr);
}

TEST(ResDlg, ADialogIsABridgeOfTheHolderForItsLife) {
  auto* pDlg = new CExtResDlg(IDD_RES_COMBO);
  // The conversion to the base pointer has to happen while the dialog exists; after the delete the
  // test uses the pointer only to ask the holder about it.
  CExtPmBridge* pBridge = pDlg;
  EXPECT_TRUE(g_PaintManager.IsBridgeInstalled(pBridge));
  EXPECT_EQ(CurrentPaintManager(), pDlg->GetBridgePaintManager());
  // No window has been created yet, so the bridge is registered by construction alone and has no
  // window to report.
  EXPECT_EQ(nullptr, pDlg->GetBridgeWindow());
  delete pDlg;
  EXPECT_FALSE(g_PaintManager.IsBridgeInstalled(pBridge));
}

TEST(ResDlg, ManyDialogsLeaveNothingBehind) {
  ASSERT_TRUE(GdiObjectCount::Install());
  {
    CExtResDlg warm;  // first-use statics (fonts, classes) are not leaks
    warm.Create(IDD_RES_COMBO);
    warm.DestroyWindow();
  }
  // The baseline is taken after the warm-up dialog, so objects that are created once and kept are
  // already counted.
  const auto before = GdiObjectCount::Take();
  // With 100 rounds, even one object lost per dialog would raise the count by 100.
  for (int i = 0; i < 100; ++i) {
    CExtResDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_RES_COMBO));
    dlg.DestroyWindow();
  }
  EXPECT_EQ(before, GdiObjectCount::Take()) << GdiObjectCount::Describe(before);
}

}  // namespace
