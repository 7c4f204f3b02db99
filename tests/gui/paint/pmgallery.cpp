// pmgallery: paints the gallery of every look into 32-bit DIBs and writes
// one PNG and one probe file per look into a folder (default: the current
// one).   pmgallery [folder] [--scheme N] [--bits N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ExtPmHolder.h"
#include "pm_gallery.h"

int main(int argc, char** argv) {
  std::string folder = ".";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--scheme") == 0 && i + 1 < argc)
      g_PaintManager.SetSchemeOverride(std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--bits") == 0 && i + 1 < argc)
      g_PaintManager.SetScreenBitsOverride(std::atoi(argv[++i]));
    else
      folder = argv[i];
  }
  const int nFailures = pmtest::WriteAllPages(folder);
  g_PaintManager.Shutdown();
  return nFailures == 0 ? 0 : 1;
}
