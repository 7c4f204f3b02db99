// Fuzz entry: a request head as it comes off the wire, through the scanner,
// the parser, the URL mapping and the routing, and the answers built from it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "HttpAnswer.h"
#include "HttpRequest.h"
#include "RequestRoute.h"

namespace {

class NoFolders : public orvo::web::FolderProbe {
 public:
  bool IsFolder(const CString& path) const override { return path.GetLength() % 2 == 0; }
};

// Whether a path climbs: a ".." segment between separators of either kind
// (a name that merely holds "..", as "a..b.txt", does not).
bool Climbs(const CString& path) {
  int start = 0;
  for (int i = 0; i <= path.GetLength(); ++i) {
    if (i < path.GetLength() && path[i] != '\\' && path[i] != '/') continue;
    if (i - start == 2 && path[start] == '.' && path[start + 1] == '.') return true;
    start = i + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvo::web;
  const char* text = reinterpret_cast<const char*>(data);
  const HeadScan scan = ScanRequestHead(text, size, 4096);
  const std::size_t length = scan.state == HeadState::kComplete ? scan.headLength : size;
  HttpRequest request;
  const bool parsed = ParseRequestHead(text, length, request);

  static std::vector<CHttpDirectory>* directories = [] {
    auto* d = new std::vector<CHttpDirectory>(3);
    (*d)[0].SetAlias("/");
    (*d)[0].SetDirectory("\\pub");
    (*d)[0].m_dwAccess = 1;
    (*d)[1].SetAlias("_PUB_");
    (*d)[1].SetDirectory("\\pub");
    (*d)[2].SetAlias("_PF_");
    (*d)[2].SetDirectory("\\prot");
    (*d)[2].m_strUserName = "bob";
    (*d)[2].m_strPassword = "secret";
    return d;
  }();
  RouteSettings settings;
  settings.ownUserName = "alice";
  settings.serviceAddress = "http://s/";
  const NoFolders probe;
  const DirectoryMapper mapper(*directories, probe);
  const RequestRoute route = RouteRequest(parsed, request, settings, mapper);

  PageHead head;
  head.status = route.status;
  if (route.kind == AnswerKind::kRedirect) head.location = route.text;
  const CString bytes = BuildPageHead(head);
  // A header block never holds a bare CR or LF.
  for (int i = 0; i < bytes.GetLength(); ++i) {
    if (bytes[i] == '\r' && (i + 1 >= bytes.GetLength() || bytes[i + 1] != '\n')) __builtin_trap();
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) __builtin_trap();
  }
  // A served path is never hostile.
  if ((route.kind == AnswerKind::kFile || route.kind == AnswerKind::kThumbnail) &&
      (Climbs(route.localPath) || route.localPath.Find(':') >= 0))
    __builtin_trap();
  std::vector<ListingEntry> entries(1);
  entries[0].name = request.url;
  BuildDirectoryListing(request.url, entries, "%1", "%1");
  HttpDateTime date{};
  ParseHttpDate(request.query, date);
  return 0;
}
