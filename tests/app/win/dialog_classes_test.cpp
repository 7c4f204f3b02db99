// The four windows of a hand-over process answer the run-time class query
// with their own class, whose base is the dialog class they are built on
// (the framework's plain dialog for the transfers, the library's themed
// dialog for the calls).
#include "AudioChatDialog.h"  // first: Winsock 2 before <windows.h>
#include "DownloadDialog.h"
#include "SendFilesDialog.h"
#include "VideoCallDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

TEST(HandOverDialogs, EachAnswersWithItsOwnRunTimeClass) {
  struct Case {
    const char* name;
    std::function<CObject*()> make;
    CRuntimeClass* own;
    CRuntimeClass* base;
  };
  const Case cases[] = {
      {"CDownloadDialog", [] { return new CDownloadDialog; }, RUNTIME_CLASS(CDownloadDialog), RUNTIME_CLASS(CDialog)},
      {"SendFilesDialog", [] { return new SendFilesDialog; }, RUNTIME_CLASS(SendFilesDialog), RUNTIME_CLASS(CDialog)},
      {"CAudioChatDialog", [] { return new CAudioChatDialog; }, RUNTIME_CLASS(CAudioChatDialog),
       RUNTIME_CLASS(CExtResizableDialog)},
      {"CVideoCallDialog", [] { return new CVideoCallDialog; }, RUNTIME_CLASS(CVideoCallDialog),
       RUNTIME_CLASS(CExtResizableDialog)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CObject> dialog(c.make());
    ASSERT_NE(nullptr, dialog->GetRuntimeClass());
    EXPECT_EQ(std::string(c.name), dialog->GetRuntimeClass()->m_lpszClassName);
    EXPECT_TRUE(dialog->IsKindOf(c.own));
    EXPECT_TRUE(dialog->IsKindOf(c.base));
    EXPECT_TRUE(dialog->IsKindOf(RUNTIME_CLASS(CDialog)));
    for (const Case& other : cases) {
      if (&other != &c) {
        EXPECT_FALSE(dialog->IsKindOf(other.own)) << other.name;
      }
    }
  }
}

}  // namespace
