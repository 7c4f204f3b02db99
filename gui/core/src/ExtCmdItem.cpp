/*
 * Holds one command's texts, icon index, state bits and usage count, together with the helpers
 * that split command strings and choose a delivery message. An item works alone as a template or
 * inside a profile, which it reaches through a back pointer for the usage total, the rarely-used
 * threshold and its icon. Counting a use raises the item's count and the profile's total together,
 * and the percentage that decides whether a command is rarely used comes from those two. The
 * environment handlers find the item's icon through the profile and pass the event on to it.
 */
#include "ExtCmdItem.h"

#include "ExtCmdIcon.h"
#include "ExtCmdProfile.h"

namespace {

constexpr DWORD kCheckBits = CExtCmdItem::kChecked | CExtCmdItem::kRadio | CExtCmdItem::kIndeterminate;
// Applies only to items without a profile; otherwise the profile's own threshold is used.
constexpr UINT kDefaultRarelyUsedPercent = 10;

void SetBits(DWORD& dwFlags, DWORD dwBits, bool bOn) {
  if (bOn)
    dwFlags |= dwBits;
  else
    dwFlags &= ~dwBits;
}

}  // namespace

// Both ends of each range count as reserved. Such ids are exempt from usage counting, never
// frozen, and skipped when a profile picks a free id.
bool IsReservedCommandId(UINT nCmdId) {
  return IsSystemCommandId(nCmdId) || (nCmdId >= kCmdMruFirst && nCmdId <= kCmdMruLast) ||
         (nCmdId >= kCmdVerbFirst && nCmdId <= kCmdVerbLast) || (nCmdId >= kCmdMdiFirst && nCmdId <= kCmdMdiLast);
}

// Splits at the first tab, so "&Open\tCtrl+O" gives "&Open" and "Ctrl+O". The trim before the
// search also strips a leading tab, so "\tCtrl+O" ends up wholly in strMenu. Without a tab
// strAccel comes back empty.
void CmdItemSplitMenuText(const CString& strItem, CString& strMenu, CString& strAccel) {
  CString strText = strItem;
  strText.Remove('\n');
  strText.Remove('\r');
  strText.Trim();
  strAccel.Empty();
  const int nTab = strText.Find('\t');
  if (nTab < 0) {
    strMenu = strText;
    return;
  }
  strMenu = strText.Left(nTab);
  strMenu.Trim();
  strAccel = strText.Mid(nTab + 1);
  strAccel.Trim();
}

// The first line feed separates status text from tip: "Open a file\nOpen" gives the status "Open a
// file" and the tip "Open". Blank input returns false with both outputs untouched, and text
// without a line feed leaves strTip as the caller had it.
bool CmdItemSplitResourceString(CString strText, CString& strStatus, CString& strTip) {
  strText.Replace('\t', ' ');
  strText.Remove('\r');
  strText.Trim();
  if (strText.IsEmpty()) return false;
  const int nLf = strText.Find('\n');
  if (nLf < 0) {
    strStatus = strText;
    return true;
  }
  strTip = strText.Mid(nLf + 1);
  strTip.Trim();
  strStatus = strText.Left(nLf);
  strStatus.Trim();
  return true;
}

CmdDelivery CmdDeliveryMessage(UINT nCmdId, int xCursor, int yCursor) {
  if (IsSystemCommandId(nCmdId)) {
    // Packs x into the low word and y into the high word. The masks keep a negative coordinate
    // from spilling over: x = 300 and y = -5 give 0xFFFB012C.
    const DWORD dwPos = (static_cast<DWORD>(xCursor) & 0xFFFF) | (static_cast<DWORD>(yCursor) & 0xFFFF) << 16;
    return {0x0112 /* WM_SYSCOMMAND */, nCmdId, static_cast<LONG_PTR>(dwPos)};
  }
  return {0x0111 /* WM_COMMAND */, nCmdId, 0};
}

CExtCmdItem::CExtCmdItem(UINT nCmdId) : m_nCmdId(nCmdId) {}

CExtCmdItem::CExtCmdItem(const CExtCmdItem& other) { Assign(other); }

CExtCmdItem::~CExtCmdItem() = default;

// Copies the profile pointer and the icon index as well, so a copy meant for another profile must
// have m_pProfile set again, as CExtCmdProfile does after CreateItem.
void CExtCmdItem::Assign(const CExtCmdItem& other) {
  if (&other == this) return;
  m_pProfile = other.m_pProfile;
  m_nCmdId = other.m_nCmdId;
  m_dwStateFlags = other.m_dwStateFlags;
  m_dwExStateFlags = other.m_dwExStateFlags;
  m_nIconIdx = other.m_nIconIdx;
  m_sMenuText = other.m_sMenuText;
  m_sToolbarText = other.m_sToolbarText;
  m_sTipTool = other.m_sTipTool;
  m_sTipStatus = other.m_sTipStatus;
  m_sAccelText = other.m_sAccelText;
  m_nUsageTickCount = other.m_nUsageTickCount;
  m_dwData = other.m_dwData;
}

// Values present in pOther win, and its empty texts or negative icon index leave the present ones
// alone. Id, profile, state bits and usage count are not touched.
void CExtCmdItem::UpdateFrom(const CExtCmdItem* pOther) {
  if (pOther == nullptr || pOther == this) return;
  if (pOther->m_nIconIdx >= 0) m_nIconIdx = pOther->m_nIconIdx;
  if (!pOther->m_sMenuText.IsEmpty()) m_sMenuText = pOther->m_sMenuText;
  if (!pOther->m_sToolbarText.IsEmpty()) m_sToolbarText = pOther->m_sToolbarText;
  if (!pOther->m_sTipTool.IsEmpty()) m_sTipTool = pOther->m_sTipTool;
  if (!pOther->m_sTipStatus.IsEmpty()) m_sTipStatus = pOther->m_sTipStatus;
  if (!pOther->m_sAccelText.IsEmpty()) m_sAccelText = pOther->m_sAccelText;
}

// The reverse precedence of UpdateFrom: what the item already has stays, and only gaps are filled.
void CExtCmdItem::FillMissingFrom(const CExtCmdItem* pOther) {
  if (pOther == nullptr || pOther == this) return;
  if (m_nIconIdx < 0) m_nIconIdx = pOther->m_nIconIdx;
  if (m_sMenuText.IsEmpty()) m_sMenuText = pOther->m_sMenuText;
  if (m_sTipTool.IsEmpty()) m_sTipTool = pOther->m_sTipTool;
  if (m_sTipStatus.IsEmpty()) m_sTipStatus = pOther->m_sTipStatus;
  if (m_sAccelText.IsEmpty()) m_sAccelText = pOther->m_sAccelText;
}

// Halves the total and the items' counts together when the total nears the top of a DWORD, so the
// proportions stay about the same while further counting cannot wrap the total. At 0xFFFFFFFE the
// total becomes 0x7FFFFFFF.
void CExtCmdItem::NormalizeUsage() {
  if (m_pProfile == nullptr || m_pProfile->m_nTotalTickCount < 0xFFFFFFFE) return;
  m_pProfile->m_nTotalTickCount >>= 1;
  for (CExtCmdItem* pItem : m_pProfile->Items()) pItem->m_nUsageTickCount >>= 1;
}

void CExtCmdItem::ResetTipTexts() {
  m_sTipTool.Empty();
  m_sTipStatus.Empty();
}

void CExtCmdItem::SetUsageExempt(bool bOn) { SetBits(m_dwStateFlags, kUsageExempt, bOn); }
bool CExtCmdItem::IsUsageExempt() const {
  return IsReservedCommandId(m_nCmdId) || (m_dwStateFlags & kUsageExempt) != 0;
}
// With a threshold of 10, a command used once in 20 counted uses has 5 percent and is rarely used.
// When nothing has been counted the percentage is 0, so a non-exempt command is rarely used under
// any threshold above 0.
bool CExtCmdItem::IsRarelyUsed() const { return !IsUsageExempt() && GetUsagePercent() < GetRarelyUsedPercent(); }
void CExtCmdItem::SetUsageFrozen(bool bOn) { SetBits(m_dwStateFlags, kUsageFrozen, bOn); }
bool CExtCmdItem::IsUsageFrozen() const {
  return !IsReservedCommandId(m_nCmdId) && (m_dwStateFlags & kUsageFrozen) != 0;
}
void CExtCmdItem::Enable(bool bOn) { SetBits(m_dwStateFlags, kDisabled, !bOn); }
bool CExtCmdItem::IsEnabled() const { return (m_dwStateFlags & kDisabled) == 0; }

// The check mark, radio mark and indeterminate state exclude each other.
void CExtCmdItem::SetCheck(bool bOn) {
  // The whole group is cleared even when bOn is false, so SetCheck(false) also removes a radio or
  // indeterminate mark.
  m_dwStateFlags &= ~kCheckBits;
  if (bOn) m_dwStateFlags |= kChecked;
}
bool CExtCmdItem::IsChecked() const { return (m_dwStateFlags & kChecked) != 0; }
void CExtCmdItem::SetRadio(bool bOn) {
  m_dwStateFlags &= ~kCheckBits;
  if (bOn) m_dwStateFlags |= kRadio;
}
bool CExtCmdItem::IsRadio() const { return (m_dwStateFlags & kRadio) != 0; }
void CExtCmdItem::SetIndeterminate(bool bOn) {
  m_dwStateFlags &= ~kCheckBits;
  if (bOn) m_dwStateFlags |= kIndeterminate;
}
bool CExtCmdItem::IsIndeterminate() const { return (m_dwStateFlags & kIndeterminate) != 0; }

void CExtCmdItem::SetStateBit(DWORD dwBit, bool bOn) { SetBits(m_dwStateFlags, dwBit, bOn); }
bool CExtCmdItem::GetStateBit(DWORD dwBit) const { return (m_dwStateFlags & dwBit) != 0; }
void CExtCmdItem::SetExtraFlag(bool bOn) { SetBits(m_dwExStateFlags, 0x01, bOn); }
bool CExtCmdItem::GetExtraFlag() const { return (m_dwExStateFlags & 0x01) != 0; }

DWORD CExtCmdItem::GetUsageCount() const { return m_nUsageTickCount; }

UINT CExtCmdItem::GetUsagePercent() const {
  const DWORD dwTotal = GetProfileUsageTotal();
  // The total is 0 without a profile or before any counted use, and dividing by it must be
  // avoided.
  if (dwTotal == 0) return 0;
  return static_cast<UINT>(static_cast<DWORD>(m_nUsageTickCount * 100u) / dwTotal);
}

// Item and total must rise together, since the percentage is taken from both. NormalizeUsage comes
// last so that it sees the new total.
void CExtCmdItem::IncrementUsage() {
  if (IsUsageExempt() || IsUsageFrozen()) return;
  ++m_nUsageTickCount;
  if (m_pProfile != nullptr) ++m_pProfile->m_nTotalTickCount;
  NormalizeUsage();
}

// Leaves the profile's total alone; ResetUsageStatistics clears that itself after calling this on
// its items.
void CExtCmdItem::ResetUsage() {
  if (IsUsageExempt() || IsUsageFrozen()) return;
  m_nUsageTickCount = 0;
}

DWORD CExtCmdItem::GetProfileUsageTotal() const { return m_pProfile != nullptr ? m_pProfile->m_nTotalTickCount : 0; }

UINT CExtCmdItem::GetRarelyUsedPercent() const {
  return m_pProfile != nullptr ? m_pProfile->m_nRarelyUsedPercent : kDefaultRarelyUsedPercent;
}

// The threshold belongs to the profile, so setting it through one item changes it for its siblings
// too. Without a profile nothing is stored, and the clamped value is still returned.
UINT CExtCmdItem::SetRarelyUsedPercent(UINT nPercent) {
  if (nPercent > 100) nPercent = 100;
  if (m_pProfile != nullptr) m_pProfile->m_nRarelyUsedPercent = nPercent;
  return nPercent;
}

// Looks the icon up by command id in the profile, which keeps the icons. Null means no profile, no
// such command there, or no icon.
CExtCmdIcon* CExtCmdItem::OwnIcon() const {
  return m_pProfile != nullptr ? m_pProfile->GetCommandIconPtr(m_nCmdId) : nullptr;
}

bool CExtCmdItem::OnPaintManagerChanged(CExtPaintManager*) {
  CExtCmdIcon* pIcon = OwnIcon();
  if (pIcon == nullptr) return false;
  pIcon->OnSyncSysColors();
  return true;
}

bool CExtCmdItem::OnSysColorChange(CExtPaintManager* pPM) {
  CExtCmdIcon* pIcon = OwnIcon();
  if (pIcon == nullptr) return false;
  pIcon->BuildDisabledImage(pPM);
  return true;
}

bool CExtCmdItem::OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection) {
  CExtCmdIcon* pIcon = OwnIcon();
  if (pIcon == nullptr) return false;
  pIcon->OnSettingChange(pPM, uFlags, lpszSection);
  return true;
}

bool CExtCmdItem::OnDisplayChange(CExtPaintManager* pPM, INT nBitsPerPixel, INT cx, INT cy) {
  CExtCmdIcon* pIcon = OwnIcon();
  if (pIcon == nullptr) return false;
  pIcon->OnDisplayChange(pPM, nBitsPerPixel, cx, cy);
  return true;
}

bool CExtCmdItem::OnThemeChanged(CExtPaintManager* pPM, UINT_PTR wParam, LONG_PTR lParam) {
  CExtCmdIcon* pIcon = OwnIcon();
  if (pIcon == nullptr) return false;
  pIcon->OnThemeChanged(pPM, wParam, lParam);
  return true;
}

CString& CExtCmdItem::GetTextForDisplay(CString& strText) const {
  strText = GetDisplayText();
  return strText;
}

// Prefers menu text, then tooltip, then toolbar text, which may itself be empty.
CString CExtCmdItem::GetDisplayText() const {
  if (!m_sMenuText.IsEmpty()) return m_sMenuText;
  if (!m_sTipTool.IsEmpty()) return m_sTipTool;
  return m_sToolbarText;
}

CString CExtCmdItem::GetStatusText() const { return m_sTipStatus; }

// Decides which items StoreProfileStream writes; a zero count is left out to keep the stream
// short.
bool CExtCmdItem::IsUsageStored() const {
  if (IsUsageExempt() || IsUsageFrozen() || (m_dwStateFlags & kUsageNotStored) != 0 || IsSystemCommandId(m_nCmdId))
    return false;
  return m_nUsageTickCount != 0;
}

#ifndef _WIN32
// Native builds have no string resources.
bool CExtCmdItem::LoadTextsFromResource() {
  ResetTipTexts();
  return false;
}
#endif
