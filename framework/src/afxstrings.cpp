// The framework's standard string table: the idle and help-mode prompts,
// the system-command prompts with their tips, and the prompts of the
// standard commands. CString::LoadString answers them when the program's
// own resources do not hold the id (a static framework carries no resource
// section of its own, and a second string table would collide with the
// program's blocks, e.g. its AFX_IDS_APP_TITLE beside AFX_IDS_IDLEMESSAGE).
// The part after "\n" is the tool tip.
#include "afx.h"

namespace {

struct StandardString {
  UINT nID;
  LPCTSTR lpszText;
};

// Sorted by id.
const StandardString kStandardStrings[] = {
    {0xE001, "Ready"},                                          // AFX_IDS_IDLEMESSAGE
    {0xE002, "Select an object on which to get Help"},          // AFX_IDS_HELPMODEMESSAGE
    {0xE100, "Create a new document\nNew"},                     // ID_FILE_NEW
    {0xE101, "Open an existing document\nOpen"},                // ID_FILE_OPEN
    {0xE102, "Close the active document\nClose"},               // ID_FILE_CLOSE
    {0xE103, "Save the active document\nSave"},                 // ID_FILE_SAVE
    {0xE104, "Save the active document with a new name\nSave As"},  // ID_FILE_SAVE_AS
    {0xE110, "Open this document"},                             // ID_FILE_MRU_FILE1 .. 16
    {0xE111, "Open this document"},
    {0xE112, "Open this document"},
    {0xE113, "Open this document"},
    {0xE114, "Open this document"},
    {0xE115, "Open this document"},
    {0xE116, "Open this document"},
    {0xE117, "Open this document"},
    {0xE118, "Open this document"},
    {0xE119, "Open this document"},
    {0xE11A, "Open this document"},
    {0xE11B, "Open this document"},
    {0xE11C, "Open this document"},
    {0xE11D, "Open this document"},
    {0xE11E, "Open this document"},
    {0xE11F, "Open this document"},
    {0xE120, "Erase the selection\nErase"},                     // ID_EDIT_CLEAR
    {0xE121, "Erase everything\nErase All"},                    // ID_EDIT_CLEAR_ALL
    {0xE122, "Copy the selection and put it on the Clipboard\nCopy"},  // ID_EDIT_COPY
    {0xE123, "Cut the selection and put it on the Clipboard\nCut"},    // ID_EDIT_CUT
    {0xE124, "Find the specified text\nFind"},                  // ID_EDIT_FIND
    {0xE125, "Insert Clipboard contents\nPaste"},               // ID_EDIT_PASTE
    {0xE126, "Insert Clipboard contents and a link to its source\nPaste Link"},  // ID_EDIT_PASTE_LINK
    {0xE127, "Insert Clipboard contents with options\nPaste Special"},           // ID_EDIT_PASTE_SPECIAL
    {0xE128, "Repeat the last action\nRepeat"},                 // ID_EDIT_REPEAT
    {0xE129, "Replace specific text with different text\nReplace"},  // ID_EDIT_REPLACE
    {0xE12A, "Select the entire document\nSelect All"},         // ID_EDIT_SELECT_ALL
    {0xE12B, "Undo the last action\nUndo"},                     // ID_EDIT_UNDO
    {0xE12C, "Redo the previously undone action\nRedo"},        // ID_EDIT_REDO
    {0xE130, "Open another window for the active document\nNew Window"},  // ID_WINDOW_NEW
    {0xE131, "Arrange icons at the bottom of the window\nArrange Icons"}, // ID_WINDOW_ARRANGE
    {0xE132, "Arrange windows so they overlap\nCascade Windows"},         // ID_WINDOW_CASCADE
    {0xE133, "Arrange windows as non-overlapping tiles\nTile Windows"},   // ID_WINDOW_TILE_HORZ
    {0xE134, "Arrange windows as non-overlapping tiles\nTile Windows"},   // ID_WINDOW_TILE_VERT
    {0xE135, "Split the active window into panes\nSplit"},      // ID_WINDOW_SPLIT
    {0xE140, "Display program information, version number and copyright\nAbout"},  // ID_APP_ABOUT
    {0xE141, "Quit the application; prompts to save documents\nExit"},             // ID_APP_EXIT
    {0xE145, "Display help for clicked on buttons, menus and windows\nHelp"},      // ID_CONTEXT_HELP
    {0xE146, "Display help for current task or command\nHelp"}, // ID_HELP
    {0xE150, "Switch to the next window pane\nNext Pane"},      // ID_NEXT_PANE
    {0xE151, "Switch back to the previous window pane\nPrevious Pane"},  // ID_PREV_PANE
    {0xEF00, "Change the window size\nSize"},                   // AFX_IDS_SCSIZE
    {0xEF01, "Change the window position\nMove"},               // AFX_IDS_SCMOVE
    {0xEF02, "Reduce the window to an icon\nMinimize"},         // AFX_IDS_SCMINIMIZE
    {0xEF03, "Enlarge the window to full size\nMaximize"},      // AFX_IDS_SCMAXIMIZE
    {0xEF04, "Switch to the next document window\nNext Window"},          // AFX_IDS_SCNEXTWINDOW
    {0xEF05, "Switch to the previous document window\nPrevious Window"},  // AFX_IDS_SCPREVWINDOW
    {0xEF06, "Close the active window and prompts to save the documents\nClose"},  // AFX_IDS_SCCLOSE
    {0xEF12, "Restore the window to normal size\nRestore"},     // AFX_IDS_SCRESTORE
    {0xEF13, "Activate Task List\nTask List"},                  // AFX_IDS_SCTASKLIST
    {0xEF1F, "Activate this window"},                           // AFX_IDS_MDICHILD
};

}  // namespace

LPCTSTR AFXAPI AfxGetStandardString(UINT nID) {
  std::size_t lo = 0, hi = sizeof kStandardStrings / sizeof kStandardStrings[0];
  while (lo < hi) {
    std::size_t mid = lo + (hi - lo) / 2;
    if (kStandardStrings[mid].nID == nID) return kStandardStrings[mid].lpszText;
    if (kStandardStrings[mid].nID < nID) lo = mid + 1; else hi = mid;
  }
  return NULL;
}
