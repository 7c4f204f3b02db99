// Stands in for a web browser in the tests of what a program opens with the
// shell (shell_open_recorder.h): writes the arguments it was started with,
// one a line, into the file named by its first argument (the rest of the
// line is what the handler was given).
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

int main() {
  int nArgs = 0;
  LPWSTR* ppArgs = ::CommandLineToArgvW(::GetCommandLineW(), &nArgs);
  if (ppArgs == nullptr || nArgs < 2) return 2;
  FILE* pFile = _wfopen(ppArgs[1], L"w");
  if (pFile == nullptr) return 3;
  std::fprintf(pFile, "args %d\n", nArgs - 2);
  for (int i = 2; i < nArgs; ++i) std::fprintf(pFile, "%ls\n", ppArgs[i]);
  std::fclose(pFile);
  ::LocalFree(ppArgs);
  return 0;
}
