// The command line's modes: the first token, the single-instance decision,
// and the fields each hand-over mode takes.
#include "CommandLine.h"

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

// The token runs from the first character that is not a colon to the next colon, or to the end of
// the line if there is none. "::peer1:/docs/a.txt" loses two colons and stops before the path; a
// line of colons alone gives the same empty token as an empty line.
TEST(FirstTokenTest, SkipsLeadingColonsAndStopsAtTheNext) {
  struct Case {
    const char* line;
    const char* token;
  } cases[] = {
      {"", ""},
      {":::", ""},
      {"_AfterInstall_", "_AfterInstall_"},
      {"peer1:/docs/a.txt", "peer1"},
      {"::peer1:/docs/a.txt", "peer1"},
      {"peer1", "peer1"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.token, FirstToken(c.line)) << "line \"" << c.line << "\"";
}

// The error matters only when the token is empty, and then only "already exists" changes the
// outcome. A line with a token goes ahead while another instance runs, and closes the mutex. The
// install marker is matched by case, so "_afterinstall_" is taken as a peer's name and handed
// over.
TEST(DecideStartTest, Table) {
  struct Case {
    const char* token;
    std::uint32_t error;
    StartDecision::Action action;
    bool closeMutex;
  } cases[] = {
      {"", 0, StartDecision::kMainWindow, false},
      {"", kErrorAlreadyExists, StartDecision::kAlreadyRunning, false},
      {"", 5 /* access denied: ignored */, StartDecision::kMainWindow, false},
      {"_AfterInstall_", 0, StartDecision::kAfterInstall, true},
      {"_AfterInstall_", kErrorAlreadyExists, StartDecision::kAfterInstall, true},
      {"_afterinstall_", 0, StartDecision::kHandOver, true},
      {"peer1", kErrorAlreadyExists, StartDecision::kHandOver, true},
  };
  for (const Case& c : cases) {
    StartDecision d = DecideStart(c.token, c.error);
    EXPECT_EQ(c.action, d.action) << "token \"" << c.token << "\" error " << c.error;
    EXPECT_EQ(c.closeMutex, d.closeMutex) << "token \"" << c.token << "\" error " << c.error;
  }
}

// The mode hangs on the whole prefix with its closing slash: "/_SF_/a|b|c|d" sends files, while
// "/_SF_" is an ordinary download path. The path keeps its prefix in every mode.
TEST(ParseHandOverTest, ModesByPrefix) {
  struct Case {
    const char* line;
    HandOver::Mode mode;
    const char* peer;
    const char* path;
  } cases[] = {
      {"peer1:/docs/a.txt", HandOver::kDownload, "peer1", "/docs/a.txt"},
      {"peer1:", HandOver::kDownload, "peer1", ""},
      {"peer1", HandOver::kDownload, "peer1", ""},
      // An empty peer: the meant path becomes the peer, the path is empty.
      {":/docs/a.txt", HandOver::kDownload, "/docs/a.txt", ""},
      // A ':' ends the path.
      {"peer2:C:/x", HandOver::kDownload, "peer2", "C"},
      {"peer2:/_SF_/a|b|c|d", HandOver::kSendFiles, "peer2", "/_SF_/a|b|c|d"},
      {"peer2:/_AUDIO_/", HandOver::kVoiceCall, "peer2", "/_AUDIO_/"},
      {"peer2:/_VIDEO_/x", HandOver::kVideoCall, "peer2", "/_VIDEO_/x"},
      // The prefix must start the path.
      {"peer2:x/_SF_/a|b|c|d", HandOver::kDownload, "peer2", "x/_SF_/a|b|c|d"},
      {"peer2:/_SF_", HandOver::kDownload, "peer2", "/_SF_"},
  };
  for (const Case& c : cases) {
    HandOver h = ParseHandOver(c.line);
    EXPECT_EQ(c.mode, h.mode) << c.line;
    EXPECT_STREQ(c.peer, h.peer) << c.line;
    EXPECT_STREQ(c.path, h.path) << c.line;
  }
}

// Empty pieces between bars are skipped, not counted: "a||b|c|d" still gives four fields, and in
// "|a|b|c|d|e" the leading bar adds nothing and the fifth piece is dropped. "a|b|c|" has only
// three, as a closing bar starts no field.
TEST(ParseHandOverTest, SendFilesFields) {
  struct Case {
    const char* line;
    bool missing;
    const char* fields[4];
  } cases[] = {
      {"peer2:/_SF_/a|b|c|d", false, {"a", "b", "c", "d"}},
      {"peer2:/_SF_/a||b|c|d", false, {"a", "b", "c", "d"}},
      {"peer2:/_SF_/|a|b|c|d|e", false, {"a", "b", "c", "d"}},
      {"peer2:/_SF_/a|b|c", true, {}},
      {"peer2:/_SF_/a|b|c|", true, {}},
      {"peer2:/_SF_/", true, {}},
  };
  for (const Case& c : cases) {
    HandOver h = ParseHandOver(c.line);
    // A short list does not turn the line into a download: the mode stays kSendFiles and
    // missingFields alone reports it.
    ASSERT_EQ(HandOver::kSendFiles, h.mode) << c.line;
    EXPECT_EQ(c.missing, h.missingFields) << c.line;
    // The expected fields of these rows are null pointers, which EXPECT_STREQ holds different from
    // every string, even an empty one, so comparing them would fail.
    if (c.missing) continue;
    for (int i = 0; i < kSendFilesFieldCount; ++i) EXPECT_STREQ(c.fields[i], h.fields[i]) << c.line << " field " << i;
  }
}

// The letter counts as a quality only in upper case and with a slash after it. "H/x" gives high
// and the text "x"; "H" and "h/x" fall back to low and stay whole in the text, so nothing the
// caller typed is lost.
TEST(ParseHandOverTest, CallTextAndQuality) {
  struct Case {
    const char* line;
    std::int32_t quality;
    const char* text;
  } cases[] = {
      {"peer2:/_VIDEO_/H/x", kVideoQualityHigh, "x"},
      {"peer2:/_VIDEO_/M/hello there", kVideoQualityMedium, "hello there"},
      {"peer2:/_VIDEO_/L/", kVideoQualityLow, ""},
      {"peer2:/_VIDEO_/x", kVideoQualityLow, "x"},
      {"peer2:/_VIDEO_/H", kVideoQualityLow, "H"},
      {"peer2:/_VIDEO_/h/x", kVideoQualityLow, "h/x"},
      {"peer2:/_VIDEO_/", kVideoQualityLow, ""},
  };
  for (const Case& c : cases) {
    HandOver h = ParseHandOver(c.line);
    ASSERT_EQ(HandOver::kVideoCall, h.mode) << c.line;
    EXPECT_EQ(c.quality, h.quality) << c.line;
    EXPECT_STREQ(c.text, h.callText) << c.line;
  }
  // The text of a voice call is likewise what follows its prefix, and may be empty.
  HandOver voice = ParseHandOver("peer2:/_AUDIO_/");
  EXPECT_STREQ("", voice.callText);
  EXPECT_STREQ("hi", ParseHandOver("peer2:/_AUDIO_/hi").callText);
}

// A page passes whatever it likes: a peer that would add lines to the
// rendezvous request is refused, and line breaks never reach a body.
TEST(ParseHandOverTest, PageInputMadeSafe) {
  // A refused peer is reported by a flag and the line is still parsed, so the caller of
  // ParseHandOver has to look at peerRefused before using the peer.
  struct Case {
    const char* line;
    bool refused;
  } peers[] = {
      {"peer1:/a", false},
      {"Peer.One-2_x:/a", false},
      {"a\r\nHP2P_C2S_START_REQ:/a", true},
      {"a\tb:/a", true},
      {"..\\x:/a", true},
      {"a/b:/a", true},
      {"a\x7f:/a", true},
  };
  for (const Case& c : peers) EXPECT_EQ(c.refused, ParseHandOver(c.line).peerRefused) << c.line;

  // Line breaks are taken out, not replaced by a space, so "HangUp" can't begin a line of its own
  // in the message.
  HandOver voice = ParseHandOver("peer2:/_AUDIO_/hi\r\nHangUp");
  EXPECT_STREQ("hiHangUp", voice.callText);
  // A lone \r or \n goes as well as the pair, and the quality letter is already off the text.
  HandOver video = ParseHandOver("peer2:/_VIDEO_/H/x\ry\nz");
  EXPECT_STREQ("xyz", video.callText);
  // A break neither splits a field nor makes it invalid: "pa\r\nss" remains one field, "pass", and
  // the list still counts four.
  HandOver send = ParseHandOver("peer2:/_SF_/me|pa\r\nss|up\n|pw");
  ASSERT_FALSE(send.missingFields);
  EXPECT_STREQ("pass", send.fields[1]);
  EXPECT_STREQ("up", send.fields[2]);
  EXPECT_STREQ("/a/b.txt", ParseHandOver("peer1:/a/\r\nb.txt").path);
}

}  // namespace
}  // namespace orvo::app
