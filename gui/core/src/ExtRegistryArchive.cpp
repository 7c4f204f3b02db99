/*
 * Stores a file's bytes under a registry key as a size, numbered binary chunks in subkeys and a
 * checksum text, and reads them back with the size and checksum verified. A save writes a full
 * copy under a ".saving" key, replaces the real key and then removes the copy, so the old key goes
 * only once a complete copy exists. A load tries the real key first and the copy second. Most
 * failures end in Fail, which returns false or throws as bRethrow asks.
 */
#include "ExtRegistryArchive.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kLibraryVersion = 0x02050400;
constexpr DWORD kProfileStreamFormat = 517;
const char kSizeValue[] = "data_size";
const char kIntegrityValue[] = "data_integrity";
const char kGeneratorValue[] = "data_generator";

[[noreturn]] void ThrowUser() { AfxThrowUserException(); }

// A failure of the archiver: false, or a CUserException when asked for.
bool Fail(bool bRethrow) {
  if (bRethrow) ThrowUser();
  return false;
}

bool IsEmptyPath(LPCTSTR lpszPath) { return lpszPath == nullptr || lpszPath[0] == '\0'; }

// Takes the file from its beginning whatever its position was, and leaves the position at the end.
std::vector<BYTE> ReadWholeFile(CFile& file) {
  file.SeekToBegin();
  std::vector<BYTE> bytes;
  BYTE chunk[kArchiveChunkBytes];
  for (;;) {
    const UINT nRead = file.Read(chunk, sizeof(chunk));
    if (nRead == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + nRead);
  }
  return bytes;
}

bool SetString(ExtRegistryStore& store, LPCTSTR lpszPath, LPCTSTR lpszName, const CString& strText) {
  // REG_SZ with its terminating zero.
  return store.SetValue(lpszPath, lpszName, kExtRegSz, reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(strText)),
                        static_cast<UINT>(strText.GetLength() + 1));
}

// The whole block under one key, which must not exist yet.
bool WriteBlock(ExtRegistryStore& store, const std::vector<BYTE>& bytes, LPCTSTR lpszPath) {
  if (!store.CreateKey(lpszPath)) return false;
  const DWORD dwSize = static_cast<DWORD>(bytes.size());
  // Spelled out low byte first, the order ReadBlock puts together again.
  BYTE sizeBytes[4] = {BYTE(dwSize), BYTE(dwSize >> 8), BYTE(dwSize >> 16), BYTE(dwSize >> 24)};
  if (!store.SetValue(lpszPath, kSizeValue, kExtRegDword, sizeBytes, sizeof(sizeBytes))) return false;
  ExtArchiveIntegrity state;
  // The chunk number runs on across block keys, so value names do not start over in each block.
  for (size_t nOffset = 0, nChunk = 0; nOffset < bytes.size(); nOffset += kArchiveChunkBytes, ++nChunk) {
    const UINT nBytes = static_cast<UINT>(std::min<size_t>(kArchiveChunkBytes, bytes.size() - nOffset));
    const UINT n = static_cast<UINT>(nChunk);
    CString strBlock = CString(lpszPath) + "\\" + ArchiveBlockKeyName(n);
    if (!store.CreateKey(strBlock)) return false;
    if (!store.SetValue(strBlock, ArchiveChunkValueName(n), kExtRegBinary, &bytes[nOffset], nBytes)) return false;
    ArchiveIntegrityUpdate(state, &bytes[nOffset], nBytes);
  }
  // The checksum goes in after the chunks, so a block with data that was cut short has none and
  // ReadBlock rejects it.
  return SetString(store, lpszPath, kIntegrityValue, ArchiveIntegrityText(state)) &&
         SetString(store, lpszPath, kGeneratorValue, ArchiveGeneratorText());
}

// The text of a string value: its bytes up to the first zero, or all of
// them when it was stored without one.
bool QueryString(ExtRegistryStore& store, LPCTSTR lpszPath, LPCTSTR lpszName, CString& strText) {
  DWORD dwType = 0;
  std::vector<BYTE> data;
  if (!store.QueryValue(lpszPath, lpszName, dwType, data)) return false;
  // Other types are refused, as their bytes are not text.
  if (dwType != kExtRegSz && dwType != kExtRegExpandSz && dwType != kExtRegLink && dwType != kExtRegMultiSz)
    return false;
  const auto itEnd = std::find(data.begin(), data.end(), BYTE(0));
  strText = CString(reinterpret_cast<const char*>(data.data()), static_cast<int>(itEnd - data.begin()));
  return true;
}

// kMissing means there is no size value, kBad that one exists but the block fails a check. The
// caller tries the saved copy in both cases.
enum class ReadResult { kOk, kMissing, kBad };

ReadResult ReadBlock(ExtRegistryStore& store, CFile& file, LPCTSTR lpszPath) {
  DWORD dwType = 0;
  std::vector<BYTE> data;
  if (!store.QueryValue(lpszPath, kSizeValue, dwType, data)) return ReadResult::kMissing;
  // A DWORD of any other length would be read past its end or in part.
  if (dwType != kExtRegDword || data.size() != 4) return ReadResult::kBad;
  const DWORD dwSize = DWORD(data[0]) | DWORD(data[1]) << 8 | DWORD(data[2]) << 16 | DWORD(data[3]) << 24;
  // An empty archive is valid: nothing is written and no chunk or checksum is looked up.
  if (dwSize == 0) return ReadResult::kOk;
  ExtArchiveIntegrity state;
  std::vector<BYTE> bytes;
  // Each round adds exactly nWanted bytes, so the loop ends precisely at dwSize.
  for (UINT n = 0; bytes.size() < dwSize; ++n) {
    const UINT nWanted = static_cast<UINT>(std::min<size_t>(kArchiveChunkBytes, dwSize - bytes.size()));
    CString strBlock = CString(lpszPath) + "\\" + ArchiveBlockKeyName(n);
    if (!store.QueryValue(strBlock, ArchiveChunkValueName(n), dwType, data)) return ReadResult::kBad;
    // Only the last chunk may be short, and only by what the size says.
    if (dwType != kExtRegBinary || data.size() != nWanted) return ReadResult::kBad;
    ArchiveIntegrityUpdate(state, data.data(), nWanted);
    bytes.insert(bytes.end(), data.begin(), data.end());
  }
  CString strStored;
  if (!QueryString(store, lpszPath, kIntegrityValue, strStored)) return ReadResult::kBad;
  if (strStored != ArchiveIntegrityText(state)) return ReadResult::kBad;
  // Written only after the checksum matched, so a damaged block leaves the file as it was.
  file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  return ReadResult::kOk;
}

}  // namespace

// Spreads the bytes over four hashes in turn, byte 0 to lane 0, byte 4 to lane 0 again. The lane
// is kept in the state, so splitting the data into chunks differently gives the same result.
void ArchiveIntegrityUpdate(ExtArchiveIntegrity& state, const BYTE* pBytes, UINT nCount) {
  for (UINT i = 0; i < nCount; ++i) {
    DWORD h = (state.dwLanes[state.nLane] << 4) + pBytes[i];
    // Folds the top four bits back in, keeping each lane within 28 bits: 0xABCDEF01 has 0xA0 mixed
    // into its low byte and its top digit cleared, giving 0x0BCDEFA1.
    if (h > 0x0FFFFFFF) {
      const DWORD g = h & 0xF0000000;
      h ^= g >> 24;
      h &= ~g;
    }
    state.dwLanes[state.nLane] = h;
    state.nLane = (state.nLane + 1) % 4;
  }
}

// Writes each lane high byte first, so 0x0BCDEFA1 reads "0B CD EF A1". Loading compares this text
// as a whole, so changing its form would make stored archives fail.
CString ArchiveIntegrityText(const ExtArchiveIntegrity& state) {
  CString strText;
  for (int i = 0; i < 4; ++i) {
    const DWORD h = state.dwLanes[i];
    strText.AppendFormat("%s%02X %02X %02X %02X", i == 0 ? "" : " ", unsigned(h >> 24), unsigned((h >> 16) & 0xFF),
                         unsigned((h >> 8) & 0xFF), unsigned(h & 0xFF));
  }
  return strText;
}

DWORD LibraryVersion(bool bFormat) { return bFormat ? kProfileStreamFormat : kLibraryVersion; }

// Each byte of the packed number is one part: 0x02050400 with '.' gives 2.5.4.0.
CString LibraryVersionText(char chSeparator) {
  const DWORD v = kLibraryVersion;
  CString strText;
  strText.Format("%d%c%d%c%d%c%d", int(v >> 24), chSeparator, int((v >> 16) & 0xFF), chSeparator,
                 int((v >> 8) & 0xFF), chSeparator, int(v & 0xFF));
  return strText;
}

// Whole-number division puts neighbouring chunks under the same key. Saving and loading both take
// their names from here, so they must stay stable.
CString ArchiveBlockKeyName(UINT nChunk) {
  CString strName;
  strName.Format("block_0x%08lX", static_cast<unsigned long>(nChunk / kArchiveChunksPerBlock));
  return strName;
}

CString ArchiveChunkValueName(UINT nChunk) {
  CString strName;
  strName.Format("data_0x%08lX", static_cast<unsigned long>(nChunk));
  return strName;
}

CString ArchiveGeneratorText() {
  CString strText;
  strText.Format("Velmora v. %s registry archiver", static_cast<LPCTSTR>(LibraryVersionText('.')));
  return strText;
}

// Company and application are required; without them the path is left empty. A null profile or
// section counts as an empty one.
bool CmdProfileRegistryPath(CString& strPath, LPCTSTR lpszSection, LPCTSTR lpszProfileName,
                            LPCTSTR lpszCompany, LPCTSTR lpszApplication) {
  strPath.Empty();
  if (IsEmptyPath(lpszCompany) || IsEmptyPath(lpszApplication)) return false;
  CString strProfile = lpszProfileName != nullptr ? lpszProfileName : "";
  // A backslash in the profile name would open another key level. Those in the section are kept.
  strProfile.Replace('\\', '_');
  strPath.Format("Software\\%s\\%s\\%s\\%s\\%s\\%s", lpszCompany, lpszApplication, "Velmora254", "Profiles",
                 static_cast<LPCTSTR>(strProfile), lpszSection != nullptr ? lpszSection : "");
  // Runs over the finished path, so it covers company, application and section as well.
  for (char ch : {'\r', '\t', '\n', '?', '*'}) strPath.Replace(ch, '_');
  return true;
}

CString ArchiveSavingPath(LPCTSTR lpszPath) { return CString(lpszPath) + ".saving"; }

// On a first save there is no old key, so this needs DeleteKeyTree to report success for a key
// that is absent.
bool RegistryArchiveWriteTo(ExtRegistryStore& store, CFile& file, LPCTSTR lpszPath, bool bRethrow) {
  if (IsEmptyPath(lpszPath)) return Fail(bRethrow);
  const std::vector<BYTE> bytes = ReadWholeFile(file);
  const CString strSaving = ArchiveSavingPath(lpszPath);
  // Clears what an interrupted save may have left, since WriteBlock wants a fresh key. The result
  // is ignored because there is often nothing to delete.
  store.DeleteKeyTree(strSaving);
  // A key that cannot be created gives plain false, even with bRethrow set.
  if (!store.CreateKey(strSaving)) {
    store.DeleteKeyTree(strSaving);
    return false;
  }
  if (!WriteBlock(store, bytes, strSaving)) {
    store.DeleteKeyTree(strSaving);
    return Fail(bRethrow);
  }
  // The complete copy stays until the key itself holds the block again.
  if (!store.DeleteKeyTree(lpszPath) || !WriteBlock(store, bytes, lpszPath)) return Fail(bRethrow);
  // The copy is no longer needed here. The failure return above leaves it in place for
  // RegistryArchiveReadFrom.
  store.DeleteKeyTree(strSaving);
  return true;
}

bool RegistryArchiveReadFrom(ExtRegistryStore& store, CFile& file, LPCTSTR lpszPath, bool bRethrow) {
  if (IsEmptyPath(lpszPath)) return Fail(bRethrow);
  const ULONGLONG nStart = file.GetPosition();
  ReadResult result = ReadBlock(store, file, lpszPath);
  if (result != ReadResult::kOk) {
    // A save cut short after the old key went leaves its complete copy.
    const CString strSaving = ArchiveSavingPath(lpszPath);
    if (store.KeyExists(strSaving)) {
      // The copy is written from the position the caller had set, the same as the first attempt.
      file.Seek(static_cast<LONGLONG>(nStart), CFile::begin);
      result = ReadBlock(store, file, strSaving);
    }
  }
  if (result != ReadResult::kOk) return Fail(bRethrow);
  // On success the file is left at its beginning, not at the position it had on entry.
  file.SeekToBegin();
  return true;
}
