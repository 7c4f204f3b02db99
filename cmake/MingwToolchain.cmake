# Cross-compiling for Windows with MinGW-w64 GCC (posix thread model, which
# provides std::thread and std::mutex). Included by the two toolchain files,
# which set CMAKE_SYSTEM_PROCESSOR (i686 or x86_64).
set(CMAKE_SYSTEM_NAME Windows)
set(ORVO_TRIPLE ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)

set(CMAKE_C_COMPILER   ${ORVO_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVO_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${ORVO_TRIPLE}-windres)
set(CMAKE_DLLTOOL      ${ORVO_TRIPLE}-dlltool)

if(DEFINED ENV{ORVO_DEPS})
  set(ORVO_DEPS "$ENV{ORVO_DEPS}" CACHE PATH "cross-built third-party libraries")
else()
  set(ORVO_DEPS /opt/orvo5-deps CACHE PATH "cross-built third-party libraries")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${ORVO_TRIPLE} ${ORVO_DEPS}/${ORVO_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
