// The control-bar metrics the looks answer: the bars keep their own
// defaults in every look.
#include "ExtPaintManager.h"

// Answers size and frame queries with fixed neutral values, using neither the arguments nor any
// state of the manager.
int CExtPaintManager::Bar_FrameWidthHorz(CObject*, LPARAM) { return -1; }
int CExtPaintManager::Bar_FrameWidthVert(CObject*, LPARAM) { return -1; }
int CExtPaintManager::Bar_SideCaptionWidth(CObject*, LPARAM) { return -1; }
int CExtPaintManager::Bar_CaptionHeight(CObject*, LPARAM) { return -1; }
// The rectangle stays as the caller passed it, so false means there is no result to read from it.
bool CExtPaintManager::Bar_QueryBorders(CObject*, RECT&, LPARAM) { return false; }
// With no return value to signal a default, the margins are overwritten with zeros.
void CExtPaintManager::GetBarCaptionTextMargins(RECT& rcMargins, CObject*, LPARAM) { rcMargins = RECT{0, 0, 0, 0}; }
bool CExtPaintManager::FrameNcCalcSize(RECT&, CWnd*, CObject*, LPARAM) { return false; }
bool CExtPaintManager::RepositionNcAreaButton(RECT&, const RECT&, CObject*, CObject*, LPARAM) { return false; }
void CExtPaintManager::PaintNcSplitter(CDC&, const RECT&, bool, CObject*, LPARAM) {}
void CExtPaintManager::OnPaintSessionComplete(CObject*, LPARAM) {}
