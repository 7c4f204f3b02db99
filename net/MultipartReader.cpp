/*
 * Streams a multipart body from a ByteSource to a PartSink without ever holding a whole part. Run
 * sets the order: the boundary line, then for each part its header lines up to an empty one, then
 * the bytes, which CopyPart passes on while it looks for the boundary. Lines and bytes are taken
 * from the same window, next_ to end_ in buffer_, which ReadMore refills. A CR whose LF has not
 * arrived yet is remembered in skipLineFeed_ across these steps.
 */
#include "MultipartReader.h"

#include "NetTrace.h"

#include <algorithm>
#include <cstring>

namespace orvo::net {

namespace {

// The first place in [data, data + length) where `pattern` begins whole.
const std::uint8_t* FindBytes(const std::uint8_t* data, int length, const char* pattern, int patternLength) {
  const std::uint8_t* end = data + length;
  const std::uint8_t* p = data;
  // A pattern cut off by the end of the data counts as not found; CopyPart holds back the tail for
  // that case.
  while (end - p >= patternLength) {
    p = static_cast<const std::uint8_t*>(std::memchr(p, pattern[0], static_cast<std::size_t>(end - p)));
    if (p == nullptr || end - p < patternLength) return nullptr;
    if (std::memcmp(p, pattern, static_cast<std::size_t>(patternLength)) == 0) return p;
    ++p;
  }
  return nullptr;
}

bool StartsWithNoCase(const CString& line, const char* prefix) {
  const int n = static_cast<int>(std::strlen(prefix));
  return line.GetLength() >= n && line.Left(n).CompareNoCase(prefix) == 0;
}

}  // namespace

MultipartReader::MultipartReader(ByteSource& source, std::function<bool()> keepRunning)
    : source_(source), keepRunning_(std::move(keepRunning)) {}

bool MultipartReader::ReadMore() {
  // Once a read has failed or yielded nothing, the source is not asked again.
  if (ended_) return false;
  if (next_ > 0) {
    std::memmove(buffer_, buffer_ + next_, static_cast<std::size_t>(Unread()));
    end_ -= next_;
    next_ = 0;
  }
  if (end_ == kBufferSize) return false;
  const int n = source_.Read(buffer_ + end_, kBufferSize - end_);
  if (n <= 0) {
    ended_ = true;
    return false;
  }
  end_ += std::min(n, kBufferSize - end_);
  return true;
}

bool MultipartReader::ReadLine(CString& line) {
  lineTooLong_ = false;
  for (;;) {
    // The last line's CR was the final byte in the buffer. Only an LF is dropped here; another
    // byte already belongs to the next line.
    if (skipLineFeed_ && next_ < end_) {
      if (buffer_[next_] == '\n') ++next_;
      skipLineFeed_ = false;
    }
    const void* cr = std::memchr(buffer_ + next_, '\r', static_cast<std::size_t>(Unread()));
    if (cr != nullptr) {
      const int at = static_cast<int>(static_cast<const std::uint8_t*>(cr) - buffer_);
      line = CString(reinterpret_cast<const char*>(buffer_ + next_), at - next_);
      next_ = at + 1;
      skipLineFeed_ = true;
      if (next_ < end_) {
        if (buffer_[next_] == '\n') ++next_;
        skipLineFeed_ = false;
      }
      NetTrace("%s\r\n", static_cast<const char*>(line));
      return true;
    }
    // A full buffer without a CR leaves no room to read on. The flag lets Run tell this from the
    // end of the data.
    if (Unread() == kBufferSize) {
      lineTooLong_ = true;
      return false;
    }
    if (!Running() || !ReadMore()) return false;
  }
}

bool MultipartReader::ParsePartHeader() {
  fileName_.Empty();
  if (!StartsWithNoCase(headerLine_, "content-disposition:")) return false;
  const int field = headerLine_.Find("filename=");
  // No file name is still a valid header: fileName_ stays empty, and Run reads the part without
  // offering it to the sink.
  if (field < 0) return true;
  const int open = headerLine_.Find('"', field + 9);
  if (open < 0) return false;
  const int close = headerLine_.Find('"', open + 1);
  if (close < 0) return false;
  CString name = headerLine_.Mid(open + 1, close - open - 1);
  // Browsers of old sent the whole Windows path of the file.
  const int slash = name.ReverseFind('\\');
  // "C:\tmp\a.txt" has its last backslash at 6, which leaves "a.txt".
  if (slash >= 1) name = name.Mid(slash + 1);
  fileName_ = name;
  NetTrace("%s\r\n", static_cast<const char*>(fileName_));
  return true;
}

bool MultipartReader::CopyPart(PartSink& sink, bool saving) {
  const CString delimiter = "\r\n" + boundary_;
  const int delimiterLength = delimiter.GetLength();
  const int closingLength = delimiterLength + 2;  // CR LF or "--" follow the boundary text
  // Once the sink refuses a write, saving stays false, but the scan goes on so that the next part
  // is found.
  auto write = [&](int from, int to) {
    if (saving && to > from) saving = sink.Write(buffer_ + from, to - from);
  };
  if (skipLineFeed_) {
    // The empty line's LF had not arrived: it is not part of the bytes.
    if (next_ == end_) ReadMore();
    if (next_ < end_ && buffer_[next_] == '\n') ++next_;
    skipLineFeed_ = false;
  }
  for (;;) {
    if (!Running()) return false;
    const std::uint8_t* found = FindBytes(buffer_ + next_, Unread(), delimiter, delimiterLength);
    if (found != nullptr) {
      const int at = static_cast<int>(found - buffer_);
      // The boundary is here but its two closing bytes are not. What precedes it is written and
      // the boundary kept, so the next round finds it again at the front; after the end of the
      // data it is accepted without them.
      if (end_ - at < closingLength && !ended_) {
        write(next_, at);
        next_ = at;
        ReadMore();
        continue;
      }
      write(next_, at);
      next_ = std::min(at + closingLength, end_);
      return true;
    }
    // The data ended without a boundary: the rest is still written, and false marks the part as
    // incomplete.
    if (ended_) {
      write(next_, end_);
      next_ = end_;
      return false;
    }
    // The last bytes may begin a boundary that the next read completes.
    const int keep = std::min(Unread(), delimiterLength - 1);
    // With boundary text "--abc" the delimiter has 7 bytes: of 100 unread bytes 94 are written and
    // 6 stay. Run's limit on the boundary length ensures that the kept bytes never fill the
    // buffer.
    write(next_, end_ - keep);
    next_ = end_ - keep;
    ReadMore();
  }
}

MultipartEnd MultipartReader::Run(PartSink& sink) {
  if (!ReadLine(boundary_)) return lineTooLong_ ? MultipartEnd::LineTooLong : MultipartEnd::NoBoundary;
  if (boundary_.IsEmpty()) return MultipartEnd::NoBoundary;
  // The end of a part must fit in the buffer together with its two bytes.
  if (boundary_.GetLength() + 4 > kBufferSize) return MultipartEnd::LineTooLong;
  for (;;) {
    if (!Running()) return MultipartEnd::Stopped;
    if (!ReadLine(headerLine_)) return lineTooLong_ ? MultipartEnd::LineTooLong : MultipartEnd::Finished;
    // The "--" after the last boundary is consumed by CopyPart, so the CR LF behind it reads as an
    // empty line here, the normal end.
    if (!ParsePartHeader()) return headerLine_.IsEmpty() ? MultipartEnd::Finished : MultipartEnd::BadPartHeader;
    for (;;) {
      CString line;
      if (!ReadLine(line)) return lineTooLong_ ? MultipartEnd::LineTooLong : MultipartEnd::Truncated;
      if (line.IsEmpty()) break;
      if (StartsWithNoCase(line, "content-type:")) contentTypeLine_ = line;
      if (StartsWithNoCase(line, "content-transfer-encoding:")) contentTransferEncodingLine_ = line;
    }
    // CopyPart changes only its own copy of saving, so a part that BeginPart accepted gets its
    // EndPart even when a write was refused.
    const bool saving = !fileName_.IsEmpty() && sink.BeginPart(fileName_);
    const bool complete = CopyPart(sink, saving);
    if (saving) sink.EndPart(complete);
    // CopyPart returns false both for a stop and for data that ended early; asking again tells
    // them apart.
    if (!complete) return Running() ? MultipartEnd::Truncated : MultipartEnd::Stopped;
  }
}

}  // namespace orvo::net
