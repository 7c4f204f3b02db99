// LAB's settle for the bars' tests: the thread's queue pumped until it is
// quiet, on a bound scaled to the machine (bars_waits.h).
//
// Functions in this file: PumpUntilIdle.
#pragma once

#include "bars_waits.h"
#include "lab_test_kit.h"

namespace barstest {

inline void PumpUntilIdle(DWORD dwBoundMs) { labtest::PumpUntilIdle(orvo::test::ScaledWaitMs(dwBoundMs)); }

}  // namespace barstest
