// The system's MulDiv without the system: a * b / c rounded to the nearest
// integer, halves away from zero (by magnitude, whatever the signs), and -1
// when c is 0 or the result does not fit in 32 bits. Layout, glyph, colour
// and shadow arithmetic of every layer use it, so that a pure computation
// tested natively answers what the Windows build's GDI code would.
//
// Functions in this file: ExtMulDiv.
#ifndef ORVO_GUI_EXTMULDIV_H
#define ORVO_GUI_EXTMULDIV_H

int ExtMulDiv(int a, int b, int c);

#endif  // ORVO_GUI_EXTMULDIV_H
