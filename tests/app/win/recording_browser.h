// A stand-in for the system's web browser control, registered in this
// process only (CoRegisterClassObject) for the control's class id, with an
// HTML document beside it: the Home page then takes the road of a system
// that can show pages. The control is a window of its own, made where the
// container places it, and keeps what it was asked to do as lines of text
// ("invoke 104 method BSTR:<url> BYREF|VARIANT ...").
#ifndef ORVO_TESTS_APP_RECORDING_BROWSER_H
#define ORVO_TESTS_APP_RECORDING_BROWSER_H

#include <windows.h>

#include <string>
#include <vector>

namespace orvo::test {

class RecordingBrowser {
 public:
  // Registers both classes; Active() tells whether COM took them.
  RecordingBrowser();
  // Revokes them.
  ~RecordingBrowser();
  RecordingBrowser(const RecordingBrowser&) = delete;
  RecordingBrowser& operator=(const RecordingBrowser&) = delete;

  bool Active() const { return browserCookie_ != 0 && documentCookie_ != 0; }
  // The calls made of every control made so far, in order.
  static std::vector<std::string> Calls();
  // The window of the last control made (null when none was activated).
  static HWND Window();
  // Where the container asked the last control to be, in its parent's
  // client coordinates.
  static RECT Place();

 private:
  DWORD browserCookie_ = 0;
  DWORD documentCookie_ = 0;
};

}  // namespace orvo::test

#endif  // ORVO_TESTS_APP_RECORDING_BROWSER_H
