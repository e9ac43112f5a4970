#pragma once
// Player shutdown, in one fixed order: scripts hear "OnApplicationQuit",
// then objects, managers, threads, the scripting runtime and the persistent
// manager go. Also the object teardown a non-additive scene load uses
// before it activates the new scene.
//
//   ShutdownPlayer();   // EngineCleanup, then RuntimeCleanup
//
// Main thread only; at most once per process.

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>

namespace Nuvra
{
class ArchiveStorageReader;

// A resource file the player has mounted: its archive, served under
// "archive:/" with the reader's mount prefix, and the file kept on disk for
// it (empty: none).
struct ResourceFile
{
    ArchiveStorageReader* m_Reader = nullptr; // one reference; null once unloaded
    EngineString m_CachePath;
};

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

// Unloads the serialized files of the resource file's archive from the
// persistent manager (destroying their loaded objects first when asked, else
// leaving them loaded but detached from the file), unmounts and releases the
// archive and deletes the file kept for it. A second unload only reports it.
void UnloadResourceFile(ResourceFile& file, bool unloadObjects);

// A game object belongs to the scene when it is not stored in a file and
// does not carry the do-not-save hide flag.
constexpr uint32_t kHideFlagDontSave = 4;
} // namespace Nuvra
