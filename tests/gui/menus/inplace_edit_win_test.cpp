// The edit field of a menu item as a real child edit under Wine, driven by
// the messages the menu's keyboard hook and the user's typing produce:
// "abc" and Return reach the text-changed callback and close the menu,
// without a callback the bound string takes the text, Escape and the
// loss of the focus leave the bound text, a refused digit leaves text and
// selection, delete and select-all, no context menu, the message filter,
// the frame, and the host told before the object deletes itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtMenuInplaceEditWnd.h"
#include "ExtRegisteredMessages.h"

namespace {

class Host : public ExtMenuInplaceEditHost {
 public:
  void OnInplaceEditEscape(CExtMenuInplaceEditWnd*) override { ++m_nEscapes; }
  void OnInplaceEditDestroyed(CExtMenuInplaceEditWnd* pEdit) override { m_destroyed.push_back(pEdit); }
  int m_nEscapes = 0;
  std::vector<CExtMenuInplaceEditWnd*> m_destroyed;
};

// Counts the edits alive, so that the self-deletion can be seen.
class CountedEdit : public CExtMenuInplaceEditWnd {
 public:
  using CExtMenuInplaceEditWnd::CExtMenuInplaceEditWnd;
  ~CountedEdit() override { --s_nLive; }
  static int s_nLive;
};
int CountedEdit::s_nLive = 0;

bool NoDigits(const CString& s) {
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] >= '0' && s[i] <= '9') return false;
  return true;
}

class InplaceEditWin : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ExtMsgId(kExtMsgInplaceEditDeleteSelection), 0u);
    ASSERT_TRUE(m_popup.CreateEx(0, AfxRegisterWndClass(0), "popup", WS_POPUP, 0, 0, 200, 60, NULL, NULL));
  }
  void TearDown() override {
    if (m_popup.GetSafeHwnd() != NULL) m_popup.DestroyWindow();
    EXPECT_EQ(CountedEdit::s_nLive, 0) << "an edit was not deleted with its window";
  }
  CountedEdit* Make(CExtMenuInplaceEditWnd::Validator validate = nullptr,
                    CExtMenuInplaceEditWnd::TextChanged changed = nullptr,
                    CExtMenuInplaceEditWnd::Filter filter = nullptr) {
    ++CountedEdit::s_nLive;
    auto* pEdit = new CountedEdit(&m_strBound, validate, changed, filter, &m_host);
    if (!pEdit->Create(&m_popup, RECT{10, 10, 150, 30}, 501)) {
      ADD_FAILURE() << "the edit was not created";
      delete pEdit;
      return nullptr;
    }
    return pEdit;
  }
  static CString Text(CWnd* pEdit) {
    CString s;
    pEdit->GetWindowText(s);
    return s;
  }
  static void Type(CWnd* pEdit, const char* psz) {
    for (; *psz != '\0'; ++psz) pEdit->SendMessage(WM_CHAR, static_cast<WPARAM>(*psz), 1);
  }
  static void Key(CWnd* pEdit, UINT vk) { pEdit->SendMessage(WM_KEYDOWN, vk, 1); }
  static std::pair<int, int> Sel(CWnd* pEdit) {
    DWORD a = 0, b = 0;
    pEdit->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {static_cast<int>(a), static_cast<int>(b)};
  }
  // Whether WM_CANCELMODE was posted to the popup (taken off the queue).
  bool CancelModePosted() {
    MSG msg;
    return ::PeekMessageA(&msg, m_popup.GetSafeHwnd(), WM_CANCELMODE, WM_CANCELMODE, PM_REMOVE) != 0;
  }

  CWnd m_popup;
  Host m_host;
  CString m_strBound = "old";
};

TEST_F(InplaceEditWin, CreatedHiddenWithTheBoundTextSelected) {
  CountedEdit* pEdit = Make();
  ASSERT_NE(pEdit, nullptr);
  EXPECT_FALSE(pEdit->IsWindowVisible());
  EXPECT_EQ(Text(pEdit), "old");
  EXPECT_EQ(Sel(pEdit), std::make_pair(0, 3));
  EXPECT_EQ(pEdit->GetDlgCtrlID(), 501);
  EXPECT_EQ(pEdit->SendMessage(WM_GETDLGCODE), static_cast<LRESULT>(DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTTAB));
  // One pixel of frame round the client area.
  RECT rcWindow, rcClient;
  pEdit->GetWindowRect(&rcWindow);
  pEdit->GetClientRect(&rcClient);
  EXPECT_EQ(rcClient.right, rcWindow.right - rcWindow.left - 2);
  EXPECT_EQ(rcClient.bottom, rcWindow.bottom - rcWindow.top - 2);
}

TEST_F(InplaceEditWin, ReturnHandsTheTextToTheCallbackAndClosesTheMenu) {
  std::vector<std::string> got;
  CountedEdit* pEdit = Make(nullptr, [&](const CString& s) { got.push_back(s.GetString()); });
  ASSERT_NE(pEdit, nullptr);
  pEdit->SendMessage(EM_SETSEL, 0, -1);
  Type(pEdit, "abc");
  EXPECT_EQ(Text(pEdit), "abc");
  Key(pEdit, VK_RETURN);
  EXPECT_EQ(got, std::vector<std::string>{"abc"});
  EXPECT_TRUE(CancelModePosted());
  EXPECT_EQ(m_strBound, "old") << "a callback takes the text; the bound string stays";
  EXPECT_TRUE(pEdit->IsCommitted());
  pEdit->SendMessage(WM_KILLFOCUS);
  EXPECT_EQ(Text(pEdit), "abc") << "a committed text stays shown";
}

// Without a text-changed callback Return writes the text into the
// caller's bound string and closes the menu; a text the validator refuses
// writes nothing and the edit stays.
TEST_F(InplaceEditWin, WithoutACallbackReturnWritesTheBoundString) {
  for (bool bRefused : {false, true}) {
    m_strBound = "old";
    CountedEdit* pEdit = Make(NoDigits);
    ASSERT_NE(pEdit, nullptr);
    pEdit->SendMessage(EM_SETSEL, 0, -1);
    Type(pEdit, "new");
    if (bRefused) pEdit->SetWindowText("new5");  // as pasted past the validator
    Key(pEdit, VK_RETURN);
    EXPECT_EQ(!bRefused, CancelModePosted()) << (bRefused ? "refused" : "accepted");
    EXPECT_EQ(std::string(m_strBound.GetString()), bRefused ? "old" : "new") << (bRefused ? "refused" : "accepted");
    EXPECT_EQ(!bRefused, pEdit->IsCommitted());
    pEdit->DestroyWindow();
  }
}

TEST_F(InplaceEditWin, EscapeAndLosingTheFocusLeaveTheBoundText) {
  std::vector<std::string> got;
  CountedEdit* pEdit = Make(nullptr, [&](const CString& s) { got.push_back(s.GetString()); });
  ASSERT_NE(pEdit, nullptr);
  pEdit->ShowWindow(SW_SHOWNA);
  pEdit->SendMessage(EM_SETSEL, 0, -1);
  Type(pEdit, "typed");
  Key(pEdit, VK_ESCAPE);
  EXPECT_EQ(m_host.m_nEscapes, 1);
  EXPECT_FALSE(CancelModePosted()) << "Escape returns to the menu, it does not close it";
  pEdit->SendMessage(WM_KILLFOCUS);
  EXPECT_FALSE(pEdit->IsWindowVisible());
  EXPECT_EQ(Text(pEdit), "old") << "the bound text is shown again";
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(m_strBound, "old");
}

TEST_F(InplaceEditWin, ARefusedDigitLeavesTextAndSelection) {
  std::vector<std::string> got;
  CountedEdit* pEdit = Make(NoDigits, [&](const CString& s) { got.push_back(s.GetString()); });
  ASSERT_NE(pEdit, nullptr);
  pEdit->SendMessage(EM_SETSEL, 1, 2);
  Type(pEdit, "5");
  EXPECT_EQ(Text(pEdit), "old");
  EXPECT_EQ(Sel(pEdit), std::make_pair(1, 2));
  Type(pEdit, "x");
  EXPECT_EQ(Text(pEdit), "oxd") << "a letter is accepted";
  // A refused text on Return changes nothing and keeps the edit open.
  pEdit->SetWindowText("a1");
  Key(pEdit, VK_RETURN);
  EXPECT_TRUE(got.empty());
  EXPECT_FALSE(CancelModePosted());
  EXPECT_FALSE(pEdit->IsCommitted());
  pEdit->SendMessage(WM_KILLFOCUS);
  EXPECT_EQ(Text(pEdit), "old") << "a refused Return is no commit";
}

TEST_F(InplaceEditWin, AltClosesTheMenu) {
  CountedEdit* pEdit = Make();
  ASSERT_NE(pEdit, nullptr);
  Key(pEdit, VK_MENU);
  EXPECT_TRUE(CancelModePosted());
  EXPECT_EQ(m_strBound, "old");
}

TEST_F(InplaceEditWin, DeleteSelectionAndSelectAll) {
  CountedEdit* pEdit = Make();
  ASSERT_NE(pEdit, nullptr);
  const UINT nDelete = ExtMsgId(kExtMsgInplaceEditDeleteSelection);
  pEdit->SetWindowText("abc");
  struct Case {
    int start, end;
    const char* want;
    int caret;
  } cases[] = {{1, 1, "ac", 1}, {3, 3, "abc", 3}, {0, 2, "c", 0}, {2, 0, "c", 0}};
  for (const Case& c : cases) {
    pEdit->SetWindowText("abc");
    pEdit->SendMessage(EM_SETSEL, static_cast<WPARAM>(c.start), static_cast<LPARAM>(c.end));
    pEdit->SendMessage(nDelete);
    EXPECT_EQ(Text(pEdit), c.want) << c.start << "," << c.end;
    EXPECT_EQ(Sel(pEdit).first, c.caret) << c.start << "," << c.end;
  }
  pEdit->SetWindowText("abcd");
  pEdit->SendMessage(EM_SETSEL, 2, 2);
  pEdit->SendMessage(ExtMsgId(kExtMsgInplaceEditSelectAll));
  EXPECT_EQ(Sel(pEdit), std::make_pair(0, 4));
}

TEST_F(InplaceEditWin, NoContextMenuAndTheFilterSeesMessagesFirst) {
  int nChars = 0;
  CountedEdit* pEdit = Make(nullptr, nullptr, [&](UINT m, WPARAM w, LPARAM, LRESULT& r) {
    if (m != WM_CHAR || w != 'z') return false;
    ++nChars;
    r = 0;
    return true;
  });
  ASSERT_NE(pEdit, nullptr);
  // The edit's own context menu would track here until a click; swallowed,
  // these return at once.
  EXPECT_EQ(pEdit->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5)), 0);
  EXPECT_EQ(pEdit->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 5)), 0);
  EXPECT_EQ(pEdit->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pEdit->GetSafeHwnd()), MAKELPARAM(20, 20)), 0);
  pEdit->SendMessage(EM_SETSEL, 3, 3);
  Type(pEdit, "zy");
  EXPECT_EQ(nChars, 1);
  EXPECT_EQ(Text(pEdit), "oldy") << "the filter ate the z";
}

TEST_F(InplaceEditWin, TheHostHearsOfTheEndAndTheObjectDeletesItself) {
  CountedEdit* pEdit = Make();
  ASSERT_NE(pEdit, nullptr);
  EXPECT_EQ(CountedEdit::s_nLive, 1);
  m_popup.DestroyWindow();  // the child goes with its popup
  ASSERT_EQ(m_host.m_destroyed.size(), 1u);
  EXPECT_EQ(m_host.m_destroyed[0], static_cast<CExtMenuInplaceEditWnd*>(pEdit));
  EXPECT_EQ(CountedEdit::s_nLive, 0);
}

}  // namespace
