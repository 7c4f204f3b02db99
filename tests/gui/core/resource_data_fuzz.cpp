// Outside bytes through the resource manager's own readers: string blocks,
// accelerator tables and the right-to-left template patch.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ExtResourceData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace rd = ExtResourceData;
  std::u16string text;
  for (unsigned i = 0; i < rd::kStringsPerBlock; ++i)
    if (rd::ReadBlockString(data, size, i, &text) && text.size() * 2 > size)
      std::abort();
  if (rd::ReadAccelerators(data, size).size() > size / rd::kAccelEntrySize)
    std::abort();
  if (rd::AddLayoutRtl(data, size).size() > size)
    std::abort();
  return 0;
}
