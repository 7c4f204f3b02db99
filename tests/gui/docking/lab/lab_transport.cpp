#include "lab_transport.h"

#include <cstdio>

namespace {
constexpr ULONG_PTR kLabRequest = 0x4C41;
}

LRESULT LabServeCopyData(LPARAM lParam, const LabAnswerFn& fnAnswer) {
  const COPYDATASTRUCT* pData = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (pData == nullptr || pData->dwData != kLabRequest || pData->lpData == nullptr) return 0;
  const std::string strText(static_cast<const char*>(pData->lpData), pData->cbData);
  const size_t nLine = strText.find('\n');
  if (nLine == std::string::npos) return 0;
  const std::string strReplyPath = strText.substr(0, nLine);
  std::string strCommand = strText.substr(nLine + 1);
  while (!strCommand.empty() && (strCommand.back() == '\0' || strCommand.back() == '\n')) strCommand.pop_back();
  const std::string strReply = fnAnswer(strCommand);
  FILE* pReply = std::fopen(strReplyPath.c_str(), "w");
  if (pReply == nullptr) return 0;
  std::fputs(strReply.c_str(), pReply);
  std::fclose(pReply);
  return 1;
}

void LabServeRequestFile(const LabAnswerFn& fnAnswer) {
  FILE* pRequest = std::fopen("lab.request", "r");
  if (pRequest == nullptr) return;
  std::string strCommand;
  char buffer[512];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pRequest)) > 0) strCommand.append(buffer, n);
  std::fclose(pRequest);
  ::DeleteFileA("lab.request");
  while (!strCommand.empty() && (strCommand.back() == '\n' || strCommand.back() == '\r')) strCommand.pop_back();
  const std::string strReply = fnAnswer(strCommand);
  FILE* pReply = std::fopen("lab.reply.tmp", "w");
  if (pReply == nullptr) return;
  std::fputs(strReply.c_str(), pReply);
  std::fclose(pReply);
  ::MoveFileExA("lab.reply.tmp", "lab.reply", MOVEFILE_REPLACE_EXISTING);
}
