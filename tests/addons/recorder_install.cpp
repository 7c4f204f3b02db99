/*
 * Sets up a folder holding the recorder program under the name Orvo5.exe, points the registry at
 * it, and collects what each started recorder wrote. Tests register the folder, trigger a launch,
 * wait for record files and clear them before the next launch. The files on disk and one key under
 * HKEY_CURRENT_USER are the shared state, so two installs in use at once would overwrite each
 * other's key. Waits are scaled by the machine's speed factor, and the helpers that run other
 * programs give up after a time limit.
 */
#include "recorder_install.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "test_support.h"

namespace orvo::addons::test {
namespace {

// RegisterWithRegExe spells the same key out in its command line; change both together.
constexpr char kInstallKey[] = "Software\\Orvo5";
// How long a recorder that is ending, or a file it still holds, is waited
// for (times the machine's speed factor).
constexpr DWORD kEndWaitMs = 10000;
// How often RunAndCapture tries to start its program.
constexpr int kStartAttempts = 3;

using orvo::test::ScaledWaitMs;

std::string WorkingFolder() {
  char cwd[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, cwd);
  return cwd;
}

// Returns bare names without the folder, so callers put it back in front. The order is that of
// text, not of start: record-1000.txt comes before record-200.txt.
std::vector<std::string> FilesMatching(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do names.push_back(data.cFileName);
  while (FindNextFileA(find, &data));
  FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

// False while the file cannot be read whole (it ends with the command line).
bool ReadRecord(const std::string& path, Record& r) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  bool complete = false;
  while (std::getline(in, line)) {
    // rfind with position 0 tests for a prefix without searching the rest of the line. The number
    // given to substr is the prefix's length, 5 for "args=".
    if (line.rfind("args=", 0) == 0) r.args = line.substr(5);
    if (line.rfind("cwd=", 0) == 0) r.cwd = line.substr(4);
    if (line.rfind("cmdline=", 0) == 0) {
      r.cmdline = line.substr(8);
      complete = true;
    }
  }
  return complete;
}

// Recorders started from this folder that still run: waited for, and ended
// if they linger, so that no test leaves a process behind.
void EndRecorders(const std::string& folder) {
  std::string program = folder + "\\Orvo5.exe";
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32 entry = {};
  // Process32First fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (lstrcmpiA(entry.szExeFile, "Orvo5.exe") != 0) continue;
    // One right for each use below: reading the image path, waiting, and ending the process.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE | PROCESS_TERMINATE,
                                 FALSE, entry.th32ProcessID);
    if (!process) continue;
    char image[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    // The order matters: the path is compared first, so a program of the same name in another
    // folder is neither waited for nor ended. TerminateProcess is reached when the wait did not
    // see the process end.
    if (QueryFullProcessImageNameA(process, 0, image, &size) && SameFolder(image, program) &&
        WaitForSingleObject(process, ScaledWaitMs(kEndWaitMs)) != WAIT_OBJECT_0)
      TerminateProcess(process, 1);
    CloseHandle(process);
  }
  CloseHandle(snapshot);
}

// A file may still be held by a recorder that is ending: retry for a while.
void RemoveFile(const std::string& path) {
  const DWORD start = GetTickCount();
  const DWORD budget = ScaledWaitMs(kEndWaitMs);
  // Ends on success, when the file is already gone, or when the budget is spent. A failure is not
  // reported, so callers cannot rely on the file being gone.
  while (!DeleteFileA(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND && GetTickCount() - start < budget)
    Sleep(50);
}

}  // namespace

// The folder is an absolute path, since it goes into the registry and is compared with the
// recorder's working folder. A failed copy throws nothing; it shows in ok_, which tests check
// first. Records left by an earlier run are cleared.
RecorderInstall::RecorderInstall(const std::string& name)
    : folder_(WorkingFolder() + "\\" + name) {
  const char* recorder = std::getenv("ORVO_RECORDER");
  CreateDirectoryA(folder_.c_str(), nullptr);
  ok_ = recorder && CopyFileA(recorder, (folder_ + "\\Orvo5.exe").c_str(), FALSE);
  ClearRecords();
}

// Recorders are ended before their files go, because Windows does not delete the image of a
// running program. The folder comes last, as RemoveDirectory takes only an empty one. A recorder
// cut short may have left a .tmp file.
RecorderInstall::~RecorderInstall() {
  DeleteKey();
  EndRecorders(folder_);
  ClearRecords();
  RemoveFile(folder_ + "\\Orvo5.exe");
  for (const std::string& f : FilesMatching(folder_ + "\\record-*.tmp")) RemoveFile(folder_ + "\\" + f);
  RemoveDirectoryA(folder_.c_str());
}

::testing::AssertionResult RecorderInstall::RegisterWithRegExe() const {
  std::string output;
  // /ve sets the key's default value, and /f overwrites without the prompt that would hang the
  // run. The inner quotes keep a folder with spaces in one piece.
  const int code =
      RunAndCapture("reg.exe add HKCU\\Software\\Orvo5 /ve /d \"" + folder_ + "\" /f", &output);
  if (code == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "reg.exe add ended with " << code
                                       << (code == -1 ? " (not started or timed out)" : "")
                                       << ", its output: \"" << output << "\"";
}

bool RecorderInstall::SetValue(DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kInstallKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  // The bytes are stored exactly as given, with no terminator added, so tests can store malformed
  // values. The empty name means the default value.
  LONG status = RegSetValueExA(key, "", 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

// The result is ignored: a key that does not exist is the state wanted.
void RecorderInstall::DeleteKey() { RegDeleteKeyA(HKEY_CURRENT_USER, kInstallKey); }

std::vector<Record> RecorderInstall::Records() const {
  std::vector<Record> records;
  for (const std::string& f : FilesMatching(folder_ + "\\record-*.txt")) {
    Record r;
    if (ReadRecord(folder_ + "\\" + f, r)) records.push_back(r);
  }
  return records;
}

// Returns as soon as at least count records are there, or what there is when time runs out, so
// callers must check the size. More than count can come back.
std::vector<Record> RecorderInstall::WaitForRecords(std::size_t count, DWORD timeout_ms) const {
  const DWORD start = GetTickCount();
  const DWORD budget = ScaledWaitMs(timeout_ms);
  std::vector<Record> records = Records();
  while (records.size() < count && GetTickCount() - start < budget) {
    Sleep(20);
    records = Records();
  }
  return records;
}

void RecorderInstall::ClearRecords() const {
  for (const std::string& f : FilesMatching(folder_ + "\\record-*.txt")) RemoveFile(folder_ + "\\" + f);
}

int RunAndWait(const std::string& command_line, DWORD timeout_ms) {
  return RunAndCapture(command_line, nullptr, timeout_ms);
}

// Returns the program's exit code, or -1 when it could not be started or was ended at the time
// limit. With a null output nothing is captured and no handles are inherited.
int RunAndCapture(const std::string& command_line, std::string* output, DWORD timeout_ms) {
  // The output goes to a file in the working folder, read when the program
  // ends; each run has a file of its own.
  static unsigned runs = 0;
  const std::string capture =
      "capture-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++runs) + ".txt";
  // TRUE makes the file's handle inheritable; without it the child could not write to the file.
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  HANDLE file = INVALID_HANDLE_VALUE;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  if (output) {
    file = CreateFileA(capture.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, &sa, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      *output =
          "(the file for its output, " + capture + ", could not be made: error " + std::to_string(GetLastError()) + ")";
      return -1;
    }
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = file;
    si.hStdError = file;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  }
  PROCESS_INFORMATION pi = {};
  // CreateProcess takes a writable buffer, so the text is copied into one with its own terminator.
  std::vector<char> line(command_line.begin(), command_line.end());
  line.push_back('\0');
  // A start that Wine fails on a loaded machine is tried again, and said.
  BOOL started = FALSE;
  DWORD start_error = 0;
  for (int attempt = 1; attempt <= kStartAttempts; ++attempt) {
    started =
        CreateProcessA(nullptr, line.data(), nullptr, nullptr, output ? TRUE : FALSE, 0, nullptr, nullptr, &si, &pi);
    if (started) break;
    start_error = GetLastError();
    std::fprintf(stderr, "\"%s\" not started (error %lu, try %d of %d)\n", command_line.c_str(),
                 static_cast<unsigned long>(start_error), attempt, kStartAttempts);
    if (attempt < kStartAttempts) Sleep(ScaledWaitMs(500));
  }
  // The child has its own inherited handle, so this one can close at once.
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  // Stays -1 after a timeout: the code 1 given to TerminateProcess is not read back.
  DWORD code = static_cast<DWORD>(-1);
  const DWORD budget = ScaledWaitMs(timeout_ms);
  bool ended = false;
  if (started) {
    ended = WaitForSingleObject(pi.hProcess, budget) == WAIT_OBJECT_0;
    if (ended)
      GetExitCodeProcess(pi.hProcess, &code);
    else
      TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  if (output) {
    std::ifstream in(capture, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    *output = text.str();
    in.close();
    // A program just terminated may hold the file a little longer, which RemoveFile's retries
    // allow for.
    RemoveFile(capture);
    if (!started)
      *output += "(not started: error " + std::to_string(start_error) + ")";
    else if (!ended)
      *output += "(still running after " + std::to_string(budget) + " ms: ended)";
  }
  return started ? static_cast<int>(code) : -1;
}

// Works on copies, dropping trailing backslashes and case, so "C:\Test\" equals "c:\test". It
// compares text alone: a short name or a forward slash makes a difference. EndRecorders uses it
// for file paths too.
bool SameFolder(std::string a, std::string b) {
  for (std::string* s : {&a, &b}) {
    while (!s->empty() && s->back() == '\\') s->pop_back();
    // tolower is undefined for negative values, which a plain char above 0x7F can have, hence the
    // cast.
    for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return a == b;
}

}  // namespace orvo::addons::test
