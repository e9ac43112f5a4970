# nuvra_imgui_tests: the GUI state, clip stack, native controls and the OnGUI
# pass over script components. The script-frame fixture and the scripting
# test environment (runtime started, test assembly open) come from the
# bridge's tests.
# The player's bindings answer the platform a text field asks for.
nuvra_add_test_executable(nuvra_imgui_tests LIBS nuvra_imgui nuvra_player nuvra_test_support)
target_sources(nuvra_imgui_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IMGUITestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUIStateTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUIClipTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUIManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUIWindowsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUIManagedEventTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUIManagedStyleTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUIManagedUtilityTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUIBindingsCompletenessTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SliderHandlerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUIControlsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUILayoutTreeTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GUILayoutPassTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Scripting/EngineStandIns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Scripting/ScriptFrameFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Scripting/ScriptingTestClasses.cpp
)
# The list of the API's internal calls, for the bindings' completeness.
target_compile_definitions(nuvra_imgui_tests PRIVATE NUVRA_SCRIPTING_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/../Scripting")
gtest_discover_tests(nuvra_imgui_tests
  NO_PRETTY_VALUES
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS unit TIMEOUT 300
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:allocator_may_return_null=1")

# nuvra_imgui_gles_tests: GUI drawing on the OpenGL ES device through the
# packed built-in GUI shaders (cases labelled "render"), and style measuring
# over the recording device.
if(TARGET nuvra_gles_test_support)
  nuvra_add_test_executable(nuvra_imgui_gles_tests LIBS nuvra_imgui nuvra_gles nuvra_gles_test_support)
  target_sources(nuvra_imgui_gles_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/GUIDrawingGLESTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GUIStyleMeasureTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../GfxDevice/GLES/DeviceHelpersGLES.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../Text/TextTestSupport.cpp
    # the engine's, graphics and text classes, with the font class's FreeType
    ${CMAKE_CURRENT_LIST_DIR}/../Text/TextTestEnvironment.cpp
  )
  target_compile_definitions(nuvra_imgui_gles_tests PRIVATE NUVRA_DEJAVU_DIR="/usr/share/fonts/truetype/dejavu")
  nuvra_discover_render_tests(nuvra_imgui_gles_tests)
endif()

# nuvra_imgui_windows_gles_tests: a GUI window driven by queued events and
# repainted by the OnGUI pass on the OpenGL ES device (label "render"), with
# the scripting test environment of nuvra_imgui_tests.
if(TARGET nuvra_gles_test_support)
  # The graphics bindings draw the managed GUI's textures.
  nuvra_add_test_executable(nuvra_imgui_windows_gles_tests
    LIBS nuvra_imgui nuvra_gles nuvra_gles_test_support nuvra_test_support nuvra_graphics_bindings)
  target_sources(nuvra_imgui_windows_gles_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/IMGUITestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GUIWindowsGLESTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../GfxDevice/GLES/DeviceHelpersGLES.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GUIWindowsGLESEnvironment.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../Scripting/ScriptFrameFixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../Scripting/ScriptingTestClasses.cpp
    # the text editor over the real text meshes, with a font of glyph records
    ${CMAKE_CURRENT_LIST_DIR}/TextEditStateTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../Text/TextTestSupport.cpp
  )
  target_compile_definitions(nuvra_imgui_windows_gles_tests PRIVATE
    NUVRA_DEJAVU_DIR="/usr/share/fonts/truetype/dejavu")
  # The render cases as everywhere; the plain ones hold managed styles whose
  # records only finalisers free, so they run without the leak check, as
  # the other managed-runtime suites do.
  gtest_discover_tests(nuvra_imgui_windows_gles_tests
    TEST_FILTER "*Render.*:*Render/*"
    TEST_LIST nuvra_imgui_windows_gles_tests_render
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS render TIMEOUT 300)
  gtest_discover_tests(nuvra_imgui_windows_gles_tests
    TEST_FILTER "-*Render.*:*Render/*"
    TEST_LIST nuvra_imgui_windows_gles_tests_plain
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS unit TIMEOUT 300
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:allocator_may_return_null=1")
endif()
