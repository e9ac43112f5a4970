// Animated characters on the OpenGL ES device under Mesa. A skinned tube
// under an optimised animator: the per-frame skinning pass takes its bone
// matrices from the job the animation module runs after the animator's own,
// and for 30 frames its skinned vertex buffer holds what the same mesh
// skinned by real bone transforms under the same clip holds; frame 15 is
// drawn from both, the pictures compared and written as PNGs. A humanoid
// walking with foot IK through the real human kernels: frame 30 drawn as a
// box per bone, the head, hands and feet where their transforms say.

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/Meshes/Skinning/SkinnedMeshSkinning.h"
#include "Runtime/Objects/AnimationModuleInterface.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/InterimBuiltinShaders.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Animation/Motivo/HumanTables.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Tests/Runtime/Animation/SkinnedCharacterPair.h"
#include "Tests/Support/HumanoidCharacterFixtures.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// The target is square, which matches the aspect of 1 in Projection(). A picture read back holds
// 128 x 128 x 4 = 65536 bytes.
constexpr int32_t kTargetSize = 128;
// Kept as bytes because the tests compare it with pixels read back; BeginFrame divides by 255 to
// hand the same colour to the device.
constexpr RGBA8 kClearColor{20, 30, 60, 255};

// The device, the built-in shaders, a textured material, the job queue and
// the animation module.
class AnimatorOnDevice : public testing::Test
{
protected:
    static void SetUpTestSuite() { AnimatedCharacterParts::RegisterAnimatorMessages(); }
    static void TearDownTestSuite() { AnimatedCharacterParts::RestoreMessageTable(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
        // The built-in shaders are loaded before they are installed as the resource query. The
        // previous query is kept so that TearDown can put it back.
        ASSERT_TRUE(m_Builtins.Load());
        m_PreviousBuiltins = SetBuiltinResourceQuery(&m_Builtins);
        if (!JobQueueExists())
        {
            CreateJobQueue("Skin Test Jobs", "Skin Test Worker", 2);
            m_OwnsQueue = true;
        }
        AnimationModule::Initialize();
        MakeMaterial();
    }
    void TearDown() override
    {
        // The objects are destroyed while the device still exists, in list order, so whatever
        // refers to another object must stand before it in the list.
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        AnimationModule::Cleanup();
        if (m_OwnsQueue)
            DestroyJobQueue();
        // The default shader is released before the built-in shaders are unloaded, and the device
        // goes last because the steps above may still free resources on it.
        Shader::ReleaseDefaultShader();
        SetBuiltinResourceQuery(m_PreviousBuiltins);
        m_Builtins.Unload();
        m_Device.reset();
    }

    // The unlit textured shader over a 4 x 4 checkerboard, so that the
    // tube's turns show in the picture.
    void MakeMaterial()
    {
        // The shader is packed from its source when the test runs, so the test needs no prepared
        // asset. The packer's message is shown if that fails.
        ShaderPacker::PackedShader packed;
        std::string error;
        ASSERT_TRUE(ShaderPacker::PackShaderFile(NUVRA_CONTENT_SHADERS_DIR, "Unlit-Texture.shader", packed, error))
            << error;
        auto* shader = static_cast<Shader*>(ProduceObject(ClassIDs::Shader, 0, kMemBaseObject, kCreateObjectDefault));
        shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                                  packed.m_DecompressedSize);
        shader->SetScriptText(packed.m_Text.c_str());
        auto* checker =
            static_cast<Texture2D*>(ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_TRUE(checker->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
        // The parity of i + j picks the colour: texel (0, 0) is blue, (1, 0) yellow, (1, 1) blue
        // again.
        for (int32_t j = 0; j < 4; ++j)
            for (int32_t i = 0; i < 4; ++i)
                checker->SetPixel(0, i, j, ((i + j) & 1) != 0 ? ColorRGBA(1, 0.8f, 0.1f, 1) : ColorRGBA(0.1f, 0.6f, 1, 1));
        checker->SetFilterMode(0);
        // The pixels set above reach the device texture only with this call, so it must follow the
        // last SetPixel.
        checker->Apply(false, false);
        m_Material = Material::CreateFromShader(shader, 0);
        m_Material->SetTexture(GetShaderPropertyId("_MainTex"), checker);
        // The material goes first: it refers to the other two.
        m_Objects = {m_Material, checker, shader};
    }

    // Clears and sets the camera in front of a figure of the given height
    // whose middle is at centre above the origin.
    void BeginFrame(float height, float centre)
    {
        // Viewport, clear and camera are set for each picture, so nothing drawn before shows
        // through and two pictures can be compared pixel by pixel.
        GfxDeviceGLES& device = *m_Device->Get();
        device.SetViewport(RectInt{0, 0, kTargetSize, kTargetSize});
        device.Clear(kGfxClearColor | kGfxClearDepth,
                     ColorRGBA(kClearColor.r / 255.0f, kClearColor.g / 255.0f, kClearColor.b / 255.0f, 1.0f), 1.0f,
                     0);
        device.SetProjectionMatrix(Projection());
        device.SetViewMatrix(View(height, centre));
    }
    static Matrix4x4f Projection() { return Matrix4x4f().SetPerspective(50.0f, 1.0f, 0.3f, 100.0f); }
    static Matrix4x4f View(float height, float centre)
    {
        // Moves the figure's middle onto the view axis and the world 1.7 heights away from the
        // camera. With the 50 degree field of view the picture spans 2 x 1.7 x tan(25°), about
        // 1.59 heights, so the figure fills roughly 63% of it whatever its size.
        return Matrix4x4f().SetTranslate(Vector3f(0.0f, -centre, -1.7f * height));
    }
    // The material's pass made current; the channels its program reads.
    const ChannelAssigns* SetPass()
    {
        Vornish::SubProgram* vertex = m_Material->SetPass(0, GlobalShaderState::Get(), 0);
        EXPECT_NE(vertex, nullptr);
        // A null result makes the Draw functions return an empty picture, which the tests' size
        // checks then reject.
        if (vertex == nullptr || vertex->m_GpuProgram == nullptr)
            return nullptr;
        return &static_cast<GlslGpuProgramGLES*>(vertex->m_GpuProgram)->GetChannels();
    }

    // Compares red, green and blue and ignores alpha. A difference of up to 2 in a channel counts
    // as equal: 20 against 22 is the same, 20 against 23 is not, and one such channel is enough.
    static bool Differs(const uint8_t* a, const uint8_t* b)
    {
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a[c]) - int(b[c])) > 2)
                return true;
        return false;
    }

    // Declared first and so destroyed last: the GL context outlives the device that is created on
    // it in SetUp.
    GLESRenderContext m_Context{kTargetSize, kTargetSize, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    InterimBuiltinShaders m_Builtins;
    BuiltinResourceQuery* m_PreviousBuiltins = nullptr;
    Material* m_Material = nullptr;
    // Raw pointers in order of destruction. Later fixtures insert at the front, so their objects
    // go before the ones they were built on.
    std::vector<Object*> m_Objects;
    bool m_OwnsQueue = false;
};

// Adds the pair of tubes to the device fixture: one driven by real bones, one by an optimised
// animator, both skinned by the renderers' own pass.
class SkinnedAnimatorRender : public AnimatorOnDevice
{
protected:
    void SetUp() override
    {
        // The base comes first because the pair needs the module and the job queue running;
        // TearDown releases the pair before the base stops them.
        AnimatorOnDevice::SetUp();
        m_Pair.Make(Vector3f(0.0f, 0.0f, 0.0f), 0.6f);
    }
    void TearDown() override
    {
        m_Pair.Release();
        AnimatorOnDevice::TearDown();
    }

    // The first stream's positions as the skinning pass left them in the
    // renderer's vertex buffer.
    std::vector<Vector3f> SkinnedPositions(const SkinnedMeshRenderer& renderer) const
    {
        const VertexData& data = m_Pair.m_Mesh->GetVertexData();
        // Positions are interleaved with whatever else stream 0 holds, so the stride, and not the
        // size of a position, separates one vertex from the next.
        const uint32_t stride = data.GetStream(0).stride;
        const uint32_t count = data.GetVertexCount();
        std::vector<uint8_t> bytes(size_t(stride) * count);
        DataBufferGLES* buffer = renderer.GetSkinnedVertexBuffer() != nullptr
                                     ? static_cast<VertexBufferGLES*>(renderer.GetSkinnedVertexBuffer())->GetDataBuffer()
                                     : nullptr;
        std::vector<Vector3f> out;
        // A renderer that was not skinned yet has no buffer and gives an empty result, which the
        // test asserts against.
        if (buffer == nullptr)
            return out;
        if (const void* mapped = buffer->Map(0, int32_t(bytes.size()), GL_MAP_READ_BIT))
        {
            // The content is copied out so that the buffer can be unmapped at once and used again
            // by the next skinning pass.
            std::memcpy(bytes.data(), mapped, bytes.size());
            buffer->Unmap();
        }
        for (uint32_t v = 0; v < count; ++v)
        {
            Vector3f p;
            // Vertex v starts at v x stride, and its position lies at the channel's offset from
            // there. It is copied as bytes because the raw array promises no alignment or type for
            // a vector.
            std::memcpy(&p, bytes.data() + size_t(v) * stride + data.GetChannel(kShaderChannelVertex).m_Offset,
                        sizeof(p));
            out.push_back(p);
        }
        return out;
    }

    // The renderer alone, from in front of the tube.
    std::vector<uint8_t> Draw(SkinnedMeshRenderer& renderer)
    {
        // The tube rises from the origin, one segment per bone, so its middle is at half its
        // height.
        const float height = SkinnedCharacterPair::kSegment * SkinnedCharacterPair::kBones;
        BeginFrame(height, 0.5f * height);
        // The transform info is refreshed before the world matrix is read, otherwise the draw
        // could use a matrix from an earlier frame.
        renderer.UpdateTransformInfo();
        m_Device->Get()->SetWorldMatrix(renderer.GetWorldMatrix());
        const ChannelAssigns* channels = SetPass();
        if (channels == nullptr)
            return {};
        renderer.Render(0, *channels);
        return m_Context.ReadBackBuffer();
    }

    SkinnedCharacterPair m_Pair;
};

TEST_F(SkinnedAnimatorRender, TheOptimisedTubeDeformsAndDrawsAsTheRealBonesDo)
{
    // The hook is how the skinning pass gets at the animation module's bone matrices, so the test
    // stops here if it is not installed.
    ASSERT_NE(GetSkinnedMeshPoseHook(), nullptr);
    // A pass before the first step fills the vertex buffers with the rest pose, which the next
    // line draws for comparison with the bent tube.
    SkinVisibleRenderers();
    const std::vector<uint8_t> rest = Draw(*m_Pair.m_OptimisedRenderer);
    for (int frame = 1; frame <= 30; ++frame)
    {
        m_Pair.Step(1.0f / 30.0f);
        // The pass runs after the step, so the buffers read below hold this frame's pose. A count
        // of 2 means both tubes were skinned and neither was left with old vertices.
        const SkinPassStats stats = SkinVisibleRenderers();
        ASSERT_EQ(stats.skinned, 2u) << "frame " << frame;
        ASSERT_EQ(m_Pair.m_OptimisedRenderer->GetBoundAnimator(), m_Pair.m_Optimised.m_Animator);
        const std::vector<Vector3f> real = SkinnedPositions(*m_Pair.m_RealRenderer);
        const std::vector<Vector3f> optimised = SkinnedPositions(*m_Pair.m_OptimisedRenderer);
        ASSERT_EQ(optimised.size(), real.size()) << "frame " << frame;
        ASSERT_FALSE(real.empty());
        // An assertion, so the test ends at the first vertex that is off instead of reporting the
        // rest of the mesh for the remaining frames.
        for (size_t v = 0; v < real.size(); ++v)
            ASSERT_LT(Magnitude(optimised[v] - real[v]), 1e-4f) << "frame " << frame << " vertex " << v;
        if (frame != 15)
            continue;
        // Each call clears the target first, so each picture shows one tube alone from the same
        // camera.
        const std::vector<uint8_t> realPicture = Draw(*m_Pair.m_RealRenderer);
        const std::vector<uint8_t> picture = Draw(*m_Pair.m_OptimisedRenderer);
        // All three sizes are checked before the loop indexes the pictures together. This also
        // catches an empty picture from a Draw that had no program.
        ASSERT_EQ(picture.size(), size_t(kTargetSize) * kTargetSize * 4);
        ASSERT_EQ(realPicture.size(), picture.size());
        ASSERT_EQ(rest.size(), picture.size());
        EXPECT_TRUE(WriteRenderPNG(picture, kTargetSize, kTargetSize));
        // The extra name keeps this picture apart from the one written just before it.
        EXPECT_TRUE(WriteRenderPNG(realPicture, kTargetSize, kTargetSize, "real"));
        // Three counts over the 16384 pixels, each guarding against a different empty success:
        // covered shows that something was drawn, unlikeReal compares the two tubes, and
        // unlikeRest shows that the picture is not simply the rest pose.
        size_t covered = 0, unlikeReal = 0, unlikeRest = 0;
        for (size_t p = 0; p < picture.size(); p += 4)
        {
            covered += Differs(&picture[p], &kClearColor.r) ? 1 : 0;
            unlikeReal += Differs(&picture[p], &realPicture[p]) ? 1 : 0;
            unlikeRest += Differs(&picture[p], &rest[p]) ? 1 : 0;
        }
        EXPECT_GT(covered, 400u);
        // Vertices a few millionths apart may tip an edge pixel or two.
        EXPECT_LE(unlikeReal, 4u);
        EXPECT_GT(unlikeRest, 100u) << "the tube is bent at frame 15";
    }
}

// Puts a humanoid on the same device, without a skinned mesh: its pose is seen through one small
// box drawn at each node.
class HumanoidWalkRender : public AnimatorOnDevice
{
protected:
    void SetUp() override
    {
        AnimatorOnDevice::SetUp();
        m_Avatar = MakeHumanoidAvatar("Walker");
        m_Walk = MakeWalkMuscleClip();
        m_Controller = MakeWalkController(*m_Walk);
        // Goes in front of the material, texture and shader, with the controller ahead of the clip
        // and avatar. With the box inserted next, destruction runs box, controller, clip, avatar,
        // material, texture, shader.
        m_Objects.insert(m_Objects.begin(), {m_Controller, m_Walk, m_Avatar});
        m_Box = MakeBox();
        m_Objects.insert(m_Objects.begin(), m_Box);
        // Made last, since it refers to the avatar and the controller. TearDown drops it first for
        // the same reason, before the base destroys the objects in the list.
        m_Walker = std::make_unique<HumanoidCharacter>(*m_Avatar, *m_Controller);
    }
    void TearDown() override
    {
        m_Walker.reset();
        AnimatorOnDevice::TearDown();
    }

    // A box of edge 0.08 with the whole texture on each face.
    static Mesh* MakeBox()
    {
        auto* box = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        std::vector<Vector3f> positions;
        std::vector<float> uvs;
        std::vector<uint16_t> indices;
        // Three axes with two sides each give six faces. Each face has four vertices of its own,
        // 24 in all, because a corner shared between faces would need a different texture
        // coordinate for each.
        for (int axis = 0; axis < 3; ++axis)
            for (const float side : {-1.0f, 1.0f})
            {
                // The index of this face's first vertex, read before its four corners are added;
                // the face's indices are offsets from it.
                const auto first = uint16_t(positions.size());
                for (const auto& [u, v] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
                {
                    float p[3];
                    // The fixed axis takes the side, and u and v go to the next two axes, wrapping
                    // round. For axis 1 and side 1, y is 1, z is u and x is v.
                    p[axis] = side;
                    p[(axis + 1) % 3] = u;
                    p[(axis + 2) % 3] = v;
                    // The corners lie at -1 and 1, so scaling by 0.04 gives the edge of 0.08.
                    positions.push_back(Vector3f(p[0], p[1], p[2]) * 0.04f);
                    // Maps -1..1 to 0..1: u = -1 gives 0 and u = 1 gives 1.
                    uvs.insert(uvs.end(), {0.5f + 0.5f * u, 0.5f + 0.5f * v});
                }
                // Both windings: every face shows whichever way it turns.
                for (uint16_t index : {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2})
                    indices.push_back(uint16_t(first + index));
            }
        box->SetVertices(positions.data(), uint32_t(positions.size()));
        box->SetUV(0, uvs.data(), 2, uint32_t(positions.size()));
        // Twelve indices per face make 72, and the highest vertex number is 23, so 16-bit indices
        // are enough.
        box->SetIndices(indices.data(), uint32_t(indices.size()), 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);
        return box;
    }

    // A box at every node but the root.
    std::vector<uint8_t> Draw()
    {
        BeginFrame(kHeight, kCentre);
        const ChannelAssigns* channels = SetPass();
        if (channels == nullptr)
            return {};
        // Starts at 1 because node 0 is the root, which only carries the body and has no limb to
        // show.
        for (size_t n = 1; n < m_Walker->m_Nodes.size(); ++n)
        {
            Matrix4x4f world;
            // The matrix is read from the node's transform at the time of drawing, so the picture
            // shows the pose left by the last animator update.
            m_Walker->m_Nodes[n]->GetLocalToWorldMatrixCached(world);
            DrawMeshNow(*channels, *m_Box, world, -1);
        }
        return m_Context.ReadBackBuffer();
    }

    // Where a world point lands on the target (bottom row first).
    static bool Project(const Vector3f& point, int32_t& x, int32_t& y)
    {
        // Uses the same projection and view as BeginFrame, so a point computed here lands on the
        // pixel where the device draws it. A change of camera must go through those two functions
        // to keep the two in step.
        const Matrix4x4f clipFromWorld = Projection() * View(kHeight, kCentre);
        const float* m = clipFromWorld.m_Data;
        float clip[4];
        // The matrix is stored by columns, so row r is made of elements r, 4 + r, 8 + r and 12 +
        // r. The last is added as it stands because a point has w = 1.
        for (int r = 0; r < 4; ++r)
            clip[r] = m[r] * point.x + m[4 + r] * point.y + m[8 + r] * point.z + m[12 + r];
        // A point at or behind the camera has no place in the picture, and dividing by its w would
        // mirror it or divide by zero.
        if (clip[3] <= 0.0f)
            return false;
        // Divides by w and maps -1..1 to 0..128, so a point on the view axis lands at 64.
        x = int32_t((clip[0] / clip[3] * 0.5f + 0.5f) * kTargetSize);
        y = int32_t((clip[1] / clip[3] * 0.5f + 0.5f) * kTargetSize);
        return x >= 0 && y >= 0 && x < kTargetSize && y < kTargetSize;
    }

    // The walker's body stands about its root: feet below, head above.
    static constexpr float kHeight = 1.8f;
    // The figure's middle lies 0.1 below its root, and the camera is aimed there.
    static constexpr float kCentre = -0.1f;
    // These four are owned through m_Objects and destroyed by the base TearDown; the pointers here
    // are only for use in the tests.
    Avatar* m_Avatar = nullptr;
    AnimationClip* m_Walk = nullptr;
    AnimatorController* m_Controller = nullptr;
    Mesh* m_Box = nullptr;
    std::unique_ptr<HumanoidCharacter> m_Walker;
};

TEST_F(HumanoidWalkRender, FrameThirtyShowsTheBodyWhereItsBonesStand)
{
    // Drawn before the first update, as the picture that the walking pose must differ from.
    const std::vector<uint8_t> rest = Draw();
    // Thirty updates of 1/30 s advance the walk by one second. Nothing is drawn in between, as
    // only the last pose is looked at.
    for (int frame = 1; frame <= 30; ++frame)
        m_Walker->m_Animator->Update(1.0f / 30.0f);
    const std::vector<uint8_t> picture = Draw();
    ASSERT_EQ(picture.size(), size_t(kTargetSize) * kTargetSize * 4);
    ASSERT_EQ(rest.size(), picture.size());
    EXPECT_TRUE(WriteRenderPNG(picture, kTargetSize, kTargetSize));
    for (const int32_t bone : {Motivo::kHead, Motivo::kLeftHand, Motivo::kRightHand, Motivo::kLeftFoot,
                               Motivo::kRightFoot, Motivo::kLeftLowerArm})
    {
        int32_t x = 0, y = 0;
        // A bone that falls outside the picture fails here, before its coordinates are used as an
        // index.
        ASSERT_TRUE(Project(m_Walker->Bone(bone).GetPosition(), x, y)) << Motivo::GetBoneName(bone);
        // Rows are counted from the bottom in both Project and the picture, so no flip is needed.
        // Pixel (64, 10) starts at byte (10 x 128 + 64) x 4 = 5376.
        const size_t at = (size_t(y) * kTargetSize + size_t(x)) * 4;
        // At this camera distance, 1.7 x 1.8 = 3.06, a pixel covers about 0.022 units, so a box of
        // edge 0.08 is between three and four pixels wide. The pixel at the bone's own position is
        // therefore inside its box, with a little room for rounding.
        EXPECT_TRUE(Differs(&picture[at], &kClearColor.r)) << Motivo::GetBoneName(bone) << " at " << x << "," << y;
    }
    // The check on the bones would also pass for a body that never moved, since the boxes follow
    // the transforms. Comparing with the rest picture shows that the walk changed the pose.
    size_t moved = 0;
    for (size_t p = 0; p < picture.size(); p += 4)
        moved += Differs(&picture[p], &rest[p]) ? 1 : 0;
    EXPECT_GT(moved, 20u) << "the limbs have left their rest pose";
}
} // namespace
} // namespace Nuvra::Testing
