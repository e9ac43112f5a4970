// Unused-asset collection with the runtime's liveness walk: an asset that
// only a script component's field or a running coroutine's local holds is
// kept (a prefab with its components), and unloaded once the script lets go
// of it.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/LiveObjectTable.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/UnusedAssetCollection.h"
#include "Runtime/Scripting/ScriptAsset.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Tests/Runtime/Scripting/EngineStandIns.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra::ScriptingTests
{
namespace
{
// Offers the two kinds of hold the tests compare: a field that stays set until a test clears it,
// and a coroutine local that lasts as long as the coroutine.
class AssetHolder : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AssetHolder, NuvraEngine::ScriptBehaviour)

    // Holds the asset in a local for frames steps.
    Vorpex::ManagedEnumerator HoldFor(NuvraEngine::Object* asset, int32_t frames)
    {
        // Kept in the coroutine's own frame across every co_yield, and read once more after the
        // loop, so it is still in use at the last suspension.
        NuvraEngine::Object* local = asset;
        for (int32_t i = 0; i < frames; ++i)
            co_yield nullptr;
        Record(local != nullptr ? "released" : "lost");
    }

    // Holds the managed wrapper, not the native object; the tests fill it from
    // GetOrCreateScriptingWrapper and clear it to let go.
    NuvraEngine::Object* m_Held;
};

// A data script (script kind 1).
class UnloadedData : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(UnloadedData, NuvraEngine::ScriptableObject)
    void OnDisable() { Record("OnDisable"); }
    void OnDisableINTERNAL() { Record("OnDisableINTERNAL"); }
    // Recorded only so that an unexpected call would show up as an extra event and fail the
    // comparison.
    void OnDestroy() { Record("OnDestroy"); }
};
VORPEX_BEGIN_CLASS(UnloadedData, "Tests", "UnloadedData", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnDisableINTERNAL)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(AssetHolder, "Tests", "AssetHolder", kTestImage, kTypeAttributePublic)
    VORPEX_FIELD(m_Held, kFieldPrivate)
VORPEX_END_CLASS()

class ScriptLivenessTest : public ScriptFrameTest
{
protected:
    void SetUp() override
    {
        // Has to come first: AddScript puts the component on the game object that the base SetUp
        // creates. If the assertion below fails, the test body is skipped but TearDown still runs.
        ScriptFrameTest::SetUp();
        m_Holder = AddScript(AssetHolder::VorpexClass());
        ASSERT_NE(m_Holder, nullptr);
        m_Asset = ProduceStandIn<StandInTexture2D>();
        m_AssetID = m_Asset->GetInstanceID();
    }
    void TearDown() override
    {
        // Looked up by id because the collection may have unloaded the asset already, which leaves
        // m_Asset dangling.
        if (Object* asset = FindInObjectIDMap(m_AssetID))
            DestroySingleObject(asset);
        ScriptFrameTest::TearDown();
    }

    bool AssetIsLoaded() const { return FindInObjectIDMap(m_AssetID) != nullptr; }
    static void Collect()
    {
        LogCapture quiet; // the collection's report
        GenericSlowGarbageCollector::CollectUnusedAssets(true);
    }

    Nuvra::ScriptBehaviour* m_Holder = nullptr;
    Object* m_Asset = nullptr;
    int32_t m_AssetID = 0;
};

// Both collections run on the same asset and differ only in the field's value, so the field alone
// accounts for the asset staying and then going.
TEST_F(ScriptLivenessTest, AScriptFieldKeepsItsAssetUntilTheScriptDropsIt)
{
    auto* holder = InstanceOf<AssetHolder>(m_Holder);
    holder->m_Held = static_cast<NuvraEngine::Object*>(GetOrCreateScriptingWrapper(m_Asset));
    ASSERT_NE(holder->m_Held, nullptr);
    Collect();
    EXPECT_TRUE(AssetIsLoaded());
    holder->m_Held = nullptr;
    Collect();
    EXPECT_FALSE(AssetIsLoaded());
}

// Regression: the walk's reports once came only at its end, after the
// collection had stopped walking, so a held prefab kept its game object but
// lost its components (a later clone of it crashed).
TEST_F(ScriptLivenessTest, AHeldPrefabKeepsItsComponentsWithItsGameObject)
{
    auto* prefab = static_cast<GameObject*>(ProduceObject(ClassIDs::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    auto* transform = static_cast<Transform*>(ProduceObject(ClassIDs::Transform, 0, kMemBaseObject, kCreateObjectDefault));
    // The script is only ever given the prefab's wrapper, so the transform can survive a
    // collection only by being reached through its game object.
    prefab->AddComponentInternal(transform);
    prefab->SetIsPersistent(true);
    transform->SetIsPersistent(true);
    // The ids are taken while both objects exist; after the second collection the pointers must
    // not be used.
    const int32_t prefabID = prefab->GetInstanceID();
    const int32_t transformID = transform->GetInstanceID();
    auto* holder = InstanceOf<AssetHolder>(m_Holder);
    holder->m_Held = static_cast<NuvraEngine::Object*>(GetOrCreateScriptingWrapper(prefab));
    Collect();
    EXPECT_NE(FindInObjectIDMap(prefabID), nullptr);
    EXPECT_NE(FindInObjectIDMap(transformID), nullptr);
    holder->m_Held = nullptr;
    Collect();
    EXPECT_EQ(FindInObjectIDMap(prefabID), nullptr);
    EXPECT_EQ(FindInObjectIDMap(transformID), nullptr);
}

TEST_F(ScriptLivenessTest, ARunningCoroutinesLocalKeepsItsAssetUntilTheCoroutineEnds)
{
    auto* holder = InstanceOf<AssetHolder>(m_Holder);
    auto* wrapper = static_cast<NuvraEngine::Object*>(GetOrCreateScriptingWrapper(m_Asset));
    // With 2 frames the coroutine runs to its first yield on starting, reaches the second in frame
    // 1 and leaves the loop in frame 2, where it records "released".
    ASSERT_NE(m_Holder->StartCoroutine_Auto(holder->HoldFor(wrapper, 2).Get()), nullptr);
    // Drops the test's own reference, leaving the coroutine as the intended holder.
    wrapper = nullptr;
    RunFrame();
    Collect();
    EXPECT_TRUE(AssetIsLoaded());
    RunFrame();
    // Comparing the whole list also shows that the coroutine ended once, in the first of the
    // frame's two mask 2 passes; ending in the second would read "after-late".
    EXPECT_EQ(Events(), std::vector<std::string>{"f2 after-update released"});
    Collect();
    EXPECT_FALSE(AssetIsLoaded());
}
} // namespace
} // namespace Nuvra::ScriptingTests

namespace Nuvra::ScriptingTests
{
namespace
{
TEST_F(ScriptLivenessTest, AnUnusedDataScriptIsDisabledBeforeItIsUnloaded)
{
    ScriptAsset* script = CreateScriptAssetForClass(UnloadedData::VorpexClass());
    ASSERT_NE(script, nullptr);
    // The flag is added to those already set and keeps the script asset itself out of the
    // collection, so that only the data object is unloaded. The test then destroys the asset
    // itself at the end.
    script->SetHideFlags(script->GetHideFlags() | kHideFlagDontUnload);
    auto* data = static_cast<Nuvra::ScriptBehaviour*>(
        ProduceObject(ClassIDs::ScriptBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
    data->SetScript(PPtr<ScriptAsset>(script));
    data->AwakeAfterLoad(kAwakeLoadedFromFile);
    // Read before collecting, since data points to a destroyed object afterwards.
    const int32_t dataID = data->GetInstanceID();
    // Discards whatever waking the object recorded, so the list holds only what the collection
    // causes. No frame runs in this test, so the label is still "setup".
    Events().clear();
    Collect();
    EXPECT_EQ(FindInObjectIDMap(dataID), nullptr);
    // Unloading is not destroying: no OnDestroy.
    EXPECT_EQ(Events(), (std::vector<std::string>{"setup OnDisable", "setup OnDisableINTERNAL"}));
    DestroySingleObject(script);
}
} // namespace
} // namespace Nuvra::ScriptingTests
