# Sources of nuvra_player in this folder: the settings managers, the time
# manager, the input manager, the screen managers, the quality settings, the cursor state and the module-interface registry.
target_sources(nuvra_player PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BuildSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CursorState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphicsSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModuleInterfaces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PluginInterfaces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QualitySeams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QualityTextureOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PassRequirements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QualitySettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterPlayerClasses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenManagerIPhone.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenSeams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeManager.cpp
)
# Start-up, the loop and shutdown, and the engine side of the platform.
target_sources(nuvra_player PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MatrixStack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerLoop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CameraPlayerServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerPauseServicesImpl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerSceneLoadCompletion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerShutdown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerStartup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VegetationWindHook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RuntimeInitializeOnLoadManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Screenshot/ScreenshotCapture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VR/VRDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VR/VRModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VR/VRSplashScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Platform/AssetCatalogFileSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Platform/EngineEntryPoints.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Platform/NativeMessageQueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Platform/Accelerometer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Platform/DeviceInformation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Platform/GameControllers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Platform/Keyboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Platform/PlatformStrings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../Platform/TouchTracking.cpp
)
target_link_libraries(nuvra_player PUBLIC nuvra_scripting)
# The internal-call bindings of the player's services, and the platform
# seam Application reaches the shell through.
target_sources(nuvra_player PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AdPlatformServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplicationPlatformServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/ApplicationBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/DeviceServiceBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/AsyncOperationBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/CursorBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/DebugBuildBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/InputBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/PlayerBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/PlayerPrefsBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/ProfilerBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/SceneBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/SceneManagerBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/ScreenBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/SystemInfoBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/TextAssetBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/QualitySettingsBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/TimeBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/TouchScreenKeyboardBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bindings/VRSettingsBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectModelInstanceIDLookup.cpp
)
# The download cache; its item names are SHA-1 digests from OpenSSL's libcrypto.
target_sources(nuvra_player PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Caching/CacheFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Caching/CacheItemInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Caching/DownloadCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProceduralMaterialServices.cpp
)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
target_link_libraries(nuvra_player PRIVATE OpenSSL::Crypto)
