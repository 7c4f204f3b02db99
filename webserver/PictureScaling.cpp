/*
 * Works out the size of a scaled picture and resamples 24-bit pixels to it using integer
 * arithmetic only. IsScalableSize and ScaledSize settle whether and to what size a picture is
 * scaled, and ChooseResampler then names the method that suits the two sizes. Both resamplers
 * first build one table per axis, AreaContributions or InterpolationSamples, and then combine the
 * horizontal and vertical weights for each pixel. They do not check sizes or direction themselves,
 * so those decisions have to come first.
 */
#include "PictureScaling.h"

namespace orvo::web {
namespace {

// The one or two destination cells a source cell overlaps along one axis.
struct Contribution {
  int first;
  int firstWeight;  // 1/4096 of the source cell
  int second;       // -1 when the cell lies in one destination cell
  int secondWeight;
};

// Needs count <= sourceCount: a source cell is then no longer than a destination cell and touches
// two at most. From 3 cells to 2, source cell 0 goes wholly to destination 0, cell 2 wholly to
// destination 1, and cell 1 covers [2, 4) around the border at 3, so it gives 2048 to each.
std::vector<Contribution> AreaContributions(int sourceCount, int count) {
  std::vector<Contribution> out(static_cast<std::size_t>(sourceCount));
  const std::int64_t sn = sourceCount, dn = count;
  for (std::int64_t s = 0; s < sn; ++s) {
    // The source cell covers [s*dn, (s+1)*dn) in units where one
    // destination cell is sn long.
    const std::int64_t begin = s * dn;
    const std::int64_t end = (s + 1) * dn;
    const std::int64_t a = begin / sn;
    // The range excludes its end, so a cell that stops exactly on a border does not touch the next
    // destination cell.
    const std::int64_t b = (end - 1) / sn;
    Contribution& c = out[static_cast<std::size_t>(s)];
    c.first = static_cast<int>(a);
    if (a == b) {
      c.firstWeight = kWeightOne;
      c.second = -1;
      c.secondWeight = 0;
    } else {
      const std::int64_t inFirst = (a + 1) * sn - begin;  // of dn
      c.firstWeight = static_cast<int>(inFirst * kWeightOne / dn);
      c.second = static_cast<int>(b);
      // Taken as the remainder rather than divided again, so the two weights add up to exactly
      // 4096 despite rounding.
      c.secondWeight = kWeightOne - c.firstWeight;
    }
  }
  return out;
}

// Source position of a destination cell's centre, in 1/4096 source cells,
// held inside the picture.
struct Sample {
  int low;
  int high;
  int weight;  // of `high`
};

// From 2 cells to 4, the positions are -1024, 1024, 3072 and 5120. The first is raised to 0 and
// the last lowered to 4096, so the outer cells copy the edge pixels and the inner ones mix them
// 3:1 and 1:3.
std::vector<Sample> InterpolationSamples(int sourceCount, int count) {
  std::vector<Sample> out(static_cast<std::size_t>(count));
  const std::int64_t sn = sourceCount, dn = count;
  const std::int64_t last = (sn - 1) * kWeightOne;
  for (std::int64_t d = 0; d < dn; ++d) {
    // This is (d + 1/2) * sn / dn - 1/2 in 1/4096 units, with everything put over 2 * dn so that
    // only one division rounds.
    std::int64_t pos = ((2 * d + 1) * sn - dn) * kWeightOne / (2 * dn);
    if (pos < 0) pos = 0;
    if (pos > last) pos = last;
    Sample& s = out[static_cast<std::size_t>(d)];
    s.low = static_cast<int>(pos / kWeightOne);
    s.weight = static_cast<int>(pos % kWeightOne);
    // At the last source cell there is no neighbour, so `high` repeats `low`; the limit above
    // makes the weight 0 there.
    s.high = s.low + 1 < sourceCount ? s.low + 1 : s.low;
  }
  return out;
}

Rgb24Picture MakePicture(int width, int height) {
  Rgb24Picture picture;
  picture.width = width;
  picture.height = height;
  // Everything starts at zero, and the resamplers write only pixels, so the padding bytes stay
  // zero.
  picture.pixels.assign(Rgb24Stride(width) * static_cast<std::size_t>(height), 0);
  return picture;
}

}  // namespace

// Adding 3 and clearing the two lowest bits rounds up to a multiple of 4: 5 pixels take 15 bytes,
// stored as 16.
std::size_t Rgb24Stride(int width) { return (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3); }

bool IsScalableSize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (width > kMaxScaledSide || height > kMaxScaledSide) return false;
  // Both limits matter: 16384 x 16384 passes the side check but has far more than 25 million
  // pixels, while 5000 x 5000 just fits.
  return static_cast<std::int64_t>(width) * height <= kMaxScaledPixels;
}

// The longer side becomes the box and the other follows, rounded down: 100 x 50 in a box of 48
// gives 48 x 24. The outputs are left untouched when the result is false.
bool FitToBox(int width, int height, int box, int& newWidth, int& newHeight) {
  if (width <= box && height <= box) return false;
  if (width < height) {
    newHeight = box;
    newWidth = static_cast<int>(static_cast<std::int64_t>(width) * box / height);
  } else {
    newWidth = box;
    newHeight = static_cast<int>(static_cast<std::int64_t>(height) * box / width);
  }
  // 1000 x 10 in a box of 48 gives a height of 480 / 1000 = 0, and a picture without rows could
  // not be stored.
  if (newWidth < 1) newWidth = 1;
  if (newHeight < 1) newHeight = 1;
  return true;
}

// Unlike the shrink-only mode, kScaleFit also enlarges: 20 x 10 in a box of 48 gives 48 x 24. In
// the two other modes the outputs are written even when the size stays the same and the result is
// false.
bool ScaledSize(ScaleMode mode, int width, int height, int box, int& newWidth, int& newHeight) {
  if (box <= 0 || width <= 0 || height <= 0) return false;
  switch (mode) {
    case kScaleFitShrinkOnly:
      return FitToBox(width, height, box, newWidth, newHeight);
    case kScaleFit:
      if (width < height) {
        newHeight = box;
        newWidth = static_cast<int>(static_cast<std::int64_t>(width) * box / height);
      } else {
        newWidth = box;
        newHeight = static_cast<int>(static_cast<std::int64_t>(height) * box / width);
      }
      break;
    case kScaleFill:
      newWidth = newHeight = box;
      break;
    default:
      return false;
  }
  if (newWidth < 1) newWidth = 1;
  if (newHeight < 1) newHeight = 1;
  return newWidth != width || newHeight != height;
}

// An unchanged side suits either direction, so the other side decides. When both stay the same,
// the first test wins.
Resampler ChooseResampler(int width, int height, int newWidth, int newHeight) {
  if (newWidth <= width && newHeight <= height) return Resampler::kAreaAverage;
  if (newWidth >= width && newHeight >= height) return Resampler::kInterpolate;
  return Resampler::kStretch;
}

// The source must hold sourceHeight rows of Rgb24Stride(sourceWidth) bytes. Weighted colours and
// weights are gathered per destination pixel first and divided at the end.
Rgb24Picture ResampleAreaAverage(const std::uint8_t* source, int sourceWidth, int sourceHeight, int width,
                                 int height) {
  Rgb24Picture out = MakePicture(width, height);
  const std::vector<Contribution> xs = AreaContributions(sourceWidth, width);
  const std::vector<Contribution> ys = AreaContributions(sourceHeight, height);
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // One source pixel can add 4096 * 4096 * 255, almost the whole 32-bit range, so a second one
  // would overflow a 32-bit sum.
  std::vector<std::uint64_t> sums(cells * 3, 0);
  std::vector<std::uint64_t> weights(cells, 0);
  const std::size_t sourceStride = Rgb24Stride(sourceWidth);

  auto add = [&](int dx, int dy, std::uint64_t weight, const std::uint8_t* px) {
    const std::size_t cell = static_cast<std::size_t>(dy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(dx);
    sums[cell * 3 + 0] += weight * px[0];
    sums[cell * 3 + 1] += weight * px[1];
    sums[cell * 3 + 2] += weight * px[2];
    weights[cell] += weight;
  };
  for (int sy = 0; sy < sourceHeight; ++sy) {
    const Contribution& cy = ys[static_cast<std::size_t>(sy)];
    const std::uint8_t* row = source + static_cast<std::size_t>(sy) * sourceStride;
    for (int sx = 0; sx < sourceWidth; ++sx) {
      const Contribution& cx = xs[static_cast<std::size_t>(sx)];
      const std::uint8_t* px = row + static_cast<std::size_t>(sx) * 3;
      // The weight for a destination pixel is the product of the two axis weights. Over the up to
      // four destinations they add up to 4096 * 4096, so each source pixel counts equally.
      add(cx.first, cy.first, static_cast<std::uint64_t>(cx.firstWeight) * cy.firstWeight, px);
      if (cx.second >= 0) add(cx.second, cy.first, static_cast<std::uint64_t>(cx.secondWeight) * cy.firstWeight, px);
      if (cy.second >= 0) {
        add(cx.first, cy.second, static_cast<std::uint64_t>(cx.firstWeight) * cy.secondWeight, px);
        if (cx.second >= 0) add(cx.second, cy.second, static_cast<std::uint64_t>(cx.secondWeight) * cy.secondWeight, px);
      }
    }
  }
  const std::size_t stride = Rgb24Stride(width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t cell = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
      const std::uint64_t total = weights[cell];
      std::uint8_t* px = &out.pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3];
      for (int c = 0; c < 3; ++c) {
        // Adding half the total rounds to the nearest value: equal weights of 10 and 13 give 11.5,
        // stored as 12. The zero test prevents a division by zero.
        px[c] = total == 0 ? 0 : static_cast<std::uint8_t>((sums[cell * 3 + static_cast<std::size_t>(c)] + total / 2) / total);
      }
    }
  }
  return out;
}

// Blends along the row first, in the rows above and below the sample point, and then blends the
// two results by the vertical weight.
Rgb24Picture ResampleInterpolate(const std::uint8_t* source, int sourceWidth, int sourceHeight, int width,
                                 int height) {
  Rgb24Picture out = MakePicture(width, height);
  const std::vector<Sample> xs = InterpolationSamples(sourceWidth, width);
  const std::vector<Sample> ys = InterpolationSamples(sourceHeight, height);
  const std::size_t sourceStride = Rgb24Stride(sourceWidth);
  const std::size_t stride = Rgb24Stride(width);
  for (int y = 0; y < height; ++y) {
    const Sample& sy = ys[static_cast<std::size_t>(y)];
    const std::uint8_t* top = source + static_cast<std::size_t>(sy.low) * sourceStride;
    const std::uint8_t* bottom = source + static_cast<std::size_t>(sy.high) * sourceStride;
    for (int x = 0; x < width; ++x) {
      const Sample& sx = xs[static_cast<std::size_t>(x)];
      const std::size_t l = static_cast<std::size_t>(sx.low) * 3, h = static_cast<std::size_t>(sx.high) * 3;
      for (std::size_t c = 0; c < 3; ++c) {
        // At most 255 * 4096, which fits easily into 32 bits.
        const std::uint32_t upper = top[l + c] * static_cast<std::uint32_t>(kWeightOne - sx.weight) + top[h + c] * static_cast<std::uint32_t>(sx.weight);
        const std::uint32_t lower = bottom[l + c] * static_cast<std::uint32_t>(kWeightOne - sx.weight) + bottom[h + c] * static_cast<std::uint32_t>(sx.weight);
        const std::uint64_t value = static_cast<std::uint64_t>(upper) * static_cast<std::uint32_t>(kWeightOne - sy.weight) +
                                    static_cast<std::uint64_t>(lower) * static_cast<std::uint32_t>(sy.weight);
        out.pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3 + c] =
            static_cast<std::uint8_t>((value + (1u << 23)) >> 24);
      }
    }
  }
  return out;
}

}  // namespace orvo::web
