#include "CaptureEngine.h"

#include "VideoTrace.h"

#include <system_error>

namespace orvo::media {

CaptureEngine::CaptureEngine() = default;

CaptureEngine::~CaptureEngine() { Shutdown(); }

bool CaptureEngine::StartThread() {
  if (core_->NeedsThread()) {
    if (thread_.joinable()) thread_.join();  // a thread that ended, or is ending, by itself
    core_->ThreadStarting();
    try {
      thread_ = std::thread([core = core_] { core->ThreadMain(); });
    } catch (const std::system_error&) {
      VideoTrace("CaptureEngine: no thread to be had for the capture\r\n");
      core_->ThreadNotStarted();
      return false;
    }
  }
  return core_->WaitForQueue(readyWaitMs_);
}

void CaptureEngine::SetThreadStartSeam(std::function<void()> beforeReady, DWORD readyWaitMs) {
  core_->SetBeforeReady(std::move(beforeReady));
  readyWaitMs_ = readyWaitMs;
}

bool CaptureEngine::PostStartFileGraph(const std::wstring& path) {
  auto* copy = new wchar_t[path.size() + 1];
  path.copy(copy, path.size());
  copy[path.size()] = L'\0';
  if (!core_->Post(kMsgStartFileGraph, reinterpret_cast<WPARAM>(copy))) {
    delete[] copy;
    return false;
  }
  return true;
}

void CaptureEngine::Shutdown() {
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id()) return;  // never from its own thread
  core_->Post(kMsgStopAll);
  core_->Post(kMsgCaptureQuit);
  if (core_->WaitForEnd(stopWaitMs_)) {
    thread_.join();
    return;
  }
  // Held in the camera's driver: the thread keeps its core, sends nothing
  // more, and ends by itself if the driver ever returns (or with the
  // process). The next start gets a thread and a core of its own, with the
  // sink and the settings.
  VideoTrace("CaptureEngine: capture thread still stopping; left to end by itself\r\n");
  thread_.detach();
  auto fresh = std::make_shared<CaptureCore>();
  fresh->TakeOverFrom(*core_);
  core_ = std::move(fresh);
}

}  // namespace orvo::media
