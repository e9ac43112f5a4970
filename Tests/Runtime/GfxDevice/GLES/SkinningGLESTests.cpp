// Skinning on the OpenGL ES device through transform feedback: the bone
// capacity and transport choice, the generated program text, and on Mesa's
// software rasteriser the skinned vertices read back from the destination
// buffer against the CPU kernels, for every bones-per-vertex form, channel
// set and transport; program sharing, a transport replaced when the pose
// outgrows it, and a request whose program cannot build.

#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/SkinningGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/SharedMeshData.h"
#include "Runtime/Meshes/Skinning/SkinKernels.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace Nuvra
{
namespace
{
// Only the limits set here differ from a default GraphicsCaps, so the transport choice can be
// tested without a device.
GraphicsCaps CapsWith(int32_t vertexUniformComponents, bool uniformBuffers, int32_t blockSize)
{
    GraphicsCaps caps;
    caps.maxVertexUniformComponents = vertexUniformComponents;
    caps.useUniformBuffers = uniformBuffers;
    caps.maxUniformBlockSize = blockSize;
    caps.maxTextureSize = 4096;
    return caps;
}
} // namespace

TEST(SkinningGLES, CapacityRoundsToEightAndTheTransportFollowsIt)
{
    // One and eight bones share the first step, and nine is the first count that needs the next
    // one.
    EXPECT_EQ(8u, GetSkinBoneCapacityGLES(1));
    EXPECT_EQ(8u, GetSkinBoneCapacityGLES(8));
    EXPECT_EQ(16u, GetSkinBoneCapacityGLES(9));

    // 1024 components: (256 - 10) / 3 = 82 bones fit the plain uniforms.
    const GraphicsCaps caps = CapsWith(1024, true, 16384);
    // The arguments are capacities, already multiples of eight, so 80 and 88 are the nearest steps
    // below and above the limit of 82.
    EXPECT_EQ(kTFMethodUniforms, ChooseTFMethodGLES(80, caps));
    EXPECT_EQ(kTFMethodUniformBuffer, ChooseTFMethodGLES(88, caps));
    EXPECT_TRUE(TFMethodCanHoldGLES(kTFMethodUniforms, 80, caps));
    EXPECT_FALSE(TFMethodCanHoldGLES(kTFMethodUniforms, 88, caps));
    // A block of 16384 bytes holds 341 bones; past that, or without usable
    // uniform buffers, the texture carries them.
    EXPECT_EQ(kTFMethodUniformBuffer, ChooseTFMethodGLES(336, caps));
    // A bone takes three vec4, 48 bytes, and 16384 / 48 gives 341 whole bones; 336 and 344 are the
    // steps on either side.
    EXPECT_EQ(kTFMethodTexture, ChooseTFMethodGLES(344, caps));
    EXPECT_EQ(kTFMethodTexture, ChooseTFMethodGLES(88, CapsWith(1024, false, 16384)));

    // The key packs channels, bones per vertex, transport and capacity apart.
    EXPECT_EQ(0x83ull + (4ull << 16) + (2ull << 19) + (16ull << 25), GetSkinProgramKeyGLES(0x83, 4, 2, 16));
}

TEST(SkinningGLES, TheGeneratedProgramTexts)
{
    // This form is compared as a whole, so a change of even one space in the generator fails here;
    // the later forms are checked only where they differ.
    const std::string twoBones = GetSkinVertexShaderTextGLES(true, 8, kTFMethodUniforms, 2,
                                                             kTFChannelPosition | kTFChannelNormal);
    // The three vec4 of a bone are its first three rows, but mat4 takes columns, so GET_MATRIX
    // yields the transpose. Writing the vector on the left of the product undoes that. The
    // constant fourth column is why a bone's own last row has no effect.
    EXPECT_EQ("#version 300 es\n"
              "\n"
              "const int max_bone_count = 8;\n"
              "const highp float max_bone_count_inv = 1.0 / float(max_bone_count); \n"
              "const highp float half_texel = 0.5 * max_bone_count_inv; \n"
              "layout(location=0) in vec3 in_vertex;\n"
              "layout(location=2) in vec3 in_normal;\n"
              "layout(location=4) in ivec2 in_boneIndices;\n"
              "layout(location=5) in vec2  in_boneWeights;\n"
              "out vec3 out_pos;\n"
              "out vec3 out_normal;\n"
              "\n"
              "uniform vec4 bones[max_bone_count*3];\n"
              "#define GET_MATRIX(idx) mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2], "
              "vec4(0.0, 0.0, 0.0, 1.0))\n"
              "\n"
              "void main(void)\n"
              "{\n"
              "\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n"
              " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n"
              "\tif(in_boneWeights[1] > 0.0)\n"
              "\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.y) * in_boneWeights[1] ;\n"
              " \tout_pos = (inpos * localToWorldMatrix).xyz;\n"
              "\tgl_Position = vec4(out_pos.xyz, 1.0);\n"
              "\tout_normal = normalize( ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix)).xyz;\n"
              "}\n",
              twoBones);

    // Tangents without normals show that attribute locations are fixed per channel: the tangent
    // stays at 3 and the indices at 4 although location 2 is unused.
    const std::string desktop =
        GetSkinVertexShaderTextGLES(false, 16, kTFMethodTexture, 1, kTFChannelPosition | kTFChannelTangent);
    // Finding the text at position 0 requires it to be the very start, as GLSL wants #version
    // before anything else.
    EXPECT_EQ(0u, desktop.find("#version 150\n\n#extension GL_ARB_explicit_attrib_location : enable\n"
                               "const int max_bone_count = 16;\nconst float max_bone_count_inv"));
    EXPECT_NE(std::string::npos, desktop.find("layout(location=3) in vec4 in_tangent;\n"
                                              "layout(location=4) in int in_boneIndices;\n"));
    // The half texel moves the lookup to the centre of the bone's row. With 16 bones, bone 3 reads
    // at 3/16 + 1/32 = 0.21875.
    EXPECT_NE(std::string::npos, desktop.find("uniform sampler2D bones;\n#define GET_MATRIX(idx) mat4(textureLod(bones, "
                                              "vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "));
    // With a single bone the index is a plain int and no weight is applied, so the influence
    // buffer holds nothing but indices.
    EXPECT_NE(std::string::npos, desktop.find(" mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n"));
    // Only xyz is transformed and normalised; w is copied from the input, which lets the device
    // test compare it exactly.
    EXPECT_NE(std::string::npos,
              desktop.find("\tout_tangent = vec4( normalize( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix)).xyz, "
                           "in_tangent.w);\n}\n"));
    EXPECT_EQ(std::string::npos, desktop.find("in_normal"));

    // On ES the bone texture is read at full precision (samplers default to
    // low precision there).
    EXPECT_NE(std::string::npos, GetSkinVertexShaderTextGLES(true, 8, kTFMethodTexture, 1, kTFChannelPosition)
                                     .find("uniform highp sampler2D bones;\n#define GET_MATRIX(idx) mat4("));

    const std::string block = GetSkinVertexShaderTextGLES(true, 8, kTFMethodUniformBuffer, 4, kTFChannelPosition);
    EXPECT_NE(std::string::npos, block.find("uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n"));
    // The fourth bone's term is followed directly by the position output, so the match also proves
    // that the sum ends there.
    EXPECT_NE(std::string::npos,
              block.find("\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.w) * in_boneWeights[3] ;\n \tout_pos"));

    // OpenGL ES 3.0 links a program only when it has both a vertex and a fragment shader, so even
    // a program used for its captured vertices needs this one.
    EXPECT_EQ("#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\n"
              "void main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n",
              GetSkinFragmentShaderTextGLES(true));
}

namespace
{
constexpr int32_t kVertexCount = 37;
constexpr int32_t kBoneCount = 5;

// One random mesh with its influences in all three forms. The two-bone and one-bone lists are
// derived from the four-bone list, so every form refers to the same leading bones.
struct SkinFixtureData
{
    std::vector<float> vertices; // position, normal, tangent (40 bytes)
    std::vector<BoneInfluence> four;
    std::vector<TwoBoneInfluence> two;
    std::vector<int32_t> one;
    std::vector<Matrix4x4f> bones;      // last rows not (0, 0, 0, 1)
    std::vector<Matrix4x4f> affineBones; // the same with that row restored
};

// Builds the rotation about an axis from the axis-angle formula, with the translation in the
// fourth column. The axis may have any length except zero, since it is divided by its magnitude.
// The last row stays (0, 0, 0, 1) from SetIdentity.
Matrix4x4f RotationTranslation(float angle, const Vector3f& axis, const Vector3f& translation)
{
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    const Vector3f a = axis * (1.0f / Magnitude(axis));
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 0) = t * a.x * a.x + c;
    m.Get(0, 1) = t * a.x * a.y - s * a.z;
    m.Get(0, 2) = t * a.x * a.z + s * a.y;
    m.Get(1, 0) = t * a.x * a.y + s * a.z;
    m.Get(1, 1) = t * a.y * a.y + c;
    m.Get(1, 2) = t * a.y * a.z - s * a.x;
    m.Get(2, 0) = t * a.x * a.z - s * a.y;
    m.Get(2, 1) = t * a.y * a.z + s * a.x;
    m.Get(2, 2) = t * a.z * a.z + c;
    m.Get(0, 3) = translation.x;
    m.Get(1, 3) = translation.y;
    m.Get(2, 3) = translation.z;
    return m;
}

// Built once, on the first call, from a fixed seed, and kept until the process ends. Pointers into
// it, such as those from Influences, therefore stay valid for all the tests.
const SkinFixtureData& Data()
{
    static const SkinFixtureData data = [] {
        SkinFixtureData d;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        // Adding 2 keeps z at 1 or more, so the vector cannot have zero length when it is divided
        // by its magnitude.
        auto direction = [&] {
            Vector3f v(unit(random), unit(random), unit(random) + 2.0f);
            return v * (1.0f / Magnitude(v));
        };
        for (int32_t v = 0; v < kVertexCount; ++v)
        {
            const Vector3f n = direction(), t = direction();
            // Ten floats per vertex: position within -2 to 2, normal, tangent, and a w of -1 for
            // odd vertices and 1 for even ones, so that a lost or swapped sign shows up.
            const float values[10] = {unit(random) * 2, unit(random) * 2, unit(random) * 2, n.x, n.y, n.z,
                                      t.x, t.y, t.z, (v & 1) != 0 ? -1.0f : 1.0f};
            d.vertices.insert(d.vertices.end(), values, values + 10);
            BoneInfluence four;
            float w[4] = {0.4f + 0.5f * std::fabs(unit(random)), 0.2f, 0.1f * std::fabs(unit(random)), 0.0f};
            w[3] = (v % 3 == 0) ? 0.0f : 0.05f; // some vertices carry only three bones
            // The sum lies between about 0.6 and 1.25, so the division is well defined and the
            // four weights add up to one within rounding.
            const float sum = w[0] + w[1] + w[2] + w[3];
            for (int i = 0; i < 4; ++i)
            {
                four.weight[i] = w[i] / sum;
                // Steps of two modulo five give four different bones per vertex: vertex 3 uses
                // bones 3, 0, 2 and 4.
                four.boneIndex[i] = (v + i * 2) % kBoneCount;
            }
            d.four.push_back(four);
            TwoBoneInfluence two;
            // The first two weights are scaled to add up to one again; 0.6 and 0.2, for example,
            // become 0.75 and 0.25. Both are positive, so the divisor is not zero.
            const float pair = four.weight[0] + four.weight[1];
            two.weight[0] = four.weight[0] / pair;
            two.weight[1] = four.weight[1] / pair;
            two.boneIndex[0] = four.boneIndex[0];
            two.boneIndex[1] = four.boneIndex[1];
            d.two.push_back(two);
            d.one.push_back(four.boneIndex[0]);
        }
        for (int32_t b = 0; b < kBoneCount; ++b)
        {
            // The angles run from 0.3 to 3.1 radians. The fixed x and z parts keep the axis away
            // from zero length, even for bone 2, whose y is 0.
            Matrix4x4f m = RotationTranslation(0.3f + 0.7f * float(b), Vector3f(1.0f, float(b) - 2.0f, 0.5f),
                                               Vector3f(float(b), -0.5f * float(b), 0.25f));
            // The copy is stored before the last row is overwritten, so the two lists differ in
            // that row alone.
            d.affineBones.push_back(m);
            m.Get(3, 0) = 0.3f;
            m.Get(3, 1) = -0.2f;
            m.Get(3, 2) = 0.1f;
            m.Get(3, 3) = 2.0f;
            d.bones.push_back(m);
        }
        return d;
    }();
    return data;
}

// The conditional expressions promote the flags to int, hence the cast back. Position is part of
// every combination.
uint8_t ChannelFlags(bool normals, bool tangents)
{
    return uint8_t(kTFChannelPosition | (normals ? kTFChannelNormal : 0) | (tangents ? kTFChannelTangent : 0));
}

// The fixture's vertices in the packed layout of the channels.
std::vector<float> PackedVertices(bool normals, bool tangents)
{
    // A vertex takes 3 floats with position alone, 6 with normals and 10 with both. Channels keep
    // the order position, normal, tangent, and an absent one leaves no gap.
    std::vector<float> out;
    const std::vector<float>& all = Data().vertices;
    for (int32_t v = 0; v < kVertexCount; ++v)
    {
        const float* p = &all[size_t(v) * 10];
        out.insert(out.end(), p, p + 3);
        if (normals)
            out.insert(out.end(), p + 3, p + 6);
        if (tangents)
            out.insert(out.end(), p + 6, p + 10);
    }
    return out;
}

// The pointer goes both to the vertex buffer upload and to the CPU job, so both sides read the
// same influences. It points into Data() and must not be freed.
const void* Influences(int32_t bonesPerVertex)
{
    return bonesPerVertex == 1 ? static_cast<const void*>(Data().one.data())
           : bonesPerVertex == 2 ? static_cast<const void*>(Data().two.data())
                                 : static_cast<const void*>(Data().four.data());
}

// A single bone is one 4-byte index; the other forms hold a 4-byte weight and a 4-byte index per
// bone. Two bones for 37 vertices take 592 bytes.
size_t InfluenceBytes(int32_t bonesPerVertex)
{
    return size_t(kVertexCount) * (bonesPerVertex == 1 ? 4 : bonesPerVertex == 2 ? 16 : 32);
}

// Scoped changes of the process-wide capabilities that steer the transport.
class ScopedTransportCaps
{
public:
    // The initialisers save the old values before the body changes them. For plain uniforms
    // nothing is changed, so the driver's own limits must already allow that transport.
    explicit ScopedTransportCaps(int32_t kind)
        : m_Components(GetGraphicsCaps().maxVertexUniformComponents),
          m_UseUniformBuffers(GetGraphicsCaps().useUniformBuffers)
    {
        GraphicsCaps& caps = GetGraphicsCaps();
        // 40 components are 10 vec4, and the 10 that are set aside leave none for bones. The
        // choice then falls to the uniform buffer, or to the texture once uniform buffers are
        // switched off as well.
        if (kind != kTFMethodUniforms)
            caps.maxVertexUniformComponents = 40; // room for no bones
        if (kind == kTFMethodTexture)
            caps.useUniformBuffers = false;
    }
    // Being a destructor, this also runs when a fatal assertion leaves the test early, so later
    // cases don't inherit the changed limits.
    ~ScopedTransportCaps()
    {
        GetGraphicsCaps().maxVertexUniformComponents = m_Components;
        GetGraphicsCaps().useUniformBuffers = m_UseUniformBuffers;
    }

private:
    int32_t m_Components;
    bool m_UseUniformBuffers;
};
} // namespace

// The suite draws through Mesa, so its name ends in "Render": the sanitizer
// runs take its cases without the leak check Mesa's driver cannot pass.
class SkinningGLESRender : public testing::Test
{
protected:
    // A fatal failure here skips the test body but not TearDown, which therefore has to cope with
    // a missing device.
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
        ASSERT_TRUE(GetGraphicsCaps().hasTransformFeedback);
    }
    void TearDown() override
    {
        // Deletion goes through the device, so the buffers must go before it is reset. If SetUp
        // failed, the list is empty and Device() is not called.
        for (GfxBuffer* buffer : m_Buffers)
            Device().DeleteBuffer(buffer);
        m_Buffers.clear();
        m_Device.reset();
    }
    // Usable only between a successful SetUp and TearDown, as it dereferences the device without a
    // check.
    GfxDeviceGLES& Device() { return *m_Device->Get(); }

    // The fixture keeps the buffer and deletes it in TearDown, so callers must not delete it
    // themselves. With null data, as for the skinning destination, only the size is given.
    VertexBuffer* MakeBuffer(int32_t usage, const void* data, size_t bytes)
    {
        VertexBuffer* buffer = Device().CreateVertexBuffer();
        Device().UpdateBuffer(buffer, usage, 0, uint32_t(bytes), data, 0);
        m_Buffers.push_back(buffer);
        return buffer;
    }

    std::vector<float> ReadBack(VertexBuffer* buffer, size_t floats)
    {
        DataBufferGLES* data = static_cast<VertexBufferGLES*>(buffer)->GetDataBuffer();
        // The filler value stays in place when there is no data buffer or mapping fails, so a
        // failed read shows up as wrong vertices instead of plausible zeros.
        std::vector<float> out(floats, -999.0f);
        if (data == nullptr)
            return out;
        const void* mapped = data->Map(0, int32_t(floats * 4), GL_MAP_READ_BIT);
        if (mapped != nullptr)
        {
            // The mapped pointer is invalid after Unmap, so the floats are copied out first.
            std::memcpy(out.data(), mapped, floats * 4);
            data->Unmap();
        }
        return out;
    }

    // Skins the fixture on the device; the destination's floats.
    std::vector<float> SkinOnDevice(void* pose, int32_t bonesPerVertex, bool normals, bool tangents,
                                    const std::vector<Matrix4x4f>& bones, bool* queued = nullptr)
    {
        const std::vector<float> source = PackedVertices(normals, tangents);
        // The stride in bytes is 12, 24 or 40 depending on the channels; the source holds a whole
        // number of floats per vertex, so the division is exact.
        const uint32_t stride = uint32_t(source.size() / kVertexCount) * 4;
        VertexBuffer* vertices = MakeBuffer(0, source.data(), source.size() * 4);
        VertexBuffer* skin = MakeBuffer(0, Influences(bonesPerVertex), InfluenceBytes(bonesPerVertex));
        VertexBuffer* destination = MakeBuffer(3, nullptr, source.size() * 4);
        // The pose must be updated before the request, because the update picks the transport and
        // a pose without one is refused.
        Device().UpdateSkinPoseBuffer(pose, bones.data(), int32_t(bones.size()));
        const bool ok = Device().SkinOnGPU({vertices, stride}, skin, pose, destination, kVertexCount, bonesPerVertex,
                                           ChannelFlags(normals, tangents), true);
        if (queued != nullptr)
            *queued = ok;
        return ReadBack(destination, source.size());
    }

    // Members are destroyed in reverse order, so with the context declared first it outlives the
    // device that uses it.
    GLESRenderContext m_Context{kDeviceTestSize, kDeviceTestSize, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    std::vector<GfxBuffer*> m_Buffers;
};

// Runs 27 combinations: three transports, three influence forms and three channel sets. The device
// result is checked against SkinVertices run on the same packed input.
TEST_F(SkinningGLESRender, DeviceSkinningEqualsTheCPUKernelsForEveryFormAndTransport)
{
    struct Channels
    {
        bool normals, tangents;
    };
    for (int32_t kind : {kTFMethodUniforms, kTFMethodUniformBuffer, kTFMethodTexture})
        for (int32_t bonesPerVertex : {1, 2, 4})
            for (Channels channels : {Channels{false, false}, Channels{true, false}, Channels{true, true}})
            {
                SCOPED_TRACE(testing::Message() << "transport " << kind << ", " << bonesPerVertex
                                                << " bones, normals " << channels.normals << ", tangents "
                                                << channels.tangents);
                // Must be in place before the pose is updated, since that is when the limits are
                // read; it is restored at the end of each round.
                ScopedTransportCaps transport(kind);
                void* pose = Device().CreateGPUSkinPoseBuffer();
                ASSERT_NE(pose, nullptr);
                bool queued = false;
                // Bones whose last row is not (0, 0, 0, 1) skin as if it were.
                const std::vector<float> device =
                    SkinOnDevice(pose, bonesPerVertex, channels.normals, channels.tangents, Data().bones, &queued);
                EXPECT_TRUE(queued);
                // Without this check a fallback to another transport could produce correct
                // vertices and go unnoticed. It reads the pose, so it has to come before the
                // deletion.
                EXPECT_EQ(kind, static_cast<TransformFeedbackSkinPoseBuffer*>(pose)->GetMethodKind());
                Device().DeleteGPUSkinPoseBuffer(pose);

                const std::vector<float> source = PackedVertices(channels.normals, channels.tangents);
                std::vector<float> cpu(source.size(), 0.0f);
                SkinVertexJob job;
                // The CPU job gets the bones with the proper last row while the device got the
                // altered ones; agreement proves that the device ignores that row.
                job.bones = Data().affineBones.data();
                job.influences = Influences(bonesPerVertex);
                job.bonesPerVertex = bonesPerVertex;
                job.input = reinterpret_cast<const uint8_t*>(source.data());
                job.output = reinterpret_cast<uint8_t*>(cpu.data());
                job.vertexCount = kVertexCount;
                job.inputStride = job.outputStride = uint32_t(source.size() / kVertexCount) * 4;
                job.normalOffset = 12;
                // Offsets follow the packed layout: the tangent starts at byte 24 behind a normal,
                // or at 12 directly behind the position.
                job.tangentOffset = channels.normals ? 24 : 12;
                job.normals = channels.normals;
                job.tangents = channels.tangents;
                SkinVertices(job);

                // Positions agree; the device normalises directions, so
                // directions are compared as unit vectors and w exactly.
                const size_t stride = source.size() / kVertexCount;
                // Here the stride counts floats, not bytes: with all channels, vertex 2 starts at
                // float 20.
                for (int32_t v = 0; v < kVertexCount; ++v)
                {
                    const float* d = &device[size_t(v) * stride];
                    const float* c = &cpu[size_t(v) * stride];
                    for (int i = 0; i < 3; ++i)
                        ASSERT_NEAR(c[i], d[i], 1e-4f) << "vertex " << v;
                    size_t offset = 3;
                    // The list follows the packed order, and an absent channel is skipped without
                    // advancing the offset. With both present, the normal is at 3 and the tangent
                    // at 6.
                    for (bool present : {channels.normals, channels.tangents})
                    {
                        if (!present)
                            continue;
                        const Vector3f expected(c[offset], c[offset + 1], c[offset + 2]);
                        // A blend of several rotations generally shortens a direction, so the CPU
                        // result has to be scaled to unit length before it is compared.
                        const Vector3f unit = expected * (1.0f / Magnitude(expected));
                        ASSERT_NEAR(unit.x, d[offset], 1e-4f) << "vertex " << v;
                        ASSERT_NEAR(unit.y, d[offset + 1], 1e-4f) << "vertex " << v;
                        ASSERT_NEAR(unit.z, d[offset + 2], 1e-4f) << "vertex " << v;
                        offset += 3;
                    }
                    if (channels.tangents)
                    {
                        // Index 9 is the tangent's w only when a normal is present, which holds
                        // for the one channel set here that has tangents.
                        ASSERT_EQ(c[9], d[9]) << "vertex " << v;
                    }
                }
            }
}

TEST_F(SkinningGLESRender, OneProgramServesEveryJobOfTheSameShape)
{
    void* first = Device().CreateGPUSkinPoseBuffer();
    void* second = Device().CreateGPUSkinPoseBuffer();
    // The count is compared with this starting value, so programs that already exist do not
    // matter.
    const size_t before = GetSkinProgramCountGLES();
    SkinOnDevice(first, 2, true, false, Data().bones);
    // Five and seven bones both take capacity 8.
    std::vector<Matrix4x4f> seven = Data().bones;
    seven.push_back(Data().bones[0]);
    seven.push_back(Data().bones[1]);
    SkinOnDevice(second, 2, true, false, seven);
    // Two jobs on two poses add a single program, because channels, bones per vertex, transport
    // and capacity are the same for both.
    EXPECT_EQ(before + 1, GetSkinProgramCountGLES());
    // Other channels are another program.
    SkinOnDevice(second, 2, true, true, seven);
    EXPECT_EQ(before + 2, GetSkinProgramCountGLES());
    // Each request has been read back by now, and none may still be waiting.
    EXPECT_EQ(0u, GetQueuedSkinJobCountGLES());
    Device().DeleteGPUSkinPoseBuffer(first);
    Device().DeleteGPUSkinPoseBuffer(second);
}

TEST_F(SkinningGLESRender, APoseThatOutgrowsItsTransportGetsAnotherAndResourcesAreRebuilt)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t components = caps.maxVertexUniformComponents;
    // Fixes the plain-uniform limit at 82 bones whatever the driver reports, so the switch happens
    // at a known count.
    caps.maxVertexUniformComponents = 1024;
    auto* pose = static_cast<TransformFeedbackSkinPoseBuffer*>(Device().CreateGPUSkinPoseBuffer());
    // One list serves all three updates; the count passed with each decides how many of its 81
    // bones are used.
    std::vector<Matrix4x4f> bones(81, Data().affineBones[1]);
    Device().UpdateSkinPoseBuffer(pose, bones.data(), 1);
    EXPECT_EQ(8u, pose->GetBoneCapacity());
    EXPECT_EQ(kTFMethodUniforms, pose->GetMethodKind());
    Device().UpdateSkinPoseBuffer(pose, bones.data(), 80);
    EXPECT_EQ(kTFMethodUniforms, pose->GetMethodKind());
    // 81 bones would fit within 82, but the capacity rounds up to 88 and that is what must fit, so
    // the transport changes.
    Device().UpdateSkinPoseBuffer(pose, bones.data(), 81);
    EXPECT_EQ(88u, pose->GetBoneCapacity());
    // The driver's own uniform buffer support decides which of the two transports takes over.
    EXPECT_EQ(caps.useUniformBuffers ? kTFMethodUniformBuffer : kTFMethodTexture, pose->GetMethodKind());
    caps.maxVertexUniformComponents = components;

    // Re-created resources take the programs and the transports with them;
    // the next update and request build them again.
    SkinOnDevice(pose, 4, false, false, Data().bones);
    // Makes sure there is a program to lose; otherwise the zero after RecreateResources would
    // prove nothing.
    ASSERT_GT(GetSkinProgramCountGLES(), 0u);
    Device().RecreateResources();
    EXPECT_EQ(0u, GetSkinProgramCountGLES());
    // The pose object survives the rebuild but reports -1, no transport, until its next update.
    EXPECT_EQ(-1, pose->GetMethodKind());
    bool queued = false;
    const std::vector<float> out = SkinOnDevice(pose, 1, false, false, Data().affineBones, &queued);
    EXPECT_TRUE(queued);
    // With one bone per vertex the expected position is simply the first vertex moved by its bone,
    // here bone 0, so no CPU kernel is needed.
    const Vector3f expected = Data().affineBones[Data().one[0]].MultiplyPoint3(
        Vector3f(Data().vertices[0], Data().vertices[1], Data().vertices[2]));
    EXPECT_NEAR(expected.x, out[0], 1e-4f);
    EXPECT_NEAR(expected.y, out[1], 1e-4f);
    EXPECT_NEAR(expected.z, out[2], 1e-4f);
    Device().DeleteGPUSkinPoseBuffer(pose);
}

TEST_F(SkinningGLESRender, ARequestWhoseProgramCannotBuildIsNeverQueued)
{
    // Capabilities that claim room for far more uniforms than the driver
    // has make the plain-uniform program fail to build.
    GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t components = caps.maxVertexUniformComponents;
    // 4194304 components are 1048576 vec4, which by the capacity rule makes room for 349522 bones,
    // so the 20000 below are given plain uniforms.
    caps.maxVertexUniformComponents = 1 << 22;
    void* pose = Device().CreateGPUSkinPoseBuffer();
    // 20000 is already a multiple of eight, so the shader declares 60000 vec4 of bones.
    std::vector<Matrix4x4f> bones(20000, Data().affineBones[0]);
    // Starts as true, so the false expected below can only come from the request itself.
    bool queued = true;
    ConsoleCapture console;
    const std::vector<float> out = [&] {
        // The lambda limits this capture to the skinning call; it ends before the console text is
        // examined.
        LogCapture log;
        return SkinOnDevice(pose, 1, false, false, bones, &queued);
    }();
    // Put back before the checks, so that nothing after this point sees the inflated limit.
    caps.maxVertexUniformComponents = components;
    EXPECT_FALSE(queued);
    EXPECT_EQ(0u, GetQueuedSkinJobCountGLES());
    const std::string text = console.Text();
    // Whether the oversized uniform array is rejected at compile or at link time is up to the
    // driver, so either message will do.
    EXPECT_TRUE(text.find("ERROR: Unable to compile Transform Feedback vertex shader!\n") != std::string::npos ||
                text.find("ERROR: Unable to link Transform Feedback shader!\n") != std::string::npos)
        << text;
    // A pose without a transport (never updated) is refused the same way.
    void* fresh = Device().CreateGPUSkinPoseBuffer();
    VertexBuffer* vertices = MakeBuffer(0, Data().vertices.data(), 12 * kVertexCount);
    // One buffer stands in for vertices, influences and destination, since only the refusal is
    // tested and no output is read.
    EXPECT_FALSE(Device().SkinOnGPU({vertices, 12}, vertices, fresh, vertices, kVertexCount, 1, kTFChannelPosition,
                                    true));
    Device().DeleteGPUSkinPoseBuffer(fresh);
    Device().DeleteGPUSkinPoseBuffer(pose);
}
} // namespace Nuvra
