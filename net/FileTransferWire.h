// The two wire formats of peer file transfer: the file packet (message 102:
// a block, the file info or a control code) and the feedback message (103)
// that the receiving side sends back. Integers are little-endian.
//
// Everything a peer sends is checked here before the transfer uses it: a
// short body, a block beyond the file, a file info with another block size
// or an impossible size never reaches the sender or the receiver.
#ifndef ORVO_NET_FILETRANSFERWIRE_H
#define ORVO_NET_FILETRANSFERWIRE_H

#include "MessageRoutes.h"

#include <afx.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvo::net {

constexpr std::uint32_t kFileBlockSize = 506;
constexpr int kFilePacketHeader = 6;  // type, transfer id, u32 code
constexpr int kFilePacketMax = kFilePacketHeader + static_cast<int>(kFileBlockSize);

// Codes of a file packet; anything below kFirstControlCode is a block index.
constexpr std::uint32_t kFirstControlCode = 0xFFF0;
constexpr std::uint32_t kCodeFileInfo = 0xFFFF;
constexpr std::uint32_t kCodeNotAvailable = 0xFFF0;
constexpr std::uint32_t kCodeRoundEnd = 0xFFF1;
constexpr std::uint32_t kCodeCancelled = 0xFFF2;

// One transfer carries at most this many blocks (the indexes below the
// control codes), so a file may have at most kMaxFileBytes.
constexpr std::uint32_t kMaxFileBlocks = kFirstControlCode;
constexpr std::uint64_t kMaxFileBytes = static_cast<std::uint64_t>(kMaxFileBlocks) * kFileBlockSize;

// Feedback kinds.
enum FeedbackKind : std::uint8_t {
  kFeedbackCancel = 0,
  kFeedbackStart = 1,
  kFeedbackStop = 2,
  kFeedbackComplete = 3,
  kFeedbackStatus = 4,
  kFeedbackIdle = 5,
};
constexpr int kFeedbackHeader = 4;           // type, id, kind, 0
constexpr int kFeedbackReportFixed = 14;     // + rate, next wanted, N
constexpr int kMaxReportedLost = 50;

// A file packet as received (the type byte already split off by the dispatcher).
struct FilePacketView {
  std::uint8_t id = 0;
  std::uint32_t code = 0;
  const std::uint8_t* data = nullptr;
  int length = 0;
};
// Body = id, u32 code, data; nullopt when shorter than its header or longer
// than a block behind it.
std::optional<FilePacketView> ParseFilePacketBody(const std::uint8_t* body, int length);

// The 6-byte header of a file packet.
void PutFilePacketHeader(std::uint8_t* packet, std::uint8_t id, std::uint32_t code);

// A whole file packet: the header, then `length` bytes of `data`.
std::vector<std::uint8_t> BuildFilePacket(std::uint8_t id, std::uint32_t code, const void* data = nullptr,
                                          int length = 0);
// The file info packet of a file; empty when its text does not fit a block.
std::vector<std::uint8_t> BuildFileInfoPacket(std::uint8_t id, const CString& path, std::uint64_t size,
                                              std::uint64_t value);

// File info text "%s\r\n%I64d\r\n%I32d\r\n%I64d\r\n".
CString FormatFileInfo(const CString& path, std::uint64_t size, std::uint32_t blockSize, std::uint64_t value);
struct FileInfo {
  CString path;
  std::uint64_t size = 0;
  std::uint32_t blockSize = 0;
};
// Refuses a text without three pieces, a size or block size that is not a
// plain decimal number, a block size other than 506, a size of 0 or one
// beyond the block-index space.
std::optional<FileInfo> ParseFileInfo(const std::uint8_t* data, int length);
// The path a file info names (its first piece), whatever the rest holds;
// empty when it names none.
CString FileInfoPath(const std::uint8_t* data, int length);
// Whether a file info names a size beyond what one transfer can carry (a
// file of 4 GiB or more among them): such a file is refused as too large,
// not as one that cannot be written.
bool AnnouncesTooLargeFile(const std::uint8_t* data, int length);

// Index of the last block of a file of `size` bytes (size > 0).
std::uint32_t LastBlockIndex(std::uint64_t size);
// Bytes of block `index` of a file of `size` bytes.
std::uint32_t BlockLength(std::uint64_t size, std::uint32_t index);

// A report of the receiving side (kinds 4 and 5).
struct FeedbackReport {
  float rate = 1.0f;
  std::uint32_t nextWanted = 0;
  std::vector<std::uint32_t> lost;  // at most 50 are sent
};
// The whole message 103 (type byte first).
std::vector<std::uint8_t> BuildFeedback(std::uint8_t id, std::uint8_t kind);
std::vector<std::uint8_t> BuildFeedbackReport(std::uint8_t id, std::uint8_t kind, const FeedbackReport& report);

// Feedback as received (body = id, kind, 0, then the rest).
struct FeedbackView {
  std::uint8_t id = 0;
  std::uint8_t kind = 0;
  std::vector<std::uint8_t> rest;  // the bytes from offset 4 of the message
};
std::optional<FeedbackView> ParseFeedbackBody(const std::uint8_t* body, int length);
// The fields of a status or idle report; nullopt when the bytes are shorter
// than the report says.
std::optional<FeedbackReport> ParseFeedbackReport(const std::vector<std::uint8_t>& rest);

}  // namespace orvo::net

#endif  // ORVO_NET_FILETRANSFERWIRE_H
