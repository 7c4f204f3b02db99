// The hosted-folder listing that syncFolder sends, and the folder size the
// main window keeps under the service's limit.
//
// Each file is one line "name|size|time\r\n" (size in bytes, last write time
// in seconds since 1970-01-01 UTC), each folder "name|0|0\r\n" followed at
// once by its own listing; names start with "/" and are relative to the
// hosted folder.
#ifndef ORVO_NET_FOLDERLISTING_H
#define ORVO_NET_FOLDERLISTING_H

#include <afx.h>

#include <cstdint>

namespace orvo::net {

CString ListFolderRecursive(const CString& folder, const CString& relative);
std::int64_t GetFolderSizeRecursive(const CString& folder, const CString& relative);

// One line of the listing.
CString FileListingLine(const CString& name, std::int64_t size, std::int32_t unixTime);
CString FolderListingLine(const CString& name);

// FILETIME (100 ns since 1601) to seconds since 1970, cut to 32 bits as the
// service reads it.
std::int32_t FileTimeToUnixSeconds(std::uint64_t fileTime);

}  // namespace orvo::net

#endif  // ORVO_NET_FOLDERLISTING_H
