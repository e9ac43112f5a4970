// Skinning kernels and portable loops against a scalar reference written
// here, and blend-shape application and lookups.

#include "Runtime/Meshes/Skinning/BlendShapeApply.h"
#include "Runtime/Meshes/Skinning/SkinKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
// Repeatable entries from -0.45 to 0.55, with 1 added at elements 0, 5, 10 and 15. For seed 0,
// element 0 is 0 - 0.45 + 1 = 0.55 and element 1 is 0.3 - 0.45 = -0.15. The result is no rigid
// transform, so swapped rows and columns or a wrong element show up in the output.
Matrix4x4f Bone(int seed)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = 0.1f * float((seed * 7 + i * 3) % 11) - 0.45f + (i % 5 == 0 ? 1.0f : 0.0f);
    return m;
}

// The offset sits in elements 12 to 14, the column that ReferenceSkin multiplies by w.
Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f m;
    m.m_Data[0] = m.m_Data[5] = m.m_Data[10] = m.m_Data[15] = 1.0f;
    m.m_Data[12] = x;
    m.m_Data[13] = y;
    m.m_Data[14] = z;
    return m;
}

// The same vertices described for one, two and four bones, each table indexed by vertex. For hands
// out an untyped pointer into these vectors, so the struct must outlive the job that uses it, and
// the job's bonesPerVertex has to match the table chosen.
struct Influences
{
    std::vector<int32_t> one;
    std::vector<TwoBoneInfluence> two;
    std::vector<BoneInfluence> four;
    const void* For(int bones) const
    {
        return bones == 1 ? static_cast<const void*>(one.data())
                          : bones == 2 ? static_cast<const void*>(two.data()) : static_cast<const void*>(four.data());
    }
};

// Bone indices wrap at boneCount, which must be above zero. With 5 bones, vertex 4 gets bone 4
// alone, bones 4 and 0 as a pair, and bones 4, 1, 3 and 0 as four. With 4 bones, vertex 0 gets 0,
// 2, 0, 2, so a bone may appear twice in one vertex. The weights add up to 1 in both blended
// forms.
Influences MakeInfluences(uint32_t count, int boneCount)
{
    Influences in;
    for (uint32_t v = 0; v < count; ++v)
    {
        in.one.push_back(int32_t(v % boneCount));
        in.two.push_back({{0.6f, 0.4f}, {int32_t(v % boneCount), int32_t((v + 1) % boneCount)}});
        BoneInfluence b;
        for (int k = 0; k < 4; ++k)
        {
            b.weight[k] = 0.1f * float(k + 1);
            b.boneIndex[k] = int32_t((v + k * 2) % boneCount);
        }
        in.four.push_back(b);
    }
    return in;
}

// The blended matrix and its application, written out element by element.
void ReferenceSkin(const std::vector<Matrix4x4f>& bones, const Influences& in, int bonesPerVertex, const float* vin,
                   float* vout, uint32_t v, bool normals, bool tangents, uint32_t nOff, uint32_t tOff)
{
    // The matrices are blended first and the result is applied once per channel, instead of
    // transforming by each bone and adding up the points. The two ways round differently, and the
    // results are compared bit by bit.
    float m[16];
    for (int k = 0; k < 16; ++k)
    {
        if (bonesPerVertex == 1)
            m[k] = bones[in.one[v]].m_Data[k];
        else if (bonesPerVertex == 2)
            m[k] = bones[in.two[v].boneIndex[0]].m_Data[k] * in.two[v].weight[0] +
                   bones[in.two[v].boneIndex[1]].m_Data[k] * in.two[v].weight[1];
        else
        {
            const BoneInfluence& b = in.four[v];
            // The brackets fix the order of the additions. Float addition is not associative, so
            // another grouping could change the last bits and fail the memcmp in the tests.
            m[k] = ((bones[b.boneIndex[0]].m_Data[k] * b.weight[0] + bones[b.boneIndex[1]].m_Data[k] * b.weight[1]) +
                    bones[b.boneIndex[2]].m_Data[k] * b.weight[2]) +
                   bones[b.boneIndex[3]].m_Data[k] * b.weight[3];
        }
    }
    // Elements are read by column: output row r takes m[r], m[4 + r] and m[8 + r], then m[12 + r]
    // times w. A w of 1 lets a position take the translation, while 0 keeps it out of normals and
    // tangents.
    auto apply = [&](const float* p, float* o, float w) {
        for (int r = 0; r < 3; ++r)
            o[r] = ((m[r] * p[0] + m[4 + r] * p[1]) + m[8 + r] * p[2]) + m[12 + r] * w;
    };
    apply(vin, vout, 1.0f);
    if (normals)
        apply(vin + nOff / 4, vout + nOff / 4, 0.0f);
    if (tangents)
    {
        // Offsets are in bytes while the pointers step in floats, hence the division by 4.
        apply(vin + tOff / 4, vout + tOff / 4, 0.0f);
        // The fourth tangent float is a sign and no direction, so it passes through without the
        // matrix.
        vout[tOff / 4 + 3] = vin[tOff / 4 + 3];
    }
}

// Stride and offsets are in bytes. An offset is filled in even where its channel is off; the flags
// decide whether it is used.
struct Layout
{
    bool normals, tangents;
    uint32_t stride, nOff, tOff;
    bool vectorized; // whether the vector kernels take it
};

TEST(SkinKernels, KernelsAndLoopsEqualTheScalarReference)
{
    const Layout layouts[] = {
        {false, false, 12, 12, 24, true}, {true, false, 24, 12, 24, true}, {true, true, 40, 12, 24, true},
        // tangents without normals: the loops skin the whole tangent
        {false, true, 28, 12, 12, false},
        // a wider stream with a colour between the channels: loops only
        {true, true, 48, 16, 32, false},
    };
    // Seven is not a multiple of 2, 4 or 8, so a loop that takes vertices in such groups also has
    // to deal with a remainder. It is also more than the five bones, so the indices wrap within
    // the run.
    const uint32_t count = 7;
    std::vector<Matrix4x4f> bones;
    for (int b = 0; b < 5; ++b)
        bones.push_back(Bone(b));
    const Influences in = MakeInfluences(count, 5);
    for (int bonesPerVertex : {1, 2, 4})
        for (const Layout& layout : layouts)
        {
            SCOPED_TRACE(testing::Message() << bonesPerVertex << " bones, stride " << layout.stride);
            // The values mix a repeating step with a slow rise, so neighbouring vertices differ
            // and reading from the wrong vertex changes the result.
            std::vector<float> input(count * layout.stride / 4);
            for (size_t i = 0; i < input.size(); ++i)
                input[i] = 0.25f * float(i % 9) - 1.0f + 0.01f * float(i);
            // Expected and actual outputs both start as copies of the input. In the 48-byte layout
            // the bytes at 12 to 15 and 28 to 31 belong to no skinned channel, and they must still
            // hold the input afterwards.
            std::vector<float> expected(input);
            for (uint32_t v = 0; v < count; ++v)
                ReferenceSkin(bones, in, bonesPerVertex, &input[v * layout.stride / 4],
                              &expected[v * layout.stride / 4], v, layout.normals, layout.tangents, layout.nOff,
                              layout.tOff);
            SkinVertexJob job;
            job.bones = bones.data();
            job.influences = in.For(bonesPerVertex);
            job.bonesPerVertex = bonesPerVertex;
            job.input = reinterpret_cast<const uint8_t*>(input.data());
            job.vertexCount = count;
            job.inputStride = job.outputStride = layout.stride;
            job.normalOffset = layout.nOff;
            job.tangentOffset = layout.tOff;
            job.normals = layout.normals;
            job.tangents = layout.tangents;

            std::vector<float> generic(input);
            job.output = reinterpret_cast<uint8_t*>(generic.data());
            SkinVerticesGeneric(job);
            // Compared as bytes and without a tolerance: the loops have to give the very bits of
            // the reference.
            EXPECT_EQ(0, std::memcmp(expected.data(), generic.data(), generic.size() * 4));

            std::vector<float> vectorized(input);
            job.output = reinterpret_cast<uint8_t*>(vectorized.data());
            // The return value tells whether the kernels took the job. A refused layout has no
            // result to compare, so the check below is skipped for it.
            ASSERT_EQ(layout.vectorized, SkinVerticesVectorized(job));
            if (layout.vectorized)
            {
                EXPECT_EQ(0, std::memcmp(expected.data(), vectorized.data(), vectorized.size() * 4));
            }

            // The 256-bit form runs wherever the processor has it, for the
            // layouts the SSE kernels take, with the same bytes.
            std::vector<float> wide(input);
            job.output = reinterpret_cast<uint8_t*>(wide.data());
            ASSERT_EQ(layout.vectorized && __builtin_cpu_supports("avx"), SkinVerticesWide(job));
            if (layout.vectorized)
            {
                EXPECT_EQ(0, std::memcmp(expected.data(), wide.data(), wide.size() * 4));
            }
        }
}

// A three-float position written with a four-float store would spill 4 bytes: at stride 12 that is
// bytes 12 to 15, just past the vertex. The last vertex has nothing after it to hide such a spill,
// so a single vertex is the sharpest case.
TEST(SkinKernels, OneVertexLeavesTheByteAfterItUntouched)
{
    const std::vector<Matrix4x4f> bones{Bone(1), Bone(2), Bone(3), Bone(4)};
    const Influences in = MakeInfluences(1, 4);
    for (uint32_t stride : {12u, 24u, 40u})
        for (int bonesPerVertex : {1, 2, 4})
            for (int form : {0, 1, 2})
            {
                SCOPED_TRACE(testing::Message() << stride << " " << bonesPerVertex << " form " << form);
                std::vector<float> input(stride / 4, 0.5f);
                // Sixteen guard bytes follow the vertex, enough to catch a full 128-bit store that
                // begins right at its end.
                std::vector<uint8_t> output(stride + 16, 0xAB);
                SkinVertexJob job;
                job.bones = bones.data();
                job.influences = in.For(bonesPerVertex);
                job.bonesPerVertex = bonesPerVertex;
                job.input = reinterpret_cast<const uint8_t*>(input.data());
                job.output = output.data();
                job.vertexCount = 1;
                job.inputStride = job.outputStride = stride;
                // Stride 12 holds a position, 24 adds the normal and 40 the tangent. The channel
                // offsets are not set and keep the job's defaults.
                job.normals = stride >= 24;
                job.tangents = stride == 40;
                if (form == 0)
                {
                    ASSERT_TRUE(SkinVerticesVectorized(job));
                }
                else if (form == 1)
                {
                    SkinVerticesGeneric(job);
                }
                else if (!SkinVerticesWide(job))
                {
                    continue; // no 256-bit registers here
                }
                for (size_t i = stride; i < output.size(); ++i)
                    EXPECT_EQ(0xAB, output[i]) << i;
                // Without this, a form that wrote nothing would pass the guard check.
                EXPECT_NE(0, std::memcmp(output.data(), input.data(), stride)); // it was written
            }
}

TEST(SkinKernels, WeightedTranslationsScaledNormalsAndTangentSign)
{
    // Two bones 0.75 / 0.25 move the origin to the weighted translations.
    std::vector<Matrix4x4f> bones{Translation(4, 0, 0), Translation(0, 8, -4)};
    // Position in floats 0 to 2, normal (0, 1, 0) in 3 to 5, tangent (1, 0, 0) in 6 to 8 and its
    // sign -1 in 9.
    float vertex[10] = {0, 0, 0, 0, 1, 0, 1, 0, 0, -1};
    const TwoBoneInfluence two{{0.75f, 0.25f}, {0, 1}};
    float out[10] = {};
    SkinVertexJob job;
    job.bones = bones.data();
    job.influences = &two;
    job.bonesPerVertex = 2;
    job.input = reinterpret_cast<const uint8_t*>(vertex);
    job.output = reinterpret_cast<uint8_t*>(out);
    job.vertexCount = 1;
    job.inputStride = job.outputStride = 40;
    job.normals = job.tangents = true;
    SkinVertices(job);
    // 0.75 x (4, 0, 0) + 0.25 x (0, 8, -4) = (3, 2, -1).
    EXPECT_FLOAT_EQ(3.0f, out[0]);
    EXPECT_FLOAT_EQ(2.0f, out[1]);
    EXPECT_FLOAT_EQ(-1.0f, out[2]);
    EXPECT_FLOAT_EQ(-1.0f, out[9]); // tangent w copied

    // A bone scaled by 2 gives normals of length 2, not renormalised.
    Matrix4x4f scaled = Translation(0, 0, 0);
    scaled.m_Data[0] = scaled.m_Data[5] = scaled.m_Data[10] = 2.0f;
    bones = {scaled};
    const int32_t one = 0;
    // The assignment above may have moved or replaced the vector's storage, so the job takes the
    // pointer again. Influences and bonesPerVertex change together because the first is read
    // according to the second.
    job.bones = bones.data();
    job.influences = &one;
    job.bonesPerVertex = 1;
    SkinVertices(job);
    // Normal y and tangent x were 1 and come out as 1 x 2.
    EXPECT_FLOAT_EQ(2.0f, out[4]);
    EXPECT_FLOAT_EQ(2.0f, out[6]);
    EXPECT_FLOAT_EQ(-1.0f, out[9]);
}

// Counts other than 1, 2 and 4 must be read as four influences, including one below zero. The
// table passed in holds BoneInfluence entries, so reading it in another form would take the wrong
// bytes as weights and indices.
TEST(SkinKernels, UnknownBonesPerVertexRunsTheFourBoneForm)
{
    const std::vector<Matrix4x4f> bones{Translation(1, 0, 0), Translation(0, 1, 0), Translation(0, 0, 1),
                                        Translation(1, 1, 1)};
    BoneInfluence four;
    for (int k = 0; k < 4; ++k)
    {
        four.weight[k] = 0.25f;
        four.boneIndex[k] = k;
    }
    // Every form: the loops, the SSE kernels and the 256-bit ones.
    for (int form : {0, 1, 2})
        for (int quality : {3, 7, -1})
        {
            float vertex[3] = {0, 0, 0};
            // Starts at 9, a value the skinning can't give here, so an untouched output fails.
            float out[3] = {9, 9, 9};
            SkinVertexJob job;
            job.bones = bones.data();
            job.influences = &four;
            job.bonesPerVertex = quality;
            job.input = reinterpret_cast<const uint8_t*>(vertex);
            job.output = reinterpret_cast<uint8_t*>(out);
            job.vertexCount = 1;
            if (form == 0)
                SkinVerticesGeneric(job);
            else if (form == 1)
                ASSERT_TRUE(SkinVerticesVectorized(job));
            else if (!SkinVerticesWide(job))
                continue; // no 256-bit registers here
            // Bones 0 and 3 each move x by 1 at weight 0.25, which gives 0.5; bones 2 and 3 do the
            // same for z.
            EXPECT_FLOAT_EQ(0.5f, out[0]) << "form " << form << ", " << quality << " bones";
            EXPECT_FLOAT_EQ(0.5f, out[2]) << "form " << form << ", " << quality << " bones";
        }
}

// One channel per case over a two-vertex position-only stream.
struct BlendFixture
{
    // Flat arrays linked by index: a channel names a run of shapes, a shape names a run of
    // vertices, and fullWeights runs parallel to shapes.
    BlendShapeData data;
    std::vector<float> source{1, 1, 1, 2, 2, 2};

    void AddChannel(const char* name, uint32_t hash, std::vector<float> fullWeights)
    {
        MeshBlendShapeChannel channel;
        channel.name.Assign(name, kMemString);
        channel.nameHash = hash;
        // Taken before the loop adds this channel's shapes, so it points at the first of them. A
        // second channel after a one-frame channel gets 1.
        channel.frameIndex = int32_t(data.shapes.size());
        channel.frameCount = int32_t(fullWeights.size());
        for (size_t f = 0; f < fullWeights.size(); ++f)
        {
            MeshBlendShape shape;
            // Read before the offset is pushed, for the same reason: the size at this point is the
            // index the offset will get.
            shape.firstVertex = uint32_t(data.vertices.size());
            shape.vertexCount = 1;
            BlendShapeVertex offset;
            // frame f moves vertex 1 along x by 10^(f+1)
            offset.vertex = Vector3f(f == 0 ? 10.0f : 100.0f, 0, 0);
            offset.index = 1;
            data.vertices.push_back(offset);
            data.shapes.push_back(shape);
            data.fullWeights.push_back(fullWeights[f]);
        }
        data.channels.push_back(channel);
    }

    // The weights are a by-value copy that lives until the call returns, which is as long as the
    // target's pointer to them is needed. The output starts at -7, so a float that was never
    // written stands out from the source values 1 and 2.
    std::vector<float> Apply(std::vector<float> weights)
    {
        BlendShapeTarget target;
        target.source = reinterpret_cast<const uint8_t*>(source.data());
        target.vertexCount = 2;
        target.weights = weights.data();
        target.weightCount = uint32_t(weights.size());
        target.data = &data;
        std::vector<float> out(6, -7.0f);
        ApplyBlendShapes(target, reinterpret_cast<uint8_t*>(out.data()));
        return out;
    }
};

TEST(BlendShapes, FramesAreInterpolatedByWeight)
{
    // With one frame, 50 of 100 gives half of the 10 offset. With frames at 50 and 100, weight 75
    // lies (75 - 50) / (100 - 50) = 0.5 of the way, so 0.5 x 10 + 0.5 x 100 = 55 is added to 2.
    // The faint weight would add about 0.000005 if it were applied, which is more than
    // EXPECT_FLOAT_EQ lets pass at 2.
    struct Case
    {
        std::vector<float> fullWeights;
        float weight;
        float x; // vertex 1's x after application
    } cases[] = {
        {{100}, 50, 2 + 5},            // half of the one frame
        {{100}, 150, 2 + 10},          // past the full weight: all of it
        {{50, 100}, 75, 2 + 5 + 50},   // half of each frame
        {{100}, 0.00005f, 2},          // below the threshold: the source
    };
    for (const Case& c : cases)
    {
        BlendFixture fixture;
        fixture.AddChannel("Jaw", 1, c.fullWeights);
        const std::vector<float> out = fixture.Apply({c.weight});
        EXPECT_FLOAT_EQ(c.x, out[3]) << c.weight;
        EXPECT_FLOAT_EQ(2.0f, out[4]);
        EXPECT_FLOAT_EQ(1.0f, out[0]); // vertex 0 has no offset
    }
}

TEST(BlendShapes, ActiveCountAndChannelLookups)
{
    const float trailing[] = {0, 0.00005f, 50, 0};
    // The count runs up to the last active weight: index 2 is active, so the answer is 3 even
    // though the two before it are not. Only the trailing zero is dropped.
    EXPECT_EQ(3, GetActiveBlendShapeCount(trailing, 4));
    const float faint[] = {0.0001f, 0.0001f, 0.0001f};
    // A weight of exactly 0.0001 does not count as active, so the comparison has to be strict.
    EXPECT_EQ(0, GetActiveBlendShapeCount(faint, 3));

    BlendFixture fixture;
    fixture.AddChannel("Brow", 11, {100});
    fixture.AddChannel("Jaw", 22, {100});
    // The indices just outside both ends: -1, and 2 with two channels.
    EXPECT_STREQ("", GetBlendShapeChannelName(fixture.data, -1));
    EXPECT_STREQ("", GetBlendShapeChannelName(fixture.data, 2));
    EXPECT_STREQ("Jaw", GetBlendShapeChannelName(fixture.data, 1));
    EXPECT_EQ(1, FindBlendShapeChannelByName(fixture.data, "Jaw"));
    EXPECT_EQ(-1, FindBlendShapeChannelByName(fixture.data, "Lip"));
    // Hashes are the numbers given to AddChannel, not computed from the names, so this checks the
    // search alone.
    EXPECT_EQ(0, FindBlendShapeChannelByNameHash(fixture.data, 11));
    EXPECT_EQ(-1, FindBlendShapeChannelByNameHash(fixture.data, 33));
}
} // namespace
} // namespace Nuvra
