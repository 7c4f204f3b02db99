// Thumbnails for relayed answers, made by the web server's thumbnail code
// in a private temporary file that is always removed.
#ifndef ORVO_NET_RELAYEDTHUMBNAIL_H
#define ORVO_NET_RELAYEDTHUMBNAIL_H

#include "RelayedAnswer.h"

namespace orvo::net {

bool MakeRelayedThumbnail(const CString& picturePath, std::vector<std::uint8_t>& jpeg);

}  // namespace orvo::net

#endif  // ORVO_NET_RELAYEDTHUMBNAIL_H
