// The icon of a command: a normal image and three state images (disabled,
// and two more that callers give their own meaning), each a CExtBitmap.
// The disabled image is made on demand from the normal one with the look's
// colours; states 2 and 3 show the normal image until given their own.
//
// Classes in this file: CExtCmdIcon, ExtDisabledIconLook (the facts of a
// look that decide the disabled image, kept apart from the paint manager so
// that the recipe runs natively).
#ifndef ORVO_GUI_EXTCMDICON_H
#define ORVO_GUI_EXTCMDICON_H

#include <functional>

#include "ExtBitmap.h"
#include "ExtGuiIds.h"
#ifdef ORVO_EXT_GDI
#include "ExtBitmapCache.h"
#endif

class CExtPaintManager;

// The image type of an icon's four images. On the GDI side each keeps its
// premultiplied section between paints: bars and menus draw the same icons
// on every repaint, and building the section anew for each blend costs
// several times the blend itself.
#ifdef ORVO_EXT_GDI
typedef CExtBitmapCache ExtCmdIconImage;
#else
typedef CExtBitmap ExtCmdIconImage;
#endif

// What a look says about disabled icons.
struct ExtDisabledIconLook {
  bool bManager = false;          // false: system colours, no look installed
  unsigned nThemeId = 0;          // ExtThemeId
  int nXpColorScheme = kExtSchemeNone;
  COLORREF clrFace = RGB(212, 208, 200);        // 3D face (system colour 15)
  COLORREF clrXpDisabledBase = RGB(128, 128, 128);  // the XP look's light face
  COLORREF clrTint = COLORREF(-1);              // disabled-icon tint, -1 none
  double fAlphaChange = 0.0;                    // disabled-icon alpha change
  COLORREF clrGlyph = RGB(0, 0, 0);             // text and outline colour (kExtClrTextOut): glyph images
};

// Turns a copy of the normal image into the disabled one (32 bits).
bool ExtMakeDisabledImage(CExtBitmap& image, const ExtDisabledIconLook& look);

class CExtCmdIcon {
 public:
  // Bits of the flags: the state image belongs to the icon (assigned or
  // loaded); a clear bit means a present image was generated.
  enum : DWORD { kOwnDisabled = 0x1, kOwnState2 = 0x2, kOwnState3 = 0x4 };

  CExtCmdIcon();
  CExtCmdIcon(const CExtCmdIcon& other);
  CExtCmdIcon& operator=(const CExtCmdIcon& other);
  virtual ~CExtCmdIcon();

  virtual void AssignFromOther(const CExtCmdIcon& other);
#ifdef ORVO_EXT_GDI
  // The icon is destroyed afterwards unless bKeep (a borrowed icon).
  virtual void AssignFromHICON(HICON hIcon, bool bKeep);
  // Pixels of exactly the key colour (not -1) become transparent; the
  // bitmap is deleted afterwards unless bKeep.
  virtual void AssignFromHBITMAP(HBITMAP hBitmap, COLORREF clrKey = COLORREF(-1),
                                 const RECT* pRectSrc = NULL, bool bKeep = false);
#endif
  virtual bool IsEmpty() const;
  virtual void Empty();
  virtual void Serialize(CArchive& ar);
  virtual CSize GetSize() const;
  virtual void OnSyncSysColors();
  virtual void ClearGeneratedImages();
  virtual void OnContentChanged();
  virtual void BuildDisabledImage(CExtPaintManager* pPM);
  virtual void OnSysColorChange(CExtPaintManager* pPM);
  virtual void OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection);
  virtual void OnDisplayChange(CExtPaintManager* pPM, INT nBitsPerPixel, INT cx, INT cy);
  virtual void OnThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam);
  virtual bool Scale(const SIZE& size);
  virtual bool AssignScaled(const CExtCmdIcon& other, const SIZE& size);
#ifdef ORVO_EXT_GDI
  // Glyph images: the check mark or the radio dot of a checked menu row,
  // drawn at (cx / 2 - 3, cy / 2 - 3) on a cx by cy image of the key
  // colour, which becomes transparent. A glyph colour of -1 is the look's
  // text colour; a key of -1 is magenta, or light green for a magenta
  // glyph. False for an empty size or when GDI fails.
  virtual bool CreateCheckMark(CExtPaintManager* pPM, COLORREF clrGlyph, COLORREF clrKey, int cx, int cy);
  virtual bool CreateRadioDot(CExtPaintManager* pPM, COLORREF clrGlyph, COLORREF clrKey, int cx, int cy);
  virtual bool CreateTransparent(CExtPaintManager* pPM, COLORREF clr, int cx, int cy);
  virtual HICON CreateHICON(bool bReplaceSysColors = true,
                            COLORREF clrTransparent = COLORREF(-1)) const;
#endif
  // State 1-3: its image (state 1 built on demand); the normal image when
  // that state has none.
  virtual const CExtBitmap& GetStateImage(int nState, CExtPaintManager* pPM);
#ifdef ORVO_EXT_GDI
  // Negative sizes mean the icon's own.
  virtual void Paint(CExtPaintManager* pPM, HDC hDC, int x, int y, int cx, int cy, int nState = 0);
  virtual void PaintEmbossed(CExtPaintManager* pPM, HDC hDC, COLORREF clr, int x, int y, int cx,
                             int cy);
  virtual void PaintSilhouette(CExtPaintManager* pPM, HDC hDC, COLORREF clr, int x, int y, int cx,
                               int cy);
  virtual void PaintTinted(CExtPaintManager* pPM, HDC hDC, COLORREF clr, int x, int y, int cx,
                           int cy);
  virtual bool CreateBitmapOnFreeKeyColor(HBITMAP* pBitmap, COLORREF* pClrKey, HDC hDC = NULL,
                                          std::vector<COLORREF>* pColors = NULL) const;
#endif

  // The images, for their owners and tests.
  ExtCmdIconImage m_bmpNormal;
  ExtCmdIconImage m_bmpDisabled;
  ExtCmdIconImage m_bmpState2;
  ExtCmdIconImage m_bmpState3;
  DWORD m_dwFlags;

  // The facts of the look a paint manager shows (system colours for null).
  static ExtDisabledIconLook LookOf(CExtPaintManager* pPM);
  // How LookOf asks a manager: the paint managers sit above the icons, so
  // their holder hands this function in when it is built. Without one every
  // manager shows the system colours.
  using LookSourceFn = ExtDisabledIconLook (*)(CExtPaintManager* pPM);
  static void SetLookSource(LookSourceFn pfnSource);
#ifdef ORVO_EXT_GDI
  // The painters of the two menu marks at their top-left point. The paint
  // managers, which sit above the icons, own the marks' drawing; their
  // holder hands the painters in when it is built. Without them the glyph
  // images stay empty (false).
  using MarkPainterFn = void (*)(HDC hDC, int x, int y, COLORREF clr);
  static void SetMarkPainters(MarkPainterFn pfnCheckMark, MarkPainterFn pfnRadioDot);
#endif

 private:
  CExtBitmap& StateImage(int nState);
  static bool IsOwned(DWORD dwFlags, int nState);
#ifdef ORVO_EXT_GDI
  bool CreateMark(MarkPainterFn pfnPaint, CExtPaintManager* pPM, COLORREF clrGlyph, COLORREF clrKey, int cx, int cy);
  // A 32-bit copy of the normal image, changed by the effect, blended at
  // (x, y).
  void PaintEffect(HDC hDC, int x, int y, int cx, int cy,
                   const std::function<void(CExtBitmap&)>& effect) const;
#endif
};

#endif  // ORVO_GUI_EXTCMDICON_H
