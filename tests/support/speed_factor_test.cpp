// The speed factor the tests' own waits are scaled by: what
// ORVO_SPEED_FACTOR may say, and the budgets it gives.
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace orvo::test {
namespace {

// The factor must be digits alone, with no sign, space or leading zero. "30" and "31" stand on the
// two sides of the limit, and the long row of nines would overflow an int if it were read to its
// end.
TEST(SpeedFactor, OnlyAWholeNumberInRangeCounts) {
  struct Case {
    const char* text;
    int factor;
  } cases[] = {
      {nullptr, 1}, {"", 1},     {"1", 1},   {"6", 6},   {"30", 30},          {"31", 1},
      {"0", 1},     {"-6", 1},   {"+6", 1},  {" 6", 1},  {"6 ", 1},           {"6x", 1},
      {"06", 1},    {"2.5", 1},  {"1e1", 1}, {"abc", 1}, {"99999999999999", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.factor, ParseSpeedFactor(c.text)) << (c.text ? c.text : "(unset)");
}

// Sets ORVO_SPEED_FACTOR for a test and puts back what was there.
class SpeedFactorVariable {
 public:
  explicit SpeedFactorVariable(const char* value) {
    const char* old = std::getenv(kName);
    // An unset variable and an empty one are kept apart, so that the destructor can unset the one
    // and restore the other. The value is copied because Set may invalidate what getenv returned.
    had_ = old != nullptr;
    if (had_) old_ = old;
    Set(value);
  }
  ~SpeedFactorVariable() { Set(had_ ? old_.c_str() : nullptr); }

 private:
  static constexpr const char* kName = "ORVO_SPEED_FACTOR";
  static void Set(const char* value) {
    if (value != nullptr)
      ::setenv(kName, value, 1);
    else
      ::unsetenv(kName);
  }
  bool had_ = false;
  std::string old_;
};

// Each block's variable is put back before the next block starts, so the settings do not mix.
TEST(SpeedFactor, ScalesTheBudgetsBelowTheirLimit) {
  {
    SpeedFactorVariable variable(nullptr);
    EXPECT_EQ(1, SpeedFactor());
    EXPECT_EQ(60000u, ScaledWaitMs(60000));
    EXPECT_DOUBLE_EQ(1.5, ScaledWaitSeconds(1.5));
  }
  {
    SpeedFactorVariable variable("6");
    EXPECT_EQ(6, SpeedFactor());
    EXPECT_EQ(0u, ScaledWaitMs(0));
    EXPECT_EQ(360000u, ScaledWaitMs(60000));
    EXPECT_DOUBLE_EQ(9.0, ScaledWaitSeconds(1.5));
    // 0xF0000000 times 6 does not fit in 32 bits, so the result stops one below the "no end"
    // value.
    EXPECT_EQ(0xFFFFFFFEu, ScaledWaitMs(0xF0000000u)) << "past the largest budget";
    EXPECT_EQ(0xFFFFFFFFu, ScaledWaitMs(0xFFFFFFFFu)) << "no end stays no end";
  }
  {
    SpeedFactorVariable variable("fast");
    EXPECT_EQ(60000u, ScaledWaitMs(60000));
  }
}

}  // namespace
}  // namespace orvo::test
