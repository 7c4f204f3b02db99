// What the Home page shows for each state of the resident service: the
// status line, the Login/Logout button and whether the button can be
// pressed.
//
// Classes in this file: ServiceState, HomeLook. Functions: HomeLookOf,
// HomeButtonStops.
#ifndef ORVO_APP_SERVICESTATUS_H
#define ORVO_APP_SERVICESTATUS_H

namespace orvo::app {

enum class ServiceState : int {
  kNotRunning = 0,
  kRunning = 1,
  kLoggingIn = 2,
};

struct HomeLook {
  const char* status;
  // Null: the button keeps its text.
  const char* button;
  bool buttonEnabled;
  // The web address is built again from the settings file (a new login
  // shows the new user's address).
  bool rebuildAddress;
};

HomeLook HomeLookOf(ServiceState state);

// The button stops the running service and starts it in any other state.
inline bool HomeButtonStops(ServiceState state) { return state == ServiceState::kRunning; }

}  // namespace orvo::app

#endif  // ORVO_APP_SERVICESTATUS_H
