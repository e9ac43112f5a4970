// The graphics settings' stored form: a round trip, older data without the
// reflections setting, and the user reset.

#include "Runtime/Player/GraphicsSettings.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Objects/SerializationTestSupport.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::Testing
{
namespace
{
class GraphicsSettingsTest : public ::testing::Test
{
protected:
    GraphicsSettingsTest() { m_Settings = MakeManager<GraphicsSettings>(); }
    ~GraphicsSettingsTest() override { DestroySingleObject(m_Settings); }

    GraphicsSettings* m_Settings = nullptr;
};

TEST_F(GraphicsSettingsTest, StoredFormRoundTrip)
{
    GraphicsSettings* source = MakeManager<GraphicsSettings>();
    source->m_Deferred = BuiltinShaderSettings{2, ShaderReference::FromInstanceID(41)};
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
    EXPECT_EQ(&m_Settings->GetBuiltinShaderSettings(7), &m_Settings->m_Deferred);
    ASSERT_EQ(m_Settings->m_PreloadedShaders.size(), 1u);
    EXPECT_EQ(m_Settings->m_PreloadedShaders[0].GetInstanceID(), 45);
    EXPECT_TRUE(m_Settings->m_ShaderSettings.useScreenSpaceShadows);

    TypeTree tree;
    BuildObjectTypeTree(*m_Settings, tree, kTransferNoFlags);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 5);
    std::vector<std::string> names;
    TypeTreeIterator preloaded;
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
    ASSERT_TRUE(preloaded);
    // "vector" -> "Array" -> size, "data".
    EXPECT_STREQ(preloaded.FirstChild().LastChild().GetTypeName(), "PPtr<ShaderVariantCollection>");
}

// Older data, stored before the reflections pass had its own setting.
struct OlderGraphicsSettings
{
    static constexpr const char* kTypeName = "GraphicsSettings";
    BuiltinShaderSettings m_Deferred{0, ShaderReference()};
    BuiltinShaderSettings m_LegacyDeferred{2, ShaderReference()};

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Deferred, "m_Deferred");
        transfer.Transfer(m_LegacyDeferred, "m_LegacyDeferred");
    }
};

TEST_F(GraphicsSettingsTest, OlderDataWithoutReflectionsKeepsModeOneAndNoShader)
{
    OlderGraphicsSettings older;
    const StoredData stored = StoreWithTree(older, "GraphicsSettings");
    MemoryCacheReader provider(stored.m_Bytes);
    TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, stored.m_Tree.Root(), 0, stored.m_Bytes.size());
    reader.GetCachedReader().Open(&provider, 0, stored.m_Bytes.size());
    m_Settings->VirtualTransferGuidedRead(reader);
    EXPECT_FALSE(reader.GetCachedReader().HasError());
    reader.GetCachedReader().Close();

    EXPECT_EQ(m_Settings->m_Deferred.m_Mode, 0);
    EXPECT_EQ(m_Settings->m_LegacyDeferred.m_Mode, 2);
    EXPECT_EQ(m_Settings->m_DeferredReflections.m_Mode, 1);
    EXPECT_TRUE(m_Settings->m_DeferredReflections.m_Shader.IsNull());
}

TEST_F(GraphicsSettingsTest, TheUserResetRestoresModesAndKeepsShaders)
{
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
} // namespace
} // namespace Nuvra::Testing
