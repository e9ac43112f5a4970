// A bundle's asset request: nothing before it is done, then the matched
// entries whose managed objects are of the requested type, in entry order.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Assets/AssetBundleAssetRequestOperation.h"
#include "Runtime/Assets/AssetsModule.h"
#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "Tests/Runtime/Serialize/EveryKindObject.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
TEST(AssetBundleRequest, AnswersTheEntriesOfItsTypeOnceDone)
{
    InstallPreloadBackgroundLoader();
    TextAsset* text = MakeTestObject<TextAsset>();
    GameObject* hero = CreateGameObject("Hero", "Transform", nullptr);
    // The request is for the base Object type, so the text asset and the game object both match.
    auto* request = NUVRA_NEW(AssetBundleAssetRequestOperation, kMemNewDelete)(NuvraEngine::Object::VorpexClass());
    // Keys are added out of order; sorted, they run "a/text", "b/hero", "c/gone", which makes the
    // text asset the first answer.
    request->m_Entries.emplace("b/hero", AssetInfo{0, 0, PPtr<Object>(hero)});
    request->m_Entries.emplace("a/text", AssetInfo{0, 0, PPtr<Object>(text)});
    request->m_Entries.emplace("c/gone", AssetInfo{0, 0, PPtr<Object>()});

    // The entries are already in place, so the null comes from the request not being done and not
    // from a lack of matches.
    EXPECT_EQ(request->GetFirstAsset(), nullptr) << "nothing before the request is done";
    EXPECT_EQ(ScriptingArrayLength(request->GetAllAssets()), 0u);

    // Queueing leaves the test's own reference intact: the request is still read after the wait
    // and is released at the end.
    GetPreloadManager().QueueOperation(request);
    GetPreloadManager().WaitForAll();
    ASSERT_TRUE(request->IsDone());
    // Entry order is key order; the empty reference is skipped.
    EXPECT_EQ(request->GetFirstAsset(), GetOrCreateScriptingWrapper(text));
    ScriptingObjectPtr all = request->GetAllAssets();
    ASSERT_EQ(ScriptingArrayLength(all), 2u);
    EXPECT_EQ(ScriptingArrayGetReference(all, 0), GetOrCreateScriptingWrapper(text));
    EXPECT_EQ(ScriptingArrayGetReference(all, 1), GetOrCreateScriptingWrapper(hero));

    auto* heroes =
        NUVRA_NEW(AssetBundleAssetRequestOperation, kMemNewDelete)(NuvraEngine::GameObject::VorpexClass());
    // The same entries under a narrower type: "a/text" still sorts first but is no GameObject, so
    // the first asset is now the hero and the array shrinks from two to one.
    heroes->m_Entries = request->m_Entries;
    GetPreloadManager().QueueOperation(heroes);
    GetPreloadManager().WaitForAll();
    EXPECT_EQ(heroes->GetFirstAsset(), GetOrCreateScriptingWrapper(hero));
    EXPECT_EQ(ScriptingArrayLength(heroes->GetAllAssets()), 1u);

    // Operations are given up through Release, not deleted, and before the objects their entries
    // refer to are destroyed.
    AsyncOperation::Release(heroes);
    AsyncOperation::Release(request);
    RemovePreloadBackgroundLoader();
    DestroySingleObject(text);
    DestroyObjectChecked(hero, false);
}
} // namespace
} // namespace Nuvra
