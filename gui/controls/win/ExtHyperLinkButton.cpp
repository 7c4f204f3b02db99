/*
 * Turns a button into a link: it paints its text in link colours and opens an address when
 * clicked. OnClick picks the address and passes it to Navigate, which classifies it and tries up
 * to three ways of opening it, in an order that depends on the kind, until one succeeds. Success
 * sets the visited bit in m_nLinkOptions, which PaintButton later combines with the option to show
 * it when choosing the text colour. In plain button mode the click goes to the base class instead,
 * and no address is opened.
 */
#include "ExtHyperLinkButton.h"

#include <shellapi.h>
#include <intshcut.h>

#include <string>
#include <vector>

#include "ExtControlBackground.h"
#include "ExtControlLogic.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtPopupMenuWnd.h"
#include "ExtResourceManager.h"

IMPLEMENT_DYNCREATE(CExtHyperLinkButton, CExtButton)

namespace {

// The Internet shortcut object and its URL interface.
const CLSID kClsidInternetShortcut = {0xFBF23B40, 0xE3F0, 0x101B, {0x84, 0x88, 0x00, 0xAA, 0x00, 0x3E, 0x56, 0xF8}};
const IID kIidUniformResourceLocatorA = {0xFBF23B80, 0xE3F0, 0x101B, {0x84, 0x88, 0x00, 0xAA, 0x00, 0x3E, 0x56, 0xF8}};

const char* const kVerbs[] = {"open", "edit", "print"};

// A number outside the table falls back to the first verb: 2 gives "print", 7 gives "open".
const char* VerbName(int nVerb) { return nVerb >= 0 && nVerb <= 2 ? kVerbs[nVerb] : kVerbs[0]; }

// The shell's result codes and their texts.
const struct {
  int nCode;
  const char* pszText;
} kErrorTexts[] = {
    {0, "OS is out of memory or resources."},
    {2, "File was not found."},
    {3, "Path was not found."},
    {5, "OS denied access to the file."},
    {8, "Not enough memory."},
    {11, "EXE file is invalid (must run on other platform or error in its image)."},
    {26, "A sharing violation occurred."},
    {27, "The filename association is incomplete or invalid."},
    {28, "DDE transaction could not be completed due to request timed out."},
    {29, "DDE transaction failed."},
    {30, "DDE transaction was not completed due to other DDE transactions."},
    {31, "There is no application associated with the given filename extension."},
    {32, "DLL was not found."},
};

// The default value of a key under HKEY_CLASSES_ROOT: a string that fits
// the buffer with its terminator; anything else (missing, another type,
// oversize) is a failure.
bool ReadClassesRootString(const std::string& strKey, std::string& strValue) {
  // strValue is left untouched when the key or its value cannot be read, so callers must check the
  // result before using it.
  HKEY hKey = NULL;
  if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, strKey.c_str(), 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS) return false;
  char szBuffer[MAX_PATH + 1];
  DWORD dwType = 0, cbData = MAX_PATH;  // room for the terminator is kept
  const LONG nResult = ::RegQueryValueExA(hKey, NULL, NULL, &dwType, reinterpret_cast<BYTE*>(szBuffer), &cbData);
  ::RegCloseKey(hKey);
  // The key is already closed at this point, so none of the returns below can leak it.
  if (nResult != ERROR_SUCCESS || (dwType != REG_SZ && dwType != REG_EXPAND_SZ) || cbData > MAX_PATH) return false;
  // Registry strings may be stored without a terminator. cbData is at most MAX_PATH here, so the
  // index never passes the last element of the buffer.
  szBuffer[cbData] = '\0';
  std::string strRaw(szBuffer);
  if (dwType == REG_EXPAND_SZ) {
    // The first call only asks for the size, which includes the terminator; the second fills a
    // zeroed buffer one character larger, so the text is terminated in any case.
    const DWORD cchNeeded = ::ExpandEnvironmentStringsA(strRaw.c_str(), NULL, 0);
    if (cchNeeded == 0) return false;
    std::vector<char> expanded(cchNeeded + 1, '\0');
    if (::ExpandEnvironmentStringsA(strRaw.c_str(), expanded.data(), cchNeeded) == 0) return false;
    strRaw = expanded.data();
  }
  strValue = strRaw;
  // An empty value counts as a failure, because OpenByHtmShellCommand builds its second key from
  // the first value and runs the second one as a command.
  return !strValue.empty();
}

// Releases a COM pointer on every way out.
template <class T>
class ComRelease {
 public:
  // Takes over the caller's reference without adding one, so the caller must not release the
  // pointer as well.
  explicit ComRelease(T* p) : m_p(p) {}
  ~ComRelease() {
    if (m_p != nullptr) m_p->Release();
  }
  ComRelease(const ComRelease&) = delete;
  ComRelease& operator=(const ComRelease&) = delete;

 private:
  T* m_p;
};

}  // namespace

CExtHyperLinkButton::CExtHyperLinkButton() {
  // This is the colour at rest; the next one serves hover, press and focus alike, as
  // GetLinkTextColor shows.
  SetColorWord(kColorText2, RGB(0, 0, 255));
  SetColorWord(kColorText3, RGB(255, 0, 0));
  m_nOptions &= ~kOptionMnemonicClick;
  // The library's hand cursor, else the system's.
  if (!SetBtnCursor(kLinkCursorId)) SetBtnCursor(static_cast<int>(reinterpret_cast<ULONG_PTR>(IDC_HAND)));
}

CExtHyperLinkButton::~CExtHyperLinkButton() = default;

// Builds the whole message, with a numeric text for codes missing from the table: 193 gives
// "Unknown Error (193=0xC1) occurred."
CString CExtHyperLinkButton::ErrorText(int nCode) {
  CString strReason;
  for (const auto& e : kErrorTexts)
    if (e.nCode == nCode) strReason = e.pszText;
  if (strReason.IsEmpty()) strReason.Format("Unknown Error (%d=0x%X) occurred.", nCode, nCode);
  CString strText;
  strText.Format("Unable to open hyper link:\n%s", LPCTSTR(strReason));
  return strText;
}

void CExtHyperLinkButton::ShowError(int nCode, bool bShowErrors) const {
  if (!bShowErrors) return;
  UINT nType = MB_ICONERROR;
  // A right-to-left layout, direction 1, needs its own flag on the message box; without a resource
  // manager the box reads left to right.
  if (CExtResourceManager* pRes = ResourceManagerFromHolder())
    if (pRes->GetLayoutDirection() == 1) nType |= MB_RTLREADING;
  ::MessageBoxA(m_hWnd, ErrorText(nCode), NULL, nType);
}

// The bit is never cleared here. The repaint is requested at once so that a visible link can
// change colour; before the window exists the bit alone is kept.
void CExtHyperLinkButton::MarkVisited() {
  m_nLinkOptions |= kLinkVisited;
  if (m_hWnd != NULL) Invalidate();
}

// The opening ways ----------------------------------------------------------------

bool CExtHyperLinkButton::OpenByInternetShortcut(const CString& strUrl, int nVerb, bool) {
  // The unnamed last parameter shows that this way fails silently: Navigate just goes on to the
  // next one. It needs COM initialised on the calling thread, otherwise creation fails and the
  // result is false.
  IUniformResourceLocatorA* pUrl = nullptr;
  if (FAILED(::CoCreateInstance(kClsidInternetShortcut, NULL, CLSCTX_INPROC_SERVER, kIidUniformResourceLocatorA,
                                reinterpret_cast<void**>(&pUrl))) ||
      pUrl == nullptr)
    return false;
  // From here on the interface is released on each return, including a failed SetURL.
  ComRelease<IUniformResourceLocatorA> release(pUrl);
  // The flag lets the shell work out a protocol for an address typed without one.
  if (FAILED(pUrl->SetURL(strUrl, IURL_SETURL_FL_GUESS_PROTOCOL))) return false;
  URLINVOKECOMMANDINFOA info;
  ZeroMemory(&info, sizeof(info));
  info.dwcbSize = sizeof(info);
  // The flag for the default verb is not set, so the shell uses the verb named in pcszVerb.
  info.dwFlags = IURL_INVOKECOMMAND_FL_ALLOW_UI;
  info.hwndParent = ::GetDesktopWindow();
  info.pcszVerb = VerbName(nVerb);
  return SUCCEEDED(pUrl->InvokeCommand(&info));
}

bool CExtHyperLinkButton::HyperLinkOpen(const CString& strUrl, int nVerb, bool bShowErrors) {
  // The address is the shell's file argument, never part of a command line.
  const INT_PTR nResult = reinterpret_cast<INT_PTR>(
      ::ShellExecuteA(::GetDesktopWindow(), VerbName(nVerb), strUrl, NULL, NULL, SW_SHOW));
  // ShellExecute reports success as a value above 32; smaller ones are error codes, so 31 ends up
  // as the message about a missing association.
  if (nResult > 32) return true;
  ShowError(static_cast<int>(nResult), bShowErrors);
  return false;
}

// Finds the program registered for .htm files in two steps. If the extension's default value is
// "htmlfile" and the verb is "open", the command is read from "htmlfile\shell\open\command". A
// failed lookup returns false without a message; only a failed start is reported.
bool CExtHyperLinkButton::OpenByHtmShellCommand(const CString& strUrl, int nVerb, bool bShowErrors) {
  std::string strType, strCommand;
  if (!ReadClassesRootString(".htm", strType)) return false;
  if (!ReadClassesRootString(strType + "\\shell\\" + VerbName(nVerb) + "\\command", strCommand)) return false;
  // The handler runs with the address as one quoted argument; no command
  // interpreter sees the line.
  std::string strLine = ExtLinkLogic::HandlerCommand(strCommand, std::string(LPCTSTR(strUrl)));
  // CreateProcess takes a non-const command line, so the text is copied to a writable buffer with
  // its own terminator.
  std::vector<char> line(strLine.begin(), strLine.end());
  line.push_back('\0');
  STARTUPINFOA si;
  ZeroMemory(&si, sizeof(si));
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION pi;
  ZeroMemory(&pi, sizeof(pi));
  // With no application name given, the system takes the program from the start of the line. The
  // new process inherits no handles and is not waited for: closing both handles afterwards does
  // not end it.
  if (!::CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
    ShowError(static_cast<int>(::GetLastError()), bShowErrors);
    return false;
  }
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return true;
}

// The original text is classified, but the three ways receive what ShellText makes of it. A
// refused address ends here, with nothing opened and the link not marked as visited.
bool CExtHyperLinkButton::Navigate(const CString& strUrl, int nVerb, bool bShowErrors) {
  const std::string strText = static_cast<LPCTSTR>(strUrl);
  const ExtLinkLogic::EKind eKind = ExtLinkLogic::Classify(strText);
  if (eKind == ExtLinkLogic::kRefused) return false;
  const CString strShell(ExtLinkLogic::ShellText(strText).c_str());
  bool bDone = false;
  if (eKind == ExtLinkLogic::kWeb) {
    // The || chain stops at the first way that succeeds, so the order is a preference: web
    // addresses go to the .htm handler first.
    bDone = OpenByHtmShellCommand(strShell, nVerb, bShowErrors) ||
            OpenByInternetShortcut(strShell, nVerb, bShowErrors) || HyperLinkOpen(strShell, nVerb, bShowErrors);
  } else {
    // Other kinds try the shortcut object first and the .htm handler last. Messages are switched
    // off for all three, whatever the caller asked for.
    bDone = OpenByInternetShortcut(strShell, nVerb, false) || HyperLinkOpen(strShell, nVerb, false) ||
            OpenByHtmShellCommand(strShell, nVerb, false);
  }
  if (bDone) MarkVisited();
  return bDone;
}

BOOL CExtHyperLinkButton::OnClick(bool bSelectFirstItem, bool bAllowMenuInSplitMode) {
  if ((m_nLinkOptions & kLinkPlainButton) != 0) {
    const BOOL bResult = CExtButton::OnClick(bSelectFirstItem, bAllowMenuInSplitMode);
    // In this mode the link counts as visited after any click, whatever the base class returned.
    MarkVisited();
    return bResult;
  }
  CString strUrl = m_strURL;
  // An address set in m_strURL wins; otherwise the caption itself serves as the address, without
  // its outer spaces.
  if (strUrl.IsEmpty() && m_hWnd != NULL) {
    GetWindowText(strUrl);
    strUrl.Trim();
  }
  // The result is dropped and messages are off, so a link that fails to open just keeps its
  // unvisited colour.
  Navigate(strUrl, kVerbOpen, false);
  return TRUE;
}

// Painting ----------------------------------------------------------------------------

CString& CExtHyperLinkButton::GetLinkText(CString& strText) const {
  // Emptied first, so without a window the caller gets an empty string and PaintLinkText draws
  // nothing. The returned reference is the caller's own string.
  strText.Empty();
  if (m_hWnd != NULL) GetWindowText(strText);
  return strText;
}

// The first match decides: a custom colour from the paint manager, then the disabled colour, then
// press, hover or focus, then visited. A visited link under the mouse therefore shows the hover
// colour. A word of COLORREF(-1) is unset and falls back to a system colour.
COLORREF CExtHyperLinkButton::GetLinkTextColor(bool bVisited, bool bEnabled, bool, bool bFocus, bool bHover,
                                               bool bPushed) {
  CExtPaintManager* pPM = CurrentPaintManager();
  const COLORREF clrCustom = pPM->GetCustomTextColor(this);
  if (clrCustom != COLORREF(-1)) return clrCustom;
  if (!bEnabled) {
    const COLORREF clr = GetColorWord(kColorTextDisabled);
    return clr != COLORREF(-1) ? clr : pPM->GetColor(COLOR_BTNSHADOW, this);
  }
  COLORREF clr = GetColorWord(kColorText2);
  if (bPushed || bHover || bFocus)
    clr = GetColorWord(kColorText3);
  else if (bVisited)
    clr = m_clrVisited;
  return clr != COLORREF(-1) ? clr : pPM->GetColor(COLOR_BTNTEXT, this);
}

void CExtHyperLinkButton::PaintLinkText(CDC& dc, const RECT& rc, bool bVisited, bool bEnabled, bool bDrawFocusRect,
                                        bool bFocus, bool bHover, bool bPushed) {
  CString strText;
  GetLinkText(strText);
  if (strText.IsEmpty()) return;
  ExtButtonTextFont font(CurrentPaintManager(), this, GetButtonFont(), GetButtonType() == BS_DEFPUSHBUTTON,
                         (bHover || bPushed) && m_bUnderlineHover);
  const HGDIOBJ hOld = ::SelectObject(dc.m_hDC, font.Get());
  const int nOldMode = ::SetBkMode(dc.m_hDC, TRANSPARENT);
  const COLORREF clrOld =
      ::SetTextColor(dc.m_hDC, GetLinkTextColor(bVisited, bEnabled, bDrawFocusRect, bFocus, bHover, bPushed));
  CRect rcText(rc);
  rcText.DeflateRect(2, 2);
  CRect rcFocus;
  if (bDrawFocusRect) {
    CRect rcCalc(0, 0, rcText.Width(), rcText.Height());
    ::DrawTextA(dc.m_hDC, strText, strText.GetLength(), &rcCalc, DT_CALCRECT | DT_SINGLELINE);
    // Text too wide for the button is drawn with an ellipsis, so its measured size is limited to
    // the space available and the focus rectangle stays around what is visible.
    const int cx = std::min(rcCalc.Width(), rcText.Width()), cy = std::min(rcCalc.Height(), rcText.Height());
    int x = rcText.left;
    if (m_nLinkAlign == DT_CENTER)
      x += (rcText.Width() - cx) / 2;
    else if (m_nLinkAlign == DT_RIGHT)
      x = rcText.right - cx;
    const int y = rcText.top + (rcText.Height() - cy) / 2;
    // In a client of 100 by 20, rcText is 96 by 16. Centred text of 40 by 14 starts at x = 30, y =
    // 3, and the focus rectangle becomes (28, 1, 72, 18).
    rcFocus.SetRect(x - 2, y - 2, x + cx + 2, y + cy + 1);
  }
  ::DrawTextA(dc.m_hDC, strText, strText.GetLength(), &rcText,
              m_nLinkAlign | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  // DrawFocusRect inverts pixels, so a second call with the same rectangle would remove it.
  // rcFocus is filled only when bDrawFocusRect is set.
  if (bFocus && bDrawFocusRect) dc.DrawFocusRect(&rcFocus);
  ::SetTextColor(dc.m_hDC, clrOld);
  ::SetBkMode(dc.m_hDC, nOldMode);
  ::SelectObject(dc.m_hDC, hOld);
}

void CExtHyperLinkButton::PaintButton(CDC& dc, bool bBackgroundDone, bool) {
  // The paint manager may draw the whole button itself; a true result means nothing is left to do,
  // not even the background.
  if (CurrentPaintManager()->PaintButtonCustom(dc, this, 0)) return;
  CRect rcClient;
  GetClientRect(&rcClient);
  if (!bBackgroundDone) ExtPaintControlBackground(dc, this, rcClient, GetColorWord(kColorBackground));
  const BYTE nState = GetStateBits();
  const bool bFocus = m_hWnd != NULL && ::GetFocus() == m_hWnd;
  const bool bPushed = (nState & ExtButtonLogic::kStatePushed) != 0;
  // The hover look is suppressed while a menu is being tracked.
  const bool bHover = (nState & ExtButtonLogic::kStateHover) != 0 && !IsMenuTracking();
  // Both bits must be set: having been visited is not enough unless the option to show it is on. A
  // plain test for non-zero would accept either one alone.
  const bool bVisited = (m_nLinkOptions & (kLinkVisited | kLinkShowVisited)) == (kLinkVisited | kLinkShowVisited);
  PaintLinkText(dc, rcClient, bVisited, IsButtonEnabled(), (nState & ExtButtonLogic::kStateFocusRect) != 0, bFocus,
                bHover, bPushed);
}
