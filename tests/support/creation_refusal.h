// Windows that refuse to be made: while a CreationRefusal lives, each
// window of this thread whose class (and, when given, control id) matches
// fails to be created, as a window whose WM_CREATE answers -1 or one that a
// creation hook refuses does, so that CreateWindowEx answers null. A test
// puts a failed creation under code that makes a window for an object and
// sees what the caller does with the object then.
//
// The two ways differ in what the framework saw: a WM_CREATE of -1 comes
// after the framework's own creation hook attached the object (the window
// is destroyed, WM_NCDESTROY reaches the object); a refusing hook answers
// before it (the object never gets the window).
//
// Use, for one test (after the thread made its first framework window, so
// that this hook comes before the framework's in the chain):
//   orvo::test::CreationRefusal refusal("Velmora-DockBar", orvo::test::CreationRefusal::kCreateFails, 0xE81C);
//   ASSERT_TRUE(refusal.Active());
//   ... the code under test fails to make that window ...
//   EXPECT_EQ(1, refusal.Refused());
#pragma once

#include <string>

namespace orvo::test {

class CreationRefusal {
 public:
  enum Kind { kCreateFails, kHookRefuses };
  static const char* KindName(Kind kind) { return kind == kCreateFails ? "WM_CREATE -1" : "hook refuses"; }

  // className is compared without regard to case; nControlId -1: any id.
  CreationRefusal(const char* className, Kind kind, int nControlId = -1);
  ~CreationRefusal();
  CreationRefusal(const CreationRefusal&) = delete;
  CreationRefusal& operator=(const CreationRefusal&) = delete;

  // False when the hook could not be set or another refusal lives.
  bool Active() const { return hook_ != nullptr; }
  // Windows refused so far.
  int Refused() const { return refused_; }

 private:
  friend struct CreationRefusalAccess;
  std::string className_;
  Kind kind_;
  int controlId_;
  int refused_ = 0;
  void* hook_ = nullptr;
};

}  // namespace orvo::test
