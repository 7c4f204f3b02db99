/*
 * Splits a relayed message into its parts, checks account lines and maps the path prefix to a
 * folder. Accepted paths are built in Join, which tests the rest before appending it, so a refused
 * target carries a text and an empty localPath. The way back starts from the relayed path again,
 * which RelayedUploadPath escapes and puts behind the user and request id.
 */
#include "RelayedRequest.h"

#include "MessageText.h"
#include "UrlMapping.h"

namespace orvo::net {

bool SplitRelayedRequest(const CString& body, CString& requestId, CString& path, std::vector<CString>& extraLines) {
  std::vector<CString> lines = SplitLines(body);
  requestId.Empty();
  path.Empty();
  extraLines.clear();
  if (lines.empty()) return false;
  requestId = lines[0];
  if (lines.size() > 1) path = lines[1];
  // With a single line the copy starts at 1, which is the end; starting at 2 would run past it.
  extraLines.assign(lines.begin() + (lines.size() > 1 ? 2 : 1), lines.end());
  return true;
}

int CheckRelayedCredentials(const CString& path, const std::vector<CString>& extraLines,
                            const CString& protectedUser, const CString& protectedPassword) {
  // This prefix test must stay the same as the one in MapRelayedPath, or a path could reach the
  // protected folder without being checked here.
  if (path.Left(6) != "/_PF_/") return 0;
  // No credentials line is never a match, even for an empty account.
  if (extraLines.empty()) return 1;
  return extraLines[0] == protectedUser + ":" + protectedPassword ? 0 : 1;
}

void SplitRelayedOption(const CString& path, CString& requestPath, CString& option) {
  const int mark = path.Find('?');
  if (mark >= 1) {
    requestPath = path.Left(mark);
    option = path.Mid(mark + 1);
  } else {
    requestPath = path;
    option.Empty();
  }
}

bool VerifyUploadAccount(const RelayedRequestContext& context, const std::vector<CString>& extraLines) {
  if (context.incomingFolderEnabled != 1 || extraLines.size() < 2) return false;
  return extraLines[0] == context.incomingAccount && extraLines[1] == context.incomingPassword;
}

bool IsUnsafeRelayedPath(const CString& rest) {
  // Both forms name the folder itself.
  if (rest.IsEmpty() || rest == "/") return false;
  // The folder text is joined as it is: the rest must start a new segment,
  // or "/_PUB_x" would reach the sibling folder "...Publicx".
  if (rest[0] != '/') return true;
  // Must come before the conversion below, after which a relayed backslash looks like a separator.
  if (rest.Find('\\') >= 0) return true;
  CString windowsForm = rest;
  windowsForm.Replace('/', '\\');
  return orvo::web::IsHostilePath(windowsForm);
}

namespace {

RelayedTarget Refuse(const char* text) {
  RelayedTarget target;
  target.refusal = text;
  return target;
}

RelayedTarget Join(const CString& folder, const CString& rest) {
  if (IsUnsafeRelayedPath(rest)) return Refuse(kFileDoesNotExist);
  RelayedTarget target;
  target.localPath = folder + rest;
  return target;
}

}  // namespace

RelayedTarget MapRelayedPath(const RelayedRequestContext& context, const CString& requestPath) {
  if (requestPath.Left(6) == "/_HF_/") {
    if (context.hostedFolder.IsEmpty()) return Refuse(kPageDoesNotExist);
    // Mid(5) keeps the slash: "/_HF_/a.txt" gives "/a.txt". Without it Join would refuse the rest.
    return Join(context.hostedFolder, requestPath.Mid(5));
  }
  // Tested after the hosted folder, which therefore stays reachable while sharing is disabled.
  if (context.sharedFoldersEnabled == 0) return Refuse(kSharedFoldersDisabled);
  if (requestPath.Left(6) == "/_PF_/") {
    if (context.protectedFolder.IsEmpty()) return Refuse(kPageDoesNotExist);
    return Join(context.protectedFolder, requestPath.Mid(5));
  }
  if (context.publicFolder.IsEmpty()) return Refuse(kPageDoesNotExist);
  CString rest = requestPath.Left(7) == "/_PUB_/" ? requestPath.Mid(6) : requestPath;
  return Join(context.publicFolder, rest);
}

CString UploadPathText(const CString& path) {
  const int mark = path.Find('?');
  CString head = mark >= 0 ? path.Left(mark) : path;
  const CString tail = mark >= 0 ? path.Mid(mark) : CString();
  // Done before the split at "/", so a backslash stays inside its segment.
  head.Replace("\\", "%5C");
  CString out;
  int start = 0;
  for (;;) {
    int end = head.Find('/', start);
    if (end < 0) end = head.GetLength();
    const CString segment = head.Mid(start, end - start);
    // Whole segments are compared: "/../a..b" becomes "/%2E%2E/a..b".
    out += segment == "." ? CString("%2E") : segment == ".." ? CString("%2E%2E") : segment;
    // A path ending in "/" yields one last empty segment, so its slash is kept.
    if (end == head.GetLength()) break;
    out += "/";
    start = end + 1;
  }
  return out + tail;
}

CString RelayedUploadPath(const CString& userName, const CString& requestId, const CString& path) {
  CString text;
  text.Format("/Glintmarch/UploadPage/%s/%s%s", static_cast<const char*>(userName),
              static_cast<const char*>(requestId), static_cast<const char*>(UploadPathText(path)));
  return text;
}

}  // namespace orvo::net
