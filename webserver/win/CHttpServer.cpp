#include "CHttpServer.h"

#include <objbase.h>

#include "CHttpClient.h"
#include "ExtensionContentTypes.h"
#include "HttpSocket.h"
#include "ScopedHandle.h"

IMPLEMENT_DYNAMIC(CHttpServer, CObject)

namespace {

constexpr DWORD kAcceptWaitMs = 250;  // the stop flag is seen within this
constexpr DWORD kStopWakeMs = 250;    // how often Stop wakes a busy listener
constexpr DWORD kContentTypeBytes = 260;

// Overwrites a secret before its memory is let go.
void EraseSecret(CString& secret) {
  if (secret.IsEmpty()) return;
  const int length = secret.GetLength();
  SecureZeroMemory(secret.GetBuffer(length), static_cast<SIZE_T>(length));
  secret.ReleaseBuffer(0);
  secret.Empty();
}

// The "Content Type" value of HKEY_CLASSES_ROOT\<extension>, when it has one.
bool RegistryContentType(const CString& extension, CString& type) {
  if (extension.IsEmpty()) return false;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, extension, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  char value[kContentTypeBytes + 1] = {};
  DWORD size = kContentTypeBytes;
  DWORD kind = 0;
  const bool found =
      RegQueryValueExA(key, "Content Type", nullptr, &kind, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
      kind == REG_SZ;
  RegCloseKey(key);
  if (!found) return false;
  value[size < kContentTypeBytes ? size : kContentTypeBytes] = '\0';
  type = value;
  return true;
}

// The program's own extension table (the one relayed answers use), for
// extensions the registry does not know: a fresh Wine prefix has no ".html",
// for one. "text/plain" when the table has no row either.
CString TableContentType(const CString& extension) {
  CString bare = extension;
  if (bare.Left(1) == ".") bare = bare.Mid(1);
  bare.MakeLower();
  const char* type = bare.IsEmpty() ? nullptr : orvo::web::FindExtensionContentType(bare);
  return type != nullptr ? CString(type) : CString("text/plain");
}

}  // namespace

CHttpServer::CHttpServer() = default;

CHttpServer::~CHttpServer() { Stop(); }

void CHttpServer::Serialize(CArchive&) {}

DWORD CHttpServer::Start(const HttpServerConfig& config) {
  if (m_pThread != nullptr) return 0;  // one listener per server
  m_settings = config;
  m_nListenResult = 0;
  m_dwListenError = 0;
  m_bStop = 0;
  m_nListenPort = 0;
  m_started.ResetEvent();
  CWinThread* thread = AfxBeginThread(ListenerEntry, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  if (thread == nullptr) return 0;
  thread->m_bAutoDelete = FALSE;  // joined and deleted by Wait or Stop
  {
    CSingleLock lock(&m_csState, TRUE);
    m_pThread = thread;
  }
  thread->ResumeThread();
  WaitForSingleObject(m_started, INFINITE);
  // A start that failed leaves the listener's reason as this thread's last
  // error, for the caller to tell.
  if (m_nListenResult == 0) SetLastError(m_dwListenError);
  return static_cast<DWORD>(m_nListenResult);
}

void CHttpServer::FailStart(DWORD error) {
  m_dwListenError = error;
  m_started.SetEvent();
}

bool CHttpServer::WaitForListener(DWORD chunkMs, bool wake) {
  // Each waiter waits on its own copy of the thread handle, so that Wait
  // (the hub's web-server thread) and Stop (the UI thread) may both wait
  // while either of them closes the original.
  ScopedHandle copy;
  {
    CSingleLock lock(&m_csState, TRUE);
    if (m_pThread == nullptr) return false;
    if (!DuplicateHandle(GetCurrentProcess(), m_pThread->m_hThread, GetCurrentProcess(), copy.Receive(), SYNCHRONIZE,
                         FALSE, 0))
      return false;
  }
  for (;;) {
    if (wake) {
      // Wake a connection that is being served: a blocked receive or send
      // returns at once, and the listener then sees the stop flag.
      CSingleLock lock(&m_csState, TRUE);
      if (m_servedSocket != INVALID_SOCKET) shutdown(m_servedSocket, SD_BOTH);
    }
    if (WaitForSingleObject(copy.get(), chunkMs) == WAIT_OBJECT_0) break;
  }
  copy.Reset();
  ReleaseThread();
  return true;
}

void CHttpServer::ReleaseThread() {
  CSingleLock lock(&m_csState, TRUE);
  delete m_pThread;  // closes the thread handle
  m_pThread = nullptr;
}

DWORD CHttpServer::Wait() { return WaitForListener(INFINITE, false) ? 1 : 0; }

DWORD CHttpServer::Stop() {
  InterlockedExchange(&m_bStop, 1);
  WaitForListener(kStopWakeMs, true);
  return 1;
}

bool CHttpServer::IsServingConnection() {
  CSingleLock lock(&m_csState, TRUE);
  return m_servedSocket != INVALID_SOCKET;
}

void CHttpServer::SetServedSocket(SOCKET socket) {
  CSingleLock lock(&m_csState, TRUE);
  m_servedSocket = socket;
}

UINT AFX_CDECL CHttpServer::ListenerEntry(LPVOID server) {
  // No C++ exception may leave through the system's thread start.
  try {
    static_cast<CHttpServer*>(server)->ListenLoop();
  } catch (...) {
    OutputDebugStringA("CHttpServer: listener ended by an exception\r\n");
  }
  return 0;
}

void CHttpServer::ListenLoop() {
  HttpSocket listener;
  if (!listener.Create()) {
    FailStart(GetLastError());
    return;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(m_settings.m_nPort);
  address.sin_addr.s_addr = m_settings.m_bBindToAddress ? m_settings.m_dwBindAddress : htonl(INADDR_ANY);
  if (!listener.Bind(address) || !listener.Listen()) {
    FailStart(GetLastError());
    return;
  }
  sockaddr_in bound{};
  int boundLength = sizeof bound;
  const bool boundKnown = getsockname(listener.Handle(), reinterpret_cast<sockaddr*>(&bound), &boundLength) == 0;

  ScopedHandle token;
  bool impersonating = false;
  if (!m_settings.m_strRunAsUserName.IsEmpty()) {
    DWORD error = 0;
    if (LogonUserA(m_settings.m_strRunAsUserName, nullptr, m_settings.m_strRunAsPassword, LOGON32_LOGON_NETWORK,
                   LOGON32_PROVIDER_DEFAULT, token.Receive())) {
      impersonating = ImpersonateLoggedOnUser(token.get()) != FALSE;
    }
    if (!impersonating) error = GetLastError();
    EraseSecret(m_settings.m_strRunAsPassword);
    if (!impersonating) {
      FailStart(error);
      return;
    }
  }

  // The picture loader (OLE) is used on this thread for thumbnails.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  CObject* object = m_settings.m_pHandlerClass != nullptr ? m_settings.m_pHandlerClass->CreateObject() : nullptr;
  CHttpClient* handler = nullptr;
  if (object != nullptr && object->IsKindOf(RUNTIME_CLASS(CHttpClient))) {
    handler = static_cast<CHttpClient*>(object);
  } else {
    delete object;
    handler = new CHttpClient;
  }
  handler->SetServer(this);
  if (boundKnown) m_nListenPort = ntohs(bound.sin_port);
  m_nListenResult = 1;
  m_started.SetEvent();

  while (m_bStop == 0) {
    bool readable = false;
    if (!listener.Select(readable, kAcceptWaitMs) || !readable) continue;
    SOCKET accepted = INVALID_SOCKET;
    sockaddr_in peer{};
    if (!listener.Accept(accepted, peer)) continue;
    if (m_bStop != 0) {
      closesocket(accepted);
      break;
    }
    handler->ServeConnection(accepted, peer);
  }

  delete handler;
  if (SUCCEEDED(com)) CoUninitialize();
  if (impersonating) RevertToSelf();
  token.Reset();
  listener.Close();
}

CString CHttpServer::MimeTypeForExtension(const CString& extension) {
  CSingleLock lock(&m_csContentTypes, TRUE);
  for (std::size_t i = 0; i < m_extensions.size(); ++i) {
    if (m_extensions[i].CompareNoCase(extension) == 0) return m_contentTypes[i];
  }
  CString type;
  if (RegistryContentType(extension, type)) {
    m_extensions.push_back(extension);
    m_contentTypes.push_back(type);
    return type;
  }
  // Not cached, so that an entry made later in the registry is found.
  return TableContentType(extension);
}
