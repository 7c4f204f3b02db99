// Where a peer file transfer may read and write.
//
// A peer's request reaches only the shared (public) folder and never leaves
// it; the protected folder is not served to peers (the peer protocol carries
// no credentials for it), and the "/_SF_/" form that names any local file is
// honoured only for a send the local user started. A received file lands
// only below the incoming folder. Paths use "/" between names, as the peers
// send them; anything Windows would read as another place (a backslash, a
// drive or stream colon, "..", a device name, a name ending in a dot or a
// space) is refused rather than repaired.
#ifndef ORVO_NET_TRANSFERPATHS_H
#define ORVO_NET_TRANSFERPATHS_H

#include <afx.h>

#include <optional>
#include <vector>

namespace orvo::net {

// Longest request path a peer may ask for.
constexpr int kMaxRequestPath = 400;

// Who asked for a send.
enum class RequestOrigin { Peer, LocalUser };

struct ResolvedRequest {
  CString localFile;     // the file to read
  CString announcedPath; // the path named in the file info
};

// The path a sender names in the file info of a request, which is the
// file a fetch takes: "/_PUB_/" and "/_PF_/" are cut but for their last
// "/", "/_SF_/local|remote" names the remote name, any other path itself.
CString AnnouncedPath(const CString& request);

// The local file behind a request path, or nullopt when it is refused.
std::optional<ResolvedRequest> ResolveRequestPath(const CString& request, const CString& publicFolder,
                                                  const CString& protectedFolder, RequestOrigin origin);

// Whether Windows opens a name as a device (CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, CLOCK$, COM0-9, LPT0-9), whatever extension follows, in any case.
bool IsDeviceName(const CString& name);

// Whether one name between "/" may be used on this system (not empty, no
// "." or "..", no device name, no character Windows treats specially).
bool IsSafePathName(const CString& name);

// The names of a relative path ("/a/b" or "a/b"; empty names from doubled
// slashes are skipped); nullopt when any name is unsafe or there is none.
std::optional<std::vector<CString>> SplitSafeRelativePath(const CString& path);

// The target below the incoming folder for a received file (the sender's
// user name, when known, as the first folder), or nullopt when it would
// leave the folder.
std::optional<CString> IncomingTarget(const CString& incomingFolder, const CString& userName, const CString& filePath);

// A folder without its trailing slashes (a lone "/" or "c:/" stays).
CString TrimFolder(const CString& folder);

// "name.ext" -> "name (n).ext" (the extension is what follows the last dot
// of the last name).
CString NumberedPath(const CString& path, int n);

// The longest name of one folder entry, and the longest path, that the
// program's file calls take (ANSI names: MAX_PATH less its terminator).
constexpr int kLongestEntryName = 255;
constexpr int kLongestPath = 259;

// The temporary name of a file while it arrives: `target` with `tail`
// behind it ("x.txt" -> "x.txt.part"). Where that would be longer than the
// limits above, the target's own name is cut short in front of the tail,
// so that a file whose name just fits is never refused for its temporary
// name; the tail (which keeps it apart from other temporary files) stays
// whole. Unchanged when even no name at all would fit.
CString TemporaryPathFor(const CString& target, const CString& tail);

}  // namespace orvo::net

#endif  // ORVO_NET_TRANSFERPATHS_H
