// What the send-files window shows and how it ends, from the check of the
// sender's own account to the last file: the phases connecting (the
// rendezvous) -> proving the upload account -> choosing files -> sending
// file k of n -> ended.
//
// Files go one at a time: the next one leaves only when the previous one's
// "finished" notice arrived. Each file goes to the receiver's incoming
// folder as "/<user name>/<file name>". Sizes and sums are 64-bit, and a
// file larger than one transfer carries is refused before anything is
// sent.
//
// Once ended, every later notice is ignored: the end's box runs a modal
// loop in which notices still queued for the window are dispatched.
//
// Classes in this file: UploadFile, SendFilesBatch. Functions:
// IsAcceptableUploadUser, UploadRemotePath, SendFilesTitle.
#ifndef ORVO_APP_SENDFILESBATCH_H
#define ORVO_APP_SENDFILESBATCH_H

#include "HandOverEnd.h"

#include <afx.h>

#include <cstdint>
#include <deque>
#include <optional>

namespace orvo::app {

// The user name becomes a folder at the receiver: it must be a name the
// receiver takes as one folder below its incoming folder (not empty, not
// "." or "..", no separator or character Windows reserves, no device name,
// no final dot or space). A name that holds ".." ("a..b") is such a name.
bool IsAcceptableUploadUser(const CString& user);
// "/<user>/<name>": the name is the part of the local path after its last
// "\\".
CString UploadRemotePath(const CString& user, const CString& localPath);
// "Send Files to <peer> - Orvo5".
CString SendFilesTitle(const CString& peer);

struct UploadFile {
  CString local;
  CString remote;
};

class SendFilesBatch {
 public:
  enum class Phase { kConnecting, kProvingUpload, kChoosing, kSending, kEnded };

  explicit SendFilesBatch(std::uint64_t largestFile);

  Phase CurrentPhase() const { return phase_; }

  // Before anything is sent: a user name that is no plain name, or the web
  // service refused the sender's own account.
  HandOverEnd AccountRefused();
  // The web service did not answer the check of the sender's own account.
  HandOverEnd ServiceSilent();
  // The request for the rendezvous could not be sent.
  HandOverEnd ConnectFailed();
  // Rendezvous succeeded: true when the upload account is to be proved now
  // (once).
  bool PeerReached();
  std::optional<HandOverEnd> RendezvousFailed();
  // The peer's answer to the upload account (or none in time): false ends.
  std::optional<HandOverEnd> UploadLogin(bool accepted);
  std::optional<HandOverEnd> ChooserCancelled();
  // One chosen file and its size (none: it could not be opened), in the
  // chooser's order; an end when it cannot be sent.
  std::optional<HandOverEnd> AddFile(const UploadFile& file, std::optional<std::uint64_t> size);
  // The batch starts: the first file to send (none: nothing was chosen;
  // the window then ends as if the chooser was cancelled).
  std::optional<UploadFile> Begin();

  // The sender's notices about the file under way.
  void FileStarted(std::uint64_t size);
  void Progress(std::uint64_t sent);
  // The file finished: the next file to send, or the end (success).
  struct Next {
    std::optional<UploadFile> file;
    std::optional<HandOverEnd> end;
  };
  Next FileFinished(std::uint64_t sent);
  std::optional<HandOverEnd> Failed(std::uint64_t reason);
  // Cancel (the button, Escape, the window's close box).
  std::optional<HandOverEnd> Cancelled();

  // Bars 0 to 100 and counters "<sent>KB of <size>KB sent".
  int CurrentPercent() const;
  int OverallPercent() const;
  CString CurrentCounterText() const;
  CString OverallCounterText() const;
  std::uint64_t TotalSize() const { return total_; }
  std::uint64_t OverallSent() const;
  std::size_t FilesLeft() const { return files_.size(); }

 private:
  std::optional<HandOverEnd> End(HandOverEnd::Box box, const char* text, int exitCode);
  std::optional<UploadFile> TakeNext();

  std::uint64_t largestFile_;
  Phase phase_ = Phase::kConnecting;
  std::deque<UploadFile> files_;
  std::uint64_t total_ = 0;
  std::uint64_t completed_ = 0;  // bytes of the finished files
  std::uint64_t currentSize_ = 0;
  std::uint64_t currentSent_ = 0;
  bool fileUnderWay_ = false;
};

}  // namespace orvo::app

#endif  // ORVO_APP_SENDFILESBATCH_H
