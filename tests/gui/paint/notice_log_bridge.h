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
  LRESULT NotifySysColorChange(CExtPaintManager*, HWND hWnd) override { return Log(hWnd, "colours"); }
  LRESULT NotifySettingChange(CExtPaintManager*, HWND hWnd, UINT uFlags, LPCTSTR lpszSection) override {
    return Log(hWnd, "setting " + std::to_string(uFlags) + " " + (lpszSection != nullptr ? lpszSection : "(none)"));
  }
  LRESULT NotifyDisplayChange(CExtPaintManager*, HWND hWnd, INT nBits, INT cx, INT cy) override {
    return Log(hWnd, "display " + std::to_string(nBits) + " " + std::to_string(cx) + "x" + std::to_string(cy));
  }
  LRESULT NotifyThemeChange(CExtPaintManager*, HWND hWnd, WPARAM wParam, LPARAM lParam) override {
    return Log(hWnd, "theme " + std::to_string(wParam) + " " + std::to_string(lParam));
  }

  // What each notice answers the holder.
  LRESULT m_lAnswer = 0;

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
  LRESULT Log(HWND hWnd, const std::string& s) {
    m_entries.push_back(Entry{hWnd, s});
    return m_lAnswer;
  }
  std::vector<Entry> m_entries;
};

}  // namespace pmtest

#endif  // ORVO_TESTS_GUI_NOTICE_LOG_BRIDGE_H
