# Test helpers shared by every area.
#
# orvo_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...]
#               [NATIVE_ONLY | WINDOWS_ONLY] [GUI] [TIMEOUT s] [ENV k=v ...])
#   One GoogleTest program, one CTest test. Labels are added for the
#   configuration: "native" in the Linux build, "wine" in the Windows builds,
#   and "gui" for tests that open windows. Each test runs in a folder of its
#   own under <build>/test-output/<name>, where it may write what it produces;
#   ORVO_TEST_DATA names tests/data in a form the program can open.
#   The label "threads" marks the tests of classes that own threads: the
#   target thread_tests builds just them, and the ThreadSanitizer build
#   (tools/configure.sh tsan) runs just them (ctest -L threads).
#
# orvo_add_fuzzer(<name> SOURCES ... [LIBS ...] SEEDS <dir> [SECONDS n])
#   A fuzz entry point (LLVMFuzzerTestOneInput). In the clang native build it
#   is a libFuzzer program with two tests: <name>_seeds replays every seed
#   file and <name>_fuzz fuzzes for a few seconds from a copy of the seeds.
#   Elsewhere it is linked with a replay driver and only the seeds run.
#
# Slots. Every test of a Windows build runs in a slot of its own: CTest hands
# it one of the resource "wineslot" (its resource allocation, active in every
# ctest run of the build folder: its resource file is written at the start of each
# run, one slot per processor or ORVO_WINE_SLOTS), and tools/wine-run.sh
# gives every program of the test that slot's Wine prefix, wine server, HOME
# and Xvfb display. Window tests therefore run side by side like the others,
# and nothing a test does to its prefix (registry keys, named mutexes, the
# temporary folder) or to its screen (windows on top, the pointer, the keys
# of xdotool) reaches another test: neither a display lock nor RUN_SERIAL is
# needed for them, and a RESOURCE_LOCK names only what is shared across
# slots. The real-input scripts on LAB and the menu bar (xdotool through
# Wine's virtual desktop, each in its own slot; orvo_real_input_test) also
# take one of the resource "realinput": two lanes where there are four
# slots or more, else one (ORVO_REAL_INPUT_LANES sets it), since many of
# them side by side on a busy machine ran past their watchdogs. Run ctest
# from the build folder (not a subfolder) to get slots.
#
# Tests written before the slots, which ask for the display lock
# (RESOURCE_LOCK orvo_display) or to run alone (RUN_SERIAL), keep what they
# had: no slot, the build folder's own prefix, server and display, which
# their scripts may read from the folder (xvfb.display); the lock keeps them
# one at a time there while the slotted tests run beside them.
#
# Order. CTest starts the longest tests first, from the times of the folder's
# previous run (Testing/Temporary/CTestCostData.txt); a folder without them
# (a fresh clone) takes the times of cmake/test-costs.txt, a table of the
# seconds of a whole run (tools/test-costs.sh writes it anew from a folder's
# cost data).

set(ORVO_TEST_OUTPUT ${CMAKE_BINARY_DIR}/test-output)
file(MAKE_DIRECTORY ${ORVO_TEST_OUTPUT})

if(ORVO_WINDOWS)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_SOURCE_DIR}/tools/wine-run.sh --build ${CMAKE_BINARY_DIR} --arch ${ORVO_ARCH})
endif()

# GoogleTest from Debian's source package, built by whichever compiler this
# configuration uses.
set(ORVO_GTEST_SRC /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${ORVO_GTEST_SRC} ${CMAKE_BINARY_DIR}/_googletest EXCLUDE_FROM_ALL SYSTEM)
# In the native folders GoogleTest's own libraries are compiled without
# optimisation: they are not under test, and gtest-all.cc alone, at -O2
# with AddressSanitizer and UBSan, took 46 s of CPU (the largest unit of
# the folder; gmock-all.cc 13 s); at -O0 without them 6 s. The templates
# that the tests instantiate (the assertions, the matchers, the printers)
# are compiled in the tests' own units with the tests' flags, and every
# heap block is still watched: the allocator and its checks are the
# sanitizer's runtime, whatever unit calls it. ThreadSanitizer keeps its
# instrumentation in them (it must see the library's locks and threads to
# judge the tests' own).
if(ORVO_NATIVE)
  set(orvo_gtest_options -O0)
  if(ORVO_SANITIZE)
    list(APPEND orvo_gtest_options -fno-sanitize=all)
  endif()
  foreach(t gtest gtest_main gmock gmock_main)
    target_compile_options(${t} PRIVATE ${orvo_gtest_options})
  endforeach()
endif()

# The tests of the current folder that run in the build folder's own place
# rather than in a slot (see "Slots" above), noted in the global property
# ORVO_UNSLOTTED_TESTS for cmake/test-slots, and the slotted tests behind
# each shared lock (ORVO_LOCKED_BY_<lock>, the locks in ORVO_TEST_LOCKS),
# whose order cmake/test-slots sets by the whole chain. Test properties are visible only
# in the folder that added the test, so the helpers below that add or time a
# test schedule this once per folder, at the end of the folder, when every
# set_tests_properties of it has run.
function(orvo_note_unslotted_tests)
  get_directory_property(tests TESTS)
  foreach(t IN LISTS tests)
    get_test_property(${t} RESOURCE_LOCK locks)
    get_test_property(${t} RUN_SERIAL serial)
    if(serial OR "orvo_display" IN_LIST locks)
      set_property(GLOBAL APPEND PROPERTY ORVO_UNSLOTTED_TESTS ${t})
    elseif(locks)
      # The tests behind each shared lock, for their order (cmake/test-slots).
      foreach(lock IN LISTS locks)
        set_property(GLOBAL APPEND PROPERTY ORVO_TEST_LOCKS ${lock})
        set_property(GLOBAL APPEND PROPERTY ORVO_LOCKED_BY_${lock} ${t})
      endforeach()
    endif()
  endforeach()
endfunction()
function(orvo_watch_test_folder)
  get_directory_property(watched ORVO_TEST_FOLDER_WATCHED)
  if(NOT watched)
    set_directory_properties(PROPERTIES ORVO_TEST_FOLDER_WATCHED 1)
    cmake_language(DEFER CALL orvo_note_unslotted_tests)
  endif()
endfunction()

# The tests of the program's fixed web port (90: the resident program's
# web server, the run command's programs) run each in a network of its own
# where this machine can make one (root; tools/own-network.sh), so that
# they run side by side like the others; elsewhere they take turns (the
# lock orvo_web_port). A test adds ${ORVO_OWN_NETWORK} before its command
# and calls orvo_web_port_test(<name>) after add_test.
execute_process(COMMAND unshare --net true RESULT_VARIABLE orvo_unshare_rc OUTPUT_QUIET ERROR_QUIET)
if(orvo_unshare_rc EQUAL 0)
  set(ORVO_OWN_NETWORK bash ${CMAKE_SOURCE_DIR}/tools/own-network.sh)
else()
  set(ORVO_OWN_NETWORK "")
endif()
function(orvo_web_port_test name)
  if(NOT ORVO_OWN_NETWORK)
    set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK orvo_web_port)
  endif()
endfunction()

# Path of a source-tree folder as the test program sees it: Wine maps Z: to /.
function(orvo_program_path out path)
  if(ORVO_WINDOWS)
    set(${out} "Z:${path}" PARENT_SCOPE)
  else()
    set(${out} "${path}" PARENT_SCOPE)
  endif()
endfunction()

function(orvo_test_labels out gui)
  if(ORVO_WINDOWS)
    set(l wine)
  else()
    set(l native)
  endif()
  if(gui)
    list(APPEND l gui)
  endif()
  set(${out} ${l} PARENT_SCOPE)
endfunction()

# The budget of a test's own watchdog (tools/wine-run.sh and the scripts'
# tests/support/guard.sh): far enough below CTest's time-out that the test
# can still say what it saw and end its processes before CTest kills it.
function(orvo_watchdog_seconds out timeout)
  math(EXPR margin "${timeout} / 10")
  if(margin LESS 15)
    set(margin 15)
  endif()
  math(EXPR seconds "${timeout} - ${margin}")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# Sets a test's time-out and its watchdog's budget below it (for tests
# added with add_test).
function(orvo_test_timeout name timeout)
  orvo_watch_test_folder()
  orvo_watchdog_seconds(watchdog ${timeout})
  set_property(TEST ${name} PROPERTY TIMEOUT ${timeout})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "ORVO_WATCHDOG_SECONDS=${watchdog}")
endfunction()

# orvo_real_input_test(<name> SCRIPT <script in this folder> PROGRAM <program>
#                      [ARGS ...] TIMEOUT <s>)
#   A script that drives a program with real input (xdotool through Wine's
#   virtual desktop), run as `bash SCRIPT wine-run.sh BUILD ARCH PROGRAM
#   ARGS...`. Such tests take a "realinput" lane beside their slot (see
#   "Slots" above): a few of them side by side, never all at once.
function(orvo_real_input_test name)
  cmake_parse_arguments(PARSE_ARGV 1 R "" "SCRIPT;PROGRAM;TIMEOUT" "ARGS")
  add_test(NAME ${name}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${R_SCRIPT} ${CMAKE_SOURCE_DIR}/tools/wine-run.sh
            ${CMAKE_BINARY_DIR} ${ORVO_ARCH} ${R_PROGRAM} ${R_ARGS})
  set_tests_properties(${name} PROPERTIES LABELS "wine;gui;real-input")
  set_property(GLOBAL APPEND PROPERTY ORVO_REAL_INPUT_TESTS ${name})
  orvo_test_timeout(${name} ${R_TIMEOUT})
endfunction()

function(orvo_add_test name)
  cmake_parse_arguments(T "NATIVE_ONLY;WINDOWS_ONLY;GUI" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  if(T_NATIVE_ONLY AND ORVO_WINDOWS)
    return()
  endif()
  if(T_WINDOWS_ONLY AND NOT ORVO_WINDOWS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE orvo_test_support ${T_LIBS} GTest::gmock GTest::gtest_main)
  if("threads" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY ORVO_THREAD_TESTS ${name})
  endif()
  set(dir ${ORVO_TEST_OUTPUT}/${name})
  file(MAKE_DIRECTORY ${dir})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${dir})
  orvo_watch_test_folder()
  orvo_test_labels(labels "${T_GUI}")
  orvo_program_path(data ${CMAKE_SOURCE_DIR}/tests/data)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  orvo_watchdog_seconds(watchdog ${T_TIMEOUT})
  set_tests_properties(${name} PROPERTIES
    LABELS "${labels};${T_LABELS}"
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "ORVO_TEST_DATA=${data};ORVO_WATCHDOG_SECONDS=${watchdog};${T_ENV}")
endfunction()

function(orvo_add_fuzzer name)
  cmake_parse_arguments(F "" "SEEDS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 5)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  orvo_watch_test_folder()
  orvo_test_labels(labels OFF)
  if(ORVO_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_test(NAME ${name}_seeds COMMAND ${name} -runs=0 ${F_SEEDS})
    set(corpus ${ORVO_TEST_OUTPUT}/${name}_corpus)
    add_test(NAME ${name}_fuzz
      COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}> -DSEEDS=${F_SEEDS}
              -DCORPUS=${corpus} -DSECONDS=${F_SECONDS}
              -P ${CMAKE_SOURCE_DIR}/cmake/RunFuzzer.cmake)
    set_tests_properties(${name}_fuzz PROPERTIES LABELS "${labels};fuzz" TIMEOUT 120)
  else()
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/fuzz_replay_main.cpp)
    orvo_program_path(seeds ${F_SEEDS})
    add_test(NAME ${name}_seeds COMMAND ${name} ${seeds})
  endif()
  set_tests_properties(${name}_seeds PROPERTIES LABELS "${labels};fuzz" TIMEOUT 120)
endfunction()

# The smoke set of the i686 build (label i686-smoke): what of the product
# runs where 32-bit code runs only through an emulator (tools/test.sh runs
# the set there; where the kernel runs 32-bit code the whole suite runs on
# the i686 build anyway, without these cut-down copies of its tests: label
# smoke-subset). Only the i686 build has it.
#   orvo_i686_smoke(<name> [TIMEOUT s] [GUI] COMMAND ...)
#     a test of the set, e.g. a test program with a GoogleTest filter; it
#     runs in <build>/test-output/<name>
function(orvo_i686_smoke name)
  if(NOT ORVO_ARCH STREQUAL "i686")
    return()
  endif()
  cmake_parse_arguments(S "GUI" "TIMEOUT" "COMMAND" ${ARGN})
  if(NOT S_TIMEOUT)
    set(S_TIMEOUT 300)
  endif()
  set(dir ${ORVO_TEST_OUTPUT}/${name})
  file(MAKE_DIRECTORY ${dir})
  # The set's program is built with the deliverables (see the target
  # "deliverables" in the top CMakeLists.txt).
  list(GET S_COMMAND 0 program)
  set_property(GLOBAL APPEND PROPERTY ORVO_SMOKE_PROGRAMS ${program})
  add_test(NAME ${name} COMMAND ${S_COMMAND} WORKING_DIRECTORY ${dir})
  orvo_test_labels(labels "${S_GUI}")
  orvo_program_path(data ${CMAKE_SOURCE_DIR}/tests/data)
  set_tests_properties(${name} PROPERTIES LABELS "${labels};i686-smoke;smoke-subset"
                                          ENVIRONMENT "ORVO_TEST_DATA=${data}")
  orvo_test_timeout(${name} ${S_TIMEOUT})
endfunction()

# The smoke set of the i686 build in an emulated machine whose kernel runs
# 32-bit code (label i686-vm-smoke, tools/vm-i686.sh): one test of each main
# road of the product (the console host's login, a web-server request, a
# relayed request, the framework's windows, G.729, a hand-over window, an
# add-on). Called in the folder that adds the tests (CMake sets a test's
# properties only there); only the i686 build has it. A test's program of
# the same name, and the PROGRAMS named, are built by the target "vm_smoke"
# (with the deliverables).
#   orvo_vm_smoke(<test>... [PROGRAMS <target>...])
function(orvo_vm_smoke)
  if(NOT ORVO_ARCH STREQUAL "i686")
    return()
  endif()
  cmake_parse_arguments(V "" "" "PROGRAMS" ${ARGN})
  foreach(name IN LISTS V_UNPARSED_ARGUMENTS)
    set_property(TEST ${name} APPEND PROPERTY LABELS i686-vm-smoke)
    set_property(GLOBAL APPEND PROPERTY ORVO_VM_SMOKE_PROGRAMS ${name})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ORVO_VM_SMOKE_PROGRAMS ${V_PROGRAMS})
endfunction()

# The slots' resource spec, written by ctest itself at the start of each run
# of a Windows build folder (so that the count follows the machine the run
# has, taskset included): one slot per processor, or ORVO_WINE_SLOTS.
if(ORVO_WINDOWS)
  set(ORVO_WINE_SLOTS_SPEC ${CMAKE_BINARY_DIR}/cmake/test-slots/spec.cmake)
  file(WRITE ${ORVO_WINE_SLOTS_SPEC} [=[
# Written by cmake/OrvoTesting.cmake; run by ctest before it reads the tests.
if(DEFINED ENV{ORVO_WINE_SLOTS} AND "$ENV{ORVO_WINE_SLOTS}" MATCHES "^[1-9][0-9]*$")
  set(orvo_slots $ENV{ORVO_WINE_SLOTS})
else()
  execute_process(COMMAND nproc OUTPUT_VARIABLE orvo_slots OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT orvo_slots MATCHES "^[1-9][0-9]*$")
    set(orvo_slots 2)
  endif()
endif()
if(DEFINED ENV{ORVO_REAL_INPUT_LANES} AND "$ENV{ORVO_REAL_INPUT_LANES}" MATCHES "^[1-9][0-9]*$")
  set(orvo_lanes $ENV{ORVO_REAL_INPUT_LANES})
elseif(orvo_slots GREATER_EQUAL 4)
  set(orvo_lanes 2)
else()
  set(orvo_lanes 1)
endif()
function(orvo_resource_ids out count)
  set(ids "")
  foreach(i RANGE 1 ${count})
    list(APPEND ids "{\"id\":\"${i}\",\"slots\":1}")
  endforeach()
  list(JOIN ids "," ids)
  set(${out} "${ids}" PARENT_SCOPE)
endfunction()
orvo_resource_ids(orvo_ids ${orvo_slots})
orvo_resource_ids(orvo_lane_ids ${orvo_lanes})
# One file per count, replaced whole: two runs at once in one folder each
# read a complete one.
set(orvo_spec ${CMAKE_CURRENT_LIST_DIR}/slots-${orvo_slots}-${orvo_lanes}.json)
string(RANDOM LENGTH 8 orvo_tmp)
file(WRITE ${orvo_spec}.${orvo_tmp}
  "{\"version\":{\"major\":1,\"minor\":0},\"local\":[{\"wineslot\":[${orvo_ids}],\"realinput\":[${orvo_lane_ids}]}]}\n")
file(RENAME ${orvo_spec}.${orvo_tmp} ${orvo_spec})
set(CTEST_RESOURCE_SPEC_FILE ${orvo_spec})
]=])
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${ORVO_WINE_SLOTS_SPEC})
endif()

# The slots and the costs of every test of the tree are given by
# cmake/test-slots, which the top folder adds after every area, so that ctest
# reads its script after all tests.
