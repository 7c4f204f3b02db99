// Choosing, stepping and composing the opening animation of a pop-up.
#include "PopupAnimation.h"

#include <cmath>
#include <cstddef>

namespace popupanim {

namespace {

// Picks a pop-up's opening animation, advances its step on timer ticks and produces what one step
// shows. ResolveKind turns the requested kind into one that can run, and AdvanceTick moves the
// caller's AnimationSteps forward, keeping the previous step beside the new one. Pixel effects
// blend or select between a look and a background image in ComposePixelFrame, while rolling,
// sliding and stretching kinds get a destination rectangle from ComputeMotionTarget. Nothing is
// kept between calls except in the caller's structures and frame buffer.
constexpr int kFirstKind = kExpand;
constexpr int kLastKind = kHoles;
constexpr int kStepPerTick = 20;
// Lies just past 100, so the end test in AdvanceTick catches it.
constexpr int kFinalStep = 101;
constexpr int kTile = 32;        // the pattern cell of Boxes, Circles and Holes
constexpr double kMaxRadius = 16.0;

bool IsStepped(int nKind) { return nKind == kExpand || (nKind >= kRoll && nKind <= kLastKind); }

// Blends each channel with p percent of the look: 200 over 100 at p = 25 gives (5000 + 7500) / 100
// = 125. p must stay within 0 to 100, or a result could spill into the neighbouring channel.
std::uint32_t Mix(std::uint32_t look, std::uint32_t back, int p) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int l = static_cast<int>((look >> shift) & 0xFF);
    const int b = static_cast<int>((back >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>((l * p + b * (100 - p)) / 100) << shift;
  }
  return out;  // the fourth byte stays 0
}

std::size_t Count(const FrameImages& im) {
  return static_cast<std::size_t>(im.nWidth) * static_cast<std::size_t>(im.nHeight);
}

void ComposeFade(const FrameImages& im, int p) {
  const std::size_t n = Count(im);
  for (std::size_t i = 0; i < n; ++i) im.pFrame[i] = Mix(im.pLook[i], im.pBackground[i], p);
}

// Pixels that are not drawn keep what pFrame already holds, so the look builds up over successive
// calls on the same buffer. With d = 20 the draws 12 to 19 pass, which is 8 in 20. d must be above
// 0 because it is a divisor.
void ComposeNoise(const FrameImages& im, int d, const RandomFn& random) {
  const std::size_t n = Count(im);
  for (std::size_t i = 0; i < n; ++i)
    if (random() % d > d / 2 + 1) im.pFrame[i] = im.pLook[i];
}

void ComposeBoxes(const FrameImages& im, int p) {
  for (int r = 0; r < im.nHeight; ++r) {
    const std::size_t row = static_cast<std::size_t>(r) * static_cast<std::size_t>(im.nWidth);
    const bool bRowBack = 100 - (r % kTile) * 100 / kTile < p;
    for (int c = 0; c < im.nWidth; ++c) {
      const bool bLook = !bRowBack && (c % kTile) * 100 / kTile < p;
      im.pFrame[row + c] = bLook ? im.pLook[row + c] : im.pBackground[row + c];
    }
  }
}

// Distances are measured from the point (16, 16) of each 32-pixel cell. Circles show the look
// inside the radius, the other mode shows it outside.
void ComposeRound(const FrameImages& im, double radius, bool bCircles) {
  const double half = kTile / 2;
  for (int r = 0; r < im.nHeight; ++r) {
    const std::size_t row = static_cast<std::size_t>(r) * static_cast<std::size_t>(im.nWidth);
    const double dy = (r % kTile) - half;
    for (int c = 0; c < im.nWidth; ++c) {
      const double dx = (c % kTile) - half;
      const bool bInside = std::sqrt(dx * dx + dy * dy) < radius;
      const bool bLook = bCircles ? bInside : !bInside;
      im.pFrame[row + c] = bLook ? im.pLook[row + c] : im.pBackground[row + c];
    }
  }
}

}  // namespace

KindChoice ResolveKind(int nKind, int nScreenBitsPerPixel, const RandomFn& random) {
  KindChoice choice;
  if (nKind < kFirstKind || nKind > kLastKind) nKind = kNone;
  if (nKind == kRandom) {
    // The draw can yield kNone or kRandom itself; both become kFade, so a random request never
    // stays unresolved or turns into no animation at this point.
    nKind = random() % (kLastKind + 1);
    if (nKind == kNone || nKind == kRandom) nKind = kFade;
  }
  // Comes after the random draw so that a drawn kind is also dropped on screens of 8 bits or
  // fewer.
  if (nScreenBitsPerPixel < 9 && nKind >= kNone) nKind = kNone;
  choice.nKind = nKind;
  choice.bEnded = nKind == kNone;
  return choice;
}

bool NeedsCachedImages(int nKind, int nScreenBitsPerPixel) {
  if (nKind == kFade) return nScreenBitsPerPixel > 8;
  return nKind == kExpand || nKind == kInstant || nKind == kRoll || nKind == kSlide ||
         (nKind >= kRollStretch && nKind <= kLastKind);
}

TickResult AdvanceTick(AnimationSteps& steps, int nKind, long long nElapsedMs) {
  if (steps.bEnded) return TickResult::kAlreadyEnded;
  // Ends on its first tick and leaves the step values as they were.
  if (nKind == kInstant) {
    steps.bEnded = true;
    return TickResult::kEnded;
  }
  if (!IsStepped(nKind)) return TickResult::kIdle;
  // The elapsed time in whole ticks, rounded; a late timer lets the
  // animation end no later than its sixth tick either way.
  const long long k = static_cast<long long>(static_cast<double>(nElapsedMs) / kTimerPeriodMs + 0.5);
  // Saved before the advance, so the caller can tell how far this tick moved.
  steps.nPrevStep = steps.nStep;
  steps.nStep += kStepPerTick;
  // The limit equals 100 + 20k. Counting from 0, the sixth tick reaches 120: with k = 0 that
  // becomes 101, with k = 1 or more it stays 120. Either value ends the animation, so users of the
  // final step must accept more than 100.
  if (steps.nStep > (k * 5 + 25) * 4) steps.nStep = kFinalStep;
  if (steps.nStep > 100) {
    steps.bEnded = true;
    return TickResult::kEnded;
  }
  return TickResult::kRunning;
}

// A false result means pFrame was not written, whether for missing images, an empty size, an
// unchanged step or a kind that is not drawn by pixels.
bool ComposePixelFrame(int nKind, int p, int q, const FrameImages& im, const RandomFn& random) {
  if (im.pLook == nullptr || im.pBackground == nullptr || im.pFrame == nullptr) return false;
  if (im.nWidth <= 0 || im.nHeight <= 0) return false;
  switch (nKind) {
    case kFade:
      ComposeFade(im, p > 100 ? 100 : p);  // a step past the end shows the look
      return true;
    case kNoise:
      if (p - q <= 0) return false;  // no draw from an empty range
      ComposeNoise(im, p - q, random);
      return true;
    case kBoxes:
      if (p == q) return false;
      ComposeBoxes(im, p);
      return true;
    case kCircles:
    case kHoles: {
      if (p == q) return false;
      // Circles grow with p and holes shrink: at p = 25 the radius is 4 for circles and 12 for
      // holes.
      const double radius = (nKind == kCircles ? p : 100 - p) * kMaxRadius / 100.0;
      // Holes get here at p = 100 and beyond, where the radius is zero or negative.
      if (radius <= 0) return false;
      ComposeRound(im, radius, nKind == kCircles);
      return true;
    }
    default:
      return false;
  }
}

// Returns false for kinds that do not move; out.bClip has been cleared by then, but out.rcDest is
// left alone. p is used without clamping.
bool ComputeMotionTarget(int nKind, int nSide, int p, const RECT& rc, MotionTarget& out) {
  const int cw = rc.right - rc.left, ch = rc.bottom - rc.top;
  int x = rc.left, y = rc.top, w = cw, h = ch;
  out.bClip = false;
  if (nKind == kRoll || nKind == kSlide) {
    // The size stays full and only the position changes. For a height of 100 at p = 25 the window
    // is still 75 away, and at p = 100 it sits exactly on rc.
    const int dy = (100 - p) * ch / 100;
    const int dx = nKind == kRoll ? (100 - p) * cw / 100 : 0;
    if (nSide == 2) {
      x = rc.left - dx, y = rc.top + dy, out.bClip = true;
    } else if (nSide == 3) {
      x = rc.left + dx, y = rc.top - dy, out.bClip = true;
    } else {
      x = rc.left - dx, y = rc.top - dy;
    }
  } else if (nKind == kRollStretch || nKind == kSlideStretch) {
    // Here the window itself grows, so the position has to be recomputed wherever an edge other
    // than the top or left one is to stay put.
    h = p * ch / 100;
    w = nKind == kRollStretch ? p * cw / 100 : cw;
    if (nSide == 3 && nKind == kRollStretch) {
      x = rc.left + cw - w, out.bClip = true;
    } else if (nSide == 2) {
      x = rc.left + w - cw, y = rc.bottom - h, out.bClip = true;
    }
  } else {
    return false;
  }
  out.rcDest = RECT{x, y, x + w, y + h};
  return true;
}

}  // namespace popupanim
