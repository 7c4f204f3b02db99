// A paint-manager bridge that writes down each system notice it hears, with
// the message's values and the window it came from: the tests of the one
// relay that buttons and bars pass their system notices through.
#ifndef ORVO_TESTS_GUI_NOTICE_LOG_BRIDGE_H
#define ORVO_TESTS_GUI_NOTICE_LOG_BRIDGE_H

#include <string>
#include <vector>

#include "ExtPmBridge.h"
#include "ExtPmHolder.h"

namespace pmtest {

class NoticeLogBridge : public CExtPmBridge {
 public:
  NoticeLogBridge() = default;
  ~NoticeLogBridge() override { UnregisterBridge(); }
  void RegisterBridge() override { g_PaintManager.InstallBridge(this); }
  void UnregisterBridge() override { g_PaintManager.UninstallBridge(this); }
  HWND GetBridgeWindow() const override { return NULL; }
  CExtPaintManager* GetBridgePaintManager() const override { return CurrentPaintManager(); }
  void NotifyManagerReplaced(CExtPaintManager*) override {}
  void NotifySysColorChange(CExtPaintManager*, HWND hWnd) override { Log(hWnd, "colours"); }
  void NotifySettingChange(CExtPaintManager*, HWND hWnd, UINT uFlags, LPCTSTR lpszSection) override {
    Log(hWnd, "setting " + std::to_string(uFlags) + " " + (lpszSection != nullptr ? lpszSection : "(none)"));
  }
  void NotifyDisplayChange(CExtPaintManager*, HWND hWnd, INT nBits, INT cx, INT cy) override {
    Log(hWnd, "display " + std::to_string(nBits) + " " + std::to_string(cx) + "x" + std::to_string(cy));
  }
  void NotifyThemeChange(CExtPaintManager*, HWND hWnd, WPARAM wParam, LPARAM lParam) override {
    Log(hWnd, "theme " + std::to_string(wParam) + " " + std::to_string(lParam));
  }

  // The notices heard since the last Clear, "; "-separated; each names
  // "from another window" when it did not come from hFrom.
  std::string Heard(HWND hFrom) const {
    std::string s;
    for (const Entry& e : m_entries)
      s += (s.empty() ? "" : "; ") + e.strWhat + (e.hWnd == hFrom ? "" : " from another window");
    return s;
  }
  void Clear() { m_entries.clear(); }

 private:
  struct Entry {
    HWND hWnd;
    std::string strWhat;
  };
  void Log(HWND hWnd, const std::string& s) { m_entries.push_back(Entry{hWnd, s}); }
  std::vector<Entry> m_entries;
};

}  // namespace pmtest

#endif  // ORVO_TESTS_GUI_NOTICE_LOG_BRIDGE_H
