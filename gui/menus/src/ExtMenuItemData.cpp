/*
 * Keeps the data of one menu row: its command id, texts, icon, state bits and measured size. The
 * id decides the kind of row and many methods branch on it, so code that builds a row sets the id
 * before the text. Texts come from the caller or from the command item that the installed services
 * return for the receiver window and id, and the access key and size are derived from them. The
 * size is stored, so MeasureItem has to run again after the text, icon or display bits change. The
 * row points to its child menu, which DestroyPopup ends.
 */
#include "ExtMenuItemData.h"

#include <algorithm>
#include <cctype>

#include "ExtPopupMenuCore.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Shared by all records and menus. The pointer is just stored and never deleted here, so the
// installer keeps the object alive while it is set.
ExtMenuServices* g_pServices = nullptr;

// The idle prompts of the window-menu commands, whose tip is the part of
// the string after its line feed.
struct SysCmdPrompt {
  UINT nCmdId;
  UINT nStringId;
};
const SysCmdPrompt kSysCmdPrompts[] = {
    {0xF000, 61184}, {0xF010, 61185}, {0xF020, 61186}, {0xF030, 61187}, {0xF040, 61188},
    {0xF050, 61189}, {0xF060, 61190}, {0xF120, 61202}, {0xF130, 61203},
};

// The stand-in for "no icon": shared, handed out read-only.
const CExtCmdIcon& EmptyIcon() {
  // Built on first use and kept until the program ends, so the returned reference stays valid for
  // callers.
  static const CExtCmdIcon icon;
  return icon;
}

}  // namespace

// Access keys are stored and looked up in upper case, and both sides use this function so that
// they agree.
char ExtMenuUpperChar(char ch) {
#ifdef _WIN32
  // CharUpperA treats its argument as a single character when the high part of the pointer is
  // zero. Going through unsigned char keeps a character above 127 from being sign-extended into
  // something that looks like an address.
  return static_cast<char>(reinterpret_cast<UINT_PTR>(::CharUpperA(reinterpret_cast<LPSTR>(
      static_cast<UINT_PTR>(static_cast<unsigned char>(ch))))));
#else
  // toupper is defined for unsigned char values and EOF, so a negative char has to be converted
  // first.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
#endif
}

ExtMenuServices* ExtMenuServicesCurrent() { return g_pServices; }
void ExtMenuSetServices(ExtMenuServices* pServices) { g_pServices = pServices; }

ExtMenuItemData::ExtMenuItemData(ExtPopupMenuCore* pOwner) : m_pOwner(pOwner) {}

ExtMenuItemData::ExtMenuItemData(const ExtMenuItemData& other) { CopyFrom(other); }

ExtMenuItemData& ExtMenuItemData::operator=(const ExtMenuItemData& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

// Both the copy constructor and the assignment rely on this list, so a new field must be added
// here or copies lose it. Pointers are copied as pointers: afterwards both records name the same
// child menu, and just one of them may end it.
void ExtMenuItemData::CopyFrom(const ExtMenuItemData& o) {
  m_pSubPopup = o.m_pSubPopup;
  m_nPosition = o.m_nPosition;
  m_nCmdId = o.m_nCmdId;
  m_strText = o.m_strText;
  m_strAccelText = o.m_strAccelText;
  m_strTip = o.m_strTip;
  m_iconOwn = o.m_iconOwn;
  m_nWidth = o.m_nWidth;
  m_nHeight = o.m_nHeight;
  m_rcInner = o.m_rcInner;
  m_rcOuter = o.m_rcOuter;
  m_nIconAreaWidth = o.m_nIconAreaWidth;
  std::copy(o.m_nSpacing, o.m_nSpacing + 4, m_nSpacing);
  m_nDisplayFlags = o.m_nDisplayFlags;
  m_nStateFlags = o.m_nStateFlags;
  m_nDataFlags = o.m_nDataFlags;
  m_dwReserved1 = o.m_dwReserved1;
  m_dwIconAreaCheckBox = o.m_dwIconAreaCheckBox;
  m_cAccessKey = o.m_cAccessKey;
  m_hWndCmdReceiver = o.m_hWndCmdReceiver;
  m_pInplaceEdit = o.m_pInplaceEdit;
  m_pBoundText = o.m_pBoundText;
  m_pfnValidate = o.m_pfnValidate;
  m_pfnTextChanged = o.m_pfnTextChanged;
  m_pfnFilter = o.m_pfnFilter;
  m_lCallbackCookie = o.m_lCallbackCookie;
  m_nEditWidth = o.m_nEditWidth;
  m_nEditFlags = o.m_nEditFlags;
  m_strEditBuffer = o.m_strEditBuffer;
  m_dwReserved2 = o.m_dwReserved2;
  m_pOwner = o.m_pOwner;
  m_pfnAction = o.m_pfnAction;
  m_pfnCommand = o.m_pfnCommand;
}

CString ExtMenuItemData::GetText() const { return IsSeparator() ? CString() : m_strText; }
CString ExtMenuItemData::GetAccelText() const { return IsSeparator() ? CString() : m_strAccelText; }

// A separator ignores the text, so a record must have its real id before this is called. A null
// pointer clears the text.
void ExtMenuItemData::SetText(const char* pszText) {
  if (IsSeparator()) return;
  m_strText = pszText != nullptr ? pszText : "";
}

void ExtMenuItemData::SetAccelText(const char* pszText) {
  if (IsSeparator()) return;
  m_strAccelText = pszText != nullptr ? pszText : "";
}

// Unlike SetAccelText, this also writes to a separator, although GetAccelText still returns an
// empty string for one.
bool ExtMenuItemData::SetAccelTextAlways(const char* pszText) {
  m_strAccelText = pszText != nullptr ? pszText : "";
  return true;
}

void ExtMenuItemData::SetTip(const char* pszText) {
  m_strTip.Empty();
  if (pszText != nullptr) m_strTip = pszText;
}

// Looks in three places: the record's own tip, the prompt of a window-menu command, then the
// command item's tip. Rows that are not commands, and rows without a tip or a command item, give
// an empty string.
void ExtMenuItemData::GetTip(CString& strOut) const {
  strOut.Empty();
  if (!IsCommand()) return;
  if (!m_strTip.IsEmpty()) {
    strOut = m_strTip;
    return;
  }
  const CExtCmdItem* pCmd = GetCmdItem();
  if (pCmd == nullptr) return;
  for (const SysCmdPrompt& prompt : kSysCmdPrompts) {
    if (prompt.nCmdId != m_nCmdId) continue;
    CString strPrompt;
    ExtMenuServices* pServices = ExtMenuServicesCurrent();
    if (pServices != nullptr && pServices->LoadResourceString(prompt.nStringId, strPrompt)) {
      // A prompt such as "Closes the window\nClose" gives "Close". A prompt that loads but has no
      // line feed leaves the tip empty, and the command's own tip is not used.
      const int nLf = strPrompt.Find('\n');
      if (nLf >= 0) strOut = strPrompt.Mid(nLf + 1);
      return;
    }
    // The prompt could not be loaded, so the search ends and the command's tip is used.
    break;
  }
  strOut = pCmd->m_sTipTool;
}

// Splits at the first tab: "&Open\tCtrl+O" becomes the text "&Open" and the accelerator "Ctrl+O".
// Without a tab, the accelerator text set earlier is kept.
bool ExtMenuItemData::SetPopupText(const char* pszText) {
  SetText(pszText);
  const int nTab = m_strText.Find('\t');
  if (nTab >= 0) {
    m_strAccelText = m_strText.Mid(nTab + 1);
    m_strText = m_strText.Left(nTab);
  }
  return true;
}

// The character after the first '&' is the access key, in upper case: "E&xit" gives 'X'. An '&' at
// the very end gives no key, and the first-letter rule is then not tried. That rule applies to
// text without any '&', if the services ask for it.
void ExtMenuItemData::UpdateAccessChar() {
  m_cAccessKey = 0;
  const int nAmp = m_strText.Find('&');
  if (nAmp >= 0) {
    if (nAmp + 1 < m_strText.GetLength()) m_cAccessKey = ExtMenuUpperChar(m_strText[nAmp + 1]);
    return;
  }
  ExtMenuServices* pServices = ExtMenuServicesCurrent();
  if (!m_strText.IsEmpty() && pServices != nullptr && pServices->IsFirstLetterAccessKey())
    m_cAccessKey = ExtMenuUpperChar(m_strText[0]);
}

// Returns the previous state, not success. A separator is never enabled and reports false.
bool ExtMenuItemData::Enable(bool bOn) {
  if (IsSeparator()) return false;
  const bool bWas = (m_nStateFlags & kStateEnabled) != 0;
  m_nStateFlags = static_cast<BYTE>(bOn ? (m_nStateFlags | kStateEnabled) : (m_nStateFlags & ~kStateEnabled));
  return bWas;
}

bool ExtMenuItemData::Check(bool bOn) {
  const bool bWas = (m_nStateFlags & kStateChecked) != 0;
  m_nStateFlags = static_cast<BYTE>(bOn ? (m_nStateFlags | kStateChecked) : (m_nStateFlags & ~kStateChecked));
  return bWas;
}

// Rows marked as own data carry their texts and state themselves, so they have no command item
// even if the id is known to the services.
CExtCmdItem* ExtMenuItemData::GetCmdItem() const {
  ExtMenuServices* pServices = ExtMenuServicesCurrent();
  if (!IsCommand() || IsOwnData() || pServices == nullptr) return nullptr;
  return pServices->GetCommand(m_hWndCmdReceiver, m_nCmdId);
}

// The row's own icon comes before the command's. The result may be nullptr or point to an empty
// icon, and MeasureItem treats both as no icon.
CExtCmdIcon* ExtMenuItemData::GetIconPtr() const {
  if (!m_iconOwn.IsEmpty()) return const_cast<CExtCmdIcon*>(&m_iconOwn);
  ExtMenuServices* pServices = ExtMenuServicesCurrent();
  if (!IsCommand() || IsOwnData() || pServices == nullptr) return nullptr;
  return pServices->GetCommandIconPtr(m_hWndCmdReceiver, m_nCmdId);
}

const CExtCmdIcon& ExtMenuItemData::GetIcon() const {
  const CExtCmdIcon* pIcon = GetIconPtr();
  return pIcon != nullptr ? *pIcon : EmptyIcon();
}

// A plain command is refused, because its icon comes from the command. An empty icon removes the
// row's own.
bool ExtMenuItemData::SetPopupIcon(const CExtCmdIcon& icon) {
  if (!IsPopup() && !IsOwnData()) return false;
  if (icon.IsEmpty())
    m_iconOwn.Empty();
  else
    m_iconOwn = icon;
  return true;
}

// A stored -1 stands for the default, which is 1, 0, 1, 1 for left, top, right and bottom. Callers
// pass nullptr for the sides they do not need.
void ExtMenuItemData::GetSpacing(int* pLeft, int* pTop, int* pRight, int* pBottom) const {
  static const int kDefaults[4] = {1, 0, 1, 1};
  int* const pOut[4] = {pLeft, pTop, pRight, pBottom};
  for (int i = 0; i < 4; ++i)
    if (pOut[i] != nullptr) *pOut[i] = m_nSpacing[i] == -1 ? kDefaults[i] : m_nSpacing[i];
}

// With default spacing, a row 22 high takes 22 + 0 + 1 = 23.
int ExtMenuItemData::GetTotalHeight() const {
  int nTop = 0, nBottom = 0;
  GetSpacing(nullptr, &nTop, nullptr, &nBottom);
  return m_nHeight + nTop + nBottom;
}

int ExtMenuItemData::GetTotalWidth() const {
  int nLeft = 0, nRight = 0;
  GetSpacing(&nLeft, nullptr, &nRight, nullptr);
  return m_nWidth + nLeft + nRight;
}

void ExtMenuItemData::EmptyCachedRects() { m_rcInner = m_rcOuter = RECT{0, 0, 0, 0}; }

// A buffered edit shows its own buffer, while other edits show the bound string directly. Without
// a bound string the result is empty, even if the buffer has text.
void ExtMenuItemData::GetBoundText(CString& strOut) const {
  strOut.Empty();
  if (m_pBoundText == nullptr) return;
  strOut = (m_nEditFlags & kEditBuffered) != 0 ? m_strEditBuffer : *m_pBoundText;
}

bool ExtMenuItemData::UpdateFromCmdItem(const CExtCmdItem* pCmdItem, int nPosition) {
  m_strText.Empty();
  m_strAccelText.Empty();
  m_nCmdId = pCmdItem != nullptr ? pCmdItem->m_nCmdId : 0;
  // A null item, an id of 0 or an id with the top bit set cannot be a command row. The record then
  // becomes a separator with position -100 and the caller gets false.
  if (pCmdItem == nullptr || m_nCmdId == 0 || m_nCmdId >= 0x80000000u) {
    m_nCmdId = kMenuCmdSeparator;
    m_nPosition = -100;
    return false;
  }
  // A negative position keeps the one already stored.
  if (nPosition >= 0) m_nPosition = nPosition;
  m_strText = pCmdItem->m_sMenuText;
  m_strAccelText = pCmdItem->m_sAccelText;
  UpdateAccessChar();
  MeasureItem();
  return true;
}

void ExtMenuItemData::ConstructPopup(int nPosition, const char* pszText, const CExtCmdIcon& icon,
                                     ExtPopupMenuCore* pChild) {
  // A child that is already attached stays, and pChild is then not taken. Otherwise pChild is
  // used, or the owner is asked for a new menu. That may fail, so the caller checks m_pSubPopup.
  if (m_pSubPopup == nullptr) {
    if (pChild != nullptr) {
      m_pSubPopup = pChild;
      pChild->SetCmdReceiver(m_hWndCmdReceiver, true);
    } else if (m_pOwner != nullptr) {
      m_pSubPopup = m_pOwner->NewChildPopup();
      if (m_pSubPopup != nullptr) m_pSubPopup->SetCmdReceiver(m_hWndCmdReceiver, true);
    }
  }
  // The id has to change before SetPopupText, because SetText does nothing while the record is
  // still a separator.
  m_nCmdId = kMenuCmdSubPopup;
  m_strText.Empty();
  m_strAccelText.Empty();
  m_nPosition = nPosition;
  if (icon.IsEmpty())
    m_iconOwn.Empty();
  else
    m_iconOwn = icon;
  SetPopupText(pszText);
  MeasureItem();
}

// The pointer is cleared before the child ends, so the record never refers to a menu being
// destroyed. The owner deletes the child if there is one, and without a child just the icon is
// handled.
void ExtMenuItemData::DestroyPopup() {
  if (IsPopup() || IsOwnData()) m_iconOwn.Empty();
  ExtPopupMenuCore* pChild = m_pSubPopup;
  m_pSubPopup = nullptr;
  if (pChild == nullptr) return;
  if (m_pOwner != nullptr)
    m_pOwner->DeleteChildPopup(pChild);
  else
    delete pChild;
}

// Derives the width, height and icon area from text, icon and display bits. Without services the
// old sizes stay. A normal row whose text measures 80 by 13, with no icon, gets height max(17, 22)
// = 22, icon area 22 + 2 = 24 and width 84 + 26 + 24 + 16 = 150.
void ExtMenuItemData::MeasureItem(ExtMenuServices* pServices) {
  if (pServices == nullptr) pServices = ExtMenuServicesCurrent();
  if (pServices == nullptr) return;
  const bool bToolButton = (m_nDisplayFlags & kDisplayToolButton) != 0;
  const bool bLarge = pServices->IsLargeMenuIcons();
  m_nIconAreaWidth = bToolButton ? 0 : 16;
  if (IsSeparator()) {
    m_nWidth = 0;
    m_nHeight = pServices->GetMenuSeparatorHeight();
    return;
  }
  const CExtCmdIcon* pIcon = GetIconPtr();
  if (pIcon != nullptr && pIcon->IsEmpty()) pIcon = nullptr;
  m_nWidth = m_nHeight = 0;
  // The text is left out just for a row that has an icon and is marked as having empty text.
  if (pIcon == nullptr || (m_nDataFlags & kDataEmptyText) == 0) {
    UpdateAccessChar();
    CString strMeasured = m_strText;
    if (!IsInplaceEdit() && !bToolButton) strMeasured += m_strAccelText;
    // The '&' marks take no room on screen, so they are removed from the measured copy while
    // m_strText keeps them.
    strMeasured.Remove('&');
    const SIZE size = pServices->MeasureMenuText(strMeasured, (m_nDisplayFlags & kDisplayBold) != 0);
    m_nWidth = size.cx + 4;
    m_nHeight = size.cy + 4;
  }
  if ((m_nDisplayFlags & kDisplayBold) != 0) m_nWidth += 5;
  int cxIcon = 0;
  if (pIcon != nullptr && !(IsInplaceEdit() && bToolButton)) {
    SIZE size = pIcon->GetSize();
    if (bLarge) size = SIZE{size.cx * 2, size.cy * 2};
    size.cx = std::max<LONG>(size.cx, 16);
    size.cy = std::max<LONG>(size.cy, 16);
    // A small, flat icon is given a square: 18 by 16 counts as 18 by 18.
    if (size.cx < 19 && size.cy < size.cx) size.cy = size.cx;
    cxIcon = size.cx;
    if (!bToolButton)
      m_nIconAreaWidth = std::max(m_nIconAreaWidth, static_cast<int>(size.cx));
    else
      m_nWidth += size.cx + 4;
    m_nHeight = std::max(m_nHeight, static_cast<int>(size.cy) + 4);
  }
  m_nHeight = std::max(m_nHeight, 22);
  if (!bToolButton) {
    m_nIconAreaWidth = std::max(cxIcon, m_nHeight);
    // A check box beside the icon doubles the area: 22 becomes 22 * 2 + 4 = 48, and 50 after the
    // next step.
    if (m_dwIconAreaCheckBox != 0) m_nIconAreaWidth = m_nIconAreaWidth * 2 + 4;
    m_nIconAreaWidth += 2;
    m_nWidth += 26;
  } else if (pIcon == nullptr) {
    m_nHeight -= 2;
  }
  if (!IsInplaceEdit()) {
    if (!bToolButton) {
      m_nWidth += m_nIconAreaWidth + 16;
    } else {
      // A popup button needs room for its arrow part. With text 40 wide it comes to 44 + 12 + 3 +
      // 2 = 61, and with just a 16-wide icon to 20 + 12 + 2 = 34.
      if (IsPopup()) {
        m_nWidth += 12;
        const bool bIconOnly = pIcon != nullptr && (m_nDataFlags & kDataEmptyText) != 0;
        if (!bIconOnly) m_nWidth += 3;
      }
      m_nWidth += 2;
    }
  } else {
    m_nWidth += m_nEditWidth;
    if (!bToolButton) {
      m_nWidth += 12;
      if (bLarge) m_nWidth += m_nIconAreaWidth;
    }
    if (!bLarge) m_nHeight -= 2;
  }
  if (bToolButton) {
    const SIZE extra = pServices->GetBarButtonExtraSize(m_pOwner);
    m_nHeight = std::max(m_nHeight, static_cast<int>(extra.cy));
    // This theme adds the extra width to the button, while the others treat it as a minimum.
    if (pServices->GetThemeId() == kExtThemeToolbarAlt)
      m_nWidth += extra.cx;
    else
      m_nWidth = std::max(m_nWidth, static_cast<int>(extra.cx));
  }
}

// Places the edit field at the far end of the row, inset by 2 above and below. From left to right,
// a row from 0 to 200 with an edit width of 80 gives 119 to 199, and a popup row gives up 15 on
// the right, ending at 184. Without a bound string the width counts as 0.
void ExtMenuItemData::CalcEditRect(RECT& rcOut, const RECT& rcItem, bool bRightToLeft) const {
  const int w = m_pBoundText != nullptr ? m_nEditWidth : 0;
  rcOut = rcItem;
  rcOut.top += 2;
  rcOut.bottom -= 2;
  if (bRightToLeft) {
    rcOut.left += 1;
    rcOut.right = rcOut.left + w;
  } else {
    rcOut.right -= 1;
    rcOut.left = rcOut.right - w;
  }
  if (IsPopup()) rcOut.right -= 15;
}
