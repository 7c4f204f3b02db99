// The key filter of the menu keyboard hook: a key press is handled only when
// at least the minimum interval has passed since the last handled one, so
// auto-repeat faster than that is eaten; an in-place edit in a menu gets
// every key.
#pragma once

namespace menukeys {

constexpr long long kMinKeyIntervalMs = 20;

class MenuKeyFilter {
 public:
  explicit MenuKeyFilter(long long nMinIntervalMs = kMinKeyIntervalMs) : m_nMinInterval(nMinIntervalMs) {}

  // Decides a key press at clock time `nNowMs`; a handled key becomes the
  // last handled one.
  bool Admit(long long nNowMs, bool bInplaceEditHasFocus) {
    const long long nGap = nNowMs >= m_nLast ? nNowMs - m_nLast : m_nLast - nNowMs;
    if (m_bAny && nGap < m_nMinInterval && !bInplaceEditHasFocus) return false;
    m_nLast = nNowMs;
    m_bAny = true;
    return true;
  }

 private:
  long long m_nMinInterval;
  long long m_nLast = 0;
  bool m_bAny = false;  // the first key of the thread is always handled
};

}  // namespace menukeys
