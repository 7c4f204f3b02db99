#include "peer_processes.h"

#include "test_support.h"

#include <fstream>
#include <iterator>

namespace orvo::test {

namespace {

constexpr char kProgramKey[] = "Software\\Orvo5";
constexpr DWORD kPeerPollMs = 100;

}  // namespace

StandinDeployment::StandinDeployment(const StandinControl& standin) {
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, kProgramKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_, nullptr) !=
      ERROR_SUCCESS) {
    // With no key, Set is never called, so names_ stays empty, Ready is false and the destructor
    // has nothing to undo.
    key_ = nullptr;
    return;
  }
  std::string host(standin.Host());
  Set("WebServiceHost", host);
  Set("WebServicePort", std::to_string(standin.WebPort()));
  Set("ConferenceHost", host);
  Set("ConferencePort", std::to_string(standin.PushPort()));
  Set("RendezvousHost", host);
  Set("RendezvousPort", std::to_string(standin.RendezvousPort()));
}

StandinDeployment::~StandinDeployment() {
  if (key_ == nullptr) return;
  // Only values that Set managed to write are listed here; the key itself stays.
  for (const std::string& name : names_) ::RegDeleteValueA(key_, name.c_str());
  ::RegCloseKey(key_);
}

void StandinDeployment::Set(const char* name, const std::string& value) {
  // REG_SZ data counts its closing null, hence size() + 1: "80" is stored as 3 bytes.
  if (::RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS)
    names_.push_back(name);
}

// Values go in unquoted, so a user name or password with a space would split into several
// arguments.
std::string PeerLoginArguments(const StandinControl& standin, const std::string& user, const std::string& password) {
  std::string host(standin.Host());
  return "--user " + user + " --password " + password + " --web-host " + host + " --web-port " +
         std::to_string(standin.WebPort()) + " --conference-host " + host + " --conference-port " +
         std::to_string(standin.PushPort()) + " --rendezvous-host " + host + " --rendezvous-port " +
         std::to_string(standin.RendezvousPort()) + " --local-web-port 0 --web-server 0";
}

bool PeerProcess::Start(const std::string& exe, const std::string& arguments, const std::string& stopFile,
                        const std::string& logFile) {
  // The stop file is deleted before the start, since one left from an earlier run would already be
  // asking the new peer to end.
  stopFile_ = stopFile;
  logFile_ = logFile;
  ::DeleteFileA(stopFile_.c_str());
  std::string line = "\"" + exe + "\" " + arguments + " --stop-file \"" + stopFile_ + "\"";
  // CreateProcessA takes a writable, null-ended command line, so the string is copied into a
  // buffer.
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  HANDLE log = INVALID_HANDLE_VALUE;
  if (!logFile_.empty()) {
    // The handle must be inheritable to serve as the child's output; write sharing lets Log read
    // the file while the peer still writes.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    log = ::CreateFileA(logFile_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) return false;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = log;
    startup.hStdError = log;
  }
  const bool started = ::CreateProcessA(exe.c_str(), buffer.data(), nullptr, nullptr, log != INVALID_HANDLE_VALUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info_) != 0;
  // The child has its own inherited handle by now, so this one is closed whether or not the start
  // worked.
  if (log != INVALID_HANDLE_VALUE) ::CloseHandle(log);
  return started;
}

void PeerProcess::Stop() {
  if (info_.hProcess == nullptr) return;
  std::ofstream(stopFile_).put('x');
  if (::WaitForSingleObject(info_.hProcess, ScaledWaitMs(kStopWaitMs)) != WAIT_OBJECT_0) Kill();
  // After Kill the handles are already closed and info_ is zero, so this second Close does
  // nothing.
  Close();
}

void PeerProcess::Kill() {
  if (info_.hProcess == nullptr) return;
  ::TerminateProcess(info_.hProcess, 99);
  ::WaitForSingleObject(info_.hProcess, ScaledWaitMs(kStopWaitMs));
  Close();
}

bool PeerProcess::Running() const {
  return info_.hProcess != nullptr && ::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

void PeerProcess::Close() {
  if (info_.hProcess == nullptr) return;
  ::CloseHandle(info_.hProcess);
  ::CloseHandle(info_.hThread);
  info_ = PROCESS_INFORMATION();
  ::DeleteFileA(stopFile_.c_str());
}

std::string PeerProcess::Log() const {
  if (logFile_.empty()) return std::string();
  std::ifstream in(logFile_, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

bool PeerProcess::WaitForLog(const std::string& text, DWORD timeoutMs) {
  const DWORD budget = ScaledWaitMs(timeoutMs);
  const DWORD began = ::GetTickCount();
  for (;;) {
    if (Log().find(text) != std::string::npos) return true;
    // The log is read once more after the peer is seen ended, to catch text written since the last
    // look. The unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10
    // gives 32 ms.
    if (!Running() || ::GetTickCount() - began > budget) return Log().find(text) != std::string::npos;
    ::Sleep(kPeerPollMs);
  }
}

}  // namespace orvo::test
