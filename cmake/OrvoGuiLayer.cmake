include_guard(GLOBAL)

# The GUI library's layers (gui/README.md): core <- paint <- menus <-
# controls <- docking <- bars, each a static library of its own.
#
# orvo_gui_layer(<layer> [BELOW <layer>] [SOURCES ...] [WINDOWS_SOURCES ...])
#   Called from gui/<layer>/CMakeLists.txt: the library orvo_gui_<layer>
#   from the folder's sources (WINDOWS_SOURCES in the Windows builds only).
#   Its include/ folder is PUBLIC (the layer and every layer above it, which
#   link it, see those headers); its src/ and win/ folders are PRIVATE. It
#   links the layer below PUBLIC, and so sees every header below it and none
#   above: an include of a higher layer's header does not compile. A layer
#   with no sources in a configuration yet is still a library (one empty
#   source), so that the layers above link it all the same.
#
#   orvo_gui names the whole library (the highest layer declared so far,
#   which brings every layer below it in order): programs and tests link it.

add_library(orvo_gui INTERFACE)

function(orvo_gui_layer layer)
  cmake_parse_arguments(L "" "BELOW" "SOURCES;WINDOWS_SOURCES" ${ARGN})
  set(target orvo_gui_${layer})
  set(sources ${L_SOURCES})
  if(ORVO_WINDOWS)
    list(APPEND sources ${L_WINDOWS_SOURCES})
  endif()
  if(NOT sources)
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(CONFIGURE OUTPUT ${sources} CONTENT "// The layer has no sources in this configuration yet.\n")
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target}
    PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/win)
  if(L_BELOW)
    target_link_libraries(${target} PUBLIC orvo_gui_${L_BELOW})
  endif()
  set_property(TARGET orvo_gui PROPERTY INTERFACE_LINK_LIBRARIES ${target})
endfunction()
