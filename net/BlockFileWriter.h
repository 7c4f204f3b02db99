// Writes the blocks of a received file: two windows of 100 blocks stay in
// memory and each is written in runs when the writer moves on, so blocks
// that arrive slightly out of order cost no extra file writes. A block
// older than both windows, or too far ahead of them, is written straight
// to its place. Only blocks that arrived are ever written, so a block
// written straight is never overwritten by a window's empty bytes.
#ifndef ORVO_NET_BLOCKFILEWRITER_H
#define ORVO_NET_BLOCKFILEWRITER_H

#include <afx.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvo::net {

constexpr std::uint32_t kBlocksPerWindow = 100;

class BlockFileWriter {
 public:
  BlockFileWriter() = default;
  ~BlockFileWriter();
  BlockFileWriter(const BlockFileWriter&) = delete;
  BlockFileWriter& operator=(const BlockFileWriter&) = delete;

  // Creates (truncates) the file; false when it cannot be made.
  bool Open(const CString& path, std::uint64_t fileSize, std::uint32_t blockSize);
  // Block i of n bytes (n at most the block size). False once a write failed.
  bool Write(std::uint32_t i, const std::uint8_t* data, std::uint32_t n);
  // Writes what the windows hold and closes the file; false when any write
  // failed.
  bool Close();
  bool IsOpen() const { return file_ != nullptr; }
  bool Failed() const { return failed_; }

 private:
  struct Window {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> length;  // bytes of each block; 0 = not arrived
    std::uint32_t start = 0;
  };
  void Store(Window& w, std::uint32_t i, const std::uint8_t* data, std::uint32_t n);
  void Flush(Window& w);
  void WriteAt(std::uint32_t index, const std::uint8_t* data, std::uint32_t n);

  std::unique_ptr<CFile> file_;
  std::uint32_t blockSize_ = 0;
  std::uint64_t fileSize_ = 0;
  Window current_;
  Window previous_;
  bool hasPrevious_ = false;
  bool failed_ = false;
};

}  // namespace orvo::net

#endif  // ORVO_NET_BLOCKFILEWRITER_H
