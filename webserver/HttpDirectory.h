// One folder served by the web server, and the server's settings.
//
// Classes in this file: CHttpDirectory, HttpServerConfig.
#ifndef ORVO_WEBSERVER_HTTPDIRECTORY_H
#define ORVO_WEBSERVER_HTTPDIRECTORY_H

#include <afx.h>

#include <cstdint>
#include <vector>

class CHttpDirectory {
 public:
  // Normalises the URL prefix to the backslash form the URL mapper compares
  // with: "/" becomes "\", "_PUB_" becomes "\_PUB_\"; a text that already
  // holds a backslash is kept, only a missing final "\" is added.
  void SetAlias(LPCSTR alias);
  void SetDirectory(LPCSTR directory) { m_strDirectory = directory; }

  CString m_strAlias;        // URL prefix, stored between backslashes
  CString m_strDirectory;    // local folder
  CString m_strDefaultFile;  // served for the folder itself
  // Non-zero: a URL naming a folder is answered with a redirect to the
  // user's page on the web service; zero: the alias serves the default file.
  std::uint32_t m_dwAccess = 0;
  CString m_strUserName;  // account required; empty = no authentication
  CString m_strPassword;
};

// The server's settings; the hub's web-server thread fills one and hands it
// to CHttpServer::Start, which keeps a copy.
struct HttpServerConfig {
  HttpServerConfig();

  std::uint16_t m_nPort = 80;
  // Served folders, searched in order. The default: alias "\" on the folder
  // of the program's own executable, default file "default.htm".
  std::vector<CHttpDirectory> m_directories;
  std::uint32_t m_bBindToAddress = 0;
  std::uint32_t m_dwBindAddress = 0;  // IPv4, network order
  std::uint32_t m_dwRequestTimeout = 30000;  // ms for the request head to arrive
  CString m_strServerName = "Orvo5/1.1";
  // Class of the connection handler, created by name (CHttpClient).
  CRuntimeClass* m_pHandlerClass = nullptr;
  CString m_strRunAsUserName;
  CString m_strRunAsPassword;  // emptied once the logon has been attempted
  CString m_strOwnUserName;    // answer of "/_CMD_/username", part of redirects

  // Additions of this server (not in the hub's table, defaults keep the
  // hub's behaviour):
  // The web service's public address that folder URLs redirect to (an http
  // URL ending in "/"; the user's name and the URL follow it). The hub puts
  // the address of the service it logs in to here; the default is the
  // built-in service's.
  CString m_strServiceAddress = "http://www.orvo5.com/";
  // The time any single send may block: a client that stops reading cannot
  // hold the single listener for ever. A client that keeps reading gets the
  // whole answer, however long that takes (a large file over a slow line).
  std::uint32_t m_dwSendTimeout = 30000;
};

// Folder of the running program's executable (with its final separator).
CString ProgramFolder();

#endif  // ORVO_WEBSERVER_HTTPDIRECTORY_H
