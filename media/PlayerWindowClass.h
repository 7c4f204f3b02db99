// The window classes of a video player (its wrapper and its picture
// window): the program's instance, an arrow cursor, a white background.
#ifndef ORVO_MEDIA_PLAYERWINDOWCLASS_H
#define ORVO_MEDIA_PLAYERWINDOWCLASS_H

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace orvo::media {

// Registers `name` once per process; true when the class exists afterwards.
bool RegisterPlayerWindowClass(const char* name, WNDPROC procedure);

}  // namespace orvo::media

#endif  // ORVO_MEDIA_PLAYERWINDOWCLASS_H
