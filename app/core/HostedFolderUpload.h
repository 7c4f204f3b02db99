// The Hosted Folder's upload: one at a time, on a thread of its own, which
// tells its end through a callback (the main window posts itself a message
// and takes the result there).
//
// The upload is one command to the service, and WinINet cannot be made to
// give up on a reply that the service holds (under Wine closing the request
// does not end the read, and the receive time-out is ignored). So the
// owner's end waits for a running upload only a moment: Exit must end the
// program, or its next start would find it "already running". A thread
// still held after that is left to end with the process; what it touches
// is shared with it.
//
// Pure: no Win32; the job is any function that says whether it succeeded.
//
// Classes in this file: HostedFolderUpload.
#ifndef ORVO_APP_HOSTEDFOLDERUPLOAD_H
#define ORVO_APP_HOSTEDFOLDERUPLOAD_H

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace orvo::app {

// How long the owner's end waits for an upload under way.
constexpr std::uint32_t kHostedFolderUploadEndWaitMs = 2000;

class HostedFolderUpload {
 public:
  // True when the upload succeeded.
  using Job = std::function<bool()>;
  // Called on the upload's thread once its result can be taken.
  using Ended = std::function<void()>;

  explicit HostedFolderUpload(std::uint32_t endWaitMs = kHostedFolderUploadEndWaitMs);
  // Waits up to endWaitMs for an upload under way, then joins it, or leaves
  // it to end by itself.
  ~HostedFolderUpload();
  HostedFolderUpload(const HostedFolderUpload&) = delete;
  HostedFolderUpload& operator=(const HostedFolderUpload&) = delete;

  // Starts the job; false while an upload is under way (one at a time) or
  // when no thread can be had.
  bool Start(Job job, Ended ended);
  bool Running() const;
  // The result of the upload that ended, once (its thread is joined); none
  // while it runs or when it was taken already.
  std::optional<bool> TakeResult();

 private:
  struct State;
  const std::uint32_t endWaitMs_;
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace orvo::app

#endif  // ORVO_APP_HOSTEDFOLDERUPLOAD_H
