// Fuzzes the archive reader: objects (nested, with back references),
// counted strings, counts and collections from arbitrary bytes. Every
// failure must be a framework exception; objects a failed read left behind
// are released after each input.
#include <cstddef>
#include <cstdint>

#include "afxcoll.h"
#include "archive_classes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks what is read, the rest is the stream.
  const BYTE mode = data[0];
  CMemFile file(const_cast<BYTE*>(data + 1), static_cast<UINT>(size - 1));
  {
    CArchive ar(&file, CArchive::load, 128 + (mode >> 3));
    try {
      switch (mode & 7) {
        case 0: {
          for (;;) {
            CObject* p = nullptr;
            ar >> p;
          }
        }
        case 1: {
          for (;;) {
            CString s;
            ar >> s;
          }
        }
        case 2: {
          CStringArray a;
          a.Serialize(ar);
          CDWordArray d;
          d.Serialize(ar);
          break;
        }
        case 3: {
          CObList list;
          list.Serialize(ar);
          CMapStringToOb map;
          map.Serialize(ar);
          break;
        }
        case 4: {
          CMap<CString, LPCTSTR, CString, LPCTSTR> map;
          map.Serialize(ar);
          CStringList list;
          list.Serialize(ar);
          break;
        }
        case 5: {
          CString line;
          char buf[17];
          while (ar.ReadString(line)) {
            ar.ReadString(buf, 16);
          }
          break;
        }
        case 6: {
          BYTE raw[300];
          while (ar.Read(raw, (mode >> 3) + 1) > 0) {
            DWORD_PTR n = ar.ReadCount();
            (void)n;
          }
          break;
        }
        default: {
          CNote* note = nullptr;
          ar >> note;
          ar.SerializeClass(RUNTIME_CLASS(CShape));
          break;
        }
      }
    } catch (CException* e) {
      e->Delete();
    }
    ar.Abort();
  }
  DeleteShapesExcept();
  return 0;
}
