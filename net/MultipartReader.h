// The multipart body of a pushed download, streamed through one 8192-byte
// buffer: the boundary line, then per part its header lines and bytes,
// each part ended by CR LF, the boundary text and two more bytes (CR LF, or
// "--" after the last part).
//
// Pure: bytes come from a ByteSource, parts go to a PartSink.
//
// Classes in this file: PartSink, MultipartReader.
#ifndef ORVO_NET_MULTIPARTREADER_H
#define ORVO_NET_MULTIPARTREADER_H

#include "PushFrameReader.h"  // ByteSource

#include <afx.h>

#include <cstdint>
#include <functional>

namespace orvo::net {

// Where the parts go.
class PartSink {
 public:
  virtual ~PartSink() = default;
  // A part with a file name begins; false: read it and drop it.
  virtual bool BeginPart(const CString& fileName) = 0;
  // Bytes of the part begun last; false: drop the rest of it.
  virtual bool Write(const std::uint8_t* data, int length) = 0;
  // The part ended: complete when its closing boundary arrived, not when
  // the data ended inside it.
  virtual void EndPart(bool complete) = 0;
};

// Why reading ended.
enum class MultipartEnd {
  Finished,        // the last boundary, or a part header that is not one
  NoBoundary,      // empty body
  BadPartHeader,   // a part header without a proper file name field
  LineTooLong,     // a header or boundary line longer than the buffer
  Truncated,       // the data ended inside a part or its header
  Stopped,         // the owner asked it to stop
};

class MultipartReader {
 public:
  static constexpr int kBufferSize = 8192;

  explicit MultipartReader(ByteSource& source, std::function<bool()> keepRunning = {});

  // Reads the whole body into the sink.
  MultipartEnd Run(PartSink& sink);

  // Steps, public for tests.
  // Moves the unread bytes to the front and reads behind them; false when
  // the read fails, yields nothing, or the buffer is full.
  bool ReadMore();
  // The next line without its CR LF, read again until a CR arrives, the
  // buffer is full or the data ends; false then.
  bool ReadLine(CString& line);
  // The file name of the current header line; false for a line that is not
  // a "content-disposition:" header, or a file name without both quotes.
  bool ParsePartHeader();

  const CString& Boundary() const { return boundary_; }
  const CString& HeaderLine() const { return headerLine_; }
  const CString& ContentTypeLine() const { return contentTypeLine_; }
  const CString& ContentTransferEncodingLine() const { return contentTransferEncodingLine_; }
  const CString& FileName() const { return fileName_; }
  void SetHeaderLine(const CString& line) { headerLine_ = line; }
  bool LastLineTooLong() const { return lineTooLong_; }

 private:
  int Unread() const { return end_ - next_; }
  bool Running() const { return !keepRunning_ || keepRunning_(); }
  // Copies one part's bytes; true when its closing boundary arrived.
  bool CopyPart(PartSink& sink, bool saving);

  ByteSource& source_;
  std::function<bool()> keepRunning_;
  std::uint8_t buffer_[kBufferSize];
  int next_ = 0;  // first unread byte
  int end_ = 0;   // end of the data
  bool ended_ = false;
  bool lineTooLong_ = false;
  bool skipLineFeed_ = false;  // a CR ended the last line; its LF is still to come
  CString boundary_;
  CString headerLine_;
  CString contentTypeLine_;
  CString contentTransferEncodingLine_;
  CString fileName_;
};

}  // namespace orvo::net

#endif  // ORVO_NET_MULTIPARTREADER_H
