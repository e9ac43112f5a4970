// What a scene load fills in: the files a scene name or build index
// resolves to, the scene's level managers, and the synchronous load
// operation end to end (read from a file, integrated into the scene, the
// previous scenes unloaded in single mode with DontDestroyOnLoad objects
// spared, the unused-asset collection run for the modes that ask for it).

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Objects/AssetBundleManagerInterface.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Objects/SceneLoadInfo.h"
#include "Runtime/Objects/SceneLoadInfoSources.h"
#include "Runtime/Objects/SceneLoadOperation.h"
#include "Runtime/Objects/UnusedAssetCollection.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra::Testing
{
// The two level-manager rows that have classes in the table (entries 24 and
// 25); their real classes come with the rendering and lighting modules.
class SceneRenderSettings : public LevelGameManager
{
    NUVRA_DECLARE_STAND_IN_CLASS(SceneRenderSettings, ClassIDs::RenderSettings, LevelGameManager)
public:
    SceneRenderSettings(MemLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    // Keeps a history of wakings, so a test can tell a manager made by the scene (kAwakeDefault)
    // from one read out of a file (kAwakeLoadedFromFile), and can see that it woke once.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override { m_AwakeModes.push_back(mode); }
    std::vector<AwakeFromLoadMode> m_AwakeModes;
};

// The counterpart that WriteSceneFile leaves out of its files, so a scene loaded from one has to
// make its own.
class SceneLightmapSettings : public LevelGameManager
{
    NUVRA_DECLARE_STAND_IN_CLASS(SceneLightmapSettings, ClassIDs::LightmapSettings, LevelGameManager)
public:
    SceneLightmapSettings(MemLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode mode) override { m_AwakeModes.push_back(mode); }
    std::vector<AwakeFromLoadMode> m_AwakeModes;
};

// Adds no fields to the base class data. The awake history is not stored, so a manager read from a
// file starts with an empty one.
template <class TransferFunction>
void SceneRenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
template <class TransferFunction>
void SceneLightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(SceneRenderSettings)
NUVRA_IMPLEMENT_OBJECT_CLASS(SceneLightmapSettings)

namespace
{
// The registry has one factory per row for the whole binary; this scope
// points the two rows at the stand-ins for one test and puts them back.
class LevelManagerFactoryScope
{
public:
    LevelManagerFactoryScope()
    {
        Swap(SceneRenderSettings::kClassID, &SceneRenderSettings::Produce);
        Swap(SceneLightmapSettings::kClassID, &SceneLightmapSettings::Produce);
    }
    ~LevelManagerFactoryScope()
    {
        // Writes the saved factories back through the saved row pointers. Each row was swapped
        // once, so the order of restoring does not matter.
        for (const auto& [entry, factory] : m_Previous)
            entry->m_Factory = factory;
    }
    // A copy would restore the rows a second time from its own destructor, possibly while the
    // original scope is still in use.
    LevelManagerFactoryScope(const LevelManagerFactoryScope&) = delete;
    LevelManagerFactoryScope& operator=(const LevelManagerFactoryScope&) = delete;

private:
    // Saves the old factory before overwriting it, since the destructor has no other source for
    // it. The class must have a registry row. The cast is needed because the row is changed in
    // place.
    void Swap(int32_t classID, ObjectFactory factory)
    {
        auto* entry = const_cast<ClassRegistryEntry*>(FindClassRegistryEntry(classID));
        m_Previous.emplace_back(entry, entry->m_Factory);
        entry->m_Factory = factory;
    }
    std::vector<std::pair<ClassRegistryEntry*, ObjectFactory>> m_Previous;
};

// A build settings' scene list.
class FakeSceneSources final : public SceneLoadInfoSources
{
public:
    // Registers itself for its lifetime. The destructor sets null and not an earlier source, so
    // these objects are not meant to be nested.
    FakeSceneSources() { SetSceneLoadInfoSources(this); }
    ~FakeSceneSources() override { SetSceneLoadInfoSources(nullptr); }

    int32_t GetSceneCount() override { return static_cast<int32_t>(m_Scenes.size()); }
    // The checked at() throws for an index outside the list, and a negative index becomes a huge
    // unsigned one. ResolveSceneLoadInfo therefore has to compare with GetSceneCount first, which
    // the cases with 4 and -5 exercise.
    EngineString GetScenePath(int32_t buildIndex) override { return m_Scenes.at(buildIndex).c_str(); }
    // Compares the bare file name, without folder and extension and ignoring case: "fOrEsT"
    // matches "Assets/Forest.scene" and gives 1. The first match wins, and -1 means there is none.
    int32_t GetLevelIndex(const char* sceneName) override
    {
        for (size_t i = 0; i < m_Scenes.size(); ++i)
        {
            if (CompareIgnoreCase(StripPathExtension(PathLastComponent(m_Scenes[i])).c_str(), sceneName) == 0)
                return static_cast<int32_t>(i);
        }
        return -1;
    }

    // The position in this list is the build index, so Intro is 0 and Desert is 3.
    std::vector<std::string> m_Scenes{"Assets/Intro.scene", "Assets/Forest.scene", "Assets/Caves.scene",
                                      "Assets/Desert.scene"};
};

// The loaded bundles' scene streams; the bundles keep no objects.
class FakeBundleScenes final : public AssetBundleManagerInterface
{
public:
    // Remembers the interface it replaces and puts that one back at the end, so an earlier
    // registration survives the test.
    FakeBundleScenes() { m_Previous = SetAssetBundleManagerInterface(this); }
    ~FakeBundleScenes() override { SetAssetBundleManagerInterface(m_Previous); }

    void CollectKeptObjectIDs(dynamic_array<int32_t>&) override {}
    // An empty result means that no bundle has the scene. The match is case-sensitive, and the
    // name must not be null, because the look-up builds a std::string from it.
    EngineString GetSceneStreamPath(const char* sceneName) override
    {
        auto found = m_Streams.find(sceneName);
        return found != m_Streams.end() ? found->second.c_str() : "";
    }

    std::map<std::string, std::string> m_Streams;
    AssetBundleManagerInterface* m_Previous = nullptr;
};

// Returns the messages in logged order and drops entries that come from the memory code, so that
// allocator reports cannot upset the exact comparisons in the tests.
std::vector<std::string> Messages(const LogCapture& log)
{
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
    {
        if (entry.m_File.find("Runtime/Core/Memory/") == std::string::npos)
            messages.push_back(entry.m_Message);
    }
    return messages;
}

const char* const kNotInBuildMessage =
    "Scene '%s' (%d) couldn't be loaded because it has not been added to the build settings or the AssetBundle has "
    "not been loaded.\nTo add a scene to the build settings use the menu File->Build Settings...";

// Builds the expected text from the same name and index that the case passes in. A null name is
// reported as an empty one, so its case passes "".
std::string NotInBuild(const char* name, int buildIndex)
{
    return FormatString(kNotInBuildMessage, name, buildIndex).c_str();
}

TEST(SceneLoadInfo, NamesAndBuildIndicesResolveToTheirFiles)
{
    FakeSceneSources sources;
    struct Case
    {
        const char* m_Name;
        int32_t m_BuildIndex;
        bool m_Resolved;
        const char* m_Path;
        const char* m_LoadPath;
        const char* m_SharedAssetsPath;
        // A failed look-up hands back the index it was given: 4 stays 4 and -5 stays -5, while the
        // paths stay empty.
        int32_t m_ResolvedIndex;
        std::vector<std::string> m_Logged;
    };
    // The index picks the route. With 3 the name is not needed, and the files become "level3" and
    // "sharedassets3.assets". With -1 the name is looked up, so "fOrEsT" gives index 1 and
    // "level1". Another negative such as -5 counts as an index out of range, not as a request to
    // go by name.
    const Case cases[] = {
        {nullptr, 3, true, "Assets/Desert.scene", "level3", "sharedassets3.assets", 3, {}},
        {nullptr, 0, true, "Assets/Intro.scene", "level0", "sharedassets0.assets", 0, {}},
        {"fOrEsT", -1, true, "Assets/Forest.scene", "level1", "sharedassets1.assets", 1, {}},
        // An index outside the list fails silently.
        {nullptr, 4, false, "", "", "", 4, {}},
        {nullptr, -5, false, "", "", "", -5, {}},
        // An unknown name is reported with the name and the given index.
        {"Swamp", -1, false, "", "", "", -1, {NotInBuild("Swamp", -1)}},
        {nullptr, -1, false, "", "", "", -1, {NotInBuild("", -1)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_Name != nullptr ? c.m_Name : "(null)") + " " + std::to_string(c.m_BuildIndex));
        LogCapture log;
        // A fresh record for each case, so no path from an earlier success can show up in a
        // failing one.
        SceneLoadInfo info;
        EXPECT_EQ(ResolveSceneLoadInfo(c.m_Name, c.m_BuildIndex, info), c.m_Resolved);
        EXPECT_EQ(info.m_Path, c.m_Path);
        EXPECT_EQ(info.m_LoadPath, c.m_LoadPath);
        EXPECT_EQ(info.m_SharedAssetsPath, c.m_SharedAssetsPath);
        EXPECT_EQ(info.m_BuildIndex, c.m_ResolvedIndex);
        EXPECT_EQ(Messages(log), c.m_Logged);
    }
}

TEST(SceneLoadInfo, ABundledSceneCountsOnlyWhileItsStreamIsLoaded)
{
    FakeSceneSources sources;
    FakeBundleScenes bundles;
    // The bundle manager knows the path from here on, but the persistent manager has no such
    // stream yet. The first half of the test shows that knowing the path alone is not enough.
    bundles.m_Streams["Bundled"] = "archive:/bundle/bundled";
    // Declared before the manager, so it is destroyed after it and the folder outlives whatever
    // the manager has open in it.
    TemporaryFolder folder;
    PathNamePersistentManager manager(PersistentManager::kCacheBlockCount);

    {
        // Not loaded: the build settings are asked, and do not know it.
        LogCapture log;
        SceneLoadInfo info;
        EXPECT_FALSE(ResolveSceneLoadInfo("Bundled", -1, info));
        EXPECT_EQ(Messages(log), std::vector<std::string>{NotInBuild("Bundled", -1)});
    }

    WriteObjectFile<StandInTexture2D>(folder.Path("bundled"), {1});
    // Makes the file available under the archive path. This is the one thing that changes between
    // the failing look-up above and the successful one below.
    ASSERT_TRUE(manager.LoadExternalStream("archive:/bundle/bundled", folder.Path("bundled").c_str(), 0));
    LogCapture log;
    SceneLoadInfo info;
    EXPECT_TRUE(ResolveSceneLoadInfo("Bundled", -1, info));
    // For a bundled scene the stream path serves as both path and load path, and the shared assets
    // are that path plus ".sharedAssets". The index stays -1, since the scene has no place in the
    // build list.
    EXPECT_EQ(info.m_Path, "archive:/bundle/bundled");
    EXPECT_EQ(info.m_LoadPath, "archive:/bundle/bundled");
    EXPECT_EQ(info.m_SharedAssetsPath, "archive:/bundle/bundled.sharedAssets");
    EXPECT_EQ(info.m_BuildIndex, -1);
    EXPECT_TRUE(Messages(log).empty());
    manager.UnloadStream("archive:/bundle/bundled", true);
}

// Each test starts from a fresh scene manager and leaves a fresh one behind.
class SceneLoadTest : public ::testing::Test
{
protected:
    SceneLoadTest()
    {
        DestroyRuntimeSceneManager();
        CreateRuntimeSceneManager();
    }
    ~SceneLoadTest() override
    {
        // Cleared first, because the hooks set by the tests capture locals by reference, and those
        // are gone by the time the fixture is destroyed.
        g_OnStandInAwake = nullptr;
        // Game objects go with their whole hierarchy.
        for (int32_t id : m_Made)
            DestroyObjectChecked(FindInObjectIDMap(id), false);
        // Comes after the objects are destroyed, so their transforms leave a manager that still
        // exists.
        DestroyRuntimeSceneManager();
        CreateRuntimeSceneManager();
    }
    RuntimeSceneManager& Scenes() { return GetRuntimeSceneManager(); }
    // Notes the instance ID and not the pointer, because a test may destroy the object itself. A
    // stale ID is simply not found at clean-up, while a stale pointer would dangle.
    template <class T>
    T* Make()
    {
        T* object = MakeObject<T>();
        m_Made.push_back(object->GetInstanceID());
        return object;
    }

    MessageTableScope m_Table{nullptr};
    LevelManagerFactoryScope m_Factories;
    std::vector<int32_t> m_Made;
};

TEST_F(SceneLoadTest, TheFirstManagerOfEachClassWinsAndMissingOnesAreMade)
{
    RuntimeScene* scene = Scenes().CreateScene();
    // The managers made with the scene, replaced below.
    m_Made.push_back(scene->GetLevelManagerInstanceID(1));
    m_Made.push_back(scene->GetLevelManagerInstanceID(2));
    SceneRenderSettings* first = Make<SceneRenderSettings>();
    SceneRenderSettings* second = Make<SceneRenderSettings>();
    StandInTexture2D* texture = Make<StandInTexture2D>();

    LogCapture log;
    // The order of this list decides the result: the texture fits no slot, first takes the
    // RenderSettings slot, and second finds it taken and is reported. No LightmapSettings is
    // passed, so the scene makes one.
    scene->LoadLevelManagers(dynamic_array<Object*>({texture, first, second}, kMemTempAlloc));
    EXPECT_EQ(Messages(log), std::vector<std::string>{"Multiple managers are loaded of type: RenderSettings"});

    // Entries 23 and 26 have no class in this program: their slots stay empty.
    EXPECT_EQ(scene->GetLevelManagerInstanceID(0), 0);
    EXPECT_EQ(scene->GetLevelManagerInstanceID(3), 0);
    EXPECT_EQ(scene->GetLevelManager(kRenderSettingsIndex), first);
    auto* lightmaps = dynamic_cast<SceneLightmapSettings*>(scene->GetLevelManager(kLightmapSettingsIndex));
    ASSERT_NE(lightmaps, nullptr);
    // The scene made this one, so Make has not noted it for clean-up.
    m_Made.push_back(lightmaps->GetInstanceID());
    EXPECT_STREQ(lightmaps->GetName(), "LightmapSettings");
    EXPECT_EQ(lightmaps->m_AwakeModes, std::vector<AwakeFromLoadMode>{kAwakeDefault});
    EXPECT_EQ(scene->GetLevelManager(kSceneSettingsIndex), nullptr);
    EXPECT_EQ(scene->GetLevelManager(kConnectSettingsIndex), nullptr);
    // An index past the last manager row gives null, just like an empty slot.
    EXPECT_EQ(scene->GetLevelManager(kManagerCount), nullptr);

    // Installing fills entries 24 and 25 and leaves the empty slots' entries alone.
    SceneRenderSettings* outsider = Make<SceneRenderSettings>();
    // Puts a manager into a row for which the scene has nothing. If installing copied empty slots
    // too, this entry would be overwritten with null.
    SetManagerInTable(kSceneSettingsIndex, outsider);
    scene->InstallLevelManagers();
    EXPECT_EQ(GetManagerFromTableRaw(kRenderSettingsIndex), first);
    EXPECT_EQ(GetManagerFromTableRaw(kLightmapSettingsIndex), lightmaps);
    EXPECT_EQ(GetManagerFromTableRaw(kSceneSettingsIndex), outsider);

    // Unloading destroys the scene's managers, which leave the table.
    const int32_t lightmapsID = lightmaps->GetInstanceID();
    // The ID was read beforehand because the lightmaps pointer is no longer valid after this call.
    scene->DestroyLevelManagers();
    EXPECT_EQ(FindInObjectIDMap(lightmapsID), nullptr);
    EXPECT_EQ(GetManagerFromTableRaw(kRenderSettingsIndex), nullptr);
    EXPECT_EQ(scene->GetLevelManager(kRenderSettingsIndex), nullptr);
    // The scene did not put this entry in, so the test removes it before the fixture destroys
    // outsider. Otherwise the table could carry the pointer into the next test.
    SetManagerInTable(kSceneSettingsIndex, nullptr);
}

TEST_F(SceneLoadTest, ActivatingASceneInstallsItsManagersAndTellsTheOldAndNewScene)
{
    // Static, so that the lambda below can use it without a capture and still convert to a plain
    // function pointer. It outlives the test body, hence the clear before use.
    static std::vector<std::pair<RuntimeScene*, RuntimeScene*>> s_Changes;
    s_Changes.clear();
    auto record = [](RuntimeScene* previous, RuntimeScene* active) { s_Changes.emplace_back(previous, active); };
    GetGlobalCallbacks().m_ActiveSceneChanged.Register(record);

    RuntimeScene* first = Scenes().CreateAndActivateScene();
    RuntimeScene* second = Scenes().CreateScene();
    // Both scenes have their own manager of the same class, so the table entry tells which scene
    // was installed last.
    Object* firstLightmaps = first->GetLevelManager(kLightmapSettingsIndex);
    Object* secondLightmaps = second->GetLevelManager(kLightmapSettingsIndex);
    ASSERT_NE(firstLightmaps, nullptr);
    ASSERT_NE(secondLightmaps, nullptr);
    EXPECT_NE(secondLightmaps, firstLightmaps);
    EXPECT_EQ(GetManagerFromTableRaw(kLightmapSettingsIndex), firstLightmaps);

    // These two refusals must leave no trace: the expected list below has one entry for first
    // becoming active and one for second, and nothing in between.
    EXPECT_FALSE(Scenes().SetActiveScene(first)); // already active
    EXPECT_FALSE(Scenes().SetActiveScene(nullptr));
    EXPECT_TRUE(Scenes().SetActiveScene(second));
    EXPECT_EQ(Scenes().GetActiveScene(), second);
    EXPECT_EQ(GetManagerFromTableRaw(kLightmapSettingsIndex), secondLightmaps);
    const std::vector<std::pair<RuntimeScene*, RuntimeScene*>> expected{{nullptr, first}, {first, second}};
    EXPECT_EQ(s_Changes, expected);

    GetGlobalCallbacks().m_ActiveSceneChanged.Unregister(record);
    // The managers made with the scenes are not in m_Made, so the test destroys them itself.
    first->DestroyLevelManagers();
    second->DestroyLevelManagers();
}

TEST_F(SceneLoadTest, EverySceneMarksItsLevelManagersForTheUnusedAssetCollection)
{
    Scenes().CreateAndActivateScene();
    RuntimeScene* inactive = Scenes().CreateScene();
    // This scene is not active, so its manager is not the one installed in the table. It has to
    // survive through the marking done for its scene.
    const int32_t inactiveManager = inactive->GetLevelManagerInstanceID(2);
    ASSERT_NE(FindInObjectIDMap(inactiveManager), nullptr);
    // The same kind of manager, in no scene: nothing keeps it.
    const int32_t loose = MakeObject<SceneLightmapSettings>()->GetInstanceID();

    ConsoleCapture console;
    GenericSlowGarbageCollector::CollectUnusedAssets(false);
    // Both managers are of the same class and differ in whether a scene holds them. The pair shows
    // that the scene keeps its manager alive, and not the class.
    EXPECT_NE(FindInObjectIDMap(inactiveManager), nullptr);
    EXPECT_EQ(FindInObjectIDMap(loose), nullptr);
    for (size_t i = 0; i < Scenes().GetSceneCount(); ++i)
        Scenes().GetSceneAt(i)->DestroyLevelManagers();
}

// --- The load operation -----------------------------------------------------

class SceneFileLoadTest : public SceneLoadTest
{
protected:
    // Takes a snapshot of the living objects before the test makes its own. Whatever is in the map
    // at the end but not in this set was left behind by the test.
    SceneFileLoadTest() : m_Manager(PersistentManager::kCacheBlockCount)
    {
        for (const auto& [instanceID, object] : GetObjectIDMap())
            m_Before.insert(instanceID);
    }
    ~SceneFileLoadTest() override
    {
        // Whatever the loads left alive goes before the next test, whose
        // loads may hand out the same instance IDs: the scenes' hierarchies
        // and managers first, then the loose objects.
        for (size_t i = 0; i < Scenes().GetSceneCount(); ++i)
        {
            // The roots are copied out first, so destroying them does not change the list being
            // walked. This runs before the base destructor, while the manager still has the test's
            // scenes.
            dynamic_array<Transform*> roots(kMemTempAlloc);
            Scenes().GetSceneAt(i)->GetRootTransforms(roots);
            for (Transform* root : roots)
                DestroyObjectChecked(root->GetGameObjectPtr(), false);
            Scenes().GetSceneAt(i)->DestroyLevelManagers();
        }
        // Catches objects that no scene lists, such as one passed to DontDestroyOnLoad. The base
        // destructor goes through the same IDs again and no longer finds them.
        for (int32_t id : m_Made)
            DestroyObjectChecked(FindInObjectIDMap(id), false);
        // The IDs are collected before anything is destroyed, because destroying objects removes
        // entries from the map this loop walks.
        std::vector<int32_t> left;
        for (const auto& [instanceID, object] : GetObjectIDMap())
        {
            if (m_Before.count(instanceID) == 0)
                left.push_back(instanceID);
        }
        DestroyObjectsByInstanceIDs(left.data(), left.size());
    }

    // A scene file: a root game object with a child, a RenderSettings and
    // a texture, at path IDs 1-6.
    std::string WriteSceneFile(const char* name, const char* rootName)
    {
        // The objects are built live, written out and destroyed again, so whatever a test finds
        // after a load was read from the file. There is no LightmapSettings among them, which
        // leaves that slot for the scene to fill.
        GameObject* root = CreateGameObjectWithTransform(rootName);
        GameObject* child = CreateGameObjectWithTransform("Child");
        // Parented before writing, so the stored hierarchy has a single root and a loaded scene
        // lists just rootName.
        child->QueryTransform()->SetParent(root->QueryTransform());
        SceneRenderSettings* settings = MakeObject<SceneRenderSettings>();
        StandInTexture2D* texture = MakeObject<StandInTexture2D>();

        SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
        writer.AddObject(*root, 1);
        writer.AddObject(*root->QueryTransform(), 2);
        writer.AddObject(*child, 3);
        writer.AddObject(*child->QueryTransform(), 4);
        writer.AddObject(*settings, 5);
        writer.AddObject(*texture, 6);
        const std::string path = m_Folder.Path(name);
        EXPECT_TRUE(writer.WriteToFile(path.c_str()));
        // Lets the load paths used by the tests, such as "level1", lead to the file in the
        // temporary folder.
        m_Manager.SetPathRemap(name, path.c_str());

        // The child is not destroyed separately, because it goes with its father.
        DestroyObjectChecked(root, false);
        DestroySingleObject(settings);
        DestroySingleObject(texture);
        return path;
    }

    // Must stay above the manager: members are destroyed in reverse order, so the folder goes
    // after the manager that reads from it.
    TemporaryFolder m_Folder;
    PathNamePersistentManager m_Manager;
    std::set<int32_t> m_Before; // the objects of other tests
};

TEST_F(SceneFileLoadTest, TheFirstSceneIsIntegratedIntoItselfAndBecomesActive)
{
    WriteSceneFile("level1", "Forest Root");
    RuntimeScene* loading = nullptr;
    std::vector<RuntimeScene*> activeDuringAwake;
    std::vector<int32_t> awakeSceneDuringAwake;
    g_OnStandInAwake = [&](Object*, AwakeFromLoadMode)
    {
        activeDuringAwake.push_back(Scenes().GetActiveScene());
        awakeSceneDuringAwake.push_back(Scenes().GetAwakeSceneHandle());
    };

    LogCapture log;
    // With activation allowed from the start, the whole load runs inside this call, and the
    // operation is already done when it returns. The new scene comes back through the last
    // argument.
    AsyncOperation* operation = Scenes().LoadSceneAsync("Assets/Forest.scene", "level1", "sharedassets1.assets", GUID(),
                                                        1, kSceneLoadAdditive, true, &loading);
    ASSERT_NE(operation, nullptr);
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(static_cast<SceneLoadOperation*>(operation)->GetProgress(), 1.0f);
    AsyncOperation::Release(operation);

    // The texture woke while its scene was integrated, before any scene was active.
    ASSERT_EQ(activeDuringAwake.size(), 1u);
    EXPECT_EQ(activeDuringAwake[0], loading);
    EXPECT_EQ(awakeSceneDuringAwake[0], loading->GetHandle());

    EXPECT_EQ(Scenes().GetSceneByHandle(loading->GetHandle()), loading);
    EXPECT_EQ(loading->GetState(), kSceneLoaded);
    EXPECT_EQ(Scenes().GetActiveScene(), loading);
    // The name is the path's last component without its extension: "Assets/Forest.scene" gives
    // "Forest".
    EXPECT_EQ(loading->GetName(), "Forest");
    EXPECT_EQ(loading->GetSharedAssetsPath(), "sharedassets1.assets");
    EXPECT_EQ(SceneRootNames(*loading), std::vector<std::string>{"Forest Root"});

    // The file's RenderSettings fills its slot; the missing LightmapSettings is made.
    auto* settings = dynamic_cast<SceneRenderSettings*>(loading->GetLevelManager(kRenderSettingsIndex));
    ASSERT_NE(settings, nullptr);
    // A single entry shows that the manager woke once, with the mode for loaded objects, and was
    // not woken again when the scene took it over.
    EXPECT_EQ(settings->m_AwakeModes, std::vector<AwakeFromLoadMode>{kAwakeLoadedFromFile});
    EXPECT_NE(dynamic_cast<SceneLightmapSettings*>(loading->GetLevelManager(kLightmapSettingsIndex)), nullptr);
    // Becoming active installed them.
    EXPECT_EQ(GetManagerFromTableRaw(kRenderSettingsIndex), settings);
    EXPECT_TRUE(Messages(log).empty());
}

TEST_F(SceneFileLoadTest, SingleModeReplacesThePreviousScenesButKeepsDontDestroyOnLoadObjects)
{
    WriteSceneFile("level1", "Forest Root");
    WriteSceneFile("level2", "Caves Root");
    RuntimeScene* forest = Scenes().LoadScene("Assets/Forest.scene", "level1", "sharedassets1.assets", GUID(), 1,
                                              kSceneLoadFirstScene);
    ASSERT_NE(forest, nullptr);
    // Handles and IDs are taken now because the single-mode load frees this scene's record and
    // destroys its root. After that, forest and forestRoots must not be followed.
    const int32_t forestHandle = forest->GetHandle();
    dynamic_array<Transform*> forestRoots(kMemTempAlloc);
    // Read before the keeper is made. The keeper joins this scene too, and the root count would
    // then be 2.
    forest->GetRootTransforms(forestRoots);
    ASSERT_EQ(forestRoots.size(), 1u);
    const int32_t forestRoot = forestRoots[0]->GetGameObjectInstanceID();
    GameObject* keeper = CreateGameObjectWithTransform("Keeper");
    m_Made.push_back(keeper->GetInstanceID());
    EXPECT_EQ(keeper->QueryTransform()->GetSceneHandle(), forestHandle);
    // Takes the keeper out of the forest scene's root list, so unloading that scene does not reach
    // it. It also has to survive the unused-asset collection that ends the load.
    ASSERT_TRUE(Scenes().DontDestroyOnLoad(keeper));

    // Opened after the first load, so the collection message found below can come only from the
    // second one.
    ConsoleCapture console;
    RuntimeScene* caves =
        Scenes().LoadScene("Assets/Caves.scene", "level2", "sharedassets2.assets", GUID(), 2, kSceneLoadSingle);
    ASSERT_NE(caves, nullptr);

    EXPECT_EQ(Scenes().GetSceneByHandle(forestHandle), nullptr);
    EXPECT_EQ(FindInObjectIDMap(forestRoot), nullptr);
    ASSERT_EQ(FindInObjectIDMap(keeper->GetInstanceID()), keeper);
    EXPECT_EQ(keeper->GetHideFlags(), 0u); // the flag that spared it is gone again
    EXPECT_FALSE(keeper->QueryTransform()->IsInSceneRootList());
    // One record remains, so the previous scene was removed and not merely emptied.
    ASSERT_EQ(Scenes().GetSceneCount(), 1u);
    EXPECT_EQ(Scenes().GetActiveScene(), caves);
    EXPECT_EQ(SceneRootNames(*caves), std::vector<std::string>{"Caves Root"});
    // Single-mode loads end with the unused-asset collection.
    EXPECT_NE(console.Text().find("unused Assets to reduce memory usage"), std::string::npos);
}

TEST_F(SceneFileLoadTest, OnlySingleModeAndModeThreeCollectUnusedAssets)
{
    struct Case
    {
        int32_t m_Mode;
        bool m_Collects;
        bool m_UnloadsPrevious;
    };
    // Collecting and unloading are separate questions. Mode 0 does both, 1 does neither, 2 only
    // unloads and 3 only collects. Mode 5 stands for a value without special treatment and does
    // neither.
    const Case cases[] = {{0, true, true}, {1, false, false}, {2, false, true}, {3, true, false}, {5, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Mode);
        EXPECT_EQ(SceneLoadOperation::CollectsUnusedAssets(c.m_Mode), c.m_Collects);
        EXPECT_EQ(SceneLoadOperation::UnloadsPreviousScenes(c.m_Mode), c.m_UnloadsPrevious);
    }

    // An additive load runs no collection.
    WriteSceneFile("level1", "Forest Root");
    ConsoleCapture console;
    ASSERT_NE(Scenes().LoadScene("Assets/Forest.scene", "level1", "sharedassets1.assets", GUID(), 1,
                                 kSceneLoadAdditive),
              nullptr);
    // Searches for a shorter piece of the text than the single-mode test does, so a differently
    // worded end of the message would still be caught.
    EXPECT_EQ(console.Text().find("unused Assets"), std::string::npos);
}

TEST_F(SceneFileLoadTest, AWaitingLoadRunsWhenAllowedAndItsReleaseBeforehandRemovesTheScene)
{
    WriteSceneFile("level1", "Forest Root");
    RuntimeScene* waiting = nullptr;
    // With activation not allowed, the call returns a scene that is registered but still loading,
    // and nothing has become active.
    auto* operation = static_cast<SceneLoadOperation*>(Scenes().LoadSceneAsync(
        "Assets/Forest.scene", "level1", "sharedassets1.assets", GUID(), 1, kSceneLoadAdditive, false, &waiting));
    ASSERT_NE(operation, nullptr);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(waiting->GetState(), kSceneLoading);
    EXPECT_EQ(Scenes().GetActiveScene(), nullptr);

    // The waiting load runs to its end inside this call, so the checks can follow at once.
    operation->SetAllowSceneActivation(true);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(waiting->GetState(), kSceneLoaded);
    EXPECT_EQ(SceneRootNames(*waiting), std::vector<std::string>{"Forest Root"});
    // Releasing a finished operation leaves the scene alone. The second half of the test releases
    // one that is still waiting, with the opposite result.
    AsyncOperation::Release(operation);
    EXPECT_EQ(Scenes().GetSceneCount(), 1u); // a completed load keeps its scene

    // Dropped before it could integrate: the record goes with it.
    RuntimeScene* abandoned = nullptr;
    AsyncOperation* dropped = Scenes().LoadSceneAsync("Assets/Forest.scene", "level1", "sharedassets1.assets",
                                                      GUID(), 1, kSceneLoadAdditive, false, &abandoned);
    // The release below frees the record, so the later look-up goes by handle and does not touch
    // abandoned.
    const int32_t abandonedHandle = abandoned->GetHandle();
    ASSERT_EQ(Scenes().GetSceneCount(), 2u);
    AsyncOperation::Release(dropped);
    EXPECT_EQ(Scenes().GetSceneByHandle(abandonedHandle), nullptr);
    EXPECT_EQ(Scenes().GetSceneCount(), 1u);
}

// Regression: allowing activation again from inside the load started it a
// second time, and dropping the caller's last reference mid-load freed the
// running operation (and, the scene still loading, its record).
TEST_F(SceneFileLoadTest, ALoadRunsOnceAndKeepsItsSceneWhenAHookAllowsItAgainAndDropsIt)
{
    WriteSceneFile("level1", "Forest Root");
    RuntimeScene* scene = nullptr;
    auto* operation = static_cast<SceneLoadOperation*>(Scenes().LoadSceneAsync(
        "Assets/Forest.scene", "level1", "sharedassets1.assets", GUID(), 1, kSceneLoadAdditive, false, &scene));
    ASSERT_NE(operation, nullptr);
    const int32_t handle = scene->GetHandle();
    int awakenings = 0;
    // Runs in the middle of the load, when the texture wakes, and does the two things that could
    // disturb it: it allows activation again and drops the test's reference.
    g_OnStandInAwake = [&](Object*, AwakeFromLoadMode)
    {
        // If the load did start twice, the second waking would get here. Returning early keeps the
        // reference from being released twice, so the test fails on the count and not by a crash.
        if (++awakenings > 1)
            return;
        operation->SetAllowSceneActivation(true);
        // Gives up the reference the test got from LoadSceneAsync. The operation has to keep
        // itself alive until the load ends, and the test must not use the pointer after the outer
        // call returns.
        AsyncOperation::Release(operation);
    };

    operation->SetAllowSceneActivation(true);
    EXPECT_EQ(awakenings, 1);
    // Looks the scene up by its handle before following the pointer. If the record had gone with
    // the operation, the test would stop here and not read freed memory.
    ASSERT_EQ(Scenes().GetSceneByHandle(handle), scene);
    EXPECT_EQ(scene->GetState(), kSceneLoaded);
    EXPECT_EQ(Scenes().GetActiveScene(), scene);
    EXPECT_EQ(SceneRootNames(*scene), std::vector<std::string>{"Forest Root"});
}
} // namespace
} // namespace Nuvra::Testing
