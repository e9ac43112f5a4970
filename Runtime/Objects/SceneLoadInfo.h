#pragma once
// SceneLoadInfo: the files behind a scene the scripts ask for by name or by
// build index. Scenes of the build settings load from "level<index>" with
// their shared assets in "sharedassets<index>.assets"; a scene inside a
// loaded asset bundle loads from the bundle's stream, its shared assets
// from the stream path followed by ".sharedAssets".
//
//   SceneLoadInfo info;
//   if (ResolveSceneLoadInfo("Forest", -1, info))     // by name
//       GetRuntimeSceneManager().LoadSceneAsync(info.m_Path.c_str(), info.m_LoadPath.c_str(), ...);
//   ResolveSceneLoadInfo(nullptr, 3, info);           // "level3", "sharedassets3.assets"
//
// The scene list comes through SceneLoadInfoSources.h, the bundles through
// AssetBundleManagerInterface.h.
// Main thread only.

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>

namespace Nuvra
{
struct SceneLoadInfo
{
    EngineString m_Path;             // the scene's path (its list entry, or the bundle stream)
    EngineString m_LoadPath;         // the file the scene's objects are read from
    EngineString m_SharedAssetsPath; // the file of the scene's shared assets
    int32_t m_BuildIndex = -1;       // -1 for a scene outside the build settings
};

// Fills info for the scene named sceneName (buildIndex -1) or at buildIndex.
// False when the scene is not known: an unknown name is logged, a build
// index outside the scene list is not.
bool ResolveSceneLoadInfo(const char* sceneName, int32_t buildIndex, SceneLoadInfo& info);
} // namespace Nuvra
