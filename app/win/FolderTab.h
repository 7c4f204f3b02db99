// What the two folder pages share: an edit copy of the page's fields of the
// settings file; "Apply" writes them and tells the running service,
// "Cancel" reads them again, each "..." fills a path from the shell's
// folder chooser.
//
// Classes in this file: FolderTab.
#ifndef ORVO_APP_FOLDERTAB_H
#define ORVO_APP_FOLDERTAB_H

#include "ExtButton.h"
#include "ExtEdit.h"
#include "FolderFields.h"
#include "PageBase.h"

#include <memory>
#include <vector>

class FolderTab : public CPageBase {
 public:
  FolderTab(UINT templateId, const std::vector<orvo::app::FolderField>& fields, CWnd* parent);

  void SetController(MainControllerIF* controller) { controller_ = controller; }
  const orvo::app::FolderPageFields& Values() const { return values_; }
  // Whether the edits differ from the settings file (exact comparison).
  bool IsModified();
  // Stores the edits and tells the running service; false (the user told
  // why) when they were not stored.
  bool Apply();
  void Revert();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // The edit whose path a browse button fills.
  void Browse(int editId);
  afx_msg void OnApply();
  afx_msg void OnCancelButton();
  MainControllerIF* Controller() const { return controller_; }
  DECLARE_MESSAGE_MAP()

 private:
  // The edits into the values (`read`) or the values into the edits.
  void Exchange(bool read);
  // A folder from the shell's chooser; false when none with a file-system
  // path was chosen.
  bool ChooseFolder(CString& path);

  orvo::app::FolderPageFields values_;
  std::vector<std::unique_ptr<CExtEdit>> edits_;  // by field
  CExtButton apply_;
  CExtButton cancel_;
  MainControllerIF* controller_ = nullptr;
};

#endif  // ORVO_APP_FOLDERTAB_H
