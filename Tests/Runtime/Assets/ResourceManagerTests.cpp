// The Resources catalogue over a real stored manager: path look-ups with
// case and separators folded, the folder match of LoadAll, the two-pass
// dependency walk (scripts first, cycles ended), and assets that come back
// from their file after being unloaded.

#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/ObjectLifetimeServices.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Runtime/Assets/SceneLoadFixture.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Runtime/Serialize/EveryKindObject.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// All tests but the folder match describe a small catalogue by names and hand it to Store, which
// writes it to one serialized file and returns the manager read back from there. They then query
// that manager and compare instance IDs. Names become path IDs in m_PathIDs, and IDOf turns those
// into instance IDs, so Store must run before a name is looked up. The awake hook notes instance
// IDs in m_LoadOrder, which shows what was read and in what order.
constexpr const char* kFile = "globalgamemanagers";

class ResourceManagerTest : public SceneLoadFixture
{
protected:
    // The objects of the stored catalogue, by name; written at path IDs in
    // the order named, the manager last.
    struct Catalogue
    {
        // Store destroys these objects once they are written, so after it returns a test works
        // with the names and not with the pointers.
        std::vector<std::pair<std::string, Object*>> m_Objects;
        // Pairs and not a map, because one key may stand for several objects: "sprites/hero" below
        // names a texture and a game object. Each name must occur in m_Objects, or the at() in
        // Store throws.
        std::vector<std::pair<std::string, std::string>> m_Keys;              // key -> object name
        // The map hands the elements to Store sorted by object name, whatever order a test writes
        // them in; the order inside each list is kept.
        std::map<std::string, std::vector<std::string>> m_Dependencies;       // object -> its list
    };

    void SetUp() override
    {
        SceneLoadFixture::SetUp();
        g_OnStandInAwake = [this](Object* object, AwakeFromLoadMode) { m_LoadOrder.push_back(object->GetInstanceID()); };
    }
    void TearDown() override
    {
        g_OnStandInAwake = nullptr;
        SceneLoadFixture::TearDown();
    }

    // Writes the catalogue and reads the manager back from the file.
    ResourceManager* Store(Catalogue& catalogue)
    {
        std::map<std::string, Object*> byName;
        for (auto& [name, object] : catalogue.m_Objects)
            byName[name] = object;
        ResourceManager* manager = MakeTestObject<ResourceManager>();
        for (const auto& [key, name] : catalogue.m_Keys)
            manager->AddResource(key.c_str(), byName.at(name));
        std::vector<ResourceManager_Dependency> dependencies;
        for (const auto& [name, list] : catalogue.m_Dependencies)
        {
            ResourceManager_Dependency element;
            element.m_Object = PPtr<Object>(byName.at(name));
            for (const std::string& dependency : list)
                element.m_Dependencies.push_back(PPtr<Object>(byName.at(dependency)));
            dependencies.push_back(element);
        }
        manager->SetDependencies(dependencies);

        SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
        int64_t pathID = 1;
        for (auto& [name, object] : catalogue.m_Objects)
        {
            // Only the named object gets an entry; components take the path IDs right after their
            // game object. With texture, hero (Transform and MeshFilter) and other, the IDs are 1,
            // 2, then 3 and 4 for the components, 5 for other and 6 for the manager.
            m_PathIDs[name] = pathID;
            writer.AddObject(*object, pathID++);
            if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(object))
            {
                for (int i = 0; i < gameObject->GetComponentCount(); ++i)
                    writer.AddObject(*gameObject->GetComponentPtrAtIndex(i), pathID++);
            }
        }
        const int64_t managerPathID = pathID;
        writer.AddObject(*manager, managerPathID);
        const std::string path = m_Folder.Path(kFile);
        EXPECT_TRUE(writer.WriteToFile(path.c_str()));
        // IDOf names the file as kFile; the remap leads that name to the file in the test folder.
        m_Manager->SetPathRemap(kFile, path.c_str());
        // The originals go, so that what a test finds later has come from the file.
        DestroySingleObject(manager);
        for (auto& [name, object] : catalogue.m_Objects)
        {
            if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(object))
                DestroyObjectChecked(gameObject, false);
            else
                DestroySingleObject(object);
        }
        // Drops what was noted while the originals were made. It comes before the manager is read,
        // so an asset loaded along with the manager would still show up in m_LoadOrder.
        m_LoadOrder.clear();
        return dynamic_pptr_cast<ResourceManager>(ResolveInstanceId(IDOf(managerPathID)));
    }
    int32_t IDOf(int64_t pathID) { return m_Manager->PathAndPathIDToInstanceID(kFile, pathID); }
    int32_t IDOf(const std::string& name) { return IDOf(m_PathIDs.at(name)); }
    // Looks only among the objects in memory. ResolveInstanceId would read the object from its
    // file and so make the answer true by asking.
    bool IsLoaded(const std::string& name) { return FindInObjectIDMap(IDOf(name)) != nullptr; }

    static Object* Texture() { return MakeTestObject<StandInTexture2D>(); }
    static Object* Script() { return MakeTestObject<StandInScriptAsset>(); }
    // The null ends the list of component names.
    static Object* Hero() { return CreateGameObject("Hero", "Transform", "MeshFilter", nullptr); }

    std::map<std::string, int64_t> m_PathIDs;
    std::vector<int32_t> m_LoadOrder;
};

TEST_F(ResourceManagerTest, LoadVisitsTheEntriesUnderOnePathInStoredOrderUntilOneFits)
{
    Catalogue catalogue;
    catalogue.m_Objects = {{"texture", Texture()}, {"hero", Hero()}, {"other", Texture()}};
    catalogue.m_Keys = {{"sprites/hero", "texture"}, {"sprites/hero", "hero"}, {"sprites/other", "other"}};
    ResourceManager* resources = Store(catalogue);
    ASSERT_NE(resources, nullptr);
    ASSERT_EQ(resources->GetContainer().size(), 3u);

    ClassIDResourceFilter textures(ClassIDs::Texture2D);
    Object* texture = resources->Load("sprites/hero", textures);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetInstanceID(), IDOf("texture"));
    EXPECT_FALSE(IsLoaded("hero")) << "the walk stops at the first fit";

    // The game object: the texture is visited (loaded) and passed over.
    UnloadObject(texture);
    ClassIDResourceFilter gameObjects(ClassIDs::GameObject);
    Object* hero = resources->Load("sprites/hero", gameObjects);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetInstanceID(), IDOf("hero"));
    // It was unloaded before this query, so it can only be in memory again because the walk read
    // it on the way to the game object.
    EXPECT_TRUE(IsLoaded("texture"));

    // A component type gives the game object's component.
    ClassIDResourceFilter filters(ClassIDs::MeshFilter);
    Object* filter = resources->Load("sprites/hero", filters);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetClassID(), ClassIDs::MeshFilter);
    // The component belongs to the very game object returned before; no second copy was read.
    EXPECT_EQ(static_cast<Component*>(filter)->GetGameObjectPtr(), hero);

    // Case and backslashes fold to the stored key; a trailing "/" does not.
    Object* folded = resources->Load(ConvertResourcePath("Sprites\\Hero").c_str(), textures);
    ASSERT_NE(folded, nullptr);
    EXPECT_EQ(folded->GetInstanceID(), IDOf("texture"));
    // Load compares the path as given, and folding is left to ConvertResourcePath, so the extra
    // separator makes this a different key.
    EXPECT_EQ(resources->Load("sprites/hero/", textures), nullptr);
    EXPECT_EQ(resources->Load("sprites/nothing", textures), nullptr);
    ClassIDResourceFilter cameras(ClassIDs::Camera);
    // Both entries are tried: neither is a camera, and the game object has no camera component to
    // give.
    EXPECT_EQ(resources->Load("sprites/hero", cameras), nullptr);
}

TEST_F(ResourceManagerTest, TheFolderMatchFoldsCaseAndEndsAtASeparator)
{
    struct Case
    {
        const char* m_Key;
        const char* m_Query;
        bool m_Match;
    };
    // A key matches if it starts with the query, ignoring case, and the query ends at the key's
    // end, at a "/" in the key, or with a "/" of its own. So "spritesheet" fails for "sprites"
    // because an "e" follows, and "sprites" fails for "sprites/" because it is one character too
    // short.
    const Case cases[] = {
        {"sprites", "sprites", true},         {"sprites/hero", "sprites", true},
        {"Sprites/Hero/x", "sprites", true},  {"spritesheet", "sprites", false},
        {"sprites/hero", "sprites/", true},   {"sprites", "sprites/", false},
        {"anything", "", true},               {"sprite", "sprites", false},
        {"sprites/hero", "SPRITES/HERO", true}, {"sprites/heroes", "sprites/hero", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsResourceInFolder(EngineString(c.m_Key), EngineString(c.m_Query)), c.m_Match)
            << c.m_Key << " in " << c.m_Query;
}

TEST_F(ResourceManagerTest, LoadAllScansEveryKeyAndKeepsAnAssetListedTwice)
{
    Catalogue catalogue;
    catalogue.m_Objects = {{"a", Texture()}, {"b", Texture()}, {"sheet", Texture()}, {"hero", Hero()}};
    // Upper-case keys are reachable only through the folder match.
    catalogue.m_Keys = {{"sprites", "a"},     {"sprites/hero", "hero"}, {"Sprites/Hero/x", "b"},
                        {"spritesheet", "sheet"}, {"sprites/b", "b"}};
    ResourceManager* resources = Store(catalogue);
    ASSERT_NE(resources, nullptr);

    ClassIDResourceFilter textures(ClassIDs::Texture2D);
    dynamic_array<int32_t> found(kMemTempAlloc);
    // Upper-case letters sort before lower-case ones, which puts "Sprites/Hero/x" first.
    // "spritesheet" fails the folder match and "sprites/hero" holds no texture, so three of the
    // five keys give a result, b twice.
    resources->LoadAll("sprites", textures, found);
    // Key order: "Sprites/Hero/x" < "sprites" < "sprites/b" < "sprites/hero".
    EXPECT_EQ(std::vector<int32_t>(found.begin(), found.end()),
              (std::vector<int32_t>{IDOf("b"), IDOf("a"), IDOf("b")}));

    found.clear();
    // Four results from three textures: a and sheet once each, and b under both of its keys.
    resources->LoadAll("", textures, found);
    EXPECT_EQ(found.size(), 4u) << "an empty path gives every texture of the catalogue";

    found.clear();
    ClassIDResourceFilter filters(ClassIDs::MeshFilter);
    // The query leaves out the key "sprites" itself. Of the three keys under the folder only
    // "sprites/hero" has a mesh filter, and the ID returned is that of the component, not of the
    // game object.
    resources->LoadAll("SPRITES/", filters, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(FindInObjectIDMap(found[0])->GetClassID(), ClassIDs::MeshFilter);

    found.clear();
    resources->LoadAll("music", textures, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(ResourceManagerTest, DependenciesLoadScriptsFirstAndEndCycles)
{
    Catalogue catalogue;
    // root -> [texture, middle]; middle -> [script, root]; texture -> [texture].
    catalogue.m_Objects = {{"root", Texture()}, {"texture", Texture()}, {"middle", Texture()},
                           {"script", Script()}, {"alone", Texture()}};
    catalogue.m_Keys = {{"root", "root"}, {"alone", "alone"}};
    catalogue.m_Dependencies = {{"root", {"texture", "middle"}}, {"middle", {"script", "root"}},
                                {"texture", {"texture"}}};
    ResourceManager* resources = Store(catalogue);
    ASSERT_NE(resources, nullptr);

    // In the second pass texture loads and its list names only itself; middle loads, its script is
    // already there, and root follows. Root's list leads back to middle, so a walk that did not
    // remember where it had been would never end.
    resources->PreloadDependencies(IDOf("root"));
    // The script two levels down first, then the rest depth first; root
    // itself loads only as middle's dependency, and the walk ends there.
    EXPECT_EQ(m_LoadOrder, (std::vector<int32_t>{IDOf("script"), IDOf("texture"), IDOf("middle"), IDOf("root")}));

    m_LoadOrder.clear();
    // The texture is still in memory from the walk above, so reaching it through its own list adds
    // no entry.
    resources->PreloadDependencies(IDOf("texture"));
    EXPECT_TRUE(m_LoadOrder.empty()) << "a list naming its own asset loads nothing new and ends";

    m_LoadOrder.clear();
    // The empty order also shows that the asset asked for is not loaded itself, only what its list
    // names.
    resources->PreloadDependencies(IDOf("alone"));
    EXPECT_TRUE(m_LoadOrder.empty()) << "an asset without a dependency element loads nothing";
}

// The scripts an asset depends on are in memory before the asset is read:
// a script component read before its script has no class yet, and a field
// of the asset's other objects naming it reads as null.
TEST_F(ResourceManagerTest, LoadReadsTheAssetsScriptsBeforeTheAsset)
{
    Catalogue catalogue;
    catalogue.m_Objects = {{"prefab", Texture()}, {"part", Texture()}, {"script", Script()}};
    catalogue.m_Keys = {{"prefab", "prefab"}};
    // The script is listed last on purpose: its place at the front of the load order then cannot
    // come from the list.
    catalogue.m_Dependencies = {{"prefab", {"part", "script"}}};
    ResourceManager* resources = Store(catalogue);
    ASSERT_NE(resources, nullptr);
    ClassIDResourceFilter textures(ClassIDs::Texture2D);
    ASSERT_NE(resources->Load("prefab", textures), nullptr);
    // Only scripts go ahead of the asset; the other dependency, part, is read after it.
    EXPECT_EQ(m_LoadOrder, (std::vector<int32_t>{IDOf("script"), IDOf("prefab"), IDOf("part")}));

    m_LoadOrder.clear();
    // Only the prefab and the script are unloaded. The part stays in memory, so it cannot appear
    // in the second order.
    UnloadObject(FindInObjectIDMap(IDOf("prefab")));
    UnloadObject(FindInObjectIDMap(IDOf("script")));
    dynamic_array<int32_t> found(kMemTempAlloc);
    resources->LoadAll("", textures, found);
    EXPECT_EQ(m_LoadOrder, (std::vector<int32_t>{IDOf("script"), IDOf("prefab")})) << "LoadAll too";
}

TEST_F(ResourceManagerTest, AnUnloadedAssetIsReadAgainUnderItsInstanceID)
{
    Catalogue catalogue;
    catalogue.m_Objects = {{"texture", Texture()}};
    catalogue.m_Keys = {{"icon", "texture"}};
    ResourceManager* resources = Store(catalogue);
    ASSERT_NE(resources, nullptr);
    ClassIDResourceFilter textures(ClassIDs::Texture2D);
    Object* first = resources->Load("icon", textures);
    ASSERT_NE(first, nullptr);
    // Taken now, because the pointer must not be used once the object is unloaded.
    const int32_t id = first->GetInstanceID();
    UnloadObject(first);
    ASSERT_EQ(FindInObjectIDMap(id), nullptr);
    // The first load noted the same ID; without clearing, the list would hold it twice and the
    // comparison below would fail.
    m_LoadOrder.clear();
    Object* again = resources->Load("icon", textures);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetInstanceID(), id);
    EXPECT_EQ(m_LoadOrder, std::vector<int32_t>{id}) << "read from its file again";
}
} // namespace
} // namespace Nuvra::Testing
