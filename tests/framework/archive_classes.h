// Serialisable classes for the archive tests and the archive fuzzer. Every
// instance is recorded, so that a reader of hostile streams can release
// objects that a failed read left behind (as with MFC, nobody owns them).
#pragma once

#include <set>

#include "afxcoll.h"

class CShape : public CObject {
  DECLARE_SERIAL(CShape)
 public:
  CShape();
  ~CShape() override;
  void Serialize(CArchive& ar) override;

  LONG m_nSize = 0;
  static std::set<CObject*>& Live();
};

// Schema 2, versionable: reads schema-1 data too.
class CNote : public CShape {
  DECLARE_SERIAL(CNote)
 public:
  void Serialize(CArchive& ar) override;

  CString m_strText;
  UINT m_nLoadedSchema = 0;
};

// Holds other objects (not owned), so streams can nest and refer back.
class CGroup : public CShape {
  DECLARE_SERIAL(CGroup)
 public:
  void Serialize(CArchive& ar) override;

  CObArray m_members;
  CStringArray m_names;
  CMap<WORD, WORD, DWORD, DWORD> m_table;
};

// Creatable by name but not serialisable.
class CHandlerBase : public CObject {
  DECLARE_DYNCREATE(CHandlerBase)
};

// Deletes every recorded instance that is not in `keep` (objects a failed
// read left behind).
void DeleteShapesExcept(const std::set<CObject*>& keep = {});
