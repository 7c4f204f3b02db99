// Winsock 2 must come before <windows.h> (which would bring the old
// winsock.h): every network header of the Windows shell includes this first.
#ifndef ORVO_NET_NETSOCKETS_H
#define ORVO_NET_NETSOCKETS_H

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#endif

#endif  // ORVO_NET_NETSOCKETS_H
