// The few file-system steps of a transfer that the framework's CFile does not
// offer: whether a name is taken, folders on the way to a target, removal
// and renaming. ANSI names, as everywhere in the program.
#ifndef ORVO_NET_TRANSFERFILES_H
#define ORVO_NET_TRANSFERFILES_H

#include <afx.h>

namespace orvo::net {

bool PathExists(const CString& path);
// Creates every folder on the way to `path` below `root` (existing ones stay).
void CreateFoldersBelow(const CString& root, const CString& path);
bool RemoveFileIfPresent(const CString& path);
// Renames; with `replace` an existing target is replaced, else the rename
// fails when the target exists.
bool MoveFileTo(const CString& from, const CString& to, bool replace);
// Whether a rename with `replace` could put a file in the place of `path`
// now: true when nothing is there; false when the file there is read-only
// or another program has it open without letting it be replaced (an editor
// that has the document open).
bool CanBeReplaced(const CString& path);

}  // namespace orvo::net

#endif  // ORVO_NET_TRANSFERFILES_H
