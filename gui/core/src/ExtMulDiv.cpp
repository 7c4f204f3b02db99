/*
 * Computes a * b / c in 64 bits, rounded to nearest, with -1 for a zero divisor or a result
 * outside int.
 */
#include "ExtMulDiv.h"

#include <cstdint>
#include <limits>

int ExtMulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t p = static_cast<std::int64_t>(a) * b;
  const bool bNegative = (p < 0) != (c < 0);
  const std::int64_t ap = p < 0 ? -p : p, ac = c < 0 ? -static_cast<std::int64_t>(c) : c;
  // Works on magnitudes so halves round away from zero: -7 * 1 / 2 gives (7 + 1) / 2 = 4, then -4.
  std::int64_t q = (ap + ac / 2) / ac;
  if (bNegative) q = -q;
  if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(q);
}
