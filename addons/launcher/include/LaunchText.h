// The texts a browser add-on hands to the shell when it starts Orvo5.exe as a
// hand-over process: the parameters "peer:path", the program's path in the
// install folder, and the install folder as the registry holds it.
//
// Pure: no Windows call, so the rules run under the sanitizers too. Every
// rule refuses rather than cuts: a cut text could split a multi-byte
// character or drop the part of a path that selects the program's mode.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvo::addons {

// Name of the main program in the install folder.
inline constexpr char kProgramName[] = "Orvo5.exe";
// The command-line buffer holds at most 1023 characters and a terminator.
inline constexpr std::size_t kParameterBytes = 1024;
// Folder and program path buffers: MAX_PATH bytes with the terminator.
inline constexpr std::size_t kPathBytes = 260;
// The folder, "\" and "Orvo5.exe" must fit 259 characters.
inline constexpr std::size_t kMaxFolderChars = kPathBytes - 1 - 1 - (sizeof kProgramName - 1);

// "peer:path" for the hand-over. False for an empty peer (a bare ":" or
// ":path" would start the resident program from a web page) and for a text
// that would not fit the command-line buffer or holds a NUL.
bool JoinParameters(std::string_view peer, std::string_view path, std::string& out);

// "<folder>\Orvo5.exe". False for an empty folder (the shell would look for
// "\Orvo5.exe" at the root of the current drive), a folder with a NUL in it,
// and one longer than kMaxFolderChars.
bool ProgramPath(std::string_view folder, std::string& out);

// The install folder from the bytes a registry query returned for a string
// value: the text ends at the first NUL, or after all the bytes when none is
// there (the registry does not promise a terminator). False when the text
// could not be terminated within kPathBytes.
bool FolderFromRegistryBytes(const char* data, std::size_t bytes, std::string& out);

}  // namespace orvo::addons
