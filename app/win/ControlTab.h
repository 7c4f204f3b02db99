// The Control Panel page: the service's four feature switches (shared
// folders, incoming folder, voice calls, video calls), each with its status
// line (bold when on) and a button that offers the other state. The switch
// itself is stored and applied by the main window, which calls back here.
//
// Classes in this file: ControlTab.
#ifndef ORVO_APP_CONTROLTAB_H
#define ORVO_APP_CONTROLTAB_H

#include "ControlPanelRows.h"
#include "ExtButton.h"
#include "ExtGroupBox.h"
#include "ExtLabel.h"
#include "PageBase.h"

class ControlTab : public CPageBase {
 public:
  explicit ControlTab(CWnd* parent = nullptr);

  void SetController(MainControllerIF* controller) { controller_ = controller; }
  // The state setters of the four rows.
  void SetSharedFolders(bool on) { SetFeature(orvo::app::Feature::kSharedFolders, on); }
  void SetIncomingFolder(bool on) { SetFeature(orvo::app::Feature::kIncomingFolder, on); }
  void SetVoiceCalls(bool on) { SetFeature(orvo::app::Feature::kVoiceCalls, on); }
  void SetVideoCalls(bool on) { SetFeature(orvo::app::Feature::kVideoCalls, on); }
  bool IsOn(orvo::app::Feature feature) const { return on_[static_cast<int>(feature)]; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSharedFoldersButton();
  afx_msg void OnIncomingFolderButton();
  afx_msg void OnVoiceCallsButton();
  afx_msg void OnVideoCallsButton();
  DECLARE_MESSAGE_MAP()

 private:
  void SetFeature(orvo::app::Feature feature, bool on);
  // Asks the main window for the other state of the row.
  void Toggle(orvo::app::Feature feature);

  CExtLabel status_[orvo::app::kFeatureCount];  // by Feature
  CExtLabel icon_[orvo::app::kFeatureCount];
  CExtButton button_[orvo::app::kFeatureCount];
  CExtGroupBox frame_;
  bool on_[orvo::app::kFeatureCount] = {true, true, true, true};
  MainControllerIF* controller_ = nullptr;
};

#endif  // ORVO_APP_CONTROLTAB_H
