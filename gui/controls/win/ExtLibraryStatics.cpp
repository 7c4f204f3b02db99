// The library's start-up object and its steps.
//
// C++ builds the static objects of different files in an order of its own
// choosing; the library's objects depend on each other (a holder is told of
// another's changes, the exit of one deletes what another hands out), so
// they are built by one object that runs before every other static object
// of the program (init_priority) and builds them step by step. Each step
// that has something to destroy registers its exit handler right after it
// was built, so that the process's exit runs them in exactly the reverse
// order, after the program's own static objects are gone.
#include "ExtLibraryStatics.h"

#include <cstdio>
#include <cstdlib>

#include "ExtCmdManager.h"
#include "ExtHookSink.h"
#include "ExtPmGlyphTable.h"
#include "ExtPmHolder.h"
#include "ExtRegisteredMessages.h"
#include "ExtResourceManager.h"
#include "ExtSharedCursor.h"
#include "ExtSoundPlayer.h"
#include "ExtStaticSlot.h"
#include "MenuTrackingState.h"

namespace {

ExtStaticSlot<CommandManagerHolder> g_cmdManagerHolder;
ExtStaticSlot<SoundPlayerHolder> g_soundPlayerHolder;
ExtStaticSlot<ExtSoundThreadGate> g_soundThreadGate;
bool g_bBuilt = false;
bool g_bTrace = false;

void Trace(const char* pszWhat, const char* pszStep, const char* pszNote = nullptr) {
  if (!g_bTrace)
    return;
  char szLine[256];
  const int nLength = std::snprintf(szLine, sizeof(szLine), "statics: %s %s%s%s\n", pszWhat, pszStep,
                                    pszNote != nullptr ? " " : "", pszNote != nullptr ? pszNote : "");
  if (nLength <= 0)
    return;
  DWORD dwWritten = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), szLine,
              static_cast<DWORD>(nLength < static_cast<int>(sizeof(szLine)) ? nLength : sizeof(szLine) - 1),
              &dwWritten, NULL);
}

// Registers the messages of indexes nFirst..nLast (a failed registration
// leaves 0).
void RegisterMessages(int nFirst, int nLast) {
  for (int i = nFirst; i <= nLast; ++i)
    g_nExtMsgIds[i] = ::RegisterWindowMessageA(g_ExtMsgNames[i]);
}

// One step: what it builds and, when something is to be destroyed, the exit
// handler registered right after it. Objects that live in function-local
// statics of their own files register their destructors as they are built;
// their exit handler here only traces, just before that destructor runs.
struct Step {
  const char* pszName;
  void (*pfnBuild)();
  void (*pfnExit)();
};

constexpr Step kSteps[] = {
    {"command-manager holder", [] { g_cmdManagerHolder.Build(); },
     [] {
       Trace("exit", "command-manager holder");
       g_cmdManagerHolder.Destroy();
     }},
    {"resource-manager holder", [] { ResourceManagerHolder::Instance(); },
     [] { Trace("exit", "resource-manager holder"); }},
    {"paint-manager holder", [] { ExtPaintManagerHolderBuild(); },
     [] {
       Trace("exit", "paint-manager holder");
       ExtPaintManagerHolderDestroy();
     }},
    {"glyphs", [] { ExtPmBuiltinGlyph(kExtGlyphDropDown); }, [] { Trace("exit", "glyphs"); }},
    {"messages 0-11", [] { RegisterMessages(kExtMsgPaintInheritedBackground, kExtMsgCreateInplaceEdit); }, nullptr},
    {"sound-player holder", [] { g_soundPlayerHolder.Build(); },
     [] {
       Trace("exit", "sound-player holder");
       g_soundPlayerHolder.Destroy();
     }},
    {"sound-thread gate", [] { g_soundThreadGate.Build(); },
     [] {
       const bool bJoined = g_soundThreadGate.m_object.Close();
       Trace("exit", "sound-thread gate", bJoined ? "(no worker left)" : "(worker still playing: event and lock kept)");
       g_soundThreadGate.Destroy();
     }},
    {"messages 12-19", [] { RegisterMessages(kExtMsgItemCoveringNotification, kExtMsgInplaceEditSelectAll); },
     nullptr},
    {"messages 20", [] { RegisterMessages(kExtMsgPrepareSystemMenu, kExtMsgPrepareSystemMenu); }, nullptr},
    {"cursors", [] { ExtSharedCursorsLoad(); }, nullptr},
    {"messages 21-28", [] { RegisterMessages(kExtMsgQueryFocusChangingEnabled, kExtMsgFindDynamicBarSite); },
     nullptr},
    {"hook-chain registry", [] { ExtHookChainRegistryStartUp(); }, [] { Trace("exit", "hook-chain registry"); }},
    {"messages 29-31", [] { RegisterMessages(kExtMsgTrackButtonMenu, kExtMsgColorChanged); }, nullptr},
    {"menu tracking state", [] { ExtMenuTrackingStateBuild(); },
     [] {
       Trace("exit", "menu tracking state");
       ExtMenuTrackingStateDestroy();
     }},
};

class ExtLibraryStatics {
 public:
  ExtLibraryStatics() {
    char szValue[8];
    g_bTrace = ::GetEnvironmentVariableA("ORVO_GUI_STATICS_TRACE", szValue, sizeof(szValue)) > 0;
    for (const Step& step : kSteps) {
      Trace("start", step.pszName);
      step.pfnBuild();
      if (step.pfnExit != nullptr)
        std::atexit(step.pfnExit);
    }
    g_bBuilt = true;
    std::atexit([] { g_bBuilt = false; });
  }
};

ExtLibraryStatics g_libraryStatics __attribute__((init_priority(101)));

}  // namespace

// Named by the library's link options, so that every program linking the
// library gets this file and its start-up.
extern "C" {
int orvo_gui_library_statics = 0;
}

bool ExtLibraryStaticsBuilt() { return g_bBuilt; }
