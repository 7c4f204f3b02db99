// The hyperlink button: a themed button that draws its text as a link and,
// when clicked, opens its address (its URL, or its window text) with the
// shell. Only web addresses (http, https, "www." and "web.") and mail
// addresses (mailto) are ever handed over, each as an argument of its own:
// anything else (a file, a program, another scheme, text with control
// characters, nothing at all) is refused before the shell sees it.
//
// Classes in this file: CExtHyperLinkButton.
#ifndef ORVO_GUI_EXTHYPERLINKBUTTON_H
#define ORVO_GUI_EXTHYPERLINKBUTTON_H

#ifndef _WIN32
#error "ExtHyperLinkButton.h is for the Windows builds"
#endif

#include "ExtButton.h"

class CExtHyperLinkButton : public CExtButton {
  DECLARE_DYNCREATE(CExtHyperLinkButton)

 public:
  // Link option bits.
  enum : BYTE { kLinkPlainButton = 0x01, kLinkShowVisited = 0x02, kLinkVisited = 0x04 };
  // Verbs.
  enum EVerb : int { kVerbOpen = 0, kVerbEdit = 1, kVerbPrint = 2 };
  // The hand cursor resource of links.
  enum : int { kLinkCursorId = 30264 };

  CExtHyperLinkButton();
  ~CExtHyperLinkButton() override;

  // The opening ways; each gets the address as the shell should see it.
  virtual bool OpenByInternetShortcut(const CString& strUrl, int nVerb, bool bShowErrors);
  virtual bool HyperLinkOpen(const CString& strUrl, int nVerb, bool bShowErrors);
  virtual bool OpenByHtmShellCommand(const CString& strUrl, int nVerb, bool bShowErrors);
  virtual void PaintLinkText(CDC& dc, const RECT& rc, bool bVisited, bool bEnabled, bool bDrawFocusRect,
                             bool bFocus, bool bHover, bool bPushed);
  virtual COLORREF GetLinkTextColor(bool bVisited, bool bEnabled, bool bDrawFocusRect, bool bFocus, bool bHover,
                                    bool bPushed);
  virtual CString& GetLinkText(CString& strText) const;
  // Opens the address; false (and nothing run) for an address that is not
  // a web or mail address. On success the link shows as visited.
  virtual bool Navigate(const CString& strUrl, int nVerb = kVerbOpen, bool bShowErrors = false);

  BOOL OnClick(bool bSelectFirstItem, bool bAllowMenuInSplitMode) override;
  void PaintButton(CDC& dc, bool bBackgroundDone, bool bRespectRtl) override;

  bool IsVisited() const { return (m_nLinkOptions & kLinkVisited) != 0; }

  CString m_strURL;
  BYTE m_nLinkOptions = kLinkShowVisited;
  UINT m_nLinkAlign = DT_LEFT;
  COLORREF m_clrVisited = RGB(128, 0, 128);
  bool m_bUnderlineHover = false;

  // The message of a failed opening: "Unable to open hyper link:\n" and
  // the text of the shell's result code.
  static CString ErrorText(int nCode);

 protected:
  void ShowError(int nCode, bool bShowErrors) const;
  void MarkVisited();
};

#endif  // ORVO_GUI_EXTHYPERLINKBUTTON_H
