// From a request URL to a served folder and a local path.
//
// Pure: the one question it asks the file system (is this path a folder?)
// goes through FolderProbe, which the shell answers with
// GetFileAttributes and the tests with a table.
#ifndef ORVO_WEBSERVER_URLMAPPING_H
#define ORVO_WEBSERVER_URLMAPPING_H

#include <afx.h>

#include <functional>
#include <vector>

#include "HttpDirectory.h"

namespace orvo::web {

class FolderProbe {
 public:
  virtual ~FolderProbe() = default;
  virtual bool IsFolder(const CString& localPath) const = 0;
};

// True when a URL path (with "\" separators) could leave a served folder
// or reach something other than a plain file under it on Windows: ".."
// segments, drive letters and alternate data streams (":"), empty segments
// (UNC and "\\?\" forms), device names (CON, NUL, COM1, ...), segments that
// Windows would silently shorten (trailing dot or space, "." and ".."
// among them), and wildcard or reserved characters. Names that merely hold
// ".." ("a..b.txt") are plain names.
bool IsHostilePath(const CString& path);

// First directory whose alias matches without regard to case, or null.
const CHttpDirectory* FindDirectory(const std::vector<CHttpDirectory>& directories, const CString& alias);

struct UrlMapping {
  CString localPath;
  bool redirect = false;
  const CHttpDirectory* directory = nullptr;
};

// The served folder of an alias, or null: the connection handler's own
// lookup, which a handler class may replace.
using DirectoryFinder = std::function<const CHttpDirectory*(const CString& alias)>;

// Maps `url` (which may be changed: a final "/" is dropped, and added again
// for a folder that redirects), asking `find` for each alias from the
// longest on. False: no served folder, or a hostile path.
bool MapUrlToLocalPath(CString& url, const DirectoryFinder& find, const FolderProbe& probe, UrlMapping& out);
// The same over a list of served folders (FindDirectory above).
bool MapUrlToLocalPath(CString& url, const std::vector<CHttpDirectory>& directories, const FolderProbe& probe,
                       UrlMapping& out);

// The mapping step as the connection handler takes it, so that a handler
// class may supply its own.
class UrlMapper {
 public:
  virtual ~UrlMapper() = default;
  virtual bool Map(CString& url, UrlMapping& out) const = 0;
};

// MapUrlToLocalPath over a list of served folders.
class DirectoryMapper : public UrlMapper {
 public:
  DirectoryMapper(const std::vector<CHttpDirectory>& directories, const FolderProbe& probe)
      : m_directories(directories), m_probe(probe) {}
  bool Map(CString& url, UrlMapping& out) const override {
    return MapUrlToLocalPath(url, m_directories, m_probe, out);
  }

 private:
  const std::vector<CHttpDirectory>& m_directories;
  const FolderProbe& m_probe;
};

}  // namespace orvo::web

#endif  // ORVO_WEBSERVER_URLMAPPING_H
