// The library's modal loops (a bar's drag, a splitter's or a floating
// frame's resize, a toolbar's help mode) look at each message before they
// decide on it: a peek that leaves it queued. What they do not take for
// themselves they hand on with ExtPumpSeenMessage, which takes exactly the
// message looked at, never whatever is first in the queue by then: input
// that came after the look (Wine reads it from the display in the very next
// peek) comes before a timer's or a paint's message, and a pump that took
// the first message would hand a key or a button past the loop's own rules
// (Escape would not cancel, a click would run its command instead of the
// loop's answer).
#ifndef ORVO_GUI_EXTSEENMESSAGE_H
#define ORVO_GUI_EXTSEENMESSAGE_H

#ifndef _WIN32
#error "ExtSeenMessage.h is for the Windows builds"
#endif

#include <windows.h>

// Takes the message a loop looked at (same window, same message) and hands
// it to the thread's filters (PreTranslateMessage, accelerators, dialog
// keys), as the thread's own pump does, then to its window. False when it
// was WM_QUIT: the quit is taken and posted again, with its exit code, for
// the loop that owns the thread, and the caller's loop ends. True
// otherwise, also when the message has gone meanwhile (its window
// destroyed, a paint validated): the loop looks again.
bool ExtPumpSeenMessage(const MSG& seen);

#endif  // ORVO_GUI_EXTSEENMESSAGE_H
