# Unity batches: the units of a target compiled ORVO_UNITY at a time, as one
# unit of the build folder that includes them.
#
# Windows builds (cmake/OrvoPch.cmake): the units that take the precompiled
# header. Loading the 130-160 MB header and starting the compiler was most
# of what such a unit cost (a paint unit: 1.5 s of CPU, 0.7 s of it the
# header's load; eight paint units: 23 s of CPU one by one, 6.5 s as one).
#
# Native builds (clang, AddressSanitizer and UBSan at -O2): every C++ unit
# of the tree's targets. There a unit's time went to parsing the standard
# headers and the framework's, not to its own code (net/PacketSplitter.cpp:
# 4.3 of 6.3 s in the front end, 2.9 s of it headers), and to optimising
# the same inline templates anew in each unit. The sanitizers instrument a
# batch as they did its units: the flags are the target's.
#
# The units of a target therefore keep no two helpers of the same name in
# their anonymous namespaces, and no file-scope `using` or macro that would
# change the meaning of the unit after them: a helper every unit needs has
# one definition (gui/core's ExtWndChecks.h, the framework's
# layrect_cast.h). A unit with flags of its own (or marked
# SKIP_UNITY_BUILD_INCLUSION) keeps an object of its own.
# -DORVO_UNITY=0 compiles every unit alone (the way to tell a unit's own
# fault from its batch's).
set(ORVO_UNITY 8 CACHE STRING "Units per unity batch (0: none)")

# Whether UNIT of target T must be compiled alone: it has flags of its own.
function(orvo_unity_alone t unit out)
  set(alone OFF)
  foreach(prop SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_FLAGS COMPILE_DEFINITIONS INCLUDE_DIRECTORIES)
    get_source_file_property(value ${unit} TARGET_DIRECTORY ${t} ${prop})
    if(value)
      set(alone ON)
    endif()
  endforeach()
  set(${out} ${alone} PARENT_SCOPE)
endfunction()

# Target T's UNITS (absolute paths in the source tree), ORVO_UNITY at a time
# in source order, each batch a unit of the build folder that includes them
# by their path in the tree (the tree's root is on the target's include
# path). CMake's own unity build names them by absolute paths, which the
# compiler cache hashes: a clone in another folder would never hit. A batch
# file is rewritten only when its list changes.
function(orvo_unity_batches t units)
  list(LENGTH units count)
  if(count LESS 2 OR NOT ORVO_UNITY GREATER 0)
    return()
  endif()
  set(dir ${CMAKE_BINARY_DIR}/unity/${t})
  set(batches "")
  set(text "")
  set(n 0)
  foreach(unit IN LISTS units)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${unit})
    string(APPEND text "#include \"${rel}\"\n")
    math(EXPR n "${n} + 1")
    math(EXPR last "${n} % ${ORVO_UNITY}")
    if(last EQUAL 0 OR n EQUAL count)
      list(LENGTH batches made)
      set(batch ${dir}/batch_${made}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "// Generated: units of ${t}.\n${text}" @ONLY)
      list(APPEND batches ${batch})
      set(text "")
    endif()
  endforeach()
  set_source_files_properties(${units} TARGET_DIRECTORY ${t} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${t} PRIVATE ${batches})
  target_include_directories(${t} PRIVATE ${CMAKE_SOURCE_DIR})
  # A fixture of a test's anonymous namespace is a base of GoogleTest's
  # classes; GCC warns of that only in an included file, which a batch's
  # units are.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${t} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# The native builds: every target of the tree, its C++ units of the source
# tree. A unit that two targets of one folder share keeps an object of its
# own in each (a source's properties are the folder's: batched for one
# target, it would be batched away from the other).
function(orvo_native_unity_apply)
  orvo_tree_targets(targets)
  set(seen "")
  set(shared "")
  set(with_units "")
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    get_target_property(tdir ${t} SOURCE_DIR)
    foreach(src IN LISTS sources)
      if(NOT src MATCHES "\\.(cpp|cc|cxx)$" OR src MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${tdir} NORMALIZE OUTPUT_VARIABLE abs)
      cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${abs} NORMALIZE in_tree)
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${abs} NORMALIZE in_build)
      if(NOT in_tree OR in_build)
        continue()
      endif()
      if("${tdir}|${abs}" IN_LIST seen)
        list(APPEND shared "${tdir}|${abs}")
      endif()
      list(APPEND seen "${tdir}|${abs}")
      list(APPEND with_units ${t})
      set_property(GLOBAL APPEND PROPERTY ORVO_NATIVE_UNITS_${t} ${abs})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES with_units)
  foreach(t IN LISTS with_units)
    get_target_property(tdir ${t} SOURCE_DIR)
    get_property(all GLOBAL PROPERTY ORVO_NATIVE_UNITS_${t})
    set(units "")
    foreach(unit IN LISTS all)
      orvo_unity_alone(${t} ${unit} alone)
      if(NOT alone AND NOT "${tdir}|${unit}" IN_LIST shared)
        list(APPEND units ${unit})
      endif()
    endforeach()
    orvo_unity_batches(${t} "${units}")
  endforeach()
endfunction()

# After every area: every target of the tree (and before the precompiled
# GoogleTest's pass, which gives the batches its header).
if(ORVO_NATIVE AND ORVO_UNITY GREATER 0)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orvo_native_unity_apply)
endif()
