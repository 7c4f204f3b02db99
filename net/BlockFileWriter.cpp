/*
 * Sorts incoming blocks into the current window, the previous one or a direct write, all by block
 * index. A slot's length marks it as filled, and Flush turns neighbouring filled slots into single
 * writes. The first failed write sets failed_, which stops further writing until the next Open.
 * Close must run for the windows' last blocks to reach the file; the destructor and Open both call
 * it.
 */
#include "BlockFileWriter.h"

#include <cstring>

namespace orvo::net {

BlockFileWriter::~BlockFileWriter() { Close(); }

bool BlockFileWriter::Open(const CString& path, std::uint64_t fileSize, std::uint32_t blockSize) {
  Close();
  failed_ = false;
  blockSize_ = blockSize;
  fileSize_ = fileSize;
  auto file = std::make_unique<CFile>();
  if (!file->Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary | CFile::shareDenyWrite |
                            CFile::osRandomAccess))
    return false;
  file_ = std::move(file);
  for (Window* w : {&current_, &previous_}) {
    w->bytes.assign(static_cast<std::size_t>(kBlocksPerWindow) * blockSize_, 0);
    w->length.assign(kBlocksPerWindow, 0);
  }
  current_.start = 0;
  hasPrevious_ = false;
  return true;
}

// The caller guarantees that i lies in w and n fits a block. A repeated block replaces the earlier
// copy.
void BlockFileWriter::Store(Window& w, std::uint32_t i, const std::uint8_t* data, std::uint32_t n) {
  std::uint32_t slot = i - w.start;
  std::memcpy(&w.bytes[static_cast<std::size_t>(slot) * blockSize_], data, n);
  w.length[slot] = n;
}

void BlockFileWriter::WriteAt(std::uint32_t index, const std::uint8_t* data, std::uint32_t n) {
  if (failed_ || n == 0) return;
  try {
    // Widened before multiplying, so offsets beyond 4 GB do not wrap.
    file_->Seek(static_cast<LONGLONG>(index) * blockSize_, CFile::begin);
    file_->Write(data, n);
  } catch (CException* e) {
    e->Delete();
    failed_ = true;
  }
}

void BlockFileWriter::Flush(Window& w) {
  // Runs of arrived blocks, each run in one write.
  std::uint32_t slot = 0;
  while (slot < kBlocksPerWindow) {
    if (w.length[slot] == 0) {
      ++slot;
      continue;
    }
    std::uint32_t first = slot;
    std::uint32_t bytes = 0;
    // With 1000-byte blocks, slots 0 to 2 full, 3 missing and 4 holding 300 bytes, this gives two
    // writes: 3000 bytes at slot 0 and 300 at slot 4.
    while (slot < kBlocksPerWindow && w.length[slot] != 0) {
      bytes += w.length[slot];
      bool full = w.length[slot] == blockSize_;
      ++slot;
      if (!full) break;  // a short block is the last of the file
    }
    WriteAt(w.start + first, &w.bytes[static_cast<std::size_t>(first) * blockSize_], bytes);
  }
  // Zero lengths make the window reusable; its old bytes can stay.
  std::fill(w.length.begin(), w.length.end(), 0);
}

bool BlockFileWriter::Write(std::uint32_t i, const std::uint8_t* data, std::uint32_t n) {
  if (!file_ || failed_) return false;
  if (n == 0 || n > blockSize_) return true;
  std::uint32_t start = current_.start;
  if (i >= start && i - start < kBlocksPerWindow) {
    Store(current_, i, data, n);
  } else if (i < start) {
    if (hasPrevious_ && i >= previous_.start) Store(previous_, i, data, n);
    else WriteAt(i, data, n);
  } else if (i - start < 2 * kBlocksPerWindow) {
    // Move on by one window.
    if (hasPrevious_) Flush(previous_);
    // The flushed window becomes the new current one. With start 0, block 150 moves the start to
    // 100, while block 250 would be written directly.
    std::swap(previous_, current_);
    hasPrevious_ = true;
    current_.start = start + kBlocksPerWindow;
    Store(current_, i, data, n);
  } else {
    WriteAt(i, data, n);
  }
  return !failed_;
}

bool BlockFileWriter::Close() {
  if (!file_) return !failed_;
  if (hasPrevious_) Flush(previous_);
  Flush(current_);
  try {
    file_->Close();
  } catch (CException* e) {
    e->Delete();
    failed_ = true;
  }
  file_.reset();
  hasPrevious_ = false;
  // Swapping with an empty vector releases the memory, which clear() would keep.
  std::vector<std::uint8_t>().swap(current_.bytes);
  std::vector<std::uint8_t>().swap(previous_.bytes);
  return !failed_;
}

}  // namespace orvo::net
