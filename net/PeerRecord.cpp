/*
 * Joins an address and a port into one text and splits such text back into a record.
 */
#include "PeerRecord.h"

#include <cstdlib>

namespace orvo::net {

CString FormatPeerAddress(const char* address, int port) {
  CString text;
  text.Format("%s:%d", address, port);
  return text;
}

PeerRecord PeerFromAddressText(const CString& text) {
  PeerRecord peer;
  int colon = text.Find(':');
  if (colon < 0) {
    // Without a colon the port keeps its default of 0.
    peer.address = text;
    return peer;
  }
  peer.address = text.Left(colon);
  peer.port = std::atoi(text.Mid(colon + 1));
  return peer;
}

}  // namespace orvo::net
