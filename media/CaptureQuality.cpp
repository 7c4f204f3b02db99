/*
 * Maps a bandwidth code to its capture settings by a linear search of a fixed table.
 */
#include "CaptureQuality.h"

namespace orvo::media {

const CaptureQuality kCaptureQualities[] = {
    {10, 15.0f, 1, 7},
    {20, 15.0f, 2, 5},
    {30, 15.0f, 2, 3},
    {40, 15.0f, 2, 0},
    {50, 30.0f, 2, 0},
};
const int kCaptureQualityCount = static_cast<int>(sizeof(kCaptureQualities) / sizeof(kCaptureQualities[0]));

const CaptureQuality* FindCaptureQuality(int code) {
  // Only an exact match counts: 25 gives null, not row 20 or 30.
  for (const CaptureQuality& q : kCaptureQualities)
    if (q.code == code) return &q;
  return nullptr;
}

}  // namespace orvo::media
