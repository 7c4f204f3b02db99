/*
 * Has ThumbnailFile write a thumbnail to a file and reads that file back into memory in pieces.
 * The result counts only if every byte the size promised arrived; otherwise the vector comes back
 * empty.
 */
#include "RelayedThumbnail.h"

#include "LocalFiles.h"
#include "PictureThumbnail.h"

#include <objbase.h>

namespace orvo::net {

bool MakeRelayedThumbnail(const CString& picturePath, std::vector<std::uint8_t>& jpeg) {
  // The picture loader is a COM object: the worker thread needs an apartment.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  bool made = false;
  {
    ThumbnailFile thumbnail;  // removes its file when it goes
    if (thumbnail.Make(picturePath)) {
      // Destroyed before `thumbnail`, being declared after it, so it is gone when the file is
      // removed.
      LocalFile file;
      if (file.OpenRead(thumbnail.GetPath())) {
        std::int64_t size = file.Size();
        if (size > 0 && size <= kLargestRelayedThumbnail) {
          jpeg.resize(static_cast<std::size_t>(size));
          std::size_t got = 0;
          while (got < jpeg.size()) {
            const int want = static_cast<int>(std::min<std::size_t>(kRelayedReadPiece, jpeg.size() - got));
            const int n = file.Read(jpeg.data() + got, want);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
          }
          jpeg.resize(got);
          made = got == static_cast<std::size_t>(size);
        }
      }
    }
  }
  // S_FALSE (apartment already there) also needs this call; a failed CoInitializeEx must not get
  // one.
  if (SUCCEEDED(com)) ::CoUninitialize();
  if (!made) jpeg.clear();
  return made;
}

}  // namespace orvo::net
