/*
 * Turns a relayed job into bytes with a content type and posts them to the upload page.
 * AnswerRelayedRequest settles commands first, then maps the path, and looks at the credentials
 * result before it probes or opens anything; what is left ends in a folder listing or a file.
 * Refusals and failures are ordinary answers with a fixed text, so HandleRelayedRequest posts them
 * the same way as a file.
 */
#include "RelayedAnswer.h"

#include "ExtensionContentTypes.h"
#include "LocalFiles.h"
#include "NetTrace.h"

#include <cstring>
#include <new>

namespace orvo::net {

RelayedAnswer RelayedAnswer::Text(const char* text, const char* contentType) {
  RelayedAnswer answer;
  answer.bytes.assign(text, text + std::strlen(text));
  answer.contentType = contentType;
  return answer;
}

namespace {

RelayedAnswer Html(const char* text) { return RelayedAnswer::Text(text, "text/html"); }

// Reads a whole open file of a known size; false when the memory cannot be
// had or the read fails.
bool ReadWhole(LocalFile& file, std::int64_t size, std::int64_t limit, std::vector<std::uint8_t>& out) {
  if (size > limit) size = limit;
  // A failed allocation becomes a false return, which ReadFileAnswer turns into the missing-file
  // text.
  try {
    out.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::size_t got = 0;
  while (got < out.size()) {
    const int want = static_cast<int>(std::min<std::size_t>(kRelayedReadPiece, out.size() - got));
    const int n = file.Read(out.data() + got, want);
    if (n < 0) return false;
    if (n == 0) break;  // the file shrank meanwhile: send what is there
    got += static_cast<std::size_t>(n);
  }
  // Cuts off the zero bytes that the first resize left behind the last byte read.
  out.resize(got);
  return true;
}

// Only the first nine characters of the option count, so "thumbnail=120" matches too. The
// extension must already be in lower case, as RelayedExtension returns it.
bool IsThumbnailRequest(const CString& option, const CString& extension) {
  return option.Left(9) == "thumbnail" && (extension == "jpg" || extension == "gif");
}

}  // namespace

CString RelayedExtension(const CString& path) {
  const int dot = path.ReverseFind('.');
  if (dot < 0) return CString();
  CString extension = path.Mid(dot + 1);
  extension.MakeLower();
  return extension;
}

RelayedAnswer ListFolderAnswer(const CString& folder) {
  CString pattern = folder;
  if (pattern.IsEmpty() || (pattern[pattern.GetLength() - 1] != '/' && pattern[pattern.GetLength() - 1] != '\\')) {
    pattern += "/";
  }
  pattern += "*.*";
  CFileFind finder;
  BOOL more = finder.FindFile(pattern);
  if (!more) return Html(kPageDoesNotExist);
  CString listing;
  while (more) {
    // FindNextFile loads the current entry and returns whether another one follows, so the last
    // entry is still listed after more has become zero.
    more = finder.FindNextFile();
    if (finder.IsDots()) continue;
    listing += finder.IsDirectory() ? "D " : "F ";
    listing += finder.GetFileName();
    listing += "\r\n";
  }
  RelayedAnswer answer;
  const char* text = listing;
  answer.bytes.assign(text, text + listing.GetLength());
  answer.contentType = "text/qjdir";
  return answer;
}

RelayedAnswer ReadFileAnswer(const CString& localPath, const CString& option, const ThumbnailMaker& thumbnails) {
  LocalFile file;
  if (!file.OpenRead(localPath)) return Html(kFileDoesNotExist);
  const std::int64_t size = file.Size();
  if (size < 0) return Html(kFileDoesNotExist);
  // A file of exactly 10000000 bytes is still sent whole; one of 10000001 bytes is answered with
  // the text "10000001".
  if (size > kLargestRelayedFile) {
    CString text;
    text.Format("%lld", static_cast<long long>(size));
    return RelayedAnswer::Text(text, "text/qjsize");
  }
  const CString extension = RelayedExtension(localPath);
  if (thumbnails && IsThumbnailRequest(option, extension)) {
    CString windowsPath = localPath;
    windowsPath.Replace('/', '\\');
    RelayedAnswer answer;
    // An empty thumbnail counts as a failure. Control then falls through to a fresh answer below,
    // so nothing the maker left in this one is sent.
    if (thumbnails(windowsPath, answer.bytes) && !answer.bytes.empty()) {
      answer.contentType = "image/jpeg";
      return answer;
    }
  }
  RelayedAnswer answer;
  if (!ReadWhole(file, size, kLargestRelayedFile, answer.bytes)) {
    NetTrace("Relayed answer: the file cannot be read into memory.\r\n");
    return Html(kFileDoesNotExist);
  }
  const char* type = web::FindExtensionContentType(extension);
  answer.contentType = type != nullptr ? type : web::kFallbackContentType;
  return answer;
}

RelayedAnswer AnswerRelayedRequest(const RelayedJob& job, const ThumbnailMaker& thumbnails) {
  // Commands must be taken out before the mapping, which would otherwise look for "/_CMD_/..." as
  // a name in the public folder.
  if (job.path.Left(7) == "/_CMD_/") {
    if (job.path == "/_CMD_/verifyUploadAccount") {
      return RelayedAnswer::Text(VerifyUploadAccount(job.context, job.extraLines) ? "true" : "false", "text/plain");
    }
    return RelayedAnswer::Text(kUnknownCommand, "text/plain");
  }
  CString requestPath, option;
  SplitRelayedOption(job.path, requestPath, option);
  RelayedTarget target = MapRelayedPath(job.context, requestPath);
  // A refusal comes before the credentials result, so a disabled or unset folder gives its own
  // text even when the credentials are wrong.
  if (target.refusal != nullptr) return Html(target.refusal);
  NetTrace("%s\r\n", static_cast<const char*>(target.localPath));
  if (job.badCredentials != 0) return RelayedAnswer::Text(kAuthenticationNotCorrect, "text/qjauth");
  const CString& local = target.localPath;
  // A trailing slash goes straight to the listing without a probe. A folder that cannot be listed
  // then gets the missing-page text, while a missing path without the slash gets the missing-file
  // text.
  if (!local.IsEmpty() && local[local.GetLength() - 1] == '/') return ListFolderAnswer(local);
  switch (ProbePath(local)) {
    case PathKind::Missing:
      return Html(kFileDoesNotExist);
    case PathKind::Folder:
      return ListFolderAnswer(local);
    case PathKind::File:
      break;
  }
  return ReadFileAnswer(local, option, thumbnails);
}

void HandleRelayedRequest(const RelayedJob* job, HttpPoster& poster, const ThumbnailMaker& thumbnails) {
  if (job == nullptr) return;
  RelayedAnswer answer;
  try {
    answer = AnswerRelayedRequest(*job, thumbnails);
  } catch (const std::bad_alloc&) {
    // A listing or text that does not fit in memory still gets an answer.
    answer = Html(kFileDoesNotExist);
  }
  // Built from the path as relayed, with its option, and not from the mapped local path.
  const CString uploadPath = RelayedUploadPath(job->context.userName, job->requestId, job->path);
  char reply[kRelayedReplyBuffer];
  poster.Post(job->context.webServiceHost, job->context.webServicePort, uploadPath, answer.contentType,
              answer.bytes.data(), static_cast<int>(answer.bytes.size()), reply, sizeof(reply));
}

}  // namespace orvo::net
