/*
 * Shows four on/off rows and turns a click on a row's button into a request to the controller. The
 * click handlers go through Toggle, which asks for the opposite of the stored state but leaves the
 * row untouched; the row changes when SetFeature is called through one of the public setters.
 * SetFeature may run before the window exists: it then just stores the state, and OnInitDialog
 * draws the stored states once the controls are attached.
 */
#include "ControlTab.h"

#include "MainControllerIF.h"
#include "resource.h"

using orvo::app::Feature;

namespace {

// The controls of each row, by Feature.
struct RowControls {
  int status;
  int icon;
  int button;
};
// The row index is the Feature's numeric value, so the rows have to stay in the enumerators'
// order. A missing row would still compile and leave control ids of 0.
constexpr RowControls kRowControls[orvo::app::kFeatureCount] = {
    {IDC_CP_SHARED_STATUS, IDC_CP_SHARED_ICON, IDC_CP_SHARED_BUTTON},
    {IDC_CP_INCOMING_STATUS, IDC_CP_INCOMING_ICON, IDC_CP_INCOMING_BUTTON},
    {IDC_CP_VOICE_STATUS, IDC_CP_VOICE_ICON, IDC_CP_VOICE_BUTTON},
    {IDC_CP_VIDEO_STATUS, IDC_CP_VIDEO_ICON, IDC_CP_VIDEO_BUTTON},
};

}  // namespace

BEGIN_MESSAGE_MAP(ControlTab, CPageBase)
ON_BN_CLICKED(IDC_CP_SHARED_BUTTON, ControlTab::OnSharedFoldersButton)
ON_BN_CLICKED(IDC_CP_INCOMING_BUTTON, ControlTab::OnIncomingFolderButton)
ON_BN_CLICKED(IDC_CP_VOICE_BUTTON, ControlTab::OnVoiceCallsButton)
ON_BN_CLICKED(IDC_CP_VIDEO_BUTTON, ControlTab::OnVideoCallsButton)
END_MESSAGE_MAP()

ControlTab::ControlTab(CWnd* parent) : CPageBase(IDD_CONTROL_PANEL, parent) {}

void ControlTab::DoDataExchange(CDataExchange* pDX) {
  CPageBase::DoDataExchange(pDX);
  for (int i = 0; i < orvo::app::kFeatureCount; ++i) {
    DDX_Control(pDX, kRowControls[i].status, status_[i]);
    DDX_Control(pDX, kRowControls[i].icon, icon_[i]);
    DDX_Control(pDX, kRowControls[i].button, button_[i]);
  }
  DDX_Control(pDX, IDC_CP_FRAME, frame_);
}

BOOL ControlTab::OnInitDialog() {
  CPageBase::OnInitDialog();
  frame_.SetStyle(CExtGroupBox::kStyleRounded);
  // The template's texts give way to the rows' own.
  for (int i = 0; i < orvo::app::kFeatureCount; ++i) SetFeature(static_cast<Feature>(i), on_[i]);
  return TRUE;
}

void ControlTab::SetFeature(Feature feature, bool on) {
  const int i = static_cast<int>(feature);
  on_[i] = on;
  // One handle check covers the whole row, because DoDataExchange attaches its label and button in
  // the same pass.
  if (status_[i].GetSafeHwnd() == nullptr) return;
  status_[i].SetWindowText(orvo::app::FeatureStatusText(feature, on));
  status_[i].SetFontBold(on);
  button_[i].SetWindowText(orvo::app::FeatureButtonText(on));
}

void ControlTab::Toggle(Feature feature) {
  if (controller_ == nullptr) return;
  // With voice calls on, next is false and EnableVoiceCall(false, true) is called; on_ stays true
  // until SetVoiceCalls(false) comes in.
  const bool next = !IsOn(feature);
  switch (feature) {
    case Feature::kSharedFolders:
      controller_->EnableSharedFolders(next, true);
      break;
    case Feature::kIncomingFolder:
      controller_->EnableIncomingFolder(next, true);
      break;
    case Feature::kVoiceCalls:
      controller_->EnableVoiceCall(next, true);
      break;
    case Feature::kVideoCalls:
      controller_->EnableVideoCall(next, true);
      break;
  }
}

void ControlTab::OnSharedFoldersButton() { Toggle(Feature::kSharedFolders); }
void ControlTab::OnIncomingFolderButton() { Toggle(Feature::kIncomingFolder); }
void ControlTab::OnVoiceCallsButton() { Toggle(Feature::kVoiceCalls); }
void ControlTab::OnVideoCallsButton() { Toggle(Feature::kVideoCalls); }
