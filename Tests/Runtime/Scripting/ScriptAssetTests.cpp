// Script assets: their names, the registry of loaded scripts, resolving the
// class once per load, and data of the first stored layout.

#include "Runtime/Scripting/ScriptAsset.h"

#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/ObjectScriptingBridge.h"
#include "Runtime/Scripting/ScriptClassCache.h"
#include "ScriptingAPI/Component.h"
#include "Tests/Runtime/Objects/SerializationTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptManagerScope.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace Nuvra::ScriptingTests
{
namespace
{
class AssetScript : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AssetScript, NuvraEngine::ScriptBehaviour)
};
class OtherAssetScript : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OtherAssetScript, NuvraEngine::ScriptBehaviour)
};
VORPEX_BEGIN_CLASS(AssetScript, "Tests", "AssetScript", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(OtherAssetScript, "Tests", "OtherAssetScript", kTestImage, kTypeAttributePublic)
VORPEX_END_CLASS()

// The first stored layout: the assembly named by an identifier.
struct ScriptAssetVersion1
{
    EngineString m_Name;
    EngineString m_ClassName;
    EngineString m_AssemblyIdentifier;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        transfer.Transfer(m_ClassName, "m_ClassName");
        transfer.Align();
        transfer.Transfer(m_AssemblyIdentifier, "m_AssemblyIdentifier");
        transfer.Align();
    }
};

class ScriptAssetTest : public ::testing::Test
{
protected:
    // Classes join their image when first named; the look-ups by name need them there.
    void SetUp() override
    {
        AssetScript::VorpexClass();
        OtherAssetScript::VorpexClass();
    }

    ScriptAsset* Make(const char* className, const char* namespaceName)
    {
        auto* script = static_cast<ScriptAsset*>(ProduceObject(ScriptAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        script->Init(EngineString(), className, namespaceName, kTestImage, false);
        m_Made.push_back(script->GetInstanceID());
        return script;
    }
    void TearDown() override
    {
        for (int32_t id : m_Made)
            DestroyObjectByInstanceID(id);
    }

    ScriptManagerScope m_Manager;
    std::vector<int32_t> m_Made;
};

TEST_F(ScriptAssetTest, TheFullClassNameJoinsAWholeNamespaceToTheName)
{
    struct Case
    {
        const char* m_Namespace;
        const char* m_FullName;
    };
    const Case cases[] = {{"", "Turret"}, {"Game", "Game.Turret"}, {"Game.Enemies.Boss", "Game.Enemies.Boss.Turret"}};
    for (const Case& c : cases)
        EXPECT_EQ(Make("Turret", c.m_Namespace)->GetScriptFullClassName(), c.m_FullName);
}

TEST_F(ScriptAssetTest, TheRegistryFindsTheLowestIDAndForgetsUnloadedScripts)
{
    ScriptAsset* a = Make("Turret", "Game.A");
    ScriptAsset* b = Make("Turret", "Game.B");
    ScriptAsset* first = a->GetInstanceID() < b->GetInstanceID() ? a : b;
    ScriptAsset* second = first == a ? b : a;
    EXPECT_EQ(FindScriptAssetByClassName("Turret"), first);
    EXPECT_EQ(FindScriptAssetByClassName("turret"), nullptr);

    const int32_t firstID = first->GetInstanceID();
    DestroySingleObject(first);
    EXPECT_EQ(m_Manager.Get()->GetScripts().count(firstID), 1u);
    EXPECT_EQ(FindScriptAssetByClassName("Turret"), second);
    EXPECT_EQ(m_Manager.Get()->GetScripts().count(firstID), 0u);
}

TEST_F(ScriptAssetTest, AScriptMadeForAClassResolvesItAndIsFoundByIt)
{
    EXPECT_EQ(FindScriptAssetByClass(AssetScript::VorpexClass()), nullptr);
    ScriptAsset* script = CreateScriptAssetForClass(AssetScript::VorpexClass());
    ASSERT_NE(script, nullptr);
    m_Made.push_back(script->GetInstanceID());
    EXPECT_EQ(script->GetClass(), AssetScript::VorpexClass());
    EXPECT_EQ(script->GetScriptType(), 0);
    EXPECT_EQ(script->GetScriptClassName(), "AssetScript");
    EXPECT_EQ(script->GetNamespace(), "Tests");
    EXPECT_EQ(script->GetAssemblyName(), "Assembly-Tests.dll");
    EXPECT_EQ(FindScriptAssetByClass(AssetScript::VorpexClass()), script);
    EXPECT_EQ(FindScriptAssetByClass(nullptr), nullptr);
}

TEST_F(ScriptAssetTest, AReaderOnAnotherThreadNeverFindsTheClassMissingWhileItIsResolvedAgain)
{
    // The loading thread reads a script's class for the behaviours it reads
    // while the main thread resolves that class again as the script wakes; a
    // moment without a class made a loaded behaviour's script "missing".
    ScriptAsset* script = Make("AssetScript", "Tests");
    script->Rebuild();
    ASSERT_EQ(script->GetClass(), AssetScript::VorpexClass());
    std::atomic<bool> done{false};
    std::atomic<int32_t> missing{0};
    std::atomic<int64_t> reads{0};
    std::thread reader([&] {
        while (!done.load(std::memory_order_acquire))
        {
            if (script->GetClass() == nullptr)
                missing.fetch_add(1, std::memory_order_relaxed);
            reads.fetch_add(1, std::memory_order_relaxed);
        }
    });
    // Each resolve gives the reader time to look: until it has read a
    // thousand times while they ran, and at least twenty thousand resolves.
    for (int32_t i = 0; i < 20000 || reads.load(std::memory_order_relaxed) < 1000; ++i)
        script->Rebuild();
    done.store(true, std::memory_order_release);
    reader.join();
    EXPECT_EQ(missing.load(), 0);
    EXPECT_EQ(script->GetClass(), AssetScript::VorpexClass());
}

TEST_F(ScriptAssetTest, ALoadFromAFileResolvesTheClassOnlyInItsPrepareStep)
{
    ScriptAsset* script = Make("AssetScript", "Tests");
    script->PrepareAfterLoad();
    EXPECT_EQ(script->GetClass(), AssetScript::VorpexClass());

    // Names changed after the prepare step: an awake of a load from a file
    // keeps the class resolved then; a run-time awake resolves again.
    script->Init(EngineString(), "OtherAssetScript", "Tests", kTestImage, false);
    script->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_EQ(script->GetClass(), AssetScript::VorpexClass());
    script->AwakeAfterLoad(kAwakeInstantiated);
    EXPECT_EQ(script->GetClass(), OtherAssetScript::VorpexClass());

    // A class that cannot be found leaves the class-less cache.
    script->Init(EngineString(), "Missing", "Tests", kTestImage, false);
    script->Rebuild();
    EXPECT_EQ(script->GetClass(), nullptr);
    EXPECT_EQ(script->GetScriptType(), -7);
}

TEST_F(ScriptAssetTest, StoredFieldsReadBack)
{
    ScriptAsset* script = Make("Turret", "Game");
    script->SetExecutionOrder(-50);
    const std::vector<uint8_t> bytes = Testing::WriteFieldsToBytes(*script, kTransferNoFlags);
    ScriptAsset* copy = Make("", "");
    Testing::ReadFieldsFromBytes(*copy, bytes, kTransferNoFlags);
    EXPECT_EQ(copy->GetExecutionOrder(), -50);
    // The object model reads a script's order through its bridge.
    EXPECT_EQ(GetObjectScriptingBridge().GetScriptExecutionOrder(*copy), -50);
    EXPECT_EQ(copy->GetScriptFullClassName(), "Game.Turret");
    EXPECT_EQ(copy->GetAssemblyName(), "Assembly-Tests.dll");
    EXPECT_FALSE(copy->IsEditorScript());
    // Name (4 + 0), order 4, hash 16, three strings, the flag and its padding.
    EXPECT_EQ(bytes.size(), 4u + 4u + 16u + (4u + 8u) + (4u + 4u) + (4u + 20u) + 4u);
}

TEST_F(ScriptAssetTest, FirstLayoutIdentifiersBecomeAssemblyNames)
{
    struct Case
    {
        const char* m_Identifier;
        const char* m_Assembly;
        const char* m_Namespace;
    };
    const Case cases[] = {
        {"Nuvra Engine Special", "NuvraEngine.dll", "NuvraEngine"},
        {"Nuvra Editor Special", "NuvraEditor.dll", "NuvraEditor"},
        {"Tools", "Assembly - Tools.dll", ""},
    };
    for (const Case& c : cases)
    {
        ScriptAssetVersion1 old{"", "Camera", c.m_Identifier};
        const StoredData stored = StoreWithTree(old, "ScriptAsset");
        ScriptAsset* script = Make("", "");
        EXPECT_TRUE(ReadGuided(stored, *script, "ScriptAsset"));
        EXPECT_EQ(script->GetScriptClassName(), "Camera");
        EXPECT_EQ(script->GetAssemblyName(), c.m_Assembly);
        EXPECT_EQ(script->GetNamespace(), c.m_Namespace);
    }
}
} // namespace
} // namespace Nuvra::ScriptingTests
