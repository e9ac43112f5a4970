// Particle geometry through the recording device: what the jobs write into
// the dynamic geometry chunk, byte for byte, and the ranges the draw asks
// for; reuse within a view; sorting; a system destroyed under its job.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Tests/Runtime/Particles/Rendering/ParticleRenderingTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Nuvra::Testing
{
namespace
{
// Runs particle geometry jobs against a recording device and checks the bytes and draw ranges they
// leave behind. The cases share one path: build systems and a camera, let Prepare fill a chunk,
// read its vertex and index bytes through the handle in the renderer's geometry state, then let
// Draw record the ranges. Drawing relies on the state that preparation stored, so Prepare has to
// come first. The sorting and lifetime cases skip the renderer and work on the particle storage or
// a handmade job directly.
std::vector<uint16_t> IndicesOf(const std::vector<uint8_t>& bytes)
{
    // Two bytes per index; the copy size comes from the rounded-down element count, so an odd
    // trailing byte would be left out instead of overrunning the vector.
    std::vector<uint16_t> indices(bytes.size() / 2);
    std::memcpy(indices.data(), bytes.data(), indices.size() * 2);
    return indices;
}

// Flattens a draw into a list so that one comparison covers the whole range. The order is stride,
// vertex byte offset, vertex count, index byte offset, index count: {52, 624, 20, 0, 30} reads as
// 20 vertices of 52 bytes from byte 624, drawn with 30 indices from byte 0.
std::vector<uint32_t> RangeOf(const DynamicVBODraw& draw)
{
    return {draw.m_Stride, draw.m_VertexByteOffset, draw.m_VertexCount, draw.m_IndexByteOffset, draw.m_IndexCount};
}

class ParticleGeometryTest : public ParticleRendererTest
{
protected:
    // PrepareGeometry takes base-class pointers, so the list is rebuilt with converted elements;
    // an array of derived pointers can't be passed as an array of base pointers.
    void Prepare(std::vector<ParticleSystemRenderer*> renderers, Camera& camera)
    {
        std::vector<BaseRenderer*> list(renderers.begin(), renderers.end());
        ParticleSystemRenderer::PrepareGeometry(list.data(), static_cast<int>(list.size()), camera);
    }
    void Draw(std::vector<ParticleSystemRenderer*> renderers)
    {
        // Draws recorded earlier are dropped first, so the counts and indices the tests check
        // refer to this call alone.
        m_Device->ClearChunkDraws();
        ParticleSystemRenderer::RenderMultiple(renderers.data(), renderers.size(), 0xFF);
    }
};

TEST_F(ParticleGeometryTest, TenBillboardsFillOneJobOneIndexListAndOneRange)
{
    ParticleSystem& system = MakeSystemWithParticles("Ten", 10);
    ParticleSystemRenderer& renderer = RendererOf(system);
    Camera& camera = MakeCamera();
    Prepare({&renderer}, camera);
    const ParticleGeometryState& state = renderer.GetGeometryState();
    // The state tells where this renderer's vertices lie: with a single system in the chunk they
    // begin at byte 0.
    EXPECT_EQ(state.particleCount, 10u);
    EXPECT_EQ(state.vertexByteOffset, 0u);

    const std::vector<uint8_t>& vertices = m_Device->GetVertexBytes(state.chunk);
    // 10 particles * 4 vertices * 52 bytes = 2080. The fatal check also guards the reads through
    // the quad pointer below.
    ASSERT_EQ(vertices.size(), 2080u);
    const ParticleVertex* quad = VerticesAt(vertices, 0);
    // Vertex 0 is the top-left corner and vertex 2 the one diagonally opposite, half a unit from
    // the centre at (0, 0, 10) on both axes.
    EXPECT_EQ(quad[0].position, Vector3f(-0.5f, 0.5f, 10.0f));
    EXPECT_EQ(quad[2].position, Vector3f(0.5f, -0.5f, 10.0f));
    EXPECT_EQ(quad[0].color.GetUInt32(), 0xFFFFFFFFu);

    const std::vector<uint16_t> indices = IndicesOf(m_Device->GetIndexBytes(state.chunk));
    // Six indices per quad, two triangles sharing the diagonal from vertex 0 to vertex 2. Quad n
    // adds 4 * n to the pattern, so the last of ten quads starts at 36 and its last index is 39.
    ASSERT_EQ(indices.size(), 60u);
    EXPECT_EQ(std::vector<uint16_t>(indices.begin(), indices.begin() + 12),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(indices[59], 39);

    Draw({&renderer});
    ASSERT_EQ(m_Device->GetChunkDraws().size(), 1u);
    const RecordedChunkDraw& draw = m_Device->GetChunkDraws()[0];
    EXPECT_EQ(draw.channels, kParticleVertexChannels);
    ASSERT_EQ(draw.draws.size(), 1u);
    EXPECT_EQ(RangeOf(draw.draws[0]), (std::vector<uint32_t>{52, 0, 40, 0, 60}));
}

// Both systems use one index list that starts at byte 0 and is sized for the larger of them: 5
// quads * 6 = 30 indices. What separates them is the vertex offset, 3 quads * 208 bytes = 624 for
// the second, so the indices themselves can restart at 0 for both.
TEST_F(ParticleGeometryTest, TwoSystemsShareTheChunkAndOneDraw)
{
    ParticleSystemRenderer& three = RendererOf(MakeSystemWithParticles("Three", 3));
    ParticleSystemRenderer& five = RendererOf(MakeSystemWithParticles("Five", 5));
    Camera& camera = MakeCamera();
    Prepare({&three, &five}, camera);
    EXPECT_EQ(three.GetGeometryState().vertexByteOffset, 0u);
    EXPECT_EQ(five.GetGeometryState().vertexByteOffset, 624u);
    EXPECT_EQ(three.GetGeometryState().chunk.m_ChunkID, five.GetGeometryState().chunk.m_ChunkID);
    EXPECT_EQ(m_Device->GetIndexBytes(three.GetGeometryState().chunk).size(), 2u * 30u);

    Draw({&three, &five});
    ASSERT_EQ(m_Device->GetChunkDraws().size(), 1u);
    const std::vector<DynamicVBODraw>& ranges = m_Device->GetChunkDraws()[0].draws;
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(RangeOf(ranges[0]), (std::vector<uint32_t>{52, 0, 12, 0, 18}));
    EXPECT_EQ(RangeOf(ranges[1]), (std::vector<uint32_t>{52, 624, 20, 0, 30}));
}

// A 16-bit index reaches 65536 vertices, which is 16384 quads of four. The index list therefore
// stops at 16384 * 6 = 98304 entries, and the remaining 20000 - 16384 = 3616 quads reuse its
// beginning with the vertex offset moved on by 16384 * 208 bytes.
TEST_F(ParticleGeometryTest, LargeSystemsDrawInRangesOf16384Quads)
{
    ParticleSystemRenderer& renderer = RendererOf(MakeSystemWithParticles("Many", 20000));
    Prepare({&renderer}, MakeCamera());
    const std::vector<uint16_t> indices = IndicesOf(m_Device->GetIndexBytes(renderer.GetGeometryState().chunk));
    ASSERT_EQ(indices.size(), 98304u);
    EXPECT_EQ(indices[98303], 65535);

    Draw({&renderer});
    ASSERT_EQ(m_Device->GetChunkDraws().size(), 1u);
    const std::vector<DynamicVBODraw>& ranges = m_Device->GetChunkDraws()[0].draws;
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(RangeOf(ranges[0]), (std::vector<uint32_t>{52, 0, 65536, 0, 98304}));
    EXPECT_EQ(RangeOf(ranges[1]), (std::vector<uint32_t>{52, 16384 * 208, 3616 * 4, 0, 3616 * 6}));
}

// A draw addresses vertices in whole strides, so an entry behind one of another stride needs
// padding. The narrow mesh takes 100 * 32 = 3200 bytes; 3200 is no multiple of 36, and the next
// one is 89 * 36 = 3204. The indices need no such gap: three 16-bit ones end at byte 6.
TEST_F(ParticleGeometryTest, AMeshEntryStartsAtTheNextMultipleOfItsStride)
{
    // Stride 32: position, colour and a four-component coordinate; stride
    // 36: position, normal, colour and a two-component coordinate.
    Mesh& narrow = MakeMesh(100, {0, 1, 2});
    // 100 vertices with four floats each; the four components make this layout 12 + 4 + 16 = 32
    // bytes wide.
    std::vector<float> uv4(400, 0.25f);
    narrow.SetUV(0, uv4.data(), 4, 100);
    Mesh& wide = MakeMesh(3, {0, 1, 2});
    const Vector3f normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // The normals bring the second layout to 12 + 12 + 4 + 8 = 36 bytes, a stride different from
    // the first, without which no padding would be needed.
    wide.SetNormals(normals, 3);
    std::vector<float> uv2(6, 0.5f);
    wide.SetUV(0, uv2.data(), 2, 3);

    ParticleSystemRenderer& first = RendererOf(MakeSystemWithParticles("Narrow", 1));
    ParticleSystemRenderer& second = RendererOf(MakeSystemWithParticles("Wide", 2));
    for (auto [renderer, mesh] : {std::pair{&first, &narrow}, std::pair{&second, &wide}})
    {
        renderer->GetSettings().m_RenderMode = kParticleRenderMesh;
        renderer->SetMeshReference(0, mesh);
        renderer->LoadMeshes();
    }
    Prepare({&first, &second}, MakeCamera());
    EXPECT_EQ(first.GetGeometryState().meshLayout.vertexStride, 32);
    EXPECT_EQ(second.GetGeometryState().meshLayout.vertexStride, 36);
    EXPECT_EQ(first.GetGeometryState().vertexByteOffset, 0u);
    EXPECT_EQ(second.GetGeometryState().vertexByteOffset, 3204u);
    EXPECT_EQ(second.GetGeometryState().indexByteOffset, 6u);
    // The second entry's first vertex lies where its offset says: the
    // particle at (0, 0, 10), mesh vertex 0 at the mesh origin.
    const std::vector<uint8_t>& bytes = m_Device->GetVertexBytes(second.GetGeometryState().chunk);
    // Makes sure that one whole vertex exists at the offset before the copy below reads from it.
    ASSERT_GE(bytes.size(), 3204u + 36u);
    Vector3f position;
    std::memcpy(&position, bytes.data() + 3204, sizeof(position));
    EXPECT_EQ(position, Vector3f(0.0f, 0.0f, 10.0f));
}

TEST_F(ParticleGeometryTest, GeometryIsReusedForTheSameViewAndRebuiltWhenTheCameraMoves)
{
    ParticleSystem& system = MakeSystemWithParticles("Reused", 1);
    ParticleSystemRenderer& renderer = RendererOf(system);
    Camera& camera = MakeCamera();
    Prepare({&renderer}, camera);
    // A copy of the handle, because the state is expected to hold a different chunk after the
    // second rebuild.
    const DynamicVBOChunkHandle chunk = renderer.GetGeometryState().chunk;

    // The particle moves, but the view is the same: nothing is rebuilt.
    system.GetParticles().position[0] = Vector3f(1.0f, 0.0f, 10.0f);
    Prepare({&renderer}, camera);
    EXPECT_EQ(renderer.GetGeometryState().chunk.m_ChunkID, chunk.m_ChunkID);
    // The old corner, 0 - 0.5, still stands in the chunk although the particle is now at x = 1. An
    // equal chunk ID alone would not show that the bytes were left as they were.
    EXPECT_EQ(VerticesAt(m_Device->GetVertexBytes(chunk), 0)[0].position.x, -0.5f);

    // Moving along z leaves x alone, so the new corner at 1 - 0.5 = 0.5 comes from the particle's
    // earlier move, picked up by the rebuild.
    camera.GetGameObject().QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, 1.0f));
    Prepare({&renderer}, camera);
    const DynamicVBOChunkHandle rebuilt = renderer.GetGeometryState().chunk;
    EXPECT_NE(rebuilt.m_ChunkID, chunk.m_ChunkID);
    EXPECT_EQ(VerticesAt(m_Device->GetVertexBytes(rebuilt), 0)[0].position.x, 0.5f);
}

// Sorting rearranges the storage itself, so the result is read back from the age array. Later
// particles are drawn over earlier ones: "oldest on top" ends with age 90, "youngest on top" with
// age 10.
TEST_F(ParticleGeometryTest, SortModesOrderTheStorage)
{
    ParticleSystem& system = MakeSystemWithParticles("Sorted", 3);
    ParticleStorage& storage = system.GetParticles();
    Matrix4x4f identity;
    identity.SetIdentity();
    struct Case
    {
        uint32_t mode;
        std::vector<float> ages, drawn;
    };
    const Case cases[] = {
        {kParticleSortOldestOnTop, {10, 90, 50}, {10, 50, 90}},
        {kParticleSortYoungestOnTop, {10, 90, 50}, {90, 50, 10}},
        // A mode without keys draws in storage order.
        {7, {10, 90, 50}, {10, 90, 50}},
    };
    for (const Case& c : cases)
    {
        // The ages are written again for each case, since the previous sort has left them in its
        // own order.
        for (size_t i = 0; i < 3; ++i)
            storage.age[i] = c.ages[i];
        SortParticles(identity, identity, storage, c.mode);
        EXPECT_EQ(std::vector<float>(storage.age.begin(), storage.age.end()), c.drawn) << c.mode;
    }

    // By distance: farthest first; the particle behind the camera (z > 0)
    // gets the smallest key and goes last. Ages mark the particles.
    const Vector3f positions[3] = {{0, 0, 5}, {0, 0, -2}, {0, 0, -20}};
    for (size_t i = 0; i < 3; ++i)
    {
        storage.position[i] = positions[i];
        storage.age[i] = static_cast<float>(i);
    }
    // With identity matrices a particle's z is its camera-space depth, and the view looks along
    // -z. The one at -20 (age 2) is farthest, then -2 (age 1), then 5 (age 0) behind the camera,
    // giving 2, 1, 0.
    SortParticles(identity, identity, storage, kParticleSortByDistance);
    EXPECT_EQ(std::vector<float>(storage.age.begin(), storage.age.end()), (std::vector<float>{2, 1, 0}));
}

// Sets up by hand what a scheduled job owns, then destroys the system before the job runs. The
// storage is reference counted, so whichever of the two lets go last frees it.
TEST_F(ParticleGeometryTest, AJobOutlivingItsSystemFreesTheSharedDataOnce)
{
    ParticleSystem& system = MakeSystemWithParticles("Doomed", 4);
    ParticleStorage* storage = &system.GetParticles();
    auto* job = NUVRA_NEW(ParticleGeometryJob, kMemTempJobAlloc)();
    job->storage = storage;
    job->modules = storage->GetSharedModules();
    // The job's own reference, taken while the system is still alive. Without it the destruction
    // below would release the storage the job points to.
    storage->AddReference();
    job->arrays.Allocate(4, false);

    DestroyGameObjectHierarchy(system.GetGameObject());
    // Only the job's reference is left; the modules live with it.
    EXPECT_EQ(storage->GetReferenceCount(), 1);
    ASSERT_NE(storage->GetSharedModules(), nullptr);
    // The job (without output) drops the last reference: storage, modules,
    // arrays and record are freed; the sanitizer build sees any second free.
    GeometryJobOutput none;
    // Execute takes over the job record and frees it, so neither job nor storage may be touched
    // after this call.
    ParticleGeometryJob::Execute(none, job);
}

TEST_F(ParticleGeometryTest, NormalDirectionBlendsCornerAndFacingNormals)
{
    ParticleSystemRenderer& renderer = RendererOf(MakeSystemWithParticles("Normals", 1));
    Camera& camera = MakeCamera();
    // 1: flat, the camera's backward axis in world space (-z for this camera).
    renderer.GetSettings().m_NormalDirection = 1.0f;
    Prepare({&renderer}, camera);
    const ParticleVertex* flat = VerticesAt(m_Device->GetVertexBytes(renderer.GetGeometryState().chunk), 0);
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_NEAR(flat[v].normal.x, 0.0f, 1e-6f);
        EXPECT_NEAR(flat[v].normal.y, 0.0f, 1e-6f);
        EXPECT_NEAR(flat[v].normal.z, -1.0f, 1e-6f);
    }
    // 0: bent out to the corners with weight 0.70710677, no facing part.
    renderer.GetSettings().m_NormalDirection = 0.0f;
    // The changed setting would not show under an unchanged view, because the geometry would be
    // reused. The small camera move forces the rebuild.
    camera.GetGameObject().QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, 0.5f));
    Prepare({&renderer}, camera);
    const ParticleVertex* bent = VerticesAt(m_Device->GetVertexBytes(renderer.GetGeometryState().chunk), 0);
    // The corner direction (-0.70710677, 0.70710677) times the weight 0.70710677 gives (-0.5,
    // 0.5); vertex 2 is its mirror image.
    EXPECT_NEAR(bent[0].normal.x, -0.5f, 1e-6f);
    EXPECT_NEAR(bent[0].normal.y, 0.5f, 1e-6f);
    EXPECT_NEAR(bent[2].normal.x, 0.5f, 1e-6f);
    EXPECT_NEAR(bent[2].normal.z, 0.0f, 1e-6f);
}

// A mode the generator doesn't know still fills the space reserved for its particles: 2 * 208
// bytes, with all four vertices of a quad at the particle's centre. The quads cover no area, and
// the chunk holds no unwritten positions.
TEST_F(ParticleGeometryTest, UnknownRenderModesWriteCollapsedQuads)
{
    ParticleSystemRenderer& renderer = RendererOf(MakeSystemWithParticles("Odd", 2));
    renderer.GetSettings().m_RenderMode = 9;
    Prepare({&renderer}, MakeCamera());
    const std::vector<uint8_t>& bytes = m_Device->GetVertexBytes(renderer.GetGeometryState().chunk);
    ASSERT_EQ(bytes.size(), 2u * 208u);
    const ParticleVertex* vertices = VerticesAt(bytes, 0);
    for (int v = 0; v < 8; ++v)
        EXPECT_EQ(vertices[v].position, Vector3f(0.0f, 0.0f, 10.0f)) << v;
}
} // namespace
} // namespace Nuvra::Testing
