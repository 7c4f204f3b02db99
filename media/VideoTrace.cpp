/*
 * Sends diagnostic lines out; the formatting variants build the text in a stack buffer and pass it
 * to the plain ones.
 */
#include "VideoTrace.h"

#include <cstdarg>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orvo::media {

void VideoTrace(const char* line) {
#ifdef _WIN32
  OutputDebugStringA(line);
#else
  std::fputs(line, stderr);
#endif
}

void VideoTraceStdout(const char* line) {
  std::fputs(line, stdout);
  // Flushed at once so the line appears even when standard output is buffered.
  std::fflush(stdout);
}

void VideoTraceF(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  // Longer text is cut and still ends in a zero.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  VideoTrace(text);
}

void VideoTraceStdoutF(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  VideoTraceStdout(text);
}

}  // namespace orvo::media
