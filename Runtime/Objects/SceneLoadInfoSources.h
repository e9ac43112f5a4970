#pragma once
// SceneLoadInfoSources: what turning a scene name or build index into files
// needs from the build settings: the scene list and the name look-up. The
// build settings install their implementation; until then the null one
// answers "no scenes", so every resolution by the list fails cleanly. (The
// scenes of loaded asset bundles come through AssetBundleManagerInterface.)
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
};

SceneLoadInfoSources& GetSceneLoadInfoSources();
// Null installs the null implementation.
void SetSceneLoadInfoSources(SceneLoadInfoSources* sources);
} // namespace Nuvra
