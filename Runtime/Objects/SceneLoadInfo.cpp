/*
 * Turns a scene name or a build index into the files to load. An index of -1 means a look-up by
 * name, which tries the loaded bundles first and then the scene list; other indices go straight to
 * the list. List scenes get file names built from their index, bundle scenes from their stream
 * path. The result is written into info, whose paths are complete only when the answer is true.
 */
#include "Runtime/Objects/SceneLoadInfo.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/AssetBundleManagerInterface.h"
#include "Runtime/Objects/SceneLoadInfoSources.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace Nuvra
{
namespace
{
constexpr const char* kBundleSharedAssetsSuffix = ".sharedAssets";

bool IsInSceneList(SceneLoadInfoSources& sources, int32_t buildIndex)
{
    return buildIndex >= 0 && buildIndex < sources.GetSceneCount();
}

void TakePathsFromSceneList(SceneLoadInfoSources& sources, SceneLoadInfo& info)
{
    // Needs an index already checked against the list; index 3 gives the load path "level3".
    info.m_Path = sources.GetScenePath(info.m_BuildIndex);
    info.m_LoadPath = FormatString("level%d", info.m_BuildIndex);
}

// The stream of a loaded asset bundle that holds the scene; empty when the
// persistent manager does not hold it as an explicitly loaded stream.
EngineString FindBundleSceneStream(const char* sceneName)
{
    EngineString stream = GetAssetBundleManagerInterface().GetSceneStreamPath(sceneName);
    PersistentManager* manager = GetPersistentManagerPtr();
    if (stream.empty() || manager == nullptr || !manager->IsExternalStreamPath(stream.c_str()))
        return EngineString();
    return stream;
}
} // namespace

bool ResolveSceneLoadInfo(const char* sceneName, int32_t buildIndex, SceneLoadInfo& info)
{
    if (sceneName == nullptr)
        sceneName = "";
    SceneLoadInfoSources& sources = GetSceneLoadInfoSources();
    // Clears what an earlier call left, so a failed resolution does not hand back old paths.
    info = SceneLoadInfo();

    if (buildIndex == -1)
    {
        // Bundles come first: a bundle scene wins over a list scene of the same name, and its
        // m_BuildIndex stays -1.
        EngineString stream = FindBundleSceneStream(sceneName);
        if (!stream.empty())
        {
            info.m_Path = stream;
            info.m_LoadPath = stream;
            info.m_SharedAssetsPath = stream + kBundleSharedAssetsSuffix;
            return true;
        }
        info.m_BuildIndex = sources.GetLevelIndex(sceneName);
        if (IsInSceneList(sources, info.m_BuildIndex))
            TakePathsFromSceneList(sources, info);
    }
    else
    {
        info.m_BuildIndex = buildIndex;
        if (!IsInSceneList(sources, buildIndex))
            return false;
        TakePathsFromSceneList(sources, info);
    }

    // Reached with both paths empty only by name: a look-up answering -1 skips
    // TakePathsFromSceneList. A listed index has at least its "level" load path, even if its scene
    // path is empty.
    if (info.m_Path.empty() && info.m_LoadPath.empty())
    {
        ErrorString(FormatString("Scene '%s' (%d) couldn't be loaded because it has not been added to the build "
                                 "settings or the AssetBundle has not been loaded.\nTo add a scene to the build "
                                 "settings use the menu File->Build Settings...",
                                 sceneName, buildIndex)
                        .c_str());
        return false;
    }
    info.m_SharedAssetsPath = FormatString("sharedassets%d.assets", info.m_BuildIndex);
    return true;
}
} // namespace Nuvra
