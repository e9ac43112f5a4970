// The runtime scene manager: scene records and their look-ups, the active
// scene and the integrating stack, unloading (with a root that refuses to
// die), removing, merging, DontDestroyOnLoad, and the manager's own life.

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Objects/SceneLoadOperation.h"
#include "Runtime/Objects/TransformSceneRoots.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
struct Logged
{
    std::string m_Message;
    LogType m_Type;
    bool operator==(const Logged&) const = default;
};

std::vector<Logged> Logs(const LogCapture& log)
{
    std::vector<Logged> logs;
    for (const LogCapture::Entry& entry : log.Entries())
    {
        if (entry.m_File.find("Runtime/Core/Memory/") == std::string::npos)
            logs.push_back({entry.m_Message, entry.m_LogType});
    }
    return logs;
}

const char* const kDontDestroyOnLoadRefused =
    "DontDestroyOnLoad only work for root GameObjects or components on root GameObjects.";

// What GlobalCallbacks arrays 2 and 40 report during a test.
std::vector<int32_t> g_UnloadingHandles;
std::vector<std::pair<RuntimeScene*, RuntimeScene*>> g_ActiveChanges;

void RecordUnloading(int32_t sceneHandle)
{
    g_UnloadingHandles.push_back(sceneHandle);
}
void RecordActiveChange(RuntimeScene* previous, RuntimeScene* active)
{
    g_ActiveChanges.emplace_back(previous, active);
}

// Each test starts from a fresh manager and leaves a fresh one behind.
class RuntimeSceneManagerTest : public ::testing::Test
{
protected:
    RuntimeSceneManagerTest()
    {
        DestroyRuntimeSceneManager();
        CreateRuntimeSceneManager();
        g_UnloadingHandles.clear();
        g_ActiveChanges.clear();
        GetGlobalCallbacks().m_SceneUnloading.Register(&RecordUnloading);
        GetGlobalCallbacks().m_ActiveSceneChanged.Register(&RecordActiveChange);
    }
    ~RuntimeSceneManagerTest() override
    {
        GetGlobalCallbacks().m_SceneUnloading.Unregister(&RecordUnloading);
        GetGlobalCallbacks().m_ActiveSceneChanged.Unregister(&RecordActiveChange);
        SetImmediateDestroyForbidden(false);
        for (AsyncOperation* operation : m_Waiting)
            AsyncOperation::Release(operation);
        for (int32_t id : m_Made)
            DestroyObjectChecked(FindInObjectIDMap(id), false);
        DestroyRuntimeSceneManager();
        CreateRuntimeSceneManager();
    }

    RuntimeSceneManager& Scenes() { return GetRuntimeSceneManager(); }

    // A scene whose load is waiting (state 1); its operation goes at the end.
    RuntimeScene* StartLoading(const char* path, int32_t buildIndex = -1)
    {
        RuntimeScene* scene = nullptr;
        m_Waiting.push_back(Scenes().LoadSceneAsync(path, "nowhere", "", GUID(), buildIndex, kSceneLoadAdditive,
                                                    false, &scene));
        return scene;
    }
    // A loaded scene, integrated through the stack as its load would.
    RuntimeScene* OpenScene(const char* path, int32_t buildIndex = -1)
    {
        RuntimeScene* scene = StartLoading(path, buildIndex);
        Scenes().PushIntegratingScene(scene);
        Scenes().PopIntegratingScene();
        return scene;
    }
    // A root game object (with a transform) listed in the scene.
    GameObject& MakeRoot(RuntimeScene& scene, const char* name)
    {
        GameObject* gameObject = CreateGameObjectWithTransform(name);
        m_Made.push_back(gameObject->GetInstanceID());
        RuntimeScene::RemoveRootTransform(*gameObject->QueryTransform());
        scene.AddRootTransform(*gameObject->QueryTransform());
        return *gameObject;
    }
    GameObject& MakeChild(GameObject& father, const char* name)
    {
        GameObject* gameObject = CreateGameObjectWithTransform(name);
        gameObject->QueryTransform()->SetParent(father.QueryTransform());
        return *gameObject;
    }

    MessageTableScope m_Table{nullptr};
    std::vector<int32_t> m_Made;
    std::vector<AsyncOperation*> m_Waiting;
};

TEST_F(RuntimeSceneManagerTest, ScenesAreFoundByHandleBuildIndexAndNameWithTheCaseRules)
{
    RuntimeScene* forest = OpenScene("Assets/Levels/Forest.scene", 1);
    RuntimeScene* desert = OpenScene("Assets/Levels/Desert.scene", 2);
    // A load by a slashed text keeps that text as the name.
    desert->SetName("Levels/Desert");
    RuntimeScene* created = Scenes().CreateScene();

    EXPECT_EQ(forest->GetName(), "Forest");
    EXPECT_EQ(forest->GetPath(), "Assets/Levels/Forest.scene");
    EXPECT_NE(forest->GetHandle(), desert->GetHandle());
    EXPECT_NE(forest->GetHandle(), 0);
    EXPECT_EQ(created->GetPath(), "");
    EXPECT_EQ(created->GetBuildIndex(), -1);
    EXPECT_EQ(created->GetState(), kSceneLoaded);

    struct Case
    {
        const char* m_Query;
        RuntimeScene* m_Expected;
    };
    const Case cases[] = {
        {"Forest", forest},
        {"fOREST", forest},
        {"Levels/Forest", nullptr}, // a slashed text must be the whole name
        {"Forest.scene", nullptr},
        {"Desert", desert},         // a plain name matches the name's last component
        {"levels/DESERT", desert},
        {"Assets/Levels/Desert", nullptr},
        {"Swamp", nullptr},
        {"", created},              // the created scene's name is empty
        {nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Query != nullptr ? c.m_Query : "(null)");
        EXPECT_EQ(Scenes().GetSceneByPathOrName(c.m_Query), c.m_Expected);
    }

    EXPECT_EQ(Scenes().GetSceneByBuildIndex(2), desert);
    EXPECT_EQ(Scenes().GetSceneByBuildIndex(-1), created);
    EXPECT_EQ(Scenes().GetSceneByBuildIndex(7), nullptr);
    EXPECT_EQ(Scenes().GetSceneByHandle(desert->GetHandle()), desert);
    EXPECT_EQ(Scenes().GetSceneByHandle(0), nullptr);
}

TEST_F(RuntimeSceneManagerTest, TheSceneBeingIntegratedStandsInForTheActiveOneUntilAnyIsActive)
{
    RuntimeScene* first = StartLoading("Assets/First.scene");
    EXPECT_EQ(first->GetState(), kSceneLoading);
    EXPECT_EQ(Scenes().GetActiveScene(), nullptr);

    // During the first integration the integrating scene answers, and roots
    // woken meanwhile join it.
    Scenes().PushIntegratingScene(first);
    EXPECT_EQ(Scenes().GetActiveScene(), first);
    GameObject* woken = CreateGameObjectWithTransform("Woken");
    m_Made.push_back(woken->GetInstanceID());
    EXPECT_EQ(woken->QueryTransform()->GetSceneHandle(), first->GetHandle());
    EXPECT_TRUE(g_ActiveChanges.empty());
    Scenes().PopIntegratingScene();
    EXPECT_EQ(first->GetState(), kSceneLoaded);
    EXPECT_EQ(Scenes().GetActiveScene(), first);
    EXPECT_EQ(g_ActiveChanges, (std::vector<std::pair<RuntimeScene*, RuntimeScene*>>{{nullptr, first}}));

    // A later integration wakes its roots into itself but leaves the active scene.
    RuntimeScene* second = StartLoading("Assets/Second.scene");
    Scenes().PushIntegratingScene(second);
    EXPECT_EQ(Scenes().GetActiveScene(), first);
    GameObject* later = CreateGameObjectWithTransform("Later");
    m_Made.push_back(later->GetInstanceID());
    EXPECT_EQ(SceneRootNames(*second), std::vector<std::string>{"Later"});
    Scenes().PopIntegratingScene();
    EXPECT_EQ(second->GetState(), kSceneLoaded);
    EXPECT_EQ(Scenes().GetActiveScene(), first);
    EXPECT_EQ(g_ActiveChanges.size(), 1u);

    // A scene still loading cannot be made active.
    RuntimeScene* third = StartLoading("Assets/Third.scene");
    EXPECT_FALSE(Scenes().SetActiveScene(third));
    EXPECT_EQ(g_ActiveChanges.size(), 1u);
}

TEST_F(RuntimeSceneManagerTest, UnloadingTheActiveSceneActivatesTheFirstOtherLoadedScene)
{
    RuntimeScene* active = OpenScene("Assets/Active.scene");
    RuntimeScene* loading = StartLoading("Assets/Loading.scene");
    RuntimeScene* next = OpenScene("Assets/Next.scene");
    OpenScene("Assets/Last.scene");
    GameObject& root = MakeRoot(*active, "Root");
    GameObject& child = MakeChild(root, "Child");
    const int32_t rootID = root.GetInstanceID();
    const int32_t childID = child.GetInstanceID();
    const int32_t handle = active->GetHandle();
    ASSERT_EQ(Scenes().GetActiveScene(), active);
    g_ActiveChanges.clear();

    LogCapture log;
    EXPECT_TRUE(Scenes().UnloadScene(active));
    EXPECT_TRUE(Logs(log).empty());
    // The loading scene is passed over; array 40 hears one change.
    EXPECT_EQ(Scenes().GetActiveScene(), next);
    EXPECT_EQ(g_ActiveChanges, (std::vector<std::pair<RuntimeScene*, RuntimeScene*>>{{active, next}}));
    EXPECT_EQ(g_UnloadingHandles, std::vector<int32_t>{handle});
    EXPECT_EQ(FindInObjectIDMap(rootID), nullptr);
    EXPECT_EQ(FindInObjectIDMap(childID), nullptr);
    EXPECT_EQ(Scenes().GetSceneByHandle(handle), nullptr);
    EXPECT_EQ(Scenes().GetSceneCount(), 3u);
    EXPECT_EQ(loading->GetState(), kSceneLoading);
}

TEST_F(RuntimeSceneManagerTest, UnloadsThatCannotHappenChangeNothing)
{
    RuntimeScene* only = OpenScene("Assets/Levels/Forest.scene", 1);
    GameObject& root = MakeRoot(*only, "Root");
    RuntimeScene* loading = StartLoading("Assets/Loading.scene");
    g_ActiveChanges.clear();

    {
        // The last loaded scene (a loading one does not count).
        LogCapture log;
        EXPECT_FALSE(Scenes().UnloadScene(only));
        const std::vector<Logged> expected{
            {"Unloading the last scene Assets/Levels/Forest.scene(build index: 1), is not supported. Please use "
             "SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another scene.",
             kLogTypeWarning}};
        EXPECT_EQ(Logs(log), expected);
    }
    {
        LogCapture log;
        EXPECT_FALSE(Scenes().UnloadScene(loading)); // still loading
        EXPECT_FALSE(Scenes().UnloadScene(nullptr));
        EXPECT_FALSE(Scenes().RemoveScene(nullptr));
        EXPECT_TRUE(Logs(log).empty());
    }
    EXPECT_EQ(only->GetState(), kSceneLoaded);
    EXPECT_EQ(loading->GetState(), kSceneLoading);
    EXPECT_EQ(Scenes().GetSceneCount(), 2u);
    EXPECT_EQ(Scenes().GetActiveScene(), only);
    EXPECT_TRUE(root.QueryTransform()->IsInSceneRootList());
    EXPECT_TRUE(g_UnloadingHandles.empty());
    EXPECT_TRUE(g_ActiveChanges.empty());

    // An unloaded scene has nothing left to do.
    RuntimeScene* other = OpenScene("Assets/Other.scene");
    EXPECT_TRUE(Scenes().UnloadSceneContents(other));
    EXPECT_EQ(other->GetState(), kSceneUnloaded);
    EXPECT_TRUE(Scenes().UnloadSceneContents(other));
    EXPECT_EQ(g_UnloadingHandles.size(), 1u);
}

// Regression: a root whose destruction is refused stayed at the head of the
// list, and the unload looped forever.
TEST_F(RuntimeSceneManagerTest, RootsThatRefuseDestructionLeaveTheListSoTheUnloadEnds)
{
    RuntimeScene* doomed = OpenScene("Assets/Doomed.scene");
    OpenScene("Assets/Kept.scene");
    GameObject& first = MakeRoot(*doomed, "First");
    GameObject& second = MakeRoot(*doomed, "Second");

    SetImmediateDestroyForbidden(true);
    LogCapture log;
    EXPECT_TRUE(Scenes().UnloadSceneContents(doomed));
    SetImmediateDestroyForbidden(false);

    // Both refusals were reported; the roots live on, in no list.
    EXPECT_EQ(Logs(log).size(), 2u);
    EXPECT_EQ(FindInObjectIDMap(first.GetInstanceID()), &first);
    EXPECT_EQ(FindInObjectIDMap(second.GetInstanceID()), &second);
    EXPECT_FALSE(first.QueryTransform()->IsInSceneRootList());
    EXPECT_FALSE(second.QueryTransform()->IsInSceneRootList());
    EXPECT_FALSE(doomed->HasRootTransforms());
    EXPECT_EQ(doomed->GetState(), kSceneUnloaded);
}

// Regression guard: transforms keep their scene's handle, so a freed record
// is never reached through them.
TEST_F(RuntimeSceneManagerTest, ARemovedSceneIsNotReachedThroughItsFormerRoots)
{
    RuntimeScene* kept = OpenScene("Assets/Kept.scene");
    RuntimeScene* removed = OpenScene("Assets/Removed.scene");
    GameObject& root = MakeRoot(*removed, "Root");
    GameObject& other = MakeRoot(*kept, "Other");
    const int32_t handle = removed->GetHandle();

    EXPECT_TRUE(Scenes().RemoveScene(removed));
    Transform& transform = *root.QueryTransform();
    EXPECT_FALSE(transform.IsInSceneRootList());
    EXPECT_EQ(transform.GetSceneHandle(), handle);
    EXPECT_EQ(Scenes().GetSceneByHandle(handle), nullptr);
    EXPECT_EQ(GetTransformSceneRoots().GetRootList(handle), nullptr);

    // The transform goes on living: re-parented and back, it joins the active scene.
    ASSERT_TRUE(transform.SetParent(other.QueryTransform()));
    ASSERT_TRUE(transform.SetParent(nullptr));
    EXPECT_EQ(transform.GetSceneHandle(), kept->GetHandle());
    EXPECT_EQ(SceneRootNames(*kept), (std::vector<std::string>{"Other", "Root"}));
}

TEST_F(RuntimeSceneManagerTest, MergingAppendsTheSourceRootsAndRemovesTheSource)
{
    RuntimeScene* source = OpenScene("Assets/Source.scene");
    RuntimeScene* destination = OpenScene("Assets/Destination.scene");
    MakeRoot(*source, "A1");
    GameObject& a2 = MakeRoot(*source, "A2");
    MakeRoot(*destination, "B1");
    const int32_t sourceHandle = source->GetHandle();

    // Merging into itself is refused and changes nothing.
    LogCapture log;
    EXPECT_FALSE(Scenes().MergeScenes(destination, destination));
    EXPECT_FALSE(Scenes().MergeScenes(source, nullptr));
    EXPECT_EQ(SceneRootNames(*destination), std::vector<std::string>{"B1"});
    EXPECT_EQ(destination->GetState(), kSceneLoaded);

    EXPECT_TRUE(Scenes().MergeScenes(source, destination));
    EXPECT_TRUE(Logs(log).empty()); // the destination stays loaded: no last-scene warning
    EXPECT_EQ(SceneRootNames(*destination), (std::vector<std::string>{"B1", "A1", "A2"}));
    EXPECT_EQ(a2.QueryTransform()->GetSceneHandle(), destination->GetHandle());
    EXPECT_EQ(Scenes().GetSceneByHandle(sourceHandle), nullptr);
    EXPECT_EQ(Scenes().GetSceneCount(), 1u);
    EXPECT_EQ(Scenes().GetActiveScene(), destination);
    EXPECT_EQ(g_UnloadingHandles, std::vector<int32_t>{sourceHandle});
}

TEST_F(RuntimeSceneManagerTest, DontDestroyOnLoadTakesRootsAndListsThemUntilTheyAreGone)
{
    RuntimeScene* scene = OpenScene("Assets/Scene.scene");
    GameObject& root = MakeRoot(*scene, "Root");
    GameObject& child = MakeChild(root, "Child");
    GameObject& other = MakeRoot(*scene, "Other");
    StandInTexture2D* texture = ProduceStandIn<StandInTexture2D>();

    // Refused: a child, a component of a child, an asset, nothing.
    Object* const refused[] = {&child, child.QueryTransform(), texture, nullptr};
    for (Object* object : refused)
    {
        LogCapture log;
        EXPECT_FALSE(Scenes().DontDestroyOnLoad(object));
        EXPECT_EQ(Logs(log), (std::vector<Logged>{{kDontDestroyOnLoadRefused, kLogTypeWarning}}));
    }
    DestroySingleObject(texture);
    EXPECT_TRUE(Scenes().GetDontDestroyOnLoadList().empty());

    // A root itself, or through one of its components; twice is listed twice.
    EXPECT_TRUE(Scenes().DontDestroyOnLoad(&root));
    EXPECT_TRUE(Scenes().DontDestroyOnLoad(root.QueryTransform()));
    EXPECT_TRUE(Scenes().DontDestroyOnLoad(&other));
    const int32_t rootID = root.GetInstanceID();
    const int32_t otherID = other.GetInstanceID();
    EXPECT_EQ(Scenes().GetDontDestroyOnLoadList().size(), 3u);
    EXPECT_FALSE(root.QueryTransform()->IsInSceneRootList());
    EXPECT_FALSE(scene->HasRootTransforms());

    InstanceIDSet kept;
    kept.insert(12345); // the set is cleared first
    Scenes().CollectDontDestroyOnLoadObjects(kept);
    EXPECT_EQ(kept.count(12345), 0u);
    EXPECT_EQ(kept.count(rootID), 1u);
    EXPECT_EQ(kept.count(root.QueryTransform()->GetInstanceID()), 1u);
    EXPECT_EQ(kept.count(child.GetInstanceID()), 1u);
    EXPECT_EQ(kept.count(otherID), 1u);

    // Stale IDs (both copies of the root's) leave at the next collection.
    DestroyObjectChecked(&root, false);
    Scenes().CollectDontDestroyOnLoadObjects(kept);
    EXPECT_EQ(kept.count(rootID), 0u);
    EXPECT_EQ(kept.count(otherID), 1u);
    EXPECT_EQ(std::vector<int32_t>(Scenes().GetDontDestroyOnLoadList().begin(),
                                   Scenes().GetDontDestroyOnLoadList().end()),
              std::vector<int32_t>{otherID});
}

TEST_F(RuntimeSceneManagerTest, UnloadingAllScenesKeepsOnlyLoadingOnesAndLeavesTheRootsAlive)
{
    RuntimeScene* loaded = OpenScene("Assets/Loaded.scene");
    RuntimeScene* loading = StartLoading("Assets/Loading.scene");
    RuntimeScene* unloaded = OpenScene("Assets/Unloaded.scene");
    ASSERT_TRUE(Scenes().UnloadSceneContents(unloaded));
    GameObject& root = MakeRoot(*loaded, "Root");
    g_UnloadingHandles.clear();

    Scenes().UnloadAllScenes();
    EXPECT_EQ(g_UnloadingHandles, std::vector<int32_t>{root.QueryTransform()->GetSceneHandle()});
    ASSERT_EQ(Scenes().GetSceneCount(), 1u);
    EXPECT_EQ(Scenes().GetSceneAt(0), loading);
    EXPECT_EQ(Scenes().GetActiveScene(), nullptr);
    // The game objects are the caller's business: alive, in no list.
    EXPECT_EQ(FindInObjectIDMap(root.GetInstanceID()), &root);
    EXPECT_FALSE(root.QueryTransform()->IsInSceneRootList());
}

// Regression: the unloading callbacks were run over a copy of the records,
// so a callback that unloaded another scene left a freed record to be read.
TEST_F(RuntimeSceneManagerTest, UnloadingAllScenesCopesWithACallbackThatUnloadsAnotherScene)
{
    RuntimeScene* first = OpenScene("Assets/First.scene");
    RuntimeScene* second = OpenScene("Assets/Second.scene");
    const int32_t firstHandle = first->GetHandle();
    const int32_t secondHandle = second->GetHandle();
    static int32_t s_Victim;
    s_Victim = secondHandle;
    auto unloadVictim = [](int32_t)
    {
        RuntimeSceneManager& scenes = GetRuntimeSceneManager();
        if (RuntimeScene* victim = scenes.GetSceneByHandle(s_Victim))
        {
            s_Victim = 0;
            scenes.UnloadScene(victim);
        }
    };
    GetGlobalCallbacks().m_SceneUnloading.Register(unloadVictim);

    Scenes().UnloadAllScenes();
    GetGlobalCallbacks().m_SceneUnloading.Unregister(unloadVictim);
    // Each scene is reported once: the second by its own unload only.
    EXPECT_EQ(g_UnloadingHandles, (std::vector<int32_t>{firstHandle, secondHandle}));
    EXPECT_EQ(Scenes().GetSceneCount(), 0u);
    EXPECT_EQ(Scenes().GetActiveScene(), nullptr);
}

TEST_F(RuntimeSceneManagerTest, TheManagerIsTheTransformsSeamAndMarkerOnlyWhileItExists)
{
    CallbackArray<void(GenericSlowGarbageCollector&)>& marking = GetGlobalCallbacks().m_CollectingUnusedAssets;
    ASSERT_EQ(&GetTransformSceneRoots(), static_cast<TransformSceneRoots*>(&Scenes()));
    EXPECT_TRUE(marking.Contains(&RuntimeSceneManager::MarkSceneManagers));
    const uint32_t markers = marking.GetCount();

    RuntimeScene* scene = Scenes().CreateAndActivateScene();
    GameObject& root = MakeRoot(*scene, "Root");
    DestroyRuntimeSceneManager();
    // The records went with it, unlinking their roots; new roots join nothing.
    EXPECT_EQ(GetRuntimeSceneManagerPtr(), nullptr);
    EXPECT_FALSE(root.QueryTransform()->IsInSceneRootList());
    EXPECT_FALSE(marking.Contains(&RuntimeSceneManager::MarkSceneManagers));
    GameObject* orphan = CreateGameObjectWithTransform("Orphan");
    m_Made.push_back(orphan->GetInstanceID());
    EXPECT_FALSE(orphan->QueryTransform()->IsInSceneRootList());

    // A new manager registers once again.
    CreateRuntimeSceneManager();
    EXPECT_EQ(marking.GetCount(), markers);
    EXPECT_EQ(&GetTransformSceneRoots(), static_cast<TransformSceneRoots*>(&Scenes()));
}
} // namespace
} // namespace Nuvra::Testing
