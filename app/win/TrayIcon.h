// The main window's icon in the taskbar's notification area: added at
// start-up, added again when the shell restarts (the taskbar's
// "TaskbarCreated" broadcast), removed at Exit. Its notices reach the
// window as a message of the window's choosing.
//
// Classes in this file: TrayIcon.
#ifndef ORVO_APP_TRAYICON_H
#define ORVO_APP_TRAYICON_H

#include <windows.h>
#include <shellapi.h>

#include <cstddef>

class TrayIcon {
 public:
  // The icon goes to the shell in the first shell version's record, which
  // every shell takes; its tip holds this many bytes, the end included
  // (63 characters).
  static constexpr std::size_t kRecordSize = NOTIFYICONDATAA_V1_SIZE;
  static constexpr std::size_t kTipBytes = kRecordSize - offsetof(NOTIFYICONDATAA, szTip);

  TrayIcon() = default;
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Adds the icon (resource `iconId`, tip `tip`, cut at 63 characters)
  // for `window`, whose
  // `callbackMessage` will carry the mouse messages; false when the shell
  // refused (no notification area).
  bool Add(HWND window, UINT callbackMessage, UINT iconId, const char* tip);
  // Adds it again after the shell restarted; false when it was never added
  // or the shell refused.
  bool Restore();
  void Remove();
  bool IsAdded() const { return added_; }

  // The message the shell broadcasts when its taskbar is created anew.
  static UINT TaskbarCreatedMessage();

 private:
  bool Send(DWORD command);

  HWND window_ = nullptr;
  UINT callbackMessage_ = 0;
  UINT iconId_ = 0;
  char tip_[kTipBytes] = {};
  bool wanted_ = false;  // Add was called and Remove was not
  bool added_ = false;   // the shell took it
};

#endif  // ORVO_APP_TRAYICON_H
