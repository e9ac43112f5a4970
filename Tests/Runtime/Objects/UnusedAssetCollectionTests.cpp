// Unused-asset collection: what is deleted and what survives (scene
// components, never-unload hide flag, managers, bundles, managed script
// references, persistent hierarchies), the report it prints, objects loaded
// during a run, and stored objects loaded again after they were collected.

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/AssetBundleManagerInterface.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/ScriptingLiveness.h"
#include "Runtime/Objects/UnusedAssetCollection.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"
#include "Tests/Runtime/Objects/ObjectFakes.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
// An asset with one reference (row Material: walked field by field).
class CollectedMaterial : public EditorExtension
{
    NUVRA_DECLARE_STAND_IN_CLASS(CollectedMaterial, ClassIDs::Material, EditorExtension)
public:
    CollectedMaterial(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    PPtr<Object> m_MainTexture;
};

// A renderer component with its material list (row MeshRenderer).
class CollectedRenderer : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(CollectedRenderer, ClassIDs::MeshRenderer, Component)
public:
    CollectedRenderer(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    dynamic_array<PPtr<Object>> m_Materials{kMemSerialization};
};

// An asset of a class whose references are never followed (row Mesh).
class CollectedMesh : public EditorExtension
{
    NUVRA_DECLARE_STAND_IN_CLASS(CollectedMesh, ClassIDs::Mesh, EditorExtension)
public:
    CollectedMesh(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    PPtr<Object> m_Reference;
};

// A script component with a stored reference field (row ScriptBehaviour).
class CollectedScript : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(CollectedScript, ClassIDs::ScriptBehaviour, Component)
public:
    CollectedScript(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    PPtr<Object> m_Field;
};

template <class TransferFunction> void CollectedMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MainTexture, "m_MainTexture");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(CollectedMaterial)

template <class TransferFunction> void CollectedRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Materials, "m_Materials");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(CollectedRenderer)

template <class TransferFunction> void CollectedMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Reference, "m_Reference");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(CollectedMesh)

template <class TransferFunction> void CollectedScript::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Field, "m_Field");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(CollectedScript)

namespace
{
const char* const kLoadedDuringRunError =
    "UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.";

// A managed object as the fake runtime sees it: the engine object it wraps
// (0 for a plain managed object) and the managed objects its fields hold.
struct FakeManagedObject
{
    int32_t m_InstanceID = 0;
    std::vector<const FakeManagedObject*> m_Fields;
};

ScriptingObjectPtr AsManaged(const FakeManagedObject& object)
{
    return reinterpret_cast<ScriptingObjectPtr>(const_cast<FakeManagedObject*>(&object));
}

const FakeManagedObject* FromManaged(ScriptingObjectPtr object)
{
    return reinterpret_cast<const FakeManagedObject*>(object);
}

// A scripting runtime whose managed heap is a graph of FakeManagedObjects.
// Each walk reports, in one batch, the engine objects reachable from where
// it starts; every call is recorded.
class FakeScriptingLiveness final : public ScriptingLiveness
{
public:
    ScriptingLivenessState* ScriptingLivenessBegin(size_t, AliveObjectsCallback callback,
                                                   void* userData) override
    {
        m_Calls.push_back("begin");
        m_Callback = callback;
        m_UserData = userData;
        return State();
    }
    void ScriptingLivenessFromStatics(ScriptingLivenessState* state) override
    {
        m_Calls.push_back("statics");
        Report(m_Statics, state);
    }
    void ScriptingLivenessFromRoot(ScriptingObjectPtr root, ScriptingLivenessState* state) override
    {
        m_Calls.push_back("root " + std::to_string(FromManaged(root)->m_InstanceID));
        Report({FromManaged(root)}, state);
    }
    void ScriptingLivenessEnd(ScriptingLivenessState* state) override
    {
        m_Calls.push_back("end");
        EXPECT_EQ(state, State());
    }
    int32_t GetManagedInstanceID(ScriptingObjectPtr object) override
    {
        return object != nullptr ? FromManaged(object)->m_InstanceID : 0;
    }
    ScriptingObjectPtr GetScriptInstance(const Object& scriptComponent) override
    {
        auto found = m_Instances.find(scriptComponent.GetInstanceID());
        return found != m_Instances.end() ? AsManaged(*found->second) : nullptr;
    }
    void VisitCoroutineObjects(const Object& scriptComponent, ManagedObjectVisitor visitor,
                               void* userData) override
    {
        for (const FakeManagedObject* coroutine : m_Coroutines[scriptComponent.GetInstanceID()])
            visitor(AsManaged(*coroutine), userData);
    }
    void TeardownBeforeUnload(Object& scriptComponent) override
    {
        // Whether the component still existed when its teardown ran.
        const int32_t id = scriptComponent.GetInstanceID();
        m_TornDown.emplace_back(id, FindInObjectIDMap(id) == &scriptComponent);
    }

    std::vector<const FakeManagedObject*> m_Statics;
    std::map<int32_t, const FakeManagedObject*> m_Instances;               // component ID -> instance
    std::map<int32_t, std::vector<const FakeManagedObject*>> m_Coroutines; // component ID -> coroutines
    std::vector<std::string> m_Calls;
    std::vector<std::pair<int32_t, bool>> m_TornDown; // (component ID, was it still loaded)

private:
    ScriptingLivenessState* State() { return reinterpret_cast<ScriptingLivenessState*>(this); }
    void Report(const std::vector<const FakeManagedObject*>& from, ScriptingLivenessState* state)
    {
        EXPECT_EQ(state, State());
        std::vector<ScriptingObjectPtr> alive;
        std::set<const FakeManagedObject*> seen;
        std::vector<const FakeManagedObject*> pending(from.begin(), from.end());
        while (!pending.empty())
        {
            const FakeManagedObject* object = pending.back();
            pending.pop_back();
            if (!seen.insert(object).second)
                continue;
            if (object->m_InstanceID != 0)
                alive.push_back(AsManaged(*object));
            pending.insert(pending.end(), object->m_Fields.begin(), object->m_Fields.end());
        }
        m_Callback(alive.data(), alive.size(), m_UserData);
    }

    AliveObjectsCallback m_Callback = nullptr;
    void* m_UserData = nullptr;
};

class FakeAssetBundleManager final : public AssetBundleManagerInterface
{
public:
    void CollectKeptObjectIDs(dynamic_array<int32_t>& instanceIDs) override
    {
        for (int32_t instanceID : m_Kept)
            instanceIDs.push_back(instanceID);
    }
    EngineString GetSceneStreamPath(const char*) override { return EngineString(); }
    std::vector<int32_t> m_Kept;
};

// Every read of the clock advances it by one millisecond.
uint64_t s_ClockNow = 0;
uint64_t SteppingClock()
{
    s_ClockNow += 1000000;
    return s_ClockNow;
}

// Objects that existed before a test belong to other tests: the test's
// collections keep them through the collection's own callback array.
std::vector<int32_t> s_ObjectsOfOtherTests;
void KeepObjectsOfOtherTests(GenericSlowGarbageCollector& collector)
{
    for (int32_t instanceID : s_ObjectsOfOtherTests)
        collector.MarkInstanceID(instanceID);
}

// Set by a test: runs inside the collection's callback array.
void (*s_DuringCollection)(GenericSlowGarbageCollector&) = nullptr;
void RunDuringCollection(GenericSlowGarbageCollector& collector)
{
    if (s_DuringCollection != nullptr)
        s_DuringCollection(collector);
}

std::string PlainText(const ConsoleCapture& console)
{
    std::string text;
    for (const ConsoleCapture::Print& print : console.Prints())
    {
        if (print.m_Level == kConsoleLevelPlain)
            text += print.m_Text;
    }
    return text;
}

std::vector<std::string> LoggedMessages(const LogCapture& log)
{
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
    {
        if (entry.m_File.find("Runtime/Core/Memory/") == std::string::npos)
            messages.push_back(entry.m_Message);
    }
    return messages;
}

bool IsLoaded(const Object* object, int32_t instanceID)
{
    return FindInObjectIDMap(instanceID) == object && object != nullptr;
}

class UnusedAssetCollection : public ::testing::Test
{
protected:
    UnusedAssetCollection()
    {
        s_ObjectsOfOtherTests.clear();
        for (const auto& [instanceID, object] : GetObjectIDMap())
            s_ObjectsOfOtherTests.push_back(instanceID);
        GetGlobalCallbacks().m_CollectingUnusedAssets.Register(&KeepObjectsOfOtherTests);
        GetGlobalCallbacks().m_CollectingUnusedAssets.Register(&RunDuringCollection);
        s_ClockNow = 0;
        m_PreviousClock = SetUnusedAssetCollectionClock(&SteppingClock);
        m_PreviousLiveness = SetScriptingLiveness(&m_Liveness);
        m_PreviousBundles = SetAssetBundleManagerInterface(&m_Bundles);
    }
    ~UnusedAssetCollection() override
    {
        s_DuringCollection = nullptr;
        GetGlobalCallbacks().m_CollectingUnusedAssets.Unregister(&RunDuringCollection);
        GetGlobalCallbacks().m_CollectingUnusedAssets.Unregister(&KeepObjectsOfOtherTests);
        SetUnusedAssetCollectionClock(m_PreviousClock);
        SetScriptingLiveness(m_PreviousLiveness);
        SetAssetBundleManagerInterface(m_PreviousBundles);
        // Whatever the test made and the collection left, in deletion batches
        // as the collection itself deletes.
        std::vector<int32_t> left;
        for (int32_t instanceID : m_Made)
        {
            if (FindInObjectIDMap(instanceID) != nullptr)
                left.push_back(instanceID);
        }
        DestroyObjectsByInstanceIDs(left.data(), left.size());
    }

    template <class T> T* Make(bool persistent = false, uint32_t hideFlags = 0)
    {
        T* object = MakeObject<T>();
        object->SetIsPersistent(persistent);
        object->SetHideFlags(hideFlags);
        m_Made.push_back(object->GetInstanceID());
        return object;
    }
    CollectedMaterial* MakeMaterial(Object* texture, bool persistent = false, uint32_t hideFlags = 0)
    {
        CollectedMaterial* material = Make<CollectedMaterial>(persistent, hideFlags);
        material->m_MainTexture = PPtr<Object>(texture);
        return material;
    }
    // A game object with a transform and the components, all of the same persistence.
    GameObject* MakeGameObject(std::initializer_list<Component*> components, bool persistent = false)
    {
        Transform* transform = Make<Transform>(persistent);
        GameObject* gameObject = Make<GameObject>(persistent);
        gameObject->AddComponentInternal(transform);
        for (Component* component : components)
            gameObject->AddComponentInternal(component);
        return gameObject;
    }

    MessageTableScope m_MessageTable{nullptr};
    FakeScriptingLiveness m_Liveness;
    FakeAssetBundleManager m_Bundles;
    ConsoleCapture m_Console;
    std::vector<int32_t> m_Made;

private:
    CollectionClock m_PreviousClock = nullptr;
    ScriptingLiveness* m_PreviousLiveness = nullptr;
    AssetBundleManagerInterface* m_PreviousBundles = nullptr;
};

TEST_F(UnusedAssetCollection, AnAssetReachableOnlyFromAnUnreachableAssetGoesWithItInOneRun)
{
    // texture <- material <- material: a chain nothing references.
    auto* texture = Make<StandInTexture2D>();
    CollectedMaterial* material = MakeMaterial(texture);
    CollectedMaterial* outer = MakeMaterial(material);
    const int32_t ids[] = {texture->GetInstanceID(), material->GetInstanceID(), outer->GetInstanceID()};

    GenericSlowGarbageCollector::CollectUnusedAssets(true);

    for (int32_t id : ids)
        EXPECT_EQ(FindInObjectIDMap(id), nullptr) << id;
}

TEST_F(UnusedAssetCollection, OnlyTheNeverUnloadHideFlagKeepsAnUnreferencedObject)
{
    // (persistent, hide flags, kept): value 32 keeps runtime and stored
    // objects alike; the other hide flags do not.
    struct Case
    {
        bool m_Persistent;
        uint32_t m_HideFlags;
        bool m_Kept;
    };
    const Case cases[] = {{false, 32, true},  {true, 32, true},  {false, 63, true},
                          {false, 31, false}, {true, 31, false}, {true, 0, false}};
    std::vector<std::pair<Object*, int32_t>> textures, materialTextures;
    for (const Case& c : cases)
    {
        Object* texture = Make<StandInTexture2D>(c.m_Persistent, c.m_HideFlags);
        textures.emplace_back(texture, texture->GetInstanceID());
        // What such an object references lives or goes with it.
        Object* referenced = Make<StandInTexture2D>(c.m_Persistent);
        MakeMaterial(referenced, c.m_Persistent, c.m_HideFlags);
        materialTextures.emplace_back(referenced, referenced->GetInstanceID());
    }

    GenericSlowGarbageCollector::CollectUnusedAssets(true);

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE("persistent " + std::to_string(cases[i].m_Persistent) + ", hide flags " +
                     std::to_string(cases[i].m_HideFlags));
        EXPECT_EQ(IsLoaded(textures[i].first, textures[i].second), cases[i].m_Kept);
        EXPECT_EQ(IsLoaded(materialTextures[i].first, materialTextures[i].second), cases[i].m_Kept);
    }
}

TEST_F(UnusedAssetCollection, AssetsUsedBySceneObjectsSurvive)
{
    // A scene root whose renderer uses a material with a texture, and a
    // child whose renderer uses a second material.
    auto* texture = Make<StandInTexture2D>(true);
    CollectedMaterial* material = MakeMaterial(texture, true);
    auto* renderer = Make<CollectedRenderer>();
    renderer->m_Materials.push_back(PPtr<Object>(material));
    GameObject* root = MakeGameObject({renderer});

    CollectedMaterial* childMaterial = MakeMaterial(nullptr, true);
    auto* childRenderer = Make<CollectedRenderer>();
    childRenderer->m_Materials.push_back(PPtr<Object>(childMaterial));
    GameObject* child = MakeGameObject({childRenderer});
    LinkTransform(child->GetTransform(), root->GetTransform());

    // A detached component still counts as part of the scene.
    CollectedMaterial* detachedMaterial = MakeMaterial(nullptr);
    auto* detached = Make<CollectedRenderer>();
    detached->m_Materials.push_back(PPtr<Object>(detachedMaterial));
    // Unused: deleted.
    auto* unusedTexture = Make<StandInTexture2D>(true);
    const int32_t unusedID = unusedTexture->GetInstanceID();

    const std::vector<Object*> kept = {texture,
                                       material,
                                       renderer,
                                       root,
                                       &root->GetTransform(),
                                       childMaterial,
                                       childRenderer,
                                       child,
                                       &child->GetTransform(),
                                       detachedMaterial,
                                       detached};
    std::vector<int32_t> keptIDs;
    for (Object* object : kept)
        keptIDs.push_back(object->GetInstanceID());

    GenericSlowGarbageCollector::CollectUnusedAssets(false);

    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(IsLoaded(kept[i], keptIDs[i])) << "kept object " << i;
    EXPECT_EQ(FindInObjectIDMap(unusedID), nullptr);
}

TEST_F(UnusedAssetCollection, ReferencesOfClassesThatAreNeverWalkedAreNotFollowed)
{
    // A mesh that is never unloaded does not keep what it references; a
    // material in its place does.
    CollectedMaterial* behindMesh = MakeMaterial(nullptr);
    auto* mesh = Make<CollectedMesh>(false, 32);
    mesh->m_Reference = PPtr<Object>(behindMesh);
    const int32_t behindMeshID = behindMesh->GetInstanceID();
    auto* behindMaterial = Make<StandInTexture2D>();
    CollectedMaterial* material = MakeMaterial(behindMaterial, false, 32);

    GenericSlowGarbageCollector::CollectUnusedAssets(true);

    EXPECT_TRUE(IsLoaded(mesh, mesh->GetInstanceID()));
    EXPECT_EQ(FindInObjectIDMap(behindMeshID), nullptr);
    EXPECT_TRUE(IsLoaded(material, material->GetInstanceID()));
    EXPECT_TRUE(IsLoaded(behindMaterial, behindMaterial->GetInstanceID()));
}

TEST_F(UnusedAssetCollection, GlobalManagersAndWhatBundlesKeepAreRoots)
{
    // Index 22 is the last global manager; 23 holds a level manager, which
    // only a scene's own marking (none here) would keep.
    auto* global = Make<StandInTimeManager>();
    auto* level = Make<StandInTimeManager>();
    const int32_t levelID = level->GetInstanceID();
    SetManagerInTable(kConnectSettingsIndex, global);
    SetManagerInTable(kSceneSettingsIndex, level);
    auto* bundleTexture = Make<StandInTexture2D>(true);
    CollectedMaterial* bundleMaterial = MakeMaterial(bundleTexture, true);
    m_Bundles.m_Kept = {bundleMaterial->GetInstanceID()};

    GenericSlowGarbageCollector::CollectUnusedAssets(false);

    EXPECT_TRUE(IsLoaded(global, global->GetInstanceID()));
    EXPECT_EQ(FindInObjectIDMap(levelID), nullptr);
    EXPECT_TRUE(IsLoaded(bundleMaterial, bundleMaterial->GetInstanceID()));
    EXPECT_TRUE(IsLoaded(bundleTexture, bundleTexture->GetInstanceID()));
    SetManagerInTable(kConnectSettingsIndex, nullptr);
    SetManagerInTable(kSceneSettingsIndex, nullptr);
}

// A stored prefab: root and child game objects with transforms, the child
// with a renderer using a stored material and texture. Only a script's
// managed field references it, and only its child.
class PrefabHeldByScript : public UnusedAssetCollection
{
protected:
    PrefabHeldByScript()
    {
        m_Texture = Make<StandInTexture2D>(true);
        auto* material = MakeMaterial(m_Texture, true);
        auto* renderer = Make<CollectedRenderer>(true);
        renderer->m_Materials.push_back(PPtr<Object>(material));
        GameObject* root = MakeGameObject({}, true);
        m_Child = MakeGameObject({renderer}, true);
        LinkTransform(m_Child->GetTransform(), root->GetTransform());
        for (Object* object :
             std::initializer_list<Object*>{root, &root->GetTransform(), m_Child, &m_Child->GetTransform(),
                                            renderer, material, m_Texture})
            m_Prefab.emplace_back(object, object->GetInstanceID());

        // A scene object with a script component whose managed instance
        // holds the prefab's child in a field.
        m_Script = Make<FakeScriptComponent>();
        MakeGameObject({m_Script});
        m_Instance.m_InstanceID = m_Script->GetInstanceID();
        m_Field.m_InstanceID = m_Child->GetInstanceID();
        m_Instance.m_Fields = {&m_Field};
        m_Liveness.m_Instances[m_Script->GetInstanceID()] = &m_Instance;
    }

    Object* m_Texture = nullptr;
    GameObject* m_Child = nullptr;
    FakeScriptComponent* m_Script = nullptr;
    std::vector<std::pair<Object*, int32_t>> m_Prefab;
    FakeManagedObject m_Instance, m_Field;
};

TEST_F(PrefabHeldByScript, SurvivesWithScriptObjectsIncludedAsAWhole)
{
    // The script asset, a coroutine's target and a static's target live too.
    FakeScriptingBridge bridge;
    ScopedScriptingBridge scopedBridge(bridge);
    auto* script = Make<StandInScriptAsset>(true);
    bridge.m_ScriptOfComponent[m_Script->GetInstanceID()] = script->GetInstanceID();
    auto* coroutineTarget = Make<StandInTexture2D>(true);
    auto* staticTarget = Make<StandInTexture2D>(true);
    auto* unreferenced = Make<StandInTexture2D>(true);
    const int32_t unreferencedID = unreferenced->GetInstanceID();
    FakeManagedObject coroutine{0, {}}, coroutineField{coroutineTarget->GetInstanceID(), {}};
    coroutine.m_Fields = {&coroutineField};
    m_Liveness.m_Coroutines[m_Script->GetInstanceID()] = {&coroutine};
    FakeManagedObject staticField{staticTarget->GetInstanceID(), {}};
    m_Liveness.m_Statics = {&staticField};

    GenericSlowGarbageCollector::CollectUnusedAssets(true);

    for (const auto& [object, id] : m_Prefab)
        EXPECT_TRUE(IsLoaded(object, id)) << id;
    EXPECT_TRUE(IsLoaded(script, script->GetInstanceID()));
    EXPECT_TRUE(IsLoaded(coroutineTarget, coroutineTarget->GetInstanceID()));
    EXPECT_TRUE(IsLoaded(staticTarget, staticTarget->GetInstanceID()));
    EXPECT_EQ(FindInObjectIDMap(unreferencedID), nullptr);
    const std::string component = std::to_string(m_Script->GetInstanceID());
    EXPECT_EQ(m_Liveness.m_Calls,
              (std::vector<std::string>{"begin", "statics", "root " + component, "root 0", "end"}));
}

TEST_F(PrefabHeldByScript, IsDeletedWithoutScriptObjects)
{
    GenericSlowGarbageCollector::CollectUnusedAssets(false);

    for (const auto& [object, id] : m_Prefab)
        EXPECT_EQ(FindInObjectIDMap(id), nullptr) << id;
    EXPECT_TRUE(IsLoaded(m_Script, m_Script->GetInstanceID()));
    EXPECT_TRUE(m_Liveness.m_Calls.empty());
}

TEST_F(UnusedAssetCollection, AScriptComponentsStoredFieldsKeepAssetsOnlyWithoutScriptObjects)
{
    // With script objects included the managed instance stands for the
    // component's fields (this one has none); without, the stored fields
    // are walked like any other object's.
    auto* script = Make<CollectedScript>();
    MakeGameObject({script});
    auto* texture = Make<StandInTexture2D>(true);
    script->m_Field = PPtr<Object>(texture);
    const int32_t textureID = texture->GetInstanceID();

    GenericSlowGarbageCollector::CollectUnusedAssets(false);
    EXPECT_TRUE(IsLoaded(texture, textureID));

    GenericSlowGarbageCollector::CollectUnusedAssets(true);
    EXPECT_EQ(FindInObjectIDMap(textureID), nullptr);
    EXPECT_TRUE(IsLoaded(script, script->GetInstanceID()));
}

TEST_F(UnusedAssetCollection, AnUnreachableScriptComponentIsTornDownBeforeItIsDeleted)
{
    // Without a game object a script component is an ordinary candidate.
    auto* script = Make<FakeScriptComponent>();
    const int32_t scriptID = script->GetInstanceID();
    auto* other = Make<StandInTexture2D>();
    const int32_t otherID = other->GetInstanceID();

    GenericSlowGarbageCollector::CollectUnusedAssets(true);

    EXPECT_EQ(m_Liveness.m_TornDown, (std::vector<std::pair<int32_t, bool>>{{scriptID, true}}));
    EXPECT_EQ(FindInObjectIDMap(scriptID), nullptr);
    EXPECT_EQ(FindInObjectIDMap(otherID), nullptr);
}

std::string ExpectedReport(int unloaded, int loadedNow)
{
    char firstLine[256];
    std::snprintf(firstLine, sizeof(firstLine),
                  "\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n", unloaded,
                  loadedNow);
    // Six clock reads, one millisecond apart: start, after finding, after
    // mapping, after marking, and around deletion.
    char timing[512];
    std::snprintf(timing, sizeof(timing),
                  "Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  "
                  "DeleteObjects: %f ms)\n\n",
                  5.0, 1.0, 1.0, 1.0, 1.0);
    return std::string(firstLine) + timing;
}

TEST_F(UnusedAssetCollection, ReportsTheUnloadedCountAndThePhaseTimes)
{
    Make<StandInTexture2D>();
    MakeMaterial(nullptr);
    MakeMaterial(nullptr, false, 32);

    GenericSlowGarbageCollector::CollectUnusedAssets(true);

    const int loadedNow = static_cast<int>(GetObjectIDMap().GetCount());
    EXPECT_EQ(PlainText(m_Console), ExpectedReport(2, loadedNow));

    // Nothing left to delete: 0 and the live count.
    m_Console.Clear();
    GenericSlowGarbageCollector::CollectUnusedAssets(true);
    EXPECT_EQ(PlainText(m_Console), ExpectedReport(0, loadedNow));
}

TEST_F(UnusedAssetCollection, ObjectsLoadedDuringARunAreReportedAndStayLoaded)
{
    static std::vector<int32_t> loaded;
    loaded.clear();
    s_DuringCollection = [](GenericSlowGarbageCollector&)
    { loaded.push_back(MakeObject<StandInTexture2D>()->GetInstanceID()); };
    auto* unused = Make<StandInTexture2D>();
    const int32_t unusedID = unused->GetInstanceID();

    LogCapture log;
    GenericSlowGarbageCollector::CollectUnusedAssets(false);

    ASSERT_EQ(loaded.size(), 1u);
    m_Made.push_back(loaded[0]);
    EXPECT_NE(FindInObjectIDMap(loaded[0]), nullptr);
    EXPECT_EQ(FindInObjectIDMap(unusedID), nullptr);
    EXPECT_EQ(LoggedMessages(log), std::vector<std::string>{kLoadedDuringRunError});
}

TEST_F(UnusedAssetCollection, ANestedRunIsRefusedAndTheOuterRunCompletes)
{
    // The outer run holds every loaded object; a nested one would delete them under it.
    s_DuringCollection = [](GenericSlowGarbageCollector&)
    { GenericSlowGarbageCollector::CollectUnusedAssets(true); };
    auto* unused = Make<StandInTexture2D>();
    const int32_t unusedID = unused->GetInstanceID();

    LogCapture log;
    GenericSlowGarbageCollector::CollectUnusedAssets(true);

    EXPECT_EQ(LoggedMessages(log).size(), 1u);
    EXPECT_EQ(FindInObjectIDMap(unusedID), nullptr);
    // One report: the outer run's.
    EXPECT_EQ(PlainText(m_Console), ExpectedReport(1, static_cast<int>(GetObjectIDMap().GetCount())));
}

TEST_F(UnusedAssetCollection, ACollectedStoredObjectIsLoadedAgainOnDereference)
{
    TemporaryFolder folder;
    PathNamePersistentManager manager(PersistentManager::kCacheBlockCount);
    const std::string path = folder.Path("assets");
    manager.SetPathRemap("assets", path.c_str());
    WriteStandInFile(path, {1});
    const int32_t id = manager.PathAndPathIDToInstanceID("assets", 1);
    ASSERT_NE(ResolveInstanceId(id), nullptr);

    GenericSlowGarbageCollector::CollectUnusedAssets(true);
    ASSERT_EQ(FindInObjectIDMap(id), nullptr);

    // The file mapping was kept: the same ID reads the object again.
    Object* reloaded = ResolveInstanceId(id);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetInstanceID(), id);
    EXPECT_TRUE(reloaded->IsPersistent());
    // Gone before its manager is.
    DestroySingleObject(reloaded);
}
} // namespace
} // namespace Nuvra::Testing
