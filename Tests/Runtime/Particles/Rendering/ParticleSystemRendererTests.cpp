// The particle system renderer component: stored form and defaults, the
// consistency clamps, mesh slots and their triangle lists, and when it joins
// the render scene.

#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Tests/Runtime/Particles/Rendering/ParticleRenderingTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace Nuvra::Testing
{
namespace
{
std::vector<uint16_t> ToVector(const dynamic_array<uint16_t>& values)
{
    return std::vector<uint16_t>(values.begin(), values.end());
}

// Checks the stored form twice: the field names and types through the type tree, then the values
// through the bytes that Transfer writes. A field that is added, moved or retyped after
// m_SortingOrder breaks the first check, and a changed default breaks the second.
TEST_F(ParticleRendererTest, ANewRendererStoresItsDefaultsAfterTheRendererFields)
{
    ParticleSystemRenderer& renderer = RendererOf(MakeSystem("Stored"));
    const std::vector<std::string> lines = DescribeTree(GenerateTree(renderer, "ParticleSystemRenderer"));
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    renderer.Transfer(writer);
    // The bytes are looked at only after Finish has succeeded.
    ASSERT_TRUE(writer.GetCachedWriter().Finish());

    // The renderer's own fields follow m_SortingOrder, top level, in order.
    std::vector<std::string> own;
    // Sum of the stored sizes of the renderer's own fields, used below to find where they start in
    // the stream.
    size_t ownBytes = 0;
    bool after = false;
    for (const std::string& line : lines)
    {
        // A line starts with its depth, so this keeps the top level only. The children of m_Pivot
        // or of a mesh pointer must stay out, or their bytes would be counted twice.
        if (line.rfind("1 ", 0) != 0)
            continue;
        char type[64], name[64];
        int byteSize = 0;
        unsigned meta = 0;
        // The two %*d fields are read and dropped and do not count, so a full match returns 4. The
        // width 63 leaves room for the terminator in the 64-byte buffers.
        ASSERT_EQ(std::sscanf(line.c_str(), "1 %63s %63s %d %*d %*d 0x%x", type, name, &byteSize, &meta), 4) << line;
        if (after)
        {
            own.push_back(std::string(type) + " " + name + (meta & 0x200000 ? " flagged" : ""));
            ownBytes += static_cast<size_t>(byteSize);
        }
        // Set after the test above, so m_SortingOrder itself is not collected.
        after = after || std::string(name) == "m_SortingOrder";
    }
    EXPECT_EQ(own, (std::vector<std::string>{"UInt16 m_RenderMode", "UInt16 m_SortMode", "float m_MinParticleSize",
                                             "float m_MaxParticleSize", "float m_CameraVelocityScale",
                                             "float m_VelocityScale", "float m_LengthScale", "float m_SortingFudge",
                                             "float m_NormalDirection", "int m_RenderAlignment",
                                             "Vector3f m_Pivot flagged", "PPtr<Mesh> m_Mesh", "PPtr<Mesh> m_Mesh1",
                                             "PPtr<Mesh> m_Mesh2", "PPtr<Mesh> m_Mesh3"}));

    // The stored values of those fields: no alignment between the 16-bit
    // pair and the floats.
    ASSERT_GE(bytes.size(), ownBytes);
    // The own fields come last in the stream, so they start ownBytes before its end. From there
    // the modes take bytes 0 to 3, the seven floats 4 to 31, the alignment 32 to 35 and the pivot
    // 36 to 47.
    const uint8_t* tail = bytes.data() + bytes.size() - ownBytes;
    uint16_t modes[2];
    float floats[7];
    int32_t alignment;
    float pivot[3];
    std::memcpy(modes, tail, 4);
    std::memcpy(floats, tail + 4, 28);
    std::memcpy(&alignment, tail + 32, 4);
    std::memcpy(pivot, tail + 36, 12);
    EXPECT_EQ(modes[0], 0);
    EXPECT_EQ(modes[1], 0);
    // Same order as the float fields in the list above: 0.5 is m_MaxParticleSize, 2 is
    // m_LengthScale and the last 1 is m_NormalDirection.
    const float expected[7] = {0.0f, 0.5f, 0.0f, 0.0f, 2.0f, 0.0f, 1.0f};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(floats[i], expected[i]) << i;
    EXPECT_EQ(alignment, 0);
    EXPECT_EQ(pivot[0], 0.0f);
    EXPECT_EQ(pivot[1], 0.0f);
    EXPECT_EQ(pivot[2], 0.0f);
    // The mesh pointers are checked on the renderer and not in the bytes.
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(renderer.GetMeshSlot(slot), nullptr);
}

TEST_F(ParticleRendererTest, ConsistencyClampsSizesAndNormalDirection)
{
    struct Case
    {
        float minimum, maximum, normal;
        float minimumAfter, maximumAfter, normalAfter;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The minimum is settled first and the maximum is then raised to it: 0.3 and 0.1 become 0.3
    // and 0.3, not 0.1 and 0.1. A NaN minimum turns into 0 and a NaN maximum into the minimum, so
    // no NaN is left in either. The normal direction is held to 0..1.
    const Case cases[] = {
        {-1.0f, -2.0f, 1.0f, 0.0f, 0.0f, 1.0f},
        {0.3f, 0.1f, 1.0f, 0.3f, 0.3f, 1.0f},
        {0.1f, 0.3f, 1.5f, 0.1f, 0.3f, 1.0f},
        {nan, 0.5f, -0.5f, 0.0f, 0.5f, 0.0f},
        {0.2f, nan, 0.25f, 0.2f, 0.2f, 0.25f},
    };
    ParticleSystemRenderer& renderer = RendererOf(MakeSystem("Clamped"));
    for (const Case& c : cases)
    {
        // A reference to the renderer's own settings, so the expectations below read the values as
        // CheckConsistency left them. Each case sets all three fields, which lets one renderer
        // serve them all.
        ParticleRendererSettings& settings = renderer.GetSettings();
        settings.m_MinParticleSize = c.minimum;
        settings.m_MaxParticleSize = c.maximum;
        settings.m_NormalDirection = c.normal;
        renderer.CheckConsistency();
        EXPECT_EQ(settings.m_MinParticleSize, c.minimumAfter) << c.minimum << " " << c.maximum;
        EXPECT_EQ(settings.m_MaxParticleSize, c.maximumAfter) << c.minimum << " " << c.maximum;
        EXPECT_EQ(settings.m_NormalDirection, c.normalAfter) << c.normal;
    }
}

// References may be set with gaps, while LoadMeshes fills the slots from 0 without any. Here
// references 1 and 2 end up in slots 0 and 1, in the same order.
TEST_F(ParticleRendererTest, AcceptedMeshesMoveUpIntoTheLeadingSlots)
{
    ParticleSystemRenderer& renderer = RendererOf(MakeSystem("Slots"));
    Mesh& a = MakeMesh(3, {0, 1, 2});
    Mesh& b = MakeMesh(4, {0, 1, 2, 0, 2, 3});
    Mesh& twoSubMeshes = MakeMesh(3, {0, 1, 2}, kMeshTopologyTriangles, 2);

    renderer.SetMeshReference(1, &a);
    renderer.SetMeshReference(2, &b);
    renderer.LoadMeshes();
    EXPECT_EQ(renderer.GetMeshSlot(0), &a);
    EXPECT_EQ(renderer.GetMeshSlot(1), &b);
    EXPECT_EQ(renderer.GetMeshSlot(2), nullptr);
    EXPECT_EQ(renderer.GetMeshSlot(3), nullptr);
    // Index lists go by slot after the load and not by the reference number: b was set as
    // reference 2 and its list is found at 1.
    EXPECT_EQ(ToVector(renderer.GetMeshIndices(1)), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    // The largest extent: b spans x 0..3, a half size of 1.5.
    EXPECT_FLOAT_EQ(renderer.GetLargestMeshExtent(), 1.5f);

    // A two-sub-mesh mesh is skipped: the next mesh takes slot 0.
    renderer.SetMeshReference(0, &twoSubMeshes);
    renderer.SetMeshReference(1, &b);
    // Clears what the first half put here, so that b is named once and slot 1 can be expected
    // empty.
    renderer.SetMeshReference(2, nullptr);
    renderer.LoadMeshes();
    EXPECT_EQ(renderer.GetMeshSlot(0), &b);
    EXPECT_EQ(renderer.GetMeshSlot(1), nullptr);
}

// LoadMeshes turns the indices of sub-mesh 0 into plain triangles, whatever the topology.
// Triangles are taken as they are, strips are unrolled, and lines give an empty list.
TEST_F(ParticleRendererTest, SubMeshZeroBecomesATriangleList)
{
    struct Case
    {
        int32_t topology;
        std::vector<uint16_t> indices;
        std::vector<uint16_t> list;
    };
    // 36 indices that stay below 8, the vertex count of the meshes made below.
    std::vector<uint16_t> cube(36);
    for (size_t i = 0; i < cube.size(); ++i)
        cube[i] = static_cast<uint16_t>(i % 8);
    const Case cases[] = {
        // Positions 1 and 2 repeat an index; position 3 is odd and swapped.
        {kMeshTopologyTriangleStrip, {0, 1, 2, 2, 3, 4}, {0, 1, 2, 3, 2, 4}},
        {kMeshTopologyTriangles, cube, cube},
        {kMeshTopologyLines, {0, 1, 1, 2}, {}},
    };
    ParticleSystemRenderer& renderer = RendererOf(MakeSystem("Lists"));
    for (const Case& c : cases)
    {
        Mesh& mesh = MakeMesh(8, c.indices, c.topology);
        renderer.SetMeshReference(0, &mesh);
        renderer.LoadMeshes();
        // A mesh made of lines is still accepted and keeps its slot; only its triangle list is
        // empty.
        ASSERT_EQ(renderer.GetMeshSlot(0), &mesh);
        EXPECT_EQ(ToVector(renderer.GetMeshIndices(0)), c.list) << c.topology;
    }
}

// A deleted mesh reads as null in its slot, but the slots after it do not move up by themselves.
// Code that walks the slots must therefore allow for a null in front of a live mesh.
TEST_F(ParticleRendererTest, DeletingTheFirstMeshEmptiesTheLeadingRunUntilTheNextLoad)
{
    ParticleSystemRenderer& renderer = RendererOf(MakeSystem("Deleted"));
    Mesh* first = &MakeMesh(3, {0, 1, 2});
    Mesh& second = MakeMesh(3, {0, 1, 2});
    renderer.SetMeshReference(0, first);
    renderer.SetMeshReference(1, &second);
    renderer.LoadMeshes();

    // The ID stays in m_Meshes, and the fixture's destructor skips it because the lookup finds
    // nothing.
    DestroySingleObject(first);
    EXPECT_EQ(renderer.GetMeshSlot(0), nullptr);
    EXPECT_EQ(renderer.GetMeshSlot(1), &second);
    // The mesh layout reads the leading run only: nothing to draw.
    MeshParticleLayout layout;
    PrepareMeshLayout(renderer, layout, *renderer.GetParticleSystem());
    EXPECT_EQ(layout.meshCount, 0);

    // Reference 0 no longer leads to a mesh, so the load passes over it and second moves up into
    // slot 0.
    renderer.LoadMeshes();
    EXPECT_EQ(renderer.GetMeshSlot(0), &second);
}

// The renderer is added first and the particle system later, the reverse of a normal setup, so
// that both answers come from the same renderer.
TEST_F(ParticleRendererTest, OnlyAGameObjectWithAParticleSystemBringsTheRendererIntoTheScene)
{
    GameObject& gameObject = MakeObject("Lonely");
    EngineString error;
    auto* renderer = static_cast<ParticleSystemRenderer*>(
        gameObject.AddComponent(ClassIDs::ParticleSystemRenderer, nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error.c_str();
    UpdateRenderers(true);
    // Membership is updated by a direct call before each check, so the false answer comes from the
    // missing particle system and not from an update still to run.
    renderer->UpdateSceneMembership();
    EXPECT_FALSE(renderer->IsInScene());

    ASSERT_NE(gameObject.AddComponent(ClassIDs::ParticleSystem, nullptr, &error), nullptr) << error.c_str();
    renderer->UpdateSceneMembership();
    EXPECT_TRUE(renderer->IsInScene());
}

// The world box is handed back exactly as it was set. The local box is worked out from it with the
// inverse of the position and scale.
TEST_F(ParticleRendererTest, TheWorldBoxIsTheSystemsAndTheLocalBoxUndoesTheTransform)
{
    ParticleSystem& system = MakeSystem("Bounds");
    ParticleSystemRenderer& renderer = RendererOf(system);
    Transform& transform = TransformOf(system);
    transform.SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    transform.SetLocalScale(Vector3f(2.0f, 0.0f, 1.0f));
    const AABB box(Vector3f(3.0f, 2.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    renderer.SetWorldBounds(box);
    AABB world;
    renderer.GetUpdatedBounds(world);
    EXPECT_EQ(world.m_Center, box.m_Center);
    EXPECT_EQ(world.m_Extent, box.m_Extent);
    const AABB local = renderer.GetLocalAABB();
    // On x the centre is (3 - 1) / 2 = 1 and the extent is 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(local.m_Center.x, 1.0f);
    EXPECT_FLOAT_EQ(local.m_Extent.x, 0.5f);
    // Scale 0 on y: flat on that axis.
    EXPECT_EQ(local.m_Extent.y, 0.0f);
}
} // namespace
} // namespace Nuvra::Testing

namespace Nuvra::Testing
{
namespace
{
// Regression: the render loop took no sorting fudge off a particle
// renderer's sort distance, so its transparent particles sorted as if it
// had none against the other transparent objects.
TEST_F(ParticleRendererTest, TheSortingFudgeComesOffTheRenderLoopsSortDistance)
{
    Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(shader);
    shader->SetScriptText("Shader \"Test/Fudge\" { SubShader { Pass { } } }");
    Material* transparent = Material::CreateFromShader(shader, 0);
    // Puts both renderers into the transparent queue, the one whose distances are checked below.
    transparent->SetCustomRenderQueue(3000);

    Camera& camera = MakeCamera();
    CullResults results;
    // The first renderer has no fudge and serves as the measure for the second.
    const float fudges[] = {0.0f, 2.0f};
    for (float fudge : fudges)
    {
        ParticleSystemRenderer& renderer = RendererOf(MakeSystemWithParticles("Sorted", 1));
        renderer.GetSettings().m_SortingFudge = fudge;
        renderer.SetMaterialCount(1);
        renderer.SetMaterialAt(transparent->GetInstanceID(), 0);
        VisibleNode node;
        // The box is set by hand, so the distance comes from its centre at z = 3 and not from the
        // particle at z = 10.
        node.m_WorldAABB = AABB(Vector3f(0.0f, 0.0f, 3.0f), Vector3f(1.0f, 1.0f, 1.0f));
        node.m_Renderer = &renderer;
        results.m_VisibleNodes.push_back(node);
    }
    RenderLoop& loop = camera.GetRenderLoop();
    BuildRenderObjectQueues(loop, results);
    ASSERT_EQ(loop.m_TransparentQueue.size(), 2u);
    // Perspective at the origin, centre 3 ahead: −9, and 2 less with a fudge of 2.
    EXPECT_FLOAT_EQ(loop.m_TransparentQueue[0].m_Distance, -9.0f);
    // The squared distance is negated, -(3 * 3) = -9, and the fudge is then taken off as it is,
    // not squared: -9 - 2 = -11.
    EXPECT_FLOAT_EQ(loop.m_TransparentQueue[1].m_Distance, -11.0f);
    // Orthographic: the view z, less the fudge.
    camera.SetOrthographic(true);
    // The build starts the queues afresh, so index 1 is again the renderer with the fudge of 2.
    // Its distance is now -3 - 2 = -5, with no square.
    BuildRenderObjectQueues(loop, results);
    EXPECT_FLOAT_EQ(loop.m_TransparentQueue[1].m_Distance, -5.0f);

    results.m_VisibleNodes.clear();
    BuildRenderObjectQueues(loop, results); // the queues let go of the nodes
    // Neither object was handed to the fixture, so the test destroys both itself, the material
    // before the shader it was made from.
    DestroySingleObject(transparent);
    DestroySingleObject(shader);
}
} // namespace
} // namespace Nuvra::Testing
