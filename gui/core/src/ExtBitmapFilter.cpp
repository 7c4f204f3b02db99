/*
 * Computes the weights with which source pixels are blended when a line of an image is resampled
 * to another length. A filter's type selects its curve in Process and its row in the table of
 * defaults. ExtWeightsTable samples that curve around each destination pixel and keeps the source
 * range and its weights. The filter must be fully set up before the table is built, because later
 * changes to it do not reach the stored weights.
 */
#include "ExtBitmapFilter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct FilterTableRow {
  const char* name;
  double defaultWidth;
  // Tells whether Process reads the width. Even where it does not, the width still decides how
  // many source pixels ExtWeightsTable looks at.
  bool usesWidth;
};

// Indexed by the filter type.
const FilterTableRow kFilterTable[] = {
    {"Box", 0.5, true},         {"Linear", 1.0, false},   {"Bilinear", 1.0, true},
    {"Hermite", 1.0, false},    {"Sinc", 1.0, false},     {"Catmull-Rom", 2.0, false},
    {"B-Spline", 2.0, false},   {"Blackman", 0.5, true},  {"Lanczos", 3.0, true},
    {"Quadratic", 1.0, false},  {"Gaussian", 3.0, true},  {"Hamming", 0.5, true},
    {"Bicubic", 2.0, false},
};
constexpr DWORD kFilterTypeCount = sizeof(kFilterTable) / sizeof(kFilterTable[0]);

const double kSqrt2Pi = std::sqrt(2.0 * kPi);

// The limit at zero is given directly, as the formula would divide zero by zero.
double Sinc(double x) {
  if (x == 0.0) return 1.0;
  const double a = kPi * x;
  return std::sin(a) / a;
}

}  // namespace

// Takes at most kParmCount parameters and leaves the rest at zero.
CExtBitmap::Filter::Filter(DWORD nType, const double* pParms, int nParmCount) : m_nType(nType), m_fWidth(1.0) {
  std::fill(m_arrParms, m_arrParms + kParmCount, 0.0);
  int nTaken = 0;
  if (pParms != nullptr && nParmCount > 0) {
    nTaken = std::min(nParmCount, kParmCount);
    std::copy(pParms, pParms + nTaken, m_arrParms);
  }
  m_fWidth = DefaultWidthOf(nType);
  if (nType == bicubic) {
    // Mitchell-Netravali's family: B and C default to 1/3 each, and the
    // seven polynomial coefficients are derived once from them.
    if (nTaken < 2) m_arrParms[0] = m_arrParms[1] = 1.0 / 3.0;
    const double B = m_arrParms[0];
    const double C = m_arrParms[1];
    // With B = C = 1/3 the first piece starts at 8/9, and both pieces meet at distance 1 with the
    // value 1/18.
    m_arrParms[2] = (6.0 - 2.0 * B) / 6.0;
    m_arrParms[3] = (12.0 * B + 6.0 * C - 18.0) / 6.0;
    m_arrParms[4] = (12.0 - 9.0 * B - 6.0 * C) / 6.0;
    m_arrParms[5] = (8.0 * B + 24.0 * C) / 6.0;
    m_arrParms[6] = (-12.0 * B - 48.0 * C) / 6.0;
    m_arrParms[7] = (6.0 * B + 30.0 * C) / 6.0;
    m_arrParms[8] = (-B - 6.0 * C) / 6.0;
  }
}

CExtBitmap::Filter::~Filter() = default;

// Returns the curve's height at a signed distance from the centre, in source pixels when
// enlarging. The heights need not add up to 1, since ExtWeightsTable divides by their sum. An
// unknown type gives 0 everywhere.
double CExtBitmap::Filter::Process(double x) const {
  const double ax = std::fabs(x);
  const double w = m_fWidth;
  switch (m_nType) {
    case box:
      return ax <= w ? 1.0 : 0.0;
    case linear:
      if (x >= -1.0 && x < 0.0) return 1.0 + x;
      if (x >= 0.0 && x < 1.0) return 1.0 - x;
      return 0.0;
    case bilinear:
      return ax < w ? w - ax : 0.0;
    case hermite:
      return ax < 1.0 ? (2.0 * ax - 3.0) * ax * ax + 1.0 : 0.0;
    case sinc:
      // The curve itself has no end; only the window in ExtWeightsTable cuts it off.
      return Sinc(x);
    case catmull_rom:
      if (ax < 1.0) return 0.5 * (3.0 * ax * ax * ax - 5.0 * x * x + 2.0);
      if (ax < 2.0) return 0.5 * (-ax * ax * ax + 5.0 * x * x - 8.0 * ax + 4.0);
      return 0.0;
    case b_spline:
      if (ax < 1.0) return (3.0 * ax * ax * ax - 6.0 * x * x + 4.0) / 6.0;
      if (ax < 2.0) {
        const double t = 2.0 - ax;
        return t * t * t / 6.0;
      }
      return 0.0;
    case blackman:
      if (ax > w) return 0.0;
      return 0.42 + 0.5 * std::cos(2.0 * kPi * x / (2.0 * w)) + 0.08 * std::cos(4.0 * kPi * x / (2.0 * w));
    case lanczos:
      // The test ax < w also keeps the division sound, because it cannot hold for a width of zero.
      return ax < w ? Sinc(ax) * Sinc(ax / w) : 0.0;
    case quadratic:
      if (x >= -1.5 && x < -0.5) return 0.5 * (x + 1.5) * (x + 1.5);
      if (x >= -0.5 && x < 0.5) return 0.75 - x * x;
      if (x >= 0.5 && x < 1.5) return 0.5 * (x - 1.5) * (x - 1.5);
      return 0.0;
    case gaussian:
      // The width only cuts the tails and does not make the bell broader.
      return ax <= w ? std::exp(-x * x / 2.0) / kSqrt2Pi : 0.0;
    case hamming:
      if (ax > w) return 0.0;
      if (x == 0.0) return 1.0 * (0.54 + 0.46);
      return Sinc(x) * (0.54 + 0.46 * std::cos(2.0 * kPi * x));
    case bicubic:
      if (ax < 1.0) return m_arrParms[2] + m_arrParms[3] * x * x + m_arrParms[4] * ax * ax * ax;
      if (ax < 2.0)
        return m_arrParms[5] + m_arrParms[6] * ax + m_arrParms[7] * x * x + m_arrParms[8] * ax * ax * ax;
      return 0.0;
    default:
      return 0.0;
  }
}

DWORD CExtBitmap::Filter::GetType() const { return m_nType; }
// Width and parameters stay as they were, so ResetWidth has to follow where the new type's default
// width is wanted. The bicubic coefficients are derived in the constructor alone.
void CExtBitmap::Filter::SetType(DWORD nType) { m_nType = nType; }
double CExtBitmap::Filter::GetWidth() const { return m_fWidth; }
void CExtBitmap::Filter::SetWidth(double fWidth) { m_fWidth = fWidth; }
void CExtBitmap::Filter::ResetWidth() { m_fWidth = DefaultWidthOf(m_nType); }
bool CExtBitmap::Filter::IsWidthUsed() const { return WidthUsedBy(m_nType); }
int CExtBitmap::Filter::GetParmCount() const { return kParmCount; }

double CExtBitmap::Filter::GetParm(int i) const {
  return (i >= 0 && i < kParmCount) ? m_arrParms[i] : 0.0;
}

void CExtBitmap::Filter::SetParm(int i, double fValue) {
  if (i >= 0 && i < kParmCount) m_arrParms[i] = fValue;
}

const char* CExtBitmap::Filter::GetName() const { return NameOf(m_nType); }

double CExtBitmap::Filter::DefaultWidthOf(DWORD nType) {
  return nType < kFilterTypeCount ? kFilterTable[nType].defaultWidth : 1.0;
}

bool CExtBitmap::Filter::WidthUsedBy(DWORD nType) {
  return nType < kFilterTypeCount && kFilterTable[nType].usesWidth;
}

const char* CExtBitmap::Filter::NameOf(DWORD nType) {
  return nType < kFilterTypeCount ? kFilterTable[nType].name : "";
}

// Builds one entry per destination pixel. The source length is a divisor and must not be zero.
ExtWeightsTable::ExtWeightsTable(const CExtBitmap::Filter& filter, unsigned nSrcLength, unsigned nDstLength) {
  const double scale = static_cast<double>(nDstLength) / static_cast<double>(nSrcLength);
  double width = filter.GetWidth();
  // Written as a negation so that NaN, which fails every comparison, also becomes 0.
  if (!(width >= 0.0)) width = 0.0;
  width = std::min(width, 1e9);
  double fscale = 1.0;
  // When shrinking, the curve is stretched so that every source pixel can count: from 100 to 50
  // pixels the scale is 0.5 and a width of 1 becomes 2. When enlarging it stays as it is.
  if (scale < 1.0) {
    width = width / scale;
    fscale = scale;
  }
  // A nonsensical width (negative, NaN, or so large that the window would
  // not fit in memory) must not size the table: the source length bounds
  // every useful window.
  double window = 2.0 * std::ceil(width) + 1.0;
  if (!(window >= 1.0)) window = 1.0;
  window = std::min(window, static_cast<double>(nSrcLength) + 2.0);
  m_nWindowSize = static_cast<int>(window);

  m_entries.resize(nDstLength);
  const int S = static_cast<int>(nSrcLength);
  for (unsigned u = 0; u < nDstLength; ++u) {
    Entry& e = m_entries[u];
    // Maps the middle of a destination pixel to source coordinates. At scale 0.5 pixel 0 is
    // centred on 0.5, halfway between source pixels 0 and 1, and pixel 1 on 2.5.
    const double center = u / scale + (0.5 / scale - 0.5);
    int left = static_cast<int>(std::max(0.0, std::floor(center - width)));
    int right = static_cast<int>(std::min(std::ceil(center + width), static_cast<double>(S - 1)));
    // Rounding outwards at both ends can give one index too many: centre 2.5 and width 2 span 0 to
    // 5, six pixels for a window of five, so left moves to 1.
    if (right - left + 1 > m_nWindowSize) {
      if (left < S)
        ++left;
      else
        --right;
    }
    e.left = left;
    e.right = right;
    // An empty range still gets one entry of weight 0, so that left, right and the weights agree
    // in length.
    if (right < left) {
      e.right = left;
      e.weights.assign(1, 0.0);
      continue;
    }
    e.weights.resize(static_cast<std::size_t>(right - left + 1));
    double sum = 0.0;
    for (int i = left; i <= right; ++i) {
      const double w = fscale * filter.Process(fscale * (center - i));
      e.weights[static_cast<std::size_t>(i - left)] = w;
      sum += w;
    }
    // Dividing by the sum keeps brightness level where the window is cut at the image's edge.
    // Bilinear at scale 0.5 gives pixel 0 the weights 0.375, 0.375, 0.125 and 0, which sum to
    // 0.875; they become 3/7, 3/7 and 1/7, and the trailing zero is dropped. A sum of zero or less
    // is left undivided.
    if (sum > 0.0 && sum != 1.0) {
      for (double& w : e.weights) w /= sum;
      while (e.right > e.left && e.weights[static_cast<std::size_t>(e.right - e.left)] == 0.0) {
        e.weights.pop_back();
        --e.right;
      }
    }
  }
}
