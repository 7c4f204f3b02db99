// The base of the main window's pages: a themed child dialog without a size
// grip that the main window creates, moves onto its page frame and shows
// when its row of the icon list is selected. Pages are members of the main
// window and go with it.
//
// Classes in this file: CPageBase.
#ifndef ORVO_APP_PAGEBASE_H
#define ORVO_APP_PAGEBASE_H

#include "ExtResizableDialog.h"

class MainControllerIF;

class CPageBase : public CExtResizableDialog {
 public:
  CPageBase(UINT templateId, CWnd* parent);

  // Creates the page as a hidden child of the parent.
  BOOL CreatePage(CWnd* parent);
  UINT TemplateId() const { return templateId_; }

 protected:
  BOOL OnInitDialog() override;
  // The window belongs to the main window's member object.
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()

 private:
  // Moves the page's group boxes below the controls they frame.
  void PutGroupBoxesUnderTheirContent();

  UINT templateId_;
};

#endif  // ORVO_APP_PAGEBASE_H
