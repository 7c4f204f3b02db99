// LAB's application object. Command line:
//   lab.exe [--look N] [--log PATH] [--mdi]
// N: 0 classic, 1 XP, 2 Office 2003, 3 Office 2007, 4 Office 2007 R1
// (the default, the look the program installs); PATH: the log file
// (lab.log in the working folder); --mdi: LAB's MDI variant (lab_mdi.h)
// instead of the docking frame.
#include <cstdlib>
#include <cstring>
#include <string>

#include "ExtControlBar.h"
#include "ExtPopupMenuWnd.h"
#include "lab_frame.h"
#include "lab_mdi.h"

namespace {

std::string Option(const CString& strLine, const char* pszName, const char* pszDefault) {
  const std::string line = static_cast<LPCTSTR>(strLine);
  const size_t nPos = line.find(pszName);
  if (nPos == std::string::npos) return pszDefault;
  size_t nStart = line.find_first_not_of(' ', nPos + std::strlen(pszName));
  if (nStart == std::string::npos) return pszDefault;
  const size_t nEnd = line.find(' ', nStart);
  return line.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
}

class CLabApp : public CWinApp {
 public:
  CLabApp() : CWinApp("LAB") {}
  BOOL InitInstance() override {
    CWinApp::InitInstance();
    // As the program sets its menus up: every item shown at once (commands
    // keep no usage counts here).
    CExtPopupMenuWnd::g_bMenuHideRarely = false;
    CExtPopupMenuWnd::g_bMenuHighlightRarely = false;
    const int nLook = std::atoi(Option(m_lpCmdLine, "--look", "4").c_str());
    const std::string strLog = Option(m_lpCmdLine, "--log", "lab.log");
    if (std::string(static_cast<LPCTSTR>(m_lpCmdLine)).find("--mdi") != std::string::npos) {
      auto* pMdi = new CLabMdiFrame(strLog.c_str(), nLook);
      if (!pMdi->Create(nullptr, "LAB MDI", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 840, 600))) return FALSE;
      m_pMainWnd = pMdi;
      pMdi->ShowWindow(SW_SHOW);
      pMdi->UpdateWindow();
      return TRUE;
    }
    auto* pFrame = new CLabFrame(strLog.c_str(), nLook);
    if (!pFrame->Create(nullptr, "LAB", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(40, 40, 840, 600))) return FALSE;
    m_pMainWnd = pFrame;
    pFrame->ShowWindow(SW_SHOW);
    pFrame->UpdateWindow();
    return TRUE;
  }
  // The idle work a drag loop offers (after the request "idle 1") is
  // logged, one line a turn.
  BOOL OnIdle(LONG lCount) override {
    if (CExtControlBar::GetDraggedBar() != nullptr && m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != NULL) {
      if (auto* pFrame = dynamic_cast<CLabFrame*>(m_pMainWnd)) pFrame->Log("drag-idle %ld", static_cast<long>(lCount));
      if (auto* pMdi = dynamic_cast<CLabMdiFrame*>(m_pMainWnd)) pMdi->Log("drag-idle %ld", static_cast<long>(lCount));
    }
    return CWinApp::OnIdle(lCount);
  }
};

CLabApp theApp;

}  // namespace
