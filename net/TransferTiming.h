// Time and window messages of peer file transfer: a millisecond tick that
// wraps like the system's tick count, the pause of the sending loop, and the
// messages posted to the windows that show a transfer.
#ifndef ORVO_NET_TRANSFERTIMING_H
#define ORVO_NET_TRANSFERTIMING_H

#include <afx.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace orvo::net {

inline std::uint32_t TransferTick() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Milliseconds from `then` to `now`; 0 when `then` is the later one (another
// thread may stamp a time newer than the `now` this one read a moment ago).
inline std::uint32_t TransferElapsed(std::uint32_t now, std::uint32_t then) {
  std::int32_t d = static_cast<std::int32_t>(now - then);
  return d > 0 ? static_cast<std::uint32_t>(d) : 0;
}

inline void TransferSleep(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Posts one message to the window of a transfer; false when it was not
// posted (no window, or the window is gone). A heap payload in lParam is
// then still the caller's to free.
using TransferNotifier = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)>;

// Messages to the window of a download (receiving side).
constexpr UINT kReceiveInfoMessage = 1225;      // wParam: file size (low 32 bits)
constexpr UINT kReceiveCompleteMessage = 1226;  // wParam 0
constexpr UINT kReceiveProgressMessage = 1227;  // wParam: bytes up to the newest block
constexpr UINT kReceiveEndedMessage = 1228;     // wParam: a TransferEnd
// Messages to the window of a send (sending side).
constexpr UINT kSendInfoMessage = 1235;      // wParam: file size; lParam: heap CString* of the path, freed by the handler
constexpr UINT kSendCompleteMessage = 1236;  // wParam: bytes sent
constexpr UINT kSendProgressMessage = 1237;  // wParam: bytes up to the block just sent
constexpr UINT kSendEndedMessage = 1238;     // wParam: a TransferEnd

// Why a transfer ended without the file: every end code, and the one place
// their numbers are written.
enum TransferEnd : WPARAM {
  kEndPeerSilent = 0,     // no packet or feedback for 60000 ms
  kEndNotAvailable = 1,   // the file cannot be read, is empty or may not be served
  kEndStoppedByPeer = 2,  // the other side stopped or refused it
  kEndCannotWrite = 3,    // this side refused the file or could not write it
  kEndTooLarge = 4,       // the file is larger than one transfer can carry
};

constexpr std::uint32_t kTransferSilenceMs = 60000;

}  // namespace orvo::net

#endif  // ORVO_NET_TRANSFERTIMING_H
