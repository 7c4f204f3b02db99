/*
 * Picks the failure text for a hand-over's mode; both call modes share one, and a value outside
 * the listed modes falls back to the file source text.
 */
#include "AppTexts.h"

namespace orvo::app {

const char* UnreachablePeerText(HandOver::Mode mode) {
  switch (mode) {
    case HandOver::kDownload: return kFileSourceUnreachableText;
    case HandOver::kSendFiles: return kFileReceiverUnreachableText;
    case HandOver::kVoiceCall:
    case HandOver::kVideoCall: return kUserUnreachableText;
  }
  return kFileSourceUnreachableText;
}

}  // namespace orvo::app
