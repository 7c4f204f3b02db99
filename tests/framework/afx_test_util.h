// Expectations for framework exceptions, which are thrown by pointer and
// must be deleted by whoever catches them.
#pragma once

#include <gtest/gtest.h>

#include "afx.h"

#define EXPECT_AFX_THROW(statement, type) \
  do { \
    bool caught_ = false; \
    try { \
      statement; \
    } catch (type * e_) { \
      caught_ = true; \
      e_->Delete(); \
    } catch (CException * e_) { \
      e_->Delete(); \
    } \
    EXPECT_TRUE(caught_) << #statement " should throw " #type; \
  } while (0)
