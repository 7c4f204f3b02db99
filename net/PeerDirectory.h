// The hub's peers: by user name (message 1), by peer address text (hellos,
// rendezvous answers, senders of calls) and the one current peer. The UI
// thread, the push reader and the UDP receive thread all use them, so they
// live behind one lock; the directory owns every record and hands out
// copies, so no thread keeps a pointer that another may free.
#ifndef ORVO_NET_PEERDIRECTORY_H
#define ORVO_NET_PEERDIRECTORY_H

#include "PeerRecord.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace orvo::net {

class PeerDirectory {
 public:
  std::optional<PeerRecord> FindPeerByName(const CString& name) const;
  std::optional<PeerRecord> FindPeerByAddress(const CString& addressText) const;
  void StoreByName(const CString& name, const PeerRecord& record);
  void StoreByAddress(const CString& addressText, const PeerRecord& record);
  // The record under the address text, created from "ip:port" when absent.
  PeerRecord ResolvePeer(const CString& addressText);

  PeerRecord CurrentPeer() const;
  void SetCurrentPeer(const PeerRecord& record);

  void Clear();
  std::size_t NameCount() const;
  std::size_t AddressCount() const;

 private:
  mutable std::mutex lock_;  // guards byName_, byAddress_ and current_
  std::map<std::string, PeerRecord> byName_;
  std::map<std::string, PeerRecord> byAddress_;
  PeerRecord current_;
};

}  // namespace orvo::net

#endif  // ORVO_NET_PEERDIRECTORY_H
