# nuvra_imgui: the immediate-mode GUI over the player: per-display GUI
# state, control IDs, the clip stack, the native controls and the OnGUI pass,
# and drawing: the GUI materials and clip texture, styles drawn and measured.
# The event record, the event queue, the module seam and the style records
# stay in the lower libraries that reach them (see CMakeLists.txt here).
add_library(nuvra_imgui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/GUIClip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUIControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUIDrawingService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUIManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUINeighbours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUIScriptingClasses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUIRenderResources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUIState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUIStyleDrawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUIWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IMGUIModuleObject.cpp
)
target_link_libraries(nuvra_imgui PUBLIC nuvra_player nuvra_text)
