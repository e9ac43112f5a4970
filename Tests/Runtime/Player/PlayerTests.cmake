# nuvra_player_tests: settings managers, time, module registry.
target_sources(nuvra_player_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlayerTestEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AssetCatalogFileSystemTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MatrixStackTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuildSettingsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphicsSettingsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModuleInterfacesTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PluginInterfacesTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerSettingsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QualitySettingsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoredFieldTreeTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeSinceStartupThreadedTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Screenshot/ScreenshotCaptureTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VR/VRDeviceTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VR/VRModuleTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Shaders/SetShaderTimeValuesTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Platform/TouchTrackingTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Platform/GameControllerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Platform/KeyboardTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Platform/DeviceInformationTests.cpp
)
# The download cache, in a temporary application root of the binary's own.
target_sources(nuvra_player_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Caching/DownloadCacheTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Caching/DownloadCacheTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Caching/DownloadCacheThreadedTests.cpp
)
