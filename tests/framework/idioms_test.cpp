// The ways the system's code uses the core, end to end: a profile stream
// saved and loaded through a memory file with the rethrow flag, a listener
// thread started suspended and joined, a handler created through its
// run-time class, and a command line split with the tokenising rule.
#include <gtest/gtest.h>

#include "afxcoll.h"
#include "afxmt.h"
#include "afxthread.h"
#include "archive_classes.h"
#include "test_support.h"

namespace {

// Stores or loads (total, pairs until id 0); exceptions are passed on when
// `rethrow` is set, else dropped and reported as false.
bool SerializeProfile(CArchive& ar, bool rethrow, DWORD& total, CMap<UINT, UINT, UINT, UINT>& usage) {
  try {
    if (ar.IsStoring()) {
      ar << CString("Velmora (v. 2.5.4.0) command profile") << static_cast<DWORD>(517) << total;
      POSITION pos = usage.GetStartPosition();
      while (pos != NULL) {
        UINT id, count;
        usage.GetNextAssoc(pos, id, count);
        ar << static_cast<DWORD>(id) << static_cast<DWORD>(count);
      }
      ar << static_cast<DWORD>(0);
    } else {
      CString header;
      DWORD format;
      ar >> header >> format;
      if (format != 517) return false;
      ar >> total;
      for (;;) {
        DWORD id, count;
        ar >> id;
        if (id == 0) break;
        ar >> count;
        usage[id] = count;
      }
    }
    return true;
  } catch (CException* e) {
    if (rethrow) throw;
    e->Delete();
    return false;
  }
}

TEST(Idioms, ProfileStreamThroughMemoryFileWithRethrowFlag) {
  CMap<UINT, UINT, UINT, UINT> usage;
  usage.InitHashTable(17);
  usage[32771] = 4;
  usage[32772] = 1;
  DWORD total = 5;
  CMemFile file(1024);
  {
    CArchive ar(&file, CArchive::store, 4096);
    ASSERT_TRUE(SerializeProfile(ar, false, total, usage));
    ar.Flush();
    ar.Close();
  }
  const ULONGLONG length = file.GetLength();
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load, 4096);
    CMap<UINT, UINT, UINT, UINT> loaded;
    DWORD loadedTotal = 0;
    ASSERT_TRUE(SerializeProfile(ar, false, loadedTotal, loaded));
    EXPECT_EQ(loadedTotal, 5u);
    UINT count = 0;
    EXPECT_TRUE(loaded.Lookup(32771, count));
    EXPECT_EQ(count, 4u);
  }
  // The same stream cut short: false without the flag, the archive's
  // end-of-file exception with it.
  file.SetLength(length - 3);
  for (bool rethrow : {false, true}) {
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load, 4096);
    CMap<UINT, UINT, UINT, UINT> loaded;
    DWORD loadedTotal = 0;
    if (!rethrow) {
      EXPECT_FALSE(SerializeProfile(ar, rethrow, loadedTotal, loaded));
      continue;
    }
    try {
      SerializeProfile(ar, rethrow, loadedTotal, loaded);
      ADD_FAILURE() << "no exception";
    } catch (CArchiveException* e) {
      EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
      e->Delete();
    }
  }
}

struct Listener {
  CRuntimeClass* handlerClass = RUNTIME_CLASS(CHandlerBase);
  CEvent started{FALSE, TRUE};
  CObject* handler = nullptr;
  int listenResult = 0;
};

UINT ListenThread(LPVOID p) {
  auto* server = static_cast<Listener*>(p);
  server->handler = server->handlerClass->CreateObject();
  server->listenResult = server->handler != nullptr ? 1 : -1;
  server->started.SetEvent();
  return 0;
}

TEST(Idioms, ListenerStartedSuspendedAndJoined) {
  Listener server;
  CWinThread* thread = AfxBeginThread(ListenThread, &server, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  thread->m_bAutoDelete = FALSE;
  thread->ResumeThread();
  EXPECT_TRUE(server.started.Lock(orvo::test::ScaledWaitMs(10000)));
  EXPECT_EQ(::WaitForSingleObject(thread->m_hThread, INFINITE), WAIT_OBJECT_0);
  delete thread;
  ASSERT_EQ(server.listenResult, 1);
  EXPECT_TRUE(server.handler->IsKindOf(RUNTIME_CLASS(CHandlerBase)));
  delete server.handler;
}

TEST(Idioms, CommandLineFieldsAndExtensions) {
  CString commandLine("/_SF_/peer|C:\\a b\\f.TXT|remote|x|y");
  ASSERT_EQ(commandLine.Find("/_SF_/"), 0);
  CString rest = commandLine.Mid(6);
  CStringArray fields;
  int pos = 0;
  for (CString t = rest.Tokenize("|", pos); pos != -1; t = rest.Tokenize("|", pos)) fields.Add(t);
  ASSERT_GE(fields.GetSize(), 4);
  CString path = fields[1];
  CString ext = path.Mid(path.ReverseFind('.') + 1);
  EXPECT_STREQ(ext.MakeLower(), "txt");
  CString key;
  key.Format("%s:%d", fields[0], 8080);
  EXPECT_STREQ(key, "peer:8080");
}

}  // namespace
