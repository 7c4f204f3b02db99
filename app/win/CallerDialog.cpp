/*
 * Runs the caller's window as an event loop around flow_. Clicks and posted messages become
 * events, Handle asks flow_ for the next step and carries it out, and Dial starts the hub when a
 * step says so. Derived windows supply the parts that differ, such as SendRequest and HangUpCall.
 * The hub's threads reach the window only through poster_, which is attached while the window
 * exists.
 */
#include "CallerDialog.h"

#include "AppMessages.h"
#include "CallMessages.h"
#include "CallResources.h"
#include "InstalledDeployment.h"
#include "ServiceDeployment.h"

using namespace orvo::app;
namespace net = orvo::net;
using Event = CallerFlow::Event;

namespace {

// The gap between the question's two buttons, in pixels.
constexpr int kQuestionButtonGap = 8;

}  // namespace

IMPLEMENT_DYNAMIC(CCallerDialog, CExtResizableDialog)

BEGIN_MESSAGE_MAP(CCallerDialog, CExtResizableDialog)
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_CALL_CONFIRM, CCallerDialog::OnConfirm)
ON_BN_CLICKED(IDC_CALL_HANG_UP, CCallerDialog::OnHangUp)
ON_MESSAGE(kPeerReachedMessage, CCallerDialog::OnPeerReached)
ON_MESSAGE(kRendezvousFailedMessage, CCallerDialog::OnRendezvousFailed)
END_MESSAGE_MAP()

CCallerDialog::CCallerDialog(UINT templateId, CallerFlow::Kind kind, CWnd* parent)
    : CExtNCW<CExtResizableDialog>(templateId, parent), templateId_(templateId), flow_(kind) {}

CCallerDialog::~CCallerDialog() {
  // The hub's threads end before the window's parts go: no call-back runs
  // into a half-destroyed window.
  hub_.Stop();
  // The call-back is poster_, a member of this window, so the hub must not keep its address.
  hub_.SetHP2PCallback(nullptr);
}

BOOL CCallerDialog::CreateModeless() { return CreateFromTemplateId(templateId_, m_pParentWnd); }

void CCallerDialog::DoDataExchange(CDataExchange* pDX) {
  CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CALL_PEER, peerLabel_);
  DDX_Control(pDX, IDC_CALL_STATUS, status_);
  DDX_Control(pDX, IDC_CALL_STATUS_CAPTION, statusCaption_);
  DDX_Control(pDX, IDC_CALL_TO_CAPTION, toCaption_);
  DDX_Control(pDX, IDC_CALL_ICON, icon_);
  DDX_Control(pDX, IDC_CALL_HANG_UP, hangUp_);
  DDX_Control(pDX, IDC_CALL_CONFIRM, confirm_);
  DDX_Control(pDX, IDCANCEL, cancel_);
}

BOOL CCallerDialog::OnInitDialog() {
  CExtNCW<CExtResizableDialog>::OnInitDialog();
  // Attached before the hub can start, which happens only in Dial, so no report comes too early to
  // be posted.
  poster_.Attach(m_hWnd);
  mediaMessages_.Open();
  // This window is the process's main window: the call's sound device
  // takes it for its cooperative level.
  hub_.VoiceCalls().SetMainWindow(m_hWnd);
  hub_.VideoCalls().SetMainWindow(m_hWnd);
  // The layout goes first, because the question's buttons are placed by where the Hang Up button
  // then stands.
  LayOutForDialing();
  PlaceQuestionButtons();
  peerLabel_.SetWindowText(peer_);
  // A web page chose the peer: nothing is sent before the user says Call.
  status_.SetWindowText(CallConfirmText(peer_));
  hangUp_.ShowWindow(SW_HIDE);
  // With the focus on Cancel, a stray Space or Enter does not press Call.
  cancel_.SetFocus();
  return FALSE;  // the focus is set
}

// Puts Call and Cancel side by side around the centre of the hidden Hang Up button, in client
// coordinates. With the centre at 200 and Call 75 wide, Call runs from 200 - 4 - 75 = 121 to 196
// and Cancel starts at 204, which leaves the gap of 8.
void CCallerDialog::PlaceQuestionButtons() {
  CRect hangUp, button;
  hangUp_.GetWindowRect(&hangUp);
  ScreenToClient(&hangUp);
  confirm_.GetWindowRect(&button);
  const int width = button.Width();
  const int centre = hangUp.CenterPoint().x;
  confirm_.SetWindowPos(nullptr, centre - kQuestionButtonGap / 2 - width, hangUp.top, 0, 0,
                        SWP_NOZORDER | SWP_NOSIZE);
  cancel_.SetWindowPos(nullptr, centre + kQuestionButtonGap / 2, hangUp.top, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

void CCallerDialog::Dial() {
  confirm_.ShowWindow(SW_HIDE);
  cancel_.ShowWindow(SW_HIDE);
  hangUp_.ShowWindow(SW_SHOW);
  // The default button and the focus move to Hang Up, since the buttons that could hold them are
  // now hidden.
  SendMessage(DM_SETDEFID, IDC_CALL_HANG_UP);
  hangUp_.SetFocus();
  net::ServerSettings settings;
  FillServiceDefaults(settings, InstalledDeployment());
  CopyServerSettings(settings, hub_);
  PrepareDial();
  // The endpoints and the call-back are set before StartHP2P, so that the hub knows its servers
  // and can report from the start.
  hub_.SetHP2PCallback(&poster_);
  if (!hub_.StartHP2P(peer_)) Handle(Event::kDialFailed);
}

// Carries out one step of the flow, and the order of its parts matters. It can be entered again,
// from a failed request or dial and from messages handled while the message box is open; flow_ has
// already moved on by then.
void CCallerDialog::Handle(Event event) {
  const CallerFlow::Step step = flow_.On(event);
  if (!step.changed) return;
  // Media that run while nothing hangs up stop before anything is shown.
  if (step.Has(CallerFlow::kStopMedia) && !step.Has(CallerFlow::kHangUpCall)) StopMedia();
  if (step.status != nullptr) status_.SetWindowText(step.status);
  if (step.Has(CallerFlow::kCallLayout)) StartCallMedia();
  if (step.Has(CallerFlow::kRequest) && !SendRequest()) {
    // The failure brings a step of its own, so the rest of this one is dropped.
    Handle(Event::kDialFailed);
    return;
  }
  if (step.box != nullptr) AfxMessageBox(CallBoxText(step.box, peer_), MB_OK);
  if (step.Has(CallerFlow::kHangUpCall)) {
    HangUpCall();
    if (step.Has(CallerFlow::kStopMedia)) StopMedia();
  }
  // Hidden before the wait, because Sleep blocks this thread and the window could not repaint or
  // answer.
  if (step.Has(CallerFlow::kHide)) ShowWindow(SW_HIDE);
  if (step.Has(CallerFlow::kWait)) ::Sleep(kCallEndWaitMs);
  // The window is modeless, so the message loop is ended instead of a modal run. WM_QUIT is only
  // queued here, and the exit code travels with it.
  if (step.Has(CallerFlow::kEnd)) ::PostQuitMessage(step.exitCode);
  // Dialing comes last: a failed start calls Handle again, and nothing of this step is left to run
  // after it.
  if (step.Has(CallerFlow::kDial)) Dial();
}

void CCallerDialog::OnDestroy() {
  // The hub may still be running here, as it stops only in the destructor. Detaching keeps its
  // later reports from being posted to a window that is gone.
  poster_.Detach();
  mediaMessages_.Close();
  hub_.VoiceCalls().SetMainWindow(nullptr);
  hub_.VideoCalls().SetMainWindow(nullptr);
  CExtNCW<CExtResizableDialog>::OnDestroy();
}

void CCallerDialog::OnConfirm() { Handle(Event::kConfirmed); }

void CCallerDialog::OnHangUp() { Handle(Event::kHangUp); }

// Enter presses the default button; the dialog itself never ends on it.
void CCallerDialog::OnOK() {}

// The base is not called, so closing is just another event and the flow decides what follows.
void CCallerDialog::OnCancel() { Handle(Event::kClosed); }

LRESULT CCallerDialog::OnPeerReached(WPARAM, LPARAM) {
  Handle(Event::kPeerReached);
  return 0;
}

LRESULT CCallerDialog::OnRendezvousFailed(WPARAM, LPARAM) {
  Handle(Event::kRendezvousFailed);
  return 0;
}

// This handler and the three below are not in this class's map: a derived window maps its own
// message numbers to them.
LRESULT CCallerDialog::OnAccepted(WPARAM, LPARAM) {
  Handle(Event::kAccepted);
  return 0;
}

LRESULT CCallerDialog::OnDenied(WPARAM, LPARAM) {
  Handle(Event::kDenied);
  return 0;
}

LRESULT CCallerDialog::OnBusy(WPARAM, LPARAM) {
  Handle(Event::kBusy);
  return 0;
}

LRESULT CCallerDialog::OnDisconnected(WPARAM, LPARAM) {
  Handle(Event::kDisconnected);
  return 0;
}
