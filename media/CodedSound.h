// The playback objects of the voice path over a DirectSound buffer:
//   CSound          the buffers and their size
//   CCircularSound  the looping buffer as the playback's PlaybackBuffer
//   CCodedSound     decodes received packets into it (CodedPlayback); it
//                   also holds a G.729 codec set up for decoding, which
//                   no packet of ours needs yet (the peers send GSM)
#ifndef ORVO_MEDIA_CODEDSOUND_H
#define ORVO_MEDIA_CODEDSOUND_H

#include "NetSockets.h"  // first: Winsock 2 before <windows.h>

#include "CodedPlayback.h"
#include "g729_codec.h"

#include <dsound.h>

namespace orvo::media {

class CSound {
 public:
  CSound(IDirectSoundBuffer8* buffer, DWORD bytes, DWORD flags);
  virtual ~CSound();
  CSound(const CSound&) = delete;
  CSound& operator=(const CSound&) = delete;
  IDirectSoundBuffer8* Buffer() const { return buffers_[0]; }
  DWORD BufferBytes() const { return bufferBytes_; }

 protected:
  IDirectSoundBuffer8* buffers_[1];  // one reference of our own
  DWORD bufferBytes_;
  int bufferCount_ = 1;
  DWORD flags_;
};

class CCircularSound : public CSound, public PlaybackBuffer {
 public:
  CCircularSound(IDirectSoundBuffer8* buffer, DWORD bytes, WORD bitsPerSample = 16);
  bool Positions(std::uint32_t& play, std::uint32_t& write) override;
  bool Write(std::uint32_t offset, const std::uint8_t* data, std::uint32_t bytes) override;
  bool Silence(std::uint32_t offset, std::uint32_t bytes) override;
  bool RestoreIfLost() override;

 private:
  bool Fill(std::uint32_t offset, const std::uint8_t* data, std::uint32_t bytes);
  WORD bitsPerSample_;
};

class CCodedSound : public CCircularSound {
 public:
  CCodedSound(IDirectSoundBuffer8* buffer, DWORD bytes);
  bool PlayPacket(const std::uint8_t* data, int length) { return playback_.PlayPacket(data, length); }
  void CheckStarvation() { playback_.CheckStarvation(); }
  void SetObserver(std::shared_ptr<PlaybackObserver> observer) { playback_.SetObserver(std::move(observer)); }
  const g729::G729Codec& G729() const { return g729_; }

 private:
  g729::G729Codec g729_;
  CodedPlayback playback_;
};

}  // namespace orvo::media

#endif  // ORVO_MEDIA_CODEDSOUND_H
