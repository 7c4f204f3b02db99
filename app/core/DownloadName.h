// The name a download proposes in its Save As dialog and shows in its title.
//
// The path comes from a web page (through a browser add-on): its last part
// is only a suggestion, and it must not steer where the file goes. So the
// proposal is reduced to a plain file name of the chosen folder: no folder
// parts ('/' or '\\'), no drive or stream (':'), no characters that Windows
// refuses in names, no control characters, no trailing dots or blanks (which
// Windows drops) and no device name (CON, NUL, COM1, ...), which would open
// the device instead of a file.
//
// Functions in this file: PlainSaveName, DownloadTitle.
#ifndef ORVO_APP_DOWNLOADNAME_H
#define ORVO_APP_DOWNLOADNAME_H

#include <afx.h>

namespace orvo::app {

// The plain file name for a download's path: its part after the last '/'
// or '\\', made safe as above. Empty when nothing of a name remains (the
// user then types one).
CString PlainSaveName(const CString& path);

// "<name> - Orvo5".
CString DownloadTitle(const CString& name);

}  // namespace orvo::app

#endif  // ORVO_APP_DOWNLOADNAME_H
