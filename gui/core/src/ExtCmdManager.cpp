/*
 * Keeps the named command profiles, owns them, and forwards each command request to the profile
 * that the name selects. A null name stands for the default profile, which the constructor
 * creates, and a request for an unknown name fails without creating one. A second map ties window
 * keys to profiles without owning them. Environment changes are passed to every profile, which
 * hands them to its items. The current manager is reached through a chain of holders, the newest
 * of which supplies it.
 */
#include "ExtCmdManager.h"

#include "ExtCmdIcon.h"

namespace {

constexpr INT_PTR kMapBlockSize = 10;
constexpr UINT kWindowHashSize = 17;
const char kDefaultProfile[] = "default";

// The holder that lives now; set and cleared by the holder itself, so the
// manager is found whatever order the process builds its objects in.
CommandManagerHolder* g_pHolder = nullptr;

LPCTSTR NameOrDefault(LPCTSTR lpszProfileName) {
  return lpszProfileName != nullptr ? lpszProfileName : kDefaultProfile;
}

}  // namespace

CExtCmdManager::CExtCmdManager() : m_profiles(kMapBlockSize), m_windows(kMapBlockSize) {
  // The table size has to be set while the map is still empty, so this comes before any window is
  // bound.
  m_windows.InitHashTable(kWindowHashSize);
  AddProfile(kDefaultProfile, nullptr);
}

// Only the profiles are deleted. The window map holds plain pointers to the same objects, so it is
// just emptied.
CExtCmdManager::~CExtCmdManager() {
  for (POSITION pos = m_profiles.GetStartPosition(); pos != NULL;) {
    CString strName;
    void* pProfile = nullptr;
    m_profiles.GetNextAssoc(pos, strName, pProfile);
    delete static_cast<CExtCmdProfile*>(pProfile);
  }
  m_windows.RemoveAll();
  m_profiles.RemoveAll();
}

// Every name-based call goes through this lookup, so null selects the default profile in all of
// them.
CExtCmdProfile* CExtCmdManager::FindProfile(LPCTSTR lpszProfileName) const {
  void* pProfile = nullptr;
  if (!m_profiles.Lookup(NameOrDefault(lpszProfileName), pProfile)) return nullptr;
  return static_cast<CExtCmdProfile*>(pProfile);
}

void CExtCmdManager::RemoveAllCommands(LPCTSTR lpszProfileName) {
  if (CExtCmdProfile* pProfile = FindProfile(lpszProfileName)) pProfile->RemoveAllCommands();
}

// Expands to a whole function body. Commas inside the call's own parentheses do not split the
// macro argument, so calls with several parameters work. The position has already moved on when
// the call runs, but the call must not add or remove profiles while the map is being walked.
#define FOR_EACH_PROFILE(call)                                        \
  for (POSITION pos = m_profiles.GetStartPosition(); pos != NULL;) { \
    CString strName;                                                  \
    void* pProfile = nullptr;                                         \
    m_profiles.GetNextAssoc(pos, strName, pProfile);                  \
    static_cast<CExtCmdProfile*>(pProfile)->call;                     \
  }

// No paint manager is at hand here, so the profiles receive null; CExtCmdItem's handler ignores
// that argument.
void CExtCmdManager::OnPaintManagerChanged() { FOR_EACH_PROFILE(OnPaintManagerChanged(nullptr)) }
void CExtCmdManager::OnSysColorChange(CExtPaintManager* pPM) { FOR_EACH_PROFILE(OnSysColorChange(pPM)) }
void CExtCmdManager::OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection) {
  FOR_EACH_PROFILE(OnSettingChange(pPM, uFlags, lpszSection))
}
void CExtCmdManager::OnDisplayChange(CExtPaintManager* pPM, INT nBitsPerPixel, INT cx, INT cy) {
  FOR_EACH_PROFILE(OnDisplayChange(pPM, nBitsPerPixel, cx, cy))
}
void CExtCmdManager::OnThemeChanged(CExtPaintManager* pPM, UINT_PTR wParam, LONG_PTR lParam) {
  FOR_EACH_PROFILE(OnThemeChanged(pPM, wParam, lParam))
}

#undef FOR_EACH_PROFILE

bool CExtCmdManager::SetupCommand(LPCTSTR lpszProfileName, const CExtCmdItem& cmdTemplate, bool bReplaceOld,
                                  bool* pbWasAddedNew) {
  // Cleared before the lookup so that the caller reads a defined value even when the profile is
  // missing.
  if (pbWasAddedNew != nullptr) *pbWasAddedNew = false;
  CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
  return pProfile != nullptr && pProfile->SetupCommand(cmdTemplate, bReplaceOld, pbWasAddedNew);
}

bool CExtCmdManager::RemoveCommand(LPCTSTR lpszProfileName, UINT nCmdId, bool* pbCommandExisted) {
  if (pbCommandExisted != nullptr) *pbCommandExisted = false;
  CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
  return pProfile != nullptr && pProfile->RemoveCommand(nCmdId, pbCommandExisted);
}

// The result says whether the profile exists, not whether any command matched.
bool CExtCmdManager::RemoveCommandsByFlags(LPCTSTR lpszProfileName, DWORD dwStateMask, DWORD dwExMask,
                                           bool bAllStateBits, bool bAllExBits) {
  CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
  if (pProfile == nullptr) return false;
  pProfile->RemoveCommandsByFlags(dwStateMask, dwExMask, bAllStateBits, bAllExBits);
  return true;
}

CExtCmdItem* CExtCmdManager::AllocateCommand(LPCTSTR lpszProfileName, UINT nCmdId) {
  CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
  return pProfile != nullptr ? pProfile->AllocateCommand(nCmdId) : nullptr;
}

CExtCmdItem* CExtCmdManager::GetCommand(LPCTSTR lpszProfileName, UINT nCmdId) {
  CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
  return pProfile != nullptr ? pProfile->GetCommand(nCmdId) : nullptr;
}

// An empty icon removes the command's present one. Otherwise the profile makes its own copy, and
// the caller keeps the icon it passed.
bool CExtCmdManager::SetCommandIcon(LPCTSTR lpszProfileName, UINT nCmdId, const CExtCmdIcon& icon) {
  CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
  if (pProfile == nullptr) return false;
  if (icon.IsEmpty()) return pProfile->SetCommandIcon(nCmdId, nullptr, false);
  // The cast only fits the parameter type: with ownership declined, the profile reads from the
  // icon and does not keep the pointer.
  return pProfile->SetCommandIcon(nCmdId, const_cast<CExtCmdIcon*>(&icon), false);
}

CExtCmdIcon* CExtCmdManager::GetCommandIconPtr(LPCTSTR lpszProfileName, UINT nCmdId) {
  CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
  return pProfile != nullptr ? pProfile->GetCommandIconPtr(nCmdId) : nullptr;
}

// Gives a reference even when there is no icon. The two fallback objects last for the rest of the
// process and are shared by all such calls, so use GetCommandIconPtr to tell a missing icon from
// an empty one.
CExtCmdIcon& CExtCmdManager::GetCommandIcon(LPCTSTR lpszProfileName, UINT nCmdId) {
  static CExtCmdIcon s_iconNoCommand;
  static CExtCmdIcon s_iconNoProfile;
  CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
  if (pProfile == nullptr) return s_iconNoProfile;
  CExtCmdIcon* pIcon = pProfile->GetCommandIconPtr(nCmdId);
  return pIcon != nullptr ? *pIcon : s_iconNoCommand;
}

bool CExtCmdManager::MarkCommandList(LPCTSTR lpszProfileName, const UINT* pCmdIds, bool bOn) {
  CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
  return pProfile != nullptr && pProfile->MarkCommandList(pCmdIds, bOn);
}

// On success with an object passed in, the manager takes ownership and deletes it in its
// destructor. Asking for a taken name without an object succeeds, so the call can be repeated to
// make sure that a profile exists.
bool CExtCmdManager::AddProfile(LPCTSTR lpszProfileName, CExtCmdProfile* pNewProfile) {
  if (lpszProfileName == nullptr || lpszProfileName[0] == '\0') lpszProfileName = kDefaultProfile;
  // An existing profile is never replaced. A profile object offered under
  // a taken name stays the caller's, who is told so: the caller may still
  // hold it.
  if (FindProfile(lpszProfileName) != nullptr) return pNewProfile == nullptr;
  if (pNewProfile == nullptr) pNewProfile = new CExtCmdProfile(lpszProfileName);
  // The map key is the name given here, which may differ from the name stored in a profile that
  // the caller built.
  m_profiles.SetAt(lpszProfileName, pNewProfile);
  return true;
}

// The first binding of a key stays: a later call with another existing profile returns true but
// changes nothing. The key is only compared, never dereferenced.
bool CExtCmdManager::BindWindowKey(LPCTSTR lpszProfileName, void* pWindowKey) {
  if (pWindowKey == nullptr) return false;
  CExtCmdProfile* pProfile = FindProfile(lpszProfileName);
  if (pProfile == nullptr) return false;
  void* pBound = nullptr;
  if (!m_windows.Lookup(pWindowKey, pBound)) m_windows.SetAt(pWindowKey, pProfile);
  return true;
}

CExtCmdProfile* CExtCmdManager::ProfileOfWindowKey(void* pWindowKey) const {
  void* pProfile = nullptr;
  return m_windows.Lookup(pWindowKey, pProfile) ? static_cast<CExtCmdProfile*>(pProfile) : nullptr;
}

// Holders nest. Each remembers the one before it and becomes current only in the body, once its
// manager is built.
CommandManagerHolder::CommandManagerHolder() : m_pManager(new CExtCmdManager), m_pOuter(g_pHolder) {
  g_pHolder = this;
}

CommandManagerHolder::~CommandManagerHolder() {
  // Steps back to the outer holder before the manager is deleted, so a lookup during the deletion
  // cannot reach the dying manager through this holder. A holder that is not the current one
  // leaves the pointer alone.
  if (g_pHolder == this) g_pHolder = m_pOuter;
  delete m_pManager;
  m_pManager = nullptr;
}

// Null when no holder is alive, which callers must check, as CmdManagerOnPaintManagerChanged does.
CExtCmdManager* CmdManagerFromHolder() { return g_pHolder != nullptr ? g_pHolder->GetManager() : nullptr; }

void CmdManagerOnPaintManagerChanged() {
  if (CExtCmdManager* pManager = CmdManagerFromHolder()) pManager->OnPaintManagerChanged();
}
