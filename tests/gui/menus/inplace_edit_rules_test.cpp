// The rules of an in-place edit in a menu item without its window: the
// key decisions, Enter's commit and where the text goes, a refused change
// undone with its selection, the delete key over every selection of a
// short text, and the text shown again when the focus goes.
#include <gtest/gtest.h>

#include <string>

#include "InplaceEditRules.h"
#include "MenuKeyRules.h"

using namespace inplaceedit;

namespace {

bool NoDigits(const CString& s) {
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] >= '0' && s[i] <= '9') return false;
  return true;
}

TEST(InplaceEditRules, KeyDown) {
  struct Case {
    int key;
    bool alt;
    KeyDown want;
  } cases[] = {
      {menukeys::kKeyEnter, false, KeyDown::kCommit},   {menukeys::kKeyEscape, false, KeyDown::kBackToMenu},
      {menukeys::kKeyAlt, false, KeyDown::kCloseMenu},  {'A', true, KeyDown::kCloseMenu},
      {menukeys::kKeyEnter, true, KeyDown::kCloseMenu}, {'A', false, KeyDown::kEdit},
      {menukeys::kKeyDelete, false, KeyDown::kEdit},    {menukeys::kKeyLeft, false, KeyDown::kEdit},
  };
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<int>(EditSession::DecideKeyDown(c.key, c.alt)), static_cast<int>(c.want))
        << "key " << c.key << " alt " << c.alt;
}

TEST(InplaceEditRules, EnterCommitsAnAcceptedTextToOneReceiver) {
  struct Case {
    const char* name;
    const char* text;
    bool validator, callback;
    bool accepted;
    Delivery where;
  } cases[] = {
      {"callback", "abc", false, true, true, Delivery::kCallback},
      {"no callback: the bound string", "abc", false, false, true, Delivery::kBoundString},
      {"validated", "abc", true, true, true, Delivery::kCallback},
      {"validated, no callback", "abc", true, false, true, Delivery::kBoundString},
      {"refused", "ab5", true, true, false, Delivery::kNowhere},
      {"refused, no callback", "ab5", true, false, false, Delivery::kNowhere},
      {"empty text is a text", "", true, false, true, Delivery::kBoundString},
  };
  for (const Case& c : cases) {
    EditSession session;
    session.Begin();
    const Commit commit = session.OnEnter(c.text, c.validator ? Validator(NoDigits) : Validator(), c.callback);
    EXPECT_EQ(commit.bAccepted, c.accepted) << c.name;
    EXPECT_EQ(static_cast<int>(commit.eDelivery), static_cast<int>(c.where)) << c.name;
    EXPECT_EQ(session.IsCommitted(), c.accepted) << c.name;
    // Losing the focus keeps a committed text, else shows the bound one.
    EXPECT_EQ(session.OnKillFocus(c.text, "bound"), c.accepted ? CString(c.text) : CString("bound")) << c.name;
  }
}

TEST(InplaceEditRules, KillFocusWithoutEnterShowsTheBoundText) {
  EditSession session;
  session.Begin();
  EXPECT_EQ(session.OnKillFocus("typed", "bound"), "bound");
  session.OnEnter("typed", Validator(), true);
  EXPECT_EQ(session.OnKillFocus("typed", "bound"), "typed");
  session.Begin();  // made again for the next time the menu opens
  EXPECT_EQ(session.OnKillFocus("typed", "bound"), "bound");
}

TEST(InplaceEditRules, ARefusedChangeKeepsTextAndSelection) {
  const EditText before{"ab", 1, 2};
  const EditText digit{"a5", 2, 2};
  const EditText letter{"ac", 2, 2};
  EditText got = EditSession::AfterEdit(before, digit, NoDigits);
  EXPECT_EQ(got.strText, "ab");
  EXPECT_EQ(got.nSelStart, 1);
  EXPECT_EQ(got.nSelEnd, 2);
  got = EditSession::AfterEdit(before, letter, NoDigits);
  EXPECT_EQ(got.strText, "ac");
  EXPECT_EQ(got.nSelStart, 2);
  got = EditSession::AfterEdit(before, digit, Validator());
  EXPECT_EQ(got.strText, "a5") << "without a validator every text is accepted";
  // A caret move changes no text and is never refused, even when the text
  // already holds what the validator refuses.
  const EditText moved{"5", 0, 0};
  got = EditSession::AfterEdit(EditText{"5", 1, 1}, moved, NoDigits);
  EXPECT_EQ(got.nSelStart, 0);
}

// Every selection of "abc" (ends from -1 to 4, either order).
TEST(InplaceEditRules, DeleteOverEverySelection) {
  const std::string text = "abc";
  for (int a = -1; a <= 4; ++a) {
    for (int b = -1; b <= 4; ++b) {
      const EditText got = EditSession::DeleteSelection(EditText{text.c_str(), a, b});
      int lo = std::max(0, std::min({a, b, 3})), hi = std::min(3, std::max(a, b));
      std::string want = text;
      if (hi > lo)
        want.erase(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
      else if (lo < 3)
        want.erase(static_cast<size_t>(lo), 1);
      EXPECT_EQ(std::string(got.strText.GetString()), want) << "selection " << a << "," << b;
      EXPECT_EQ(got.nSelStart, lo) << "selection " << a << "," << b;
      EXPECT_EQ(got.nSelEnd, lo) << "selection " << a << "," << b;
    }
  }
  // The spelled-out cases.
  EXPECT_EQ(EditSession::DeleteSelection(EditText{"abc", 3, 3}).strText, "abc") << "at the end: nothing";
  EXPECT_EQ(EditSession::DeleteSelection(EditText{"abc", 1, 1}).strText, "ac") << "one character after the caret";
  EXPECT_EQ(EditSession::DeleteSelection(EditText{"abc", 2, 0}).strText, "c") << "a leftwards selection";
  const EditText all = EditSession::SelectAll(EditText{"abc", 1, 1});
  EXPECT_EQ(all.nSelStart, 0);
  EXPECT_EQ(all.nSelEnd, 3);
}

}  // namespace
