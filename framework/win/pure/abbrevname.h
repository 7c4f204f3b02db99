// Shortening a path for a menu (the recent-file list), without any Windows
// call.
//
// Functions in this file: AbbreviatePath, MenuEscapeAmpersands.
#ifndef ORVO_FRAMEWORK_WIN_ABBREVNAME_H
#define ORVO_FRAMEWORK_WIN_ABBREVNAME_H

#include <string>

namespace orvo_afx {

// The path in at most nMaxLength characters: unchanged when it fits; else
// its root ("C:\" or "\\server\share\"), "...\" and as many of the last
// components as fit ("C:\...\dir\file.txt"); else the file name alone when
// bAtLeastName (even if it is too long), or "" without it.
std::string AbbreviatePath(const std::string& path, int nMaxLength, bool bAtLeastName);

// "&" doubled, so that a menu shows it instead of underlining.
std::string MenuEscapeAmpersands(const std::string& text);

}  // namespace orvo_afx

#endif  // ORVO_FRAMEWORK_WIN_ABBREVNAME_H
