#pragma once
// Player start-up: from a process whose runtime is initialised to a running
// first scene, in the stages the shell drives (Runtime/Platform/EngineEntryPoints.h):
//
//   PlayerInitEngineNoGraphics(dataPath, bundlePath);  // classes, managers, global managers
//   ... the shell makes the graphics device ...
//   PlayerInitEngineGraphics();                        // jobs, message table, manager assets
//   LoadFirstSceneForPlayer();                         // scene 0 of the build settings
//                                                      // (or the one SetFirstSceneName named)
//
// Each stage prints its failure on the console and answers false; the shell
// then ends the process. Main thread only.

#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Utilities/EngineString.h"

namespace Nuvra
{
class AsyncOperation;

// The files a player's Data folder holds.
inline constexpr const char* kGlobalManagersFileName = "globalgamemanagers";
inline constexpr const char* kGlobalManagerAssetsFileName = "globalgamemanagers.assets";
inline constexpr const char* kFirstSceneFileName = "level0";
inline constexpr const char* kFirstSceneSharedAssetsName = "sharedassets0.assets";

bool PlayerInitEngineNoGraphics(const char* dataPath, const char* bundlePath);
// Class registration, the engine's process-wide objects and the screen manager.
bool InitializeEngine();
// Registers the two built-in resource names with the persistent manager.
void MapBuiltinResourceFiles(const char* bundlePath);
bool PlayerInitEngineGraphics();
// Once per process (later calls answer true and do nothing).
bool InitializeEngineGraphics();
bool IsEngineGraphicsInitialized();
// Shutdown's end of the graphics stage: InitializeEngineGraphics may run again.
void ClearEngineGraphicsInitialized();
// Asynchronous: the queued load operation, which the caller releases;
// synchronous: null once the background loader has finished the scene.
AsyncOperation* LoadFirstScene(bool asynchronous);
AsyncOperation* LoadFirstSceneForPlayer();
// The scene the first scene load starts on in place of scene 0: the build's
// scene of that name (BuildSettings::GetSceneIndex). Empty, or a name the
// build does not hold: scene 0. Set before the first scene loads.
void SetFirstSceneName(const char* name);
// The build index the first scene load takes (0 without build settings).
int FindFirstSceneIndex();
// "OnApplicationFocus" to every active game object, for builds newer than 2.6.1f3.
void NotifyApplicationFocus(bool focused);

// The data folder start-up gave the file system as its current directory
// (empty before PlayerInitEngineNoGraphics and after RuntimeCleanup).
EngineString GetPlayerDataFolder();
// The player's registration of what it links: the engine's, graphics',
// scripting's and player's classes; and of its static modules, the ones the
// program named with SetPlayerStaticModules (none by default).
void RegisterAllClasses();
void RegisterStaticModules();
// The program's registration of the engine modules it links (the player
// libraries cannot name them); before start-up.
void SetPlayerStaticModules(StaticModuleRegistration registration);
} // namespace Nuvra
