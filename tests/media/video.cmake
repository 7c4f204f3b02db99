# Tests of the video side of the media engine. Included by
# tests/media/CMakeLists.txt.
orvo_add_test(media_video_pure_test SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/video_header_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/video_frames_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture_graph_steps_test.cpp
  LIBS orvo_media)
orvo_add_fuzzer(media_video_header_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/video_header_fuzz.cpp
                LIBS orvo_media SEEDS ${CMAKE_SOURCE_DIR}/tests/data/media/video_headers)

# XviD itself: Debian's natively, the bridge to it under Wine.
if(TARGET Orvo::xvidcore)
  orvo_add_test(media_video_codec_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/video_codec_test.cpp
                LIBS orvo_media)
  set_tests_properties(media_video_codec_test PROPERTIES FIXTURES_SETUP video_stream_${ORVO_ARCH})
  # An encode held inside the library while a second one comes: the test
  # stands in for the library's entry, which only a shared library allows.
  orvo_add_test(media_video_codec_busy_test NATIVE_ONLY SOURCES ${CMAKE_CURRENT_LIST_DIR}/video_codec_busy_test.cpp
                LIBS orvo_media ${CMAKE_DL_LIBS} LABELS threads)
  add_test(NAME media_video_ffprobe
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_ffprobe.sh stream.m4v source.bgr 320 240 40
           WORKING_DIRECTORY ${ORVO_TEST_OUTPUT}/media_video_codec_test)
  # A second on a quiet machine; the time-out bounds a hang, beside a full
  # run's builds, fuzzers and the emulated machine (over 60 s seen).
  orvo_test_labels(labels OFF)
  set_tests_properties(media_video_ffprobe PROPERTIES
    FIXTURES_REQUIRED video_stream_${ORVO_ARCH} LABELS "${labels}" TIMEOUT 300)
endif()

if(ORVO_WINDOWS)
  orvo_add_test(media_video_capture_test WINDOWS_ONLY
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/video_capture_test.cpp ${CMAKE_CURRENT_LIST_DIR}/test_camera.cpp
                LIBS orvo_media TIMEOUT 120)
  orvo_add_test(media_video_player_test WINDOWS_ONLY GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/video_player_test.cpp
                LIBS orvo_media TIMEOUT 120)
endif()
if(ORVO_WINDOWS)
  # The alternative graphs play a media file that FFmpeg writes first: the
  # script makes it under TMPDIR and runs the program with its path.
  add_executable(media_video_graphs_test ${CMAKE_CURRENT_LIST_DIR}/video_graphs_test.cpp)
  target_link_libraries(media_video_graphs_test PRIVATE orvo_test_support orvo_media GTest::gtest_main)
  add_test(NAME media_video_graphs_test
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/video_graphs.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${ORVO_ARCH}
            $<TARGET_FILE:media_video_graphs_test>)
  orvo_test_labels(labels OFF)
  set_tests_properties(media_video_graphs_test PROPERTIES LABELS "${labels}")
  orvo_test_timeout(media_video_graphs_test 240)
endif()
if(ORVO_WINDOWS)
  orvo_add_test(media_video_call_media_test WINDOWS_ONLY GUI
                SOURCES ${CMAKE_CURRENT_LIST_DIR}/video_call_media_test.cpp ${CMAKE_CURRENT_LIST_DIR}/test_camera.cpp
                LIBS orvo_media TIMEOUT 120)
endif()

# Benchmark program (run by hand; not a test).
if(TARGET Orvo::xvidcore)
  add_executable(media_video_codec_bench ${CMAKE_CURRENT_LIST_DIR}/video_codec_bench.cpp)
  target_link_libraries(media_video_codec_bench PRIVATE orvo_media)
endif()
if(ORVO_WINDOWS)
  # Two hubs in one process on loopback: signalling, 130 fragments, 129 audio.
  orvo_add_test(media_video_call_test WINDOWS_ONLY GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/video_call_test.cpp
                LIBS orvo_media orvo_net TIMEOUT 180)
endif()
if(ORVO_WINDOWS AND TARGET orvo_consolehost)
  # Two console hosts hold a video call through the stand-in's rendezvous.
  add_test(NAME media_video_consolehost
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/video_consolehost.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
            ${ORVO_ARCH} $<TARGET_FILE:orvo_consolehost> ${ORVO_TEST_OUTPUT}/media_video_consolehost)
  # The same call with a media file as the caller's camera (the file graph).
  add_test(NAME media_video_consolehost_file
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/video_consolehost.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
            ${ORVO_ARCH} $<TARGET_FILE:orvo_consolehost> ${ORVO_TEST_OUTPUT}/media_video_consolehost_file media)
  foreach(t media_video_consolehost media_video_consolehost_file)
    set_tests_properties(${t} PROPERTIES LABELS "wine;slow")
    orvo_test_timeout(${t} 440)
  endforeach()
endif()
