// Stores the parts of a pushed download in the incoming folder, below the
// subfolder that the service names. Nothing is written outside the
// incoming folder: the subfolder's segments and each file name are checked,
// a part is written under a temporary name and takes its own name only when
// it arrived whole, and an existing file is never replaced (a whole part
// that cannot be renamed stays under its temporary name).
//
// Classes in this file: IncomingFolderWriter.
#ifndef ORVO_NET_INCOMINGFOLDERWRITER_H
#define ORVO_NET_INCOMINGFOLDERWRITER_H

#include "LocalFiles.h"
#include "MultipartReader.h"

#include <afx.h>

#include <optional>
#include <vector>

namespace orvo::net {

// The subfolder as it is stored below the incoming folder: each segment
// between "/" without the dots and blanks it ends with, as Windows names
// such a folder ("from J.R.R." is "from J.R.R"), the way file names are
// stored. None when a segment ends up empty (a leading "/", "//", "." and
// ".." among them), holds ":" or "\" or is a device name: nothing may then
// be written. One final "/" only says that it is a folder; an empty
// subfolder is the incoming folder itself.
std::optional<CString> StoredSubfolder(const CString& subfolder);

// The name a part is saved under: the text after the last "\", "/" or ":",
// without the dots and spaces it ends with (as Windows opens it); empty
// when that is no plain file name (nothing left, a device name, reserved
// characters).
CString SafeBaseName(const CString& fileName);

// "name.ext", then "name (2).ext", "name (3).ext" ... for the n-th try.
CString NumberedName(const CString& name, int attempt);

class IncomingFolderWriter : public PartSink {
 public:
  IncomingFolderWriter(const CString& incomingFolder, const CString& subfolder);
  ~IncomingFolderWriter() override;

  // False when nothing may be written (the subfolder is refused).
  bool Usable() const { return usable_; }

  bool BeginPart(const CString& fileName) override;
  bool Write(const std::uint8_t* data, int length) override;
  void EndPart(bool complete) override;

  // Full paths of the files stored so far.
  const std::vector<CString>& Stored() const { return stored_; }

 private:
  bool MakeFolders();
  void Discard();
  RenameResult RenameToWhenFree(const CString& target);

  CString incomingFolder_;  // without a final "/"
  CString subfolder_;
  bool usable_ = false;
  LocalFile file_;
  CString partPath_;   // the temporary name of the open part
  CString finalName_;  // the name it takes when whole
  bool failed_ = false;
  std::vector<CString> stored_;
};

}  // namespace orvo::net

#endif  // ORVO_NET_INCOMINGFOLDERWRITER_H
