// SceneManager, Scene and TextAsset from scripts: loads by name and build
// index through the scene manager's load operation, the single and
// additive modes, unknown scenes and handles, and a text asset's text
// against its bytes.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Platform/AsyncOperation.h"
#include "Tests/Runtime/Player/Bindings/PlayerBindingsTestSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra::PlayerBindingTests
{
namespace
{
using NuvraEngine::SceneManagement::LoadSceneMode;
using NuvraEngine::SceneManagement::Scene;
using NuvraEngine::SceneManagement::SceneManager;
using ScriptingTests::CatchManaged;

// Each test starts with one active scene and a build of two, Forest at index 0 and Cave at index
// 1. The setup sits in the constructor, which runs after the members are initialised, so the build
// settings are already in the manager table.
class SceneBindings : public ::testing::Test
{
protected:
    SceneBindings()
    {
        // A fresh scene manager, and a build of two scenes.
        DestroyRuntimeSceneManager();
        CreateRuntimeSceneManager();
        m_Build->scenes.push_back("Assets/Scenes/Forest.scene");
        m_Build->scenes.push_back("Assets/Scenes/Cave.scene");
        // Called once both paths are in the list, so the settings wake up with the complete build.
        m_Build->AwakeAfterLoad(kAwakeLoadedFromFile);
        GetRuntimeSceneManager().CreateAndActivateScene();
    }
    ~SceneBindings() override
    {
        // Looks the root up by its ID, since a single load may have destroyed it already and a
        // kept pointer would dangle.
        if (Object* root = FindInObjectIDMap(m_RootID))
            DestroyGameObjectHierarchy(*static_cast<GameObject*>(root));
        // Leaves a new manager without this test's scenes for whatever runs next. The build
        // settings go later, when the members are destroyed.
        DestroyRuntimeSceneManager();
        CreateRuntimeSceneManager();
    }

    // A root game object of the active scene.
    void AddRootToActiveScene() { m_RootID = CreateGameObjectWithTransform("Old Root")->GetInstanceID(); }
    // The ID stays usable as a key after the object is gone; the lookup then gives null.
    bool RootExists() const { return FindInObjectIDMap(m_RootID) != nullptr; }

    static std::string ActiveSceneName() { return Utf8(SceneManager::GetActiveScene().get_name()); }

    ScopedManager<BuildSettings> m_Build{kBuildSettingsIndex};
    int32_t m_RootID = 0;
    ConsoleCapture m_Quiet;
};

TEST_F(SceneBindings, EveryModeButAdditiveLoadsAsSingle)
{
    struct Case
    {
        int32_t m_Mode;
        bool m_KeepsTheOldScene;
    };
    // The rounds build on each other. Mode 0 replaces the scene and leaves one, mode 1 raises the
    // count from 1 to 2, mode 2 brings it back to 1, and -1 keeps it there. The values 2 and -1
    // name no mode and behave as single.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}})
    {
        AddRootToActiveScene();
        const size_t scenesBefore = GetRuntimeSceneManager().GetSceneCount();
        // The build lists "Forest", so the lookup by name ignores case.
        SceneManager::LoadScene(S("forest"), static_cast<LoadSceneMode>(c.m_Mode));
        EXPECT_EQ(RootExists(), c.m_KeepsTheOldScene) << c.m_Mode;
        EXPECT_EQ(GetRuntimeSceneManager().GetSceneCount(), c.m_KeepsTheOldScene ? scenesBefore + 1 : 1u)
            << c.m_Mode;
        // Loaded by name: the scene takes the name asked for.
        const RuntimeScene* loaded =
            GetRuntimeSceneManager().GetSceneAt(GetRuntimeSceneManager().GetSceneCount() - 1);
        EXPECT_EQ(loaded->GetName(), "forest");
        // The index comes from the matching build entry, the first one.
        EXPECT_EQ(loaded->GetBuildIndex(), 0);
    }
}

TEST_F(SceneBindings, AnAsynchronousLoadHandsBackItsFinishedOperation)
{
    NuvraEngine::AsyncOperation* load = SceneManager::LoadSceneAsync(S("Cave"), LoadSceneMode::Additive);
    ASSERT_NE(load, nullptr);
    EXPECT_NE(load->m_NativeHandle, nullptr);
    // Nothing runs between the call and this check, so the load was completed inside
    // LoadSceneAsync.
    EXPECT_TRUE(load->get_isDone());
    EXPECT_EQ(load->get_progress(), 1.0f);
    // The starting scene plus the one added.
    EXPECT_EQ(GetRuntimeSceneManager().GetSceneCount(), 2u);

    // By build index the scene keeps the name of its path.
    SceneManager::LoadScene(1, LoadSceneMode::Single);
    // Index 1 is "Assets/Scenes/Cave.scene"; folder and extension are dropped from the name.
    EXPECT_EQ(ActiveSceneName(), "Cave");
    EXPECT_EQ(Utf8(NuvraEngine::Application::get_currentSceneName()), "Cave");
}

TEST_F(SceneBindings, ASceneOutsideTheBuildIsLoggedAndGivesNoOperation)
{
    LogCapture log;
    EXPECT_EQ(SceneManager::LoadSceneAsync(S("Nowhere")), nullptr);
    EXPECT_EQ(NuvraEngine::Application::AddLevelAsync(S("Nowhere")), nullptr);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    // One entry for each of the two calls. The assertion also guards the indexing below.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Message,
              "Scene 'Nowhere' (-1) couldn't be loaded because it has not been added to the build settings or the "
              "AssetBundle has not been loaded.\nTo add a scene to the build settings use the menu File->Build "
              "Settings...");
    EXPECT_EQ(entries[0].m_LogType, kLogTypeError);
    // A failed load leaves the starting scene in place, even though LoadSceneAsync was called
    // without asking for the additive mode.
    EXPECT_EQ(GetRuntimeSceneManager().GetSceneCount(), 1u);
}

TEST_F(SceneBindings, UnloadingFindsTheSceneByNameAndRefusesTheUnknown)
{
    SceneManager::LoadScene(S("Cave"), LoadSceneMode::Additive);
    ASSERT_EQ(GetRuntimeSceneManager().GetSceneCount(), 2u);
    EXPECT_FALSE(SceneManager::UnloadScene(S("Unknown")));
    EXPECT_TRUE(SceneManager::UnloadScene(S("Cave")));
    EXPECT_EQ(GetRuntimeSceneManager().GetSceneCount(), 1u);
    // Cave is still in the build settings but no longer loaded, so this shows that unloading
    // searches the loaded scenes and not the build.
    EXPECT_FALSE(NuvraEngine::Application::UnloadLevelByName(S("Cave")));
}

TEST_F(SceneBindings, SceneHandlesNameTheirScenesAndCompareByHandle)
{
    const Scene active = SceneManager::GetActiveScene();
    EXPECT_NE(active.get_handle(), 0);
    // A handle far from the active one belongs to no scene here, and its name is a null string
    // rather than an empty one.
    EXPECT_EQ(Scene::GetNameInternal(active.get_handle() + 1000), nullptr);

    // BoxValue is given the address of a value to box, so the const handle is copied into a
    // variable first.
    Scene same = active;
    Scene other{active.get_handle() + 1};
    EXPECT_TRUE(active.Equals(Vorpex::BoxValue(Scene::VorpexClass(), &same)));
    EXPECT_FALSE(active.Equals(Vorpex::BoxValue(Scene::VorpexClass(), &other)));
    // The same number boxed as an integer is still unequal: the type of the box counts, not just
    // its contents.
    int32_t sameNumber = active.get_handle();
    EXPECT_FALSE(active.Equals(Vorpex::BoxValue(Vorpex::ClassOf<int32_t>(), &sameNumber)));
    EXPECT_FALSE(active.Equals(nullptr));
}

TEST(TextAssetBindings, TheTextEndsAtTheFirstZeroByteAndTheBytesDoNot)
{
    auto* asset = static_cast<TextAsset*>(
        ProduceObject(ClassIDs::TextAsset, 0, kMemBaseObject, kCreateObjectDefault));
    // The explicit length of 5 carries the zero byte and the "cd" behind it into the asset;
    // without it the text would end at "ab".
    asset->SetScriptText(EngineString("ab\0cd", 5));
    auto* managed = static_cast<NuvraEngine::TextAsset*>(GetOrCreateScriptingWrapper(asset));
    ASSERT_NE(managed, nullptr);

    EXPECT_EQ(Utf8(managed->get_text()), "ab");
    EXPECT_EQ(Utf8(managed->ToString()), "ab");
    System::ArrayOf<uint8_t>* bytes = managed->get_bytes();
    ASSERT_EQ(bytes->GetLength(), 5);
    // Both strings are built with their length, so the comparison covers all five bytes, the zero
    // included.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->GetData()), 5), std::string("ab\0cd", 5));

    // Destroys the native asset while its managed wrapper is still referenced. Reading through the
    // wrapper afterwards raises a managed exception instead of touching the dead object.
    DestroySingleObject(asset);
    EXPECT_EQ(CatchManaged([&] { managed->get_text(); }).m_ClassName, "NullReferenceException");
    EXPECT_EQ(CatchManaged([&] { managed->get_bytes(); }).m_ClassName, "NullReferenceException");
}
} // namespace
} // namespace Nuvra::PlayerBindingTests
