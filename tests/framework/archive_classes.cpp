/*
 * Gives the archive tests a small class family whose constructor and destructor keep a shared set
 * of living objects, from which DeleteShapesExcept clears the unwanted ones.
 */
#include "archive_classes.h"

#include <vector>

IMPLEMENT_SERIAL(CShape, CObject, 1)
IMPLEMENT_SERIAL(CNote, CShape, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_SERIAL(CGroup, CShape, 1)
IMPLEMENT_DYNCREATE(CHandlerBase, CObject)

std::set<CObject*>& CShape::Live() {
  static std::set<CObject*> live;
  return live;
}

CShape::CShape() { Live().insert(this); }
CShape::~CShape() { Live().erase(this); }

void CShape::Serialize(CArchive& ar) {
  if (ar.IsStoring()) ar << m_nSize;
  else ar >> m_nSize;
}

void CNote::Serialize(CArchive& ar) {
  CShape::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_strText;
  } else {
    m_nLoadedSchema = ar.GetObjectSchema();
    if (m_nLoadedSchema >= 2) ar >> m_strText;
  }
}

void CGroup::Serialize(CArchive& ar) {
  CShape::Serialize(ar);
  m_members.Serialize(ar);
  m_names.Serialize(ar);
  m_table.Serialize(ar);
}

void DeleteShapesExcept(const std::set<CObject*>& keep) {
  // Works on a copy, since each delete runs ~CShape, which erases from the live set and would
  // invalidate an iterator into it.
  std::vector<CObject*> all(CShape::Live().begin(), CShape::Live().end());
  for (CObject* p : all) {
    if (keep.count(p) == 0) delete p;
  }
}
