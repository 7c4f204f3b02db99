# Precompiled headers for the Windows builds.
#
# A unit of the Windows builds spends most of its compile time parsing
# <windows.h> (which brings every x86 intrinsic with it, some 50,000 lines)
# and the standard headers (measured: 5 s of CPU for a framework unit, 3 s
# with them precompiled), and a test unit GoogleTest's on top. One
# precompiled header per build (cmake/pch/orvo_pch.h, target orvo_pch) is put
# in front of every C++ unit that parses Windows' headers, and the same with
# <gtest/gtest.h> (target orvo_test_pch) in front of the units of the test
# programs; targets with C sources keep none (a precompiled header serves one
# language). Every unit of both Windows builds builds and links with them, so
# they are on by default; -DORVO_PCH=OFF builds a folder without them (the
# way to tell a fault of the precompiled header from one of the unit).
#
# ccache caches the precompiled headers themselves, so a fresh clone with a
# warm cache gets the same files back and hits on every unit that uses them;
# it must be told that units use one (sloppiness pch_defines,time_macros),
# which the launcher below does for the compiles of this build only.
option(ORVO_PCH "Precompiled headers in the Windows builds" ON)
# Unity builds (cmake/OrvoUnity.cmake): the units that take the precompiled
# header are compiled ORVO_UNITY at a time, as one unit that includes them.

if(ORVO_WINDOWS AND ORVO_PCH)
  if(ORVO_CCACHE)
    foreach(lang C CXX)
      set(CMAKE_${lang}_COMPILER_LAUNCHER ${ORVO_CCACHE_PCH_LAUNCHER})
    endforeach()
  endif()
  # Where the cross compiler's own headers are: those that only it has are
  # Windows'.
  set(ORVO_MINGW_INCLUDE /usr/${ORVO_TRIPLE}/include)
  add_library(orvo_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/orvo_pch.cpp)
  target_precompile_headers(orvo_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/orvo_pch.h)

  # The C++ units of every target of the tree: ORVO_PCH_UNITS holds
  # "target|unit" pairs.
  function(orvo_pch_collect)
    orvo_tree_targets(targets)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      get_target_property(sources ${t} SOURCES)
      get_target_property(opt_out ${t} ORVO_NO_PCH)
      get_target_property(tdir ${t} SOURCE_DIR)
      if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
         OR t STREQUAL orvo_pch OR opt_out OR sources MATCHES "\\.c(;|$)")
        continue()
      endif()
      foreach(src IN LISTS sources)
        if(src MATCHES "\\.cpp$" AND NOT src MATCHES "^\\$<")
          cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${tdir} NORMALIZE OUTPUT_VARIABLE abs)
          set_property(GLOBAL APPEND PROPERTY ORVO_PCH_UNITS "${t}|${abs}")
        endif()
      endforeach()
    endforeach()
  endfunction()

  # Only the units that parse Windows' headers or GoogleTest's anyway get a
  # precompiled header (cmake/pch/windows_units.py tells them): for a unit of
  # pure code it costs more to load (seconds: it is 100 MB) than the unit's
  # own parsing. A target with none of them keeps none. The units of a test
  # program get the one that holds GoogleTest too (target orvo_test_pch):
  # after Windows', its headers were the largest part of what a test unit
  # parsed. A unit that does not parse Windows' headers gets none, test or
  # not: in front of it they would change what it declares (<jpeglib.h>'s
  # boolean is an int, <rpcndr.h>'s an unsigned char; rpcndr.h defines
  # small, interface, ...).
  function(orvo_pch_apply)
    orvo_pch_collect()
    get_property(pairs GLOBAL PROPERTY ORVO_PCH_UNITS)
    set(units "")
    foreach(pair IN LISTS pairs)
      string(REGEX REPLACE "^[^|]*\\|" "" unit "${pair}")
      list(APPEND units ${unit})
    endforeach()
    list(REMOVE_DUPLICATES units)
    find_package(Python3 COMPONENTS Interpreter)
    if(NOT Python3_Interpreter_FOUND OR NOT units)
      return()
    endif()
    execute_process(
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/pch/windows_units.py
              ${CMAKE_SOURCE_DIR} ${ORVO_MINGW_INCLUDE} ${units}
      OUTPUT_VARIABLE kinds RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(WARNING "cmake/pch/windows_units.py failed: no precompiled headers")
      return()
    endif()
    string(REPLACE "\n" ";" kinds "${kinds}")
    set(windows_units "")
    set(gtest_units "")
    foreach(line IN LISTS kinds)
      if(line MATCHES "^(windows|gtest) (.*)$")
        list(APPEND ${CMAKE_MATCH_1}_units "${CMAKE_MATCH_2}")
      endif()
    endforeach()
    # Which targets are test programs (or their kits): those with a unit
    # that includes GoogleTest.
    set(test_targets "")
    foreach(pair IN LISTS pairs)
      string(REGEX MATCH "^([^|]*)\\|(.*)$" m "${pair}")
      if(CMAKE_MATCH_2 IN_LIST gtest_units)
        list(APPEND test_targets ${CMAKE_MATCH_1})
      endif()
    endforeach()
    # The test programs' own code is compiled for debugging (-Og), the
    # libraries they test as shipped: optimising the tests' units took most
    # of their time (a test of the main window: 10.1 s of CPU at -O2, 5.4 s
    # at -Og, without precompiled headers), and the test units are half of
    # what a Windows build compiles. Their precompiled header stays as it is
    # made (-O2): GCC takes it for -Og units, whose predefined macros are the
    # same, and -Winvalid-pch with -Werror would stop a unit it refused (the
    # whole suite passed on units built so). At -Og GCC warns of "maybe
    # uninitialized" members inside the standard library's own templates
    # (std::function in <regex>), which it proves initialised when it
    # optimises: that warning stays on for the libraries.
    if(test_targets AND TARGET GTest::gtest)
      add_library(orvo_test_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/orvo_pch.cpp)
      target_link_libraries(orvo_test_pch PRIVATE GTest::gtest)
      target_precompile_headers(orvo_test_pch PRIVATE
        ${CMAKE_SOURCE_DIR}/cmake/pch/orvo_pch.h <gtest/gtest.h>)
      list(REMOVE_DUPLICATES test_targets)
      foreach(t IN LISTS test_targets)
        target_compile_options(${t} PRIVATE -Og -Wno-maybe-uninitialized)
      endforeach()
    else()
      set(test_targets "")
    endif()
    set(with_pch "")
    foreach(pair IN LISTS pairs)
      string(REGEX MATCH "^([^|]*)\\|(.*)$" m "${pair}")
      set(t ${CMAKE_MATCH_1})
      set(unit ${CMAKE_MATCH_2})
      if(unit IN_LIST windows_units)
        list(APPEND with_pch ${t})
        # A unit with flags of its own keeps them, alone.
        orvo_unity_alone(${t} ${unit} alone)
        if(NOT alone)
          set_property(GLOBAL APPEND PROPERTY ORVO_BATCH_UNITS_${t} ${unit})
        endif()
      else()
        set_source_files_properties(${unit} TARGET_DIRECTORY ${t} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
    list(REMOVE_DUPLICATES with_pch)
    foreach(t IN LISTS with_pch)
      get_property(units GLOBAL PROPERTY ORVO_BATCH_UNITS_${t})
      orvo_unity_batches(${t} "${units}")
      if(t IN_LIST test_targets)
        set_property(TARGET ${t} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM orvo_test_pch)
      else()
        set_property(TARGET ${t} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM orvo_pch)
      endif()
    endforeach()
  endfunction()
  # After every area: every target of the tree.
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orvo_pch_apply)
endif()
