// Diagnostic lines of the video engine: the debugger output on Windows
// (standard error natively), and the standard output for the lines the
// capture set-up and the codec print there.
#ifndef ORVO_MEDIA_VIDEOTRACE_H
#define ORVO_MEDIA_VIDEOTRACE_H

namespace orvo::media {

void VideoTrace(const char* line);
void VideoTraceStdout(const char* line);
// Formatted, at most 511 characters.
void VideoTraceF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void VideoTraceStdoutF(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace orvo::media

#endif  // ORVO_MEDIA_VIDEOTRACE_H
