#include "IncomingFolderWriter.h"

#include "NetTrace.h"
#include "TransferPaths.h"
#include "UrlMapping.h"

#include <chrono>
#include <thread>

namespace orvo::net {

namespace {

// Renames of a finished part try this many free names before giving up.
constexpr int kMaxNameAttempts = 1000;
// A name refused for another reason than being taken (another program has
// the part open) is tried again this often, this long apart.
constexpr int kBusyRetries = 60;
constexpr int kBusyPauseMs = 50;

bool IsPlainName(const CString& name) { return !name.IsEmpty() && !orvo::web::IsHostilePath("\\" + name); }

CString WithoutFinalSeparator(const CString& folder) {
  CString text = folder;
  while (text.GetLength() > 1 && (text[text.GetLength() - 1] == '/' || text[text.GetLength() - 1] == '\\')) {
    text.Truncate(text.GetLength() - 1);
  }
  return text;
}

// A subfolder named as a folder ("photos/") is that folder.
CString WithoutFinalSlash(const CString& subfolder) {
  if (subfolder.IsEmpty() || subfolder[subfolder.GetLength() - 1] != '/') return subfolder;
  return subfolder.Left(subfolder.GetLength() - 1);
}

}  // namespace

std::optional<CString> StoredSubfolder(const CString& named) {
  const CString subfolder = WithoutFinalSlash(named);
  CString stored;
  if (subfolder.IsEmpty()) return stored;
  int start = 0;
  for (;;) {
    int end = subfolder.Find('/', start);
    if (end < 0) end = subfolder.GetLength();
    CString segment = subfolder.Mid(start, end - start);
    segment.TrimRight(". ");
    if (segment.Find('\\') >= 0 || !IsPlainName(segment)) return std::nullopt;
    if (start > 0) stored += '/';
    stored += segment;
    if (end == subfolder.GetLength()) return stored;
    start = end + 1;
  }
}

CString SafeBaseName(const CString& fileName) {
  int cut = -1;
  for (int i = 0; i < fileName.GetLength(); ++i) {
    const char c = fileName[i];
    if (c == '\\' || c == '/' || c == ':') cut = i;
  }
  CString name = fileName.Mid(cut + 1);
  // A friend's system may end a name with dots or spaces; Windows drops
  // them from any name it opens, so the file is stored under what is left
  // ("notes." as "notes"). Nothing left (".", "..", "...") is no name.
  name.TrimRight(". ");
  return IsPlainName(name) ? name : CString();
}

CString NumberedName(const CString& name, int attempt) {
  if (attempt <= 1) return name;
  const int dot = name.ReverseFind('.');
  CString number;
  number.Format(" (%d)", attempt);
  if (dot <= 0) return name + number;
  return name.Left(dot) + number + name.Mid(dot);
}

IncomingFolderWriter::IncomingFolderWriter(const CString& incomingFolder, const CString& subfolder)
    : incomingFolder_(WithoutFinalSeparator(incomingFolder)) {
  std::optional<CString> stored = StoredSubfolder(subfolder);
  usable_ = stored.has_value();
  if (stored) subfolder_ = *stored;
}

IncomingFolderWriter::~IncomingFolderWriter() {
  if (file_.IsOpen()) Discard();
}

bool IncomingFolderWriter::MakeFolders() {
  if (subfolder_.IsEmpty()) return true;
  int end = 0;
  for (;;) {
    end = subfolder_.Find('/', end);
    const CString folder = incomingFolder_ + "/" + (end < 0 ? subfolder_ : subfolder_.Left(end));
    if (!MakeFolder(folder)) return false;
    if (end < 0) return true;
    ++end;
  }
}

bool IncomingFolderWriter::BeginPart(const CString& fileName) {
  if (!usable_ || incomingFolder_.IsEmpty()) return false;
  finalName_ = SafeBaseName(fileName);
  if (finalName_.IsEmpty()) {
    NetTrace("Pushed download: a part without a usable file name is dropped.\r\n");
    return false;
  }
  failed_ = false;
  if (MakeFolders()) {
    const CString folder = subfolder_.IsEmpty() ? incomingFolder_ : incomingFolder_ + "/" + subfolder_;
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
      // The number keeps the part apart from another one of the same name
      // (the same file pushed twice at once, or a part a crash left).
      CString tail = ".part";
      if (attempt > 1) tail.Format(".%d.part", attempt);
      partPath_ = TemporaryPathFor(folder + "/" + finalName_, tail);
      if (file_.CreateNew(partPath_)) return true;
      if (ProbePath(partPath_) == PathKind::Missing) break;  // not a taken name: the folder refuses it
    }
  }
  NetTrace("Can not open file.\r\n");
  return false;
}

bool IncomingFolderWriter::Write(const std::uint8_t* data, int length) {
  if (failed_ || !file_.IsOpen()) return false;
  if (!file_.Write(data, length)) {
    NetTrace("Pushed download: the part cannot be written; it is dropped.\r\n");
    failed_ = true;
    Discard();
    return false;
  }
  return true;
}

void IncomingFolderWriter::Discard() {
  file_.Close();
  RemoveLocalFile(partPath_);
}

void IncomingFolderWriter::EndPart(bool complete) {
  if (failed_) return;
  file_.Close();
  if (!complete) {
    // Cut short by the end of the data: never leave it looking whole.
    RemoveLocalFile(partPath_);
    return;
  }
  const int slash = partPath_.ReverseFind('/');
  const CString folder = partPath_.Left(slash + 1);
  for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
    const CString target = folder + NumberedName(finalName_, attempt);
    switch (RenameToWhenFree(target)) {
      case RenameResult::Renamed:
        stored_.push_back(target);
        return;
      case RenameResult::NameTaken:
        continue;
      case RenameResult::Failed:
        // Kept under its temporary name: whole, but never lost.
        NetTrace("Pushed download: a finished part cannot take its name; it stays a part.\r\n");
        return;
    }
  }
  NetTrace("Can not open file.\r\n");
  RemoveLocalFile(partPath_);
}

// A program that opened the part (a virus scanner, a reader) refuses its
// rename for a moment; the part waits for it rather than take the next
// number, which belongs to a file of the same name.
RenameResult IncomingFolderWriter::RenameToWhenFree(const CString& target) {
  RenameResult result = RenameNoReplace(partPath_, target);
  if (result == RenameResult::Failed) NetTrace("Pushed download: the finished part is busy; it waits for its name.\r\n");
  for (int retry = 0; result == RenameResult::Failed && retry < kBusyRetries; ++retry) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kBusyPauseMs));
    result = RenameNoReplace(partPath_, target);
  }
  return result;
}

}  // namespace orvo::net
