// The registry archiver: any byte block kept under one registry key as
// numbered 16-byte binary values in block sub-keys of 128 chunks, with its
// size ("data_size"), a checksum text ("data_integrity") and the name of the
// writer ("data_generator"). Command profiles keep their usage statistics
// this way.
//
// The archiver works on a registry seen through ExtRegistryStore, so that
// its layout and its checks run natively against a store in memory; the
// Windows registry store is in ExtRegistry.h.
//
// Safety rules of the archiver:
//  - a save writes the whole block under a temporary sibling key first; the
//    old key is replaced only once the new block is complete, so a failed
//    save never loses the saved profile. A load falls back to that sibling
//    when a save was cut short between dropping the old key and rewriting it;
//  - an empty or null key path is refused (deleting it would delete the
//    root's whole tree);
//  - every value read must have exactly the type and size the layout gives:
//    "data_size" 4 bytes, each chunk the bytes still missing up to 16;
//    nothing unread ever reaches the file;
//  - a string value stored without its terminating zero is read up to its
//    stored end.
//
// Classes and functions in this file: ExtArchiveIntegrity,
// ArchiveIntegrityUpdate, ArchiveIntegrityText, LibraryVersion,
// LibraryVersionText, ArchiveBlockKeyName, ArchiveChunkValueName,
// ArchiveGeneratorText, CmdProfileRegistryPath, ExtRegistryStore,
// RegistryArchiveWriteTo, RegistryArchiveReadFrom.
#ifndef ORVO_GUI_EXTREGISTRYARCHIVE_H
#define ORVO_GUI_EXTREGISTRYARCHIVE_H

#include <vector>

#include "afx.h"

// Registry value types, as the registry numbers them.
enum ExtRegType : DWORD {
  kExtRegNone = 0,
  kExtRegSz = 1,
  kExtRegExpandSz = 2,
  kExtRegBinary = 3,
  kExtRegDword = 4,
  kExtRegLink = 6,
  kExtRegMultiSz = 7,
};

// Bytes per chunk value and chunks per block sub-key.
constexpr UINT kArchiveChunkBytes = 16;
constexpr UINT kArchiveChunksPerBlock = 128;

// Checksum state: four lanes fed one byte after the other, round robin.
struct ExtArchiveIntegrity {
  int nLane = 0;
  DWORD dwLanes[4] = {0, 0, 0, 0};
};

void ArchiveIntegrityUpdate(ExtArchiveIntegrity& state, const BYTE* pBytes, UINT nCount);
// The four lanes as 16 upper-case hex bytes, most significant first,
// separated by single spaces.
CString ArchiveIntegrityText(const ExtArchiveIntegrity& state);

// The library's version 2.5.4.0 (0x02050400); with bFormat the number of
// the command-profile stream format, 517.
DWORD LibraryVersion(bool bFormat);
// The four version bytes separated by chSeparator ("2.5.4.0" with '.').
CString LibraryVersionText(char chSeparator);

CString ArchiveBlockKeyName(UINT nChunk);    // "block_0x%08lX" of nChunk / 128
CString ArchiveChunkValueName(UINT nChunk);  // "data_0x%08lX"
CString ArchiveGeneratorText();              // "Velmora v. 2.5.4.0 registry archiver"

// "Software\<company>\<application>\Velmora254\Profiles\<profile>\<section>"
// with CR, TAB, LF, '?' and '*' made '_'. A '\' in the profile name is made
// '_' too: it would otherwise nest keys, and a profile named "a\b" could
// replace part of profile "a". False (and an empty path) for a null or
// empty company or application name: the path would name a key shared by
// other programs.
bool CmdProfileRegistryPath(CString& strPath, LPCTSTR lpszSection, LPCTSTR lpszProfileName,
                            LPCTSTR lpszCompany, LPCTSTR lpszApplication);

// A registry under one root, by key path.
class ExtRegistryStore {
 public:
  virtual ~ExtRegistryStore() = default;
  // Creates the key and every missing key above it.
  virtual bool CreateKey(LPCTSTR lpszPath) = 0;
  virtual bool KeyExists(LPCTSTR lpszPath) = 0;
  // Deletes the key with everything below it; true when it is gone.
  virtual bool DeleteKeyTree(LPCTSTR lpszPath) = 0;
  virtual bool SetValue(LPCTSTR lpszPath, LPCTSTR lpszName, DWORD dwType, const BYTE* pData, UINT nSize) = 0;
  // The value's type and stored bytes; false when the key or value is missing.
  virtual bool QueryValue(LPCTSTR lpszPath, LPCTSTR lpszName, DWORD& dwType, std::vector<BYTE>& data) = 0;
};

// The sibling key a save writes first: the path with ".saving" appended.
CString ArchiveSavingPath(LPCTSTR lpszPath);

// Writes the rest of the file, from its start, under the key path; false
// for a null or empty path or a failed registry write (with bRethrow a
// CUserException, except when the key itself cannot be created).
bool RegistryArchiveWriteTo(ExtRegistryStore& store, CFile& file, LPCTSTR lpszPath, bool bRethrow);
// Appends the block stored under the key path to the file and moves the
// file to its start; false when anything is missing, has the wrong type or
// size, or the checksum differs (with bRethrow a CUserException).
bool RegistryArchiveReadFrom(ExtRegistryStore& store, CFile& file, LPCTSTR lpszPath, bool bRethrow);

#endif  // ORVO_GUI_EXTREGISTRYARCHIVE_H
