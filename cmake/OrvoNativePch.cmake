# GoogleTest precompiled for the test programs of the native builds.
#
# A test unit of the native build (clang, AddressSanitizer and UBSan at -O2)
# spent more than half of its compile time on <gtest/gtest.h>: parsing it,
# and instantiating and optimising its templates anew in every unit. The
# header is therefore compiled once per build folder (with the templates it
# uses instantiated: -fpch-instantiate-templates) and loaded by every C++
# unit of the targets that link GoogleTest or the test kit. The fuzzers keep
# none (their flags differ).
#
# CMake's own precompiled headers are not used: clang records in the file
# the paths of the files it came from and of the folder it ran in, and CMake
# makes it from files of the build folder. A header the compiler cache hands
# to a second clone would then name the first clone's files, and stop that
# clone's build once the first is gone; a header made anew in each folder
# differs in those paths, and no unit of another clone would hit. Here it is
# made from GoogleTest's files only, in /, to standard output
# (cmake/pch/make_gtest_pch.sh): the same bytes in every folder. Its main
# file is GoogleTest's gtest_prod.h (a few macros, which gtest.h includes
# anyway), and gtest.h comes in by -include: found on the system include
# path it counts as a system header, as it does in the units (a main file
# never does, and -Werror would then stop the units at warnings inside
# GoogleTest's own templates).
#
# The compiler cache must be told that the units use one (sloppiness
# pch_defines,time_macros), which the targets' launcher does for them only.
# Clang refuses a precompiled header made with other language options,
# macros or sanitizers, so a difference between the header's flags and a
# unit's stops the build rather than compiling it wrongly.
# -DORVO_NATIVE_PCH=OFF builds a folder without it.
option(ORVO_NATIVE_PCH "GoogleTest precompiled for the native test programs" ON)

if(ORVO_NATIVE AND ORVO_NATIVE_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"
   AND TARGET GTest::gtest)
  set(ORVO_GTEST_PCH ${CMAKE_BINARY_DIR}/pch/gtest.pch)
  set(orvo_gtest_include ${ORVO_GTEST_SRC}/googletest/include/gtest)

  # The flags of a test unit: a target never built, made here (it takes the
  # top folder's options) and linking GoogleTest as the tests do (its macros
  # and include folders).
  add_library(orvo_gtest_pch_flags OBJECT EXCLUDE_FROM_ALL
    ${CMAKE_SOURCE_DIR}/cmake/pch/gtest_pch_flags.cpp)
  target_link_libraries(orvo_gtest_pch_flags PRIVATE GTest::gtest)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" orvo_config)
  separate_arguments(orvo_pch_flags UNIX_COMMAND
    "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${orvo_config}}")
  set(orvo_ref orvo_gtest_pch_flags)
  set(orvo_defs "$<TARGET_PROPERTY:${orvo_ref},COMPILE_DEFINITIONS>")
  set(orvo_dirs "$<TARGET_PROPERTY:${orvo_ref},INCLUDE_DIRECTORIES>")
  # The compiler and its arguments (tests/tools/gtest_pch_test.sh runs them
  # too).
  set(ORVO_GTEST_PCH_COMMAND
    ${CMAKE_CXX_COMPILER} ${orvo_pch_flags}
    "$<TARGET_PROPERTY:${orvo_ref},COMPILE_OPTIONS>"
    "$<$<BOOL:${orvo_defs}>:-D$<JOIN:${orvo_defs},$<SEMICOLON>-D>>"
    "$<$<BOOL:${orvo_dirs}>:-isystem$<SEMICOLON>$<JOIN:${orvo_dirs},$<SEMICOLON>-isystem$<SEMICOLON>>>"
    ${CMAKE_CXX${CMAKE_CXX_STANDARD}_STANDARD_COMPILE_OPTION}
    -Xclang -fno-pch-timestamp -fpch-instantiate-templates
    -x c++-header ${orvo_gtest_include}/gtest_prod.h -include gtest/gtest.h)
  add_custom_command(OUTPUT ${ORVO_GTEST_PCH}
    COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/pch/make_gtest_pch.sh
            ${ORVO_GTEST_PCH} ${ORVO_GTEST_PCH}.d ${ORVO_GTEST_PCH_COMMAND}
    DEPENDS ${CMAKE_SOURCE_DIR}/cmake/pch/make_gtest_pch.sh ${CMAKE_CXX_COMPILER}
            ${orvo_gtest_include}/gtest.h
    DEPFILE ${ORVO_GTEST_PCH}.d
    COMMENT "Precompiling GoogleTest for the test programs"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(orvo_gtest_pch DEPENDS ${ORVO_GTEST_PCH})

  # Every target of the tree that links GoogleTest or the test kit and has
  # no compile options of its own (a fuzzer that links the test kit is
  # compiled with -fsanitize=fuzzer, which the header is not).
  function(orvo_native_pch_targets out)
    orvo_tree_targets(targets)
    get_target_property(ref_options orvo_gtest_pch_flags COMPILE_OPTIONS)
    set(found "")
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      get_target_property(libs ${t} LINK_LIBRARIES)
      get_target_property(options ${t} COMPILE_OPTIONS)
      if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$"
         OR t STREQUAL orvo_gtest_pch_flags OR NOT libs
         OR NOT "${options}" STREQUAL "${ref_options}")
        continue()
      endif()
      foreach(lib IN ITEMS GTest::gtest GTest::gtest_main GTest::gmock orvo_test_support)
        if(lib IN_LIST libs)
          list(APPEND found ${t})
          break()
        endif()
      endforeach()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
  endfunction()

  function(orvo_native_pch_apply)
    orvo_native_pch_targets(targets)
    foreach(t IN LISTS targets)
      target_compile_options(${t} PRIVATE
        "$<$<COMPILE_LANGUAGE:CXX>:-include-pch>" "$<$<COMPILE_LANGUAGE:CXX>:${ORVO_GTEST_PCH}>")
      add_dependencies(${t} orvo_gtest_pch)
      # A unit is compiled again when the header is made again (a new
      # compiler, new flags).
      get_target_property(sources ${t} SOURCES)
      foreach(src IN LISTS sources)
        if(src MATCHES "\\.(cpp|cc|cxx)$" AND NOT src MATCHES "^\\$<")
          set_property(SOURCE ${src} TARGET_DIRECTORY ${t} APPEND PROPERTY OBJECT_DEPENDS ${ORVO_GTEST_PCH})
        endif()
      endforeach()
      if(ORVO_CCACHE)
        set_property(TARGET ${t} PROPERTY CXX_COMPILER_LAUNCHER ${ORVO_CCACHE_PCH_LAUNCHER})
      endif()
    endforeach()
  endfunction()
  # After every area: every target of the tree.
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL orvo_native_pch_apply)
endif()
