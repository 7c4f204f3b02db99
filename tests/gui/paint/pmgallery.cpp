// pmgallery: paints the gallery of every look into 32-bit DIBs and writes
// one PNG and one probe file per look into a folder (default: the current
// one).   pmgallery [folder] [--scheme N] [--bits N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ExtPmHolder.h"
#include "pm_gallery.h"
#include "pm_gallery_bars.h"
#include "pm_gallery_buttons.h"
#include "pm_gallery_frames.h"
#include "pm_gallery_menus.h"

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
  int nFailures = 0;
  // A hidden button for the painters that want an asking window.
  CButton button;
  button.Create("Button", WS_POPUP | BS_AUTOCHECKBOX, RECT{0, 0, 100, 24}, nullptr, 0);
  for (const pmtest::Look& look : pmtest::kLooks) {
    std::vector<pmtest::Probe> probes;
    const std::string base = folder + "/pm_" + look.name;
    if (!pmtest::WriteGallery(look, base, probes)) {
      std::fprintf(stderr, "pmgallery: cannot write %s\n", base.c_str());
      ++nFailures;
    }
    if (!pmtest::WriteButtonsGallery(*CurrentPaintManager(), &button, folder + "/pm_buttons_" + look.name)) {
      std::fprintf(stderr, "pmgallery: cannot write the buttons page of %s\n", look.name);
      ++nFailures;
    }
    if (!pmtest::WriteFramesGallery(*CurrentPaintManager(), &button, folder + "/pm_frames_" + look.name)) {
      std::fprintf(stderr, "pmgallery: cannot write the frames page of %s\n", look.name);
      ++nFailures;
    }
    if (!pmtest::WriteBarsGallery(*CurrentPaintManager(), folder + "/pm_bars_" + look.name)) {
      std::fprintf(stderr, "pmgallery: cannot write the bars page of %s\n", look.name);
      ++nFailures;
    }
    if (!pmtest::WriteMenusGallery(*CurrentPaintManager(), folder + "/pm_menus_" + look.name)) {
      std::fprintf(stderr, "pmgallery: cannot write the menus page of %s\n", look.name);
      ++nFailures;
    }
  }
  button.DestroyWindow();
  g_PaintManager.Shutdown();
  return nFailures == 0 ? 0 : 1;
}
