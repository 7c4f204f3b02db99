/*
 * Formats each trace text once and passes it to the debugger output on Windows, then to the sink
 * if one is set.
 */
#include "NetTrace.h"

#include <afx.h>

#include <cstdarg>
#include <mutex>

namespace orvo::net {
namespace {

// Guards the sink, which tests set while network threads may trace.
std::mutex g_sinkLock;
NetTraceSink g_sink;

}  // namespace

void NetTrace(const char* format, ...) {
  va_list args;
  va_start(args, format);
  CString text;
  text.FormatV(format, args);
  va_end(args);
#ifdef _WIN32
  ::OutputDebugStringA(text);
#endif
  // The sink runs under this lock, so it must not call NetTrace or SetNetTraceSink itself: the
  // mutex is not recursive.
  std::lock_guard<std::mutex> guard(g_sinkLock);
  if (g_sink) g_sink(text);
}

CString TracePath(const CString& path) {
  const int mark = path.Find('?');
  // "/a/b?x=1" becomes "/a/b?...".
  return mark < 0 ? path : path.Left(mark) + "?...";
}

void SetNetTraceSink(NetTraceSink sink) {
  std::lock_guard<std::mutex> guard(g_sinkLock);
  g_sink = std::move(sink);
}

}  // namespace orvo::net
