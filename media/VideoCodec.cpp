/*
 * Drives one XviD handle per direction, with every library structure zeroed and stamped with the
 * interface version before its call. Encoding runs from CreateEncoder through repeated Encode
 * calls to DestroyEncoder, which may run on another thread; the created and busy flags decide who
 * may touch the handle. Decoding needs SetSize before CreateDecoder when the picture is not of the
 * default size. Each packet is then checked for its declared size, copied with padding and fed to
 * the library until a picture comes out.
 */
#include "VideoCodec.h"

#include "Mpeg4StreamInfo.h"
#include "VideoMessage.h"
#include "VideoTrace.h"

#include <xvid.h>

#include <cstring>
#include <mutex>
#include <new>
#include <thread>

namespace orvo::media {

namespace {

constexpr int kXvidVersion = 0x10001;
constexpr int kProfile = 0xF4;
constexpr int kMaxKeyInterval = 30;
// The quality index is fixed at 6 in both tables.
constexpr int kVopFlags[7] = {0, 0, 0x2, 0x6, 0x6, 0xE, 0x8E};
constexpr int kMotionFlags[7] = {0, 0x1, 0x11, 0x53, 0x3053, 0x3053, 0x3C53};
constexpr int kQualityIndex = 6;

// The library's global setup is shared by the whole process, while codecs may be constructed on
// several threads at once; call_once lets one of them do it and holds the others until it is done.
void InitialiseXvidOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    xvid_gbl_init_t init;
    std::memset(&init, 0, sizeof init);
    init.version = kXvidVersion;
    xvid_global(nullptr, XVID_GBL_INIT, &init, nullptr);
  });
}

}  // namespace

PictureHeader MakeRgb24Header(int width, int height) {
  PictureHeader h;
  std::memset(&h, 0, sizeof h);
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = 0;
  // A DIB row is rounded up to a multiple of 4 bytes: a width of 162 gives 486, stored as 488,
  // while 160 gives 480 and stays as it is.
  h.biSizeImage = static_cast<std::uint32_t>(((width * 3 + 3) & ~3) * height);
  return h;
}

VideoCodec::VideoCodec(bool encoder) : encoder_(encoder) {
  InitialiseXvidOnce();
  // A decoder needs no bitstream buffers. For an encoder, a buffer that could not be had stays
  // null, and Encode yields nothing on that buffer's turn.
  if (!encoder_) return;
  for (auto& buffer : output_) {
    buffer.reset(new (std::nothrow) std::uint8_t[kEncoderOutputBytes]);
    if (!buffer) ShowVideoMessage("Failed to allocate memory!", "Brakenfold Tidewright");
  }
}

VideoCodec::~VideoCodec() {
  DestroyEncoder();
  DestroyDecoder();
}

void VideoCodec::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
}

bool VideoCodec::CreateEncoder(const PictureHeader& header) {
  encoderHeader_ = header;
  width_ = header.biWidth;
  // A negative height marks a top-down DIB; the library gets the plain row count.
  height_ = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  xvid_enc_create_t create;
  std::memset(&create, 0, sizeof create);
  create.version = kXvidVersion;
  create.profile = kProfile;
  create.width = width_;
  create.height = height_;
  create.max_bframes = 0;
  create.global = 0;
  create.fincr = 1;
  create.fbase = 10;
  create.max_key_interval = kMaxKeyInterval;
  create.frame_drop_ratio = 0;
  create.bquant_ratio = 150;
  create.bquant_offset = 100;
  const int result = xvid_encore(nullptr, XVID_ENC_CREATE, &create, nullptr);
  encoderHandle_ = result == 0 ? create.handle : nullptr;
  if (result != 0) VideoTraceStdout("encoder failed to initialize.");
  encoderCreated_.store(true);
  return result == 0;
}

const std::uint8_t* VideoCodec::Encode(const std::uint8_t* rgb, int& keyFlag, int& length) {
  keyFlag = 0;
  length = 0;
  if (!encoderCreated_.load() || rgb == nullptr) return nullptr;
  // The exchange tests and claims the flag in one step. The call that finds it taken must leave
  // without clearing it, since the claim belongs to the running Encode.
  if (encoderBusy_.exchange(true)) return nullptr;
  std::uint8_t* out = output_[nextOutput_].get();
  // The turn moves on before the checks below, in the order 0, 1, 2, 3, 0, so one missing buffer
  // does not block the other three.
  nextOutput_ = (nextOutput_ + 1) % kEncoderOutputBuffers;
  // The handle is tested only under the busy flag: a DestroyEncoder that ran to its end after the
  // created test above has set it to null.
  if (encoderHandle_ == nullptr || out == nullptr) {
    encoderBusy_.store(false);
    return nullptr;
  }
  xvid_enc_frame_t frame;
  std::memset(&frame, 0, sizeof frame);
  frame.version = kXvidVersion;
  frame.vol_flags = 0;
  frame.vop_flags = kVopFlags[kQualityIndex];
  frame.motion = kMotionFlags[kQualityIndex];
  frame.input.csp = XVID_CSP_BGR;
  frame.input.plane[0] = const_cast<std::uint8_t*>(rgb);
  // Rows are packed here, without the 4-byte rounding of a DIB.
  frame.input.stride[0] = width_ * 3;
  frame.type = XVID_TYPE_AUTO;
  frame.quant = quantiser_.load();
  frame.bitstream = out;
  // The buffer's real size rather than "unbounded".
  frame.length = kEncoderOutputBytes;
  const int produced = xvid_encore(encoderHandle_, XVID_ENC_ENCODE, &frame, nullptr);
  keyFlag = frame.out_flags & XVID_KEYFRAME;
  length = produced;
  encoderBusy_.store(false);
  // The library reports an error as a negative count, which length then carries too, so callers go
  // by the returned pointer.
  return produced >= 1 ? out : nullptr;
}

void VideoCodec::DestroyEncoder() {
  // Clearing the created flag first turns new Encode calls away, and makes a second destroy return
  // at once.
  if (!encoderCreated_.exchange(false)) return;
  // A frame may still be in the library on the capture thread; wait for it.
  while (encoderBusy_.exchange(true)) std::this_thread::yield();
  // The wait above ended by claiming the busy flag, so no Encode can use the handle while it is
  // destroyed.
  if (encoderHandle_ != nullptr) xvid_encore(encoderHandle_, XVID_ENC_DESTROY, nullptr, nullptr);
  encoderHandle_ = nullptr;
  encoderHeader_ = PictureHeader{};
  encoderBusy_.store(false);
}

const PictureHeader* VideoCodec::CreateDecoder() {
  inputHeader_ = MakeRgb24Header(width_, height_);
  outputHeader_ = MakeRgb24Header(width_, height_);
  xvid_dec_create_t create;
  std::memset(&create, 0, sizeof create);
  create.version = kXvidVersion;
  create.width = width_;
  create.height = height_;
  const int result = xvid_decore(nullptr, XVID_DEC_CREATE, &create, nullptr);
  if (result != 0) {
    VideoTraceStdout("decoder failed to initialize.");
    decoderHandle_ = nullptr;
    return nullptr;
  }
  decoderHandle_ = create.handle;
  // The size counts padded rows, so it covers the packed rows Decode asks for: 162 x 120 gives
  // 58560 bytes for 58320 written.
  frame_.assign(outputHeader_.biSizeImage, 0);
  decoderCreated_.store(true);
  return &outputHeader_;
}

const std::uint8_t* VideoCodec::Decode(const std::uint8_t* data, int length) {
  if (!decoderCreated_.load() || decoderHandle_ == nullptr || data == nullptr || length < 1) return nullptr;
  int streamWidth = 0, streamHeight = 0;
  // The declared size is compared before the library sees the packet. A packet that declares none
  // goes on and is decoded with the state left by earlier ones.
  switch (ReadMpeg4VolSize(data, static_cast<std::size_t>(length), streamWidth, streamHeight)) {
    case VolSizeResult::NoVol:
      break;
    case VolSizeResult::Size:
      if (streamWidth == width_ && streamHeight == height_) break;
      VideoTraceF("VideoCodec: stream of %dx%d for a %dx%d picture, dropped\r\n", streamWidth, streamHeight,
                  width_, height_);
      return nullptr;
    case VolSizeResult::Unreadable:
      return nullptr;
  }
  padded_.assign(data, data + length);
  padded_.resize(static_cast<std::size_t>(length) + kDecoderInputPadding, 0);
  int offset = 0;
  bool picture = false;
  // One call may consume only a stream header and report no picture. With 500 bytes and a 30-byte
  // header in front, the first call returns 30 and the second starts at offset 30 with 470 left.
  while (offset < length) {
    xvid_dec_frame_t frame;
    std::memset(&frame, 0, sizeof frame);
    frame.version = kXvidVersion;
    frame.general = 0;
    frame.bitstream = padded_.data() + offset;
    frame.length = length - offset;
    frame.output.csp = XVID_CSP_BGR;
    frame.output.plane[0] = frame_.data();
    frame.output.stride[0] = width_ * 3;
    xvid_dec_stats_t stats;
    std::memset(&stats, 0, sizeof stats);
    stats.version = kXvidVersion;
    const int used = xvid_decore(decoderHandle_, XVID_DEC_DECODE, &frame, &stats);
    // An error, or a call that consumed nothing, would repeat forever.
    if (used <= 0) break;
    offset += used;
    if (stats.type == XVID_TYPE_VOL &&
        (stats.data.vol.width != width_ || stats.data.vol.height != height_)) {
      // The stream is of another size than our picture: the library would
      // now write its pictures past the end of ours.
      VideoTraceF("VideoCodec: stream of %dx%d for a %dx%d picture, dropped\r\n", stats.data.vol.width,
                  stats.data.vol.height, width_, height_);
      // The old decoder has taken over the foreign size, so it is replaced by a fresh one at
      // width_ x height_. Destroying comes first because creating overwrites the handle.
      DestroyDecoder();
      CreateDecoder();
      return nullptr;
    }
    // Types from 1 up are pictures. The first one ends the loop, and bytes behind it in the packet
    // are not decoded.
    if (stats.type >= 1) {
      picture = true;
      break;
    }
  }
  // Points into frame_, which the next Decode may overwrite and DestroyDecoder frees.
  return picture ? frame_.data() : nullptr;
}

void VideoCodec::DestroyDecoder() {
  if (!decoderCreated_.exchange(false)) return;
  if (decoderHandle_ != nullptr) xvid_decore(decoderHandle_, XVID_DEC_DESTROY, nullptr, nullptr);
  decoderHandle_ = nullptr;
  frame_.clear();
  frame_.shrink_to_fit();
}

}  // namespace orvo::media
