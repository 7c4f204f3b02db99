// Storage of a process-wide object that the library's start-up builds in
// its fixed order and its exit destroys (ExtLibraryStatics.h). Nothing runs
// for the slot itself before the start-up (it is constant-initialised), so
// references to the object can be bound before the object exists; each
// layer keeps the slots of its own objects and offers their build and
// destroy steps.
//
// Classes in this file: ExtStaticSlot.
#ifndef ORVO_GUI_EXTSTATICSLOT_H
#define ORVO_GUI_EXTSTATICSLOT_H

#include <new>

template <class T>
union ExtStaticSlot {
  constexpr ExtStaticSlot() : m_nUnbuilt(0) {}
  ~ExtStaticSlot() {}
  void Build() { new (&m_object) T(); }
  void Destroy() { m_object.~T(); }

  char m_nUnbuilt;
  T m_object;
};

#endif  // ORVO_GUI_EXTSTATICSLOT_H
