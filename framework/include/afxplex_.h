// CPlex: the blocks from which lists and maps take their nodes, so that
// adding an element rarely allocates (one block per nBlockSize nodes).
#ifndef ORVO_AFXPLEX_H
#define ORVO_AFXPLEX_H

#include "afxexcept.h"

#include <cstddef>
#include <new>

struct alignas(alignof(std::max_align_t)) CPlex {
  CPlex* pNext;

  void* data() { return this + 1; }

  // Allocates a block of nMax elements of cbElement bytes and links it in
  // front of pHead.
  static CPlex* PASCAL Create(CPlex*& pHead, UINT_PTR nMax, UINT_PTR cbElement) {
    if (nMax == 0 || cbElement == 0) AfxThrowInvalidArgException();
    if (nMax > (static_cast<UINT_PTR>(-1) - sizeof(CPlex)) / cbElement) AfxThrowMemoryException();
    void* p = ::operator new(sizeof(CPlex) + nMax * cbElement, std::nothrow);
    if (p == nullptr) AfxThrowMemoryException();
    CPlex* pBlock = static_cast<CPlex*>(p);
    pBlock->pNext = pHead;
    pHead = pBlock;
    return pBlock;
  }

  // Frees this block and every block after it.
  void FreeDataChain() {
    CPlex* p = this;
    while (p != nullptr) {
      CPlex* pNext = p->pNext;
      ::operator delete(static_cast<void*>(p));
      p = pNext;
    }
  }
};

#endif  // ORVO_AFXPLEX_H
