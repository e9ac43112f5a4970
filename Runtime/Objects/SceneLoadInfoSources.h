#pragma once
// SceneLoadInfoSources: what turning a scene name or build index into files
// needs from the build settings (the scene list and the name look-up) and
// from the loaded asset bundles (the stream that holds a scene). Those
// subsystems install their implementation; until then the null one answers
// "no scenes, no bundles", so every resolution fails cleanly.
//
//   class BuildSettingsSources : public SceneLoadInfoSources { ... };
//   SetSceneLoadInfoSources(&sources);     // when the build settings load
//   SetSceneLoadInfoSources(nullptr);      // back to the null answers
//
// Main thread only.

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>

namespace Nuvra
{
class SceneLoadInfoSources
{
public:
    virtual ~SceneLoadInfoSources() = default;
    // The number of entries of the build settings' scene list.
    virtual int32_t GetSceneCount() = 0;
    // The scene path at a build index inside the list.
    virtual EngineString GetScenePath(int32_t buildIndex) = 0;
    // The build index of the first scene the name designates; -1 when none.
    virtual int32_t GetLevelIndex(const char* sceneName) = 0;
    // The path of the loaded asset bundle's stream that holds the scene;
    // empty when no loaded bundle holds it.
    virtual EngineString GetSceneStreamPath(const char* sceneName) = 0;
};

SceneLoadInfoSources& GetSceneLoadInfoSources();
// Null installs the null implementation.
void SetSceneLoadInfoSources(SceneLoadInfoSources* sources);
} // namespace Nuvra
