# The video side of the media engine: packet header, XviD wrappers, capture
# engine, player and packet store. Included by media/CMakeLists.txt.
target_sources(orvo_media PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CaptureQuality.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CrossbarRoutes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameScaler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameThrottle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphBuildStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Mpeg4StreamInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureFit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaybackPacer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TestPattern.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoFrameSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoMessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoPacketHeader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoPacketMaker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoPacketStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoTrace.cpp
)
target_include_directories(orvo_media PUBLIC ${CMAKE_CURRENT_LIST_DIR})
if(TARGET Orvo::xvidcore)
  target_link_libraries(orvo_media PUBLIC Orvo::xvidcore)
endif()
if(ORVO_WINDOWS)
  target_sources(orvo_media PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AlternativeGraph.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CaptureCore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CaptureEngine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Crossbar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceGraph.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DirectShowSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileGraph.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GrabberCbAudioXC.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GrabberCbXC.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerWindowClass.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoCallMedia.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoDisplay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoPlayer.cpp
  )
  target_link_libraries(orvo_media PUBLIC vfw32 strmiids ole32 oleaut32 uuid user32 gdi32)
else()
  find_package(Threads REQUIRED)
  target_link_libraries(orvo_media PUBLIC Threads::Threads)
endif()
