// The connection handler of the web server: reads one request head, decides
// the answer and sends it. One object serves every connection of a server
// run, in the listener thread; its request fields are reset after each.
//
// Classes in this file: CHttpClient.
#ifndef ORVO_WEBSERVER_CHTTPCLIENT_H
#define ORVO_WEBSERVER_CHTTPCLIENT_H

#ifndef _WIN32
#error CHttpClient is the Windows shell of the web server
#endif

#include <winsock2.h>
#include <windows.h>

#include <afx.h>

#include <string>

#include "HttpDirectory.h"
#include "HttpRequest.h"
#include "HttpSocket.h"

class CHttpServer;

class CHttpClient : public CObject {
  DECLARE_DYNCREATE(CHttpClient)

 public:
  CHttpClient();
  ~CHttpClient() override;
  void Serialize(CArchive& ar) override;

  // Answers, in the handler's slot order.
  virtual void SendTextPage(const CString& text);
  virtual void SendErrorPage(int status);
  virtual void SendRedirect(const CString& location);
  virtual void SendDeleteSuccessful();
  virtual void SendUnauthorized(const CString& realm);
  virtual bool SendFile(const CString& path);
  virtual void SendThumbnail(const CString& path);
  virtual void SendFileIfModified(const CString& path);
  virtual void ServeRequest(const CString& path);
  virtual void SendDirectoryListing(const CString& path);
  virtual bool MapUrlToLocalPath(CString& localPath, bool& redirect, const CHttpDirectory*& directory);
  virtual bool OnRequestParsed();
  virtual const CHttpDirectory* FindDirectory(const CString& alias);
  virtual void OnResponseSent(int status, ULONGLONG bytes);

  void SetServer(CHttpServer* server) { m_pServer = server; }
  // Serves one accepted connection and closes it.
  void ServeConnection(SOCKET socket, const sockaddr_in& peer);

  const orvo::web::HttpRequest& Request() const { return m_request; }

  // How opening a file to answer with it went.
  enum class FileOpen { kOpened, kAccessDenied, kMissing, kFolder };

 protected:
  // Sends the file when it opens; the caller answers a failure.
  FileOpen SendFileBody(const CString& path, bool honourIfModifiedSince);
  void SendPage(int status, const std::string& body, const CString& location, const CString& realm);
  bool HasVersion() const { return m_request.version > orvo::web::kVersionNone; }
  void AnswerOpenFailure(FileOpen failure, const CString& path);
  // The server is being stopped: an answer under way ends.
  bool StopRequested() const;

  CHttpServer* m_pServer = nullptr;
  HttpSocket m_socket;
  sockaddr_in m_peer{};
  orvo::web::HttpRequest m_request;
};

// Loads an HTML page resource of the program; false when it is missing.
bool LoadHtmlResource(int id, std::string& page);

#endif  // ORVO_WEBSERVER_CHTTPCLIENT_H
