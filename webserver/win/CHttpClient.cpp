/*
 * Answers accepted connections one at a time. ServeConnection reads the request head, has it
 * parsed and routed, and dispatches the decision to one of the Send methods, which write through
 * the shared m_socket and consult m_request for version, method and conditions. Routing calls back
 * through HandlerMapper into the virtual MapUrlToLocalPath and FindDirectory, so a derived handler
 * can change the mapping. SetServer must come before ServeConnection, which uses m_pServer
 * unchecked. The same object serves the next connection, so the per-request state is reset at the
 * end.
 */
#include "CHttpClient.h"

#include <cstring>
#include <vector>

#include "CHttpServer.h"
#include "HttpAnswer.h"
#include "PictureThumbnail.h"
#include "RequestRoute.h"
#include "ScopedHandle.h"
#include "UrlMapping.h"

// CHttpServer creates its handler through the runtime class and checks it with IsKindOf, so a
// derived handler needs this macro and a default constructor too.
IMPLEMENT_DYNCREATE(CHttpClient, CObject)

namespace {

using namespace orvo::web;

// Files go out in pieces of this size. Larger pieces than a page keep the
// number of sends (and, under Wine, server round trips) down.
constexpr DWORD kFilePieceBytes = 64 * 1024;
constexpr WORD kHtmlResourceType = 23;  // RT_HTML

class FileSystemProbe : public FolderProbe {
 public:
  bool IsFolder(const CString& localPath) const override {
    const DWORD attributes = GetFileAttributesA(localPath);
    // INVALID_FILE_ATTRIBUTES has every bit set, so testing the directory bit alone would report a
    // missing path as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }
};

HttpDateTime Now() {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  HttpDateTime t{};
  // The assertion checks the size only; the memcpy also needs the fields in SYSTEMTIME's order.
  // The time is UTC.
  static_assert(sizeof(SYSTEMTIME) == sizeof(HttpDateTime), "the date shares SYSTEMTIME's layout");
  std::memcpy(&t, &now, sizeof t);
  return t;
}

std::int64_t FileTimeSeconds(const FILETIME& time) {
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // High 1 and low 5 give 4294967301.
  return FileTimeToUnixSeconds(static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime);
}

// Extension from the last "." of the file name (".txt"), as the path
// splitter gives it.
CString ExtensionOf(const CString& path) {
  char extension[_MAX_EXT] = {};
  // An extension too long for the buffer comes back empty, and MimeTypeForExtension then falls
  // back to "text/plain".
  _splitpath_s(path, nullptr, 0, nullptr, 0, nullptr, 0, extension, sizeof extension);
  return extension;
}

// Uses the system locale's format but converts no time zone: a UTC time goes in and is shown as
// UTC. Returns an empty string when formatting fails.
CString FormatLocal(const SYSTEMTIME& time, bool date) {
  char text[21] = {};
  const int n = date ? GetDateFormatA(LOCALE_SYSTEM_DEFAULT, LOCALE_NOUSEROVERRIDE, &time, nullptr, text, 20)
                     : GetTimeFormatA(LOCALE_SYSTEM_DEFAULT, LOCALE_NOUSEROVERRIDE, &time, nullptr, text, 20);
  return n > 0 ? CString(text) : CString();
}

// Why CreateFile failed, read right after it: access denied, a folder
// (which Windows also denies), or anything else.
CHttpClient::FileOpen OpenFailure(const CString& path) {
  // Must be read before GetFileAttributesA, which can overwrite the thread's last error.
  const DWORD error = GetLastError();
  const DWORD attributes = GetFileAttributesA(path);
  const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // Anything but a denial counts as missing, for example a sharing violation on a file that
  // another process is writing.
  if (error != ERROR_ACCESS_DENIED) return CHttpClient::FileOpen::kMissing;
  return folder ? CHttpClient::FileOpen::kFolder : CHttpClient::FileOpen::kAccessDenied;
}

// The handler's own mapping slot, as the routing takes it. The URL the
// routing passes is the handler's request URL itself.
class HandlerMapper : public UrlMapper {
 public:
  explicit HandlerMapper(CHttpClient& client) : m_client(client) {}
  // The URL argument is ignored because the client edits its own m_request.url. This holds only
  // while RouteRequest is given that same m_request; with a copy, the added or dropped "/" would
  // be lost to the routing.
  bool Map(CString&, UrlMapping& out) const override {
    return m_client.MapUrlToLocalPath(out.localPath, out.redirect, out.directory);
  }

 private:
  CHttpClient& m_client;
};

}  // namespace

// The page is cleared first, so a failure leaves it empty. The Send methods ignore the result and
// then answer with the right status and an empty body. The resource memory belongs to the module
// and is copied, not freed.
bool LoadHtmlResource(int id, std::string& page) {
  page.clear();
  HMODULE module = AfxGetResourceHandle();
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(kHtmlResourceType));
  if (resource == nullptr) return false;
  HGLOBAL loaded = LoadResource(module, resource);
  const DWORD size = SizeofResource(module, resource);
  const char* data = loaded != nullptr ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (data == nullptr) return false;
  page.assign(data, size);
  // The page ends at its first zero byte, as a zero-terminated buffer would.
  const std::size_t zero = page.find('\0');
  if (zero != std::string::npos) page.resize(zero);
  return true;
}

CHttpClient::CHttpClient() = default;

CHttpClient::~CHttpClient() { m_socket.Close(); }

void CHttpClient::Serialize(CArchive&) {}

bool CHttpClient::StopRequested() const { return m_pServer != nullptr && m_pServer->IsStopping(); }

void CHttpClient::ServeConnection(SOCKET socket, const sockaddr_in& peer) {
  const HttpServerConfig& settings = m_pServer->GetSettings();
  m_socket.Attach(socket);
  m_peer = peer;
  m_socket.SetTimeouts(settings.m_dwSendTimeout, settings.m_dwRequestTimeout);
  // Lets the server's Stop shut this socket down from another thread, which wakes a blocked
  // receive or send.
  m_pServer->SetServedSocket(socket);

  // The whole head must arrive within the request time-out from accept: a
  // client that trickles a byte now and then cannot hold the listener. The
  // answer has no such bound: each send has its own (a client that stops
  // reading), and a friend's large download takes as long as it takes.
  const unsigned long long headDeadline = GetTickCount64() + settings.m_dwRequestTimeout;
  std::string head;
  // Only a complete or an oversized head gets an answer; with any other result the connection is
  // just closed.
  const HttpSocket::HeadResult read = m_socket.RecvUntil(head, headDeadline, kMaxRequestHead, m_pServer->StopFlag());
  if (read == HttpSocket::HeadResult::kTooLarge) {
    m_request.version = 0x10000;  // answer with a status line
    SendErrorPage(400);
  } else if (read == HttpSocket::HeadResult::kComplete) {
    bool parsed = ParseRequestHead(head.data(), head.size(), m_request);
    // The hook runs only on a well-formed head, and its refusal reaches the routing exactly as a
    // parse failure does.
    if (parsed) parsed = OnRequestParsed();
    RouteSettings route;
    route.ownUserName = settings.m_strOwnUserName;
    route.serviceAddress = settings.m_strServiceAddress;
    const RequestRoute answer = RouteRequest(parsed, m_request, route, HandlerMapper(*this));
    switch (answer.kind) {
      case AnswerKind::kErrorPage: SendErrorPage(answer.status); break;
      case AnswerKind::kTextPage: SendTextPage(answer.text); break;
      case AnswerKind::kUnauthorized: SendUnauthorized(answer.text); break;
      case AnswerKind::kRedirect: SendRedirect(answer.text); break;
      // Both kinds go through ServeRequest, which chooses between thumbnail and file again from
      // the query, so a derived handler can replace that step in one place.
      case AnswerKind::kThumbnail:
      case AnswerKind::kFile: ServeRequest(answer.localPath); break;
    }
  }
  // Withdrawn before the close: afterwards Windows may give the same handle value to another
  // socket, which Stop would then shut down.
  m_pServer->SetServedSocket(INVALID_SOCKET);
  m_socket.Close();
  m_request.Reset();
  m_peer = sockaddr_in{};
}

void CHttpClient::SendPage(int status, const std::string& body, const CString& location, const CString& realm) {
  // A request without a version gets the bare body, with no status line or headers.
  if (HasVersion()) {
    PageHead head;
    head.status = status;
    head.now = Now();
    head.serverName = m_pServer->GetSettings().m_strServerName;
    head.location = location;
    head.realm = realm;
    head.bodyLength = body.size();
    const CString block = BuildPageHead(head);
    if (!m_socket.Send(static_cast<LPCSTR>(block), static_cast<std::size_t>(block.GetLength()))) return;
  }
  if (!body.empty()) m_socket.Send(body);
}

void CHttpClient::SendTextPage(const CString& text) {
  SendPage(200, std::string(static_cast<LPCSTR>(text), static_cast<std::size_t>(text.GetLength())), CString(),
           CString());
}

void CHttpClient::SendErrorPage(int status) {
  std::string page;
  const int id = ErrorPageResource(status);
  if (id != 0) LoadHtmlResource(id, page);
  SendPage(status, page, CString(), CString());
}

void CHttpClient::SendRedirect(const CString& location) {
  std::string page;
  LoadHtmlResource(kPageMoved, page);
  SendPage(301, page, location, CString());
}

void CHttpClient::SendDeleteSuccessful() {
  std::string page;
  LoadHtmlResource(kPageDeleteSuccessful, page);
  SendPage(200, page, CString(), CString());
}

void CHttpClient::SendUnauthorized(const CString& realm) {
  std::string page;
  LoadHtmlResource(kPageUnauthorized, page);
  SendPage(401, page, CString(), realm);
}

// Every result other than kOpened is returned before a byte is sent, so the caller can still send
// an error page. kOpened does not promise that the client received everything.
CHttpClient::FileOpen CHttpClient::SendFileBody(const CString& path, bool honourIfModifiedSince) {
  // Sharing for reading only keeps writers out while the handle is open, so the size announced in
  // the head stays true for the body.
  const ScopedHandle file(
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    return OpenFailure(path);
  }
  // Only plain files are served; a device or pipe that slipped through a
  // name is not.
  LARGE_INTEGER size{};
  if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size)) {
    return FileOpen::kMissing;
  }
  const HttpDateTime now = Now();
  FILETIME written{};
  // Without a write time there is no Last-Modified header and no 304; the file is sent in full.
  bool timeKnown = GetFileTime(file.get(), nullptr, nullptr, &written) != FALSE;
  HttpDateTime modified{};
  if (timeKnown) {
    std::int64_t seconds = FileTimeSeconds(written);
    if (seconds > DateTimeToUnixSeconds(now)) seconds = DateTimeToUnixSeconds(now);  // no future dates
    modified = UnixSecondsToDateTime(seconds);
  }
  const HttpServerConfig& settings = m_pServer->GetSettings();
  // Equal times count as unchanged: for a file modified at second 1000, a header of 1000 gives 304
  // and one of 999 gives the whole file. A file dated in the future was set to the present above,
  // so a header date before now gets it in full.
  if (honourIfModifiedSince && m_request.method == kMethodGet && timeKnown && m_request.hasIfModifiedSince &&
      DateTimeToUnixSeconds(modified) <= DateTimeToUnixSeconds(m_request.ifModifiedSince)) {
    HttpHeaderBlock block;
    block.AddStatus(304);
    block.AddDate(now);
    block.AddServer(settings.m_strServerName);
    block.AddAllow();
    block.AddLastModified(modified);
    block.AddContentLength(0);
    block.AddContentType("text/html");
    const CString text = block.Close();
    m_socket.Send(static_cast<LPCSTR>(text), static_cast<std::size_t>(text.GetLength()));
    OnResponseSent(304, 0);
    return FileOpen::kOpened;
  }
  const ULONGLONG fileSize = static_cast<ULONGLONG>(size.QuadPart);
  bool sending = true;
  if (HasVersion()) {
    HttpHeaderBlock block;
    block.AddStatus(200);
    block.AddDate(now);
    block.AddServer(settings.m_strServerName);
    block.AddAllow();
    if (timeKnown) block.AddLastModified(modified);
    block.AddContentLength(fileSize);
    block.AddContentType(m_pServer->MimeTypeForExtension(ExtensionOf(path)));
    const CString text = block.Close();
    sending = m_socket.Send(static_cast<LPCSTR>(text), static_cast<std::size_t>(text.GetLength()));
  }
  // Methods other than GET get the head alone.
  if (sending && m_request.method == kMethodGet) {
    std::vector<char> piece(kFilePieceBytes);
    DWORD read = 0;
    // The stop flag is checked before each piece, so a long download does not hold up a stop. A
    // file of 150000 bytes goes out as 65536, 65536 and 18928; the next read succeeds with 0 bytes
    // and ends the loop.
    while (!StopRequested() && ReadFile(file.get(), piece.data(), kFilePieceBytes, &read, nullptr) && read > 0) {
      if (!m_socket.Send(piece.data(), read)) break;
    }
  }
  OnResponseSent(200, fileSize);
  return FileOpen::kOpened;
}

void CHttpClient::AnswerOpenFailure(FileOpen failure, const CString&) {
  // The realm is the server's own; the request's URL is outside input.
  const RequestRoute answer = RouteOpenFailure(failure == FileOpen::kAccessDenied || failure == FileOpen::kFolder,
                                               failure == FileOpen::kFolder);
  if (answer.kind == AnswerKind::kUnauthorized) {
    SendUnauthorized(answer.text);
  } else {
    SendErrorPage(answer.status);
  }
}

// Ignores If-Modified-Since and sends no error page on failure; the caller has to answer then.
bool CHttpClient::SendFile(const CString& path) { return SendFileBody(path, false) == FileOpen::kOpened; }

void CHttpClient::SendFileIfModified(const CString& path) {
  const FileOpen result = SendFileBody(path, true);
  if (result != FileOpen::kOpened) AnswerOpenFailure(result, path);
}

void CHttpClient::SendThumbnail(const CString& path) {
  // Tests the opening first because SendFile would leave a failure unanswered. The handle closes
  // as soon as the condition is evaluated, and SendFile opens the file anew.
  if (!ScopedHandle(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr))) {
    AnswerOpenFailure(OpenFailure(path), path);
    return;
  }
  if (IsThumbnailExtension(path)) {
    ThumbnailFile thumbnail;
    if (thumbnail.Make(path)) {
      SendFile(thumbnail.GetPath());
      return;  // the temporary file goes with `thumbnail`
    }
  }
  // Reached when the extension is not a picture's or no thumbnail could be made: the original goes
  // out instead.
  SendFile(path);
}

void CHttpClient::ServeRequest(const CString& path) {
  // A case-sensitive prefix test, so "thumbnail=1" matches as well as "thumbnail".
  if (m_request.query.Left(9) == "thumbnail") {
    SendThumbnail(path);
  } else {
    SendFileIfModified(path);
  }
}

void CHttpClient::SendDirectoryListing(const CString& path) {
  std::vector<ListingEntry> entries;
  WIN32_FIND_DATAA found{};
  HANDLE find = FindFirstFileA(path + "\\*.*", &found);
  // A folder that cannot be searched leaves the list empty, and the page is still sent with status
  // 200.
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (std::strcmp(found.cFileName, ".") == 0 || std::strcmp(found.cFileName, "..") == 0) continue;
      ListingEntry entry;
      entry.name = found.cFileName;
      entry.size = static_cast<std::uint64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
      SYSTEMTIME time{};
      // If the conversion fails, the entry stays in the list with an empty date and time.
      if (FileTimeToSystemTime(&found.ftLastWriteTime, &time)) {
        entry.date = FormatLocal(time, true);
        entry.time = FormatLocal(time, false);
      }
      entries.push_back(entry);
    } while (FindNextFileA(find, &found));
    FindClose(find);
  }
  CString head, tail;
  head.LoadString(kListingHead);
  tail.LoadString(kListingTail);
  const CString page = BuildDirectoryListing(m_request.url, entries, head, tail);
  SendPage(200, std::string(static_cast<LPCSTR>(page), static_cast<std::size_t>(page.GetLength())), CString(),
           CString());
}

// Outputs are written only on success, but m_request.url may change either way. With alias "\" on
// C:\www, nonzero access and a folder C:\www\pics, "/pics" gives C:\www\pics, redirect true and
// the URL "/pics/".
bool CHttpClient::MapUrlToLocalPath(CString& localPath, bool& redirect, const CHttpDirectory*& directory) {
  UrlMapping mapping;
  // Each alias through this handler's own lookup, which a handler class may
  // replace.
  const orvo::web::DirectoryFinder find = [this](const CString& alias) { return FindDirectory(alias); };
  // The qualification is needed, as the member of the same name hides the free function.
  if (!orvo::web::MapUrlToLocalPath(m_request.url, find, FileSystemProbe(), mapping)) return false;
  localPath = mapping.localPath;
  redirect = mapping.redirect;
  directory = mapping.directory;
  return true;
}

bool CHttpClient::OnRequestParsed() { return true; }

// Asked for aliases in backslash form, longest first: "\a\b\", then "\a\", then "\". The result
// points into the server's settings, is not owned by the caller and is valid only while that list
// is unchanged.
const CHttpDirectory* CHttpClient::FindDirectory(const CString& alias) {
  return orvo::web::FindDirectory(m_pServer->GetSettings().m_directories, alias);
}

// Called from SendFileBody, for 200 and 304 answers; SendPage does not call it, so error pages and
// redirects are not reported here.
void CHttpClient::OnResponseSent(int, ULONGLONG) {}
