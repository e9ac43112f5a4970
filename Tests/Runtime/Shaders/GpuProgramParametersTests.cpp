/*
 * Checks how shader program parameters are recognised, collected and packed into a flat byte
 * buffer, and how the texture section of such a buffer reaches the device. Expected buffers are
 * built by hand with Bytes and compared byte for byte, so a change to the packed layout fails
 * here. The PrepareValuesTest fixture fills a material sheet, a global sheet and one parameter
 * set, which its tests pack in full, pack again over stale bytes, or pack from a single sheet. The
 * other tests cover the text helpers, program creation by device kind and level, and the limits on
 * buffer bindings.
 */
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Shaders/GpuProgramParameters.h"
#include "Runtime/Shaders/GpuProgramTypes.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Shaders/VornishTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
using Testing::ScopedKindDevice;
using Testing::ScopedProgramFactory;

// Builds the bytes a parameter buffer should hold.
struct Bytes
{
    // Appends in the machine's own byte order and without padding; returning the object lets a
    // test write a whole record as one chain.
    Bytes& Word(int32_t value) { return Raw(&value, sizeof(value)); }
    Bytes& Floats(std::initializer_list<float> values)
    {
        for (float value : values)
            Raw(&value, sizeof(value));
        return *this;
    }
    Bytes& Raw(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
        return *this;
    }
    std::vector<uint8_t> m_Bytes;
};

// The suffix needs a name before it and the index 0: "[0]" alone and "_L[1]" are rejected, while
// "a[0]" passes.
TEST(GpuProgramParameters, ArrayUniformNames)
{
    const struct
    {
        const char* m_Name;
        int32_t m_ArraySize;
        bool m_Result;
        // Follows the suffix alone: "_Lights" with 4 elements returns true but reports false here.
        bool m_IsArray;
    } cases[] = {
        {"_Lights[0]", 1, true, true}, {"a[0]", 1, true, true},     {"[0]", 1, false, false},
        {"_Lights", 4, true, false},   {"_Light", 1, false, false}, {"_L[1]", 1, false, false},
    };
    for (const auto& c : cases)
    {
        // Starts as the opposite of the expected flag, so a call that leaves the output unwritten
        // fails.
        bool isArray = !c.m_IsArray;
        EXPECT_EQ(IsArrayUniformName(c.m_Name, std::strlen(c.m_Name), c.m_ArraySize, &isArray), c.m_Result)
            << c.m_Name;
        EXPECT_EQ(isArray, c.m_IsArray) << c.m_Name;
    }
}

TEST(GpuProgramParameters, DefineBlocksWithNestingAndWithoutAnEnd)
{
    // The inner "#if" has an "#endif" that must not close the VERTEX block, and VERTEXLIT begins
    // with the wanted name, so the search has to match the whole word.
    const std::string source =
        "common;\n#ifdef VERTEX\nvoid vs() {\n#if defined(X)\n x();\n#endif\n}\n#endif\n"
        "#ifdef VERTEXLIT\nlit;\n#endif\n#ifdef FRAGMENT\nvoid fs() {}\n#endif\ntail;";
    std::string rest;
    EXPECT_EQ(ExtractDefineBlocks("VERTEX", source, &rest),
              "void vs() {\n#if defined(X)\n x();\n#endif\n}\n");
    // The cut runs through the block's "#endif" but leaves the newline after it, hence the empty
    // line behind "common;".
    EXPECT_EQ(rest,
              "common;\n\n#ifdef VERTEXLIT\nlit;\n#endif\n#ifdef FRAGMENT\nvoid fs() {}\n#endif\ntail;");
    EXPECT_EQ(ExtractDefineBlocks("FRAGMENT", source, nullptr), "void fs() {}\n");

    // With no block of that name, the remainder is the whole source and replaces what rest held
    // from the first call.
    EXPECT_EQ(ExtractDefineBlocks("GEOMETRY", source, &rest), "");
    EXPECT_EQ(rest, source);

    // A block without its "#endif" runs to the end of the text, never past it.
    const std::string open = "a\n#ifdef VERTEX\nb\n#if X\nc\n#endif\n";
    // The one "#endif" belongs to "#if X", so it stays in the extracted text and the VERTEX block
    // is still open at the end.
    EXPECT_EQ(ExtractDefineBlocks("VERTEX", open, &rest), "b\n#if X\nc\n#endif\n");
    EXPECT_EQ(rest, "a\n");
    EXPECT_EQ(ExtractDefineBlocks("VERTEX", "#ifdef VERTEX", &rest), "");
}

TEST(GpuProgramTypes, CreationFollowsTheDeviceAndItsLevel)
{
    ScopedProgramFactory glsl(kGpuProgramFamilyGLSL);
    ScopedProgramFactory metal(kGpuProgramFamilyMetal);
    const struct
    {
        GfxDeviceRenderer m_Kind;
        // Type 2 on GLES3x shows the level at work: refused at level 2, created at level 4.
        int32_t m_Level;
        int32_t m_Type;
        bool m_Created;
        // Not simply the opposite of m_Created: on the null renderer, types 23 and 5 are neither
        // created nor skipped.
        bool m_Skipped;
    } cases[] = {
        {kGfxRendererOpenGLES3x, 2, 5, true, false},  {kGfxRendererOpenGLES3x, 2, 4, true, false},
        {kGfxRendererOpenGLES3x, 2, 2, false, true},  {kGfxRendererOpenGLES3x, 2, 3, false, true},
        {kGfxRendererOpenGLES3x, 4, 2, true, false},  {kGfxRendererOpenGLES20, 1, 4, false, true},
        {kGfxRendererOpenGLCore, 9, 7, true, false},  {kGfxRendererOpenGLCore, 9, 8, false, true},
        {kGfxRendererOpenGLES3x, 2, 23, false, true}, {kGfxRendererOpenGLES3x, 2, 1, false, true},
        {kGfxRendererMetal, 0, 23, true, false},      {kGfxRendererMetal, 0, 5, false, true},
        {kGfxRendererNull, 0, 23, false, false},      {kGfxRendererNull, 0, 5, false, false},
    };
    for (const auto& c : cases)
    {
        ScopedKindDevice device(c.m_Kind, c.m_Level);
        LogCapture log;
        GpuProgram* program = CreateGpuProgramForType(c.m_Type, "x", 1, nullptr);
        EXPECT_EQ(program != nullptr, c.m_Created) << c.m_Kind << " " << c.m_Type;
        EXPECT_EQ(ShouldSkipProgramType(c.m_Type), c.m_Skipped) << c.m_Kind << " " << c.m_Type;
        // A refusal because of the device is silent, unlike the unknown type at the end of the
        // test, which logs an error.
        EXPECT_TRUE(log.Entries().empty());
        delete program;
    }

    // Compatibility flags allow creation, never the loader's keep.
    ScopedKindDevice device(kGfxRendererOpenGLES3x, 2);
    GetGraphicsCaps().es31CompatibilityPrograms = true;
    GpuProgram* program = CreateGpuProgramForType(kGpuProgramGLES31, "x", 1, nullptr);
    EXPECT_NE(program, nullptr);
    EXPECT_TRUE(ShouldSkipProgramType(kGpuProgramGLES31));
    delete program;

    LogCapture log;
    EXPECT_EQ(CreateGpuProgramForType(99, "x", 1, nullptr), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message,
              "GpuProgram creation error: shader program type is unrecognised. You might "
              "have a precompiled shader asset from an old Nuvra version.");
    // A type number that creation rejects with an error still answers false here, so the skip
    // check does not tell whether a type is known.
    EXPECT_FALSE(ShouldSkipProgramType(99));
}

// Spreads the values over their possible sources: the material holds a colour and a texture, the
// global sheet a float, a texture and a buffer, the device the view matrix, and _PV_Missing and
// _PV_NoTex are in neither sheet.
class PrepareValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Names of this test only, interned in order: their ids ascend.
        m_Color = GetShaderPropertyId("_PV_Color");
        m_Gloss = GetShaderPropertyId("_PV_Gloss");
        m_Missing = GetShaderPropertyId("_PV_Missing");
        m_MainTex = GetShaderPropertyId("_PV_MainTex");
        m_GlobalTex = GetShaderPropertyId("_PV_GlobalTex");
        m_NoTex = GetShaderPropertyId("_PV_NoTex");
        m_Buffer = GetShaderPropertyId("_PV_Buffer");

        m_Material.SetVector(m_Color, Vector4f(1, 2, 3, 4), 0);
        m_Material.SetTextureIdAndDimension(m_MainTex, 12, kTexDim2D);
        m_Global.SetFloat(m_Gloss, 0, 0.5f);
        m_Global.SetTextureIdAndDimension(m_GlobalTex, 33, kTexDim2D);
        m_Global.SetBuffer(m_Buffer, 77);

        // Added out of id order, _PV_Missing before _PV_Color, so the packed order shows the
        // sorting. The -1 selects the program's own value list; an index from AddConstantBuffer
        // selects that buffer's list.
        m_Parameters.AddValueParam("_PV_Missing", 96, kShaderParamFloat, 4, -1, &m_Used);
        m_Parameters.AddValueParam("_PV_Color", 0, kShaderParamFloat, 4, -1, &m_Used);
        m_Parameters.AddValueParam("_PV_Gloss", 16, kShaderParamFloat, 1, -1, &m_Used);
        m_Parameters.AddMatrixParam("nuvra_MatrixV", 32, kShaderParamFloat, 4, 4, -1, &m_Used);
        const int32_t buffer = m_Parameters.AddConstantBuffer(GetShaderPropertyId("_PV_CB"), 20, -1);
        m_Parameters.AddValueParam("_PV_Color", 0, kShaderParamFloat, 4, buffer, &m_Used);
        m_Parameters.AddTextureParam("_PV_MainTex", 0, 0, kTexDim2D, &m_Used);
        // Two different numbers, 1 and 3, so a swap of the two words in the packed triple or in
        // the patch record would show.
        m_Parameters.AddTextureParam("_PV_GlobalTex", 1, 3, kTexDim2D, &m_Used);
        m_Parameters.AddTextureParam("_PV_NoTex", 2, 2, kTexDim2D, &m_Used);
        m_Parameters.AddBufferParam("_PV_Buffer", 4, &m_Used);
    }

    ScopedRecordingDevice m_Device;
    FakeTextureQueries m_Queries;
    ShaderPropertySheet m_Material{kMemMaterial};
    ShaderPropertySheet m_Global{kMemShader};
    GpuProgramParameters m_Parameters;
    UsedPropertyIDs m_Used;
    int32_t m_Color, m_Gloss, m_Missing, m_MainTex, m_GlobalTex, m_NoTex, m_Buffer;
};

TEST_F(PrepareValuesTest, BufferBytesAndPatchRecordsOfAFixedPass)
{
    Matrix4x4f view;
    for (int i = 0; i < 16; ++i)
        view.m_Data[i] = static_cast<float>(i + 1);
    m_Device->GetBuiltinParamValues().m_Matrices[kShaderMatView] = view;

    std::vector<uint8_t> buffer = {0xAA, 0xBB, 0xCC, 0xDD}; // what the caller wrote before
    ShaderPatchRecords patches;
    bool missingTexture = false;
    // The 1000 is added to each patch offset, which also counts the 4 bytes already in the buffer.
    m_Parameters.PrepareValues(&m_Material, &m_Global, buffer, 1000, &patches, &missingTexture);

    // Lists sorted by name id: the built-in matrix's tagged id sorts first.
    Bytes expected;
    expected.Raw("\xAA\xBB\xCC\xDD", 4);
    expected.Word(0).Raw(&view, sizeof(view));
    // A record starts with the parameter's index in the sorted list, not its position: _PV_Color
    // has position 0 but index 1. Floats are padded to 16 bytes, and -1 ends the list.
    expected.Word(1).Floats({1, 2, 3, 4});
    expected.Word(2).Floats({0.5f, 0, 0, 0});
    expected.Word(3).Floats({0, 0, 0, 0});
    expected.Word(-1);
    expected.Word(0).Floats({1, 2, 3, 4}).Word(-1);
    // Textures start with a count, 3, instead of ending with a marker. Each takes three words: the
    // two numbers of its binding and the texture id. _PV_NoTex gets the placeholder id 1000 +
    // kTexDim2D.
    expected.Word(3).Word(0).Word(0).Word(12).Word(1).Word(3).Word(33).Word(2).Word(2).Word(1000 + kTexDim2D);
    expected.Word(0).Word(77).Word(-1);
    EXPECT_EQ(buffer, expected.m_Bytes);
    EXPECT_TRUE(missingTexture);

    // Patches for values from the global sheet, the built-in block, or missing.
    const int32_t viewID = GetShaderPropertyId("nuvra_MatrixV");
    ASSERT_EQ(patches.m_Matrices.size(), 1u);
    EXPECT_EQ(patches.m_Matrices[0].m_SourceIndex, kShaderMatView);
    EXPECT_EQ(patches.m_Matrices[0].m_NameID, viewID);
    // 4 bytes from the caller and 4 for the index word, so the patch points at the matrix itself,
    // at 1008.
    EXPECT_EQ(patches.m_Matrices[0].m_Offset, 1000u + 4 + 4);
    ASSERT_EQ(patches.m_Floats.size(), 1u);
    EXPECT_EQ(patches.m_Floats[0].m_SourceIndex, m_Global.FindEntry(kShaderPropFloat, m_Gloss));
    EXPECT_EQ(patches.m_Floats[0].m_Offset, 1000u + 4 + 4 + 64 + 20 + 4);
    ASSERT_EQ(patches.m_Vectors.size(), 1u);
    // No sheet holds _PV_Missing, so there is no source index; the record still keeps the name id
    // and the offset of the zeros packed for it.
    EXPECT_EQ(patches.m_Vectors[0].m_SourceIndex, -1);
    EXPECT_EQ(patches.m_Vectors[0].m_NameID, m_Missing);
    EXPECT_EQ(patches.m_Vectors[0].m_Offset, 1000u + 4 + 4 + 64 + 2 * 20 + 4);
    ASSERT_EQ(patches.m_Textures.size(), 1u); // the missing texture sets the flag instead
    EXPECT_EQ(patches.m_Textures[0].m_NameID, m_GlobalTex);
    EXPECT_EQ(patches.m_Textures[0].m_Word0, 1);
    EXPECT_EQ(patches.m_Textures[0].m_Word1, 3);
    // With the caller's 4 bytes, the own list ends at 136, the constant buffer's list at 160, the
    // count at 164 and _PV_MainTex at 176. The last 8 skip the two binding words, which gives
    // 1184.
    EXPECT_EQ(patches.m_Textures[0].m_Offset, 1000u + 4 + 4 + 64 + 3 * 20 + 4 + 20 + 4 + 4 + 12 + 8);
    ASSERT_EQ(patches.m_Buffers.size(), 1u);
    EXPECT_EQ(patches.m_Buffers[0].m_SourceIndex, m_Global.FindEntry(kShaderPropBuffer, m_Buffer));

    // Used names leave out the built-in matrix.
    const UsedPropertyIDs used = {m_Color, m_Gloss, m_Missing, m_MainTex, m_GlobalTex, m_NoTex, m_Buffer};
    EXPECT_EQ(m_Used, used);
}

TEST_F(PrepareValuesTest, RepackingMatchesAFreshPrepareAlsoAfterParametersAreAdded)
{
    // A stale buffer longer and shorter than the packed values.
    for (std::vector<uint8_t> buffer : {std::vector<uint8_t>(400, 0xEE), std::vector<uint8_t>{1, 2}})
    {
        std::vector<uint8_t> fresh;
        m_Parameters.PrepareValues(&m_Material, &m_Global, fresh, 0, nullptr, nullptr);
        // Replaces the content instead of appending: 400 stale bytes must shrink to the 208 packed
        // ones, and 2 must grow to them.
        m_Parameters.RepackValues(&m_Material, &m_Global, buffer);
        EXPECT_EQ(buffer, fresh);
    }
    // The size known from the last pack must not outlive a new parameter: a
    // texture binding is 12 bytes more, a float its position and 16 bytes.
    std::vector<uint8_t> buffer;
    m_Parameters.RepackValues(&m_Material, &m_Global, buffer);
    // The two additions lead from these 208 bytes to 220 and then to 240.
    size_t expected = buffer.size();
    for (int added = 0; added < 2; ++added)
    {
        if (added == 0)
            m_Parameters.AddTextureParam("_PV_Late", 5, 5, kTexDim2D, &m_Used);
        else
            m_Parameters.AddValueParam("_PV_Gloss", 48, kShaderParamFloat, 1, -1, &m_Used);
        expected += added == 0 ? 12 : 20;
        std::vector<uint8_t> fresh;
        m_Parameters.PrepareValues(&m_Material, &m_Global, fresh, 0, nullptr, nullptr);
        EXPECT_EQ(fresh.size(), expected) << added;
        m_Parameters.RepackValues(&m_Material, &m_Global, buffer);
        EXPECT_EQ(buffer, fresh) << added;
    }
}

TEST_F(PrepareValuesTest, FromOneSheetOnlyWhatItHolds)
{
    std::vector<uint8_t> buffer;
    // Values that the sheet lacks are left out altogether, without zeros or a placeholder id, and
    // so is the built-in matrix.
    m_Parameters.PrepareValuesFromSheet(m_Material, buffer);
    Bytes expected;
    // The index is still 1, the colour's place in the full sorted list, so the record names the
    // right parameter although others are left out.
    expected.Word(1).Floats({1, 2, 3, 4}).Word(-1);
    expected.Word(0).Floats({1, 2, 3, 4}).Word(-1);
    // The count covers the written textures, 1 of the 3 declared.
    expected.Word(1).Word(0).Word(0).Word(12);
    expected.Word(-1);
    EXPECT_EQ(buffer, expected.m_Bytes);
}

TEST(GpuProgramParameters, LookupKeysAndBuiltinMatrices)
{
    GpuProgramParameters parameters;
    // _LK_B is interned before _LK_A but added after it, so the order by id differs from the order
    // of adding.
    const int32_t b = GetShaderPropertyId("_LK_B");
    const int32_t a = GetShaderPropertyId("_LK_A");
    parameters.AddValueParam("_LK_A", 0, kShaderParamFloat, 4, -1, nullptr);
    parameters.AddValueParam("_LK_B", 16, kShaderParamFloat, 4, -1, nullptr);
    const int32_t cb = parameters.AddConstantBuffer(GetShaderPropertyId("_LK_CB"), 64, 2);
    parameters.AddValueParam("_LK_A", 0, kShaderParamFloat, 4, cb, nullptr);
    parameters.AddMatrixParam("glstate_matrix_mvp", 48, kShaderParamFloat, 4, 4, cb, nullptr);
    parameters.MakeReady();

    // b was interned first, so it sorts first in its list.
    const std::vector<uint64_t> keys = {MakeParameterKey(b, kOwnValueList, 0),
                                        MakeParameterKey(a, kOwnValueList, 1), MakeParameterKey(a, 0, 0)};
    std::vector<uint64_t> sorted = parameters.GetLookupKeys();
    EXPECT_EQ(sorted.size(), 3u);
    // The name id sits in the low 32 bits of a key, so the cast leaves just the id.
    EXPECT_EQ(static_cast<int32_t>(sorted[0]), b);
    // _LK_A has one key for the own list and one for constant buffer 0; counting leaves the order
    // of the two open.
    EXPECT_EQ(std::count(sorted.begin(), sorted.end(), keys[1]), 1);
    EXPECT_EQ(std::count(sorted.begin(), sorted.end(), keys[2]), 1);

    // The per-draw matrix goes to its table entry, not to a list.
    const GpuProgramParameters::BuiltinMatrixParam& mvp = parameters.GetBuiltinMatrixParam(0);
    EXPECT_EQ(mvp.m_Location, 48);
    // The low 16 bits hold the buffer's name id and the high 16 bits its size, here 64 bytes.
    EXPECT_EQ(mvp.m_ConstantBuffer,
              (static_cast<uint32_t>(GetShaderPropertyId("_LK_CB")) & 0xFFFF) | (64u << 16));
    EXPECT_EQ(parameters.GetConstantBuffers()[0].m_ValueParams.size(), 1u);
}

TEST(GpuProgramParameters, BufferBindingsOfOpenGLESStayWithinTheDevice)
{
    ScopedKindDevice device(kGfxRendererOpenGLES3x, 3);
    // Bindings 0 to 7 are usable; 8 is the first one refused.
    GetGraphicsCaps().maxShaderStorageBindings = 8;
    GpuProgramParameters parameters;
    LogCapture log;
    EXPECT_TRUE(parameters.AddBufferParam("_Grow", 3, nullptr));
    // Must be refused before the list grows: the list is indexed by the binding, so this number
    // would ask for two billion entries.
    EXPECT_FALSE(parameters.AddBufferParam("_Huge", 2000000000, nullptr));
    EXPECT_FALSE(parameters.AddBufferParam("_Edge", 8, nullptr));
    EXPECT_FALSE(parameters.AddBufferParam("_Negative", -1, nullptr));
    EXPECT_EQ(log.Entries().size(), 3u);
    // Binding 3 makes the list 4 long, with the gap in front filled with -1; the refused calls add
    // nothing.
    ASSERT_EQ(parameters.GetBufferParams().size(), 4u);
    EXPECT_EQ(parameters.GetBufferParams()[0].m_NameID, -1);
    EXPECT_EQ(parameters.GetBufferParams()[0].m_Word0, -1);
    EXPECT_EQ(parameters.GetBufferParams()[3].m_NameID, GetShaderPropertyId("_Grow"));
}

TEST(GpuProgramParameters, TextureBindingsGoToTheDevice)
{
    ScopedRecordingDevice device;
    device->SetRecording(true);
    Bytes bytes;
    // Two triples follow the count. The final -1 belongs to the section behind the textures and
    // must not be consumed.
    bytes.Word(2).Word(0).Word(0).Word(12).Word(3).Word(1).Word(44).Word(-1);
    const uint8_t* after = ApplyTextureBindings(bytes.m_Bytes.data(), *device, kShaderFragment);
    // The result points at the next section: 4 bytes of count and 2 * 12 of bindings make 28.
    EXPECT_EQ(after, bytes.m_Bytes.data() + 28);
    EXPECT_EQ(device->GetRecordedCalls(),
              (std::vector<std::string>{"SetTexture 1 0 12", "SetTexture 1 3 44"}));

    Bytes none;
    none.Word(0).Word(-1);
    device->ClearRecordedCalls();
    // A count of 0 still takes up its own 4 bytes.
    EXPECT_EQ(ApplyTextureBindings(none.m_Bytes.data(), *device, kShaderVertex), none.m_Bytes.data() + 4);
    EXPECT_TRUE(device->GetRecordedCalls().empty());
}
} // namespace
} // namespace Nuvra
