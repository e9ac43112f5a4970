// Resources from scripts over a stored catalogue: two entries under one
// path answering by type, the refusals of null arguments and of unloading a
// game object, an unloaded asset coming back as a new managed object under
// its instance ID, and the unused-asset collection queued on the preload
// manager.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Assets/AssetsModule.h"
#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Assets/UnloadUnusedAssetsOperation.h"
#include "Runtime/Objects/BatchDeleteObjects.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Serialize/EveryKindObject.h"
#include "Tests/Runtime/Serialize/SerializedFileTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <set>

namespace Nuvra
{
namespace
{
using NuvraEngine::Resources;
using ScriptingTests::CatchManaged;
// The name under which the tests know the stored file. SetUp writes the file into a temporary
// folder and remaps this name to it, so IDOf never needs the real path.
constexpr const char* kFile = "globalgamemanagers";
// Path IDs inside the stored file. The hero's transform has no constant: it is stored under the
// literal 3, which the tests ask for as IDOf(3).
constexpr int64_t kTextPathID = 1;
constexpr int64_t kHeroPathID = 2;
constexpr int64_t kManagerPathID = 4;

System::String* S(const char* text)
{
    return Vorpex::NewString(text);
}
// Turns a script class into the System::Type argument that the untyped Load and LoadAll take, by
// way of the class's static VorpexClass().
template <class T> System::Type* TypeOfClass()
{
    return NuvraEngine::TypeOf(T::VorpexClass());
}

// Each test starts with the catalogue read back from disk and installed as the resource manager,
// while the text asset and the hero it names exist only in the file. What a test finds in the
// object map was therefore put there by its own loads.
class ResourcesBindingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Taken before anything is created, so that TearDown can tell the objects of this test
        // from those that were there already.
        for (const auto& [instanceID, object] : GetObjectIDMap())
            m_Before.insert(instanceID);
        m_Manager = new PathNamePersistentManager(PersistentManager::kCacheBlockCount);
        InstallPreloadBackgroundLoader();

        // "sprites/hero": a text asset stored first, a game object second.
        TextAsset* text = MakeTestObject<TextAsset>();
        GameObject* hero = CreateGameObject("Hero", "Transform", nullptr);
        ResourceManager* catalogue = MakeTestObject<ResourceManager>();
        // The order of these two calls matters: the path-only Load expects the text asset because
        // it comes first, and LoadAll expects it at index 0 with the hero at index 1.
        catalogue->AddResource("sprites/hero", text);
        catalogue->AddResource("sprites/hero", hero);
        SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
        writer.AddObject(*text, kTextPathID);
        writer.AddObject(*hero, kHeroPathID);
        // The transform is the hero's only component and a separate object in the file. It has to
        // be written too, or the stored hero would refer to something the file does not hold.
        writer.AddObject(*hero->GetComponentPtrAtIndex(0), 3);
        writer.AddObject(*catalogue, kManagerPathID);
        const std::string path = m_Folder.Path(kFile);
        ASSERT_TRUE(writer.WriteToFile(path.c_str()));
        m_Manager->SetPathRemap(kFile, path.c_str());
        // The originals go once the file is written. If they stayed, there would be live copies
        // beside the objects that the tests load from the file.
        DestroySingleObject(catalogue);
        DestroySingleObject(text);
        DestroyObjectChecked(hero, false);

        // Resolving the ID reads the stored catalogue back. GetResourceManager looks in this table
        // entry, so the entry must be filled before a test calls Resources.
        SetManagerInTable(kResourceManagerIndex, static_cast<GameManager*>(ResolveInstanceId(IDOf(kManagerPathID))));
        ASSERT_NE(GetResourceManager(), nullptr);
    }
    void TearDown() override
    {
        RemovePreloadBackgroundLoader();
        // The entry is cleared before the catalogue is destroyed with the other leftovers below,
        // so the table does not keep a pointer to a dead object. The persistent manager goes last.
        SetManagerInTable(kResourceManagerIndex, nullptr);
        // The IDs are gathered first and destroyed afterwards, because destroying an object takes
        // it out of the map this loop walks.
        std::vector<int32_t> left;
        for (const auto& [instanceID, object] : GetObjectIDMap())
        {
            if (m_Before.count(instanceID) == 0)
                left.push_back(instanceID);
        }
        DestroyObjectsByInstanceIDs(left.data(), left.size());
        delete m_Manager;
    }
    // Gives the instance ID for a path ID whether or not the object is loaded, so tests can also
    // use it to check that something is absent.
    int32_t IDOf(int64_t pathID) { return m_Manager->PathAndPathIDToInstanceID(kFile, pathID); }

    TemporaryFolder m_Folder;
    PathNamePersistentManager* m_Manager = nullptr;
    std::set<int32_t> m_Before;
};

TEST_F(ResourcesBindingsTest, LoadAnswersEachTypeFromTheEntriesUnderThePath)
{
    // The entry was stored as "sprites/hero"; capitals and a backslash in the request still find
    // it.
    NuvraEngine::Object* text = Resources::Load(S("Sprites\\Hero"), TypeOfClass<NuvraEngine::TextAsset>());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetInstanceID(), IDOf(kTextPathID));
    EXPECT_EQ(Resources::Load(S("sprites/hero")), text) << "Object is the type of the path-only form";

    NuvraEngine::GameObject* hero = Resources::Load<NuvraEngine::GameObject>(S("sprites/hero"));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetInstanceID(), IDOf(kHeroPathID));
    // The catalogue has no entry for the transform. It is reached through the hero, the game
    // object stored under the same path.
    NuvraEngine::Transform* transform = Resources::Load<NuvraEngine::Transform>(S("sprites/hero"));
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->GetInstanceID(), IDOf(3)) << "a component type gives the game object's component";

    // A trailing slash is not trimmed: "sprites/hero/" matches no entry, and the answer is null.
    EXPECT_EQ(Resources::Load(S("sprites/hero/"), TypeOfClass<NuvraEngine::TextAsset>()), nullptr);

    // LoadAll takes the folder part of a path. Object accepts both entries, and the transform,
    // having no entry, is not counted, which gives a length of 2.
    System::ArrayOf<NuvraEngine::Object*>* all = Resources::LoadAll(S("SPRITES"), TypeOfClass<NuvraEngine::Object>());
    ASSERT_NE(all, nullptr);
    System::Array* array = reinterpret_cast<System::Array*>(all);
    ASSERT_EQ(array->GetLength(), 2);
    EXPECT_EQ(ScriptingArrayGetReference(array, 0), text);
    EXPECT_EQ(ScriptingArrayGetReference(array, 1), hero);
    // A folder without entries gives an empty array, not null, and the cast keeps it that way.
    // Only a null array comes out of CastObjectArray as null.
    System::ArrayOf<NuvraEngine::TextAsset*>* none = Resources::CastObjectArray<NuvraEngine::TextAsset>(
        Resources::LoadAll(S("music"), TypeOfClass<NuvraEngine::Object>()));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(reinterpret_cast<System::Array*>(none)->GetLength(), 0);
    EXPECT_EQ(Resources::CastObjectArray<NuvraEngine::TextAsset>(nullptr), nullptr);
}

TEST_F(ResourcesBindingsTest, NullArgumentsAndGameObjectsAreRefused)
{
    // The path is valid here, so the exception can only come from the null type. Below it is the
    // other way round: a null path with a valid type gives a different exception class.
    auto nullType = CatchManaged([] { Resources::Load(S("sprites/hero"), nullptr); });
    EXPECT_EQ(nullType.m_ClassName, "NullReferenceException");
    auto nullTypeAll = CatchManaged([] { Resources::LoadAll(S("sprites"), nullptr); });
    EXPECT_EQ(nullTypeAll.m_ClassName, "NullReferenceException");
    auto nullPath = CatchManaged([] { Resources::LoadAll(nullptr, TypeOfClass<NuvraEngine::Object>()); });
    EXPECT_EQ(nullPath.m_ClassName, "ArgumentException");
    EXPECT_EQ(nullPath.m_Message, "Input path is null.");

    NuvraEngine::GameObject* hero = Resources::Load<NuvraEngine::GameObject>(S("sprites/hero"));
    ASSERT_NE(hero, nullptr);
    // Opened after the load, so that the single entry expected below can only come from
    // UnloadAsset.
    LogCapture log;
    Resources::UnloadAsset(hero);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "UnloadAsset may only be used on individual assets and can not be used on "
                                          "GameObject's / Components or VuzorEvezoze");
    // The refusal leaves the hero loaded, which a logged message alone would not show.
    EXPECT_NE(FindInObjectIDMap(IDOf(kHeroPathID)), nullptr);
}

TEST_F(ResourcesBindingsTest, AnUnloadedAssetLoadsAsANewManagedObjectUnderItsID)
{
    NuvraEngine::TextAsset* first = Resources::Load<NuvraEngine::TextAsset>(S("sprites/hero"));
    ASSERT_NE(first, nullptr);
    Resources::UnloadAsset(first);
    EXPECT_EQ(FindInObjectIDMap(IDOf(kTextPathID)), nullptr);
    NuvraEngine::TextAsset* again = Resources::Load<NuvraEngine::TextAsset>(S("sprites/hero"));
    ASSERT_NE(again, nullptr);
    // The old pointer is only compared, not followed, because its native object is gone by now.
    EXPECT_NE(again, first);
    EXPECT_EQ(again->GetInstanceID(), IDOf(kTextPathID));
}

// The floor view's order: a prefab loaded, the unused assets collected and
// the prefab loaded again at once, round after round, with the deletion
// thread freeing what the collection let go (run under the address
// sanitizer, a use of freed memory on either side shows).
TEST_F(ResourcesBindingsTest, APrefabLoadsAgainAndAgainAcrossUnusedAssetCollections)
{
    StartBatchDeleteThread();
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_NE(Resources::Load<NuvraEngine::GameObject>(S("sprites/hero")), nullptr);
        // The load follows the request at once, while the collection's
        // background half may still run.
        Resources::UnloadUnusedAssets();
        NuvraEngine::GameObject* again = Resources::Load<NuvraEngine::GameObject>(S("sprites/hero"));
        ASSERT_NE(again, nullptr);
        // Only the ID is compared: it is the same whether the hero was still loaded or had to be
        // read again.
        EXPECT_EQ(again->GetInstanceID(), IDOf(kHeroPathID));
        // Finishes the collection, so the checks below see what it left behind and not a state
        // halfway through.
        GetPreloadManager().WaitForAll();
        NuvraEngine::Transform* transform = Resources::Load<NuvraEngine::Transform>(S("sprites/hero"));
        ASSERT_NE(transform, nullptr);
        EXPECT_EQ(transform->GetInstanceID(), IDOf(3));
        auto* native = static_cast<GameObject*>(FindInObjectIDMap(IDOf(kHeroPathID)));
        ASSERT_NE(native, nullptr);
        // One component with the stored ID shows that the hero came through the round with its
        // transform neither lost nor doubled.
        EXPECT_EQ(native->GetComponentCount(), 1);
        EXPECT_EQ(native->GetComponentPtrAtIndex(0)->GetInstanceID(), IDOf(3));
    }
    StopBatchDeleteThread();
}

// A collection's candidates are what was loaded when it was requested: a
// prefab first loaded, and an asset unloaded and loaded again, between the
// request and the main-thread half, are kept by that collection even with
// only native code holding them (as the floor view holds its room card's
// prefab); the next collection unloads them once nothing uses them.
TEST_F(ResourcesBindingsTest, ACollectionKeepsWhatWasLoadedAfterItsRequest)
{
    // Resolved natively and not through Resources, so the test itself asks for no managed object
    // that could keep the asset in use.
    Object* text = ResolveInstanceId(IDOf(kTextPathID));
    ASSERT_NE(text, nullptr);
    NuvraEngine::AsyncOperation* collection = Resources::UnloadUnusedAssets();
    ASSERT_NE(collection, nullptr);
    ASSERT_FALSE(collection->get_isDone()) << "the test needs the load to come before the collection runs";
    const int32_t textID = IDOf(kTextPathID);
    // Destroying the asset and resolving it again puts a new object under an ID that was already
    // loaded at the request. An ID alone therefore cannot tell the collection whether it has an
    // old candidate or a newcomer.
    DestroyObjectsByInstanceIDs(&textID, 1);
    ASSERT_EQ(FindInObjectIDMap(textID), nullptr);
    text = ResolveInstanceId(textID);
    auto* hero = dynamic_cast<GameObject*>(ResolveInstanceId(IDOf(kHeroPathID)));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(hero, nullptr);

    // The collection's main-thread half runs in here, after both objects were loaded.
    GetPreloadManager().WaitForAll();
    ASSERT_TRUE(collection->get_isDone());
    // Comparing pointers shows that the object itself was kept, not unloaded and read again under
    // the same ID.
    EXPECT_EQ(FindInObjectIDMap(IDOf(kTextPathID)), text);
    ASSERT_EQ(FindInObjectIDMap(IDOf(kHeroPathID)), hero);
    ASSERT_EQ(hero->GetComponentCount(), 1);
    // The hero and its transform must survive together, so the link is checked in both directions.
    EXPECT_EQ(FindInObjectIDMap(IDOf(3)), hero->GetComponentPtrAtIndex(0));
    EXPECT_EQ(hero->GetComponentPtrAtIndex(0)->GetGameObjectPtr(), hero);
    NuvraEngine::Transform* transform = Resources::Load<NuvraEngine::Transform>(S("sprites/hero"));
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->GetInstanceID(), IDOf(3));
    EXPECT_EQ(FindInObjectIDMap(IDOf(kHeroPathID)), hero) << "the load found the prefab, not a new copy";

    // This request comes after the text asset was loaded again, so the asset is now a candidate.
    // Its native pointer must not be used past this point, and the check goes by ID.
    Resources::UnloadUnusedAssets();
    GetPreloadManager().WaitForAll();
    EXPECT_EQ(FindInObjectIDMap(IDOf(kTextPathID)), nullptr);
}

TEST_F(ResourcesBindingsTest, UnloadUnusedAssetsReturnsTheQueuedCollection)
{
    NuvraEngine::AsyncOperation* collection = Resources::UnloadUnusedAssets();
    ASSERT_NE(collection, nullptr);
    // The handle is first cast to the AsyncOperation base; the dynamic_cast then checks which kind
    // of operation was really queued.
    auto* operation = static_cast<AsyncOperation*>(collection->m_NativeHandle);
    EXPECT_NE(dynamic_cast<UnloadUnusedAssetsOperation*>(operation), nullptr);
    GetPreloadManager().WaitForAll();
    EXPECT_TRUE(collection->get_isDone());
}
} // namespace
} // namespace Nuvra
