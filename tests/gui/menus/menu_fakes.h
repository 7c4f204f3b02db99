// Fakes for the menu content tests: a menu without a window that counts
// its living instances, services over a command manager of their own with
// a fixed text metric, a menu source from a table and a recent-file list.
#pragma once

#include <string>
#include <vector>

#include "ExtCmdManager.h"
#include "ExtPopupMenuCore.h"

namespace menutest {

class FakeMenu : public ExtPopupMenuCore {
 public:
  FakeMenu() { ++s_nLive; }
  ~FakeMenu() override { --s_nLive; }
  ExtPopupMenuCore* NewChildPopup() override { return new FakeMenu; }
  void DeleteChildPopup(ExtPopupMenuCore* pChild) override {
    ++s_nDeleted;
    delete pChild;
  }
  bool IsNoTrackMode() const override { return m_bNoTrack; }
  bool m_bNoTrack = false;
  static int s_nLive;
  static int s_nDeleted;
};

// Text is 7 pixels a character and 13 high (bold: 8 a character);
// separators 6 high; margins 2; a string table by id.
class FakeServices : public ExtMenuServices {
 public:
  FakeServices();
  ~FakeServices() override;
  CExtCmdItem* GetCommand(HWND hWnd, UINT nCmdId) override;
  CExtCmdItem* AllocateCommand(HWND hWnd, UINT nCmdId) override;
  CExtCmdIcon* GetCommandIconPtr(HWND hWnd, UINT nCmdId) override;
  SIZE MeasureMenuText(const CString& strText, bool bBold) override;
  int GetMenuSeparatorHeight() override { return 6; }
  int GetMenuRowExtraSpace() override { return 0; }
  RECT GetMenuBorderMargins() override { return RECT{2, 2, 2, 2}; }
  int GetThemeId() override { return kExtThemeClassic; }
  SIZE GetBarButtonExtraSize(const ExtPopupMenuCore*) override { return SIZE{0, 0}; }
  bool LoadResourceString(UINT nId, CString& strOut) override;
  bool IsFirstLetterAccessKey() override { return m_bFirstLetter; }
  bool IsLargeMenuIcons() override { return m_bLargeIcons; }

  // A command of the profile, used often enough not to count as rarely
  // used unless bRare.
  CExtCmdItem* AddCommand(UINT nCmdId, const char* pszMenuText, const char* pszAccel = "", bool bRare = false);

  CExtCmdManager m_manager;
  bool m_bFirstLetter = false;
  bool m_bLargeIcons = false;
  bool m_bFailAllocate = false;
  std::vector<std::pair<UINT, std::string>> m_strings;

 private:
  ExtMenuServices* m_pPrevious;
};

// A menu described by a table; sub-menus are tables too.
class TableMenu : public ExtMenuSource {
 public:
  struct Row {
    EKind eKind;
    UINT nId;
    std::string text;
    bool bGrayed = false;
    bool bChecked = false;
    const TableMenu* pSub = nullptr;
  };
  explicit TableMenu(std::vector<Row> rows) : m_rows(std::move(rows)) {}
  int GetItemCount() const override { return static_cast<int>(m_rows.size()); }
  bool GetItem(int nPos, Item& item) const override;
  UINT GetItemId(int nPos) const override;
  const ExtMenuSource* GetSubMenu(int nPos) const override;

 private:
  std::vector<Row> m_rows;
};

class FakeRecentFiles : public ExtMenuRecentFiles {
 public:
  explicit FakeRecentFiles(std::vector<std::string> names) : m_names(std::move(names)) {}
  int GetSize() const override { return static_cast<int>(m_names.size()); }
  bool GetDisplayName(int nIndex, CString& strName) const override;

 private:
  std::vector<std::string> m_names;
};

// "text|accel" of every record, "-" for separators, ">" before sub-menus.
std::string DumpItems(const ExtPopupMenuCore& menu);

}  // namespace menutest
