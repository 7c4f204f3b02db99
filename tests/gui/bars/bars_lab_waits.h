// LAB's settle for the bars' tests: the thread's queue pumped until it is
// quiet, on a bound that LAB's own pump scales to the machine (a bound is
// given here in plain milliseconds, as to every wait of bars_waits.h).
//
// Functions in this file: PumpUntilIdle.
#pragma once

#include "bars_waits.h"
#include "lab_test_kit.h"

namespace barstest {

using labtest::PumpUntilIdle;

}  // namespace barstest
