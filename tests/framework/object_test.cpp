// Run-time classes and framework exceptions.
#include <gtest/gtest.h>

#include "afx.h"
#include "afx_test_util.h"
#include "archive_classes.h"

// A handler class created by name, as a server creates its connection handler.
class CTestHandler : public CHandlerBase {
  // Declares the run-time class data and the creation function that the matching IMPLEMENT macro
  // defines; the two must name the same class.
  DECLARE_DYNCREATE(CTestHandler)
};
// Registers the class under its name, which lets CreateObject and FromName find it from a string,
// and links it to CHandlerBase so that kind tests can go on up the chain.
IMPLEMENT_DYNCREATE(CTestHandler, CHandlerBase)

namespace {

// Classes local to one file compile in every build, used or not.
class CAbstractOnly : public CObject {
  DECLARE_DYNAMIC(CAbstractOnly)
};
// The DYNAMIC form gives kind tests but no way to create an object, so CreateObject on this class
// returns null.
IMPLEMENT_DYNAMIC(CAbstractOnly, CObject)

class CUnusedLocal : public CObject {
  DECLARE_DYNCREATE(CUnusedLocal)
};
IMPLEMENT_DYNCREATE(CUnusedLocal, CObject)

// Counts deletions, to show when the CATCH macros delete an exception.
class CCountedException : public CException {
 public:
  // Static, since it is read after the exception objects are gone. The count carries on between
  // uses, so a test sets it to 0 first.
  static int deleted;
  ~CCountedException() override { ++deleted; }
};
int CCountedException::deleted = 0;

TEST(RuntimeClass, KindTestsWalkTheBaseChain) {
  CNote note;
  EXPECT_TRUE(note.IsKindOf(RUNTIME_CLASS(CNote)));
  EXPECT_TRUE(note.IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_TRUE(note.IsKindOf(RUNTIME_CLASS(CObject)));
  // CGroup is not among the bases of CNote, so the walk reaches the end of the chain without a
  // match.
  EXPECT_FALSE(note.IsKindOf(RUNTIME_CLASS(CGroup)));
  EXPECT_STREQ(note.GetRuntimeClass()->m_lpszClassName, "CNote");
  EXPECT_TRUE(note.IsSerializable());
  EXPECT_EQ(note.GetRuntimeClass()->m_nObjectSize, static_cast<int>(sizeof(CNote)));
  // The checked cast yields null for an unrelated class, and the object's own address for a base.
  EXPECT_EQ(DYNAMIC_DOWNCAST(CGroup, &note), nullptr);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, &note), &note);
}

TEST(RuntimeClass, CreationByClassAndByName) {
  CObject* p = RUNTIME_CLASS(CTestHandler)->CreateObject();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CHandlerBase)));
  // The DYNCREATE macros allow creation by name but not storing in an archive.
  EXPECT_FALSE(p->IsSerializable());
  delete p;
  p = CRuntimeClass::CreateObject("CTestHandler");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(CTestHandler));
  delete p;
  EXPECT_EQ(CRuntimeClass::FromName("CTestHandler"), RUNTIME_CLASS(CTestHandler));
  // An unknown name gives null from both calls rather than an exception, so callers must test the
  // result.
  EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
  EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
  EXPECT_EQ(RUNTIME_CLASS(CAbstractOnly)->CreateObject(), nullptr);  // not creatable
  EXPECT_EQ(CRuntimeClass::FromName("CMemoryException"), RUNTIME_CLASS(CMemoryException));
}

TEST(Exceptions, ThrownByPointerAndDeletedByTheCatcher) {
  try {
    AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, "c:\\x.txt");
  } catch (CException* e) {
    // Checked before the static_cast below, which does no checking of its own.
    ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
    auto* fe = static_cast<CFileException*>(e);
    EXPECT_EQ(fe->m_cause, CFileException::accessDenied);
    EXPECT_EQ(fe->m_lOsError, ERROR_ACCESS_DENIED);
    char text[128];
    EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
    EXPECT_STREQ(text, "Access to c:\\x.txt was denied.");
    // Eight bytes hold seven characters and the terminator, hence "Access " with its trailing
    // space. The call still returns TRUE.
    EXPECT_TRUE(e->GetErrorMessage(text, 8));  // cut to the buffer
    EXPECT_STREQ(text, "Access ");
    e->Delete();
  }
  // The simple exceptions are statics: Delete leaves them usable.
  CException* first = nullptr;
  // The second round proves that Delete did nothing in the first: the same address is thrown again
  // and its members can still be read.
  for (int i = 0; i < 2; ++i) {
    try {
      AfxThrowMemoryException();
    } catch (CMemoryException* e) {
      if (first == nullptr) first = e;
      EXPECT_EQ(e, first);
      EXPECT_FALSE(e->m_bAutoDelete);
      e->Delete();
    }
  }
  EXPECT_AFX_THROW(AfxThrowUserException(), CUserException);
  EXPECT_AFX_THROW(AfxThrowResourceException(), CResourceException);
  EXPECT_AFX_THROW(AfxThrowNotSupportedException(), CNotSupportedException);
  EXPECT_AFX_THROW(AfxThrowArchiveException(CArchiveException::badSchema), CArchiveException);
}

TEST(Exceptions, CatchMacrosDeleteUnlessRethrown) {
  CCountedException::deleted = 0;
  TRY {
    throw new CCountedException;
  }
  // The macro block owns e: it is deleted when the handler ends, so the handler must neither
  // delete it nor keep the pointer.
  CATCH(CCountedException, e) {
    EXPECT_NE(e, nullptr);
  }
  END_CATCH
  EXPECT_EQ(CCountedException::deleted, 1);

  CException* outer = nullptr;
  try {
    TRY {
      throw new CCountedException;
    }
    CATCH_ALL(e) {
      // Passes the same object on, and the macros must then leave it undeleted, or the outer
      // handler would receive a dangling pointer.
      THROW_LAST();
    }
    END_CATCH_ALL
  } catch (CException* e) {
    outer = e;
  }
  EXPECT_EQ(CCountedException::deleted, 1);  // re-thrown: still alive
  ASSERT_NE(outer, nullptr);
  // The plain catch has no macro to clean up after it, so the object is deleted by hand, which
  // brings the count to 2.
  outer->Delete();
  EXPECT_EQ(CCountedException::deleted, 2);

  TRY {
    AfxThrowUserException();
  }
  // Handlers are tried in order by run-time class: the user exception is no CFileException, so it
  // passes this one and reaches AND_CATCH.
  CATCH(CFileException, e) {
    ADD_FAILURE() << "wrong handler";
  }
  AND_CATCH(CUserException, e) {
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CSimpleException)));
  }
  END_CATCH
}

}  // namespace
