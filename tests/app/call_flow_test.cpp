// The call windows' pure parts: the caller's window through each road of a
// call (what it shows, asks of the hub and how it ends), and the quality a
// callee answers with.
#include "AppTexts.h"
#include "CallQuality.h"
#include "CallerFlow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvo::app {
namespace {

using Event = CallerFlow::Event;
using Kind = CallerFlow::Kind;
using Phase = CallerFlow::Phase;
using F = CallerFlow;

// Names come out in the order of the table, whatever the values of the bits, so the expected
// strings below have to keep that order. No bit set gives an empty string, and a bit that is not
// in the table would not show up at all.
std::string Effects(unsigned e) {
  static const struct {
    unsigned bit;
    const char* name;
  } kNames[] = {{F::kDial, "dial"},         {F::kRequest, "request"}, {F::kCallLayout, "layout"},
                {F::kHangUpCall, "hang-up"}, {F::kStopMedia, "stop"}, {F::kHide, "hide"},
                {F::kWait, "wait"},         {F::kEnd, "end"}};
  std::string out;
  for (const auto& n : kNames) {
    if ((e & n.bit) == 0) continue;
    if (!out.empty()) out += ",";
    out += n.name;
  }
  return out;
}

// One step as text: "status|box|effects|exit" ("-" for none, "x" when the
// event changed nothing).
std::string Describe(const CallerFlow::Step& s) {
  // Decided before the other fields are looked at, so an ignored event reads "x" whatever status,
  // box or exit code the step carries.
  if (!s.changed) return "x";
  // Null texts become "-", but a step without effects leaves its place empty: an accepted voice
  // call reads "Connected.|-||0". The exit code is written for steps that do not end the call too,
  // where the tables expect 0.
  return std::string(s.status != nullptr ? s.status : "-") + "|" + (s.box != nullptr ? s.box : "-") + "|" +
         Effects(s.effects) + "|" + std::to_string(s.exitCode);
}

// One flow takes all the events in turn, so each text depends on the events before it. Events
// after the end are still delivered, and every event gives one entry; a row in the tables
// therefore needs as many steps as events.
std::vector<std::string> Drive(Kind kind, const std::vector<Event>& events) {
  CallerFlow flow(kind);
  std::vector<std::string> out;
  for (Event e : events) out.push_back(Describe(flow.On(e)));
  return out;
}

using V = std::vector<std::string>;

// The exit code tells the roads apart: 2 for closing the question, 1 for a refusal, a busy peer or
// a failed connection, and 0 once the user hangs up or the peer disconnects. Rows that go on after
// an "end" step expect "x", so a late notice can't show a second box or end the window twice.
TEST(CallerFlowTest, VoiceRoads) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    V steps;
  } cases[] = {
      {"cancel at the question sends nothing",
       {Event::kClosed, Event::kConfirmed, Event::kPeerReached},
       {"-|-|end|2", "x", "x"}},
      {"answered, then hung up",
       {Event::kConfirmed, Event::kPeerReached, Event::kAccepted, Event::kHangUp, Event::kDisconnected},
       {"Dialing ...|-|dial|0", "-|-|request|0", "Connected.|-||0", "-|-|hang-up,hide,wait,end|0", "x"}},
      {"denied",
       {Event::kConfirmed, Event::kPeerReached, Event::kDenied, Event::kDisconnected},
       {"Dialing ...|-|dial|0", "-|-|request|0", "Denied.|%s refused to answer your call.|hang-up,hide,wait,end|1",
        "x"}},
      {"busy",
       {Event::kConfirmed, Event::kPeerReached, Event::kBusy},
       {"Dialing ...|-|dial|0", "-|-|request|0", "Peer busy.|%s is busy.|hang-up,hide,wait,end|1"}},
      {"the peer hangs up",
       {Event::kConfirmed, Event::kPeerReached, Event::kAccepted, Event::kDisconnected, Event::kHangUp},
       {"Dialing ...|-|dial|0", "-|-|request|0", "Connected.|-||0",
        "Disconnected.|The call is disconnected.|hang-up,hide,wait,end|0", "x"}},
      {"the rendezvous fails: no hang-up, no hiding, no wait",
       {Event::kConfirmed, Event::kRendezvousFailed, Event::kPeerReached},
       {"Dialing ...|-|dial|0", "-|Failed to connect %s.|end|1", "x"}},
      {"the rendezvous request is not sent",
       {Event::kConfirmed, Event::kDialFailed},
       {"Dialing ...|-|dial|0", "-|Failed to connect to the user.|end|1"}},
      {"hang-up before the answer, the close box the same",
       {Event::kConfirmed, Event::kPeerReached, Event::kClosed, Event::kAccepted},
       {"Dialing ...|-|dial|0", "-|-|request|0", "-|-|hang-up,hide,wait,end|0", "x"}},
      {"a second rendezvous answer and an answer before the request change nothing",
       {Event::kConfirmed, Event::kAccepted, Event::kPeerReached, Event::kPeerReached, Event::kRendezvousFailed},
       {"Dialing ...|-|dial|0", "x", "-|-|request|0", "x", "x"}},
      {"nothing but the question's answers acts before Call",
       {Event::kHangUp, Event::kPeerReached, Event::kAccepted, Event::kDisconnected, Event::kConfirmed},
       {"x", "x", "x", "x", "Dialing ...|-|dial|0"}},
  };
  // The whole list is compared at once, so a missing or extra step fails as well as a wrong one.
  for (const Case& c : cases) EXPECT_EQ(c.steps, Drive(Kind::kVoice, c.events)) << c.name;
}

// The video call's ends differ: only the hang-up waits, the refusals do not
// hang up, and the media are stopped on the ends that had them running.
TEST(CallerFlowTest, VideoRoads) {
  // Compared with the voice table, acceptance gives "layout" where a voice call has no effect, and
  // a disconnect gives "stop,hide,end" in place of "hang-up,hide,wait,end". Texts and exit codes
  // are the same in both.
  struct Case {
    const char* name;
    std::vector<Event> events;
    V steps;
  } cases[] = {
      {"answered: the call layout, then hung up",
       {Event::kConfirmed, Event::kPeerReached, Event::kAccepted, Event::kHangUp},
       {"Dialing ...|-|dial|0", "-|-|request|0", "Connected.|-|layout|0", "-|-|hang-up,stop,hide,wait,end|0"}},
      {"denied",
       {Event::kConfirmed, Event::kPeerReached, Event::kDenied},
       {"Dialing ...|-|dial|0", "-|-|request|0", "Denied.|%s refused to answer your call.|hide,end|1"}},
      {"busy",
       {Event::kConfirmed, Event::kPeerReached, Event::kBusy},
       {"Dialing ...|-|dial|0", "-|-|request|0", "Peer busy.|%s is busy.|hide,end|1"}},
      {"disconnected",
       {Event::kConfirmed, Event::kPeerReached, Event::kAccepted, Event::kDisconnected, Event::kDenied},
       {"Dialing ...|-|dial|0", "-|-|request|0", "Connected.|-|layout|0",
        "Disconnected.|The call is disconnected.|stop,hide,end|0", "x"}},
      {"cancel at the question", {Event::kClosed}, {"-|-|end|2"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.steps, Drive(Kind::kVideo, c.events)) << c.name;
}

// Describe leaves the phase out, so the tables above can't notice a wrong one. This walks the
// longest road, one event for each phase, and reads the phase after every step.
TEST(CallerFlowTest, PhasesFollowTheCall) {
  CallerFlow flow(Kind::kVoice);
  EXPECT_EQ(Phase::kConfirming, flow.CurrentPhase());
  flow.On(Event::kConfirmed);
  EXPECT_EQ(Phase::kDialing, flow.CurrentPhase());
  flow.On(Event::kPeerReached);
  EXPECT_EQ(Phase::kRequested, flow.CurrentPhase());
  flow.On(Event::kAccepted);
  EXPECT_EQ(Phase::kConnected, flow.CurrentPhase());
  flow.On(Event::kDisconnected);
  EXPECT_EQ(Phase::kEnded, flow.CurrentPhase());
}

// Peers are names from a web page: they are the argument, never the format.
TEST(CallerFlowTest, TextsPutThePeerInPlainly) {
  EXPECT_STREQ("Call tovik?", CallConfirmText("tovik"));
  // Used as a format, this name would make the formatter fetch arguments that were not passed, and
  // %n would even write through one. It has to come out letter for letter, with the & neither
  // dropped nor doubled.
  EXPECT_STREQ("Call a%s%n&b?", CallConfirmText("a%s%n&b"));
  EXPECT_STREQ("a%d refused to answer your call.", CallBoxText(kCallRefusedFormat, "a%d"));
  // This text has no place for a name, so the peer passed along leaves no trace in it.
  EXPECT_STREQ("Failed to connect to the user.", CallBoxText(kUserUnreachableText, "x"));
}

TEST(AnsweredVideoQualityTest, ClampsToTheOfferedValues) {
  // A value between two offered ones goes down to the lower: 19 gives 10 and 29 gives 20. Below
  // 10, zero and negative numbers included, the answer is 10; above 30 it is 30.
  struct Case {
    int asked, answered;
  } cases[] = {{10, 10}, {20, 20}, {30, 30}, {0, 10},  {-5, 10},  {19, 10},
               {25, 20}, {29, 20}, {40, 30}, {50, 30}, {1000000, 30}};
  for (const Case& c : cases) EXPECT_EQ(c.answered, AnsweredVideoQuality(c.asked)) << c.asked;
}

}  // namespace
}  // namespace orvo::app
