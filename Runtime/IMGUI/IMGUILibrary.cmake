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
# The internal calls of the managed GUI classes.
target_sources(nuvra_imgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/EventBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/GUIBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/GUILayoutUtilityBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/GUIClipBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/GUISettingsBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/GUIStyleBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/GUIStyleStateBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/GUIUtilityBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/IMGUIBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/RectOffsetBindings.cpp
)
target_link_libraries(nuvra_imgui PUBLIC nuvra_player nuvra_text)
