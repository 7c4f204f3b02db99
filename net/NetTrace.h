// Trace lines of the network core. They go to the debugger output, as the
// maker's tools expect to read them there; tests may also catch them through
// a sink to check what is (and is never) written.
#ifndef ORVO_NET_NETTRACE_H
#define ORVO_NET_NETTRACE_H

#include <afx.h>

#include <functional>

namespace orvo::net {

// Writes one trace text (printf conventions of the framework's CString).
void NetTrace(const char* format, ...);

// A request path as a trace may show it: without its query, which can
// carry credentials (a protected folder's "?Basic <user:password>"); "?..."
// marks that there was one. Traces can be read by every program.
CString TracePath(const CString& path);

// Receives every trace text besides the debugger output; empty to remove.
using NetTraceSink = std::function<void(const char* text)>;
void SetNetTraceSink(NetTraceSink sink);

}  // namespace orvo::net

#endif  // ORVO_NET_NETTRACE_H
