// Resource numbers of the calls' sounds.
#ifndef ORVO_RESOURCES_MEDIA_RESOURCE_H
#define ORVO_RESOURCES_MEDIA_RESOURCE_H

// The ring tone: a WAVE resource the ring loop plays while a call waits.
#define IDR_WAVE_RING 105

#endif  // ORVO_RESOURCES_MEDIA_RESOURCE_H
