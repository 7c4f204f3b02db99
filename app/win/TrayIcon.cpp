#include "TrayIcon.h"

#include <afxwin.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>

static_assert(TrayIcon::kTipBytes <= sizeof(NOTIFYICONDATAA::szTip), "the record's tip lies within the structure");

TrayIcon::~TrayIcon() { Remove(); }

UINT TrayIcon::TaskbarCreatedMessage() {
  static const UINT message = ::RegisterWindowMessageA("TaskbarCreated");
  return message;
}

bool TrayIcon::Add(HWND window, UINT callbackMessage, UINT iconId, const char* tip) {
  window_ = window;
  callbackMessage_ = callbackMessage;
  iconId_ = iconId;
  const char* text = tip != nullptr ? tip : "";
  const std::size_t length = std::min(std::strlen(text), sizeof tip_ - 1);
  std::memset(tip_, 0, sizeof tip_);
  std::memcpy(tip_, text, length);
  wanted_ = true;
  added_ = Send(NIM_ADD);
  return added_;
}

bool TrayIcon::Restore() {
  if (!wanted_) return false;
  // A shell that still knows the icon (the broadcast came without a
  // restart) refuses to add it twice; it takes it as a change.
  added_ = Send(NIM_ADD) || Send(NIM_MODIFY);
  return added_;
}

void TrayIcon::Remove() {
  if (wanted_ && added_) Send(NIM_DELETE);
  wanted_ = false;
  added_ = false;
}

bool TrayIcon::Send(DWORD command) {
  NOTIFYICONDATAA data;
  std::memset(&data, 0, sizeof data);
  data.cbSize = kRecordSize;
  data.hWnd = window_;
  data.uID = 0;
  if (command == NIM_ADD || command == NIM_MODIFY) {
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = callbackMessage_;
    data.hIcon = static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(iconId_),
                                                 IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                                 ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    // tip_ ends within the record's tip (Add cut it so).
    std::memcpy(data.szTip, tip_, sizeof tip_);
  }
  const bool ok = ::Shell_NotifyIconA(command, &data) != FALSE;
  // The shell keeps its own copy of the icon.
  if (data.hIcon != nullptr) ::DestroyIcon(data.hIcon);
  return ok;
}
