// The video quality of a call: the values this program offers (10, 20 and
// 30, chosen by the caller's command line) and what the callee makes of the
// value a request carries.
//
// Functions in this file: AnsweredVideoQuality.
#ifndef ORVO_APP_CALLQUALITY_H
#define ORVO_APP_CALLQUALITY_H

#include <cstdint>

namespace orvo::app {

// The quality the callee captures with for a request's value: the highest
// offered value that is not above it, and the lowest one for anything
// below. A caller cannot ask this side for more than the program offers.
std::int32_t AnsweredVideoQuality(std::int32_t asked);

}  // namespace orvo::app

#endif  // ORVO_APP_CALLQUALITY_H
