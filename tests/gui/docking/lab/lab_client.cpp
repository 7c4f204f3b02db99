// Sends one request to a running LAB and prints its reply:
//   lab-client.exe <request words...>
// It waits up to 60 s for LAB's frame (class "OrvoLab"), sends the request
// as WM_COPYDATA with a reply file of its own, prints the file and removes
// it. Exit status 0 when LAB answered, 1 when it did not, 2 without LAB.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  std::string request;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) request += ' ';
    request += argv[i];
  }
  HWND hLab = NULL;
  for (int i = 0; i < 600 && hLab == NULL; ++i) {
    hLab = ::FindWindowA("OrvoLab", NULL);
    if (hLab == NULL) hLab = ::FindWindowA("OrvoLabMdi", NULL);  // lab.exe --mdi
    if (hLab == NULL) ::Sleep(100);
  }
  if (hLab == NULL) {
    std::fprintf(stderr, "lab-client: no LAB window\n");
    return 2;
  }
  char szReply[MAX_PATH];
  std::snprintf(szReply, sizeof(szReply), "lab-reply-%lu.txt", ::GetCurrentProcessId());
  char szFull[MAX_PATH];
  if (::GetFullPathNameA(szReply, sizeof(szFull), szFull, NULL) == 0) return 1;
  const std::string text = std::string(szFull) + "\n" + request;
  COPYDATASTRUCT data = {};
  data.dwData = 0x4C41;
  data.cbData = static_cast<DWORD>(text.size() + 1);
  data.lpData = const_cast<char*>(text.c_str());
  DWORD_PTR nAnswer = 0;
  if (!::SendMessageTimeoutA(hLab, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 60000, &nAnswer) ||
      nAnswer == 0) {
    std::fprintf(stderr, "lab-client: LAB did not answer \"%s\"\n", request.c_str());
    ::DeleteFileA(szFull);
    return 1;
  }
  FILE* pFile = std::fopen(szFull, "r");
  if (pFile == nullptr) return 1;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0) std::fwrite(buffer, 1, n, stdout);
  std::fclose(pFile);
  std::fputc('\n', stdout);
  ::DeleteFileA(szFull);
  return 0;
}
