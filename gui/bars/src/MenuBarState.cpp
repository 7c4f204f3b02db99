// The menu bar's flags, deferred work, popup name and thread claim.
#include "MenuBarState.h"

#include <cctype>

namespace menubar {

// True tells the caller that new work was recorded. A pending rebuild also refuses the request, as
// it takes the place of a child sync.
bool MenuBarTimers::PostMdiChildSync() {
  if ((m_nFlags & (kFlagChildSyncPending | kFlagRebuildPending)) != 0) return false;
  m_nFlags |= kFlagChildSyncPending;
  return true;
}

// The rebuild swallows a waiting child sync. If that sync's timer still fires, OnTimer finds its
// bit clear and answers kNone.
bool MenuBarTimers::PostMenuRebuild() {
  const bool bPost = (m_nFlags & kFlagRebuildPending) == 0;
  m_nFlags = static_cast<std::uint8_t>((m_nFlags | kFlagRebuildPending) & ~kFlagChildSyncPending);
  return bPost;
}

TimerStep MenuBarTimers::OnTimer(std::uintptr_t nId) {
  // The bit is cleared before the action is handed out, so a repeated tick does nothing and a new
  // request made during the action is kept.
  auto take = [this](std::uint8_t nBit, TimerAction eAction) {
    if ((m_nFlags & nBit) == 0) return TimerStep{TimerAction::kNone, true};
    m_nFlags &= static_cast<std::uint8_t>(~nBit);
    return TimerStep{eAction, true};
  };
  switch (nId) {
    case kTimerChildSync:
      return take(kFlagChildSyncPending, TimerAction::kHookActiveChild);
    case kTimerRebuild:
      return take(kFlagRebuildPending, TimerAction::kRebuild);
    case kTimerFindMdiClient: {
      const bool bArmed = m_bMdiClientSearchArmed;
      m_bMdiClientSearchArmed = false;
      return TimerStep{bArmed ? TimerAction::kFindMdiClient : TimerAction::kNone, true};
    }
    case kTimerRemoveFrameMenu:
      // Removing a native menu that came back restores the bar's own
      // invariant; doing it once more is harmless.
      return TimerStep{TimerAction::kRemoveFrameMenu, true};
    default:
      return TimerStep{TimerAction::kToolbar, false};
  }
}

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

void Trim(std::string& s) {
  size_t nBegin = 0;
  while (nBegin < s.size() && IsBlank(s[nBegin])) ++nBegin;
  size_t nEnd = s.size();
  while (nEnd > nBegin && IsBlank(s[nEnd - 1])) --nEnd;
  s = s.substr(nBegin, nEnd - nBegin);
}

}  // namespace

// Repeats until no ampersand is left, because removing one can bare a blank: "& File" becomes "
// File", then "File". Null gives an empty name.
std::string NormalizeMdiPopupName(const char* pszText) {
  std::string s = pszText != nullptr ? pszText : "";
  for (;;) {
    Trim(s);
    std::string kept;
    for (char c : s)
      if (c != '&') kept += c;
    if (kept.size() == s.size()) return s;
    s = kept;
  }
}

// Claims nest for the owning thread, one Release for each Claim; another thread is refused until
// the count is back at 0.
bool GuiThreadClaim::Claim(unsigned long nThreadId) {
  if (m_nCount > 0 && m_nOwner != nThreadId) return false;
  m_nOwner = nThreadId;
  ++m_nCount;
  return true;
}

// A release by a thread that is not the owner, or one too many, changes nothing.
void GuiThreadClaim::Release(unsigned long nThreadId) {
  if (m_nCount > 0 && m_nOwner == nThreadId) --m_nCount;
}

}  // namespace menubar
