// The graphics settings: the stored form (a round trip, older data without
// the reflections setting, the user reset), custom render-path shader
// validation and the warm-up of the preloaded variant collections.

#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Player/CameraPlayerServices.h"
#include "Runtime/Player/GraphicsSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderVariantCollection.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Objects/SerializationTestSupport.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Gives each test a settings object of its own, made before the test body and destroyed after it,
// so changed modes and lists do not carry over.
class GraphicsSettingsTest : public ::testing::Test
{
protected:
    GraphicsSettingsTest() { m_Settings = MakeManager<GraphicsSettings>(); }
    ~GraphicsSettingsTest() override { DestroySingleObject(m_Settings); }

    // Owned by the fixture: the destructor destroys it, so a test must not.
    GraphicsSettings* m_Settings = nullptr;
};

// The class start-up makes the halo manager, drawn at queue 3000 by the
// camera render manager; the clean-up takes it out again.
TEST(GraphicsSettingsClass, StartUpMakesTheHaloManagerAndCleanUpFreesIt)
{
    // An earlier test may have left a halo manager behind. Without this the check after
    // `InitializeClass` could pass on the old one.
    ReleaseHaloManager();
    ASSERT_EQ(GetHaloManagerIfCreated(), nullptr);
    GraphicsSettings::InitializeClass();
    HaloManager* halos = GetHaloManagerIfCreated();
    ASSERT_NE(halos, nullptr);
    // Compares addresses only and never looks into the object, so it may still be used after the
    // clean-up has freed the manager.
    const auto isHalos = [&](const auto& entry) { return entry.second == halos; };
    const RenderablesByQueue& renderables = GetCameraRenderManager().GetRenderables();
    const auto found = std::find_if(renderables.begin(), renderables.end(), isHalos);
    // Stops the test here if nothing was registered, because the next line reads through the
    // iterator.
    ASSERT_NE(found, renderables.end());
    EXPECT_EQ(found->first, 3000);
    GraphicsSettings::CleanupClass();
    EXPECT_EQ(GetHaloManagerIfCreated(), nullptr);
    // The clean-up destroys the render manager too; one made again later
    // holds no halos.
    if (CameraRenderManager* manager = GetCameraRenderManagerIfExists())
    {
        const RenderablesByQueue& after = manager->GetRenderables();
        EXPECT_TRUE(std::none_of(after.begin(), after.end(), isHalos));
    }
}

TEST_F(GraphicsSettingsTest, StoredFormRoundTrip)
{
    // A second object is written and `m_Settings` is read into, so a field that is not transferred
    // keeps its default and is noticed. Each reference has its own ID, which shows up swapped
    // fields.
    GraphicsSettings* source = MakeManager<GraphicsSettings>();
    source->m_Deferred = BuiltinShaderSettings{2, ShaderReference::FromInstanceID(41)};
    // Mode 0 differs from the default of 1, so finding it after the read proves that it came from
    // the bytes.
    source->m_DeferredReflections.m_Mode = 0;
    source->m_LegacyDeferred = BuiltinShaderSettings{1, ShaderReference::FromInstanceID(43)};
    source->m_AlwaysIncludedShaders.push_back(ShaderReference::FromInstanceID(44));
    source->m_PreloadedShaders.push_back(ShaderVariantCollectionReference::FromInstanceID(45));
    source->m_ShaderSettings.useScreenSpaceShadows = true;
    const std::vector<uint8_t> bytes = WriteFieldsToBytes(*source, kTransferNoFlags);
    DestroySingleObject(source);
    // Three settings of 4 + 12 bytes, two lists of one 12-byte reference, a
    // flag padded to 4.
    EXPECT_EQ(bytes.size(), 3u * 16 + 2 * 16 + 4);

    ReadFieldsFromBytes(*m_Settings, bytes, kTransferNoFlags);
    EXPECT_EQ(m_Settings->GetBuiltinShaderSettings(kBuiltinShaderDeferred).m_Mode, 2);
    EXPECT_EQ(m_Settings->GetBuiltinShaderSettings(kBuiltinShaderDeferred).m_Shader.GetInstanceID(), 41);
    EXPECT_EQ(m_Settings->GetBuiltinShaderSettings(kBuiltinShaderDeferredReflections).m_Mode, 0);
    EXPECT_EQ(m_Settings->GetBuiltinShaderSettings(kBuiltinShaderLegacyDeferred).m_Shader.GetInstanceID(), 43);
    // Kind 7 is answered with the deferred setting. The addresses are compared, so it has to be
    // that very object and not an equal copy.
    EXPECT_EQ(&m_Settings->GetBuiltinShaderSettings(7), &m_Settings->m_Deferred);
    ASSERT_EQ(m_Settings->m_PreloadedShaders.size(), 1u);
    EXPECT_EQ(m_Settings->m_PreloadedShaders[0].GetInstanceID(), 45);
    EXPECT_TRUE(m_Settings->m_ShaderSettings.useScreenSpaceShadows);

    TypeTree tree;
    BuildObjectTypeTree(*m_Settings, tree, kTransferNoFlags);
    // Adding, removing or reordering fields changes the stored layout; the version and the field
    // list below then have to change with it.
    EXPECT_EQ(tree.Root().GetNode().m_Version, 5);
    std::vector<std::string> names;
    TypeTreeIterator preloaded;
    // Walks the direct children only, in stored order. The order matters as much as the names,
    // because the plain form read above carries no names to match by.
    for (TypeTreeIterator node = tree.Root().FirstChild(); node; node = node.NextSibling())
    {
        names.push_back(std::string(node.GetFieldName()) + " " + node.GetTypeName());
        if (std::string(node.GetFieldName()) == "m_PreloadedShaders")
            preloaded = node;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"m_Deferred BuiltinShaderSettings",
                                               "m_DeferredReflections BuiltinShaderSettings",
                                               "m_LegacyDeferred BuiltinShaderSettings", "m_AlwaysIncludedShaders vector",
                                               "m_PreloadedShaders vector", "m_ShaderSettings PlatformShaderSettings"}));
    // The iterator stays empty if the loop never met the field, and the next line steps through
    // it.
    ASSERT_TRUE(preloaded);
    // "vector" -> "Array" -> size, "data".
    EXPECT_STREQ(preloaded.FirstChild().LastChild().GetTypeName(), "PPtr<ShaderVariantCollection>");
}

// Older data, stored before the reflections pass had its own setting.
struct OlderGraphicsSettings
{
    // Carries the name of the current class, so the stored tree describes the same type with fewer
    // fields.
    static constexpr const char* kTypeName = "GraphicsSettings";
    // The modes 0 and 2 both differ from the default of 1, so either one found after the read must
    // come from the stored data.
    BuiltinShaderSettings m_Deferred{0, ShaderReference()};
    BuiltinShaderSettings m_LegacyDeferred{2, ShaderReference()};

    // Writes two of the settings and leaves out the reflections that now stand between them. A
    // reader going by position would take the second one for the reflections.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Deferred, "m_Deferred");
        transfer.Transfer(m_LegacyDeferred, "m_LegacyDeferred");
    }
};

TEST_F(GraphicsSettingsTest, OlderDataWithoutReflectionsKeepsModeOneAndNoShader)
{
    OlderGraphicsSettings older;
    // Stores the bytes together with the tree that describes them; the guided reader needs both to
    // find fields by name.
    const StoredData stored = StoreWithTree(older, "GraphicsSettings");
    MemoryCacheReader provider(stored.m_Bytes);
    TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, stored.m_Tree.Root(), 0, stored.m_Bytes.size());
    // The reader has to be opened on the bytes before the transfer and closed after it. `provider`
    // is declared first and so outlives the reader that points to it.
    reader.GetCachedReader().Open(&provider, 0, stored.m_Bytes.size());
    m_Settings->VirtualTransferGuidedRead(reader);
    EXPECT_FALSE(reader.GetCachedReader().HasError());
    reader.GetCachedReader().Close();

    EXPECT_EQ(m_Settings->m_Deferred.m_Mode, 0);
    EXPECT_EQ(m_Settings->m_LegacyDeferred.m_Mode, 2);
    // Nothing in the stored bytes sets this: a field missing from the tree keeps the value the
    // object was made with.
    EXPECT_EQ(m_Settings->m_DeferredReflections.m_Mode, 1);
    EXPECT_TRUE(m_Settings->m_DeferredReflections.m_Shader.IsNull());
}

TEST_F(GraphicsSettingsTest, TheUserResetRestoresModesAndKeepsShaders)
{
    // Sets the modes to 0 and 2 and the flag to true, all away from their defaults, so each
    // restored value is a real change. The shader IDs 7 and 8 have to survive the same call.
    m_Settings->m_Deferred = BuiltinShaderSettings{0, ShaderReference::FromInstanceID(7)};
    m_Settings->m_LegacyDeferred.m_Mode = 2;
    m_Settings->m_AlwaysIncludedShaders.push_back(ShaderReference::FromInstanceID(8));
    m_Settings->m_ShaderSettings.useScreenSpaceShadows = true;
    m_Settings->ResetWithCallbacks();
    EXPECT_EQ(m_Settings->m_Deferred.m_Mode, 1);
    EXPECT_EQ(m_Settings->m_Deferred.m_Shader.GetInstanceID(), 7);
    EXPECT_EQ(m_Settings->m_LegacyDeferred.m_Mode, 1);
    EXPECT_EQ(m_Settings->m_AlwaysIncludedShaders.size(), 1u);
    EXPECT_FALSE(m_Settings->m_ShaderSettings.useScreenSpaceShadows);
}
// Grab passes need no programs, which these tests cannot build; they are
// kept on a device with render textures.
Shader* MakeShaderWithPasses(int passes)
{
    // The capabilities are global, so they are copied here and put back once the text is parsed.
    // Otherwise the changed values would reach every later test.
    const GraphicsCaps saved = GetGraphicsCaps();
    GetGraphicsCaps().hasRenderTextures = true;
    GetGraphicsCaps().npotRenderTextureSupport = 1;
    // For two passes the text becomes: Shader "T/Passes2" { SubShader { GrabPass { } GrabPass { }
    // } }. The number in the name keeps the shaders of one test apart.
    std::string text = "Shader \"T/Passes" + std::to_string(passes) + "\" { SubShader {";
    for (int i = 0; i < passes; ++i)
        text += " GrabPass { }";
    text += " } }";
    Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
    // Registering makes the shader reachable by instance ID, which is how the settings refer to
    // it. The caller has to destroy the returned object.
    RegisterRuntimeObject(shader);
    EXPECT_TRUE(shader->SetScriptText(EngineString(text.c_str())));
    GetGraphicsCaps() = saved;
    return shader;
}

TEST_F(GraphicsSettingsTest, CustomRenderShadersNeedTheirPasses)
{
    Shader* onePass = MakeShaderWithPasses(1);
    Shader* twoPasses = MakeShaderWithPasses(2);
    Shader* threePasses = MakeShaderWithPasses(3);
    m_Settings->m_LegacyDeferred.m_Shader = ShaderReference::FromInstanceID(onePass->GetInstanceID());
    // A reference, not a copy: the shaders assigned to `m_LegacyDeferred` further down are seen
    // through it. With a copy, each call would go on checking `onePass`.
    const BuiltinShaderSettings& legacy = m_Settings->GetBuiltinShaderSettings(kBuiltinShaderLegacyDeferred);

    // Too few passes: refused every time it is asked, the cache untouched.
    LogCapture log;
    Material* cached = nullptr;
    m_Settings->ValidateCustomRenderShader(legacy, cached, 2);
    // The second identical call must log again, which gives the two entries counted below: a
    // refusal is not remembered.
    m_Settings->ValidateCustomRenderShader(legacy, cached, 2);
    EXPECT_EQ(cached, nullptr);
    auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Message, "This custom render path shader needs to have at least 2 passes.");
    EXPECT_EQ(entries[0].m_InstanceID, onePass->GetInstanceID());

    // Enough passes: a material is made, then given the next shader.
    m_Settings->m_LegacyDeferred.m_Shader = ShaderReference::FromInstanceID(twoPasses->GetInstanceID());
    m_Settings->ValidateCustomRenderShader(legacy, cached, 2);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->GetShader(), twoPasses);
    EXPECT_EQ(cached->GetHideFlags(), 61u);
    // Kept to show that a change of shader reuses the material already made; a new one would leave
    // the old one without an owner.
    Material* made = cached;
    m_Settings->m_LegacyDeferred.m_Shader = ShaderReference::FromInstanceID(threePasses->GetInstanceID());
    m_Settings->ValidateCustomRenderShader(legacy, cached, 2);
    EXPECT_EQ(cached, made);
    EXPECT_EQ(cached->GetShader(), threePasses);

    // A refused shader leaves the material it had; no shader does nothing.
    m_Settings->m_LegacyDeferred.m_Shader = ShaderReference::FromInstanceID(onePass->GetInstanceID());
    m_Settings->ValidateCustomRenderShader(legacy, cached, 2);
    EXPECT_EQ(cached->GetShader(), threePasses);
    log.Clear();
    // The reflections setting has no shader here. That is not an error: nothing is logged, and the
    // cached material keeps its shader although another setting is being checked.
    m_Settings->ValidateCustomRenderShader(m_Settings->m_DeferredReflections, cached, 1);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(cached->GetShader(), threePasses);

    // The validation hands the material over through `cached`, so the test has to destroy it, and
    // does so before the shaders it refers to.
    DestroySingleObject(cached);
    for (Shader* shader : {onePass, twoPasses, threePasses})
        DestroySingleObject(shader);
}

// Collections by instance ID, as a host that stores them would offer them.
class CollectionTable final : public ShaderVariantCollectionLookup
{
public:
    // Puts itself in place of the current lookup and remembers the old one, which the destructor
    // restores. Tables must therefore go in the reverse order of their making, as local variables
    // do.
    CollectionTable() { m_Previous = SetShaderVariantCollectionLookup(this); }
    ~CollectionTable() override { SetShaderVariantCollectionLookup(m_Previous); }
    ShaderVariantCollection* FindCollection(int32_t instanceID) override
    {
        // Counts every question, including those that find nothing, so a test can tell a skipped
        // reference from an unknown one.
        ++m_Lookups;
        // Only ID 45 is known. The pointer leads to a member, so it is valid only as long as the
        // table lives.
        return instanceID == 45 ? &m_Collection : nullptr;
    }

    ShaderVariantCollection m_Collection;
    int m_Lookups = 0;

private:
    ShaderVariantCollectionLookup* m_Previous;
};

TEST_F(GraphicsSettingsTest, APreloadedCollectionListedTwiceWarmsUpOnce)
{
    Shader* shader = MakeShaderWithPasses(1);
    CollectionTable table;
    table.m_Collection.Add(PPtr<Shader>::FromInstanceID(shader->GetInstanceID()), ShaderKeywordSet(), 0);
    // The list holds the known collection twice, a null reference and an unknown ID. Three lookups
    // follow, for 45, 99 and 45 again, as 0 is skipped beforehand.
    for (int32_t id : {45, 0, 99, 45})
        m_Settings->m_PreloadedShaders.push_back(ShaderVariantCollectionReference::FromInstanceID(id));

    RecordingGfxDevice* device = CreateRecordingGfxDevice();
    SetGfxDevice(device);
    // Recording has to be on before the start-up step, or the frame calls counted below would be
    // missed.
    device->SetRecording(true);
    // Start-up's last step reaches the settings through the manager table.
    SetManagerInTable(kGraphicsSettingsIndex, m_Settings);
    CameraLoopNeighbours().StartShaderSystem();
    SetManagerInTable(kGraphicsSettingsIndex, nullptr);
    // Taken as a copy, because the device is deleted before the calls are checked.
    const std::vector<std::string> calls = device->GetRecordedCalls();
    // The global pointer is cleared before the device is deleted, so nothing can reach it
    // afterwards.
    SetGfxDevice(nullptr);
    NUVRA_DELETE(device, kMemGfxDevice);

    // The null reference is never looked up; the unknown one finds nothing.
    EXPECT_EQ(table.m_Lookups, 3);
    EXPECT_TRUE(table.m_Collection.IsWarmedUp());
    // The collection is found twice but warmed up inside a single frame: the second time it is
    // already warm and must not begin another.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "BeginFrame"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "EndFrame"), 1);
    DestroySingleObject(shader);
}
} // namespace
} // namespace Nuvra::Testing
