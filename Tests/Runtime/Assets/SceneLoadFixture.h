#pragma once
// A fixture for background scene loads over real files: scene files and
// shared-assets files written by the serialized-file writer into a
// temporary folder, the preload manager installed as the engine's loader, a
// message table with a recorder of "OnLevelWasLoaded", and stand-ins for
// the MeshFilter row (a recording component) and the RenderSettings row (a
// level manager).

#include "Runtime/Objects/AssetBundleManagerInterface.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ObjectDefines.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Runtime/Assets/AssetsTestSupport.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra::Testing
{
// A component in the scenes that records the build index it hears
// "OnLevelWasLoaded" with.
class LoadRecorder : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(LoadRecorder, ClassIDs::MeshFilter, Component)
public:
    LoadRecorder(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};

class TestRenderSettings : public LevelGameManager
{
    NUVRA_DECLARE_STAND_IN_CLASS(TestRenderSettings, ClassIDs::RenderSettings, LevelGameManager)
public:
    TestRenderSettings(MemLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
};

// What the loader thread handed the bundle manager to complete.
class RecordingBundleManager final : public AssetBundleManagerInterface
{
public:
    void CollectKeptObjectIDs(dynamic_array<int32_t>&) override {}
    EngineString GetSceneStreamPath(const char*) override { return EngineString(); }
    void CollectPreloadData(dynamic_array<int32_t>& preloadIDs, const std::vector<EngineString>& dependencies) override
    {
        m_PreloadIDs.assign(preloadIDs.begin(), preloadIDs.end());
        m_Dependencies.clear();
        for (const EngineString& dependency : dependencies)
            m_Dependencies.push_back(dependency.c_str());
        ++m_Calls;
    }

    std::vector<int32_t> m_PreloadIDs;
    std::vector<std::string> m_Dependencies;
    int m_Calls = 0;
};

// "OnLevelWasLoaded" as the recorders heard it: (game object, build index).
extern std::vector<std::pair<std::string, int32_t>> g_LevelLoadedMessages;

class SceneLoadFixture : public PreloadManagerTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A scene file: a root game object with a recorder and a child, the
    // given number of RenderSettings and a texture. Answers the file's path.
    std::string WriteScene(const char* name, const char* rootName, int managers = 1);
    // A scene file of count root game objects, each with a transform.
    void WriteLargeScene(const char* name, int count);
    // A shared-assets file: a PreloadData at object 1 listing the textures
    // at the given path IDs (in that order), and textures at 2 to 4. Without
    // preload data, object 1 is a texture too.
    void WriteSharedAssets(const char* name, bool withPreloadData, const std::vector<int64_t>& listed = {},
                           const std::vector<const char*>& dependencies = {});

    // Starts a load through the scene manager.
    AsyncOperation* Load(const char* loadPath, const char* sharedPath, int32_t buildIndex, int32_t mode,
                         bool mustCompleteNextFrame = false, bool allowActivation = true);
    // Load, waited for, released.
    void LoadAndWait(const char* loadPath, const char* sharedPath, int32_t buildIndex, int32_t mode);
    // The roots' names of every listed scene, sorted.
    std::vector<std::string> AllRootNames();
    RuntimeSceneManager& Scenes() { return GetRuntimeSceneManager(); }

    TemporaryFolder m_Folder;
    PathNamePersistentManager* m_Manager = nullptr;
    std::set<int32_t> m_Before;
    std::vector<int32_t> m_Made;
    RecordingBundleManager m_Bundles;
    AssetBundleManagerInterface* m_PreviousBundles = nullptr;

private:
    std::vector<std::pair<ClassRegistryEntry*, ObjectFactory>> m_SwappedFactories;
};
} // namespace Nuvra::Testing
