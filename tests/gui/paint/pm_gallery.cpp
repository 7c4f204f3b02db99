/*
 * Paints the main sample page of the installed paint manager and writes it, with the other sample
 * pages, for every look in kLooks. PaintGallery draws its blocks at fixed positions and records
 * named probe points as it goes. The probe colours are read from the canvas in one pass after all
 * painting, so a probe holds whatever was painted last at its point. WriteGallery installs the
 * look before painting, and WriteAllPages depends on that: it fetches the current manager
 * afterwards and hands it to the other page writers. Failed pages are counted and do not stop the
 * run.
 */
#include "pm_gallery.h"

#include <cstdio>
#include <cstring>

#include "ExtPmHolder.h"
#include "pm_gallery_bars.h"
#include "pm_gallery_buttons.h"
#include "pm_gallery_frames.h"
#include "pm_gallery_markers.h"
#include "pm_gallery_menus.h"
#include "pm_gallery_scrollbars.h"
#include "test_support.h"

namespace pmtest {

namespace {

// Step from one swatch to the next. The painted square is 2 pixels smaller, 16 x 16, which leaves
// a gap between neighbours.
const int kSwatch = 18;


void Swatch(CDC& dc, int x, int y, COLORREF clr) {
  HBRUSH hBrush = ::CreateSolidBrush(clr);
  const RECT rc{x, y, x + kSwatch - 2, y + kSwatch - 2};
  ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
  ::DeleteObject(hBrush);
}

// Rows of colour swatches: one row per id range.
void ColorRows(CExtPaintManager& pm, CDC& dc, int x0, int y0, std::vector<Probe>& probes) {
  struct Range {
    const char* label;
    // nLast belongs to the range, so 0 to 49 gives 50 swatches.
    int nFirst, nLast;
  } const ranges[] = {{"0-49", 0, 49},
                      {"1000", kExtClrFirstRole, kExtClrLastClassicRole},
                      {"2000", kExtXpClrFirstRole, kExtXpClrLastRole},
                      {"3000", kExt2003ClrFirstRole, kExt2003ClrLastRole}};
  int y = y0;
  for (const Range& r : ranges) {
    GalleryLabel(pm, dc, x0, y + 2, r.label, CExtPaintManager::kFontNormal);
    int x = x0 + 40, n = 0;
    for (int nId = r.nFirst; nId <= r.nLast; ++nId, ++n) {
      // Wraps before drawing the 37th swatch of a line, so a range of exactly 36 leaves no empty
      // line behind. Ids 0-35 of the first range fill one line and 36-49 go on the next, 18 pixels
      // lower.
      if (n == 36) {
        n = 0;
        x = x0 + 40;
        y += kSwatch;
      }
      Swatch(dc, x, y, pm.GetColor(nId));
      // The point lies 4 pixels inside the square, clear of its edges. The colour 0 is a
      // placeholder until PaintGallery reads the canvas.
      probes.push_back({"color" + std::to_string(nId), x + 4, y + 4, 0});
      x += kSwatch;
    }
    y += kSwatch + 4;
  }
}

}  // namespace

// The text is drawn transparently, so the background under it stays visible. The old font, mode
// and colour are put back, so a label does not disturb the caller's DC settings. The font comes
// from the manager and is only selected here, not deleted.
void GalleryLabel(CExtPaintManager& pm, CDC& dc, int x, int y, const char* text, CExtPaintManager::EFont eFont) {
  HDC hDC = dc.GetSafeHdc();
  HGDIOBJ hOld = ::SelectObject(hDC, pm.Font(eFont));
  const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
  const COLORREF clrOld = ::SetTextColor(hDC, pm.GetColor(COLOR_BTNTEXT));
  ::TextOutA(hDC, x, y, text, static_cast<int>(std::strlen(text)));
  ::SetTextColor(hDC, clrOld);
  ::SetBkMode(hDC, nOldMode);
  ::SelectObject(hDC, hOld);
}

// Probes from an earlier call are dropped first, so the vector can be reused. The background has
// to come before everything else because it covers the whole canvas.
void PaintGallery(CExtPaintManager& pm, DibCanvas& canvas, std::vector<Probe>& probes) {
  CDC& dc = canvas.Dc();
  probes.clear();
  const RECT rcAll{0, 0, canvas.width(), canvas.height()};
  pm.FillDockerBackground(true, dc, rcAll, rcAll);
  probes.push_back({"docker_left", 1, 1, 0});
  probes.push_back({"docker_far", 700, 1, 0});

  char title[160];
  // Class name, theme and scheme come from pm, but the visual-styles state and the colour depth
  // come from the global holder. snprintf cuts a longer title to 159 characters.
  std::snprintf(title, sizeof(title), "%s (theme %d), visual styles %s, scheme %d, %d bpp",
                pm.GetRuntimeClass()->m_lpszClassName, pm.GetThemeId(),
                g_PaintManager.System().IsAppThemedApi() ? "on" : "off", pm.GetXpColorScheme(),
                g_PaintManager.System().ScreenBitsPerPixel());
  GalleryLabel(pm, dc, 8, 6, title, CExtPaintManager::kFontBold);

  ColorRows(pm, dc, 8, 28, probes);

  // The twelve blended brushes.
  int y = 190;
  GalleryLabel(pm, dc, 8, y + 2, "brushes", CExtPaintManager::kFontNormal);
  for (int i = 0; i < CExtPaintManager::kBlendBrushCount; ++i) {
    // Cells are 28 wide on a 30-pixel step: brush 2 covers x 120 to 147 and is probed at (125,
    // 195).
    const RECT rc{60 + i * 30, y, 60 + i * 30 + 28, y + 20};
    ::FillRect(dc.GetSafeHdc(), &rc, pm.BlendBrush(i));
    probes.push_back({"brush" + std::to_string(i), rc.left + 5, rc.top + 5, 0});
  }

  // Backgrounds: the bar gradient, the toolbar gradient both ways, the
  // docker fill of a wide rectangle.
  y = 220;
  GalleryLabel(pm, dc, 8, y, "bar", CExtPaintManager::kFontNormal);
  pm.PaintBarBackgroundGradient(dc, nullptr, 0, RECT{60, y, 200, y + 40});
  probes.push_back({"bar_top", 100, y, 0});
  // The rectangle excludes its bottom edge, so y + 39 is the last row of the 40-pixel band.
  probes.push_back({"bar_bottom", 100, y + 39, 0});
  pm.PaintToolbarGradient(dc, RECT{210, y, 350, y + 40}, true, nullptr, 0, COLORREF(-1), COLORREF(-1));
  pm.PaintToolbarGradient(dc, RECT{360, y, 500, y + 40}, false, nullptr, 0, COLORREF(-1), COLORREF(-1));
  PaintThreeColorGradientRect(dc, RECT{510, y, 740, y + 40}, pm.GetColor(kExt2003ClrGradientLight),
                              pm.GetColor(kExt2003ClrGradientMid), pm.GetColor(kExt2003ClrGradientDark), true, 2, 5,
                              256);
  y = 270;
  GalleryLabel(pm, dc, 8, y, "docker", CExtPaintManager::kFontNormal);
  pm.FillDockerBackground(true, dc, RECT{60, y, 746, y + 24}, RECT{60, y, 746, y + 24});
  probes.push_back({"docker_band_left", 60, y + 10, 0});
  // The two probes sit in the first column, 60, and the last, 745, so a fill that changes from
  // left to right shows up in them.
  probes.push_back({"docker_band_right", 745, y + 10, 0});

  // Fonts.
  y = 305;
  const struct {
    CExtPaintManager::EFont eFont;
    const char* text;
  } fonts[] = {{CExtPaintManager::kFontNormal, "Normal: File Edit View"},
               {CExtPaintManager::kFontBold, "Bold: Orvo5"},
               {CExtPaintManager::kFontBar, "Bar caption: Friends"},
               {CExtPaintManager::kFontGlyph, "0123456789tuvw"}};
  for (const auto& f : fonts) {
    GalleryLabel(pm, dc, 60, y, f.text, f.eFont);
    y += 20;
  }
  GalleryLabel(pm, dc, 460, 470, "Turned", CExtPaintManager::kFontNormal90);

  // Glyphs: the sub-menu arrow (12 x 16) and a turned copy, in the text colour.
  static const UINT kArrow[12 * 16] = {
#define R0 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
      R0, R0, R0,
      0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0,  //
      0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0,  //
      0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0,  //
      0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0,  //
      0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0,  //
      0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1,  //
      0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0,  //
      0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0,  //
      0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0,  //
      0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0,  //
      0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0,  //
      R0, R0,
#undef R0
  };
  // The size must match the table: 3 blank, 11 arrow and 2 blank rows make 16 rows of 12 values.
  const CExtPaintManager::Glyph arrow(12, 16, 2, kArrow);
  const CExtPaintManager::Glyph arrowDown(arrow, 90);
  // The glyph values index this array: 1 is the button-text colour, and 0 stands for the pixels
  // outside the arrow.
  const COLORREF colors[] = {0, pm.GetColor(COLOR_BTNTEXT)};
  y = 400;
  GalleryLabel(pm, dc, 8, y, "glyphs", CExtPaintManager::kFontNormal);
  pm.PaintGlyph(dc, 60, y, arrow, colors);
  pm.PaintGlyphCentered(dc, RECT{120, y + 30, 80, y}, arrowDown, colors);
  // The widest arrow row is the sixth, which is row 8 after the three blank ones, and its last set
  // pixel is in column 11. That puts the probe at (71, 408).
  probes.push_back({"glyph_tip", 60 + 11, y + 8, 0});
  probes.push_back({"glyph_clear", 60 + 1, y + 1, 0});

  // The R1 skins, as loaded.
  if (pm.IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_Impl))) {
    // The IsKindOf test above is what makes this static_cast valid.
    auto& o = static_cast<CExtPaintManagerOffice2007_Impl&>(pm);
    y = 440;
    GalleryLabel(pm, dc, 8, y, "skins", CExtPaintManager::kFontNormal);
    int x = 60;
    const CExtBitmap* frames[] = {&o.m_bmpNcFrameActive, &o.m_bmpNcGlyphMinimize, &o.m_bmpNcGlyphMaximize,
                                  &o.m_bmpNcGlyphRestore, &o.m_bmpNcGlyphClose, &o.m_bmpNcButtonBkHover,
                                  &o.m_bmpNcButtonBkPressed};
    for (const CExtBitmap* p : frames) {
      // An empty bitmap is skipped before x moves, so it leaves no gap in the row.
      if (p->IsEmpty()) continue;
      const CSize size = p->GetSize();
      // Limits the drawn width to 200 pixels while the source rectangle keeps the full width. A
      // 300-pixel bitmap is squeezed into 200, and the next one starts 206 further on. The height
      // is not limited.
      const int cx = size.cx > 200 ? 200 : size.cx;
      p->AlphaBlendRects(dc.GetSafeHdc(), RECT{x, y, x + cx, y + size.cy}, RECT{0, 0, size.cx, size.cy}, 255);
      x += cx + 6;
    }
    for (UINT nId : {29041u, 29086u, 29052u, 29076u, 29088u, 29089u, 29084u}) {
      // An id may have no skin, so null is passed over like an empty bitmap.
      const CExtBitmap* p = o.Skin(nId);
      if (p == nullptr || p->IsEmpty()) continue;
      const CSize size = p->GetSize();
      p->AlphaBlendRects(dc.GetSafeHdc(), RECT{x, y, x + size.cx, y + size.cy}, RECT{0, 0, size.cx, size.cy}, 255);
      x += size.cx + 6;
    }
  }

  // Must stay after the last paint call, or a probe would miss what is drawn over it later.
  for (Probe& p : probes) p.clr = canvas.Color(p.x, p.y);
}

// Keeps the order in which the probes were recorded. The arrow tip gives "glyph_tip 71 408"
// followed by red, green and blue as decimals from 0 to 255.
std::string ProbeText(const std::vector<Probe>& probes) {
  std::string out;
  for (const Probe& p : probes) {
    char line[128];
    std::snprintf(line, sizeof(line), "%s %d %d %d %d %d\n", p.name.c_str(), p.x, p.y, GetRValue(p.clr),
                  GetGValue(p.clr), GetBValue(p.clr));
    out += line;
  }
  return out;
}

bool WriteGallery(const Look& look, const std::string& strPathBase, std::vector<Probe>& probes) {
  CExtPaintManager* pm = InstallLook(look);
  DibCanvas canvas(kGalleryWidth, kGalleryHeight);
  PaintGallery(*pm, canvas, probes);
  const std::string text = ProbeText(probes);
  const bool bPng = canvas.SavePng(strPathBase + ".png");
  // WriteFile stands on the left of && so that the probe file is written even when the PNG could
  // not be saved.
  return orvo::test::WriteFile(strPathBase + ".probes.txt", text.data(), text.size()) && bPng;
}

int WriteAllPages(const std::string& strFolder) {
  int nFailures = 0;
  // Takes a result that is already known, so one failed page does not keep the later ones from
  // being written.
  auto check = [&nFailures](bool bWritten, const std::string& path) {
    if (bWritten) return;
    std::fprintf(stderr, "gallery: cannot write %s\n", path.c_str());
    ++nFailures;
  };
  // A hidden button for the painters that want an asking window.
  CButton button;
  // WS_POPUP lets the window exist without a parent, and leaving out WS_VISIBLE keeps it off the
  // screen.
  button.Create("Button", WS_POPUP | BS_AUTOCHECKBOX, RECT{0, 0, 100, 24}, nullptr, 0);
  for (const Look& look : kLooks) {
    std::vector<Probe> probes;
    const std::string base = strFolder + "/pm_" + look.name;
    check(WriteGallery(look, base, probes), base);
    // Fetched afresh in each pass, since the manager of the previous look may no longer be the
    // current one.
    CExtPaintManager& pm = *CurrentPaintManager();
    const std::string suffix = std::string("_") + look.name;
    check(WriteButtonsGallery(pm, &button, strFolder + "/pm_buttons" + suffix), "pm_buttons" + suffix);
    check(WriteFramesGallery(pm, &button, strFolder + "/pm_frames" + suffix), "pm_frames" + suffix);
    check(WriteBarsGallery(pm, strFolder + "/pm_bars" + suffix), "pm_bars" + suffix);
    check(WriteMenusGallery(pm, strFolder + "/pm_menus" + suffix), "pm_menus" + suffix);
    check(WriteMarkersGallery(pm, strFolder + "/pm_markers" + suffix), "pm_markers" + suffix);
    check(WriteScrollBarsGallery(pm, strFolder + "/pm_scrollbars" + suffix), "pm_scrollbars" + suffix);
  }
  // The window has to last through the loop, because the button and frame pages of each look
  // receive it.
  button.DestroyWindow();
  return nFailures;
}

}  // namespace pmtest
