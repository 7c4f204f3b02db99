// Stands in for Orvo5.exe in the add-on tests: it writes what it was started
// with (its raw command line, the parameters after the program name and its
// working folder) to "record-<pid>.txt" beside itself and ends. The file
// appears complete or not at all (written under another name, then renamed).
#include <windows.h>

#include <cstdio>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR parameters, int) {
  char self[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return 1;
  std::string folder(self, n);
  folder.erase(folder.find_last_of('\\') + 1);
  char cwd[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, cwd);

  std::string text = "args=" + std::string(parameters ? parameters : "") + "\n" +
                     "cwd=" + cwd + "\n" + "cmdline=" + GetCommandLineA() + "\n";
  std::string id = std::to_string(GetCurrentProcessId());
  std::string temp = folder + "record-" + id + ".tmp";
  std::string done = folder + "record-" + id + ".txt";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return 2;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok || !MoveFileA(temp.c_str(), done.c_str())) return 3;
  return 0;
}
