// LAB's MDI variant (lab.exe --mdi): an MDI frame with the library's menu
// bar docked at the top and two document windows ("Document 1" and
// "Document 2") whose icon is their window class's only. It hosts what the
// menu bar does in an MDI frame: the maximised child's icon at the start of
// the row, its caption buttons at the end, the children's themed system
// menus.
//
// Menus: "&File" (New 0x8140, Close 0x8141) and "&Window" (Cascade, Tile;
// the MDI client lists the children there).
//
// Requests, as LAB's (lab_transport.h):
//   mdi                  the children (title, maximised, minimised, active, window) and the
//                        menu bar's buttons (class, visible, client and screen rectangles),
//                        with the caption glyphs' screen rectangles; whether the frame is the
//                        foreground window and the menu bar in keyboard mode; the frame's bars
//                        as LAB's dump has them (JSON)
//   new                  one more document window
//   runtime              a run-time bar "Run-time" (kLabMdiRuntimeBar, a list box inside)
//                        docked at the left, made at the first request; "ok"
//   maximise|restore|minimise <n>
//                        the n-th document window (0 first)
//   greyclose <n>        SC_CLOSE greyed in the n-th document window's system menu
//   look <0-4>           as LAB's
//   menu, menuinput, item <command id>, cursor
//                        the tracked menu and the cursor, as LAB's
//   shot <png path>      the frame as the screen shows it
//   tree                 the windows of LAB (the test kit's window tree)
//   close                LAB closes
//
// The frame is a bar site for run-time bars (CExtDynamicControlBar): its
// document mode is 1 (MDI documents) unless a test sets m_site.m_nDocMode,
// and its document frames (CLabDocumentFrame) hold the bar's window while
// the bar is a document.
//
// Classes in this file: CLabMdiChild, CLabDocumentFrame, CLabBarSite,
// CLabMdiFrame.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "ExtDynamicControlBar.h"
#include "ExtMenuControlBar.h"
#include "afxwin.h"

enum : UINT {
  kLabMdiCmdNew = 0x8140,
  kLabMdiCmdClose = 0x8141,
  kLabMdiMenuBar = 0xE840,
  kLabMdiRuntimeBar = 0xE841,
};

class CLabMdiChild : public CMDIChildWnd {
 public:
  static const char* ClassName() { return "OrvoLabDocument"; }
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};

// A run-time bar's document frame: the bar's window moves in while it
// lives and back into the bar when it goes (unless the bar went first: the
// library's frame then answers no bar).
class CLabDocumentFrame : public CExtDynamicMDIChildWnd {
 public:
  explicit CLabDocumentFrame(CExtDynamicControlBar* pBar) : CExtDynamicMDIChildWnd(pBar) {}

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  HWND m_hWndHeld = NULL;
};

class CLabBarSite : public CExtDynamicBarSite {
 public:
  bool AllowsStateChanges() const override { return m_bStateChanges; }
  bool AllowsHiding() const override { return m_bHiding; }
  CExtDynamicMDIChildWnd* CreateDocumentFrame(CExtDynamicControlBar* pBar) override {
    m_made.push_back(new CLabDocumentFrame(pBar));
    return m_made.back();
  }
  bool m_bStateChanges = true, m_bHiding = true;
  // Every document frame made, in order (the addresses only: a test
  // compares them with the deletes it watched).
  std::vector<CExtDynamicMDIChildWnd*> m_made;
};

class CLabMdiFrame : public CMDIFrameWnd {
 public:
  CLabMdiFrame(const char* pszLogPath, int nLook);
  ~CLabMdiFrame() override;

  static const char* ClassName() { return "OrvoLabMdi"; }
  CExtMenuControlBar& MenuBar() { return m_menuBar; }
  // The document windows that live, in the order they were made.
  std::vector<HWND> Children() const;
  // A new document window "Document <n>"; null when it could not be made.
  HWND NewChild();
  // The run-time bar "Run-time" docked at the left, made at the first call;
  // null when it could not be made.
  CExtDynamicControlBar* RuntimeBar();
  std::string Answer(const std::string& strCommand);
  std::string Dump();
  void Log(const char* pszFormat, ...);
  int m_nLook;

  CLabBarSite m_site;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg LRESULT OnCopyDataMessage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnNewChild();
  afx_msg void OnCloseChild();
  DECLARE_MESSAGE_MAP()

 private:
  FILE* m_pLog = nullptr;
  CExtMenuControlBar m_menuBar;
  CExtDynamicControlBar m_runtimeBar;
  CListBox m_runtimeList;
  std::vector<HWND> m_children;
  int m_nMade = 0;
};
