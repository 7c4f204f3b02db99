// Answers to relayed browser requests: a folder listing, a file, its size,
// a picture thumbnail, a command result or an error text, each with the
// content type that the service passes on to the browser; and the answer
// POST to the service's upload page.
//
// Classes in this file: RelayedAnswer.
#ifndef ORVO_NET_RELAYEDANSWER_H
#define ORVO_NET_RELAYEDANSWER_H

#include "RelayedRequest.h"
#include "WebServiceClient.h"

#include <afx.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvo::net {

struct RelayedAnswer {
  std::vector<std::uint8_t> bytes;  // sent as they are, text without a terminating zero
  CString contentType;

  static RelayedAnswer Text(const char* text, const char* contentType);
};

// Files above this size are answered with their size, not their bytes.
constexpr std::int64_t kLargestRelayedFile = 10000000;
// Thumbnails are read back up to this size.
constexpr int kLargestRelayedThumbnail = 4000000;
// Files are read in pieces of this size.
constexpr int kRelayedReadPiece = 8192;
// The service's reply to an answer is read into this much and not used.
constexpr int kRelayedReplyBuffer = 256;

// Makes the JPEG thumbnail of a picture (path with "\" separators); false
// when it cannot, and the whole file is sent instead.
using ThumbnailMaker = std::function<bool(const CString& picturePath, std::vector<std::uint8_t>& jpeg)>;

// "D name\r\n" for each folder and "F name\r\n" for each file of a folder
// (a "/" is added when missing), as "text/qjdir".
RelayedAnswer ListFolderAnswer(const CString& folder);

// A file's bytes, its size when larger than kLargestRelayedFile, or its
// thumbnail when the option asks for one.
RelayedAnswer ReadFileAnswer(const CString& localPath, const CString& option, const ThumbnailMaker& thumbnails);

// The lower-cased text after the last "." of a path; empty without a dot.
CString RelayedExtension(const CString& path);

// The whole answer to a job (the upload POST aside).
RelayedAnswer AnswerRelayedRequest(const RelayedJob& job, const ThumbnailMaker& thumbnails);

// Answers a job and posts the answer to the upload page. A failed POST is
// not retried: the browser's request has timed out at the service by then.
void HandleRelayedRequest(const RelayedJob* job, HttpPoster& poster, const ThumbnailMaker& thumbnails);

}  // namespace orvo::net

#endif  // ORVO_NET_RELAYEDANSWER_H
