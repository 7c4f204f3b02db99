/*
 * Turns a window placement into six comma-separated decimals and back: four coordinates, show
 * command and flags. Parsing is all or nothing, as the output is written only after the checks
 * have passed.
 */
#include "ExtPlacementText.h"

namespace {

constexpr long kCoordMin = -32768, kCoordMax = 32767;

// One decimal integer after optional blanks, as "%d" reads it; no more
// than nine digits, so it never overflows.
bool ReadInt(const char*& p, long& nValue) {
  while (*p == ' ' || *p == '\t') ++p;
  bool bNegative = false;
  // At most one sign is taken; a second one fails the digit test below.
  if (*p == '-' || *p == '+') bNegative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  nValue = 0;
  for (int nDigits = 0; *p >= '0' && *p <= '9'; ++p, ++nDigits) {
    // A tenth digit fails even when the number starts with zeros.
    if (nDigits == 9) return false;
    nValue = nValue * 10 + (*p - '0');
  }
  if (bNegative) nValue = -nValue;
  return true;
}

bool InRange(long n) { return n >= kCoordMin && n <= kCoordMax; }

}  // namespace

CString ExtPlacementFormat(const ExtPlacementValues& v) {
  CString strText;
  strText.Format("%d,%d,%d,%d,%d,%d", v.nLeft, v.nTop, v.nRight, v.nBottom, v.nShowCmd, v.nFlags);
  return strText;
}

bool ExtPlacementParse(LPCTSTR lpszText, ExtPlacementValues& values) {
  if (lpszText == nullptr) return false;
  long n[6];
  const char* p = lpszText;
  for (int i = 0; i < 6; ++i) {
    // The comma must directly follow the number before it; blanks are accepted only after it.
    if (i > 0 && *p++ != ',') return false;
    if (!ReadInt(p, n[i])) return false;
  }
  if (n[4] < 1 || n[4] > 3) return false;  // SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED
  for (int i = 0; i < 4; ++i)
    if (!InRange(n[i])) return false;
  // Rejects an empty or inverted rectangle, so the width and height are at least 1.
  if (n[2] <= n[0] || n[3] <= n[1]) return false;
  values.nLeft = static_cast<int>(n[0]);
  values.nTop = static_cast<int>(n[1]);
  values.nRight = static_cast<int>(n[2]);
  values.nBottom = static_cast<int>(n[3]);
  values.nShowCmd = static_cast<int>(n[4]);
  // The flags have no range check beyond the nine digits ReadInt accepts.
  values.nFlags = static_cast<int>(n[5]);
  return true;
}
