/*
 * Keeps peer records in two independent maps, one keyed by user name and one by address text, plus
 * a single current record. Each method holds the one lock for its whole body. Records go in and
 * come out by value, so changing a returned copy has no effect until it is stored again. Storing a
 * record in one place leaves the other two as they were, so a caller updates each one it needs.
 */
#include "PeerDirectory.h"

namespace orvo::net {

std::optional<PeerRecord> PeerDirectory::FindPeerByName(const CString& name) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = byName_.find(std::string(name));
  if (it == byName_.end()) return std::nullopt;
  return it->second;
}

std::optional<PeerRecord> PeerDirectory::FindPeerByAddress(const CString& addressText) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = byAddress_.find(std::string(addressText));
  if (it == byAddress_.end()) return std::nullopt;
  return it->second;
}

void PeerDirectory::StoreByName(const CString& name, const PeerRecord& record) {
  std::lock_guard<std::mutex> guard(lock_);
  byName_[std::string(name)] = record;
}

void PeerDirectory::StoreByAddress(const CString& addressText, const PeerRecord& record) {
  std::lock_guard<std::mutex> guard(lock_);
  byAddress_[std::string(addressText)] = record;
}

// Search and insert share one hold of the lock, so two threads resolving the same new text cannot
// both create a record.
PeerRecord PeerDirectory::ResolvePeer(const CString& addressText) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = byAddress_.find(std::string(addressText));
  if (it != byAddress_.end()) return it->second;
  PeerRecord record = PeerFromAddressText(addressText);
  byAddress_[std::string(addressText)] = record;
  return record;
}

PeerRecord PeerDirectory::CurrentPeer() const {
  std::lock_guard<std::mutex> guard(lock_);
  return current_;
}

void PeerDirectory::SetCurrentPeer(const PeerRecord& record) {
  std::lock_guard<std::mutex> guard(lock_);
  current_ = record;
}

void PeerDirectory::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  byName_.clear();
  byAddress_.clear();
  current_ = PeerRecord();
}

std::size_t PeerDirectory::NameCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return byName_.size();
}

std::size_t PeerDirectory::AddressCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return byAddress_.size();
}

}  // namespace orvo::net
