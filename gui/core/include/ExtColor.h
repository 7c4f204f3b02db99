// Colour helpers of the GUI library: conversions between COLORREF (red in
// the low byte) and hue, lightness and saturation (doubles 0..1), a shift of
// a colour in HLS space and the mixing of two colours. The paint managers
// derive their shades of the system colours with them.
#ifndef ORVO_GUI_EXTCOLOR_H
#define ORVO_GUI_EXTCOLOR_H

#include "ExtGdiTypes.h"

void RgbToHls(COLORREF clr, double& fHue, double& fSaturation, double& fLightness);
// Each channel is truncated toward zero, not rounded.
COLORREF HlsToRgb(double fHue, double fLightness, double fSaturation);
// Each change lies in -1..1: positive moves the component toward 1 by that
// part of the distance, negative toward 0.
COLORREF AdjustColorHls(COLORREF clr, double fHueChange, double fLightnessChange, double fSaturationChange);
// nPartOfA below 100 counts per cent, from 100 on per mille.
COLORREF MixColors(COLORREF clrA, COLORREF clrB, int nPartOfA);

// One HLS component moved by a change as AdjustColorHls does, kept to 0..1.
double ExtAdjustComponent(double fValue, double fChange);

#endif  // ORVO_GUI_EXTCOLOR_H
