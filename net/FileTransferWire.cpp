/*
 * Builds and parses the file packets and feedback messages of a transfer. Builders return whole
 * messages with the type byte first, while the body parsers start behind that byte, so their
 * offsets are one lower. File info travels as lines of text inside a file packet, and the block
 * helpers turn a file size into block indexes and lengths. The packet and feedback parsers check
 * the length before they read a field and return nullopt when it does not fit.
 */
#include "FileTransferWire.h"

#include "MessageText.h"

#include <cstring>

namespace orvo::net {
namespace {

void PutU32(std::uint8_t* p, std::uint32_t v) {
  // Shifting gives the same byte order on any host: 0xFFF1 is stored as F1 FF 00 00.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A plain decimal number (digits only, no sign, no spaces) that fits in 64 bits.
std::optional<std::uint64_t> ParseDecimal(const CString& text) {
  // The largest number of 19 digits is below 2^64, so the loop cannot overflow. Longer texts are
  // refused even if leading zeros make up the excess.
  if (text.IsEmpty() || text.GetLength() > 19) return std::nullopt;
  std::uint64_t value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  return value;
}

}  // namespace

std::optional<FilePacketView> ParseFilePacketBody(const std::uint8_t* body, int length) {
  // The length excludes the type byte, so 5 to 511 bytes pass; 5 is a packet without data.
  if (body == nullptr || length < kFilePacketHeader - 1 || length > kFilePacketMax - 1) return std::nullopt;
  FilePacketView view;
  view.id = body[0];
  view.code = GetU32(body + 1);
  // Points into the caller's buffer, so the view must not outlive it.
  view.data = body + 5;
  view.length = length - 5;
  return view;
}

void PutFilePacketHeader(std::uint8_t* packet, std::uint8_t id, std::uint32_t code) {
  packet[0] = kFilePacketType;
  packet[1] = id;
  PutU32(packet + 2, code);
}

std::vector<std::uint8_t> BuildFilePacket(std::uint8_t id, std::uint32_t code, const void* data, int length) {
  std::vector<std::uint8_t> packet(static_cast<std::size_t>(kFilePacketHeader + (length > 0 ? length : 0)));
  PutFilePacketHeader(packet.data(), id, code);
  if (length > 0) std::memcpy(packet.data() + kFilePacketHeader, data, static_cast<std::size_t>(length));
  return packet;
}

std::vector<std::uint8_t> BuildFileInfoPacket(std::uint8_t id, const CString& path, std::uint64_t size,
                                              std::uint64_t value) {
  const CString info = FormatFileInfo(path, size, kFileBlockSize, value);
  // The text may fill a block exactly: 506 characters make a packet of 512 bytes.
  if (info.GetLength() > static_cast<int>(kFileBlockSize)) return {};
  return BuildFilePacket(id, kCodeFileInfo, static_cast<const char*>(info), info.GetLength());
}

CString FormatFileInfo(const CString& path, std::uint64_t size, std::uint32_t blockSize, std::uint64_t value) {
  CString text;
  text.Format("%s\r\n%llu\r\n%u\r\n%llu\r\n", static_cast<const char*>(path), static_cast<unsigned long long>(size),
              blockSize, static_cast<unsigned long long>(value));
  return text;
}

std::optional<FileInfo> ParseFileInfo(const std::uint8_t* data, int length) {
  std::vector<CString> pieces = SplitLines(BodyToText(data, length));
  // A fourth piece, the value that FormatFileInfo writes last, is neither required nor read.
  if (pieces.size() < 3) return std::nullopt;
  std::optional<std::uint64_t> size = ParseDecimal(pieces[1]);
  std::optional<std::uint64_t> blockSize = ParseDecimal(pieces[2]);
  // Testing the block size at 64 bits keeps the narrowing below from changing it.
  if (!size || !blockSize || *blockSize != kFileBlockSize) return std::nullopt;
  if (*size == 0 || *size > kMaxFileBytes) return std::nullopt;
  FileInfo info;
  info.path = pieces[0];
  info.size = *size;
  info.blockSize = static_cast<std::uint32_t>(*blockSize);
  return info;
}

CString FileInfoPath(const std::uint8_t* data, int length) {
  std::vector<CString> pieces = SplitLines(BodyToText(data, length));
  return pieces.empty() ? CString() : pieces[0];
}

// ParseFileInfo answers nullopt for oversized and malformed infos alike; this picks out the
// oversized ones. The block size is not examined.
bool AnnouncesTooLargeFile(const std::uint8_t* data, int length) {
  std::vector<CString> pieces = SplitLines(BodyToText(data, length));
  if (pieces.size() < 3) return false;
  std::optional<std::uint64_t> size = ParseDecimal(pieces[1]);
  return size && *size > kMaxFileBytes;
}

std::uint32_t LastBlockIndex(std::uint64_t size) {
  // Subtracting 1 keeps an exact multiple from gaining an empty block: 506 bytes end at index 0,
  // 507 at index 1. At kMaxFileBytes the result is 65519, just below the control codes.
  return size == 0 ? 0 : static_cast<std::uint32_t>((size - 1) / kFileBlockSize);
}

std::uint32_t BlockLength(std::uint64_t size, std::uint32_t index) {
  // Widened before multiplying, as a large index would overflow 32 bits. For 1000 bytes, block 0
  // has 506, block 1 has 494 and block 2 starts past the end, giving 0.
  std::uint64_t start = static_cast<std::uint64_t>(index) * kFileBlockSize;
  if (start >= size) return 0;
  std::uint64_t left = size - start;
  return static_cast<std::uint32_t>(left < kFileBlockSize ? left : kFileBlockSize);
}

std::vector<std::uint8_t> BuildFeedback(std::uint8_t id, std::uint8_t kind) {
  return {kFileFeedbackType, id, kind, 0};
}

std::vector<std::uint8_t> BuildFeedbackReport(std::uint8_t id, std::uint8_t kind, const FeedbackReport& report) {
  // Entries past the first 50 are left out, which caps the message at 14 + 4 * 50 = 214 bytes.
  std::size_t n = report.lost.size() < static_cast<std::size_t>(kMaxReportedLost) ? report.lost.size()
                                                                                    : kMaxReportedLost;
  std::vector<std::uint8_t> m(kFeedbackReportFixed + 4 * n);
  m[0] = kFileFeedbackType;
  m[1] = id;
  m[2] = kind;
  m[3] = 0;
  std::uint32_t rateBits;
  // Copies the bits of the float unchanged, so they can travel as an integer.
  std::memcpy(&rateBits, &report.rate, 4);
  PutU32(&m[4], rateBits);
  PutU32(&m[8], report.nextWanted);
  m[12] = static_cast<std::uint8_t>(n);
  m[13] = static_cast<std::uint8_t>(n >> 8);
  for (std::size_t i = 0; i < n; ++i) PutU32(&m[14 + 4 * i], report.lost[i]);
  return m;
}

std::optional<FeedbackView> ParseFeedbackBody(const std::uint8_t* body, int length) {
  if (body == nullptr || length < kFeedbackHeader - 1) return std::nullopt;
  FeedbackView view;
  view.id = body[0];
  view.kind = body[1];
  // Skips id, kind and the zero byte; a body of exactly 3 bytes leaves `rest` empty.
  view.rest.assign(body + 3, body + length);
  return view;
}

std::optional<FeedbackReport> ParseFeedbackReport(const std::vector<std::uint8_t>& rest) {
  // `rest` begins at message offset 4, so the fixed part is 14 - 4 = 10 bytes, and the rate at
  // message offset 4 is found at rest[0].
  constexpr std::size_t kFixed = kFeedbackReportFixed - kFeedbackHeader;
  if (rest.size() < kFixed) return std::nullopt;
  FeedbackReport report;
  std::uint32_t rateBits = GetU32(&rest[0]);
  std::memcpy(&report.rate, &rateBits, 4);
  report.nextWanted = GetU32(&rest[4]);
  std::size_t n = static_cast<std::size_t>(rest[8]) | static_cast<std::size_t>(rest[9]) << 8;
  // The count comes from the peer, so it is held against the bytes present before the loop reads
  // them: n = 2 needs 18 bytes. Extra bytes are ignored.
  if (rest.size() < kFixed + 4 * n) return std::nullopt;
  for (std::size_t i = 0; i < n; ++i) report.lost.push_back(GetU32(&rest[kFixed + 4 * i]));
  return report;
}

}  // namespace orvo::net
