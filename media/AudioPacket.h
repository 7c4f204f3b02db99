// The audio packet of a call (body of messages 129 and 206): the block's
// sample count as a u16 in network order, then one 33-byte GSM frame per 160
// samples, the last one padded with silence.
//
// Packets come from the network, so decoding trusts neither the count nor
// the length: only whole frames inside the packet are decoded, never more
// than the output holds, and the byte count is cut to what was decoded.
#ifndef ORVO_MEDIA_AUDIOPACKET_H
#define ORVO_MEDIA_AUDIOPACKET_H

#include "GsmCodec.h"

#include <cstddef>
#include <cstdint>

namespace orvo::media {

constexpr int kAudioPacketHeaderBytes = 2;
// One capture block: 80 ms of 8000 Hz 16-bit mono.
constexpr int kCaptureBlockBytes = 1280;
constexpr int kCaptureBlockSamples = kCaptureBlockBytes / 2;
// Frames of one capture block, and so the most a received packet may carry.
constexpr int kMaxPacketFrames = kCaptureBlockSamples / kGsmFrameSamples;
// 2 + 4 x 33 = 134 bytes.
constexpr int kCaptureBlockPacketBytes = kAudioPacketHeaderBytes + kMaxPacketFrames * kGsmFrameBytes;

// Encodes `byteCount` bytes of little-endian 16-bit PCM (an odd last byte is
// ignored) into `out`. Returns the packet length, 2 + 33 x N, or 0 when the
// packet would not fit into `outCapacity` (or the block holds more samples
// than a u16 can count).
int GsmEncodePacket(GsmCodec& codec, const std::uint8_t* pcm, std::size_t byteCount, std::uint8_t* out,
                    std::size_t outCapacity);

// Decodes the whole frames of a packet into little-endian PCM, at most
// `pcmCapacity` bytes. Returns the PCM byte count: twice the header's sample
// count, cut to the frames that were present (0 for a packet shorter than
// its header or without a whole frame). A trailing partial frame is ignored.
int GsmDecodePacket(GsmCodec& codec, const std::uint8_t* packet, std::size_t length, std::uint8_t* pcmOut,
                    std::size_t pcmCapacity);

// The header's sample count, or 0 for a packet shorter than its header.
int AudioPacketSampleCount(const std::uint8_t* packet, std::size_t length);

}  // namespace orvo::media

#endif  // ORVO_MEDIA_AUDIOPACKET_H
