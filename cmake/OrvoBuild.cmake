# Compiler settings shared by every target of the three configurations.

option(ORVO_WERROR "Treat compiler warnings as errors" OFF)

if(WIN32)
  set(ORVO_WINDOWS ON)
  set(ORVO_NATIVE OFF)
else()
  set(ORVO_WINDOWS OFF)
  set(ORVO_NATIVE ON)
endif()

if(ORVO_NATIVE)
  # ThreadSanitizer cannot share a build with AddressSanitizer: it takes a
  # build folder of its own (tools/configure.sh tsan), without fuzzers.
  option(ORVO_THREAD_SANITIZER "Build with ThreadSanitizer instead of ASan/UBSan" OFF)
  option(ORVO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" ON)
  if(ORVO_THREAD_SANITIZER)
    set(ORVO_SANITIZE OFF CACHE BOOL "" FORCE)
    set(ORVO_FUZZ OFF)
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    option(ORVO_FUZZ "Build libFuzzer targets" ON)
  else()
    set(ORVO_FUZZ OFF)
  endif()
else()
  set(ORVO_SANITIZE OFF)
  set(ORVO_FUZZ OFF)
endif()

# The compiler cache, with its inode cache: the hash of a file it has read
# once is kept by device, inode, size and times, not read again. A unit's
# hit otherwise hashes every header it includes, the 130-160 MB precompiled
# header too: a Windows build whose every unit hit still took 830 s of CPU
# (ccache 4.7, whose default leaves it off), 250 s with it.
find_program(ORVO_CCACHE ccache)
set(ORVO_CCACHE_ENV CCACHE_INODECACHE=true)
if(ORVO_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER env ${ORVO_CCACHE_ENV} ${ORVO_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER env ${ORVO_CCACHE_ENV} ${ORVO_CCACHE})
  # The launcher of units that load a precompiled header: the cache must be
  # told they use one (cmake/OrvoPch.cmake, cmake/OrvoNativePch.cmake).
  set(ORVO_CCACHE_PCH_LAUNCHER env ${ORVO_CCACHE_ENV}
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${ORVO_CCACHE})
endif()

# The targets of every folder of the tree, folder by folder as they were
# added (for the passes that run after every area). GoogleTest's are not
# among them: it keeps flags of its own.
function(orvo_tree_targets out)
  set(all "")
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
    list(APPEND all ${targets})
    get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
    list(FILTER subdirs INCLUDE REGEX "^${CMAKE_SOURCE_DIR}/")
    list(PREPEND dirs ${subdirs})
  endwhile()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Warnings: high everywhere; errors when asked (the test command asks).
add_compile_options(-Wall -Wextra)
if(ORVO_WERROR)
  add_compile_options(-Werror)
endif()

if(ORVO_SANITIZE)
  set(ORVO_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${ORVO_SANITIZER_FLAGS})
  add_link_options(${ORVO_SANITIZER_FLAGS})
endif()

if(ORVO_THREAD_SANITIZER)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The native folders link with lld where clang can use it: a test program
# with the sanitizers' runtime linked in 0.4 s of CPU against GNU ld's 0.8 s,
# and a native folder links some ninety programs. --warn-backrefs keeps GNU
# ld's rule that a library comes after those that use it (lld would
# otherwise accept an order the Windows builds, linked by GNU ld, refuse).
if(ORVO_NATIVE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  find_program(ORVO_NATIVE_LLD ld.lld)
  if(ORVO_NATIVE_LLD)
    add_link_options(-fuse-ld=lld -Wl,--warn-backrefs)
  endif()
endif()

if(ORVO_WINDOWS)
  # Debug information makes MinGW objects several times larger and links slow;
  # the Windows builds are tested under Wine, where no debugger reads it.
  option(ORVO_WINDOWS_DEBUG_INFO "Keep -g in the Windows builds" OFF)
  if(NOT ORVO_WINDOWS_DEBUG_INFO)
    foreach(lang C CXX)
      string(REGEX REPLACE "(^| )-g( |$)" " " CMAKE_${lang}_FLAGS_RELWITHDEBINFO "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
    endforeach()
  endif()
  # Windows 7 API level, ANSI strings (the system's text is the ANSI code page).
  add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0800)
  # Programs run from any folder under Wine and on users' machines without
  # shipping the MinGW runtime DLLs.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # The x86_64 build, whose programs the Windows tests run, can link with
  # lld (GCC's own linker step is swapped for it: see
  # cmake/mingw-lld-wrapper.sh), about four times faster than GNU ld. Off by
  # default: with it, the real-input drag tests of the docking layer stall
  # after the first drops (cause not found yet). The product (i686) keeps
  # GNU ld.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    find_program(ORVO_LLD ld.lld)
    option(ORVO_WINDOWS_LLD "Link the x86_64 Windows build with lld" OFF)
    if(ORVO_WINDOWS_LLD AND ORVO_LLD)
      add_link_options("SHELL:-wrapper ${CMAKE_SOURCE_DIR}/cmake/mingw-lld-wrapper.sh,${ORVO_LLD}")
    endif()
  endif()
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(ORVO_ARCH i686)
    # Doubles in SSE2 registers, as the x86_64 build and the native one
    # compute them. In the x87 unit (GCC's default for i686) a double is
    # kept in 80 bits between operations and rounds otherwise: the grey
    # 0.3 x 200 + 0.5 x 50 + 0.2 x 100 of a disabled icon, truncated to a
    # byte, came out 104 there and 105 in the other builds, so the program
    # users run drew other pixels than the builds that its tests pin. Every
    # processor that runs a current 32-bit Windows has SSE2 (Windows 8
    # requires it), and the voice and video calls need such a machine
    # anyway.
    add_compile_options(-msse2 -mfpmath=sse)
  else()
    set(ORVO_ARCH x86_64)
  endif()
else()
  set(ORVO_ARCH native)
endif()

# orvo_pe_check(<target> <PE32|PE32+>) is done by the tests: see tests/platform.
