// A browser request that the service relays over the push channel as
// message 2: its parts, the credentials check of the protected folder and
// the local path each path prefix leads to.
//
// Classes in this file: RelayedRequestContext, RelayedJob, RelayedTarget.
#ifndef ORVO_NET_RELAYEDREQUEST_H
#define ORVO_NET_RELAYEDREQUEST_H

#include <afx.h>

#include <cstdint>
#include <vector>

namespace orvo::net {

// What an answer needs of the hub's settings. Each job takes its own copy
// when the message arrives, so settings changed meanwhile never tear it.
struct RelayedRequestContext {
  CString userName;
  CString hostedFolder;
  CString incomingAccount;
  CString incomingPassword;
  CString publicFolder;
  CString protectedFolder;
  CString webServiceHost;
  std::int32_t webServicePort = 0;
  std::uint8_t sharedFoldersEnabled = 1;
  std::uint8_t incomingFolderEnabled = 1;
};

// One relayed request, from the push channel to its answer.
struct RelayedJob {
  RelayedRequestContext context;
  CString requestId;
  CString path;  // exactly as relayed, with any "?" part
  std::vector<CString> extraLines;
  int badCredentials = 0;
};

// Message 2: request id, path and extra lines, split at runs of CR and LF.
// False when the body holds no request id.
bool SplitRelayedRequest(const CString& body, CString& requestId, CString& path, std::vector<CString>& extraLines);

// 1 when a protected-folder path comes without the exact "account:password"
// of the protected folder as its first extra line (missing lines included).
int CheckRelayedCredentials(const CString& path, const std::vector<CString>& extraLines,
                            const CString& protectedUser, const CString& protectedPassword);

// The request path and the option after its first "?"; a "?" at the very
// start stays part of the path.
void SplitRelayedOption(const CString& path, CString& requestPath, CString& option);

// "/_CMD_/verifyUploadAccount": whether the two extra lines are the incoming
// folder's account and password (exactly), while that folder is enabled.
bool VerifyUploadAccount(const RelayedRequestContext& context, const std::vector<CString>& extraLines);

// Where a request path leads: a local path, or a fixed text answer.
struct RelayedTarget {
  CString localPath;
  const char* refusal = nullptr;  // one of the answer texts below, or null
};

// Maps "/_HF_/" to the hosted folder, "/_PF_/" to the protected folder and
// anything else (with or without "/_PUB_") to the public folder. A path that
// could leave its folder is refused as a missing file.
RelayedTarget MapRelayedPath(const RelayedRequestContext& context, const CString& requestPath);

// True when the text after a folder prefix could reach outside the folder
// or something other than a plain file in it: ".." segments, backslashes,
// drive letters and streams (":"), empty segments, device names. A name
// that holds ".." ("a..b.txt") is a plain name.
bool IsUnsafeRelayedPath(const CString& rest);

// The relayed path as the upload page receives it: WinINet folds "." and
// ".." segments into the path before it and turns "\" into "/", which
// would cut the request id off the answer; those are sent percent-escaped
// (the service reads the escaped form as the relayed path). Anything else
// is sent as relayed.
CString UploadPathText(const CString& path);

// "/Glintmarch/UploadPage/%s/%s%s": user, request id, relayed path.
CString RelayedUploadPath(const CString& userName, const CString& requestId, const CString& path);

// Answer texts; the service shows them to the browser as they are.
constexpr const char kSharedFoldersDisabled[] = "The Shared Folders are disabled.";
constexpr const char kPageDoesNotExist[] = "The requested page does not exist.";
constexpr const char kFileDoesNotExist[] = "The requested file does not exist.";
constexpr const char kAuthenticationNotCorrect[] = "Authentication information is not correct.";
constexpr const char kUnknownCommand[] = "unknown command.";

}  // namespace orvo::net

#endif  // ORVO_NET_RELAYEDREQUEST_H
