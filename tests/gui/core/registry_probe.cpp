// Saves or loads the command profile "probe" of company "TestCo",
// application "Probe", in HKEY_CURRENT_USER, for the registry test that
// checks the archive with `reg export` and an independent reader.
//
//   registry_probe save USED TOTAL      commands 1000.. with counts 1..USED
//   registry_probe load TOTAL ID:COUNT...   must load exactly these
//   registry_probe load-fails ID...         must fail and change nothing
// Exit status 0 when the step did what was asked; what differed on stderr.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ExtCmdProfile.h"
#include "afxwin.h"

namespace {

const char kCompany[] = "TestCo";
const char kApplication[] = "Probe";
constexpr DWORD kUntouched = 77;

int Save(int nUsed, DWORD dwTotal) {
  CExtCmdProfile profile("probe");
  for (int i = 0; i < nUsed; ++i) {
    const UINT id = 1000 + static_cast<UINT>(i);
    profile.SetupCommand(CExtCmdItem(id));
    profile.GetCommand(id)->m_nUsageTickCount = static_cast<DWORD>(i + 1);
  }
  // Not stored: exempt, and a system command.
  profile.SetupCommand(CExtCmdItem(999));
  profile.GetCommand(999)->SetUsageExempt(true);
  profile.GetCommand(999)->m_nUsageTickCount = 5;
  profile.SetupCommand(CExtCmdItem(0xF060));
  profile.GetCommand(0xF060)->m_nUsageTickCount = 5;
  profile.m_nTotalTickCount = dwTotal;
  if (!profile.SaveOrLoadRegistry(kCompany, kApplication, true, HKEY_CURRENT_USER)) {
    std::fprintf(stderr, "registry_probe: the save failed\n");
    return 1;
  }
  return 0;
}

int Load(int argc, char** argv, bool bMustFail) {
  CExtCmdProfile profile("probe");
  int nFirst = bMustFail ? 2 : 3;
  for (int i = nFirst; i < argc; ++i) {
    const UINT id = static_cast<UINT>(std::strtoul(argv[i], nullptr, 0));
    profile.SetupCommand(CExtCmdItem(id));
    profile.GetCommand(id)->m_nUsageTickCount = kUntouched;
  }
  profile.m_nTotalTickCount = kUntouched;
  const bool bLoaded = profile.SaveOrLoadRegistry(kCompany, kApplication, false, HKEY_CURRENT_USER);
  int nErrors = 0;
  if (bLoaded == bMustFail) {
    std::fprintf(stderr, "registry_probe: the load %s\n", bLoaded ? "succeeded" : "failed");
    ++nErrors;
  }
  const DWORD dwTotal = bMustFail ? kUntouched : static_cast<DWORD>(std::strtoul(argv[2], nullptr, 0));
  if (profile.m_nTotalTickCount != dwTotal) {
    std::fprintf(stderr, "registry_probe: total %lu, expected %lu\n", (unsigned long)profile.m_nTotalTickCount,
                 (unsigned long)dwTotal);
    ++nErrors;
  }
  for (int i = nFirst; i < argc; ++i) {
    const UINT id = static_cast<UINT>(std::strtoul(argv[i], nullptr, 0));
    const char* pColon = std::strchr(argv[i], ':');
    const DWORD dwWanted = bMustFail || pColon == nullptr ? kUntouched : std::strtoul(pColon + 1, nullptr, 0);
    if (profile.GetCommand(id)->m_nUsageTickCount != dwWanted) {
      std::fprintf(stderr, "registry_probe: command %u has %lu, expected %lu\n", id,
                   (unsigned long)profile.GetCommand(id)->m_nUsageTickCount, (unsigned long)dwWanted);
      ++nErrors;
    }
  }
  return nErrors == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "save") == 0)
    return Save(std::atoi(argv[2]), static_cast<DWORD>(std::strtoul(argv[3], nullptr, 0)));
  if (argc >= 3 && std::strcmp(argv[1], "load") == 0) return Load(argc, argv, false);
  if (argc >= 2 && std::strcmp(argv[1], "load-fails") == 0) return Load(argc, argv, true);
  std::fprintf(stderr, "usage: registry_probe save USED TOTAL | load TOTAL ID:COUNT... | load-fails ID...\n");
  return 2;
}
