/*
 * Builds and checks the launch texts in one pattern: the output is cleared, the rules run, and
 * only then is it filled, so a refusal leaves it empty. The input views must therefore not point
 * into the output string.
 */
#include "LaunchText.h"

#include <cstring>

namespace orvo::addons {

bool JoinParameters(std::string_view peer, std::string_view path, std::string& out) {
  out.clear();
  if (peer.empty()) return false;
  // The shell takes a terminated text: a NUL inside would cut it silently.
  if (peer.find('\0') != std::string_view::npos || path.find('\0') != std::string_view::npos)
    return false;
  // One byte stays reserved for the terminator: a 3-byte peer, the colon and a 1019-byte path make
  // 1023 and pass, one byte more is refused.
  if (peer.size() + 1 + path.size() > kParameterBytes - 1) return false;
  out.reserve(peer.size() + 1 + path.size());
  out.append(peer).append(1, ':').append(path);
  return true;
}

bool ProgramPath(std::string_view folder, std::string& out) {
  out.clear();
  if (folder.empty() || folder.size() > kMaxFolderChars) return false;
  if (folder.find('\0') != std::string_view::npos) return false;
  out.reserve(folder.size() + sizeof kProgramName);
  out.append(folder).append(1, '\\').append(kProgramName);
  return true;
}

bool FolderFromRegistryBytes(const char* data, std::size_t bytes, std::string& out) {
  out.clear();
  if (!data && bytes) return false;
  std::size_t length = bytes;
  if (const void* nul = bytes ? std::memchr(data, '\0', bytes) : nullptr)
    length = static_cast<std::size_t>(static_cast<const char*>(nul) - data);
  // 260 bytes without a NUL are refused, 259 pass.
  if (length > kPathBytes - 1) return false;
  out.assign(data, length);
  return true;
}

}  // namespace orvo::addons
