#include "CHttpServer.h"

#include <objbase.h>

#include "CHttpClient.h"
#include "HttpSocket.h"

IMPLEMENT_DYNAMIC(CHttpServer, CObject)

namespace {

constexpr DWORD kAcceptWaitMs = 250;  // the stop flag is seen within this
constexpr DWORD kStopWakeMs = 250;     // how often Stop wakes a busy listener
constexpr DWORD kContentTypeBytes = 260;

// Holds a critical section for one scope.
class CriticalSectionLock {
 public:
  explicit CriticalSectionLock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
  ~CriticalSectionLock() { LeaveCriticalSection(&m_cs); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

 private:
  CRITICAL_SECTION& m_cs;
};

// Overwrites a secret before its memory is let go.
void EraseSecret(CString& secret) {
  if (secret.IsEmpty()) return;
  const int length = secret.GetLength();
  SecureZeroMemory(secret.GetBuffer(length), static_cast<SIZE_T>(length));
  secret.ReleaseBuffer(0);
  secret.Empty();
}

}  // namespace

CHttpServer::CHttpServer() {
  m_hStarted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  InitializeCriticalSection(&m_csContentTypes);
  InitializeCriticalSection(&m_csState);
}

CHttpServer::~CHttpServer() {
  Stop();
  DeleteCriticalSection(&m_csState);
  DeleteCriticalSection(&m_csContentTypes);
  if (m_hStarted != nullptr) CloseHandle(m_hStarted);
}

void CHttpServer::Serialize(CArchive&) {}

DWORD CHttpServer::Start(const HttpServerConfig& config) {
  if (m_hThread != nullptr) return 0;  // one listener per server
  m_settings = config;
  m_nListenResult = 0;
  m_bStop = 0;
  m_nListenPort = 0;
  ResetEvent(m_hStarted);
  HANDLE thread = CreateThread(nullptr, 0, ListenerEntry, this, CREATE_SUSPENDED, nullptr);
  if (thread == nullptr) return 0;
  SetThreadPriority(thread, THREAD_PRIORITY_NORMAL);
  {
    CriticalSectionLock lock(m_csState);
    m_hThread = thread;
  }
  ResumeThread(thread);
  WaitForSingleObject(m_hStarted, INFINITE);
  return static_cast<DWORD>(m_nListenResult);
}

bool CHttpServer::WaitForListener(DWORD chunkMs, bool wake) {
  // Each waiter waits on its own copy of the thread handle, so that Wait
  // (the hub's web-server thread) and Stop (the UI thread) may both wait
  // while either of them closes the original.
  HANDLE copy = nullptr;
  {
    CriticalSectionLock lock(m_csState);
    if (m_hThread == nullptr) return false;
    if (!DuplicateHandle(GetCurrentProcess(), m_hThread, GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE, 0))
      return false;
  }
  for (;;) {
    if (wake) {
      // Wake a connection that is being served: a blocked receive or send
      // returns at once, and the listener then sees the stop flag.
      CriticalSectionLock lock(m_csState);
      if (m_servedSocket != INVALID_SOCKET) shutdown(m_servedSocket, SD_BOTH);
    }
    if (WaitForSingleObject(copy, chunkMs) == WAIT_OBJECT_0) break;
  }
  CloseHandle(copy);
  ReleaseThread();
  return true;
}

void CHttpServer::ReleaseThread() {
  CriticalSectionLock lock(m_csState);
  if (m_hThread != nullptr) {
    CloseHandle(m_hThread);
    m_hThread = nullptr;
  }
}

DWORD CHttpServer::Wait() { return WaitForListener(INFINITE, false) ? 1 : 0; }

DWORD CHttpServer::Stop() {
  InterlockedExchange(&m_bStop, 1);
  WaitForListener(kStopWakeMs, true);
  return 1;
}

void CHttpServer::SetServedSocket(SOCKET socket) {
  CriticalSectionLock lock(m_csState);
  m_servedSocket = socket;
}

DWORD WINAPI CHttpServer::ListenerEntry(LPVOID server) {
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
    SetEvent(m_hStarted);
    return;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(m_settings.m_nPort);
  address.sin_addr.s_addr = m_settings.m_bBindToAddress ? m_settings.m_dwBindAddress : htonl(INADDR_ANY);
  if (!listener.Bind(address) || !listener.Listen()) {
    SetEvent(m_hStarted);
    return;
  }
  sockaddr_in bound{};
  int boundLength = sizeof bound;
  const bool boundKnown = getsockname(listener.Handle(), reinterpret_cast<sockaddr*>(&bound), &boundLength) == 0;

  HANDLE token = nullptr;
  bool impersonating = false;
  if (!m_settings.m_strRunAsUserName.IsEmpty()) {
    if (LogonUserA(m_settings.m_strRunAsUserName, nullptr, m_settings.m_strRunAsPassword, LOGON32_LOGON_NETWORK,
                   LOGON32_PROVIDER_DEFAULT, &token)) {
      impersonating = ImpersonateLoggedOnUser(token) != FALSE;
    }
    EraseSecret(m_settings.m_strRunAsPassword);
    if (!impersonating) {
      if (token != nullptr) CloseHandle(token);
      SetEvent(m_hStarted);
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
  SetEvent(m_hStarted);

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
  if (token != nullptr) CloseHandle(token);
  listener.Close();
}

CString CHttpServer::MimeTypeForExtension(const CString& extension) {
  CriticalSectionLock lock(m_csContentTypes);
  for (std::size_t i = 0; i < m_extensions.size(); ++i) {
    if (m_extensions[i].CompareNoCase(extension) == 0) return m_contentTypes[i];
  }
  CString type = "text/plain";
  HKEY key = nullptr;
  if (!extension.IsEmpty() && RegOpenKeyExA(HKEY_CLASSES_ROOT, extension, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    char value[kContentTypeBytes + 1] = {};
    DWORD size = kContentTypeBytes;
    DWORD kind = 0;
    if (RegQueryValueExA(key, "Content Type", nullptr, &kind, reinterpret_cast<BYTE*>(value), &size) ==
            ERROR_SUCCESS &&
        kind == REG_SZ) {
      value[size < kContentTypeBytes ? size : kContentTypeBytes] = '\0';
      type = value;
      m_extensions.push_back(extension);
      m_contentTypes.push_back(type);
    }
    RegCloseKey(key);
  }
  return type;
}
