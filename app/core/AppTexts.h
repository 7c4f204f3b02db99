// What the program says in its message boxes (caption "Orvo5"), and the
// exit codes of a hand-over process.
#ifndef ORVO_APP_APPTEXTS_H
#define ORVO_APP_APPTEXTS_H

#include "CommandLine.h"

namespace orvo::app {

constexpr const char kAppCaption[] = "Orvo5";
constexpr const char kAlreadyRunningText[] =
    "The program is already running. \r\nPlease click the \"Orvo5\" icon in the Task Tray (in the lower right hand "
    "corner of your desktop) to manage it.";
constexpr const char kInstalledText[] =
    "The Orvo5 software and browser plugins have been installed.\r\nTo run the Orvo5 client, click the Orvo5 menu "
    "items under the Windows Start Menu.";
constexpr const char kFillAllFieldsText[] = "Please fill all the input fields!";
// The rendezvous request for the peer cannot be sent.
constexpr const char kFileSourceUnreachableText[] = "Failed to connect to the file source.";
constexpr const char kFileReceiverUnreachableText[] = "Failed to connect to the file receiver.";
constexpr const char kUserUnreachableText[] = "Failed to connect to the user.";

// The filter of the file dialogs that save or choose any file.
constexpr const char kAllFilesFilter[] = "All Files (*.*)|*.*||";

// The download window: its status line, counter, title and the boxes that
// end it.
constexpr const char kConnectingText[] = "Connecting ...";
constexpr const char kDownloadingText[] = "Downloading ...";
constexpr const char kDownloadCounterFormat[] = "%ldKB of %ldKB downloaded";
constexpr const char kDownloadTitleFormat[] = "%s - Orvo5";
constexpr const char kDownloadedText[] = "The file has been downloaded successfully.";
constexpr const char kConnectionSetupFailedText[] = "Failed to setup the connection.";
constexpr const char kLostConnectionText[] = "Lost connection to the file source.";
constexpr const char kFileMissingText[] = "The requested file does not exist.";
constexpr const char kCancelledBySenderText[] = "The transfer has been cancelled by the sender.";
// This side refused the file or could not write it.
constexpr const char kCannotSaveText[] = "The file could not be saved.";
// The file is larger than a transfer carries (4 GiB and more among them).
constexpr const char kTooLargeText[] = "The file is too large to be downloaded.";

// The send-files window: its title, counters, the file chooser and the
// boxes that end it.
constexpr const char kSendFilesTitleFormat[] = "Send Files to %s - Orvo5";
constexpr const char kSendCounterFormat[] = "%ldKB of %ldKB sent";
constexpr const char kChooserTitle[] = "Please Choose Files to Send - Orvo5";
constexpr const char kChooserOkText[] = "Send";
constexpr const char kOwnAccountRefusedText[] = "Your Orvo5 username or password is not correct.";
constexpr const char kUploadAccountRefusedText[] = "The upload username or password is not correct.";
constexpr const char kSelectedFileUnreadableText[] = "Failed to open one of the selected files.";
// A chosen file is larger than one transfer carries (4 GiB and more among
// them).
constexpr const char kSelectedFileTooLargeText[] = "One of the selected files is too large to be sent.";
constexpr const char kFilesSentText[] = "The files have been sent successfully.";
constexpr const char kLostReceiverText[] = "Lost connection to the file receiver.";
constexpr const char kFileOpenFailedText[] = "Failed to open the file.";
constexpr const char kCancelledByReceiverText[] = "The transfer has been cancelled by the receiver.";

// A command to the service (login, logout, sign-up, the check of the
// sender's account) got no answer within its bound.
constexpr const char kServiceSilentText[] = "The Orvo5 service did not answer in time. Please try again later.";
// The service runs, but the announcement of the built-in web server's port
// got no answer within its bound.
constexpr const char kWebPortUnconfirmedText[] =
    "The Orvo5 service is running, but it did not confirm the port of your built-in web server in time. Your "
    "friends may not reach that web server.";

// The account dialogs.
constexpr const char kLoginPromptText[] = "Please check your account information and try again:";
constexpr const char kFillRequiredFieldsText[] = "Please fill all required fields.";
constexpr const char kPasswordMismatchText[] = "The password and the retype password do not match.";
constexpr const char kSignUpFailedText[] = "Failed to sign up. Please try another user name.";
// The login prompt of "Login As Another User".
constexpr const char kLoginAnotherUserPrompt[] = "Please enter username and password:";
// The first successful start of the service; the user's address follows.
constexpr const char kFriendsCanAccessText[] = "Your friends can access your Orvo5 service now.\r\n The url is ";

// The main window and its pages.
// The Home page's information panel where the page cannot be shown; the
// page's address follows, for a browser.
constexpr const char kNoBrowserControlText[] =
    "The information page cannot be shown here: this system has no web browser control. It is at ";
constexpr const char kNoHtmlEngineText[] =
    "The information page cannot be shown here: this system's web browser control has no HTML engine. It is at ";
constexpr const char kStopServiceQuestion[] = "Are you sure that you want to stop the Orvo5 service?";
constexpr const char kFolderSettingsAppliedText[] = "The new folder settings have been applied.";
// The settings file could not be written (a read-only folder).
constexpr const char kFolderSettingsNotSavedText[] = "The new folder settings could not be saved.";
// A switch or an account that the settings file could not take.
constexpr const char kSwitchNotSavedText[] =
    "The setting could not be saved: the settings file hostcfg.txt in Orvo5's folder cannot be written. The "
    "setting holds until the service starts again.";
constexpr const char kAccountNotSavedText[] =
    "The account could not be saved: the settings file hostcfg.txt in Orvo5's folder cannot be written. The "
    "service stays stopped.";
constexpr const char kApplyChangesQuestion[] = "Do you want to apply your new changes?";
constexpr const char kChooseFolderTitle[] = "Choose a Folder";
constexpr const char kLoginFirstText[] = "Please login into your Orvo5 account first.";
constexpr const char kChooseFolderText[] = "Please choose a folder.";
constexpr const char kHostedFolderTooLargeText[] =
    "The total size of the files in the Hosted Folder exceeds the limit(10MB).\r\nOrvo5 offers 10MB free hosted "
    "space, and you can only upload (synchronize) up to 10MB files.";
constexpr const char kHostedFolderUploadedText[] = "The files in the Hosted Folder have been uploaded successfully.";
constexpr const char kHostedFolderUploadFailedText[] = "The upload operation failed. Please try again later.";

// The box of a hand-over whose peer cannot be asked for (by mode).
const char* UnreachablePeerText(HandOver::Mode mode);

// Exit codes of a hand-over process: the WM_QUIT that ends its dialog's
// loop carries one of them.
enum HandOverExit : int {
  kExitDone = 0,       // the file arrived (or nothing was asked)
  kExitFailed = 1,     // a failure the user was told of
  kExitCancelled = 2,  // the user cancelled (Cancel, or the Save As dialog)
};

}  // namespace orvo::app

#endif  // ORVO_APP_APPTEXTS_H
