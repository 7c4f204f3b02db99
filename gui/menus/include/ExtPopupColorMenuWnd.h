// The colour menu: a popup menu that shows the library's named colours as
// a grid of cells, optionally topped by a "Default Color" button and
// closed by a "Custom Color ..." button, tracked like any menu. It tells
// its receiver about the user's choice with three registered messages,
// each posted with wParam = the colour and lParam = the menu's cookie:
//   g_nMsgNotifyColorChanged: the selection moved onto a colour;
//   g_nMsgNotifyColorChangedFinally: a colour or "Default Color" was chosen
//     (then the menu closes);
//   g_nMsgNotifyCustColor: "Custom Color ..." was chosen (wParam 0); the
//     dialogue that follows is the receiver's.
// A choice also writes the caller's result variable when one was given and
// the caller waits in a modal track (kModal): the chosen colour, or -2 for
// "Custom Color ...". A menu tracked without kModal never writes it.
//
// The grid, its key moves and the layout are colormenu::ColorMenuModel;
// the painting is ColorMenuPainter.
//
// Classes in this file: CExtPopupColorMenuWnd.
#ifndef ORVO_GUI_EXTPOPUPCOLORMENUWND_H
#define ORVO_GUI_EXTPOPUPCOLORMENUWND_H

#ifndef _WIN32
#error "ExtPopupColorMenuWnd.h is for the Windows builds"
#endif

#include "ColorMenuModel.h"
#include "ExtPopupMenuWnd.h"
#include "MenuMouseRules.h"

class CExtPopupColorMenuWnd : public CExtPopupMenuWnd {
  DECLARE_DYNCREATE(CExtPopupColorMenuWnd)

 public:
  typedef colormenu::ColorEntry COLORREF_TABLE_ENTRY;
  enum : int {
    kIndexNone = colormenu::kIndexNone,
    kIndexDefault = colormenu::kIndexDefault,
    kIndexCustom = colormenu::kIndexCustom,
    kIndexTearOff = menumouse::kHitTearOff,  // the tear-off bar, as in every menu
  };
  static const UINT& g_nMsgNotifyColorChanged;
  static const UINT& g_nMsgNotifyColorChangedFinally;
  static const UINT& g_nMsgNotifyCustColor;
  // The tip style of the cells' names.
  static int g_nColorMenuTipStyle;

  // The library's 40 colours in 8 columns, both buttons shown, their texts
  // from the string resources.
  CExtPopupColorMenuWnd();
  ~CExtPopupColorMenuWnd() override;

  // The notifications' receiver (null: the menu's command receiver) and
  // their lParam.
  HWND m_hWndNotifyColorChanged = NULL;
  LPARAM m_lParamCookie = 0;
  // The colour "Default Color" reports; the colour marked as current (-1:
  // none).
  COLORREF m_clrDefault = 0;
  COLORREF m_clrInitial = static_cast<COLORREF>(-1);
  bool m_bEnableBtnColorDefault = true;
  bool m_bEnableBtnColorCustom = true;
  // The texts of the "Default Color" and "Custom Color ..." buttons; an
  // empty or null text keeps the menu's own.
  void SetButtonTexts(LPCTSTR lpszDefault, LPCTSTR lpszCustom);
  // The caller's result variable, written by a choice during a modal
  // track only (null: none).
  void SetResultPointer(COLORREF* pClrResult) { m_pClrResult = pClrResult; }

  // The grid.
  virtual SIZE GetCellSize() const { return SIZE{colormenu::kCellSize, colormenu::kCellSize}; }
  virtual SIZE GetCellMargin() const { return SIZE{colormenu::kCellMargin, colormenu::kCellMargin}; }
  virtual int GetColorCount() const { return m_model.GetColorCount(); }
  virtual int GetColumnCount() const { return m_model.GetColumnCount(); }
  // At least one column.
  virtual void SetColumnCount(int nColumns) { m_model.SetColumnCount(nColumns); }
  virtual SIZE GetGridSize() const { return m_model.GetGridSize(); }
  virtual const COLORREF_TABLE_ENTRY* GetEntry(int nIndex) const { return m_model.GetEntry(nIndex); }
  virtual COLORREF GetColorAt(int nIndex) const { return m_model.GetColorAt(nIndex); }
  virtual CString GetColorName(int nIndex) const { return m_model.GetColorName(nIndex); }
  virtual int GetNextIndexForKey(int nIndex, int nKey) const { return m_model.GetNextIndexForKey(nIndex, nKey); }
  virtual void RemoveAllColors() { m_model.RemoveAllColors(); }
  void AddColor(const COLORREF_TABLE_ENTRY& entry) { m_model.AddColor(entry); }
  // The selected index (a cell, kIndexDefault, kIndexCustom or kIndexNone)
  // and the current colour's cell.
  int GetSelectedIndex() const { return m_model.m_nSelected; }
  int GetCurrentColorIndex() const { return m_model.m_nCurrentColor; }
  // The grid and buttons in client coordinates: the layout moved to where
  // the menu's content starts.
  colormenu::ColorMenuLayout GetLayout() const;
  // A cell's rectangle in client coordinates (after the layout).
  RECT GetCellRect(int nIndex) const { return m_model.CellRect(GetLayout(), nIndex); }

  // Tracks as any menu; the result variable only with kModal.
  bool TrackPopupMenu(UINT nFlags, int x, int y, LPCRECT lpRectExclude = NULL, void* pCookie = NULL,
                      PaintCombinedAreaFn pfnPaintCombined = NULL, UINT* pnResultCmdId = NULL,
                      bool bCookieIsObject = true) override;
  bool CreatePopupWindow(HWND hWndParent) override;
  void SyncLayout() override;
  using CExtPopupMenuWnd::PaintContent;
  void PaintContent(CDC& dc) override;

  bool OnMouseMove(UINT nMessage, CPoint ptClient, bool& bPassOn) override;
  bool OnMouseInput(UINT nMessage, CPoint ptClient, bool& bPassOn) override;
  bool OnKeyboardInput(UINT nVirtKey, UINT nRepeat, UINT nFlags, bool& bPassOn) override;
  // The grid has no items: no item is ever under a point.
  int HitTest(CPoint ptClient) const override;
  int HitTest(CPoint ptClient, bool& bOnItemArea, bool& bOnEdit) const override;
  // The cells' names show in the colour menu's tip style.
  int GetItemTipStyle() const override { return g_nColorMenuTipStyle; }
  // The three colour notifications, then the menu's table.
  const ClassTable& GetClassTable() const override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // Posts the notification of choosing (bFinal) or moving onto an index;
  // nothing while another is being sent.
  void NotifyColor(int nIndex, bool bFinal);
  void Post(const colormenu::ColorNotification& notification);
  // Final notification and, outside no-track mode, the command sound.
  void Choose(int nIndex);
  void ShowCellTip(int nIndex);
  bool IsInputLocked() const;
  // Ends the tracking (the object goes with it).
  void CloseMenu();

 private:
  colormenu::ColorMenuModel m_model;
  colormenu::ColorMenuLayout m_layout;  // from the content's top-left
  COLORREF* m_pClrResult = nullptr;
  bool m_bNotifying = false;
};

#endif  // ORVO_GUI_EXTPOPUPCOLORMENUWND_H
