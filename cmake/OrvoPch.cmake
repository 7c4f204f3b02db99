# Precompiled headers for the Windows builds.
#
# A unit of the Windows builds spends most of its compile time parsing
# <windows.h> and the standard headers (measured: 15 s of CPU for a framework
# unit, 6 s with them precompiled). One precompiled header per build
# (cmake/pch/orvo_pch.h, target orvo_pch) is put in front of every C++ unit
# that parses them (most do, through the framework's headers); targets with C
# sources keep none (a precompiled header serves one language). It is off
# until every unit of both Windows builds has been seen to build with it:
# -DORVO_PCH=ON turns it on for a build folder.
#
# ccache caches the precompiled header itself, so a fresh clone with a warm
# cache gets the same file back and hits on every unit that uses it; it must
# be told that units use one (sloppiness pch_defines,time_macros), which the
# launcher below does for the compiles of this build only.
option(ORVO_PCH "Precompiled headers in the Windows builds" OFF)

if(ORVO_WINDOWS AND ORVO_PCH)
  if(ORVO_CCACHE)
    foreach(lang C CXX)
      set(CMAKE_${lang}_COMPILER_LAUNCHER env
          CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
          ${ORVO_CCACHE})
    endforeach()
  endif()
  # Where the cross compiler's own headers are: those that only it has are
  # Windows'.
  set(ORVO_MINGW_INCLUDE /usr/${ORVO_TRIPLE}/include)
  add_library(orvo_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/orvo_pch.cpp)
  target_precompile_headers(orvo_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/orvo_pch.h)

  # The C++ units of every target of the tree: ORVO_PCH_UNITS holds
  # "target|unit" pairs.
  function(orvo_pch_collect dir)
    get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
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
    get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
      # GoogleTest keeps flags of its own.
      if(sub MATCHES "^${CMAKE_SOURCE_DIR}/")
        orvo_pch_collect(${sub})
      endif()
    endforeach()
  endfunction()

  # Only the units that parse Windows' headers anyway get the precompiled
  # header (cmake/pch/windows_units.py tells them): for a unit of pure code it
  # costs more to load (seconds: it is 100 MB) than the unit's own parsing.
  # A target with none of them keeps none.
  function(orvo_pch_apply)
    orvo_pch_collect(${CMAKE_SOURCE_DIR})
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
      OUTPUT_VARIABLE windows_units RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(WARNING "cmake/pch/windows_units.py failed: no precompiled headers")
      return()
    endif()
    string(REPLACE "\n" ";" windows_units "${windows_units}")
    set(with_pch "")
    foreach(pair IN LISTS pairs)
      string(REGEX MATCH "^([^|]*)\\|(.*)$" m "${pair}")
      set(t ${CMAKE_MATCH_1})
      set(unit ${CMAKE_MATCH_2})
      if(unit IN_LIST windows_units)
        list(APPEND with_pch ${t})
      else()
        set_source_files_properties(${unit} TARGET_DIRECTORY ${t} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
    list(REMOVE_DUPLICATES with_pch)
    foreach(t IN LISTS with_pch)
      set_property(TARGET ${t} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM orvo_pch)
    endforeach()
  endfunction()
  # After every area: every target of the tree.
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orvo_pch_apply)
endif()
