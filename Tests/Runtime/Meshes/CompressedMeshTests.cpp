// Compressed meshes: the count checks, the weight quantisation and its
// walk, colour and texture-coordinate layouts, normals pushed off the unit
// disc, and stored records that do not hold together.

#include "Runtime/Meshes/CompressedMesh.h"
#include "Runtime/Meshes/Mesh.h"
#include "Tests/Runtime/Meshes/MeshTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Fills the record's positions with 0, 1, 2 and so on, so vertex v sits at (3v, 3v + 1, 3v + 2),
// stored in 16 bits per component. Tests that build a record by hand start here, because the
// number of positions sets the vertex count that the other streams are measured against; each test
// then packs the stream it is about and calls Decompress.
void PackPositions(CompressedMesh& record, uint32_t vertexCount)
{
    std::vector<float> positions(size_t(vertexCount) * 3);
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = float(i);
    record.m_Vertices.PackFloats(positions.data(), 3, 3 * sizeof(float), int(vertexCount), 16, false);
}

class CompressedMeshTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so every test gets a capture of its own that lasts
    // until the test ends.
    ConsoleCapture m_Console;
};

TEST_F(CompressedMeshTest, CountsThatDoNotAgreeLeaveTheMeshAlone)
{
    struct Case
    {
        const char* name;
        uint32_t normalSigns;
        bool accepted;
    };
    // Normals need one sign per vertex, since only x and y are stored. The accepted case differs
    // from the rejected one in the sign count alone, so nothing else in the record can be the
    // cause of the refusal.
    for (const Case& c : {Case{"two signs for three normals", 2, false}, Case{"one sign each", 3, true}})
    {
        SCOPED_TRACE(c.name);
        CompressedMesh record;
        PackPositions(record, 3);
        const float normals[6] = {0, 0, 0, 0, 0, 0};
        record.m_Normals.PackFloats(normals, 2, 2 * sizeof(float), 3, 8, false);
        std::vector<uint32_t> signs(c.normalSigns, 1);
        record.m_NormalSigns.PackInts(signs.data(), signs.size());

        ScopedMesh mesh;
        // The mesh starts with two vertices while the record holds three, so the count afterwards
        // tells a kept mesh from a replaced one.
        const Vector3f before[2] = {{5, 5, 5}, {6, 6, 6}};
        mesh->SetVertices(before, 2);
        LogCapture log;
        EXPECT_EQ(record.Decompress(*mesh), c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ(mesh->GetVertexCount(), 3u);
            EXPECT_TRUE(LogMessages(log).empty());
        }
        else
        {
            EXPECT_EQ(LogMessages(log), std::vector<std::string>{"Corrupt compressed mesh"});
            EXPECT_EQ(mesh->GetVertexCount(), 2u);
        }
    }
}

// Weights are stored as whole numbers that add up to 31 for a vertex. Writing stops once the sum
// reaches 31, and a fourth weight is never stored because it is what remains. Each case checks the
// stored streams first and then the decoded influence, so an error in Compress cannot be hidden by
// a matching one in Decompress.
TEST_F(CompressedMeshTest, WeightsAreStoredInThirtyFirsts)
{
    struct Case
    {
        BoneInfluence influence;
        std::vector<uint32_t> storedWeights;
        std::vector<uint32_t> storedBones;
        float decoded[4];
    };
    // One full weight is a single 31. Two halves are 15.5 each and become 15 and 16, so that the
    // sum is still 31. In the last case 0.4, 0.3 and 0.2 become 12, 9 and 6, which make 27; the
    // fourth weight is the missing 4, and its bone index is stored although its weight is not.
    const Case cases[] = {
        {{{1, 0, 0, 0}, {7, 0, 0, 0}}, {31}, {7}, {1, 0, 0, 0}},
        {{{0.5f, 0.5f, 0, 0}, {1, 2, 0, 0}}, {15, 16}, {1, 2}, {15.0f / 31, 16.0f / 31, 0, 0}},
        {{{0.4f, 0.3f, 0.2f, 0.1f}, {1, 2, 3, 4}}, {12, 9, 6}, {1, 2, 3, 4}, {12.0f / 31, 9.0f / 31, 6.0f / 31, 4.0f / 31}},
    };
    for (const Case& c : cases)
    {
        // The three cases store one, two and three weights, so this count is enough to name the
        // failing case.
        SCOPED_TRACE(c.storedWeights.size());
        ScopedMesh mesh;
        const Vector3f position(0, 0, 0);
        mesh->SetVertices(&position, 1);
        // The skin holds one influence per vertex, so a single entry goes with the single position
        // set above.
        mesh->GetWritableSharedMeshData().m_Skin.push_back(c.influence);
        CompressedMesh record;
        record.Compress(*mesh, GetMeshCompressionBits(1));
        std::vector<uint32_t> weights(record.m_Weights.m_NumItems);
        std::vector<uint32_t> bones(record.m_BoneIndices.m_NumItems);
        ASSERT_TRUE(record.m_Weights.UnpackInts(weights.data()));
        ASSERT_TRUE(record.m_BoneIndices.UnpackInts(bones.data()));
        EXPECT_EQ(weights, c.storedWeights);
        EXPECT_EQ(bones, c.storedBones);

        ScopedMesh decoded;
        ASSERT_TRUE(record.Decompress(*decoded));
        ASSERT_EQ(decoded->GetSharedMeshData().m_Skin.size(), 1u);
        const BoneInfluence& skin = decoded->GetSharedMeshData().m_Skin[0];
        for (int slot = 0; slot < 4; ++slot)
        {
            EXPECT_FLOAT_EQ(skin.weight[slot], c.decoded[slot]) << slot;
            // A slot with no weight has no stored bone index, so its index is compared only when
            // the weight counts.
            if (c.decoded[slot] != 0.0f)
            {
                EXPECT_EQ(skin.boneIndex[slot], c.influence.boneIndex[slot]) << slot;
            }
        }
    }
}

// The lowest colour component decides the format: from 0 upwards the colours fit in normalised
// bytes, while a negative one needs floats to survive.
TEST_F(CompressedMeshTest, ColourRangeChoosesTheColourFormat)
{
    for (float start : {0.0f, -0.5f})
    {
        SCOPED_TRACE(start);
        CompressedMesh record;
        PackPositions(record, 2);
        const float colors[8] = {start, 1, 0.5f, 1, 1, 0, 0.25f, 0};
        record.m_FloatColors.PackFloats(colors, 4, 4 * sizeof(float), 2, 8, false);
        // PackFloats keeps the smallest input as the start of the range. The format choice hangs
        // on its sign, so it is checked before decoding.
        ASSERT_EQ(record.m_FloatColors.m_Start, start);
        ScopedMesh mesh;
        ASSERT_TRUE(record.Decompress(*mesh));
        const ChannelInfo& color = mesh->GetVertexData().GetChannel(kShaderChannelColor);
        EXPECT_EQ(color.m_Format, start < 0 ? kChannelFormatFloat32 : kChannelFormatUNorm8);
        dynamic_array<ColorRGBA> decoded(kMemTempAlloc);
        mesh->GetColors(decoded);
        ASSERT_EQ(decoded.size(), 2u);
        EXPECT_NEAR(decoded[0].r, start, 0.01f);
        // Blue of vertex 1 is item 6. Even over the wider range of -0.5 to 1, eight bits give
        // steps of 1.5 / 255, about 0.006, so the tolerance of 0.01 holds in both rounds.
        EXPECT_NEAR(decoded[1].b, 0.25f, 0.01f);
    }
}

TEST_F(CompressedMeshTest, TextureCoordinateLayouts)
{
    // Declared layout: one channel of three components.
    {
        CompressedMesh record;
        PackPositions(record, 2);
        const float uvs[6] = {0, 0.5f, 1, 0.25f, 0.75f, 0};
        // The six values are packed as one run, so the packing says nothing about components per
        // vertex; that comes from m_UVInfo. The stride of 0 has no effect with a single run.
        record.m_UV.PackFloats(uvs, 6, 0, 1, 16, false);
        record.m_UVInfo = 0x0006;
        ScopedMesh mesh;
        ASSERT_TRUE(record.Decompress(*mesh));
        EXPECT_EQ(mesh->GetVertexData().GetChannel(kShaderChannelTexCoord0).m_Dimension, 3);
        EXPECT_FALSE(mesh->GetVertexData().HasChannel(kShaderChannelTexCoord1));
        dynamic_array<float> out(kMemTempAlloc);
        mesh->GetUV(0, out, 3);
        ASSERT_EQ(out.size(), 6u);
        // With three components per vertex, out[3] is the first component of vertex 1, the fourth
        // value packed.
        EXPECT_NEAR(out[3], 0.25f, 1e-4f);
    }
    // Older records without a layout: 4n items are two sets of pairs.
    {
        CompressedMesh record;
        PackPositions(record, 2);
        // Eight values for two vertices are four per vertex, which is what makes them two sets of
        // pairs when no layout is given.
        const float uvs[8] = {0, 0, 1, 1, 0.5f, 0.5f, 0.25f, 0.75f};
        record.m_UV.PackFloats(uvs, 8, 0, 1, 16, false);
        ScopedMesh mesh;
        ASSERT_TRUE(record.Decompress(*mesh));
        EXPECT_EQ(mesh->GetVertexData().GetChannel(kShaderChannelTexCoord0).m_Dimension, 2);
        EXPECT_EQ(mesh->GetVertexData().GetChannel(kShaderChannelTexCoord1).m_Dimension, 2);
        dynamic_array<float> second(kMemTempAlloc);
        mesh->GetUV(1, second, 2);
        ASSERT_EQ(second.size(), 4u);
        // The last component of the second set is the last value packed, 0.75.
        EXPECT_NEAR(second[3], 0.75f, 1e-4f);
    }
}

TEST_F(CompressedMeshTest, NormalsOffTheUnitDiscComeBackOnItsRim)
{
    CompressedMesh record;
    PackPositions(record, 2);
    // The first point has a squared length of 0.81 + 0.81 = 1.62, so 1 - x * x - y * y is negative
    // and no z can be taken from it. It is scaled back to length 1, giving the square root of 0.5
    // for both x and y, with z = 0.
    const float normals[4] = {0.9f, 0.9f, -0.6f, 0.8f};
    record.m_Normals.PackFloats(normals, 2, 2 * sizeof(float), 2, 8, false);
    const uint32_t signs[2] = {1, 0};
    record.m_NormalSigns.PackInts(signs, 2);
    ScopedMesh mesh;
    ASSERT_TRUE(record.Decompress(*mesh));
    dynamic_array<Vector3f> decoded(kMemTempAlloc);
    mesh->GetNormals(decoded);
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_NEAR(decoded[0].x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(decoded[0].y, std::sqrt(0.5f), 1e-4f);
    EXPECT_EQ(decoded[0].z, 0.0f);
    // The comparison with 0 above also accepts -0, so the sign bit is looked at separately: a
    // stored sign of 1 must give +0.
    EXPECT_FALSE(std::signbit(decoded[0].z));
    // Quantisation moves (-0.6, 0.8) just off the rim: length 1, z -0.
    EXPECT_NEAR(std::sqrt(decoded[1].x * decoded[1].x + decoded[1].y * decoded[1].y + decoded[1].z * decoded[1].z),
                1.0f, 1e-4f);
    // The stored sign is 0, so z is either slightly negative or -0; this comparison accepts both.
    EXPECT_LE(decoded[1].z, 0.0f);
}

// The rebuild takes four vertices at a time and the rest one by one: for
// counts around that step, points on the disc, off it (back on the rim), at
// its centre and on it exactly, with either sign of z, every normal is the
// one rebuilt from its stored x and y alone, bit for bit. The second layout
// keeps whole groups of four on the disc, with a point off it now and then
// in each place of a group.
TEST_F(CompressedMeshTest, EveryNormalIsRebuiltFromItsStoredPointBitForBit)
{
    const float points[][2] = {{0.0f, 0.0f},   {0.9f, 0.9f},  {-0.6f, 0.8f}, {1.0f, 0.0f},  {0.3f, -0.2f},
                               {-1.0f, -1.0f}, {0.0f, -1.0f}, {0.7f, 0.71f}, {-0.25f, 0.5f}};
    // Taken from the table, so a point added to it is picked up by the mixed layout. The other
    // layout names points 1, 4 and 8 by number and relies on their places.
    constexpr uint32_t kPointCount = sizeof(points) / sizeof(points[0]);
    // 7 and 9 share no factor, so any nine vertices in a row visit all nine points, in the order
    // 0, 7, 5, 3, 1, 8, 6, 4, 2.
    const auto mixed = [&](uint32_t v) { return (v * 7) % kPointCount; };
    // Points 4 and 8 lie inside the disc and point 1 outside. The outside point falls on vertices
    // 5, 16, 27 and 38, which are places 1, 0, 3 and 2 of their groups of four.
    const auto mostlyOnTheDisc = [](uint32_t v) { return v % 11 == 5 ? 1u : (v % 2 == 0 ? 4u : 8u); };
    for (int layout = 0; layout < 2; ++layout)
    {
        // 1 and 3 never fill a group of four, 4 and 8 fill groups exactly, 5 and 9 leave one over,
        // and 515 is 128 groups with three left.
        for (uint32_t count : {1u, 3u, 4u, 5u, 8u, 9u, 515u})
        {
            SCOPED_TRACE(testing::Message() << "layout " << layout << ", " << count << " vertices");
            CompressedMesh record;
            PackPositions(record, count);
            std::vector<float> xy(size_t(count) * 2);
            std::vector<uint32_t> signs(count);
            for (uint32_t v = 0; v < count; ++v)
            {
                const uint32_t point = layout == 0 ? mixed(v) : mostlyOnTheDisc(v);
                xy[2 * v] = points[point][0];
                xy[2 * v + 1] = points[point][1];
                // The sign is 0 for every third vertex. A period of 3 against groups of 4 moves
                // the negative z through all places of a group.
                signs[v] = (v % 3) == 1 ? 0u : 1u;
            }
            record.m_Normals.PackFloats(xy.data(), 2, 2 * sizeof(float), int(count), 8, false);
            record.m_NormalSigns.PackInts(signs.data(), count);
            std::vector<float> stored(size_t(count) * 2);
            // The expected normal has to start from the stored values, not from the table, because
            // quantising moves the points. Over a range of -1 to 1, for example, 255 steps have no
            // exact 0.
            ASSERT_TRUE(record.m_Normals.UnpackFloats(stored.data(), 2, 2 * sizeof(float)));
            ScopedMesh mesh;
            ASSERT_TRUE(record.Decompress(*mesh));
            dynamic_array<Vector3f> decoded(kMemTempAlloc);
            mesh->GetNormals(decoded);
            ASSERT_EQ(decoded.size(), count);
            for (uint32_t v = 0; v < count; ++v)
            {
                const float x = stored[2 * v], y = stored[2 * v + 1];
                // The subtractions keep this order because float rounding depends on it, and the
                // result is compared bit for bit.
                const float s = 1.0f - x * x - y * y;
                Vector3f expected(x, y, s >= 0.0f ? std::sqrt(s) : 0.0f);
                if (s < 0.0f)
                {
                    const float length = std::sqrt(x * x + y * y);
                    expected = Vector3f(x / length, y / length, 0.0f);
                }
                // Negating also turns a z of 0 into -0, so the sign reaches points on the rim too.
                if (signs[v] == 0)
                    expected.z = -expected.z;
                // Comparing bytes tells -0 from 0 and catches a difference in the last bit, both
                // of which a float comparison with a tolerance would let through.
                ASSERT_EQ(std::memcmp(&decoded[v], &expected, sizeof(Vector3f)), 0)
                    << "vertex " << v << ": " << decoded[v].x << " " << decoded[v].y << " " << decoded[v].z;
            }
        }
    }
}

// More vertices than one block of the rebuild, the last block partial: every
// vertex keeps its own sign of z, tangent handedness and colour, the byte
// colours through their table agreeing exactly with the colour floats.
TEST_F(CompressedMeshTest, DirectionsAndByteColoursSurviveAcrossVertexBlocks)
{
    constexpr uint32_t kCount = 1300;
    std::vector<Vector3f> positions(kCount), normals(kCount);
    std::vector<Vector4f> tangents(kCount);
    std::vector<ColorRGBA> colors(kCount);
    for (uint32_t v = 0; v < kCount; ++v)
    {
        const float a = 0.37f * float(v), b = 0.11f * float(v);
        positions[v] = Vector3f(float(v), float(v % 17), -float(v % 5));
        // z alternates sign in runs of 3, 5 and 7 so a shifted sign shows.
        const float z = (((v % 3 == 0) != (v % 5 == 0)) != (v % 7 == 0)) ? 0.6f : -0.6f;
        // 0.8 squared plus 0.6 squared is 1, so normals and tangents have unit length and z can be
        // recovered from x and y.
        const float r = 0.8f;
        normals[v] = Vector3f(r * std::cos(a), r * std::sin(a), z);
        // The tangent's z is the opposite of the normal's, so using one stream's signs for the
        // other fails at every vertex. The handedness follows a cycle of 11, apart from the cycles
        // behind z.
        tangents[v] = Vector4f(r * std::cos(b), r * std::sin(b), -z, (v % 11) < 4 ? 1.0f : -1.0f);
        // Red, green, blue and alpha repeat after 256, 7, 13 and 2 vertices, so a colour taken
        // from a neighbouring vertex or channel shows up.
        colors[v] = ColorRGBA(float(v % 256) / 255.0f, float(v % 7) / 6.0f, 1.0f - float(v % 13) / 12.0f,
                              (v % 2) ? 1.0f : 0.25f);
    }
    ScopedMesh source;
    source->SetVertices(positions.data(), kCount);
    source->SetNormals(normals.data(), kCount);
    source->SetTangents(tangents.data(), kCount);
    source->SetColors(colors.data(), kCount);
    CompressedMesh record;
    record.Compress(*source, GetMeshCompressionBits(2));
    ASSERT_EQ(record.m_FloatColors.m_NumItems, 4 * kCount);

    ScopedMesh decoded;
    ASSERT_TRUE(record.Decompress(*decoded));
    dynamic_array<Vector3f> outNormals(kMemTempAlloc);
    decoded->GetNormals(outNormals);
    dynamic_array<ColorRGBA32> outColors(kMemTempAlloc);
    decoded->GetColors32(outColors);
    ASSERT_EQ(outNormals.size(), kCount);
    ASSERT_EQ(outColors.size(), kCount);
    std::vector<float> colorFloats(size_t(kCount) * 4);
    ASSERT_TRUE(record.m_FloatColors.UnpackFloats(colorFloats.data(), 4, 4 * sizeof(float)));
    // Clamps, scales to 255 and rounds to the nearest byte by adding a half before cutting off:
    // 0.25 gives 63.75 + 0.5 = 64.25, so 64.
    const auto byte = [](float value) { return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Tangents are read in place from the vertex data; the iterator moves on with v in the loop
    // header, so the two must advance together.
    StrideIterator<Vector4f> outTangent = decoded->GetVertexData().MakeStrideIterator<Vector4f>(kShaderChannelTangent);
    for (uint32_t v = 0; v < kCount; ++v, ++outTangent)
    {
        SCOPED_TRACE(v);
        ASSERT_NEAR(outNormals[v].x, normals[v].x, 0.02f);
        ASSERT_NEAR(outNormals[v].y, normals[v].y, 0.02f);
        // z is allowed more error than x and y because it is computed from them: at z = 0.6 and a
        // radius of 0.8, an error in the radius grows by 0.8 / 0.6, about 1.3 times.
        ASSERT_NEAR(outNormals[v].z, normals[v].z, 0.05f);
        const Vector4f tangent = *outTangent;
        ASSERT_NEAR(tangent.z, tangents[v].z, 0.05f);
        // Handedness is either 1 or -1, so it has to come back exactly.
        ASSERT_EQ(tangent.w, tangents[v].w);
        const float* c = &colorFloats[size_t(v) * 4];
        ASSERT_EQ(outColors[v].r, byte(c[0]));
        ASSERT_EQ(outColors[v].g, byte(c[1]));
        ASSERT_EQ(outColors[v].b, byte(c[2]));
        ASSERT_EQ(outColors[v].a, byte(c[3]));
        // The byte checks above compare against the decoded floats; this one ties the result to
        // the source colour, within the loss of quantisation.
        ASSERT_NEAR(outColors[v].r, colors[v].r * 255.0f, 5.0f);
    }
}

// Byte colours of every bit size a table takes, for counts whose stored
// bits end within the last 8 bytes and well past them: each vertex's four
// bytes are those of its own quantised values, in order.
TEST_F(CompressedMeshTest, ByteColoursOfEveryTableBitSizeComeFromTheirOwnItems)
{
    for (int bitSize = 0; bitSize <= 12; ++bitSize)
    {
        // One vertex at 12 bits takes 4 * 12 = 48 bits, or 6 bytes, so it ends inside a single
        // 8-byte read. 601 vertices at that size take 3606 bytes, and odd sizes make items
        // straddle bytes.
        for (uint32_t count : {1u, 2u, 3u, 5u, 17u, 601u})
        {
            SCOPED_TRACE(testing::Message() << bitSize << " bits, " << count << " vertices");
            CompressedMesh record;
            PackPositions(record, count);
            std::vector<float> colors(size_t(count) * 4);
            // The fractional part stays from 0 up to but not including 1, which keeps the range
            // inside what byte colours can hold. The extra term for i % 4 sets the four channels
            // of a vertex apart.
            for (size_t i = 0; i < colors.size(); ++i)
                colors[i] = std::fmod(0.137f * float(i) + 0.29f * float(i % 4), 1.0f);
            record.m_FloatColors.PackFloats(colors.data(), 4, 4 * sizeof(float), int(count), bitSize, false);
            ASSERT_GE(record.m_FloatColors.m_Start, 0.0f);
            ASSERT_LE(record.m_FloatColors.m_Start + record.m_FloatColors.m_Range, 1.0f);
            std::vector<uint32_t> items(colors.size());
            // Reads the raw quantised items, so the expected bytes do not depend on the way
            // Decompress walks the bits.
            ASSERT_TRUE(record.m_FloatColors.UnpackQuantised(items.data(), 0, uint32_t(items.size())));
            ScopedMesh mesh;
            ASSERT_TRUE(record.Decompress(*mesh));
            // Confirms that the record was decoded to byte colours; with float colours the
            // comparison below would exercise a different path.
            ASSERT_EQ(mesh->GetVertexData().GetChannel(kShaderChannelColor).m_Format, kChannelFormatUNorm8);
            dynamic_array<ColorRGBA32> decoded(kMemTempAlloc);
            mesh->GetColors32(decoded);
            ASSERT_EQ(decoded.size(), count);
            // Expected bytes come from the quantised item and not from the source colour, since a
            // size of one or two bits keeps very little of the source.
            const auto byte = [&](uint32_t q)
            { return uint8_t(std::clamp(record.m_FloatColors.Dequantise(q), 0.0f, 1.0f) * 255.0f + 0.5f); };
            for (uint32_t v = 0; v < count; ++v)
            {
                const uint32_t* q = &items[size_t(v) * 4];
                const uint8_t expected[4] = {byte(q[0]), byte(q[1]), byte(q[2]), byte(q[3])};
                const uint8_t got[4] = {decoded[v].r, decoded[v].g, decoded[v].b, decoded[v].a};
                ASSERT_EQ(std::memcmp(got, expected, 4), 0) << "vertex " << v << ": " << int(got[0]) << " "
                                                            << int(got[1]) << " " << int(got[2]) << " " << int(got[3]);
            }
        }
    }
}

// Each case takes a sound record of two vertices and one triangle and breaks one thing in it.
// Decompress has to notice before it writes to the mesh, so the mesh is expected to end with no
// vertices and no indices.
TEST_F(CompressedMeshTest, StoredStreamsThatOverreachAreRejected)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*spoil)(CompressedMesh&);
    };
    const Case cases[] = {
        {"weights for more vertices than positions",
         [](CompressedMesh& r)
         {
             // A weight of 31 completes a vertex by itself, so these three describe three vertices
             // where the record has two.
             const uint32_t weights[3] = {31, 31, 31};
             const uint32_t bones[3] = {0, 1, 2};
             r.m_Weights.PackInts(weights, 3);
             r.m_BoneIndices.PackInts(bones, 3);
         }},
        {"too few bone indices",
         [](CompressedMesh& r)
         {
             const uint32_t weights[2] = {10, 10};
             const uint32_t bones[1] = {0};
             r.m_Weights.PackInts(weights, 2);
             r.m_BoneIndices.PackInts(bones, 1);
         }},
        {"a fourth bone index missing",
         [](CompressedMesh& r)
         {
             // The three weights make 30, one short of 31, so a fourth weight of 1 is implied. It
             // needs a bone index of its own, and only three are stored.
             const uint32_t weights[3] = {10, 10, 10};
             const uint32_t bones[3] = {0, 1, 2};
             r.m_Weights.PackInts(weights, 3);
             r.m_BoneIndices.PackInts(bones, 3);
         }},
        {"more index items than bytes", [](CompressedMesh& r) { r.m_Triangles.m_NumItems = 1000; }},
        {"more texture coordinates asked than stored",
         [](CompressedMesh& r)
         {
             const float uvs[2] = {0, 1};
             r.m_UV.PackFloats(uvs, 2, 0, 1, 8, false);
             r.m_UVInfo = 0x0007;
         }},
        {"a float bit size past 32", [](CompressedMesh& r) { r.m_Vertices.m_BitSize = 40; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CompressedMesh record;
        PackPositions(record, 2);
        const uint16_t indices[3] = {0, 1, 1};
        record.m_Triangles.PackInts(indices, 3);
        // Spoiling comes last because packing sets the item counts and bit sizes that some cases
        // overwrite.
        c.spoil(record);
        ScopedMesh mesh;
        LogCapture log;
        EXPECT_FALSE(record.Decompress(*mesh));
        EXPECT_EQ(LogMessages(log), std::vector<std::string>{"Corrupt compressed mesh"});
        EXPECT_EQ(mesh->GetVertexCount(), 0u);
        EXPECT_EQ(mesh->GetSharedMeshData().GetIndexCount(), 0u);
    }
}

TEST_F(CompressedMeshTest, LevelsAboveHighAndNarrowCoordinatesKeepUsableBitSizes)
{
    const MeshCompressionBits high = GetMeshCompressionBits(3);
    // Level 9 is beyond the table's highest level, 3, and is expected to give the same bit sizes.
    const MeshCompressionBits beyond = GetMeshCompressionBits(9);
    EXPECT_EQ(beyond.positions, high.positions);
    EXPECT_EQ(beyond.uvs, high.uvs);

    // A range of 2^-20 would take the eight bits of High below zero.
    ScopedMesh mesh;
    const Vector3f positions[2] = {{0, 0, 0}, {1, 0, 0}};
    mesh->SetVertices(positions, 2);
    // Only the first component of the second vertex differs, by 2^-20, which a float near 0.5 can
    // still represent exactly.
    const float uvs[4] = {0.5f, 0.5f, 0.5f + std::ldexp(1.0f, -20), 0.5f};
    mesh->SetUV(0, uvs, 2, 2);
    CompressedMesh record;
    record.Compress(*mesh, beyond);
    EXPECT_GE(record.m_UV.m_BitSize, 1);
    ScopedMesh decoded;
    ASSERT_TRUE(record.Decompress(*decoded));
    dynamic_array<float> out(kMemTempAlloc);
    decoded->GetUV(0, out, 2);
    ASSERT_EQ(out.size(), 4u);
    // One bit is enough to keep the two ends of the range apart, so vertex 1 must still have the
    // larger first component. With no bits both would decode to the same value.
    EXPECT_GT(out[2], out[0]);
}
} // namespace
} // namespace Nuvra
