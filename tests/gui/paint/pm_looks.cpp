/*
 * Creates a paint manager from a look's run-time class, installs it, and turns what its getters
 * report into text. DumpPaintManager goes through colours, brushes, fonts, metrics and the
 * holder's OS flags in a fixed order and hands each value to Line, which appends one CSV row to
 * the same string. The header row is left to the caller, as pmdump does. DibCanvas lends the test
 * kit's DC to a CDC for as long as the canvas lives.
 */
#include "pm_looks.h"

#include <cstdio>
#include <cstring>

#include "ExtPmHolder.h"

namespace pmtest {

// The tests and the benchmark pick looks by index (0, 1, 2 and 4), so the order matters as much as
// the names.
const Look kLooks[5] = {
    {"classic", RUNTIME_CLASS(CExtPaintManager)},
    {"xp", RUNTIME_CLASS(CExtPaintManagerXP)},
    {"office2003", RUNTIME_CLASS(CExtPaintManagerOffice2003)},
    {"office2007", RUNTIME_CLASS(CExtPaintManagerOffice2007_Impl)},
    {"office2007r1", RUNTIME_CLASS(CExtPaintManagerOffice2007_R1)},
};

// The new object goes to the holder, and callers use the returned pointer without deleting it.
CExtPaintManager* InstallLook(const Look& look) {
  CExtPaintManager* pm = static_cast<CExtPaintManager*>(look.pClass->CreateObject());
  InstallPaintManager(pm);
  return pm;
}

// A COLORREF keeps red in its low byte, so 0x0080FF gives "255 128 0". COLORREF(-1) reads the same
// as white.
std::string RgbText(COLORREF clr) {
  char sz[32];
  std::snprintf(sz, sizeof(sz), "%d %d %d", GetRValue(clr), GetGValue(clr), GetBValue(clr));
  return sz;
}

namespace {

void Line(std::string& out, const char* lpszLook, const char* lpszSection, const std::string& key,
          const std::string& value) {
  out += lpszLook;
  out += ',';
  out += lpszSection;
  out += ',';
  out += key;
  out += ',';
  out += value;
  out += '\n';
}

// A null or unreadable handle gives "none"; a hatched brush, style 2, gives "style 2".
std::string BrushText(HBRUSH hBrush) {
  LOGBRUSH lb;
  std::memset(&lb, 0, sizeof(lb));
  if (hBrush == NULL || ::GetObject(hBrush, sizeof(lb), &lb) == 0) return "none";
  if (lb.lbStyle == BS_SOLID) return RgbText(lb.lbColor);
  return lb.lbStyle == BS_PATTERN ? "pattern" : "style " + std::to_string(lb.lbStyle);
}

}  // namespace

std::string DumpPaintManager(CExtPaintManager& pm, const char* lpszLook) {
  std::string out;
  Line(out, lpszLook, "theme", "id", std::to_string(pm.GetThemeId()));
  Line(out, lpszLook, "theme", "class", pm.GetRuntimeClass()->m_lpszClassName);
  // Both ends belong to a range, so the first one gives 61 rows.
  struct Range {
    int nFirst, nLast;
  } const ranges[] = {{0, 60},
                      {kExtClrFirstRole, kExtClrLastClassicRole},
                      {kExtXpClrFirstRole, kExtXpClrLastRole},
                      {kExt2003ClrFirstRole, kExt2003ClrLastRole}};
  for (const Range& r : ranges)
    for (int nId = r.nFirst; nId <= r.nLast; ++nId) Line(out, lpszLook, "color", std::to_string(nId), RgbText(pm.GetColor(nId)));
  for (int i = 0; i < CExtPaintManager::kBlendBrushCount; ++i)
    Line(out, lpszLook, "brush", std::to_string(i), BrushText(pm.BlendBrush(i)));
  for (int i = 0; i < CExtPaintManager::kFontCount; ++i) {
    LOGFONT lf;
    std::memset(&lf, 0, sizeof(lf));
    CFont& font = pm.Font(static_cast<CExtPaintManager::EFont>(i));
    std::string value = "none";
    if (font.GetSafeHandle() != NULL && font.GetLogFont(&lf) != 0) {
      // A face name has at most 31 characters, so the whole text stays near 70 and fits.
      char sz[128];
      std::snprintf(sz, sizeof(sz), "%s %ld %ld %ld %d", lf.lfFaceName, static_cast<long>(lf.lfHeight),
                    static_cast<long>(lf.lfWeight), static_cast<long>(lf.lfEscapement), lf.lfCharSet);
      value = sz;
    }
    Line(out, lpszLook, "font", std::to_string(i), value);
  }
  Line(out, lpszLook, "metric", "menu_row_extra", std::to_string(pm.GetMenuRowExtraSpace()));
  Line(out, lpszLook, "metric", "look_value", std::to_string(pm.GetLookValue()));
  Line(out, lpszLook, "metric", "themed_scheme", std::to_string(pm.IsThemedScheme() ? 1 : 0));
  Line(out, lpszLook, "metric", "xp_scheme", std::to_string(pm.GetXpColorScheme()));
  Line(out, lpszLook, "metric", "table_size", std::to_string(pm.LookColors().Table().GetSize()));
  // These flags come from the global holder, not from pm.
  const PaintManagerHolder& h = g_PaintManager;
  const struct {
    const char* name;
    bool value;
  } flags[] = {{"win9x", h.m_bIsWin9x},         {"winnt", h.m_bIsWinNT},
               {"win2000orlater", h.m_bIsWin2000orLater}, {"winxporlater", h.m_bIsWinXPorLater},
               {"app_themed", h.m_bIsAppThemed},  {"gradient_fill", h.m_pfnGradientFill != nullptr},
               {"alpha_blend", h.m_pfnAlphaBlend != nullptr}, {"uxtheme_is_app_themed", h.m_UxTheme.IsAppThemed()}};
  for (const auto& f : flags) Line(out, lpszLook, "os", f.name, f.value ? "1" : "0");
  Line(out, lpszLook, "os", "description", static_cast<LPCTSTR>(h.m_strOsVer));
  return out;
}

DibCanvas::DibCanvas(int cx, int cy, COLORREF clrFill) : orvo::test::DibCanvas(cx, cy) {
  if (ok()) m_dc.Attach(dc());
  Fill(clrFill);
}

// The DC belongs to the base class. CDC's destructor would delete a DC still attached, so it is
// released before m_dc goes.
DibCanvas::~DibCanvas() { m_dc.Detach(); }

}  // namespace pmtest
