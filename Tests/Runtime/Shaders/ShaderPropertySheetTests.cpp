/*
 * Tests the container that holds a material's or shader's property values. Entries are kept
 * grouped by kind (float, vector, matrix, texture, buffer) and point by offset into one value
 * buffer, so adding an entry can shift the index of others while their offsets stay. Textures
 * bring derived vectors with them, and colour values may be converted when stored. A sheet can
 * also be written to a flat buffer and read back in place, and large sheets are searched through
 * an index.
 */
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Nuvra
{
namespace
{
// Six numbers: a leading 0 and then the end of each of the five kinds. A kind starts where the
// previous one ends, so {0, 0, 3, 3, 4, 4} means three vectors and one texture.
std::vector<int32_t> KindEnds(const ShaderPropertySheet& sheet)
{
    return std::vector<int32_t>(sheet.GetKindEnds(), sheet.GetKindEnds() + 6);
}

void ExpectVectorNear(const Vector4f& actual, const Vector4f& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

class ShaderPropertySheetTest : public ::testing::Test
{
protected:
    ShaderPropertySheet m_Sheet{kMemMaterial};
    // IDs come from the shared name registry and their numbers depend on which names were seen
    // before, so the tests compare against these members and not against literals.
    int32_t m_A = GetShaderPropertyId("_A");
    int32_t m_B = GetShaderPropertyId("_B");
    int32_t m_Color = GetShaderPropertyId("_Color");
    int32_t m_MainTex = GetShaderPropertyId("_MainTex");
    FakeTextureQueries m_Queries;
};

TEST_F(ShaderPropertySheetTest, ANewSheetIsEmpty)
{
    EXPECT_EQ(KindEnds(m_Sheet), (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
    // Even an empty sheet has a flat form of 28 bytes, so a shorter buffer cannot be a valid one.
    EXPECT_EQ(m_Sheet.GetFlatSize(), 28u);
    m_Sheet.ComputeHash();
    EXPECT_EQ(m_Sheet.GetHash(), 0u);
    EXPECT_EQ(m_Sheet.FindFloat(m_A), -1);
}

TEST_F(ShaderPropertySheetTest, EntriesGroupByKindWhileValuesKeepTheirOrder)
{
    m_Sheet.SetFloat(m_A, 0, 1.0f);
    m_Sheet.SetVector(m_Color, Vector4f(1, 2, 3, 4), 0);
    m_Sheet.SetFloat(m_B, 0, 2.0f);
    m_Sheet.SetMatrix(m_MainTex, Matrix4x4f());
    // Two floats at 0 and 1, one vector at 2 and one matrix at 3. The second float was added after
    // the vector, which therefore moved from entry 1 to entry 2.
    EXPECT_EQ(KindEnds(m_Sheet), (std::vector<int32_t>{0, 2, 3, 4, 4, 4}));
    EXPECT_EQ(m_Sheet.GetNameAt(0), m_A);
    EXPECT_EQ(m_Sheet.GetNameAt(1), m_B);
    EXPECT_EQ(m_Sheet.GetNameAt(2), m_Color);
    EXPECT_EQ(m_Sheet.FindFloat(m_A), 0);
    EXPECT_EQ(m_Sheet.FindVector(m_Color), 4);
    // Offsets follow the order of adding, in bytes: the first float takes 0 to 3, the vector 4 to
    // 19, the second float 20 to 23, and the matrix starts at 24. An offset thus survives later
    // adds, where an entry index may not.
    EXPECT_EQ(m_Sheet.FindFloat(m_B), 20);
    EXPECT_EQ(m_Sheet.FindMatrix(m_MainTex), 24);
    EXPECT_EQ(m_Sheet.GetFloatAt(1), 2.0f);
    // The same id may live in two kinds; a lookup sees only its own kind.
    EXPECT_EQ(m_Sheet.FindFloat(m_MainTex), -1);
    EXPECT_EQ(m_Sheet.FindFloat(m_Color), -1);
    EXPECT_TRUE(m_Sheet.HasProperty(m_MainTex));
}

TEST_F(ShaderPropertySheetTest, GammaValuesAreStoredLinearInLinearSpace)
{
    ScopedColorSpace linear(kLinearColorSpace);
    m_Sheet.SetVector(m_Color, Vector4f(0.5f, 0.5f, 0.5f, 0.5f), ShaderPropertySheet::kGammaValue);
    // The value behind the offset is what was stored: 0.5 becomes about 0.214 in x, y and z, while
    // w is left alone.
    ExpectVectorNear(m_Sheet.GetVectorAtOffset(m_Sheet.FindVector(m_Color)),
                     Vector4f(0.2140412f, 0.2140412f, 0.2140412f, 0.5f));
    // Reading by entry converts back, so the caller sees the value it set. The two getters are not
    // interchangeable for flagged entries.
    ExpectVectorNear(m_Sheet.GetVectorAt(0), Vector4f(0.5f, 0.5f, 0.5f, 0.5f));

    // Once flagged, a later write without the flag still converts.
    m_Sheet.SetFloat(m_A, ShaderPropertySheet::kGammaValue, 0.5f);
    m_Sheet.SetFloat(m_A, 0, 0.25f);
    float stored;
    // Copies the raw bytes, because GetFloatAt would convert the value back and hide what is
    // stored.
    std::memcpy(&stored, m_Sheet.GetValueAt(m_Sheet.FindFloat(m_A)), sizeof(stored));
    // 0.25 in gamma space is about 0.0509 in linear space, so the second write was converted by
    // the flag that the first one left on the entry.
    EXPECT_NEAR(stored, 0.0508761f, 1e-6f);
    EXPECT_NEAR(m_Sheet.GetFloatAt(0), 0.25f, 1e-6f);
}

TEST_F(ShaderPropertySheetTest, GammaValuesStayAsGivenInGammaSpace)
{
    ScopedColorSpace gamma(kGammaColorSpace);
    m_Sheet.SetVector(m_Color, Vector4f(0.5f, 0.5f, 0.5f, 0.5f), ShaderPropertySheet::kGammaValue);
    // Compared exactly: in gamma space the flag causes no conversion, so not even rounding may
    // change the value.
    EXPECT_EQ(m_Sheet.GetVectorAtOffset(m_Sheet.FindVector(m_Color)), Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST_F(ShaderPropertySheetTest, ScaleAndOffsetSnapOnlyAsPairs)
{
    // Scale snaps to (1, 1) and offset to (0, 0), each only if both of its components are close.
    // In the first case the scale snaps, but the offset keeps 0.0000004 because its partner is
    // 0.3. In the second it is the other way round, as 2 is far from 1. The third has nothing near
    // enough.
    const struct
    {
        Vector2f m_Scale;
        Vector2f m_Offset;
        Vector4f m_Stored;
    } cases[] = {
        {{1.0000005f, 1.0f}, {0.0000004f, 0.3f}, {1.0f, 1.0f, 0.0000004f, 0.3f}},
        {{1.0000005f, 2.0f}, {0.0000004f, -0.0000009f}, {1.0000005f, 2.0f, 0.0f, 0.0f}},
        {{0.5f, 0.25f}, {0.1f, 0.2f}, {0.5f, 0.25f, 0.1f, 0.2f}},
    };
    for (const auto& c : cases)
    {
        m_Sheet.SetTextureScaleOffset(m_MainTex, c.m_Scale, c.m_Offset);
        // Looked up after the write, since the first write creates the texture entry and its
        // vector.
        const int32_t entry = m_Sheet.FindEntry(kShaderPropTexture, m_MainTex);
        EXPECT_EQ(m_Sheet.GetVectorAtOffset(m_Sheet.GetTextureEntryAt(entry).m_ScaleOffsetOffset), c.m_Stored);
    }
    // Component 3 is the y offset, stored in w. The other three must keep the values of the last
    // case above.
    m_Sheet.SetTextureScaleOffsetComponent(m_MainTex, 3, 0.75f);
    EXPECT_EQ(m_Sheet.GetVectorAtOffset(m_Sheet.FindVector(GetShaderPropertyId("_MainTex_ST"))),
              Vector4f(0.5f, 0.25f, 0.1f, 0.75f));
}

TEST_F(ShaderPropertySheetTest, TexturePropertiesComeWithTheirDerivedVectors)
{
    m_Sheet.AddTextureProperty(m_MainTex, nullptr);
    EXPECT_EQ(KindEnds(m_Sheet), (std::vector<int32_t>{0, 0, 3, 3, 4, 4}));
    // The values a property has while no texture is assigned: scale 1 with offset 0, a texel size
    // of all ones, and a fixed HDR vector.
    const struct
    {
        const char* m_Name;
        Vector4f m_Value;
    } derived[] = {{"_MainTex_ST", {1, 1, 0, 0}}, {"_MainTex_TexelSize", {1, 1, 1, 1}}, {"_MainTex_HDR", {1, 0.01f, 0, 0}}};
    for (const auto& d : derived)
    {
        const int32_t entry = m_Sheet.FindEntry(kShaderPropVector, GetShaderPropertyId(d.m_Name));
        ASSERT_GE(entry, 0) << d.m_Name;
        // The flag marks vectors that the sheet made for a texture, as opposed to those a caller
        // set by name.
        EXPECT_EQ(m_Sheet.GetFlagsAt(entry), ShaderPropertySheet::kDerivedTextureValue);
        EXPECT_EQ(m_Sheet.GetVectorAt(entry), d.m_Value) << d.m_Name;
    }
    // The three derived vectors take entries 0 to 2, so the texture is entry 3.
    const ShaderPropertySheet::TextureEntry& texture = m_Sheet.GetTextureEntryAt(3);
    EXPECT_EQ(texture.m_Texture.m_TextureID, 0u);
    EXPECT_EQ(texture.m_Texture.m_DeclaredDimension, kTexDimAny);
    EXPECT_EQ(texture.m_DefaultTextureNameID, -1);
    // The texture entry stores the offset of its vector, which spares a search by name when the
    // texture changes.
    EXPECT_EQ(texture.m_ScaleOffsetOffset, m_Sheet.FindVector(GetShaderPropertyId("_MainTex_ST")));
}

TEST_F(ShaderPropertySheetTest, BareTextureEntriesGainOnlyTheVectorsAnUpdateNeeds)
{
    m_Sheet.SetTextureIdAndDimension(m_MainTex, 9, kTexDim2D);
    EXPECT_EQ(KindEnds(m_Sheet), (std::vector<int32_t>{0, 0, 0, 0, 1, 1}));
    // This reference is used just until the next update, which adds entries and may move the
    // storage; the entry is fetched again afterwards. An offset of -1 means that the vector does
    // not exist.
    const ShaderPropertySheet::TextureEntry& bare = m_Sheet.GetTextureEntryAt(0);
    EXPECT_EQ(bare.m_Texture.m_TextureID, 9u);
    EXPECT_EQ(bare.m_ScaleOffsetOffset, -1);
    EXPECT_EQ(bare.m_TexelSizeOffset, -1);
    EXPECT_EQ(bare.m_HDROffset, -1);

    m_Sheet.UpdateTextureEntry(0, m_MainTex, nullptr, ShaderPropertySheet::kDeviceSize);
    // Two vectors were added, texel size and HDR, and they come before textures, so the entry that
    // was at index 0 is now at index 2.
    EXPECT_EQ(KindEnds(m_Sheet), (std::vector<int32_t>{0, 0, 2, 2, 3, 3}));
    const ShaderPropertySheet::TextureEntry& updated = m_Sheet.GetTextureEntryAt(2);
    EXPECT_EQ(updated.m_Texture.m_TextureID, 0u);
    EXPECT_EQ(updated.m_ScaleOffsetOffset, -1);
    EXPECT_EQ(m_Sheet.GetVectorAtOffset(updated.m_TexelSizeOffset), Vector4f(1, 1, 1, 1));
    EXPECT_EQ(m_Sheet.FindVector(GetShaderPropertyId("_MainTex_ST")), -1);
    // The offset is still -1 here, and reading through it gives the neutral scale and offset, so
    // callers need no check of their own.
    EXPECT_EQ(m_Sheet.GetVectorAtOffset(updated.m_ScaleOffsetOffset), Vector4f(1, 1, 0, 0));
}

TEST_F(ShaderPropertySheetTest, TexturesFillIdsAndSizesByMode)
{
    // Each pair of fields differs on purpose: IDs 21 and 22, sizes 100 x 50 and 128 x 64. The
    // results then show which one a setter used.
    FakeTexture texture;
    texture.m_TextureID = 21;
    texture.m_SamplingTextureID = 22;
    texture.m_DataWidth = 100;
    texture.m_DataHeight = 50;
    texture.m_DeviceWidth = 128;
    texture.m_DeviceHeight = 64;
    texture.m_HDREncoding = 2;
    texture.m_ColorSpace = 1;
    const int32_t texelID = GetShaderPropertyId("_MainTex_TexelSize");
    const int32_t hdrID = GetShaderPropertyId("_MainTex_HDR");

    ScopedColorSpace linear(kLinearColorSpace);
    m_Sheet.SetTexture(m_MainTex, AsTexture(texture));
    int32_t entry = m_Sheet.FindEntry(kShaderPropTexture, m_MainTex);
    EXPECT_EQ(m_Sheet.GetTextureEntryAt(entry).m_Texture.m_TextureID, 21u);
    EXPECT_EQ(m_Sheet.GetTextureEntryAt(entry).m_Texture.m_Dimension, kTexDim2D);
    // The plain setter takes the texture ID and the device size: x and y hold 1/128 and 1/64, z
    // and w the size itself.
    EXPECT_EQ(m_Sheet.GetVectorAtOffset(m_Sheet.FindVector(texelID)), Vector4f(1.0f / 128, 1.0f / 64, 128, 64));
    EXPECT_EQ(m_Sheet.GetVectorAtOffset(m_Sheet.FindVector(hdrID)), Vector4f(2, 1, 7, 9));

    m_Sheet.SetTextureWithScaleOffsetDataSize(m_MainTex, AsTexture(texture), Vector2f(2, 2), Vector2f(0, 0));
    // Searched again, because vectors added by the call above can move the texture entry.
    entry = m_Sheet.FindEntry(kShaderPropTexture, m_MainTex);
    // This setter takes the sampling ID instead. Its texel vector mixes both sizes: x and y are
    // still 1/128 and 1/64 from the device size, but z and w are the data size, 100 and 50.
    EXPECT_EQ(m_Sheet.GetTextureEntryAt(entry).m_Texture.m_TextureID, 22u);
    EXPECT_EQ(m_Sheet.GetVectorAtOffset(m_Sheet.FindVector(texelID)), Vector4f(1.0f / 128, 1.0f / 64, 100, 50));
    EXPECT_EQ(m_Sheet.GetVectorAtOffset(m_Sheet.FindVector(GetShaderPropertyId("_MainTex_ST"))), Vector4f(2, 2, 0, 0));
}

TEST_F(ShaderPropertySheetTest, ADimensionMismatchIsLoggedAndTheTextureStillAssigned)
{
    const int32_t cube = GetShaderPropertyId("_Cube");
    ShaderTexturePropertyDeclaration declaration;
    // The declared dimension is what a later assignment is compared with; a property added without
    // a declaration accepts any dimension.
    declaration.m_DeclaredDimension = kTexDimCube;
    m_Sheet.AddTextureProperty(cube, &declaration);
    FakeTexture flat;
    flat.m_TextureID = 5;
    flat.m_DeviceWidth = flat.m_DeviceHeight = 4;

    ConsoleCapture console;
    LogCapture log;
    m_Sheet.SetTexture(cube, AsTexture(flat));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message,
              "Error assigning 2D texture to cubemap texture property '_Cube': Dimensions must match");
    const int32_t entry = m_Sheet.FindEntry(kShaderPropTexture, cube);
    // The mismatch is reported but does not block the assignment, so the entry now holds a texture
    // of the wrong dimension.
    EXPECT_EQ(m_Sheet.GetTextureEntryAt(entry).m_Texture.m_TextureID, 5u);
}

TEST_F(ShaderPropertySheetTest, TheFlatFormViewsTheSameSheet)
{
    m_Sheet.SetFloat(m_A, 0, 3.5f);
    m_Sheet.SetVector(m_Color, Vector4f(1, 2, 3, 4), 0);
    m_Sheet.AddTextureProperty(m_MainTex, nullptr);
    m_Sheet.SetBuffer(m_B, 77);
    m_Sheet.ComputeHash();
    EXPECT_NE(m_Sheet.GetHash(), 0u);

    std::vector<uint8_t> flat(m_Sheet.GetFlatSize());
    m_Sheet.WriteFlat(flat.data());
    // Copied before the view is attached, to prove at the end that a write through the view left
    // the buffer alone.
    const std::vector<uint8_t> original = flat;
    ShaderPropertySheet view(kMemMaterial);
    // The view reads straight from this memory, so the vector must neither be resized nor
    // destroyed while the view still depends on it.
    view.ReadFlatInPlace(flat.data(), flat.size());

    EXPECT_EQ(KindEnds(view), KindEnds(m_Sheet));
    EXPECT_EQ(view.GetHash(), m_Sheet.GetHash());
    // Each ID is looked up under each kind, so misses have to agree as well: an ID that is absent
    // from a kind must give -1 in both sheets.
    for (int32_t id : {m_A, m_B, m_Color, m_MainTex, GetShaderPropertyId("_MainTex_HDR")})
    {
        for (int kind = 0; kind < kShaderPropKindCount; ++kind)
            EXPECT_EQ(view.FindEntry(static_cast<ShaderPropertyKind>(kind), id),
                      m_Sheet.FindEntry(static_cast<ShaderPropertyKind>(kind), id));
    }
    EXPECT_EQ(view.GetFloatAt(view.FindEntry(kShaderPropFloat, m_A)), 3.5f);
    EXPECT_EQ(view.GetVectorAtOffset(view.FindVector(m_Color)), Vector4f(1, 2, 3, 4));
    // The first hash came along with the buffer. Computing it anew shows that it matches the
    // content the view sees.
    view.ComputeHash();
    EXPECT_EQ(view.GetHash(), m_Sheet.GetHash());

    // Writing through the view copies first: the buffer is never changed.
    view.SetFloat(m_A, 0, 9.0f);
    EXPECT_EQ(view.GetFloatAt(view.FindEntry(kShaderPropFloat, m_A)), 9.0f);
    EXPECT_EQ(flat, original);
}

TEST_F(ShaderPropertySheetTest, ACorruptFlatBufferGivesAnEmptySheet)
{
    m_Sheet.SetVector(m_Color, Vector4f(1, 2, 3, 4), 0);
    std::vector<uint8_t> flat(m_Sheet.GetFlatSize());
    m_Sheet.WriteFlat(flat.data());
    const int32_t farOffset = 4096;
    std::vector<uint8_t> badOffset = flat;
    // 4096 lies far beyond the end of a sheet with one vector, so following this offset would read
    // outside the buffer.
    std::memcpy(badOffset.data() + 24 + 4, &farOffset, sizeof(farOffset)); // the vector's offset
    std::vector<uint8_t> badCount = flat;
    const int32_t hugeCount = 1 << 28;
    // With 2^28 entries, even 4 bytes for each would need 1 GiB, so the count has to be checked
    // against the buffer size before anything is read by it.
    std::memcpy(badCount.data() + 20, &hugeCount, sizeof(hugeCount));

    ConsoleCapture console;
    LogCapture log;
    for (const std::vector<uint8_t>* buffer : {&badOffset, &badCount})
    {
        ShaderPropertySheet view(kMemMaterial);
        // A rejected buffer leaves the sheet empty and usable rather than partly filled.
        view.ReadFlatInPlace(buffer->data(), buffer->size());
        EXPECT_EQ(view.GetEntryCount(), 0);
    }
    ShaderPropertySheet tiny(kMemMaterial);
    // Ten bytes are less than the 28 of an empty sheet, so this must be refused before any field
    // is read.
    tiny.ReadFlatInPlace(flat.data(), 10);
    EXPECT_EQ(tiny.GetEntryCount(), 0);
    // One message for each refused buffer: the bad offset, the bad count and the short one.
    EXPECT_EQ(log.Entries().size(), 3u);
}

// Large sheets answer through their index: adds in every kind move later
// entries up, and each answer must still name the right entry.
TEST_F(ShaderPropertySheetTest, LargeSheetsFindEveryEntryAfterInterleavedAdds)
{
    std::vector<std::pair<ShaderPropertyKind, int32_t>> added;
    // The name repeats every 25 steps and the kind every 3, so a pair would first repeat after 75.
    // All 60 adds are therefore new entries, 20 of each kind. The same name also turns up in
    // several kinds: _Large0 is a float at step 0, a vector at 25 and a buffer at 50.
    for (int i = 0; i < 60; ++i)
    {
        const int32_t id = GetShaderPropertyId(("_Large" + std::to_string(i % 25)).c_str());
        const ShaderPropertyKind kind = static_cast<ShaderPropertyKind>(i % 3 == 0 ? 0 : (i % 3 == 1 ? 1 : 4));
        if (kind == kShaderPropFloat)
            m_Sheet.SetFloat(id, 0, static_cast<float>(i));
        else if (kind == kShaderPropVector)
            m_Sheet.SetVector(id, Vector4f(static_cast<float>(i), 0, 0, 0), 0);
        else
            m_Sheet.SetBuffer(id, static_cast<uint32_t>(i + 1));
        added.emplace_back(kind, id);
    }
    // Below this count the index would not be used, and the test would pass without covering it.
    ASSERT_GE(m_Sheet.GetEntryCount(), ShaderPropertySheet::kIndexedEntryCount);

    std::vector<uint8_t> flat(m_Sheet.GetFlatSize());
    m_Sheet.WriteFlat(flat.data());
    ShaderPropertySheet view(kMemMaterial);
    view.ReadFlatInPlace(flat.data(), flat.size());
    // The view never saw the adds, so it has to answer from what it read, while the original had
    // to keep its answers right through them.
    for (const ShaderPropertySheet* sheet : {&m_Sheet, &view})
    {
        for (const auto& [kind, id] : added)
        {
            const int32_t entry = sheet->FindEntry(kind, id);
            // The entry must lie inside its own kind's range, as the same ID exists under other
            // kinds too.
            ASSERT_GE(entry, sheet->GetKindBegin(kind));
            ASSERT_LT(entry, sheet->GetKindEnd(kind));
            EXPECT_EQ(sheet->GetNameAt(entry), id);
            EXPECT_EQ(sheet->Find(kind, id), sheet->GetOffsetAt(entry));
        }
        // _Large0 is in the sheet as a float, a vector and a buffer, but not as a matrix, so a
        // match on the ID alone would be wrong.
        EXPECT_EQ(sheet->FindEntry(kShaderPropMatrix, added[0].second), -1);
        EXPECT_EQ(sheet->FindVector(GetShaderPropertyId("_NotInTheSheet")), -1);
    }
}

TEST_F(ShaderPropertySheetTest, CopiesCarryEveryValueAndTheHash)
{
    m_Sheet.SetFloat(m_A, 0, 1.5f);
    m_Sheet.AddTextureProperty(m_MainTex, nullptr);
    m_Sheet.ComputeHash();
    // Built under another memory label than the original, and the hash is compared without being
    // computed again, so the copy has to carry it over.
    ShaderPropertySheet* copy = NUVRA_NEW(ShaderPropertySheet, kMemShader)(m_Sheet, kMemShader);
    EXPECT_EQ(copy->GetHash(), m_Sheet.GetHash());
    EXPECT_EQ(copy->GetFlatSize(), m_Sheet.GetFlatSize());
    EXPECT_EQ(copy->GetFloatAt(0), 1.5f);
    copy->Clear(true);
    EXPECT_EQ(copy->GetEntryCount(), 0);
    // Clearing also resets the hash, back to the 0 that an empty sheet has.
    EXPECT_EQ(copy->GetHash(), 0u);
    // The heap copy is given back through Release, with the same label it was allocated under.
    copy->Release(kMemShader);
}
} // namespace
} // namespace Nuvra
