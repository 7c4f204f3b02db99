// pmdump: every look's colours, brush colours, fonts, metrics and OS flags
// as CSV (look,section,key,value) on standard output or into a file.
//   pmdump [file.csv] [--scheme N] [--bits N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ExtPmHolder.h"
#include "pm_looks.h"

int main(int argc, char** argv) {
  const char* pszFile = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--scheme") == 0 && i + 1 < argc)
      g_PaintManager.SetSchemeOverride(std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--bits") == 0 && i + 1 < argc)
      g_PaintManager.SetScreenBitsOverride(std::atoi(argv[++i]));
    else
      pszFile = argv[i];
  }
  std::string csv = "look,section,key,value\n";
  for (const pmtest::Look& look : pmtest::kLooks) csv += pmtest::DumpPaintManager(*pmtest::InstallLook(look), look.name);
  FILE* f = pszFile != nullptr ? std::fopen(pszFile, "wb") : stdout;
  if (f == nullptr) {
    std::fprintf(stderr, "pmdump: cannot write %s\n", pszFile);
    return 1;
  }
  std::fwrite(csv.data(), 1, csv.size(), f);
  if (f != stdout) std::fclose(f);
  g_PaintManager.Shutdown();
  return 0;
}
