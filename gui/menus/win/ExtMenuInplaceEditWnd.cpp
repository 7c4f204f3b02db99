// The edit field inside a menu item.
#include "ExtMenuInplaceEditWnd.h"

#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtRegisteredMessages.h"

using inplaceedit::EditSession;
using inplaceedit::EditText;

// Runs a text field inside a popup menu, from the bound text it starts with to the commit or
// discard of what was typed. Messages pass the filter first; keys and characters are then applied
// by the base control and checked by the validator, which can have the earlier text put back.
// Enter hands an accepted text to the callback or the bound string and asks the parent popup to
// close, while losing focus without a commit restores the bound text. The object deletes itself
// when its window is gone, so it must be created with new.
CExtMenuInplaceEditWnd::CExtMenuInplaceEditWnd(CString* pBoundText, Validator validate, TextChanged textChanged,
                                               Filter filter, ExtMenuInplaceEditHost* pHost)
    : m_pBoundText(pBoundText),
      m_validate(std::move(validate)),
      m_textChanged(std::move(textChanged)),
      m_filter(std::move(filter)),
      m_pHost(pHost) {}

CExtMenuInplaceEditWnd::~CExtMenuInplaceEditWnd() = default;

bool CExtMenuInplaceEditWnd::Create(CWnd* pParentPopup, const RECT& rect, UINT nControlId, bool bRightToLeft) {
  m_session.Begin();
  m_strBuffer = BoundText();
  if (pParentPopup == nullptr || pParentPopup->GetSafeHwnd() == NULL) return false;
  // Created without WS_VISIBLE, so the field stays hidden until it is shown separately.
  if (!CEdit::Create(WS_CHILD | ES_AUTOHSCROLL, rect, pParentPopup, nControlId)) return false;
  if (CExtPaintManager* pPM = CurrentPaintManager())
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pPM->Font(CExtPaintManager::kFontNormal).GetSafeHandle()), TRUE);
  SetWindowText(m_strBuffer);
  SendMessage(EM_SETSEL, 0, -1);
  SendMessage(EM_SCROLLCARET);
  // The system caches frame styles, so the mirrored layout is followed by SWP_FRAMECHANGED to make
  // it take effect.
  if (bRightToLeft) {
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, ::GetWindowLongA(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  return true;
}

EditText CExtMenuInplaceEditWnd::ReadText() const {
  EditText text;
  GetWindowText(text.strText);
  DWORD dwStart = 0, dwEnd = 0;
  // The message's return value packs both positions into 16 bits each; the two pointers give them
  // in full.
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
  text.nSelStart = static_cast<int>(dwStart);
  text.nSelEnd = static_cast<int>(dwEnd);
  return text;
}

// Replaces the whole text as an edit that cannot be undone. The selection is set last because the
// replacement moves the caret.
void CExtMenuInplaceEditWnd::Restore(const EditText& text) {
  SendMessage(EM_SETSEL, 0, -1);
  SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.strText.GetString()));
  SendMessage(EM_SETSEL, static_cast<WPARAM>(text.nSelStart), static_cast<LPARAM>(text.nSelEnd));
}

// Lets the control apply a key or character with redrawing off; a text
// the validator refuses is put back with its selection.
LRESULT CExtMenuInplaceEditWnd::EditValidated(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base procedure can lead to this window being destroyed, and the object with it. The handle
  // is copied so that the check after the call reads no member.
  const HWND hSelf = m_hWnd;
  const EditText before = ReadText();
  // With redrawing off, a refused text does not flash up before it is put back.
  SendMessage(WM_SETREDRAW, FALSE);
  const LRESULT lResult = CEdit::WindowProc(message, wParam, lParam);
  if (!::IsWindow(hSelf)) return lResult;
  const EditText after = ReadText();
  const EditText keep = EditSession::AfterEdit(before, after, m_validate);
  // If "12" became "12x" and AfterEdit answers "12", the texts differ and "12" is written back; an
  // accepted edit is left untouched.
  if (keep.strText != after.strText) Restore(keep);
  // Turning redrawing on paints nothing by itself, hence the invalidation and update that follow.
  SendMessage(WM_SETREDRAW, TRUE);
  ::InvalidateRect(hSelf, NULL, TRUE);
  ::UpdateWindow(hSelf);
  return lResult;
}

void CExtMenuInplaceEditWnd::PostCancelMode() {
  const HWND hParent = ::GetParent(m_hWnd);
  // Posted rather than sent, so the menu closes after the current handler has returned and not
  // underneath it.
  if (hParent != NULL) ::PostMessageA(hParent, WM_CANCELMODE, 0, 0);
}

void CExtMenuInplaceEditWnd::OnEnter() {
  CString strText;
  GetWindowText(strText);
  const inplaceedit::Commit commit = m_session.OnEnter(strText, m_validate, static_cast<bool>(m_textChanged));
  // A refused text leaves the field open and the menu up.
  if (!commit.bAccepted) return;
  if (commit.eDelivery == inplaceedit::Delivery::kCallback)
    m_textChanged(strText);
  else if (commit.eDelivery == inplaceedit::Delivery::kBoundString && m_pBoundText != nullptr)
    *m_pBoundText = strText;
  PostCancelMode();
}

void CExtMenuInplaceEditWnd::DeleteSelection() {
  const EditText before = ReadText();
  const EditText after = EditSession::DeleteSelection(before);
  if (after.strText == before.strText) return;
  const int nLo = after.nSelStart;
  // The length lost is the length of the range to remove: if "abcdef" becomes "abef" with the
  // start at 2, the range is 2 to 4.
  const int nHi = nLo + (before.strText.GetLength() - after.strText.GetLength());
  // With no selection, the range must be selected briefly just to be removed; redrawing is off so
  // that this does not show.
  const bool bNoSelection = before.nSelStart == before.nSelEnd;
  if (bNoSelection) SendMessage(WM_SETREDRAW, FALSE);
  SendMessage(EM_SETSEL, static_cast<WPARAM>(nLo), static_cast<LPARAM>(nHi));
  SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
  SendMessage(EM_SETSEL, static_cast<WPARAM>(nLo), static_cast<LPARAM>(nLo));
  if (bNoSelection) {
    SendMessage(WM_SETREDRAW, TRUE);
    Invalidate();
  }
}

LRESULT CExtMenuInplaceEditWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The filter sees every message before the switch, including those this class sends to itself.
  // When it returns true, its result is final.
  if (m_filter) {
    LRESULT lResult = 0;
    if (m_filter(message, wParam, lParam, lResult)) return lResult;
  }
  switch (message) {
    case WM_NCCALCSIZE: {
      // A one-pixel frame round the client area.
      RECT* pRect = reinterpret_cast<RECT*>(lParam);
      // In both forms of this message lParam points at a window rectangle first, so one cast
      // serves both. The base is not called and adds no border of its own.
      if (pRect != nullptr) ::InflateRect(pRect, -1, -1);
      return 0;
    }
    case WM_NCPAINT: {
      // Both rectangles are brought to the window's own origin, as a window DC needs. A window at
      // 100,50 sized 80 by 20 gives a client area from 1,1 to 79,19; excluding it leaves just the
      // frame to fill.
      RECT rcWindow, rcClient;
      ::GetWindowRect(m_hWnd, &rcWindow);
      ::GetClientRect(m_hWnd, &rcClient);
      ::MapWindowPoints(m_hWnd, NULL, reinterpret_cast<POINT*>(&rcClient), 2);
      ::OffsetRect(&rcClient, -rcWindow.left, -rcWindow.top);
      ::OffsetRect(&rcWindow, -rcWindow.left, -rcWindow.top);
      HDC hDC = ::GetWindowDC(m_hWnd);
      if (hDC != NULL) {
        ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
        const COLORREF clr = CurrentPaintManager()->GetColor(COLOR_WINDOW, this, 0);
        HBRUSH hBrush = ::CreateSolidBrush(clr);
        ::FillRect(hDC, &rcWindow, hBrush);
        ::DeleteObject(hBrush);
        ::ReleaseDC(m_hWnd, hDC);
      }
      return 0;
    }
    // Claims Tab, Enter and the arrows, which a dialog's keyboard handling would otherwise take.
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTTAB;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_CONTEXTMENU: return 0;  // no context menu inside a menu
    case WM_KEYDOWN:
      // The high bit of the key state tells whether Alt is down at this moment.
      switch (EditSession::DecideKeyDown(static_cast<int>(wParam), (::GetKeyState(VK_MENU) & 0x8000) != 0)) {
        case inplaceedit::KeyDown::kBackToMenu:
          if (m_pHost != nullptr)
            m_pHost->OnInplaceEditEscape(this);
          else if (::GetParent(m_hWnd) != NULL)
            ::SetFocus(::GetParent(m_hWnd));
          return 0;
        case inplaceedit::KeyDown::kCommit: OnEnter(); return 0;
        case inplaceedit::KeyDown::kCloseMenu: PostCancelMode(); return 0;
        case inplaceedit::KeyDown::kEdit: return EditValidated(message, wParam, lParam);
      }
      return 0;
    case WM_CHAR:
      if (wParam == '\r') return 0;  // Enter was handled as a key
      return EditValidated(message, wParam, lParam);
    case WM_KILLFOCUS: {
      ShowWindow(SW_HIDE);
      // After a commit the typed text stays; otherwise it is dropped in favour of the bound one.
      // The base still gets the message.
      if (!m_session.IsCommitted()) SetWindowText(BoundText());
      break;
    }
    default:
      // Registered message numbers are known only at run time, so they cannot be case labels.
      if (ExtIsMessage(message, kExtMsgInplaceEditDeleteSelection)) {
        DeleteSelection();
        return 0;
      }
      if (ExtIsMessage(message, kExtMsgInplaceEditSelectAll)) {
        SendMessage(EM_SETSEL, 0, -1);
        SendMessage(EM_SCROLLCARET);
        return 0;
      }
      break;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

void CExtMenuInplaceEditWnd::PostNcDestroy() {
  // The host is told while the object still exists; nothing may use it after the delete.
  if (m_pHost != nullptr) m_pHost->OnInplaceEditDestroyed(this);
  delete this;
}
