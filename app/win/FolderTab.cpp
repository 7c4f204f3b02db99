#include "FolderTab.h"

#include "AppTexts.h"
#include "MainControllerIF.h"
#include "SettingRefusal.h"
#include "resource.h"

#include <shlobj.h>

using namespace orvo::app;

BEGIN_MESSAGE_MAP(FolderTab, CPageBase)
ON_BN_CLICKED(IDC_PAGE_APPLY, FolderTab::OnApply)
ON_BN_CLICKED(IDC_PAGE_CANCEL, FolderTab::OnCancelButton)
END_MESSAGE_MAP()

FolderTab::FolderTab(UINT templateId, const std::vector<FolderField>& fields, CWnd* parent)
    : CPageBase(templateId, parent), values_(fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) edits_.push_back(std::make_unique<CExtEdit>());
}

void FolderTab::DoDataExchange(CDataExchange* pDX) {
  CPageBase::DoDataExchange(pDX);
  for (int i = 0; i < values_.Count(); ++i) DDX_Control(pDX, values_.Fields()[i].editId, *edits_[i]);
  DDX_Control(pDX, IDC_PAGE_APPLY, apply_);
  DDX_Control(pDX, IDC_PAGE_CANCEL, cancel_);
}

BOOL FolderTab::OnInitDialog() {
  CPageBase::OnInitDialog();
  Revert();
  return TRUE;
}

void FolderTab::Exchange(bool read) {
  for (int i = 0; i < values_.Count(); ++i) {
    if (edits_[i]->GetSafeHwnd() == nullptr) continue;
    if (read) {
      CString text;
      edits_[i]->GetWindowText(text);
      values_.SetValue(i, text);
    } else {
      edits_[i]->SetWindowText(values_.Value(i));
    }
  }
}

bool FolderTab::IsModified() {
  Exchange(true);
  HostConfig config;
  config.Load();
  return values_.DiffersFrom(config);
}

bool FolderTab::Apply() {
  Exchange(true);
  // Names and paths are shown as they are stored.
  values_.Tidy();
  Exchange(false);
  HostConfig config;
  config.Load();
  values_.PutInto(config);
  // A value that would read back otherwise is not stored: the page keeps
  // it, and the user is told which one and why.
  const SettingProblem problem = config.FirstUnsavable();
  if (problem) {
    MessageBox(SettingRefusalText(problem), kAppCaption, MB_OK);
    return false;
  }
  const bool saved = config.Save();
  if (controller_ != nullptr) controller_->ApplySettings();
  // A settings file that could not be written is no applied setting.
  MessageBox(saved ? kFolderSettingsAppliedText : kFolderSettingsNotSavedText, kAppCaption, MB_OK);
  return saved;
}

void FolderTab::Revert() {
  HostConfig config;
  config.Load();
  values_.TakeFrom(config);
  Exchange(false);
}

void FolderTab::OnApply() { Apply(); }

void FolderTab::OnCancelButton() { Revert(); }

bool FolderTab::ChooseFolder(CString& path) {
  BROWSEINFOA info = {};
  // The main window owns the chooser: it stays disabled, so neither Exit
  // nor a closing of the window can run while the chooser is open.
  CWnd* top = GetTopLevelParent();
  info.hwndOwner = top != nullptr ? top->GetSafeHwnd() : GetSafeHwnd();
  info.lpszTitle = kChooseFolderTitle;
  LPITEMIDLIST chosen = ::SHBrowseForFolderA(&info);
  if (chosen == nullptr) return false;
  char buffer[MAX_PATH] = {};
  const bool hasPath = ::SHGetPathFromIDListA(chosen, buffer) != FALSE;
  ::CoTaskMemFree(chosen);
  if (!hasPath) return false;  // a virtual folder
  path = buffer;
  return true;
}

void FolderTab::Browse(int editId) {
  const int index = values_.IndexOfEdit(editId);
  if (index < 0) return;
  // What the user typed into the other edits stays.
  Exchange(true);
  CString path;
  if (!ChooseFolder(path)) return;
  if (GetSafeHwnd() == nullptr) return;  // the window went while the chooser ran
  values_.SetValue(index, path);
  Exchange(false);
}
