#include "Tests/Runtime/Assets/SceneLoadFixture.h"

#include "Runtime/Assets/AssetsModule.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PreloadData.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Runtime/Serialize/EveryKindObject.h"

#include <algorithm>

namespace Nuvra::Testing
{
// Stores nothing beyond the base class's fields, so the record in a scene file is that of a bare
// component.
template <class TransferFunction> void LoadRecorder::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
template <class TransferFunction> void TestRenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(LoadRecorder)
NUVRA_IMPLEMENT_OBJECT_CLASS(TestRenderSettings)

std::vector<std::pair<std::string, int32_t>> g_LevelLoadedMessages;

namespace
{
// Registered for the MeshFilter row, which produces LoadRecorder during a test; that makes the
// cast to Component valid. GetInt matches the int parameter type given at registration. A receiver
// without a game object is still recorded, so the number of messages stays right.
void RecordLevelLoaded(Object& receiver, int32_t, const MessageData& data)
{
    GameObject* gameObject = static_cast<Component&>(receiver).GetGameObjectPtr();
    g_LevelLoadedMessages.emplace_back(gameObject != nullptr ? gameObject->GetName() : "", data.GetInt());
}
} // namespace

void SceneLoadFixture::SetUp()
{
    PreloadManagerTest::SetUp();
    // Taken after the base SetUp, so objects made there count as already present and TearDown's
    // final sweep leaves them alone.
    for (const auto& [instanceID, object] : GetObjectIDMap())
        m_Before.insert(instanceID);
    m_Manager = new PathNamePersistentManager(PersistentManager::kCacheBlockCount);
    // The registry has one factory per row for the whole binary: the two
    // rows point at the stand-ins for this test.
    for (auto [classID, factory] : {std::make_pair(int32_t(ClassIDs::MeshFilter), &LoadRecorder::Produce),
                                    std::make_pair(int32_t(ClassIDs::RenderSettings), &TestRenderSettings::Produce)})
    {
        auto* entry = const_cast<ClassRegistryEntry*>(FindClassRegistryEntry(classID));
        ASSERT_NE(entry, nullptr);
        // The old factory is saved before it is overwritten; TearDown writes it back through the
        // same entry pointer.
        m_SwappedFactories.emplace_back(entry, entry->m_Factory);
        entry->m_Factory = factory;
    }
    g_LevelLoadedMessages.clear();
    GameObject::InitializeClass();
    // The recorder is registered between creating the handler and building the table, so the table
    // is built with it included.
    CreateMessageHandler();
    RegisterMessageHandler(ClassIDs::MeshFilter, kOnLevelWasLoaded, &RecordLevelLoaded, kMessageParameterInt);
    BuildMessageTable();
    m_PreviousBundles = SetAssetBundleManagerInterface(&m_Bundles);
    InstallPreloadBackgroundLoader();
}

void SceneLoadFixture::TearDown()
{
    RemovePreloadBackgroundLoader();
    SetAssetBundleManagerInterface(m_PreviousBundles);
    // Whatever the loads left alive goes before the next test: the scenes'
    // hierarchies and managers first, then the loose objects.
    while (Scenes().GetSceneCount() != 0)
    {
        // The index stays 0 because RemoveScene below shortens the list; that removal is also what
        // ends the loop.
        RuntimeScene* scene = Scenes().GetSceneAt(0);
        // The roots are gathered into a separate array first, so destroying one does not disturb
        // the iteration.
        dynamic_array<Transform*> roots(kMemTempAlloc);
        scene->GetRootTransforms(roots);
        for (Transform* root : roots)
            DestroyObjectChecked(root->GetGameObjectPtr(), false);
        scene->DestroyLevelManagers();
        Scenes().RemoveScene(scene);
    }
    for (int32_t id : m_Made)
    {
        // IDs are kept rather than pointers, because a test or the scene loop above may already
        // have destroyed the object.
        if (Object* object = FindInObjectIDMap(id))
            DestroyObjectChecked(object, false);
    }
    // The IDs are collected before anything is destroyed, since destruction changes the map being
    // walked.
    std::vector<int32_t> left;
    for (const auto& [instanceID, object] : GetObjectIDMap())
    {
        if (m_Before.count(instanceID) == 0)
            left.push_back(instanceID);
    }
    DestroyObjectsByInstanceIDs(left.data(), left.size());
    GameObject::CleanupClass();
    for (const auto& [entry, factory] : m_SwappedFactories)
        entry->m_Factory = factory;
    delete m_Manager;
    g_LevelLoadedMessages.clear();
    PreloadManagerTest::TearDown();
}

// Path IDs are fixed: root 1, its transform 2, the recorder 3, child 4, its transform 5. The loose
// objects follow from 6, settings first and the texture last: with managers = 1 the settings get 6
// and the texture 7, with managers = 0 the texture gets 6.
std::string SceneLoadFixture::WriteScene(const char* name, const char* rootName, int managers)
{
    GameObject* root = CreateGameObject(rootName, "Transform", "MeshFilter", nullptr);
    GameObject* child = CreateGameObject("Child", "Transform", nullptr);
    child->QueryTransform()->SetParent(root->QueryTransform());
    std::vector<Object*> loose;
    for (int i = 0; i < managers; ++i)
        loose.push_back(MakeTestObject<TestRenderSettings>());
    loose.push_back(MakeTestObject<StandInTexture2D>());

    SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
    writer.AddObject(*root, 1);
    writer.AddObject(*root->QueryTransform(), 2);
    writer.AddObject(*root->QueryComponentDerivedFrom(ClassIDs::MeshFilter), 3);
    writer.AddObject(*child, 4);
    writer.AddObject(*child->QueryTransform(), 5);
    int64_t pathID = 6;
    for (Object* object : loose)
        writer.AddObject(*object, pathID++);
    const std::string path = m_Folder.Path(name);
    EXPECT_TRUE(writer.WriteToFile(path.c_str()));
    m_Manager->SetPathRemap(name, path.c_str());

    // Destroying the root takes the child with it, so only the loose objects need their own calls.
    // This comes after WriteToFile, which needs the added objects alive.
    DestroyObjectChecked(root, false);
    for (Object* object : loose)
        DestroySingleObject(object);
    return path;
}

// The game object at index i gets path ID 2i + 1 and its transform 2i + 2, so a count of 3 fills
// IDs 1 to 6.
void SceneLoadFixture::WriteLargeScene(const char* name, int count)
{
    SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
    std::vector<GameObject*> made;
    int64_t pathID = 1;
    for (int i = 0; i < count; ++i)
    {
        GameObject* gameObject = CreateGameObject("Root", "Transform", nullptr);
        writer.AddObject(*gameObject, pathID++);
        writer.AddObject(*gameObject->QueryTransform(), pathID++);
        made.push_back(gameObject);
    }
    const std::string path = m_Folder.Path(name);
    EXPECT_TRUE(writer.WriteToFile(path.c_str()));
    m_Manager->SetPathRemap(name, path.c_str());
    for (GameObject* gameObject : made)
        DestroyObjectChecked(gameObject, false);
}

void SceneLoadFixture::WriteSharedAssets(const char* name, bool withPreloadData, const std::vector<int64_t>& listed,
                                         const std::vector<const char*>& dependencies)
{
    SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
    std::vector<Object*> textures;
    for (int i = 0; i < 3; ++i)
        textures.push_back(MakeTestObject<StandInTexture2D>());
    Object* first = nullptr;
    if (withPreloadData)
    {
        PreloadData* preload = MakeTestObject<PreloadData>();
        // Textures sit at path IDs 2 to 4, hence the shift by two: a listed 3 picks textures[1].
        // Values outside 2 to 4 are not valid here.
        for (int64_t pathID : listed)
            preload->m_Assets.push_back(PPtr<Object>(textures[static_cast<size_t>(pathID - 2)]));
        for (const char* dependency : dependencies)
            preload->m_Dependencies.push_back(EngineString(dependency));
        first = preload;
    }
    else
    {
        // Filling object 1 either way keeps the other textures at 2 to 4. The listed IDs and
        // dependencies are not used in this case.
        first = MakeTestObject<StandInTexture2D>();
    }
    writer.AddObject(*first, 1);
    for (size_t i = 0; i < textures.size(); ++i)
        writer.AddObject(*textures[i], static_cast<int64_t>(i) + 2);
    const std::string path = m_Folder.Path(name);
    EXPECT_TRUE(writer.WriteToFile(path.c_str()));
    m_Manager->SetPathRemap(name, path.c_str());
    DestroySingleObject(first);
    for (Object* texture : textures)
        DestroySingleObject(texture);
}

// The load path must be a name already mapped by one of the writing helpers; "level0" becomes the
// scene path "Assets/level0.scene". The caller has to release the operation it gets back.
AsyncOperation* SceneLoadFixture::Load(const char* loadPath, const char* sharedPath, int32_t buildIndex,
                                       int32_t mode, bool mustCompleteNextFrame, bool allowActivation)
{
    const std::string scenePath = std::string("Assets/") + loadPath + ".scene";
    return Scenes().LoadSceneAsync(scenePath.c_str(), loadPath, sharedPath, GUID(), buildIndex, mode,
                                   allowActivation, nullptr, mustCompleteNextFrame);
}

// The operation is held until after the IsDone check and only then released. A null operation ends
// this helper early, but not the test that called it.
void SceneLoadFixture::LoadAndWait(const char* loadPath, const char* sharedPath, int32_t buildIndex, int32_t mode)
{
    AsyncOperation* operation = Load(loadPath, sharedPath, buildIndex, mode);
    ASSERT_NE(operation, nullptr);
    GetPreloadManager().WaitForAll();
    EXPECT_TRUE(operation->IsDone());
    AsyncOperation::Release(operation);
}

// Sorting makes the answer independent of scene and root order. Duplicates stay, so a large scene
// of three roots gives "Root" three times.
std::vector<std::string> SceneLoadFixture::AllRootNames()
{
    std::vector<std::string> names;
    for (size_t i = 0; i < Scenes().GetSceneCount(); ++i)
    {
        dynamic_array<Transform*> roots(kMemTempAlloc);
        Scenes().GetSceneAt(i)->GetRootTransforms(roots);
        for (Transform* root : roots)
            names.push_back(root->GetGameObjectPtr()->GetName());
    }
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace Nuvra::Testing
