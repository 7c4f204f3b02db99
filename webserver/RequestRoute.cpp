/*
 * Decides how a parsed request is answered, without opening a file itself. RouteRequest goes
 * through its checks in a fixed order, and the first that applies sets the kind, status and text
 * of the route. RouteOpenFailure gives the route for a file or folder that could not be opened.
 */
#include "RequestRoute.h"

#include "HttpAnswer.h"

namespace orvo::web {
namespace {

RequestRoute Error(int status) {
  RequestRoute route;
  route.kind = AnswerKind::kErrorPage;
  route.status = status;
  return route;
}

RequestRoute WithText(AnswerKind kind, int status, const CString& text) {
  RequestRoute route;
  route.kind = kind;
  route.status = status;
  route.text = text;
  return route;
}

bool CredentialsMatch(const HttpRequest& request, const CHttpDirectory& directory) {
  if (request.authorisation != 1) return false;
  // Both are compared in full, whatever the first result.
  const bool user = SecretsEqual(request.userName, directory.m_strUserName);
  const bool password = SecretsEqual(request.password, directory.m_strPassword);
  return user && password;
}

}  // namespace

// The loop runs over the longer text and gathers differences instead of stopping at the first. The
// lengths go in as well, so a missing character, read as 0, cannot pass for a real zero byte.
bool SecretsEqual(const CString& a, const CString& b) {
  const int la = a.GetLength();
  const int lb = b.GetLength();
  const int n = la > lb ? la : lb;
  unsigned difference = static_cast<unsigned>(la ^ lb);
  for (int i = 0; i < n; ++i) {
    const unsigned char ca = i < la ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char cb = i < lb ? static_cast<unsigned char>(b[i]) : 0;
    difference |= static_cast<unsigned>(ca ^ cb);
  }
  return difference == 0;
}

RequestRoute RouteOpenFailure(bool accessDenied, bool isFolder) {
  // Only a refused file asks for credentials; a refused folder is reported like a missing one.
  if (accessDenied && !isFolder) return WithText(AnswerKind::kUnauthorized, 401, kRealm);
  return Error(404);
}

RequestRoute RouteRequest(bool parsed, HttpRequest& request, const RouteSettings& settings,
                          const UrlMapper& mapper) {
  if (!parsed) return Error(400);
  if (request.url == "/_CMD_/username") return WithText(AnswerKind::kTextPage, 200, settings.ownUserName);
  if (request.method != kMethodGet && request.method != kMethodHead) return Error(501);

  UrlMapping mapping;
  if (!mapper.Map(request.url, mapping) || mapping.directory == nullptr) return Error(404);

  // An empty user name marks a directory that needs no credentials. The check comes before the
  // redirect, so redirected directories are covered too.
  if (!mapping.directory->m_strUserName.IsEmpty() && !CredentialsMatch(request, *mapping.directory)) {
    return WithText(AnswerKind::kUnauthorized, 401, kRealm);
  }
  if (mapping.redirect) {
    CString location = settings.serviceAddress + settings.ownUserName + request.url;
    // The service opens the protected folder with the credentials that
    // came here, so they travel along in the query.
    if (request.url == "/_PF_/") location += "?" + request.authorizationValue;
    return WithText(AnswerKind::kRedirect, 301, location);
  }
  RequestRoute route;
  // Only the start of the query counts, so "thumbnail=1" asks for a thumbnail as well.
  route.kind = request.query.Left(9) == "thumbnail" ? AnswerKind::kThumbnail : AnswerKind::kFile;
  route.status = 200;
  route.localPath = mapping.localPath;
  return route;
}

}  // namespace orvo::web
