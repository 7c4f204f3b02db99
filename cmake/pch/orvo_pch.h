// The headers that nearly every unit of the Windows builds parses: Windows'
// own (several hundred thousand lines) and the standard library's most used.
// Compiled once per build (cmake/OrvoPch.cmake) and put in front of every
// unit; parsing them was most of a unit's compile time.
//
// The order is the one the sources keep: NOMINMAX as the framework defines
// it (afxwintypes.h), and winsock2.h before windows.h.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>
