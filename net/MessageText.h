// Text bodies of messages and replies: ANSI lines joined by "\r\n", sent
// without a terminating zero byte.
#ifndef ORVO_NET_MESSAGETEXT_H
#define ORVO_NET_MESSAGETEXT_H

#include <afx.h>

#include <cstdint>
#include <vector>

namespace orvo::net {

// The body as a string of exactly its length; an embedded zero byte ends the
// text, as it always has for the peers that send it.
CString BodyToText(const std::uint8_t* body, int length);

// Lines of a body: split at CR and LF, a run of them being one separator, so
// empty lines vanish and a trailing "\r\n" is optional.
std::vector<CString> SplitLines(const CString& text);

// The text up to the first CR or LF (all of it when there is none). A reply
// that starts with a line end has an empty first line.
CString FirstLine(const CString& text);

}  // namespace orvo::net

#endif  // ORVO_NET_MESSAGETEXT_H
