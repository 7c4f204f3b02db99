// Path abbreviation (see abbrevname.h).
#include "abbrevname.h"

namespace orvo_afx {
namespace {

// Length of the root: "C:\", "\\server\share\" or "\"; 0 for a relative path.
std::size_t RootLength(const std::string& path) {
  if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') return 3;
  if (path.compare(0, 2, "\\\\") == 0) {
    std::size_t server = path.find('\\', 2);
    // A network path that stops after the server or the share, with no closing backslash, counts
    // as root from end to end.
    if (server == std::string::npos) return path.size();
    std::size_t share = path.find('\\', server + 1);
    return share == std::string::npos ? path.size() : share + 1;
  }
  return !path.empty() && path[0] == '\\' ? 1 : 0;
}

}  // namespace

std::string AbbreviatePath(const std::string& path, int nMaxLength, bool bAtLeastName) {
  const std::size_t nMax = nMaxLength > 0 ? static_cast<std::size_t>(nMaxLength) : 0;
  // A zero or negative limit becomes 0, which the empty path alone can meet.
  if (path.size() <= nMax) return path;
  std::size_t nNameStart = path.find_last_of('\\');
  nNameStart = nNameStart == std::string::npos ? 0 : nNameStart + 1;
  const std::string name = path.substr(nNameStart);
  const std::size_t nRoot = RootLength(path);
  const std::string root = path.substr(0, nRoot);
  const std::string dots = "...\\";
  // With no directory between root and name, as in "C:\file.txt", the dots would stand for
  // nothing, so control drops to the name-or-empty fallback.
  if (nRoot < nNameStart && root.size() + dots.size() + name.size() <= nMax) {
    // Take whole components from the end while they fit.
    std::size_t nKeep = nNameStart;  // start of the kept tail
    // Each turn tries one more directory; nKeep - 2 steps over the backslash before the kept tail.
    // "C:\one\two\three\file.txt" with a limit of 21 keeps "three\" (3 + 4 + 14 = 21) and stops at
    // "two\", which needs 25. The first component stays behind the dots.
    for (;;) {
      if (nKeep <= nRoot + 1) break;
      std::size_t prev = path.rfind('\\', nKeep - 2);
      if (prev == std::string::npos || prev + 1 <= nRoot) break;
      if (root.size() + dots.size() + (path.size() - (prev + 1)) > nMax) break;
      nKeep = prev + 1;
    }
    return root + dots + path.substr(nKeep);
  }
  return bAtLeastName ? name : std::string();
}

std::string MenuEscapeAmpersands(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

}  // namespace orvo_afx
