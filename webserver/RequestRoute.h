// What the server answers to one parsed request: the decisions of the
// connection handler (user-name query, method check, folder mapping,
// authentication, redirect, thumbnail or file), without any socket or file.
// CHttpClient carries the decision out.
#ifndef ORVO_WEBSERVER_REQUESTROUTE_H
#define ORVO_WEBSERVER_REQUESTROUTE_H

#include <afx.h>

#include <vector>

#include "HttpDirectory.h"
#include "HttpRequest.h"
#include "UrlMapping.h"

namespace orvo::web {

enum class AnswerKind {
  kErrorPage,     // status
  kTextPage,      // text
  kUnauthorized,  // text = realm
  kRedirect,      // text = location
  kThumbnail,     // localPath
  kFile,          // localPath (honouring If-Modified-Since)
};

struct RequestRoute {
  AnswerKind kind = AnswerKind::kErrorPage;
  int status = 400;
  CString text;
  CString localPath;
};

struct RouteSettings {
  CString ownUserName;
  CString serviceAddress;  // http URL ending in "/"
};

// Compares two secrets over their whole length so that the time taken does
// not tell how many leading bytes were right.
bool SecretsEqual(const CString& a, const CString& b);

// A file or thumbnail answer whose file cannot be opened: 401 (with the
// server's own realm) when access was denied to a file, else 404 (a folder
// opened as a file is denied too, and is simply not found).
RequestRoute RouteOpenFailure(bool accessDenied, bool isFolder);

// `parsed` is the result of ParseRequestHead (and the accept hook).
// `request.url` may change (see MapUrlToLocalPath).
RequestRoute RouteRequest(bool parsed, HttpRequest& request, const RouteSettings& settings,
                          const UrlMapper& mapper);

}  // namespace orvo::web

#endif  // ORVO_WEBSERVER_REQUESTROUTE_H
