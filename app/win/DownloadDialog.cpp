/*
 * Runs one download from the Save As question to the end of the process. OnInitDialog asks for the
 * target and starts the rendezvous; from then on the hub's notices arrive as messages, each
 * handler passes its notice to state_, and state_ decides whether the window is redrawn or
 * finished. Every ending goes through Finish, which shows the end's box and posts the quit
 * message. The hub must be fully set up before StartHP2P and stopped before the window's members
 * are destroyed.
 */
#include "DownloadDialog.h"

#include "AppMessages.h"
#include "AppTexts.h"
#include "DownloadName.h"
#include "HandOverFinish.h"
#include "InstalledDeployment.h"
#include "ServiceDeployment.h"
#include "TransferTiming.h"
#include "resource.h"

#include <afxdlgs.h>

using namespace orvo::app;
namespace net = orvo::net;

namespace {

// Save As asks before it replaces a file, wants an existing folder, and
// leaves the process's current folder where it was.
constexpr DWORD kSaveAsFlags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
constexpr int kPercentRange = 100;

}  // namespace

// The macro names the base class literally, so it has to be changed together with the alias
// CDownloadDialogBase.
IMPLEMENT_DYNAMIC(CDownloadDialog, CDialog)

BEGIN_MESSAGE_MAP(CDownloadDialog, CDownloadDialogBase)
ON_WM_DESTROY()
ON_MESSAGE(net::kReceiveInfoMessage, CDownloadDialog::OnDownloadStarted)
ON_MESSAGE(net::kReceiveCompleteMessage, CDownloadDialog::OnDownloadComplete)
ON_MESSAGE(net::kReceiveEndedMessage, CDownloadDialog::OnTransferError)
ON_MESSAGE(net::kReceiveProgressMessage, CDownloadDialog::OnDownloadProgress)
ON_MESSAGE(kPeerReachedMessage, CDownloadDialog::OnPeerReached)
ON_MESSAGE(kRendezvousFailedMessage, CDownloadDialog::OnRendezvousFailed)
END_MESSAGE_MAP()

CDownloadDialog::CDownloadDialog(CWnd* parent)
    : CDownloadDialogBase(IDD_DOWNLOAD, parent), progressNotices_(net::kReceiveProgressMessage) {}

CDownloadDialog::~CDownloadDialog() {
  // The hub's threads end before the window's parts go: no call-back runs
  // into a half-destroyed dialog.
  hub_.Stop();
  // The hub holds a plain pointer to poster_, so it is cleared once no hub thread can use it any
  // more.
  hub_.SetHP2PCallback(nullptr);
}

BOOL CDownloadDialog::CreateModeless() { return Create(IDD_DOWNLOAD, m_pParentWnd); }

void CDownloadDialog::DoDataExchange(CDataExchange* pDX) {
  CDownloadDialogBase::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DOWNLOAD_PROGRESS, progress_);
  DDX_Control(pDX, IDC_DOWNLOAD_COUNTER, counter_);
  DDX_Control(pDX, IDC_DOWNLOAD_STATUS, status_);
}

BOOL CDownloadDialog::OnInitDialog() {
  CDownloadDialogBase::OnInitDialog();
  // The poster needs the window handle before StartDownload starts the hub, whose reports reach
  // the window through it.
  poster_.Attach(m_hWnd);
  progress_.SetRange(0, kPercentRange);
  progress_.SetPos(0);
  status_.SetWindowText(kConnectingText);
  counter_.SetWindowText("");
  StartDownload();
  return TRUE;
}

void CDownloadDialog::StartDownload() {
  // The cleaned name serves only the title and the Save As proposal; the request to the peer later
  // carries path_ unchanged.
  CString name = PlainSaveName(path_);
  SetWindowText(DownloadTitle(name));
  CFileDialog save(FALSE, nullptr, name, kSaveAsFlags, kAllFilesFilter, nullptr);
  // The question comes before any hub call, so cancelling here ends the process without the peer
  // having been contacted.
  if (save.DoModal() != IDOK) {
    Finish(state_.SaveCancelled());
    return;
  }
  // File path, notifier, server settings and call-back are all in place before StartHP2P, since
  // the hub's threads may report as soon as it runs.
  hub_.SetReceiveFilePath(save.GetPathName());
  hub_.SetReceiveNotifier(progressNotices_.Wrap(poster_.Notifier()));
  net::ServerSettings settings;
  FillServiceDefaults(settings, InstalledDeployment());
  CopyServerSettings(settings, hub_);
  hub_.SetHP2PCallback(&poster_);
  // Only a failure to start is known here; a rendezvous that fails later arrives as
  // kRendezvousFailedMessage.
  if (!hub_.StartHP2P(peer_)) Finish(state_.ConnectFailed());
}

void CDownloadDialog::OnDestroy() {
  // Detached while the handle is still valid, so that hub threads still running do not post to a
  // window that is gone.
  poster_.Detach();
  CDownloadDialogBase::OnDestroy();
}

void CDownloadDialog::ShowProgress() {
  progress_.SetPos(state_.Percent());
  counter_.SetWindowText(state_.CounterText());
}

// Three outcomes: an end finishes the window, the receiving phase sets up the bar and texts, and
// in any other phase the notice changes nothing on screen.
LRESULT CDownloadDialog::OnDownloadStarted(WPARAM size, LPARAM) {
  std::optional<HandOverEnd> end = state_.Started(size);
  if (end) {
    Finish(*end);
  } else if (state_.CurrentPhase() == DownloadProgress::Phase::kReceiving) {
    progress_.SetRange(0, kPercentRange);
    ShowProgress();
    status_.SetWindowText(state_.StatusText());
  }
  return 0;
}

LRESULT CDownloadDialog::OnDownloadProgress(WPARAM, LPARAM) {
  // The newest count, which may be later than the one this notice carried.
  state_.Progress(progressNotices_.Take());
  // A notice can still be dispatched while the end's message box is open, and must not redraw a
  // transfer that has ended.
  if (state_.CurrentPhase() != DownloadProgress::Phase::kEnded) ShowProgress();
  return 0;
}

LRESULT CDownloadDialog::OnDownloadComplete(WPARAM, LPARAM) {
  Finish(state_.Completed());
  return 0;
}

LRESULT CDownloadDialog::OnTransferError(WPARAM reason, LPARAM) {
  Finish(state_.Failed(reason));
  return 0;
}

LRESULT CDownloadDialog::OnPeerReached(WPARAM, LPARAM) {
  // The request goes once; the peer's answer (or its silence) is the
  // receiver's to report.
  if (state_.PeerReached()) hub_.RequestPeerFile(path_);
  return 0;
}

LRESULT CDownloadDialog::OnRendezvousFailed(WPARAM, LPARAM) {
  Finish(state_.RendezvousFailed());
  return 0;
}

// The base class is not called: its EndDialog would merely hide a modeless dialog, while Finish
// ends the message loop.
void CDownloadDialog::OnCancel() {
  // Nothing is sent to the peer: its sender stops on its own.
  Finish(state_.Cancelled());
}

void CDownloadDialog::Finish(const std::optional<HandOverEnd>& end) { FinishHandOver(*this, end); }

void CDownloadDialog::Finish(const HandOverEnd& end) { FinishHandOver(*this, end); }
