// LAB, the test frame of the docking layer: a frame with three resizable
// bars (Properties on the left, Tasks on the right, Output at the bottom),
// two toolbars at the top ("Standard" and "Format", lab_toolbars.cpp), a
// status bar and a view. Tests drive it with WM_COPYDATA requests (lab_requests.cpp) and by
// real input; people start it by hand to try the bars (tests/README.md).
//
// Requests come as WM_COPYDATA (lab-client.exe) or, for programs on
// another desktop (Wine's virtual desktop of the real-input tests), as a
// file lab.request in LAB's working folder, which LAB looks for ten times a
// second and answers in lab.reply.
//
// LAB logs to its log file (lab.log in its working folder unless --log
// names one), one line each:
//   command 0xE810                 a WM_COMMAND (in hex)
//   message-string 30057           a WM_SETMESSAGESTRING
//   offer <type> before|after <n>  the bars menu offered (n items), and
//   items <text;...;-;...>         the finished menu's items (after the second offer)
//   color-final 0x<bbggrr> cookie <n>
//                                  a colour chosen (a colour button's
//                                  menu or its command delivered; LAB's
//                                  colour buttons carry cookie 77)
//   outline <kind> draw|erase <left> <top> <right> <bottom>
//                                  an outline a splitter drag offered the
//                                  frame (kind 0 row, 1 bar, 2 drag; frame
//                                  window coordinates); the library still
//                                  draws it
//   drag-idle <count>              the thread's idle work with that count
//                                  while a bar is dragged (the drag loop
//                                  offers it after the request "idle 1")
//
// On request LAB adds a third toolbar, "Colours" (lab_colours.cpp): three
// colour buttons (a square, a ring and the letter A) in a row of their own,
// whose commands the frame enables as a program that offers colours does.
//
// Classes in this file: CLabPanelBar, CLabOutputBar, CLabColourBar, CLabFrame.
#pragma once

#include <cstdio>
#include <string>

#include "ExtControlBar.h"
#include "ExtToolControlBar.h"
#include "afxext.h"

// Control ids of LAB's bars and view.
enum : UINT {
  kLabProperties = 0xE810,
  kLabOutput = 0xE811,
  kLabTasks = 0xE812,
  kLabStandard = 0xE820,
  kLabFormat = 0xE821,
  kLabColours = 0xE822,  // made on request (ShowColourBar)
  kLabPanelChild = 0x0100,  // the list box inside each panel
};

// The toolbars' commands. Wrap has no handler, so the update disables it.
enum : UINT {
  kLabCmdNew = 0x8100,
  kLabCmdOpen,
  kLabCmdSave,
  kLabCmdBold,
  kLabCmdItalic,
  kLabCmdUnderline,
  kLabCmdInsert,
  kLabCmdEdit,
  kLabCmdLeft,
  kLabCmdCentre,
  kLabCmdRight,
  kLabCmdPicture = 0x8110,  // the Insert drop-down
  kLabCmdTable,
  kLabCmdUndo,  // the Edit drop-down
  kLabCmdRedo,
  kLabCmdWrap = 0x8120,
  // The colour buttons, glyph kinds 0 (square), 1 (ring) and 2 (letter).
  kLabCmdFill = 0x8130,
  kLabCmdLine,
  kLabCmdText,
};

// The cookie of LAB's colour buttons, logged with every chosen colour.
constexpr LPARAM kLabColourCookie = 77;

// A resizable bar holding one list box that fills it. Its help hit test
// answers the list box's id over the list box.
class CLabPanelBar : public CExtControlBar {
 public:
  bool Create(CFrameWnd* pFrame, const char* pszName, UINT nId);
  int HitTestForHelp(int x, int y) const override;

 private:
  CListBox m_list;
};

// The Output bar: its caption shows the Options button beside Close also
// while docked (the library shows it on floating fixed-size bars only), so
// that the button's tip and its options menu can be tried on a docked bar.
class CLabOutputBar : public CLabPanelBar {
 public:
  void CreateCaptionButtons() override;
};

// A toolbar whose colour commands (kLabCmdFill to kLabCmdText) are colour
// buttons, red at first.
class CLabColourBar : public CExtToolControlBar {
 public:
  CExtBarButton* OnCreateBarCommandBtn(UINT nCmdId, UINT nStyle) override;
};

class CLabFrame : public CFrameWnd {
 public:
  CLabFrame(const char* pszLogPath, int nLook);
  ~CLabFrame() override;

  static const char* ClassName() { return "OrvoLab"; }
  // The frame's bars by id (the toolbars and resizable ones), or null.
  CExtControlBar* LabBar(UINT nId);
  // The toolbars by id (kLabStandard, kLabFormat), or null.
  CExtToolControlBar* LabToolbar(UINT nId);
  bool IsBold() const { return m_bBold; }
  // The "Colours" toolbar, made and docked in a row of its own below the
  // Standard bar's at the first call; null when it could not be made.
  CExtToolControlBar* ShowColourBar();
  // Colour commands whose update disables them: bit n for kLabCmdFill + n.
  UINT m_nColoursDisabled = 0;
  void Log(const char* pszFormat, ...);
  // How the bars menu's first offer is answered: 0 leave it to the
  // library, 1 take the event over (the menu stays empty); only offers of
  // event type m_nOfferAnswerType are answered so unless it is -1.
  int m_nOfferAnswer = 0;
  int m_nOfferAnswerType = -1;
  int m_nLook;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg LRESULT OnCopyDataMessage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnConstructPopupMenu(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDrawTrackedArea(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnColorChangedFinally(WPARAM wParam, LPARAM lParam);
  afx_msg void OnUpdateBarMenu(CCmdUI* pCmdUI, UINT nId);
  afx_msg BOOL OnBarCheck(UINT nId);
  afx_msg void OnLabCommand(UINT nId);
  afx_msg void OnUpdateLabCommand(CCmdUI* pCmdUI, UINT nId);
  afx_msg void OnUpdateColourCommand(CCmdUI* pCmdUI, UINT nId);
  DECLARE_MESSAGE_MAP()

 private:
  // The request of a WM_COPYDATA (lab_requests.cpp): the reply goes to the
  // file named on the request's first line.
  std::string Answer(const std::string& strCommand);
  std::string Dump();
  // The docking requests (ring, row, beside, edge); empty when the
  // verb is none of them.
  std::string AnswerDocking(const std::string& strVerb, CExtControlBar* pBar, const std::string& b,
                            const std::string& c);
  // The toolbars and their commands (lab_toolbars.cpp).
  bool CreateToolbars();
  std::string ToolbarDump(CExtToolControlBar& bar);

  FILE* m_pLog = nullptr;
  CStatusBar m_status;
  CEdit m_view;
  // In the order of the bars menu: the library lists bars as they were made.
  CLabPanelBar m_properties;
  CLabOutputBar m_output;
  CLabPanelBar m_tasks;
  CExtToolControlBar m_standard, m_format;
  CLabColourBar m_colours;
  // What the toolbars' update handlers show.
  bool m_bBold = false, m_bItalic = false;
  int m_nUnderline = 2;  // mixed at first
  UINT m_nAlign = kLabCmdLeft;
};
