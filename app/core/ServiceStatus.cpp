/*
 * Maps a service state to the fixed texts and flags the Home page shows, with the not-running look
 * for any other value.
 */
#include "ServiceStatus.h"

namespace orvo::app {

HomeLook HomeLookOf(ServiceState state) {
  switch (state) {
    case ServiceState::kRunning:
      return {"Orvo5 service is running. ", "Logout", true, true};
    case ServiceState::kLoggingIn:
      return {"Login ...", nullptr, false, false};
    case ServiceState::kNotRunning:
      break;
  }
  return {"Orvo5 service is not running. Please login.", "Login", true, false};
}

}  // namespace orvo::app
