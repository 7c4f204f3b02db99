#include "HostConfig.h"

#include "TransferFiles.h"

#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace orvo::app {

namespace {

// The file's keys in the order the file holds them: strings first, then the
// four switches.
struct StringKey {
  const char* key;
  CString HostConfig::*field;
  bool secret;  // a password: kept as typed, never tidied
};
const StringKey kStringKeys[] = {
    {"username", &HostConfig::username, false},
    {"password", &HostConfig::password, true},
    {"hostname", &HostConfig::hostname, false},
    {"hfPath", &HostConfig::hfPath, false},
    {"psfPath", &HostConfig::psfPath, false},
    {"prsfPath", &HostConfig::prsfPath, false},
    {"prsfUsername", &HostConfig::prsfUsername, false},
    {"prsfPassword", &HostConfig::prsfPassword, true},
    {"ifPath", &HostConfig::ifPath, false},
    {"ifUsername", &HostConfig::ifUsername, false},
    {"ifPassword", &HostConfig::ifPassword, true},
};
struct SwitchKey {
  const char* key;
  bool HostConfig::*field;
};
const SwitchKey kSwitchKeys[] = {
    {"enableAudioCall", &HostConfig::enableAudioCall},
    {"enableVideoCall", &HostConfig::enableVideoCall},
    {"enableIncomingFolder", &HostConfig::enableIncomingFolder},
    {"enableSharedFolders", &HostConfig::enableSharedFolders},
};

constexpr char kEndOfText = 0x1A;  // Ctrl+Z: the end of a file read in text mode
constexpr std::size_t kReadChunk = 4096;
// What the reader trims off a string value's ends.
constexpr char kWhiteSpace[] = " \t\r\n\v\f";

const StringKey& KeyOf(CString HostConfig::*field) {
  for (const StringKey& k : kStringKeys) {
    if (k.field == field) return k;
  }
  AfxThrowInvalidArgException();
}

// One line (or piece of a long line): "key=value"; the key is not trimmed
// and must match exactly, the value of a string is trimmed, a switch is on
// exactly when the character after '=' is '1'.
void ParseLine(HostConfig& config, const std::string& line) {
  std::size_t equals = line.find('=');
  if (equals == std::string::npos) return;
  std::string key = line.substr(0, equals);
  for (const StringKey& k : kStringKeys) {
    if (key == k.key) {
      CString value(line.c_str() + equals + 1);
      config.*(k.field) = value.Trim();
      return;
    }
  }
  for (const SwitchKey& k : kSwitchKeys) {
    if (key == k.key) {
      config.*(k.field) = equals + 1 < line.size() && line[equals + 1] == '1';
      return;
    }
  }
}

bool HasLineBreak(const CString& value) { return value.FindOneOf("\r\n") >= 0; }

bool HasEndBlank(const CString& value) {
  if (value.IsEmpty()) return false;
  return std::strchr(kWhiteSpace, value[0]) != nullptr ||
         std::strchr(kWhiteSpace, value[value.GetLength() - 1]) != nullptr;
}

unsigned long ProcessId() {
#ifdef _WIN32
  return static_cast<unsigned long>(_getpid());
#else
  return static_cast<unsigned long>(::getpid());
#endif
}

// Writes every byte and pushes them to the disk before the file is closed,
// so that the file that replaces the old one is whole.
bool WriteWhole(std::FILE* file, const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) return false;
  if (std::fflush(file) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return ::fsync(fileno(file)) == 0;
#endif
}

}  // namespace

void HostConfigReader::Feed(const char* bytes, std::size_t length) {
  for (std::size_t i = 0; i < length && !ended_; ++i) {
    char c = bytes[i];
    if (pendingCr_) {
      pendingCr_ = false;
      // A CR without its LF ends the line too: kept in a value, it would
      // make that value one that no save can write back.
      if (c != '\n') Take('\n');
    }
    if (c == kEndOfText) {
      ended_ = true;
    } else if (c == '\r') {
      pendingCr_ = true;
    } else {
      Take(c);
    }
  }
}

void HostConfigReader::Finish() {
  pendingCr_ = false;
  if (!piece_.empty()) EndPiece();
}

void HostConfigReader::Take(char c) {
  piece_.push_back(c);
  if (c == '\n' || piece_.size() == kPieceLength) EndPiece();
}

void HostConfigReader::EndPiece() {
  // The line was a C string: a NUL byte ends it.
  std::size_t nul = piece_.find('\0');
  if (nul != std::string::npos) piece_.resize(nul);
  ParseLine(config_, piece_);
  piece_.clear();
}

void HostConfig::ReadText(const char* bytes, std::size_t length) {
  *this = HostConfig();
  HostConfigReader reader(*this);
  reader.Feed(bytes, length);
  reader.Finish();
}

std::string HostConfig::FileText() const {
  std::string text;
  for (const StringKey& k : kStringKeys) {
    text += k.key;
    text += '=';
    text += static_cast<const char*>(this->*(k.field));
    text += "\r\n";
  }
  for (const SwitchKey& k : kSwitchKeys) {
    text += k.key;
    text += this->*(k.field) ? "=1\r\n" : "=0\r\n";
  }
  return text;
}

SettingFault HostConfig::FaultOf(CString HostConfig::*field, const CString& value) {
  if (HasLineBreak(value)) return SettingFault::kLineBreak;
  if (value.Find(kEndOfText) >= 0) return SettingFault::kEndOfText;
  if (HasEndBlank(value)) return SettingFault::kEndBlank;
  if (value.GetLength() > LongestValue(field)) return SettingFault::kTooLong;
  return SettingFault::kNone;
}

// "key=value" of up to 255 characters is one piece; its line end then
// comes as a piece of its own, which holds no '=' and is skipped.
int HostConfig::LongestValue(CString HostConfig::*field) {
  return static_cast<int>(HostConfigReader::kPieceLength - std::strlen(KeyOf(field).key) - 1);
}

CString HostConfig::Tidied(CString HostConfig::*field, const CString& value) {
  CString tidied(value);
  if (!KeyOf(field).secret) tidied.Trim();
  return tidied;
}

SettingProblem HostConfig::FirstUnsavable() const {
  for (const StringKey& k : kStringKeys) {
    const SettingFault fault = FaultOf(k.field, this->*(k.field));
    if (fault != SettingFault::kNone) return SettingProblem{k.field, fault};
  }
  return SettingProblem{};
}

bool HostConfig::operator==(const HostConfig& other) const {
  for (const StringKey& k : kStringKeys) {
    if (this->*(k.field) != other.*(k.field)) return false;
  }
  for (const SwitchKey& k : kSwitchKeys) {
    if (this->*(k.field) != other.*(k.field)) return false;
  }
  return true;
}

bool HostConfig::LoadFrom(const CString& path) {
  *this = HostConfig();
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  HostConfigReader reader(*this);
  char chunk[kReadChunk];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) reader.Feed(chunk, got);
  reader.Finish();
  std::fclose(file);
  return true;
}

// A new file is written beside the old one and then replaces it in one
// step: a crash or a full disk half-way leaves the old settings whole.
bool HostConfig::SaveTo(const CString& path) const {
  if (!CanBeSaved()) return false;
  CString temporary;
  temporary.Format("%s.%lu.tmp", static_cast<const char*>(path), ProcessId());
  std::FILE* file = std::fopen(temporary, "wb");
  if (file == nullptr) return false;
  bool written = WriteWhole(file, FileText());
  written = std::fclose(file) == 0 && written;
  if (written && net::MoveFileTo(temporary, path, true)) return true;
  net::RemoveFileIfPresent(temporary);
  return false;
}

bool HostConfig::Load() { return LoadFrom(HostConfigPath()); }

bool HostConfig::Save() const { return SaveTo(HostConfigPath()); }

}  // namespace orvo::app
