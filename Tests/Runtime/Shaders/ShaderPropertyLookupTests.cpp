/*
 * Checks how a property ID becomes a value. A lookup tries the material's local sheet, then the
 * global one, and reports through an extra argument where the value came from, as a code and an
 * index packed together. Built-in IDs bypass both sheets and read the device's values. Textures
 * can also fall back to a default, and an unset buffer counts as absent. The last test covers the
 * global state that holds a sheet of its own.
 */
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
class ShaderPropertyLookup : public ::testing::Test
{
protected:
    ShaderPropertySheet m_Local{kMemMaterial};
    ShaderPropertySheet m_Global{kMemShader};
    FakeTextureQueries m_Queries;
};

TEST_F(ShaderPropertyLookup, FloatsComeFromTheLocalSheetThenTheGlobalOne)
{
    const int32_t both = GetShaderPropertyId("_Both");
    const int32_t globalOnly = GetShaderPropertyId("_GlobalOnly");
    const int32_t neither = GetShaderPropertyId("_Neither");
    m_Local.SetFloat(both, 0, 1.0f);
    m_Global.SetFloat(both, 0, 2.0f);
    // Takes up entry 1 of the global sheet, so that _GlobalOnly lands at index 2 and the reported
    // index can be told apart from a constant.
    m_Global.SetFloat(GetShaderPropertyId("_Padding"), 0, 0.0f);
    m_Global.SetFloat(globalOnly, 0, 3.0f);

    // Source code 0 is the local sheet and 1 the global one. A valid ID that neither sheet holds
    // gives 4, and the ID -1 gives 3; both come with value 0 and index -1. _Both must read 1, not
    // the global 2.
    const struct
    {
        int32_t m_ID;
        float m_Value;
        uint32_t m_Source;
        int32_t m_Index;
    } cases[] = {{both, 1.0f, 0, 0}, {globalOnly, 3.0f, 1, 2}, {neither, 0.0f, 4, -1}, {-1, 0.0f, 3, -1}};
    for (const auto& c : cases)
    {
        PropertySource source = kPropertySourceMissing;
        EXPECT_EQ(GetShaderFloat(&m_Local, &m_Global, c.m_ID, source), c.m_Value) << c.m_ID;
        EXPECT_EQ(GetPropertySourceCode(source), c.m_Source) << c.m_ID;
        EXPECT_EQ(GetPropertySourceIndex(source), c.m_Index) << c.m_ID;
    }
}

TEST_F(ShaderPropertyLookup, BuiltinIdsReadTheDeviceValues)
{
    ScopedRecordingDevice device;
    // Slot 70 is the low part of the ID that _Time gets, 0x40000046, since 0x46 is 70. The source
    // reported below carries the same index.
    device->GetBuiltinParamValues().m_Vectors[70] = Vector4f(0.1f, 2, 4, 6);
    const int32_t time = GetShaderPropertyId("_Time");
    m_Local.SetVector(time, Vector4f(9, 9, 9, 9), 0); // built-ins never read the sheets
    PropertySource source = kPropertySourceMissing;
    EXPECT_EQ(GetShaderVector(&m_Local, &m_Global, time, source), Vector4f(0.1f, 2, 4, 6));
    EXPECT_EQ(source, MakePropertySource(kPropertySourceBuiltin, 70));
    // Reading a vector property as a float gives its x component.
    EXPECT_EQ(GetShaderFloat(&m_Local, &m_Global, time, source), 0.1f);

    const int32_t light = GetShaderPropertyId("nuvra_LightPosition3");
    // Null sheets are accepted here, because a built-in ID is answered by the device before any
    // sheet is needed.
    EXPECT_EQ(GetShaderFloat(nullptr, nullptr, light, source), 1.0f);
}

TEST_F(ShaderPropertyLookup, TexturesMatchTheirDimensionOrFallBack)
{
    ScopedRecordingDevice device;
    const int32_t mainTex = GetShaderPropertyId("_MainTex");
    const int32_t bump = GetShaderPropertyId("bump");
    // Slot 7 belongs to the built-in name bump, so a property whose default is bump must end up
    // with texture 55.
    device->GetBuiltinParamValues().m_Textures[7] = BuiltinTextureRecord{55, 0, kTexDim2D, -1};
    m_Local.SetTextureIdAndDimension(mainTex, 12, kTexDim2D);

    PropertySource source = kPropertySourceMissing;
    ShaderTextureValue value = GetShaderTexture(&m_Local, &m_Global, mainTex, kTexDim2D, source);
    EXPECT_EQ(value.m_TextureID, 12u);
    EXPECT_EQ(GetPropertySourceCode(source), 0u);

    // A cube lookup does not take the 2D texture: the default cube texture answers.
    value = GetShaderTexture(&m_Local, &m_Global, mainTex, kTexDimCube, source);
    // The lookup still returns a usable texture ID, so a caller that wants to know whether the
    // property was found has to look at the source.
    EXPECT_EQ(value.m_TextureID, 1000u + kTexDimCube);
    EXPECT_EQ(source, kPropertySourceMissing);

    // An empty entry whose shader default names a built-in texture takes that one.
    const int32_t normalMap = GetShaderPropertyId("_BumpMap");
    ShaderTexturePropertyDeclaration declaration;
    declaration.m_DeclaredDimension = kTexDim2D;
    declaration.m_DefaultTextureNameID = bump;
    // The entry exists but has no texture, so being present is not enough to end the search: the
    // lookup goes on to the default name in the declaration.
    m_Global.AddTextureProperty(normalMap, &declaration);
    value = GetShaderTexture(&m_Local, &m_Global, normalMap, kTexDimAny, source);
    EXPECT_EQ(value.m_TextureID, 55u);
    EXPECT_EQ(source, MakePropertySource(kPropertySourceBuiltin, 7));
}

TEST_F(ShaderPropertyLookup, BuffersCountOnlyWhenSet)
{
    const int32_t buffer = GetShaderPropertyId("_Buffer");
    m_Local.SetBuffer(buffer, 0);
    m_Global.SetBuffer(buffer, 8);
    PropertySource source = kPropertySourceMissing;
    // The local entry holds 0, which means not set, so it does not hide the global buffer 8.
    EXPECT_EQ(GetShaderBuffer(&m_Local, &m_Global, buffer, source), 8u);
    EXPECT_EQ(GetPropertySourceCode(source), 1u);
}

TEST(GlobalShaderState, StartsWithStencilEnabledAndCopiesItsValues)
{
    GlobalShaderState& global = GlobalShaderState::Get();
    EXPECT_EQ(&GlobalShaderState::Get(), &global);
    EXPECT_EQ(global.m_StencilEnable, 1);
    // Local instances are changed here and the shared one is just read, so nothing leaks into
    // other tests.
    GlobalShaderState other;
    other.m_Word = 3;
    other.m_Keywords.Enable(4);
    other.GetProperties().SetFloat(GetShaderPropertyId("_Global"), 0, 2.0f);
    GlobalShaderState copy;
    copy.CopyFrom(other);
    EXPECT_EQ(copy.m_Word, 3u);
    EXPECT_TRUE(copy.m_Keywords.IsEnabled(4));
    // The copy's sheet has a single float, so index 0 has to be _Global.
    EXPECT_EQ(copy.GetProperties().GetFloatAt(0), 2.0f);
}
} // namespace
} // namespace Nuvra
