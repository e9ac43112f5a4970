// The Resources catalogue from the content to the running player: the data
// writer program builds a small project (the sample with two Resources
// folders) and the player, started from it, loads the assets by path
// through its ResourceManager.

#include "Runtime/Assets/RegisterAssetsClasses.h"
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Platform/EngineEntryPoints.h"

#include "Tests/Runtime/Player/Startup/StartupChild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace Nuvra::Testing
{
namespace
{
namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

bool HasName(Object* object, const char* name)
{
    return object != nullptr && std::strcmp(object->GetName(), name) == 0;
}

bool Lists(const std::vector<PPtr<Object>>& list, int32_t instanceID)
{
    return std::any_of(list.begin(), list.end(), [instanceID](const PPtr<Object>& entry) { return entry.GetInstanceID() == instanceID; });
}

void CheckResourcesLoad(const std::string& bundle)
{
    ChildChecks checks;
    RegisterAssetsClasses();
    PlayerStartupStart(bundle);
    ResourceManager* resources = GetResourceManager();
    checks.Expect(resources != nullptr, "the built Data carries the Resources catalogue");
    if (resources == nullptr)
        checks.Finish();

    // Two assets under one key, in document order: a texture, then a game object.
    ClassIDResourceFilter textures(ClassIDs::Texture2D);
    ClassIDResourceFilter gameObjects(ClassIDs::GameObject);
    ClassIDResourceFilter meshFilters(ClassIDs::MeshFilter);
    ClassIDResourceFilter meshes(ClassIDs::Mesh);
    // A script's path, as the Resources class hands it over.
    checks.Expect(HasName(resources->Load(ConvertResourcePath("Sprites\\Hero").c_str(), textures), "Hero Texture"),
                  "the texture under the key, whatever the case and separators of the path");
    Object* hero = resources->Load("sprites/hero", gameObjects);
    checks.Expect(HasName(hero, "Hero"), "the game object under the same key");
    auto* filter = static_cast<MeshFilter*>(resources->Load("sprites/hero", meshFilters));
    checks.Expect(filter != nullptr && HasName(filter->GetSharedMesh(), "Quad"),
                  "a component of the game object, holding the mesh of the other Resources folder");
    Object* quad = resources->Load("meshes/quad", meshes);
    checks.Expect(quad != nullptr && filter != nullptr && quad == filter->GetSharedMesh(),
                  "the mesh under its own key is the one the filter holds");
    checks.Expect(resources->Load("sprites/hero/", gameObjects) == nullptr, "a folder path names no asset");
    checks.Expect(resources->Load("Hero", gameObjects) == nullptr, "keys are paths below the Resources folder");

    dynamic_array<int32_t> all(kMemTempAlloc);
    ClassIDResourceFilter anything(ClassIDs::Object);
    resources->LoadAll("", anything, all);
    // The sample's own Resources assets (its input kit data, the spinner's
    // material, its texture, the crate sprite, the floor's material and its
    // texture, the marble archive with its two procedural materials and their
    // four textures, the procedural points' material and its shader) and the
    // three here.
    checks.Expect(all.size() == 18, ("the catalogue holds the eighteen top-level assets and nothing else (found " +
                                     std::to_string(all.size()) + ")").c_str());

    // The game object's dependencies are derived: its components, never itself.
    bool heroListed = false;
    for (const ResourceManager_Dependency& entry : resources->GetDependentAssets())
    {
        if (hero == nullptr || entry.m_Object.GetInstanceID() != hero->GetInstanceID())
            continue;
        heroListed = true;
        checks.Expect(filter != nullptr && Lists(entry.m_Dependencies, filter->GetInstanceID()),
                      "the game object depends on its mesh filter");
        checks.Expect(!Lists(entry.m_Dependencies, hero->GetInstanceID()), "nothing depends on itself");
    }
    checks.Expect(heroListed, "the game object has a dependency list");
    EngineCleanup();
    checks.Finish();
}

TEST_F(PlayerStartupThreaded, ResourcesFolderAssetsLoadByPathInThePlayer)
{
    const fs::path content = *s_Bundle + "-resources-content";
    const std::string bundle = *s_Bundle + "-resources";
    // The death test's child runs this body again from the start: the
    // parent's bundle is already written (the child's suite takes the
    // parent's folder, so the paths are the same), and a second run of the
    // data writer would only write the same files over it.
    const char* const parentBuilt = "NUVRA_TEST_RESOURCES_BUNDLE_BUILT";
    if (std::getenv(parentBuilt) == nullptr)
    {
        fs::remove_all(content);
        fs::remove_all(bundle);
        fs::copy(NUVRA_SAMPLE_CONTENT_DIR, content, fs::copy_options::recursive);
        WriteText(content / "Resources/Sprites/Hero.json", R"({"objects": [
        {"id": "texture", "class": "Texture2D", "name": "Hero Texture"},
        {"id": "hero", "class": "GameObject", "name": "Hero", "components": [
            {"id": "transform", "class": "Transform"},
            {"id": "filter", "class": "MeshFilter", "fields": {"m_Mesh": {"asset": "Art/Resources/Meshes/Quad.json#quad"}}}
        ]}
    ]})");
        WriteText(content / "Art/Resources/Meshes/Quad.json",
                  R"({"objects": [{"id": "quad", "class": "Mesh", "name": "Quad"}]})");
        const std::string command = std::string("'") + NUVRA_DATAWRITER_PROGRAM + "' '" + content.string() + "' '" +
                                    bundle + "/Data' > '" + bundle + "-build.log' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0)
            << "the data writer could not build the project; see " << bundle << "-build.log";
        EXPECT_TRUE(fs::exists(bundle + "/Data/resources.assets"));
        setenv(parentBuilt, "1", 1);
    }

    EXPECT_EXIT(CheckResourcesLoad(bundle), ::testing::ExitedWithCode(0), "RESULT ok");
    unsetenv(parentBuilt);
    fs::remove_all(content);
    fs::remove_all(bundle);
    fs::remove(bundle + "-build.log");
}
} // namespace
} // namespace Nuvra::Testing
