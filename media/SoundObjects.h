// DirectSound keeps one device per sound card for the whole process: Wine
// shares it between every DirectSound object, and the last release of an
// object drops the device before taking it out of its list, so an object
// made on another thread at that moment picks up the dying device and
// releases it a second time (a crash, or a failed open). The ring tones of
// both kinds of call and the voice paths of both kinds of call make and
// release objects of their own on different threads: each of them makes
// and releases its DirectSound objects under this one lock.
#ifndef ORVO_MEDIA_SOUNDOBJECTS_H
#define ORVO_MEDIA_SOUNDOBJECTS_H

#include <mutex>

namespace orvo::media {

// Guards the creation and the release of the process's DirectSound objects
// and of the buffers made from them.
std::mutex& SoundObjectsLock();

}  // namespace orvo::media

#endif  // ORVO_MEDIA_SOUNDOBJECTS_H
