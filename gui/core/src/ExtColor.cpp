/*
 * Converts colours between RGB and hue, lightness and saturation, and adjusts or blends them. All
 * three components run from 0 to 1, hue included. AdjustColorHls converts, shifts each component
 * and converts back, while MixColors works directly on the RGB bytes. Mind the argument order:
 * RgbToHls returns saturation before lightness, but HlsToRgb takes lightness first.
 */
#include "ExtColor.h"

#include <algorithm>

void RgbToHls(COLORREF clr, double& fHue, double& fSaturation, double& fLightness) {
  const double r = GetRValue(clr) / 255.0;
  const double g = GetGValue(clr) / 255.0;
  const double b = GetBValue(clr) / 255.0;
  const double fMax = std::max(r, std::max(g, b));
  const double fMin = std::min(r, std::min(g, b));
  fLightness = (fMax + fMin) / 2.0;
  // A grey has no hue, and leaving here also avoids dividing by a zero difference.
  if (fMax == fMin) {
    fHue = fSaturation = 0.0;
    return;
  }
  const double d = fMax - fMin;
  fSaturation = (fLightness < 0.5) ? d / (fMax + fMin) : d / (2.0 - fMax - fMin);
  if (r == fMax)
    fHue = (g - b) / d;
  else if (g == fMax)
    fHue = 2.0 + (b - r) / d;
  else
    fHue = 4.0 + (r - g) / d;
  fHue /= 6.0;
  // Magenta (255, 0, 255) gives -1 / 6, which wraps to about 0.833.
  if (fHue < 0.0) fHue += 1.0;
}

namespace {

// One wrap step is enough, as a hue in 0..1 moved by a third stays between -1/3 and 4/3.
double HueToChannel(double m1, double m2, double t) {
  if (t < 0.0) t += 1.0;
  if (t > 1.0) t -= 1.0;
  if (6.0 * t < 1.0) return m1 + (m2 - m1) * 6.0 * t;
  if (2.0 * t < 1.0) return m2;
  if (3.0 * t < 2.0) return m1 + (m2 - m1) * (2.0 / 3.0 - t) * 6.0;
  return m1;
}

BYTE ToByte(double v) {
  // Truncation toward zero as the library always did; values outside 0..1
  // (out-of-range input) are kept to a byte rather than wrapped.
  const double scaled = v * 255.0;
  // Written as a negation so that NaN also gives 0.
  if (!(scaled > 0.0)) return 0;
  if (scaled >= 255.0) return 255;
  return static_cast<BYTE>(scaled);
}

}  // namespace

COLORREF HlsToRgb(double fHue, double fLightness, double fSaturation) {
  if (fSaturation == 0.0) {
    const BYTE grey = ToByte(fLightness);
    return RGB(grey, grey, grey);
  }
  const double m2 = (fLightness <= 0.5) ? fLightness * (1.0 + fSaturation)
                                        : fLightness + fSaturation - fLightness * fSaturation;
  const double m1 = 2.0 * fLightness - m2;
  return RGB(ToByte(HueToChannel(m1, m2, fHue + 1.0 / 3.0)), ToByte(HueToChannel(m1, m2, fHue)),
             ToByte(HueToChannel(m1, m2, fHue - 1.0 / 3.0)));
}

// Moves by a share of the remaining room: 0.4 becomes 0.7 with a change of 0.5, and 0.2 with -0.5.
double ExtAdjustComponent(double fValue, double fChange) {
  if (fChange > 0.0)
    fValue = fValue + fChange * (1.0 - fValue);
  else if (fChange < 0.0)
    fValue = fValue * (1.0 + fChange);
  return std::clamp(fValue, 0.0, 1.0);
}

COLORREF AdjustColorHls(COLORREF clr, double fHueChange, double fLightnessChange, double fSaturationChange) {
  double h = 0.0, s = 0.0, l = 0.0;
  RgbToHls(clr, h, s, l);
  h = ExtAdjustComponent(h, fHueChange);
  l = ExtAdjustComponent(l, fLightnessChange);
  s = ExtAdjustComponent(s, fSaturationChange);
  return HlsToRgb(h, l, s);
}

COLORREF MixColors(COLORREF clrA, COLORREF clrB, int nPartOfA) {
  // Below 100 the part is a percentage, from 100 up it is in thousandths: 50 means half, but 100
  // means a tenth.
  const int nScale = (nPartOfA < 100) ? 100 : 1000;
  // A part outside 0..scale would give negative weights and channels outside
  // a byte; callers mean "all of A" or "all of B" by such values.
  const int nPart = std::clamp(nPartOfA, 0, nScale);
  // Adding half the scale rounds to nearest: 255 and 0 at 50 give 12800 / 100 = 128.
  auto mix = [&](int a, int b) { return static_cast<BYTE>((a * nPart + b * (nScale - nPart) + nScale / 2) / nScale); };
  return RGB(mix(GetRValue(clrA), GetRValue(clrB)), mix(GetGValue(clrA), GetGValue(clrB)),
             mix(GetBValue(clrA), GetBValue(clrB)));
}
