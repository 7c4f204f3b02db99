// The paint managers: one installed object through whose virtual operations
// every themed element of the GUI library is drawn, so that one object
// decides the look of the whole program. Five classes form one chain, each
// refining the one before:
//   CExtPaintManager (classic, system colours) -> CExtPaintManagerXP ->
//   CExtPaintManagerOffice2003 -> CExtPaintManagerOffice2007_Impl ->
//   CExtPaintManagerOffice2007_R1 (the look the program installs).
// Colours, ids and each look's colour set-up are pure code
// (ExtPmLookColors.h); this class owns one such object and the GDI side:
// fonts, the blended brushes, the palette and the painting operations.
//
// Painting operations take the DC first and end with the asking object and
// an LPARAM; they leave the DC's colours, modes, font and clipping as they
// found them. The operations of bars, buttons, menus and frames are added
// by their own areas; the defaults here are the classic look's.
//
// Classes in this file: CExtPaintManager, CExtPaintManagerXP,
// CExtPaintManagerOffice2003, CExtPaintManagerOffice2007_Impl,
// CExtPaintManagerOffice2007_R1, InheritedBackgroundRequest.
#ifndef ORVO_GUI_EXTPAINTMANAGER_H
#define ORVO_GUI_EXTPAINTMANAGER_H

#ifndef _WIN32
#error "ExtPaintManager.h is for the Windows builds"
#endif

#include <memory>

#include "ExtBitmap.h"
#include "ExtGuiIds.h"
#include "ExtPmGlyph.h"
#include "ExtPmLookColors.h"
#include "ExtPmPaintData.h"
#include "ExtPmScrollBarSkin.h"
#include "afxwin.h"

class CExtCmdIcon;
class ExtPmDockMarkerWindows;
class ExtPmSystem;

// The record that travels with "CExtPaintManager::g_nMsgPaintInheritedBackground":
// a window asks its parents to paint its background into a DC.
struct InheritedBackgroundRequest {
  enum : BYTE {
    kClientArea = 0x01,  // paint in the source's client coordinates (else its window rectangle)
    kPainted = 0x02,     // set by the window that painted
    kCancelled = 0x04,   // set by a window that stops the search
  };
  InheritedBackgroundRequest(bool bClientArea, CDC* pDC, CWnd* pSource, DWORD dwReserved, LPARAM lParam);

  BYTE m_nFlags;
  HWND m_hWndPainter;  // the window that painted; null until one did
  CDC* m_pDC;
  CWnd* m_pSource;
  DWORD m_dwReserved;
  LPARAM m_lParam;
};

class CExtPaintManager : public CObject {
  DECLARE_DYNCREATE(CExtPaintManager)

 public:
  typedef ExtPmGlyph Glyph;
  typedef ExtPmScrollBarSkinData SCROLLBARSKINDATA;

  // The 19 fonts, in table order.
  enum EFont : int {
    kFontNormal = 0, kFontNormal270, kFontNormal90,
    kFontBold, kFontBold270, kFontBold90,
    kFontBar, kFontBar270, kFontBar90,
    kFontBoldBar, kFontBoldBar270, kFontBoldBar90,
    kFontCopyBar, kFontCopyBar270, kFontCopyBar90,
    kFontCopyBoldBar, kFontCopyBoldBar270, kFontCopyBoldBar90,
    kFontGlyph,  // "Marlett"
    kFontCount
  };
  enum : int { kBlendBrushCount = 12 };
  // Option word bits.
  enum : DWORD { kOptionUseTahoma = 0x01, kOptionInheritBackground = 0x02 };

  // The button that is painting its face into a DC of its own (set by the
  // button around its painting); while it is set, the Office 2007 push
  // button does not paint the parent's background first.
  static CWnd* g_pButtonPaintingOwnDc;

  // The registered message of inherited backgrounds (WPARAM = the request;
  // honoured only from this thread, see ExtIsOwnPointerMessage).
  static const UINT& g_nMsgPaintInheritedBackground;

  CExtPaintManager();
  ~CExtPaintManager() override;

  // Identity ---------------------------------------------------------------
  virtual int GetThemeId() const;
  virtual int GetMenuRowExtraSpace() const;
  virtual bool IsThemedScheme() const;
  virtual int GetXpColorScheme() const;
  virtual void OnBeforeSync(CObject* pHelperSrc, LPARAM lParam);

  // Skinned non-client frame of dialogs: the classic, XP and Office 2003
  // looks have none (the window keeps its system frame).
  virtual bool NcFrame_IsSupported(const CWnd* pWnd, LPARAM lParam = 0) const;
  virtual HRGN NcFrame_GenerateSkinFrameRgn(const RECT& rcWnd, const CWnd* pWnd, LPARAM lParam = 0) const;
  virtual void NcFrame_GetBorderRects(RECT& rcBorders, RECT& rcBordersWithCaption, const CWnd* pWnd,
                                      LPARAM lParam = 0) const;
  virtual void NcFrame_Paint(CDC& dc, const CExtCmdIcon* pIcon, LPCTSTR lpszText, UINT nDrawTextFlags,
                             int nIgnored, const RECT& rcWnd, const RECT& rcIcon, const RECT& rcText,
                             const RECT& rcHelp, const RECT& rcClose, const RECT& rcMaximizeRestore,
                             const RECT& rcMinimize, bool bActive, bool bIgnored1, bool bZoomed, bool bIgnored2,
                             int nStateClose, int nStateMaximizeRestore, int nStateMinimize, const CWnd* pWnd,
                             LPARAM lParam = 0) const;
  virtual RECT NcFrame_GetHtRect(RECT& rcOut, UINT nHitTest, bool bScreenCoordinates, bool bResizeH,
                                 bool bResizeV, const CExtCmdIcon* pIcon, const CWnd* pWnd,
                                 LPARAM lParam = 0) const;
  virtual void NcFrame_CalcCaptionRects(const CExtCmdIcon* pIcon, LPCTSTR lpszText, int nIgnored, RECT& rcIcon,
                                        RECT& rcText, RECT& rcHelp, RECT& rcMinimize, RECT& rcMaximizeRestore,
                                        RECT& rcClose, const CWnd* pWnd, LPARAM lParam = 0) const;

  // One of the look's scroll-bar skins: horizontal or vertical bars, the
  // variant or the other one; none in the classic, XP and Office 2003 looks.
  virtual const SCROLLBARSKINDATA* GetScrollBarSkinData(bool bHorizontal, CObject* pHelperSrc = nullptr,
                                                        LPARAM lParam = 0, bool bVariant = false) const;

  // Plain hooks that every look leaves at these defaults.
  virtual void CustomPaintHookA(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam);
  virtual bool GetSmallCaptionRect(RECT& rcOut, const CWnd* pWnd, LPARAM lParamA, LPARAM lParamB) const;
  virtual void CustomPaintHookB(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParamA, LPARAM lParamB);
  virtual bool QueryPaintHookA(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM a, LPARAM b, LPARAM c);
  virtual RECT ControlBar_GetExtraRect(CObject* pHelperSrc, LPARAM lParam) const;
  virtual int HitTestHookA(CObject* pHelperSrc, LPARAM lParam) const;
  virtual int HitTestHookB(CObject* pHelperSrc, LPARAM lParam) const;
  virtual int HitTestHookC(CObject* pHelperSrc, LPARAM lParam) const;
  virtual int HitTestHookD(CObject* pHelperSrc, LPARAM lParam) const;
  virtual LRESULT QueryHookA(CObject* pHelperSrc, LPARAM a, LPARAM b) const;
  virtual SIZE BarButton_GetExtraSize(CObject* pHelperSrc, LPARAM lParam) const;
  virtual void CustomPaintHookC(CDC& dc, CObject* pHelperSrc);
  virtual LRESULT QueryHookB(CObject* pHelperSrc, LPARAM a, LPARAM b) const;
  virtual bool StatusBar_QueryA(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM a, LPARAM b);
  virtual bool QueryPaintHookB(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM a, LPARAM b, LPARAM c);
  virtual LRESULT QueryHookC(CObject* pHelperSrc, LPARAM a, LPARAM b, LPARAM c) const;
  // Formerly a call into an object's second virtual slot by position; no
  // object of this system answers it, so it is a typed hook answering 0.
  virtual LRESULT ForwardToObject(LPARAM lValue, CObject* pObject);
  // A replacement for a resource dialog's template, asked after the
  // resource manager's hook; null (every look): the template as it is.
  virtual LPCDLGTEMPLATE AdjustDialogTemplate(LPCDLGTEMPLATE lpTemplate, CWnd* pDialog, bool bWizard,
                                              bool bPropertyPage);
  // A font of the look's own for a button's text: hFont comes in as the
  // button's font and, when the answer is true, goes out as the look's,
  // which the look keeps owning. False (every look): the button paints
  // with a copy of its font of its own making.
  virtual bool QueryControlFont(HFONT& hFont, CWnd* pWnd, LPARAM lParam = 0);

  // Fonts, colours and brushes ---------------------------------------------
  // New fonts that the caller owns.
  virtual HFONT GetNormalFont();
  virtual HFONT GetBarCaptionFont();
  // Positions 0-49 := the system colours; the fonts anew.
  virtual void SyncSysColors();
  virtual HBRUSH GetBrush(int nPosition);
  virtual COLORREF GetColor(int nColorId, CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
  // The system's own colour of a Win32 system colour index, through the
  // holder's system (the look's table may hold a themed shade at that
  // position). Painters that draw with system colours ask this, never
  // GetSysColor.
  COLORREF GetSystemColor(int nIndex) const;
  virtual COLORREF GetBaseFaceColor(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
  virtual void InitTranslatedColors();
  virtual void CreateBrushes();
  virtual COLORREF GetCustomTextColor(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
  int InstallColor(COLORREF clr, int nPosition = -1);

  CFont& Font(EFont eFont) { return m_fonts[eFont]; }
  CBrush& BlendBrush(int nIndex) { return m_brushBlend[nIndex]; }
  CPalette& PaletteWide() { return m_PaletteWide; }
  ExtPmLookColors& LookColors() { return *m_pLook; }
  const ExtPmLookColors& LookColors() const { return *m_pLook; }
  int GetLookValue() const { return m_pLook->GetLookValue(); }
  DWORD GetOptions() const { return m_dwOptions; }
  void SetOptions(DWORD dwOptions) { m_dwOptions = dwOptions; }

  // A 16 x 16 bitmap of a two-colour pattern that the caller owns, or null.
  static HBITMAP CreatePatternBitmap16(COLORREF clr0, COLORREF clr1, int xMask, int yMask, int xMask2, int yMask2,
                                       COLORREF clrMasked);

  // Glyphs -------------------------------------------------------------------
  // Cells of index 0 are transparent; indexes beyond the glyph's colour count
  // are not drawn.
  virtual void PaintGlyph(CDC& dc, int x, int y, const Glyph& glyph, const COLORREF* pColors);
  virtual void PaintGlyphCentered(CDC& dc, const RECT& rc, const Glyph& glyph, const COLORREF* pColors);

  // Backgrounds ----------------------------------------------------------------
  virtual void PaintBarBackgroundGradient(CDC& dc, CObject* pHelperSrc, LPARAM lParamUnused, const RECT& rc);
  virtual bool PaintInheritedBackground(bool bClientArea, CDC* pDC, CObject* pHelperSrc, LPARAM lParam = 0);
  virtual DWORD GetInheritBackgroundOption() const;
  virtual bool IsInheritBackgroundEnabled(CObject* pHelperSrc, LPARAM lParam = 0);
  virtual bool IsBackgroundInherited(CObject* pHelperSrc, LPARAM lParam = 0);
  virtual bool FillDockerBackground(bool bClientArea, CDC& dc, const RECT& rcWhole, const RECT& rcPainted,
                                    LPARAM lParam = 0);
  virtual bool PaintDockerBackground(bool bClientArea, CDC& dc, CWnd* pWnd, LPARAM lParam = 0);
  virtual bool PaintDockerBackgroundEx(CDC& dc, CWnd* pWnd, LPARAM lParam = 0);
  virtual void PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam = 0);
  virtual void PaintDockBarClientArea(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam = 0);
  // Office 2003 and later; false / nothing in the classic and XP looks.
  virtual bool GetThemedToolbarColors(COLORREF* pclrBase, COLORREF* pclrShadow);
  virtual void PaintToolbarGradient(CDC& dc, const RECT& rc, bool bHorizontal, CObject* pHelperSrc, LPARAM lParam,
                                    COLORREF clrFirst, COLORREF clrSecond);

  // Push buttons (ExtPmPushButton.cpp) -------------------------------------------
  // How far a pushed button's content moves.
  virtual SIZE GetPushedOffset();
  virtual void PaintPushButton(CDC& dc, PushButtonPaintData& data);
  // Places and draws the icon in rcArea; rcText gets what is left for the text.
  virtual void PaintPushButtonIcon(CDC& dc, bool bHorizontal, const char* pszText, CExtCmdIcon* pIcon,
                                   const RECT& rcArea, RECT& rcText, bool bPushed, bool bEnabled, bool bHover,
                                   UINT nTextFormat, bool bRightToLeft, COLORREF clrDisabledIcon);
  // The glyph of a window system command (close, minimize, restore,
  // maximize, context help) centred in rc; other commands draw nothing.
  virtual void PaintSysCmdGlyph(CDC& dc, UINT nSysCmdId, const RECT& rc, bool bSelected, bool bPushed,
                                bool bEnabled);
  // A small flat button with the glyph font's "t" (bGlyphChoice) or "u".
  virtual void PaintPushButtonSimple(CDC& dc, bool bStateA, bool bStateB, bool bGlyphChoice, const RECT& rc,
                                     CObject* pHelperSrc, LPARAM lParam);
  // Lets a look paint a button its own way; false in every look.
  virtual bool PaintButtonCustom(CDC& dc, CObject* pButton, LPARAM lParam);
  // XP and later: a hovered icon is lifted over its shadow.
  virtual bool IsRaisedHotGlyph() const;
  // The look's drop-down arrow colour, -1 for the default.
  virtual COLORREF GetDropDownArrowColor(bool bEnabled);
  // The size of a text in the DC with a font, at the origin.
  static SIZE MeasureTextRect(CDC& dc, const char* pszText, HFONT hFont, UINT nFlags, int nWidth = 0);

  // Check boxes, radio buttons, group boxes (ExtPmCheckRadio.cpp) -------------
  virtual SIZE GetCheckButtonBoxSize();
  virtual SIZE GetRadioButtonBoxSize();
  virtual void PaintCheckOrRadioButtonText(CDC& dc, CheckRadioPaintData& data, SIZE sizeBox, RECT& rcBox);
  virtual void PaintCheckButtonBox(CDC& dc, CheckRadioPaintData& data);
  virtual void PaintRadioButtonBox(CDC& dc, CheckRadioPaintData& data);
  virtual void PaintCheckButton(CDC& dc, CheckRadioPaintData& data);
  virtual void PaintRadioButton(CDC& dc, CheckRadioPaintData& data);
  virtual SIZE GetIBeamMarkSize();
  // An I-shaped mark on one edge of rc: vertical on the left (bEdge) or
  // right edge, horizontal on the top (bEdge) or bottom edge.
  virtual void PaintIBeamMark(CDC& dc, const RECT& rc, bool bEdge, bool bVertical);
  virtual void PaintDoubleFrame(CDC& dc, const RECT& rc);
  virtual int GetTearOffBarHeight();
  virtual void EmptyPaintHook(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM a, LPARAM b, LPARAM c);
  virtual bool PaintGroupBoxFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam = 0);

  // Caption buttons, control frames and small button services
  // (ExtPmCaptionButtons.cpp, ExtPmControlFrame.cpp) -----------------------------
  // A small button in a docking bar's caption.
  virtual void PaintNcAreaButton(CDC& dc, NcAreaButtonPaintData& data);
  // Three rings outside an edit's client rectangle.
  virtual void PaintControlFrame(CDC& dc, ControlFramePaintData& data);
  // The tear-off bar of a popup menu; the two values are not read.
  virtual void PaintGripStrip(CDC& dc, const RECT& rc, bool bHover, bool bPushed, LPARAM lParamA, LPARAM lParamB);
  virtual int GetMenuCheckHeight();
  virtual void PaintThinFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam = 0);

  // An arrow of the "Marlett" font sized to rc (ExtPmArrowGlyph.cpp): right,
  // or left with bReverse; down or up when not bHorizontal. Dark blue when
  // both accents are set.
  virtual void PaintArrowGlyph(CDC& dc, const RECT& rc, bool bReverse, bool bHorizontal, bool bEnabled,
                               bool bPushed, bool bAccent1, bool bAccent2, CObject* pHelperSrc, LPARAM lParam = 0);

  // Glyph buttons and small bar services (ExtPmGlyphButtons.cpp) --------------
  // A small button with an arrow glyph; style flag A makes a flat button
  // that shows its frame only when flag B asks for it.
  virtual void PaintGlyphButton(CDC& dc, const RECT& rc, bool bGlyph, bool bGlyphOption, bool bEnabled,
                                bool bStyleA, bool bStyleB, bool bPushed, bool bHover, bool bGlyphExtra,
                                CObject* pHelperSrc, LPARAM lParam = 0);
  // The background of a toolbar button (an ExtPmBarButtonFacts); Office
  // 2003 and later only.
  virtual void PaintBarButtonBackground(CDC& dc, CObject* pBarButton, LPARAM lParam = 0);
  // The caption of a group box, through the system theme when one is
  // active; always false.
  virtual bool PaintGroupBoxText(CDC& dc, const char* pszText, COLORREF clrText, HFONT hFont, UINT nFormat,
                                 bool bEnabled, const RECT& rc, CObject* pWnd, LPARAM lParam = 0);
  virtual bool ExtraPaintHook(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM a, LPARAM b, LPARAM c);
  // Office 2007 pieces of popup menus; nothing (false) in the other looks.
  virtual void PaintMenuItemLeftArea(CDC& dc, CObject* pUnused, const RECT& rc, LPARAM lParam = 0);
  virtual bool PaintMenuItemSelection(CDC& dc, CObject* pHelperSrc, const RECT& rc);
  virtual bool PaintMenuItemIconFrame(CDC& dc, const MenuIconFrameItem* pItem, const RECT& rc, bool bSecondSkin);

  // Menus (ExtPmMenuItem.cpp, ExtPmMenuFrame.cpp, ExtPmMenuExpand.cpp) ----------
  // One command row of a popup menu.
  virtual void PaintMenuItem(CDC& dc, MenuItemPaintData& data);
  virtual void PaintMenuSeparator(CDC& dc, const RECT& rc, int nIconAreaWidth, bool bRarelyUsed,
                                  CObject* pHelperSrc, LPARAM lParam = 0);
  // A separator cell of a bar or a palette menu.
  virtual void PaintSeparator(CDC& dc, const RECT& rc, bool bVertical, bool bNoFill, CObject* pHelperSrc,
                              LPARAM lParam = 0);
  // The normal font's height + 2.
  virtual int GetTextLineHeight(bool bIgnored);
  virtual int GetPopupShadowSize();
  virtual int GetMenuShadowSize();
  virtual void GetMenuBorderMargins(RECT& rcOut, CObject* pHelperSrc, LPARAM lParam = 0);
  virtual void PaintMenuBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam = 0);
  virtual bool IsCombinedMenuAllowed(CWnd* pWnd);
  virtual bool IsExpandMenuCombined();
  // The frame of a menu joined to the button that opened it; nSide: 1 the
  // button is below, 2 above, 3 left, 4 right (other: no side).
  virtual void PaintMenuCombinedBorder(CDC& dc, const RECT& rcWnd, const RECT& rcAttach, int nSide,
                                       CObject* pHelperSrc, LPARAM lParam = 0);
  virtual int GetDefaultBarMode();
  // The row at the bottom of a menu with hidden items.
  virtual void PaintMenuExpandArea(CDC& dc, const RECT& rc, bool bHover, bool bPushed, CObject* pHelperSrc,
                                   LPARAM lParam = 0);
  // The chevron button at the end of a toolbar: the drop arrow and, unless
  // all content is shown, the chevron; nExtra goes to the face's record.
  virtual void PaintToolbarExpandButton(CDC& dc, const RECT& rc, bool bHorizontal, bool bAllContentShown,
                                        bool bEnabled, bool bPressed, bool bHover, CObject* pHelperSrc,
                                        LPARAM lParam = 0, int nExtra = 0);
  // The shade of the themed toolbar colours (Office 2003 and later), -1 for none.
  virtual COLORREF GetSchemeShadeColor();

  // Toolbar metrics (ExtPmToolbarMetrics.cpp) ------------------------------------------
  // The gap between a toolbar's rows: 0 for the menu bar, else 6; the
  // Office looks draw a docked toolbar as one gradient without gaps.
  virtual int GetBarNcBorder(CObject* pBar);
  // The toolbar's background is the look's gradient (Office looks, docked).
  virtual bool UsesBarGradient(CObject* pBar);
  // Shrinks a bar's client rectangle by the look's bar border: classic 1 x 2
  // for a bar docked at the left or right, else 2 x 1; XP 1 on each side;
  // the Office looks keep it whole above 8 bits per pixel.
  virtual void AdjustBarClientRect(CObject* pBar, RECT& rc);
  // The offset by which shown toolbar buttons move.
  virtual SIZE GetBarButtonOffset();
  // The margin beside a toolbar's chevron.
  virtual SIZE GetChevronMargin(CObject* pBar);
  // The size of a toolbar's chevron when the look gives one; false (every
  // shipped look) leaves the chevron its own size.
  virtual bool GetToolbarExpandButtonSize(int& cx, int& cy);
  // The built-in tree box (9 x 9 or 11 x 11), expanded (minus) or not.
  virtual bool LoadTreeBoxBitmap(CExtCmdIcon& icon, bool bExpanded, bool bLarge);
  // Whether a menu row of this source is laid out right to left.
  static bool IsMenuRightToLeft(const MenuItemPaintData& data);

  // Combo-box frames (ExtPmComboFrame.cpp) -------------------------------------
  virtual int GetDropDownButtonWidth(CObject* pHelperSrc = nullptr, LPARAM lParam = 0);
  virtual void PaintComboFrame(CDC& dc, ComboFramePaintData& data);

  // Small services of bars, fields and icons (ExtPmBarServices.cpp) ------------
  virtual SIZE GetToolbarRowOffset(bool bFlag);
  virtual void PaintControlField(CDC& dc, ControlFieldPaintData& data);
  // The colour (-1: none) and alpha change of disabled icons.
  virtual COLORREF GetIconDisabledColor();
  virtual double GetIconDisabledFactor();
  virtual SIZE GetToolbarExtraSpace();
  // The size gripper in the bottom-right corner of rc: of a status bar and
  // of every resizable dialog. Ridges in the classic and XP looks, a
  // triangle of dots in the Office looks; nothing for an inverted rectangle
  // or one the DC does not show.
  virtual void PaintResizingGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam = 0);
  virtual RECT GetEdgeInsets(bool bFirst, bool bSecond, bool bThird);

  // Docking captions, grippers and bar borders (ExtPmDockingCaption.cpp,
  // ExtPmBarBorders.cpp) ---------------------------------------------------------
  virtual void PaintDockingCaption(CDC& dc, DockingCaptionPaintData& data);
  virtual void PaintControlBarBorders(CDC& dc, ControlBarBordersPaintData& data);
  // The width of the text's single-line rectangle in the font.
  static int MeasureTextWidth(CDC& dc, HFONT hFont, const char* pszText);

  // Control-bar metrics (ExtPmBarMetrics.cpp) ----------------------------------------
  // A bar's frame widths and caption thickness; a negative answer leaves
  // the bar's own default (every look answers -1).
  virtual int Bar_FrameWidthHorz(CObject* pBar, LPARAM lParam = 0);
  virtual int Bar_FrameWidthVert(CObject* pBar, LPARAM lParam = 0);
  virtual int Bar_SideCaptionWidth(CObject* pBar, LPARAM lParam = 0);
  virtual int Bar_CaptionHeight(CObject* pBar, LPARAM lParam = 0);
  // A bar's four border widths; false when the look supplies none (every look).
  virtual bool Bar_QueryBorders(CObject* pBar, RECT& rcBorders, LPARAM lParam = 0);
  // Margins of a caption's text (left, top, right, bottom); none here.
  virtual void GetBarCaptionTextMargins(RECT& rcMargins, CObject* pBar, LPARAM lParam = 0);
  // Lets the look compute a floating frame's client area (the window
  // rectangle in, the client area out); false: the frame's border and
  // small caption of the system metrics hold (every look).
  virtual bool FrameNcCalcSize(RECT& rc, CWnd* pFrame, CObject* pBar, LPARAM lParam = 0);
  // Lets the look place a caption button (rc in, its place out); false:
  // the bar's own layout holds (every look).
  virtual bool RepositionNcAreaButton(RECT& rc, const RECT& rcBarWnd, CObject* pPrevButton, CObject* pButton,
                                      LPARAM lParam = 0);
  // A splitter strip of a docked bar; the looks draw nothing over the
  // bar's border there.
  virtual void PaintNcSplitter(CDC& dc, const RECT& rc, bool bHorizontal, CObject* pBar, LPARAM lParam = 0);
  // Told after a bar, dock bar, dialog background or size gripper painted;
  // nothing in the shipped looks.
  virtual void OnPaintSessionComplete(CObject* pSource, LPARAM lParam = 0);

  // Status bar (ExtPmStatusBar.cpp) ------------------------------------------------
  // A false answer of a status-bar operation tells the bar to paint that
  // part itself, the classic way.
  virtual bool StatusBar_IsSkinned(CObject* pStatusBar, LPARAM lParam = 0) const;
  virtual bool StatusBar_PaintBackground(CDC& dc, const RECT& rc, CObject* pStatusBar);
  // A pane's own background under its content; no shipped look has one.
  virtual bool StatusBar_ErasePane(CDC& dc, int nPaneIndex, const RECT& rcPane, CObject* pStatusBar,
                                   LPARAM lParam = 0);
  virtual bool StatusBar_PaintPane(CDC& dc, UINT nValue, const RECT& rcPane, DWORD dwPaneStyle, HICON hIcon,
                                   const char* pszText, UINT nDrawTextFormat, CObject* pStatusBar, LPARAM lParam = 0);
  virtual bool StatusBar_PaintSeparator(CDC& dc, int nPaneIndex, const RECT& rcBefore, const RECT& rcAfter,
                                        CObject* pStatusBar, LPARAM lParam = 0);
  virtual void PaintStatusPane(CDC& dc, StatusPanePaintData& data);

  // Dock markers (ExtPmDockMarker.h, ExtPmDockMarker.cpp) ---------------------------
  // The marker style picks the marker class and images: 1 the plain
  // markers, 2 and 3 (the default) the framed ones.
  class DockMarkerBase;
  class DockMarkerBeta2;
  int GetDockMarkerStyle() const { return m_nDockMarkerStyle; }
  void SetDockMarkerStyle(int nStyle) { m_nDockMarkerStyle = nStyle; }
  // A new empty marker of the style's class; null for an unknown style.
  virtual std::unique_ptr<DockMarkerBase> CreateDockMarker();
  // Empties the array (destroying its windows), then makes the hidden
  // windows of a marker type (5: the outer set, 6: a cross) in the screen
  // rectangle; true when every window was made.
  virtual bool DockMarker_Create(CWnd* pOwner, int nType, RECT rc, ExtPmDockMarkerWindows& windows);
  // The hover outlines of the framed styles over a marker window's picture
  // (a window with ExtPmDockMarkerFacts).
  virtual void PaintDockMarkerPart(CDC& dc, RECT rcWnd, int nType, bool bHover, CWnd* pMarkerWnd,
                                   LPARAM lParam = 0);
  // The room kept round markers and drop highlights: 5 on every side in the
  // framed styles, else 0.
  virtual void GetDockMarkerMetrics(RECT& rc);
  virtual bool DockMarker_IsAdjustable(int nType);
  // Tints a plain marker's images to the look (the key colours stay).
  virtual void DockMarker_AdjustBitmaps(int nType, CExtBitmap& bmp, COLORREF clrKey, CExtBitmap& bmpHover,
                                        COLORREF clrKeyHover);
  // Blends the drop highlight into a 32-bit pixel buffer (bottom row
  // first); fill and border -1 are the look's.
  virtual void PaintDragHighlight(DWORD* pPixels, int nWidth, int nHeight, bool bTabShape, bool bTabBorderTop,
                                  RECT rcMain, RECT rcTab, COLORREF clrFill, COLORREF clrBorder, int nBorderWidth);

  // System notices: each re-synchronises the colours, fonts and brushes.
  virtual LRESULT OnSysColorChange();
  virtual LRESULT OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
  virtual LRESULT OnDisplayChange(int nBitsPerPixel, int cx, int cy);
  virtual LRESULT OnThemeChanged(WPARAM wParam, LPARAM lParam);

 protected:
  // Which push-button body and colours a look uses (ExtPmPushButtonLogic::ELook).
  virtual int GetPushButtonLook() const;
  // Drop-down arrow, icon or system glyph, text and focus rectangle of a
  // push button, shared by every look.
  void PaintPushButtonContent(CDC& dc, PushButtonPaintData& data, const RECT& rcCaption, const RECT& rcDropDown,
                              bool bRightToLeft, bool bArrowPressed);
  // The theme or frame-control box of a check box or radio button.
  void PaintThemedButtonBox(CDC& dc, CheckRadioPaintData& data, bool bRadio);
  // Which glyph-button body a look uses (ExtPmGlyphButtonLogic::ELook).
  virtual int GetGlyphButtonLook() const;
  // The classic combo frame; the XP one in XP and later.
  void PaintComboFrameClassic(CDC& dc, ComboFramePaintData& data);

  // The caption text as every look draws it: horizontal (shortened for a
  // floating toolbar's frame, else with an ellipsis) or bottom to top.
  void PaintDockingCaptionText(CDC& dc, const DockingCaptionPaintData& data, COLORREF clrText, bool bBoldFont);
  // The gripper's 3D strips or the caption band of the classic look.
  void PaintDockingCaptionClassic(CDC& dc, DockingCaptionPaintData& data);
  // The classic and XP tint of plain markers.
  void AdjustMarkerBitmapsPlain(CExtBitmap& bmp, COLORREF clrKey, CExtBitmap& bmpHover, COLORREF clrKeyHover);
  // The drop highlight's fill when the caller gives none.
  virtual COLORREF DragHighlightFill();
  // Derived looks pass their own colours.
  explicit CExtPaintManager(std::unique_ptr<ExtPmLookColors> pLook);
  static ExtPmSystem& System();
  void Resync();
  void ReplaceFont(EFont eFont, const LOGFONT& lf);

  std::unique_ptr<ExtPmLookColors> m_pLook;
  std::vector<HBRUSH> m_brushes;  // the system colour brushes (not owned)
  CPalette m_PaletteWide;
  CBrush m_brushBlend[kBlendBrushCount];
  CFont m_fonts[kFontCount];
  DWORD m_dwOptions = 0;
  int m_nDockMarkerStyle = 3;
  BYTE m_nFlags = 0;
};

class CExtPaintManagerXP : public CExtPaintManager {
  DECLARE_DYNCREATE(CExtPaintManagerXP)

 public:
  // Look option bits.
  enum : BYTE { kXpOption0 = 0x01, kXpOption1 = 0x02, kOffice2003Option = 0x04 };

  CExtPaintManagerXP();
  int GetThemeId() const override;
  int GetMenuRowExtraSpace() const override;
  bool IsThemedScheme() const override;
  COLORREF GetBaseFaceColor(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
  void AdjustBarClientRect(CObject* pBar, RECT& rc) override;
  bool PaintDockerBackground(bool bClientArea, CDC& dc, CWnd* pWnd, LPARAM lParam = 0) override;
  SIZE GetPushedOffset() override;
  void PaintPushButton(CDC& dc, PushButtonPaintData& data) override;
  void PaintSysCmdGlyph(CDC& dc, UINT nSysCmdId, const RECT& rc, bool bSelected, bool bPushed,
                        bool bEnabled) override;
  bool IsRaisedHotGlyph() const override;
  void PaintNcAreaButton(CDC& dc, NcAreaButtonPaintData& data) override;
  void PaintControlFrame(CDC& dc, ControlFramePaintData& data) override;
  void PaintGripStrip(CDC& dc, const RECT& rc, bool bHover, bool bPushed, LPARAM lParamA, LPARAM lParamB) override;
  void PaintThinFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam = 0) override;
  void PaintComboFrame(CDC& dc, ComboFramePaintData& data) override;
  void PaintControlField(CDC& dc, ControlFieldPaintData& data) override;
  void PaintMenuItem(CDC& dc, MenuItemPaintData& data) override;
  void PaintMenuSeparator(CDC& dc, const RECT& rc, int nIconAreaWidth, bool bRarelyUsed, CObject* pHelperSrc,
                          LPARAM lParam = 0) override;
  void PaintSeparator(CDC& dc, const RECT& rc, bool bVertical, bool bNoFill, CObject* pHelperSrc,
                      LPARAM lParam = 0) override;
  void GetMenuBorderMargins(RECT& rcOut, CObject* pHelperSrc, LPARAM lParam = 0) override;
  void PaintMenuBorder(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam = 0) override;
  bool IsCombinedMenuAllowed(CWnd* pWnd) override;
  bool IsExpandMenuCombined() override;
  void PaintMenuCombinedBorder(CDC& dc, const RECT& rcWnd, const RECT& rcAttach, int nSide, CObject* pHelperSrc,
                               LPARAM lParam = 0) override;
  void PaintMenuExpandArea(CDC& dc, const RECT& rc, bool bHover, bool bPushed, CObject* pHelperSrc,
                           LPARAM lParam = 0) override;
  void PaintDockingCaption(CDC& dc, DockingCaptionPaintData& data) override;
  void PaintControlBarBorders(CDC& dc, ControlBarBordersPaintData& data) override;
  void PaintStatusPane(CDC& dc, StatusPanePaintData& data) override;

  BYTE GetLookOptions() const { return m_nLookOptions; }
  // The six gradient colour ids of push-button states (-1 = none).
  const int* GetButtonGradientIds() const;

 protected:
  int GetPushButtonLook() const override;
  int GetGlyphButtonLook() const override;
  // The XP body, also the fallback of the Office 2007 skins.
  void PaintPushButtonXp(CDC& dc, PushButtonPaintData& data);
  void PaintComboFrameXp(CDC& dc, ComboFramePaintData& data);
  // The XP field; bSkinButton draws the drop-down button from the Office
  // 2007 skin instead of a push button.
  void PaintControlFieldXp(CDC& dc, ControlFieldPaintData& data, bool bSkinButton);
  // The gutter of a menu row (and of a separator row): gradient or fill.
  void PaintMenuGutter(CDC& dc, const RECT& rcGutter, bool bRarelyUsed, bool bNoIconArea, CObject* pHelperSrc,
                       LPARAM lParam);
  // The XP frame of the caption button; clrGlyph -1: the XP glyph colour.
  void PaintNcAreaButtonXp(CDC& dc, NcAreaButtonPaintData& data, COLORREF clrGlyph);
  // The XP caption or gripper, also the later looks' fallback.
  void PaintDockingCaptionXp(CDC& dc, DockingCaptionPaintData& data);
  // The XP borders with clrFrame in place of table position 16.
  void PaintControlBarBordersXp(CDC& dc, ControlBarBordersPaintData& data, COLORREF clrFrame);
  explicit CExtPaintManagerXP(std::unique_ptr<ExtPmLookColors> pLook);
  BYTE m_nLookOptions = kXpOption0 | kXpOption1;
};

class CExtPaintManagerOffice2003 : public CExtPaintManagerXP {
  DECLARE_DYNCREATE(CExtPaintManagerOffice2003)

 public:
  CExtPaintManagerOffice2003();
  int GetThemeId() const override;
  bool IsThemedScheme() const override;
  bool GetThemedToolbarColors(COLORREF* pclrBase, COLORREF* pclrShadow) override;
  void PaintBarBackgroundGradient(CDC& dc, CObject* pHelperSrc, LPARAM lParamUnused, const RECT& rc) override;
  bool IsBackgroundInherited(CObject* pHelperSrc, LPARAM lParam = 0) override;
  bool FillDockerBackground(bool bClientArea, CDC& dc, const RECT& rcWhole, const RECT& rcPainted,
                            LPARAM lParam = 0) override;
  // Windows of a frame share the docker fill; windows on a docked toolbar
  // show the toolbar's gradient, on a floating one its floating fill.
  bool PaintDockerBackground(bool bClientArea, CDC& dc, CWnd* pWnd, LPARAM lParam = 0) override;
  void PaintToolbarGradient(CDC& dc, const RECT& rc, bool bHorizontal, CObject* pHelperSrc, LPARAM lParam,
                            COLORREF clrFirst, COLORREF clrSecond) override;
  // A toolbar is a rounded gradient over the docker fill, with a shadow
  // line along its far edge when docked; other bars as in the XP look.
  void PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam = 0) override;
  // The frame's outer dock bars show the frame's docker fill.
  void PaintDockBarClientArea(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam = 0) override;
  void AdjustBarClientRect(CObject* pBar, RECT& rc) override;
  void PaintControlFrame(CDC& dc, ControlFramePaintData& data) override;
  void PaintGripStrip(CDC& dc, const RECT& rc, bool bHover, bool bPushed, LPARAM lParamA, LPARAM lParamB) override;
  int GetMenuCheckHeight() override;
  void PaintBarButtonBackground(CDC& dc, CObject* pBarButton, LPARAM lParam = 0) override;
  void PaintComboFrame(CDC& dc, ComboFramePaintData& data) override;
  SIZE GetToolbarRowOffset(bool bFlag) override;
  COLORREF GetIconDisabledColor() override;
  double GetIconDisabledFactor() override;
  SIZE GetToolbarExtraSpace() override;
  void PaintResizingGripper(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam = 0) override;
  void PaintSeparator(CDC& dc, const RECT& rc, bool bVertical, bool bNoFill, CObject* pHelperSrc,
                      LPARAM lParam = 0) override;
  bool IsExpandMenuCombined() override;
  void PaintMenuCombinedBorder(CDC& dc, const RECT& rcWnd, const RECT& rcAttach, int nSide, CObject* pHelperSrc,
                               LPARAM lParam = 0) override;
  void PaintMenuExpandArea(CDC& dc, const RECT& rc, bool bHover, bool bPushed, CObject* pHelperSrc,
                           LPARAM lParam = 0) override;
  // The expand button of a docked toolbar gets a face that follows the
  // bar's gradient and rounded end; every other one the XP face.
  void PaintToolbarExpandButton(CDC& dc, const RECT& rc, bool bHorizontal, bool bAllContentShown, bool bEnabled,
                                bool bPressed, bool bHover, CObject* pHelperSrc, LPARAM lParam = 0,
                                int nExtra = 0) override;
  COLORREF GetSchemeShadeColor() override;
  int GetBarNcBorder(CObject* pBar) override;
  bool UsesBarGradient(CObject* pBar) override;
  // The line along a docked toolbar's far edge that the bar's background
  // draws in the look's shadow colour, in the toolbar's client rectangle;
  // empty when the look or the bar has none. The bar's buttons leave it.
  RECT ToolbarShadowLineRect(CObject* pBar, const RECT& rcClient);
  SIZE GetBarButtonOffset() override;
  SIZE GetChevronMargin(CObject* pBar) override;
  void PaintDockingCaption(CDC& dc, DockingCaptionPaintData& data) override;
  void PaintControlBarBorders(CDC& dc, ControlBarBordersPaintData& data) override;
  void PaintStatusPane(CDC& dc, StatusPanePaintData& data) override;
  void DockMarker_AdjustBitmaps(int nType, CExtBitmap& bmp, COLORREF clrKey, CExtBitmap& bmpHover,
                                COLORREF clrKeyHover) override;

 protected:
  COLORREF DragHighlightFill() override;
  // The toolbar background continued under a gripper and its dots; false
  // when the source does not get them.
  bool PaintDottedGripper(CDC& dc, const DockingCaptionPaintData& data);
  // The themed toolbar gradient: three shades of the themed base colour
  // (these lightness changes, the first two more saturated, the last less)
  // split at two fifths; false without a themed scheme.
  bool PaintThemedToolbarShades(CDC& dc, const RECT& rc, bool bVertical, double dLight1, double dLight2,
                                double dLight3);
  // The gradient across a docked toolbar's thickness behind the windows on it.
  virtual void PaintDockedToolbarBackground(CDC& dc, const RECT& rc, bool bHorizontalBar);
  // Windows on a floating toolbar get the look's floating fill (Office
  // 2003); false: they get the docker fill of the toolbar's own area.
  virtual bool FillsFloatingToolbars() const { return true; }
  // The role of the line along a docked toolbar's far edge, -1 for none.
  virtual int ToolbarShadowRole() const;
  explicit CExtPaintManagerOffice2003(std::unique_ptr<ExtPmLookColors> pLook);
  int GetGlyphButtonLook() const override;
  // The control frame's rings and, round an edit, the edit's background
  // outside them.
  void PaintControlFrameRings(CDC& dc, ControlFramePaintData& data, const COLORREF* pclrFrames2007);
  // The own frame of enabled combo boxes, bar buttons and menu fields:
  // false when the field does not get it.
  bool CanPaintOwnComboFrame(CDC& dc, const ComboFramePaintData& data);
  // The Office 2003 form, and its fallback to the XP form.
  void PaintComboFrame2003(CDC& dc, ComboFramePaintData& data);
  void PaintComboFrameFallback(CDC& dc, ComboFramePaintData& data);
};

class CExtPaintManagerOffice2007_Impl : public CExtPaintManagerOffice2003 {
  DECLARE_DYNCREATE(CExtPaintManagerOffice2007_Impl)

 public:
  CExtPaintManagerOffice2007_Impl();
  bool IsThemedScheme() const override;
  bool GetThemedToolbarColors(COLORREF* pclrBase, COLORREF* pclrShadow) override;
  // Stores the two base colours of the look and, once installed, computes
  // its colours and brushes anew.
  void SetThemedToolbarColors(COLORREF clrBase, COLORREF clrShadow);
  void PaintBarBackgroundGradient(CDC& dc, CObject* pHelperSrc, LPARAM lParamUnused, const RECT& rc) override;
  bool FillDockerBackground(bool bClientArea, CDC& dc, const RECT& rcWhole, const RECT& rcPainted,
                            LPARAM lParam = 0) override;
  // A dialog's client area from the dialog background (bitmap and three
  // gradient colours) when the look has one; else the docker background.
  bool PaintDockerBackgroundEx(CDC& dc, CWnd* pWnd, LPARAM lParam = 0) override;
  void PaintToolbarGradient(CDC& dc, const RECT& rc, bool bHorizontal, CObject* pHelperSrc, LPARAM lParam,
                            COLORREF clrFirst, COLORREF clrSecond) override;
  // The look's bar gradient pair is set (the R1 look sets it); without it
  // the bar backgrounds are Office 2003's.
  bool HasOwnBarGradient() const;

  // The skinned frame (ExtPmNcFrame.cpp): drawn from the members below.
  bool NcFrame_IsSupported(const CWnd* pWnd, LPARAM lParam = 0) const override;
  HRGN NcFrame_GenerateSkinFrameRgn(const RECT& rcWnd, const CWnd* pWnd, LPARAM lParam = 0) const override;
  void NcFrame_GetBorderRects(RECT& rcBorders, RECT& rcBordersWithCaption, const CWnd* pWnd,
                              LPARAM lParam = 0) const override;
  void NcFrame_Paint(CDC& dc, const CExtCmdIcon* pIcon, LPCTSTR lpszText, UINT nDrawTextFlags, int nIgnored,
                     const RECT& rcWnd, const RECT& rcIcon, const RECT& rcText, const RECT& rcHelp,
                     const RECT& rcClose, const RECT& rcMaximizeRestore, const RECT& rcMinimize, bool bActive,
                     bool bIgnored1, bool bZoomed, bool bIgnored2, int nStateClose, int nStateMaximizeRestore,
                     int nStateMinimize, const CWnd* pWnd, LPARAM lParam = 0) const override;
  RECT NcFrame_GetHtRect(RECT& rcOut, UINT nHitTest, bool bScreenCoordinates, bool bResizeH, bool bResizeV,
                         const CExtCmdIcon* pIcon, const CWnd* pWnd, LPARAM lParam = 0) const override;
  void NcFrame_CalcCaptionRects(const CExtCmdIcon* pIcon, LPCTSTR lpszText, int nIgnored, RECT& rcIcon,
                                RECT& rcText, RECT& rcHelp, RECT& rcMinimize, RECT& rcMaximizeRestore,
                                RECT& rcClose, const CWnd* pWnd, LPARAM lParam = 0) const override;
  const SCROLLBARSKINDATA* GetScrollBarSkinData(bool bHorizontal, CObject* pHelperSrc = nullptr, LPARAM lParam = 0,
                                                bool bVariant = false) const override;
  // The four scroll-bar skins: variant horizontal, variant vertical, other
  // horizontal, other vertical (filled by the R1 constructor).
  SCROLLBARSKINDATA m_scrollBarSkins[4];
  void PaintPushButton(CDC& dc, PushButtonPaintData& data) override;
  void PaintPushButtonSimple(CDC& dc, bool bStateA, bool bStateB, bool bGlyphChoice, const RECT& rc,
                             CObject* pHelperSrc, LPARAM lParam) override;
  SIZE GetRadioButtonBoxSize() override;
  void PaintCheckButtonBox(CDC& dc, CheckRadioPaintData& data) override;
  void PaintRadioButtonBox(CDC& dc, CheckRadioPaintData& data) override;
  void PaintNcAreaButton(CDC& dc, NcAreaButtonPaintData& data) override;
  void PaintControlFrame(CDC& dc, ControlFramePaintData& data) override;
  void PaintThinFrame(CDC& dc, const RECT& rc, CObject* pHelperSrc, LPARAM lParam = 0) override;
  void PaintMenuItemLeftArea(CDC& dc, CObject* pUnused, const RECT& rc, LPARAM lParam = 0) override;
  bool PaintMenuItemSelection(CDC& dc, CObject* pHelperSrc, const RECT& rc) override;
  bool PaintMenuItemIconFrame(CDC& dc, const MenuIconFrameItem* pItem, const RECT& rc, bool bSecondSkin) override;
  void PaintComboFrame(CDC& dc, ComboFramePaintData& data) override;
  void PaintControlField(CDC& dc, ControlFieldPaintData& data) override;
  COLORREF GetIconDisabledColor() override;
  double GetIconDisabledFactor() override;
  bool IsCombinedMenuAllowed(CWnd* pWnd) override;
  int GetDefaultBarMode() override;
  void PaintDockingCaption(CDC& dc, DockingCaptionPaintData& data) override;
  // The look's docking-caption colours are all set (the R1 look sets them).
  bool HasOwnCaptionColours() const;
  void PaintControlBarBorders(CDC& dc, ControlBarBordersPaintData& data) override;
  bool StatusBar_IsSkinned(CObject* pStatusBar, LPARAM lParam = 0) const override;
  bool StatusBar_PaintBackground(CDC& dc, const RECT& rc, CObject* pStatusBar) override;
  bool StatusBar_PaintPane(CDC& dc, UINT nValue, const RECT& rcPane, DWORD dwPaneStyle, HICON hIcon,
                           const char* pszText, UINT nDrawTextFormat, CObject* pStatusBar, LPARAM lParam = 0) override;
  bool StatusBar_PaintSeparator(CDC& dc, int nPaneIndex, const RECT& rcBefore, const RECT& rcAfter,
                                CObject* pStatusBar, LPARAM lParam = 0) override;

  ExtPmLookColorsOffice2007& Colors2007();
  const ExtPmLookColorsOffice2007& Colors2007() const;

  // Skins (filled by the R1 constructor; empty in the common part).
  CExtBitmap m_bmpNcFrameActive, m_bmpNcFrameInactive;
  CExtBitmap m_bmpNcButtonBkHover, m_bmpNcButtonBkPressed;
  CExtBitmap m_bmpNcGlyphMinimize, m_bmpNcGlyphMaximize, m_bmpNcGlyphRestore, m_bmpNcGlyphClose;
  // The colour made transparent in each frame skin when it is loaded.
  COLORREF m_clrNcFrameKeyActive = RGB(255, 0, 255), m_clrNcFrameKeyInactive = RGB(255, 0, 255);
  RECT m_rcNcFrameBordersActive{0, 0, 0, 0};
  RECT m_rcNcFrameBordersInactive{0, 0, 0, 0};
  int m_nNcCaptionHeightActive = 0, m_nNcCaptionHeightInactive = 0;
  // COLORREF(-1): no caption text.
  COLORREF m_clrNcCaptionTextActive = COLORREF(-1), m_clrNcCaptionTextInactive = COLORREF(-1);
  RECT m_rcNcButtonBkPadding{2, 2, 2, 2};
  SIZE m_sizeNcButtonGlyph{17, 16};
  int m_nNcGlyphIndexDisabled = 3;
  int m_nNcGlyphIndexNormalActive = 0, m_nNcGlyphIndexNormalInactive = 4;
  int m_nNcGlyphIndexHover = 1, m_nNcGlyphIndexPressed = 2;
  // Further skins of the painting operations, by resource id.
  struct SkinSlot {
    UINT nResourceId;
    CExtBitmap bmp;
  };
  std::vector<std::unique_ptr<SkinSlot>> m_skins;
  const CExtBitmap* Skin(UINT nResourceId) const;
  // The two expand-button groups (29090, 29088, 29089 and 29096, 29094,
  // 29095) turned by 90 degrees, six frames each, for vertical bars.
  enum : int { kRotatedStripCount = 6 };
  CExtBitmap m_bmpRotatedStrips[kRotatedStripCount];
  // The dialog background: a bitmap over a three-colour gradient from the
  // top down (split at two thirds), the bitmap tiled over the whole client
  // area, or only as a band along its top with the top-band flag. Unset
  // (an empty bitmap or a colour of -1): dialogs get the docker background.
  CExtBitmap m_bmpDialogBackground;
  COLORREF m_clrDialogBackground[3] = {COLORREF(-1), COLORREF(-1), COLORREF(-1)};
  bool m_bDialogBackgroundTopBand = false;
  // The docker skin (none in this program: the docker colour is used).
  CExtBitmap m_bmpDockerSkin;
  RECT m_rcDockerSkinMargins{0, 0, 0, 0};
  int m_nDockerSkinOffset = 0;
  bool m_bDockerSkinEnabled = false;
  // Push-button faces: vertical strips of six frames (normal, hot, pushed,
  // default, disabled, the idle half of a split button), drawn in nine
  // parts by the padding; a split button's caption and drop-down part.
  enum : int { kPushButtonFrames = 6 };
  CExtBitmap m_bmpPushButton, m_bmpPushButtonSplit, m_bmpPushButtonDropDown;
  RECT m_rcPushButtonPadding{3, 3, 3, 3};
  // The background of small arrow buttons: two frames one above the other,
  // at rest and hot or pushed (empty: none; the R1 look fills it).
  CExtBitmap m_bmpArrowButtonBk;
  RECT m_rcArrowButtonBkPadding{2, 2, 2, 2};
  // Glyph colours of docking bars' caption buttons: disabled, pushed,
  // hover, normal, each for a highlighted and then a plain caption.
  COLORREF m_clrNcAreaButtonGlyph[8] = {RGB(141, 141, 141), RGB(167, 171, 176), RGB(0, 0, 0),    RGB(0, 0, 0),
                                        RGB(0, 0, 0),       RGB(21, 66, 139),   RGB(0, 0, 0),     RGB(83, 96, 125)};
  // The edit rings: normal, hover, focused, disabled or read-only.
  COLORREF m_clrControlFrame[4] = {RGB(177, 187, 198), RGB(148, 168, 198), RGB(83, 96, 125), RGB(212, 212, 212)};
  // The two lines at the right edge of a menu's icon area (-1: none).
  COLORREF m_clrMenuLeftAreaEdge[2] = {COLORREF(-1), COLORREF(-1)};
  // The selected menu row's panel and the two icon-frame skins (each two
  // frames one above the other: lower, upper).
  CExtBitmap m_bmpMenuSelection;
  RECT m_rcMenuSelectionPadding{3, 3, 3, 3};
  CExtBitmap m_bmpMenuIconFrame[2];
  SIZE m_sizeMenuIconFrame[2]{{0, 0}, {0, 0}};
  RECT m_rcMenuIconFramePadding[2]{{3, 3, 3, 3}, {3, 3, 3, 3}};
  // The combo box's drop-down button: four cells of m_sizeComboDropDownCell
  // (normal, hot, pushed, disabled), their padding and frame colours.
  CExtBitmap m_bmpComboDropDown;
  SIZE m_sizeComboDropDownCell{15, 19};
  RECT m_rcComboDropDownPadding{3, 3, 3, 3};
  COLORREF m_clrComboDropDownFrame[4] = {COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1)};
  // Docking captions: the inactive gradient (top, bottom), the text of an
  // active, an inactive and a floating caption, the floating caption's
  // fill, and the colour of bar borders (-1: none).
  COLORREF m_clrDockCaptionInactive[2] = {COLORREF(-1), COLORREF(-1)};
  COLORREF m_clrDockCaptionText[3] = {COLORREF(-1), COLORREF(-1), COLORREF(-1)};
  COLORREF m_clrFloatingCaption = COLORREF(-1);
  COLORREF m_clrBarBorder = COLORREF(-1);
  // The status bar: the background skin, drawn in nine parts by its
  // padding, and the two images whose presence turns the skin on; the
  // separator between panes; the text of normal and disabled panes (-1:
  // no text).
  CExtBitmap m_bmpStatusBarBk, m_bmpStatusBarEnableA, m_bmpStatusBarEnableB, m_bmpStatusBarSeparator;
  RECT m_rcStatusBarBkPadding{0, 0, 0, 0};
  COLORREF m_clrStatusPaneText = COLORREF(-1), m_clrStatusPaneTextDisabled = COLORREF(-1);
  // Disabled icons: a tint (-1: none) and the alpha change.
  COLORREF m_clrIconDisabled = COLORREF(-1);
  double m_dIconDisabledFactor = -0.5;

 protected:
  int GetPushButtonLook() const override;
  void PaintDockedToolbarBackground(CDC& dc, const RECT& rc, bool bHorizontalBar) override;
  bool FillsFloatingToolbars() const override { return false; }
  // Draws frame nFrame of a strip of nFrames into rc in nine parts.
  static bool PaintSkinFrame(CDC& dc, const CExtBitmap& bmp, int nFrame, int nFrames, const RECT& rc,
                             const RECT& rcPadding);
  explicit CExtPaintManagerOffice2007_Impl(std::unique_ptr<ExtPmLookColors> pLook);
};

class CExtPaintManagerOffice2007_R1 : public CExtPaintManagerOffice2007_Impl {
  DECLARE_DYNCREATE(CExtPaintManagerOffice2007_R1)

 public:
  CExtPaintManagerOffice2007_R1();
  int GetThemeId() const override;

 protected:
  int GetPushButtonLook() const override;
  // Loads the active and the inactive frame skin, each made transparent at
  // its key colour (m_clrNcFrameKeyActive, m_clrNcFrameKeyInactive).
  void LoadNcFrameSkins();

 private:
  void LoadSkins();
  void LoadScrollBarSkins();
  void LoadStatusBarSkins();
  void MakePushButtonSkins();
  void MakeArrowButtonSkin();
};

// Free helpers ----------------------------------------------------------------

// Windows a themed parent paints over rather than clipping out: labels, tab
// controls, track bars and (classic) the plain button kinds.
bool IsTransparentChildControl(HWND hWnd);
bool TransparentChildFilter(HDC hDC, HWND hParent, HWND hChild, LPARAM lParam);
// A 16 x 16 icon of one character on a colour, owned by the caller.
HICON CreateTextIcon16(COLORREF clr, HFONT hFont, char ch);
// 16 x 16 icons of a colour, owned by the caller: all of it, or a ring
// (from (1, 2) to (15, 14), open from (3, 4) to (13, 12)).
HICON CreateSolidIcon16(COLORREF clr);
HICON CreateFramedIcon16(COLORREF clr);

// The marks of checked menu rows at their top-left point: a 7 x 7 check
// and a 6 x 6 dot, each with a one-pixel edge in the inverted colour.
void PaintMenuCheckMark(HDC hDC, int x, int y, COLORREF clr);
void PaintMenuRadioDot(HDC hDC, int x, int y, COLORREF clr);

// Asked of a CExtPopupMenuWnd by the expand row: the icon-column width of
// its last item that is not a tool button, 0 for an empty menu. The menus
// set it (the painters do not know the menu class).
extern int (*g_pfnExtMenuLastItemIconArea)(CObject* pMenu);

// Asked by the Office looks' docker background for a window that lies on
// a floating toolbar: paints the toolbar's button backgrounds behind the
// window (client or window coordinates) and answers true, or answers false
// when it painted nothing (the window lies on no such toolbar, or the
// toolbar shows no button backgrounds there): the docker background then
// paints its own fill. The toolbars set it (the painters do not know the
// toolbar class); null: no window lies on one.
typedef bool (*ExtPmToolbarButtonsPainter)(CDC& dc, CWnd* pWnd, bool bClientArea);
extern ExtPmToolbarButtonsPainter g_pfnExtPmPaintToolbarButtons;

// Excludes from the DC's clip region the visible child windows that the
// filter does not want painted over (a null filter excludes them all).
typedef bool (*ExtChildFilter)(HDC hDC, HWND hParent, HWND hChild, LPARAM lParam);
void ExcludeChildAreas(HDC hDC, HWND hWndParent, ExtChildFilter pFilter = nullptr, LPARAM lParam = 0);

// Gradients: vertical runs from colour B at the top to A at the bottom,
// horizontal from A at the left to B at the right.
void PaintGradientRect(CDC& dc, const RECT& rc, COLORREF clrA, COLORREF clrB, bool bVertical, int nSteps = 256);
void PaintThreeColorGradientRect(CDC& dc, const RECT& rc, COLORREF clr1, COLORREF clr2, COLORREF clr3,
                                 bool bVertical, int nSplitNum, int nSplitDen, int nSteps = 256);

#endif  // ORVO_GUI_EXTPAINTMANAGER_H
