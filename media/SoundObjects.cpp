/*
 * Hands out one function-local mutex, made on the first call.
 */
#include "SoundObjects.h"

namespace orvo::media {

std::mutex& SoundObjectsLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace orvo::media
