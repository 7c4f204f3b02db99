// The opening animation of the library's pop-up windows, without windows:
// choosing the kind, advancing the step on each 30 ms tick, and composing the
// frame of the pixel-mixing kinds from the cached background and look images.
//
// The images are 32-bit bottom-up DIB bits: the first stored row is the
// window's bottom row, so row r counts from the bottom as the patterns do.
#pragma once

#include <cstdint>
#include <functional>

#include "afxwintypes.h"

namespace popupanim {

enum Kind : int {
  kExpand = -2,
  kInstant = -1,
  kNone = 0,
  kRandom = 1,
  kRoll = 2,
  kSlide = 3,
  kFade = 4,
  kRollStretch = 5,
  kSlideStretch = 6,
  kNoise = 7,
  kBoxes = 8,
  kCircles = 9,
  kHoles = 10,
};

// The names of the kinds a user may choose, "(none)" to "Holes", are the
// library's string resources from this id on (kind 0 to 10, in order); the
// expand effect and the instant kind have none. 0 for those.
constexpr UINT kStrFirstKindName = 30358;
constexpr UINT KindNameStringId(int nKind) {
  return nKind >= kNone && nKind <= kHoles ? kStrFirstKindName + static_cast<UINT>(nKind) : 0u;
}

// The animation timer: id and period.
constexpr UINT kTimerId = 0x29A;
constexpr UINT kTimerPeriodMs = 30;

// A source of random numbers with rand()'s contract (0 .. RAND_MAX).
using RandomFn = std::function<int()>;

struct KindChoice {
  int nKind = kNone;
  bool bEnded = true;  // the animation is over before it starts (no timer)
};

// The kind a reset settles on: out-of-range kinds become none, a random draw
// never gives none or random, and screens of 8 bits or less get none.
KindChoice ResolveKind(int nKind, int nScreenBitsPerPixel, const RandomFn& random);

// Whether the kind composes from the three cached 32-bit images.
bool NeedsCachedImages(int nKind, int nScreenBitsPerPixel);

// Step state of one running animation.
struct AnimationSteps {
  int nStep = 0;
  int nPrevStep = 0;
  bool bEnded = false;
};

enum class TickResult {
  kRunning,       // the step moved on; repaint
  kEnded,         // this tick ended the animation
  kAlreadyEnded,  // a late tick after the end; nothing changes
  kIdle,          // the kind does not step
};

// Advances one tick. `nElapsedMs` is the clock time since the last tick.
TickResult AdvanceTick(AnimationSteps& steps, int nKind, long long nElapsedMs);

struct FrameImages {
  const std::uint32_t* pLook = nullptr;
  const std::uint32_t* pBackground = nullptr;
  std::uint32_t* pFrame = nullptr;
  int nWidth = 0;
  int nHeight = 0;
};

// Composes the frame of Fade, Noise, Boxes, Circles and Holes for step p
// after step q. Returns true when the frame was written and is to be shown;
// false for other kinds, missing images and steps that draw nothing.
bool ComposePixelFrame(int nKind, int p, int q, const FrameImages& images, const RandomFn& random);

// Where the content rectangle of the look lands for the moving kinds (Roll,
// Slide and their stretching forms) at step p. `nSide` is the placement side
// of a joined menu (0 none, 1 below, 2 above, 3 left, 4 right of its exclude
// rectangle). `bClip` says whether the drawing is clipped to the content.
struct MotionTarget {
  RECT rcDest{};  // the destination; its size is the stretched size
  bool bClip = false;
};
bool ComputeMotionTarget(int nKind, int nSide, int p, const RECT& rcContent, MotionTarget& out);

}  // namespace popupanim
