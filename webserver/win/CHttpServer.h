// The built-in HTTP/1.0 web server: one listener thread that accepts
// connections one at a time and lets its CHttpClient serve each in turn.
//
// Classes in this file: CHttpServer.
#ifndef ORVO_WEBSERVER_CHTTPSERVER_H
#define ORVO_WEBSERVER_CHTTPSERVER_H

#ifndef _WIN32
#error CHttpServer is the Windows shell of the web server
#endif

#include <winsock2.h>
#include <windows.h>

#include <afx.h>
#include <afxmt.h>
#include <afxthread.h>

#include <vector>

#include "HttpDirectory.h"

class CHttpServer : public CObject {
  DECLARE_DYNAMIC(CHttpServer)

 public:
  CHttpServer();
  ~CHttpServer() override;
  void Serialize(CArchive& ar) override;

  // Starts the listener and waits until it listens or has failed; 1 when
  // listening, 0 otherwise (GetLastError then tells why).
  DWORD Start(const HttpServerConfig& config);
  // Waits until the listener has ended; 1 then, 0 when no server runs.
  DWORD Wait();
  // Stops the listener: wakes a connection being served, then joins the
  // thread. Returns 1.
  DWORD Stop();

  // The settings of the running server (a copy made by Start).
  const HttpServerConfig& GetSettings() const { return m_settings; }
  // The port actually bound (useful when the settings asked for port 0).
  WORD GetListenPort() const { return m_nListenPort; }

  // Content type of an extension (".jpg"), from HKEY_CLASSES_ROOT with a
  // cache; when the registry has none, from the program's extension table,
  // and "text/plain" when that has none either (neither is cached).
  CString MimeTypeForExtension(const CString& extension);

  // Called by the handler around each connection, so that Stop can wake it.
  void SetServedSocket(SOCKET socket);
  // Whether a connection is being served now.
  bool IsServingConnection();
  bool IsStopping() const { return m_bStop != 0; }
  const volatile LONG* StopFlag() const { return &m_bStop; }

 private:
  static UINT AFX_CDECL ListenerEntry(LPVOID server);
  void ListenLoop();
  bool WaitForListener(DWORD chunkMs, bool wake);
  // The listener could not start: its reason, and the starter wakes.
  void FailStart(DWORD error);
  void ReleaseThread();

  CWinThread* m_pThread = nullptr;  // listener thread, not deleted automatically; null when no server runs
  CEvent m_started{FALSE, TRUE};     // manual event: listening or failed
  volatile LONG m_bStop = 0;        // the listener loop runs while it is 0
  volatile LONG m_nListenResult = 0;
  DWORD m_dwListenError = 0;  // why the listener did not start; read after m_started
  HttpServerConfig m_settings;
  WORD m_nListenPort = 0;

  // Guards the content-type cache (both arrays).
  CCriticalSection m_csContentTypes;
  std::vector<CString> m_extensions;
  std::vector<CString> m_contentTypes;

  // Guards m_pThread (its deletion) and m_servedSocket.
  CCriticalSection m_csState;
  SOCKET m_servedSocket = INVALID_SOCKET;
};

#endif  // ORVO_WEBSERVER_CHTTPSERVER_H
