/*
 * Runs the sending side of a file hand-over as a chain of window messages. Creating the window
 * logs in and starts the search for the peer; the peer's answer leads to a folder login on a
 * worker thread, its acceptance to the file chooser, and then the files go one at a time, each
 * finished file starting the next. The hub and the worker report by posting, so the handlers here
 * change batch_ on the window's thread. Each step asks batch_ what follows and hands any end to
 * Finish.
 */
#include "SendFilesDialog.h"

#include "AppMessages.h"
#include "AppTexts.h"
#include "FileTransferWire.h"
#include "HandOverFinish.h"
#include "InstalledDeployment.h"
#include "ServiceDeployment.h"
#include "TransferTiming.h"
#include "UploadFileDialog.h"
#include "resource.h"

#include <memory>

using namespace orvo::app;
namespace net = orvo::net;

namespace {

// Both bars run from 0 to 100, so the batch's percentages are set as positions without scaling.
constexpr int kPercentRange = 100;
constexpr DWORD kChooserFlags = OFN_ALLOWMULTISELECT;

// The size of a chosen file, opened for reading as the sender will open it;
// none when it cannot be opened.
std::optional<std::uint64_t> ChosenFileSize(const CString& path) {
  // A file that cannot be opened gives none while an empty one gives 0, so the batch can tell the
  // two apart. The destructor closes the file on each return.
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return std::nullopt;
  try {
    return static_cast<std::uint64_t>(file.GetLength());
  } catch (CException* e) {
    // MFC exceptions are released with their own Delete, since not all of them are heap objects.
    e->Delete();
    return std::nullopt;
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(SendFilesDialog, CDialog)

BEGIN_MESSAGE_MAP(SendFilesDialog, CDialog)
ON_WM_DESTROY()
ON_MESSAGE(net::kSendInfoMessage, SendFilesDialog::OnFileStarted)
ON_MESSAGE(net::kSendCompleteMessage, SendFilesDialog::OnFileFinished)
ON_MESSAGE(net::kSendEndedMessage, SendFilesDialog::OnSendFailed)
ON_MESSAGE(net::kSendProgressMessage, SendFilesDialog::OnSendProgress)
ON_MESSAGE(kPeerReachedMessage, SendFilesDialog::OnPeerReached)
ON_MESSAGE(kRendezvousFailedMessage, SendFilesDialog::OnRendezvousFailed)
ON_MESSAGE(kFolderLoginAnsweredMessage, SendFilesDialog::OnFolderLoginAnswered)
END_MESSAGE_MAP()

SendFilesDialog::SendFilesDialog(CWnd* parent)
    : CDialog(IDD_SEND_FILES, parent), batch_(net::kMaxFileBytes), progressNotices_(net::kSendProgressMessage) {}

SendFilesDialog::~SendFilesDialog() {
  // The worker and the hub's threads end before the window's parts go: no
  // call-back runs into a half-destroyed dialog.
  abandonFolderLogin_ = true;
  // The login job uses hub_, so the worker stops before the hub does; the flag raised first lets a
  // login under way give up.
  folderLogin_.Stop();
  hub_.Stop();
  hub_.SetHP2PCallback(nullptr);
  DropQueuedFileNotices();
}

// Call before CreateModeless: Start already reads the account while the window is being created.
void SendFilesDialog::SetAccount(const CString& userName, const CString& password) {
  userName_ = userName;
  password_ = password;
}

// Read only once the peer is reached, unlike the account of SetAccount.
void SendFilesDialog::SetUploadAccount(const CString& account, const CString& password) {
  uploadAccount_ = account;
  uploadPassword_ = password;
}

// Start runs inside Create, so a refused account or a failed connection has already gone through
// Finish when this returns.
BOOL SendFilesDialog::CreateModeless() { return Create(IDD_SEND_FILES, m_pParentWnd); }

void SendFilesDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SEND_CURRENT_PROGRESS, currentBar_);
  DDX_Control(pDX, IDC_SEND_OVERALL_PROGRESS, overallBar_);
  DDX_Control(pDX, IDC_SEND_CURRENT_NAME, currentName_);
  DDX_Control(pDX, IDC_SEND_CURRENT_COUNTER, currentCounter_);
  DDX_Control(pDX, IDC_SEND_OVERALL_COUNTER, overallCounter_);
}

BOOL SendFilesDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // Attached before Start, whose hub call-backs post through it.
  poster_.Attach(m_hWnd);
  SetWindowText(SendFilesTitle(peer_));
  // No counts until the batch starts.
  currentCounter_.SetWindowText("");
  overallCounter_.SetWindowText("");
  Start();
  return TRUE;
}

void SendFilesDialog::Start() {
  net::ServerSettings settings;
  FillServiceDefaults(settings, InstalledDeployment());
  CopyServerSettings(settings, hub_);
  hub_.SetSendNotifier(progressNotices_.Wrap(poster_.Notifier()));
  // The user name becomes the sender's folder at the receiver: one that is
  // no plain name is refused before anything is sent.
  if (!IsAcceptableUploadUser(userName_)) {
    Finish(batch_.AccountRefused());
    return;
  }
  if (!hub_.Authenticate(userName_, password_)) {
    // A failed login has two causes; the hub's silence flag separates an unanswered request from a
    // refusal.
    Finish(hub_.TakeServiceSilence() ? batch_.ServiceSilent() : batch_.AccountRefused());
    return;
  }
  // Set before the rendezvous starts, so that an early result finds its receiver.
  hub_.SetHP2PCallback(&poster_);
  if (!hub_.StartHP2P(peer_)) Finish(batch_.ConnectFailed());
}

void SendFilesDialog::OnDestroy() {
  poster_.Detach();
  CDialog::OnDestroy();
}

LRESULT SendFilesDialog::OnPeerReached(WPARAM, LPARAM) {
  if (!batch_.PeerReached()) return 0;
  // The job captures copies, so the worker does not read members that the window's thread may
  // change.
  CString account = uploadAccount_;
  CString password = uploadPassword_;
  folderLogin_.Submit([this, account, password] {
    bool accepted = hub_.AuthenticatePeerFolder(account, password, &abandonFolderLogin_);
    poster_.Post(kFolderLoginAnsweredMessage, accepted ? 1 : 0);
  });
  return 0;
}

LRESULT SendFilesDialog::OnRendezvousFailed(WPARAM, LPARAM) {
  Finish(batch_.RendezvousFailed());
  return 0;
}

LRESULT SendFilesDialog::OnFolderLoginAnswered(WPARAM accepted, LPARAM) {
  // Three outcomes: an end closes the hand-over, the choosing phase opens the chooser, and
  // anything else is ignored.
  std::optional<HandOverEnd> end = batch_.UploadLogin(accepted != 0);
  if (end) {
    Finish(end);
  } else if (batch_.CurrentPhase() == SendFilesBatch::Phase::kChoosing) {
    ChooseAndSend();
  }
  return 0;
}

void SendFilesDialog::ChooseAndSend() {
  CUploadFileDialog chooser(TRUE, nullptr, nullptr, kChooserFlags, kAllFilesFilter, this);
  chooser.m_ofn.lpstrTitle = kChooserTitle;
  // The modal chooser pumps messages, so other handlers may run before it returns.
  if (chooser.DoModal() != IDOK) {
    Finish(batch_.ChooserCancelled());
    return;
  }
  if (!AddChosenFiles(chooser)) return;
  currentBar_.SetRange(0, kPercentRange);
  currentBar_.SetPos(0);
  overallBar_.SetRange(0, kPercentRange);
  overallBar_.SetPos(0);
  overallCounter_.SetWindowText(batch_.OverallCounterText());
  std::optional<UploadFile> first = batch_.Begin();
  if (!first) {
    Finish(batch_.ChooserCancelled());
    return;
  }
  SendFile(*first);
}

bool SendFilesDialog::AddChosenFiles(const CUploadFileDialog& chooser) {
  for (POSITION pos = chooser.GetStartPosition(); pos != nullptr;) {
    CString local = chooser.GetNextPathName(pos);
    // The first refused file ends the whole batch: if the second of three is refused, the third is
    // not looked at and nothing is sent, because sending begins only after all are added.
    std::optional<HandOverEnd> end =
        batch_.AddFile(UploadFile{local, UploadRemotePath(userName_, local)}, ChosenFileSize(local));
    if (end) {
      Finish(end);
      return false;
    }
  }
  return true;
}

void SendFilesDialog::SendFile(const UploadFile& file) {
  // A sender that cannot start would never report: the receiver counts as
  // lost.
  if (!hub_.SendFileWithRemoteName(file.local, file.remote)) Finish(batch_.Failed(net::kEndPeerSilent));
}

void SendFilesDialog::ShowProgress() {
  currentBar_.SetPos(batch_.CurrentPercent());
  currentCounter_.SetWindowText(batch_.CurrentCounterText());
  overallBar_.SetPos(batch_.OverallPercent());
  overallCounter_.SetWindowText(batch_.OverallCounterText());
}

LRESULT SendFilesDialog::OnFileStarted(WPARAM size, LPARAM path) {
  // The path is a heap copy that this handler owns.
  std::unique_ptr<CString> announced(reinterpret_cast<CString*>(path));
  // Checked after the path is owned, so a late notice still frees its copy.
  if (batch_.CurrentPhase() != SendFilesBatch::Phase::kSending) return 0;
  batch_.FileStarted(size);
  currentBar_.SetRange(0, kPercentRange);
  if (announced) currentName_.SetWindowText(*announced);
  ShowProgress();
  return 0;
}

LRESULT SendFilesDialog::OnSendProgress(WPARAM, LPARAM) {
  // The newest count, which may be later than the one this notice carried.
  batch_.Progress(progressNotices_.Take());
  if (batch_.CurrentPhase() == SendFilesBatch::Phase::kSending) ShowProgress();
  return 0;
}

LRESULT SendFilesDialog::OnFileFinished(WPARAM sent, LPARAM) {
  if (batch_.CurrentPhase() != SendFilesBatch::Phase::kSending) return 0;
  // With three files, the first two finishes normally yield the next file and the third yields the
  // end.
  SendFilesBatch::Next next = batch_.FileFinished(sent);
  ShowProgress();
  if (next.file)
    SendFile(*next.file);
  else
    Finish(next.end);
  return 0;
}

LRESULT SendFilesDialog::OnSendFailed(WPARAM reason, LPARAM) {
  Finish(batch_.Failed(reason));
  return 0;
}

// CDialog::OnCancel is not called; closing is left to Finish.
void SendFilesDialog::OnCancel() {
  abandonFolderLogin_ = true;
  Finish(batch_.Cancelled());
}

// An empty end leaves a folder login running, so callers may pass on the batch's answer untested.
void SendFilesDialog::Finish(const std::optional<HandOverEnd>& end) {
  if (end) abandonFolderLogin_ = true;
  FinishHandOver(*this, end);
}

void SendFilesDialog::DropQueuedFileNotices() {
  // A file's start notice still queued when the window ended carries a heap
  // copy of its path.
  MSG msg;
  // PeekMessage sees only the calling thread's queue, so this must run on the window's thread.
  while (::PeekMessageA(&msg, nullptr, net::kSendInfoMessage, net::kSendInfoMessage, PM_REMOVE))
    delete reinterpret_cast<CString*>(msg.lParam);
}
