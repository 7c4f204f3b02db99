// The Voice Call and Video Call pages: each only explains its call
// function in a framed text; the switches are on the Control Panel.
//
// Classes in this file: CallInfoTab, AudioCallTab, VideoCallTab.
#ifndef ORVO_APP_CALLINFOTABS_H
#define ORVO_APP_CALLINFOTABS_H

#include "ExtGroupBox.h"
#include "ExtLabel.h"
#include "PageBase.h"

class CallInfoTab : public CPageBase {
 public:
  CallInfoTab(UINT templateId, int textId, int frameId, CWnd* parent);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

 private:
  int textId_;
  int frameId_;
  CExtLabel text_;
  CExtGroupBox frame_;
};

class AudioCallTab : public CallInfoTab {
 public:
  explicit AudioCallTab(CWnd* parent = nullptr);
};

class VideoCallTab : public CallInfoTab {
 public:
  explicit VideoCallTab(CWnd* parent = nullptr);
};

#endif  // ORVO_APP_CALLINFOTABS_H
