// CExtBitmap::Filter: the resampling kernel of CExtBitmap::Scale, one of
// thirteen types with a support width and ten numeric parameters; and the
// weights table that one resampling pass builds from it.
#ifndef ORVO_GUI_EXTBITMAPFILTER_H
#define ORVO_GUI_EXTBITMAPFILTER_H

#include <vector>

#include "ExtBitmap.h"

class CExtBitmap::Filter {
 public:
  enum e_filter_type_t : DWORD {
    box = 0,
    linear = 1,
    bilinear = 2,
    hermite = 3,
    sinc = 4,
    catmull_rom = 5,
    b_spline = 6,
    blackman = 7,
    lanczos = 8,
    quadratic = 9,
    gaussian = 10,
    hamming = 11,
    bicubic = 12,
  };
  static constexpr int kParmCount = 10;

  explicit Filter(DWORD nType = box, const double* pParms = nullptr, int nParmCount = 0);
  virtual ~Filter();

  virtual double Process(double x) const;
  virtual DWORD GetType() const;
  virtual void SetType(DWORD nType);
  virtual double GetWidth() const;
  virtual void SetWidth(double fWidth);
  virtual void ResetWidth();
  virtual bool IsWidthUsed() const;
  virtual int GetParmCount() const;
  virtual double GetParm(int i) const;
  virtual void SetParm(int i, double fValue);
  virtual const char* GetName() const;

  // The type's entry of the filter table (default width, whether the kernel
  // uses the width, name); other types give 1.0, false and "".
  static double DefaultWidthOf(DWORD nType);
  static bool WidthUsedBy(DWORD nType);
  static const char* NameOf(DWORD nType);

 protected:
  DWORD m_nType;
  double m_fWidth;
  double m_arrParms[kParmCount];
};

// The weights of one pass from a source length to a destination length.
class ExtWeightsTable {
 public:
  struct Entry {
    std::vector<double> weights;  // weights[k] applies to source left + k
    int left = 0;
    int right = -1;
  };

  ExtWeightsTable(const CExtBitmap::Filter& filter, unsigned nSrcLength, unsigned nDstLength);

  const Entry& operator[](unsigned u) const { return m_entries[u]; }
  unsigned size() const { return static_cast<unsigned>(m_entries.size()); }
  int WindowSize() const { return m_nWindowSize; }

 private:
  std::vector<Entry> m_entries;
  int m_nWindowSize;
};

#endif  // ORVO_GUI_EXTBITMAPFILTER_H
