// Benchmark (a program, not a test): scales a 1024x768 32-bit picture to
// 320x240 with the box and the Lanczos kernels and, in the same run where
// ImageMagick is at hand (the native build), times ImageMagick's resize of
// the same picture with the same filters (one thread and its default).
//   scale_bench [iterations]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ExtBitmap.h"
#include "afxfile.h"

namespace {

class BenchBitmap : public CExtBitmap {
 public:
  BenchBitmap(LONG w, LONG h) {
    _TakeBlock(ExtImageBlock::Alloc(w, h, 32, ExtImageBlock::kMasks32Alpha, false));
    for (LONG y = 0; y < h; ++y) {
      BYTE* row = ExtImageBlock::RowFromTop(m_pImageBuffer, y);
      for (LONG x = 0; x < w; ++x) {
        row[4 * x] = static_cast<BYTE>(128 + 100 * std::sin(x * 0.05));
        row[4 * x + 1] = static_cast<BYTE>((x ^ y) & 0xFF);
        row[4 * x + 2] = static_cast<BYTE>(y * 255 / h);
        row[4 * x + 3] = static_cast<BYTE>(x % 256 < 200 ? 255 : x % 256);
      }
    }
  }
};

double MsPerScale(const CExtBitmap& src, DWORD type, int iterations) {
  const CExtBitmap::Filter filter(type);
  double best = 1e30;
  for (int i = 0; i < iterations; ++i) {
    CExtBitmap img(src);
    const auto t0 = std::chrono::steady_clock::now();
    if (!img.Scale(320, 240, filter)) return -1;
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return best;
}

#ifndef _WIN32
// Milliseconds per run of a convert command line, from ImageMagick's own
// -bench figure (iterations per second) for the given thread limit.
double MagickMs(const std::string& args, int threads, int iterations) {
  const std::string cmd = "MAGICK_THREAD_LIMIT=" + std::to_string(threads) + " convert -bench " +
                          std::to_string(iterations) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return -1;
  char line[512];
  double ips = -1;
  while (fgets(line, sizeof line, p) != nullptr) {
    const char* at = std::strstr(line, "i ");
    double v = 0;
    if (at != nullptr && std::sscanf(at + 2, "%lfips", &v) == 1) ips = v;  // the last line wins
  }
  pclose(p);
  return ips > 0 ? 1000.0 / ips : -1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const int iterations = argc > 1 ? std::atoi(argv[1]) : 10;
  BenchBitmap src(1024, 768);
  std::printf("scale 1024x768x32 -> 320x240, best of %d\n", iterations);
  std::printf("  CExtBitmap Box      %8.2f ms\n", MsPerScale(src, CExtBitmap::Filter::box, iterations));
  std::printf("  CExtBitmap Lanczos  %8.2f ms\n", MsPerScale(src, CExtBitmap::Filter::lanczos, iterations));
#ifndef _WIN32
  {
    CFile file;
    if (!file.Open("scale_bench.bmp", CFile::modeCreate | CFile::modeWrite)) return 1;
    CArchive ar(&file, CArchive::store);
    src.SaveBmpToArchive(ar, false, false);
    ar.Close();
    file.Close();
  }
  for (int threads : {1, 0}) {
    const int t = threads == 0 ? 64 : threads;
    const double read = MagickMs("scale_bench.bmp null:", t, iterations);
    for (const char* filter : {"Box", "Lanczos"}) {
      const double total = MagickMs(std::string("scale_bench.bmp -filter ") + filter + " -resize 320x240! null:", t,
                                    iterations);
      std::printf("  ImageMagick %-7s %8.2f ms (%s; %.2f ms with reading the file)\n", filter, total - read,
                  threads == 1 ? "1 thread" : "all threads", total);
    }
  }
#endif
  return 0;
}
