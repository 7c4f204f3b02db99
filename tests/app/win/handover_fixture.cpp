#include "handover_fixture.h"

#include "window_tree.h"

#include <cstdlib>
#include <fstream>

namespace orvo::test {

namespace {

constexpr char kProgramKey[] = "Software\\Orvo5";
constexpr DWORD kHostStopMs = 30000;

}  // namespace

void Record(const std::string& title, const std::string& tree) {
  std::ofstream("window_trees.txt", std::ios::app) << "== " << title << "\n" << tree << "\n";
}

std::string WindowsPath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string ChildText(HWND dialog, int id) {
  std::vector<WindowInfo> tree = ReadWindowTree(dialog);
  for (const WindowInfo& w : tree)
    if (w.depth == 1 && w.id == id) return w.text;
  return std::string();
}

StandinDeployment::StandinDeployment(const StandinControl& standin) {
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, kProgramKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_, nullptr) !=
      ERROR_SUCCESS)
    return;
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
  for (const std::string& name : names_) ::RegDeleteValueA(key_, name.c_str());
  ::RegCloseKey(key_);
}

void StandinDeployment::Set(const char* name, const std::string& value) {
  if (::RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS)
    names_.push_back(name);
}

bool ConsoleHost::Start(const StandinControl& standin, const std::string& switches, const std::string& stopFile) {
  const char* exe = std::getenv("ORVO5HOST_EXE");
  if (exe == nullptr) return false;
  stopFile_ = stopFile;
  ::DeleteFileA(stopFile_.c_str());
  std::string host(standin.Host());
  std::string line = std::string("\"") + exe + "\" --user " + kHostPeer + " --password lumo --web-host " + host +
                     " --web-port " + std::to_string(standin.WebPort()) + " --conference-host " + host +
                     " --conference-port " + std::to_string(standin.PushPort()) + " --rendezvous-host " + host +
                     " --rendezvous-port " + std::to_string(standin.RendezvousPort()) +
                     " --local-web-port 0 --web-server 0 " + switches + " --stop-file \"" + stopFile_ + "\"";
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  return ::CreateProcessA(exe, buffer.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                          &info_) != 0;
}

void ConsoleHost::Stop() {
  if (info_.hProcess == nullptr) return;
  std::ofstream(stopFile_).put('x');
  if (::WaitForSingleObject(info_.hProcess, kHostStopMs) != WAIT_OBJECT_0) Kill();
  Close();
}

void ConsoleHost::Kill() {
  if (info_.hProcess == nullptr) return;
  ::TerminateProcess(info_.hProcess, 99);
  ::WaitForSingleObject(info_.hProcess, kHostStopMs);
  Close();
}

void ConsoleHost::Close() {
  if (info_.hProcess == nullptr) return;
  ::CloseHandle(info_.hProcess);
  ::CloseHandle(info_.hThread);
  info_ = PROCESS_INFORMATION();
  ::DeleteFileA(stopFile_.c_str());
}

}  // namespace orvo::test
