#pragma once
// Player shutdown, in one fixed order: scripts hear "OnApplicationQuit",
// then objects, managers, threads, the scripting runtime and the persistent
// manager go. Also the object teardown a non-additive scene load uses
// before it activates the new scene.
//
//   ShutdownPlayer();   // EngineCleanup, then RuntimeCleanup
//
// Main thread only; at most once per process.

#include <cstdint>

namespace Nuvra
{
void ShutdownPlayer();
// "OnApplicationQuit" and the modules' quit steps; nothing before the
// global managers are loaded.
void NotifyQuit();
void CleanupEngine();
void DestroyAllObjects();
void CleanupEngineGraphics();
// Destroys the scene's game objects (roots first) and unloads the scenes;
// prints "UnloadTime: %f ms\n".
void UnloadGameScene();
// A single scene load's teardown before it activates the new scene: the
// same as UnloadGameScene (objects that survive loads carry the do-not-save
// flag meanwhile, so they stay).
void DestroyPreviousSceneObjects();
// The engine's steps once a freshly loaded scene has been activated: the
// scene-load callbacks, unused temporary render textures released, the
// device's cached state and the logged-once set cleared, managed garbage
// collected, the renderers' bookkeeping, the physics settings re-applied,
// the delayed calls waiting for loading and the quality level re-applied.
void PrepareSceneActivation();

// A game object belongs to the scene when it is not stored in a file and
// does not carry the do-not-save hide flag.
constexpr uint32_t kHideFlagDontSave = 4;
} // namespace Nuvra
