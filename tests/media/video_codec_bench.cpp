// Benchmark (run by hand, not a test): how fast the XviD wrappers encode
// and decode the test pattern at the call sizes, and how fast a grabbed
// 640x480 picture is halved.
//   media_video_codec_bench [frames]
#include "FrameScaler.h"
#include "TestPattern.h"
#include "VideoCodec.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace orvo::media;

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Run(int width, int height, int quantiser, int frames) {
  // All thirty pictures are drawn before the clock starts, so drawing is not part of the measured
  // time. The encode loop goes round them: frame 30 takes picture 0 again.
  std::vector<std::vector<std::uint8_t>> pictures(30);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    pictures[i].resize(static_cast<std::size_t>(width) * height * 3);
    DrawTestPattern(static_cast<std::uint32_t>(i), width, height, width * 3, pictures[i].data());
  }
  VideoCodec encoder(true);
  encoder.SetQuantiser(quantiser);
  encoder.CreateEncoder(MakeRgb24Header(width, height));
  std::vector<std::vector<std::uint8_t>> stream;
  std::size_t bytes = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    int key = 0, length = 0;
    const std::uint8_t* bits = encoder.Encode(pictures[static_cast<std::size_t>(i) % pictures.size()].data(), key, length);
    // The encoder hands out its own output buffers in turn, so each frame is copied before a later
    // Encode reuses the memory. The copy counts towards the encode time. An Encode that yields
    // nothing adds no frame to the stream.
    if (bits) stream.emplace_back(bits, bits + length), bytes += static_cast<std::size_t>(length);
  }
  const double encodeSeconds = Seconds(start);
  VideoCodec decoder(false);
  decoder.SetSize(width, height);
  decoder.CreateDecoder();
  start = std::chrono::steady_clock::now();
  for (const auto& f : stream) decoder.Decode(f.data(), static_cast<int>(f.size()));
  const double decodeSeconds = Seconds(start);
  // The encode rate counts the frames asked for; the decode rate and the bytes per frame count
  // those that reached the stream.
  std::printf("%dx%d q%d: encode %.0f fps, decode %.0f fps, %.0f bytes/frame\n", width, height, quantiser,
              frames / encodeSeconds, stream.size() / decodeSeconds, double(bytes) / stream.size());
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
  Run(160, 120, 7, frames);
  Run(320, 240, 5, frames);
  Run(320, 240, 0, frames);
  // 640x480 has four times the pixels of 320x240, so it gets a third of the frames: 100 for the
  // default 300.
  Run(640, 480, 3, frames / 3);
  const GrabbedPicture source = DescribeGrabbedPicture(640, 480);
  // The sample has exactly the size the scaler asks for, since it refuses a shorter one.
  std::vector<std::uint8_t> sample(GrabbedBytesNeeded(source), 7), out(320 * 240 * 3);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) ScaleGrabbedPicture(sample.data(), sample.size(), source, 320, 240, out.data());
  std::printf("640x480 -> 320x240 scaling: %.0f pictures/s\n", frames / Seconds(start));
  return 0;
}
