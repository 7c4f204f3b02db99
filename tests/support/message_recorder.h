// Records the messages that windows of this thread receive, for comparing
// with an expected sequence: sent messages (with their answers) through a
// WH_CALLWNDPROC/WH_CALLWNDPROCRET hook pair, posted ones through
// WH_GETMESSAGE. Only the messages asked for are kept, so a table names
// just what the behaviour is about.
//
//   MessageRecorder rec({WM_SYSCOMMAND, WM_CLOSE});
//   ... click ...
//   EXPECT_EQ(MessageRecorder::Sequence({"sent WM_SYSCOMMAND 0xF060"}), rec.Lines())
//       << rec.Table();
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace orvo::test {

struct RecordedMessage {
  enum Kind { kSent, kPosted, kReturned };
  Kind kind = kSent;
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;  // kReturned only
};

class MessageRecorder {
 public:
  // Records the listed messages (all when the list is empty), optionally of
  // one window and its children only. One recorder per thread at a time.
  explicit MessageRecorder(std::vector<UINT> messages = {}, HWND only = nullptr);
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  void Clear() { m_records.clear(); }
  const std::vector<RecordedMessage>& Records() const { return m_records; }
  // "sent WM_CLOSE", "posted WM_APP+3 0x5", "returned WM_NCHITTEST = 20":
  // the message name, then wParam when not 0 (results of kReturned).
  std::vector<std::string> Lines(bool bWithReturns = false) const;
  std::string Table() const;  // one line each, with the window's class

  static std::vector<std::string> Sequence(std::initializer_list<const char*> lines);
  static std::string MessageName(UINT message);

 private:
  static LRESULT CALLBACK CallWndProc(int nCode, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK CallWndRetProc(int nCode, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK GetMsgProc(int nCode, WPARAM wParam, LPARAM lParam);
  bool Wanted(HWND hWnd, UINT message) const;
  void Add(RecordedMessage::Kind kind, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
           LRESULT result);

  std::vector<UINT> m_messages;
  HWND m_only;
  std::vector<RecordedMessage> m_records;
  HHOOK m_hCall = nullptr;
  HHOOK m_hRet = nullptr;
  HHOOK m_hGet = nullptr;
};

}  // namespace orvo::test
