// Mesh particles: the chunk table that keeps indices below 32768, the eight
// chunk limit, mesh choice, pivots, sheet coordinates and colours, written
// by the job into plain memory.

#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/XorshiftRandom.h"
#include "Tests/Runtime/Particles/Rendering/ParticleRenderingTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Nuvra::Testing
{
namespace
{
// Index i is its corner (0 to 2) plus its triangle's number modulo 7. Three indices reach 2, six
// reach 3, and 21 or more reach 8, so the mesh must have more vertices than that.
std::vector<uint16_t> Triangles(uint32_t indexCount)
{
    std::vector<uint16_t> indices(indexCount);
    for (uint32_t i = 0; i < indexCount; ++i)
        indices[i] = static_cast<uint16_t>(i % 3 + i / 3 % 7);
    return indices;
}

// Runs layout and job directly, without a device: Write sizes plain buffers from the prepared
// layout, lets the job fill them and returns both tables for comparison.
class MeshParticleTest : public ParticleRendererTest
{
protected:
    // A Mesh-mode renderer on a system of count particles over the meshes.
    ParticleSystemRenderer& MakeMeshRenderer(size_t count, std::vector<Mesh*> meshes)
    {
        ParticleSystem& system = MakeSystemWithParticles("Meshes", count);
        ParticleSystemRenderer& renderer = RendererOf(system);
        renderer.GetSettings().m_RenderMode = kParticleRenderMesh;
        for (size_t i = 0; i < meshes.size(); ++i)
            renderer.SetMeshReference(static_cast<int>(i), meshes[i]);
        // Comes after the mode and the references are set, since it loads what they name.
        renderer.LoadMeshes();
        system.EnsureChannels();
        return renderer;
    }

    // What the job writes for the renderer: vertices, indices and the
    // table it lays out. frames < 0: no texture sheet.
    struct Written
    {
        // The preparation's table, which also gives the vertex stride and channel offsets.
        MeshParticleLayout layout;
        // The table the job lays out while it writes; it has to agree with what is in the buffers.
        MeshParticleLayout table;
        std::vector<uint8_t> vertices;
        std::vector<uint16_t> indices;
    };
    Written Write(ParticleSystemRenderer& renderer, float frame = -1.0f, uint16_t tiles = 1)
    {
        ParticleSystem& system = *renderer.GetParticleSystem();
        ParticleStorage& storage = system.GetParticles();
        Written written;
        PrepareMeshLayout(renderer, written.layout, system);
        // Chunk ends are running totals over the whole buffer, not sizes, so the last entry gives
        // the full number of vertices and indices. The layout must hold at least one chunk.
        const MeshParticleChunk& last = written.layout.chunks[written.layout.chunkCount - 1];
        written.vertices.assign(size_t(last.vertexEnd) * written.layout.vertexStride, 0);
        written.indices.assign(last.indexEnd, 0);

        ParticleGeometryJob job;
        job.storage = &storage;
        // A copy, so the job's layout and the returned one name the same meshes; the references
        // are released once, below.
        job.meshLayout = written.layout;
        job.settings = renderer.GetSettings();
        job.output.m_VertexMemory = written.vertices.data();
        job.output.m_IndexMemory = written.indices.data();
        // The limits match the buffers exactly; the job has no spare room to write into.
        job.reservedVertices = last.vertexEnd;
        job.reservedIndices = last.indexEnd;
        // With identity matrices, world, camera and particle space coincide, so the tests can
        // compare positions without a transform.
        for (Matrix4x4f* m : {&job.constants.worldToCamera, &job.constants.cameraToWorld,
                              &job.constants.particleToWorld, &job.constants.particleToCamera})
            m->SetIdentity();
        // The frames array is asked for when a sheet is used; without one its pointer is tested
        // before each write.
        job.arrays.Allocate(storage.GetCount(), frame >= 0.0f);
        for (size_t i = 0; i < storage.GetCount(); ++i)
        {
            job.arrays.colors[i] = storage.color[i];
            job.arrays.sizes[i] = storage.size[i];
            if (job.arrays.frames != nullptr)
                job.arrays.frames[i] = frame;
        }
        if (frame >= 0.0f)
        {
            job.constants.tilesX = tiles;
            // The flag shares the field with the row count: two tiles give 2 | kHasFramesBit, and
            // there are 2 x 2 = 4 frames in all.
            job.constants.tilesY = static_cast<uint16_t>(tiles | ParticleGeometryConstants::kHasFramesBit);
            job.constants.totalFrames = static_cast<float>(tiles * tiles);
            job.constants.invTilesX = job.constants.invTilesY = 1.0f / tiles;
        }
        job.drawLayout = &written.table;
        WriteMeshParticles(job);
        job.arrays.Free();
        // The job's copy holds the references the preparation took.
        ReleaseMeshLayout(job.meshLayout);
        return written;
    }

    Vector3f PositionAt(const Written& written, uint32_t vertex)
    {
        Vector3f position;
        // Position comes first in the vertex, as three floats. It is copied because the bytes
        // carry no promise of alignment for a Vector3f.
        std::memcpy(&position, written.vertices.data() + size_t(vertex) * written.layout.vertexStride, 12);
        return position;
    }
};

// Flattens the used chunks into triples of particle, vertex and index end, so tables compare as
// plain vectors and unused entries are ignored.
std::vector<uint32_t> TableOf(const MeshParticleLayout& layout)
{
    std::vector<uint32_t> table;
    for (uint32_t i = 0; i < layout.chunkCount; ++i)
        table.insert(table.end(), {layout.chunks[i].particleEnd, layout.chunks[i].vertexEnd, layout.chunks[i].indexEnd});
    return table;
}

TEST_F(MeshParticleTest, ChunksKeepEveryIndexBelow32768)
{
    struct Case
    {
        uint32_t vertices;
        size_t particles;
        std::vector<uint32_t> table;
    };
    // 100 particles of 24 vertices make 2400 and fit one chunk. With 1000 vertices a 33rd particle
    // would reach 33000, so a chunk closes at 32 particles, 32000 vertices and 32 x 36 = 1152
    // indices; the fourth holds the last 4.
    const Case cases[] = {
        {24, 100, {100, 2400, 3600}},
        {1000, 100, {32, 32000, 1152, 64, 64000, 2304, 96, 96000, 3456, 100, 100000, 3600}},
    };
    for (const Case& c : cases)
    {
        Mesh& mesh = MakeMesh(c.vertices, Triangles(36));
        ParticleSystemRenderer& renderer = MakeMeshRenderer(c.particles, {&mesh});
        const Written written = Write(renderer);
        EXPECT_EQ(TableOf(written.layout), c.table) << c.vertices;
        EXPECT_EQ(TableOf(written.table), c.table) << c.vertices;
        // Each particle's indices are the mesh's plus the vertices before it
        // in its chunk.
        const std::vector<uint16_t> mesh36 = Triangles(36);
        const uint32_t perChunk = c.vertices == 24 ? 100 : 32;
        for (size_t i : {size_t(0), size_t(1), c.particles - 1})
        {
            // The base starts again at zero in each chunk. Particle 99 of the 1000-vertex case is
            // number 3 in its chunk: base 3000, and mesh index 3 becomes 3003. The index buffer
            // itself runs on, hence i * 36.
            const uint32_t base = static_cast<uint32_t>(i % perChunk) * c.vertices;
            EXPECT_EQ(written.indices[i * 36 + 5], mesh36[5] + base) << c.vertices << " particle " << i;
        }
    }
}

TEST_F(MeshParticleTest, TheEighthChunkEntryEndsTheTableWithAWarning)
{
    // Six particles of 5000 vertices fill a chunk, as a seventh would reach 35000. Sixty particles
    // would need ten chunks; eight hold 48 of them, and the other 12 are not drawn.
    Mesh& mesh = MakeMesh(5000, Triangles(3));
    ParticleSystemRenderer& renderer = MakeMeshRenderer(60, {&mesh});
    // In place before Write, so it catches the warning.
    LogCapture log;
    const Written written = Write(renderer);
    ASSERT_EQ(written.layout.chunkCount, 8);
    EXPECT_EQ(written.layout.chunks[6].particleEnd, 42u);
    EXPECT_EQ(written.layout.chunks[7].particleEnd, 48u);
    EXPECT_EQ(written.layout.chunks[7].vertexEnd, 240000u);
    EXPECT_EQ(TableOf(written.table), TableOf(written.layout));
    const std::vector<LogCapture::Entry> entries = log.Entries();
    // Both the preparation and the job lay out a table, but the warning must come once.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "Mesh particle system has too many vertices - some particles will be ignored");
}

TEST_F(MeshParticleTest, EachParticleDrawsTheMeshItsSeedChooses)
{
    Mesh& three = MakeMesh(3, Triangles(3));
    Mesh& four = MakeMesh(4, Triangles(6));
    ParticleSystemRenderer& renderer = MakeMeshRenderer(50, {&three, &four});
    uint32_t expectedVertices = 0;
    for (uint32_t seed = 0; seed < 50; ++seed)
    {
        // The draw must match the job's own, offset included. The unsigned subtraction wraps round
        // for these small seeds: 0 gives 3159510623. A draw up to 0.5 takes the first mesh, a
        // higher one the second.
        XorshiftRandom random(seed - 1135456673u);
        expectedVertices += random.GetFloat() <= 0.5f ? 3 : 4;
    }
    const Written written = Write(renderer);
    // Fifty particles have 150 to 200 vertices, so a single chunk holds the whole total.
    EXPECT_EQ(written.table.chunks[0].vertexEnd, expectedVertices);
    EXPECT_EQ(written.layout.chunks[0].vertexEnd, expectedVertices);
}

TEST_F(MeshParticleTest, SortedParticlesGetChunksInTheOrderTheyAreWritten)
{
    // Two meshes of 20000 and 100 vertices: how many fit a chunk depends on
    // the order; the job's table follows what it wrote.
    Mesh& big = MakeMesh(20000, Triangles(3));
    Mesh& small = MakeMesh(100, Triangles(3));
    ParticleSystemRenderer& renderer = MakeMeshRenderer(12, {&big, &small});
    ParticleStorage& storage = renderer.GetParticleSystem()->GetParticles();
    for (size_t i = 0; i < 12; ++i)
        storage.age[i] = static_cast<float>((i * 7) % 12);
    Matrix4x4f identity;
    identity.SetIdentity();
    // Sorting moves the particles in the storage, seeds included, so index i below is the written
    // order.
    SortParticles(identity, identity, storage, kParticleSortYoungestOnTop);
    const Written written = Write(renderer);
    // Walk the written order: every chunk holds at most 32767 vertices and
    // the last entry covers every particle written.
    uint32_t start = 0;
    for (uint32_t k = 0; k < written.table.chunkCount; ++k)
    {
        // Two big meshes would make 40000, so a chunk can hold one at most, with small ones around
        // it.
        EXPECT_LE(written.table.chunks[k].vertexEnd - start, 32767u);
        start = written.table.chunks[k].vertexEnd;
    }
    uint32_t vertices = 0;
    // Runs to the last entry's particle end, not to 12, so the sum still holds if the table ended
    // early.
    for (size_t i = 0; i < written.table.chunks[written.table.chunkCount - 1].particleEnd; ++i)
    {
        XorshiftRandom random(storage.randomSeed[i] - 1135456673u);
        vertices += random.GetFloat() <= 0.5f ? 20000 : 100;
    }
    EXPECT_EQ(written.table.chunks[written.table.chunkCount - 1].vertexEnd, vertices);
}

TEST_F(MeshParticleTest, PivotSheetAndColourShapeEachVertex)
{
    Mesh& mesh = MakeMesh(1, {0, 0, 0});
    // The third component, 9, must not survive: the sheet's blend takes its place.
    const float uv[3] = {0.5f, 0.25f, 9.0f};
    mesh.SetUV(0, uv, 3, 1);
    const ColorRGBA32 meshColor(255, 255, 255, 128);
    mesh.SetColors32(&meshColor, 1);
    ParticleSystemRenderer& renderer = MakeMeshRenderer(1, {&mesh});
    renderer.GetSettings().m_Pivot = Vector3f(1, 2, 3);
    ParticleStorage& storage = renderer.GetParticleSystem()->GetParticles();
    storage.size[0] = 2.0f;
    storage.position[0] = Vector3f(0, 0, 0);
    storage.color[0] = ColorRGBA32(255, 128, 0, 255);

    const Written written = Write(renderer, 0.6f, 2);
    // Pivot (1, 2, 3) becomes (2, -6, 4) in mesh space, then the size 2.
    EXPECT_EQ(PositionAt(written, 0), Vector3f(4, -12, 8));
    ColorRGBA32 color;
    std::memcpy(&color, written.vertices.data() + written.layout.colorOffset, 4);
    // The colours are multiplied channel by channel: the white mesh keeps the particle's red,
    // green and blue, and 255 with 128 gives alpha 128.
    EXPECT_EQ(color.GetUInt32(), ColorRGBA32(255, 128, 0, 128).GetUInt32());
    // Frame 0.6 of 2 x 2: F = 2.4, cell 2 (column 0, row 1).
    ASSERT_EQ(written.layout.outputTexCoordDimensions[0], 3);
    float coordinates[3];
    std::memcpy(coordinates, written.vertices.data() + written.layout.texCoordOffset, 12);
    // Column 0 halves 0.5 to 0.25. Rows count from the top, so row 1 is the lower half and 0.25
    // becomes 0.125; row 0 would have given 0.625.
    EXPECT_FLOAT_EQ(coordinates[0], 0.25f);
    EXPECT_FLOAT_EQ(coordinates[1], 0.125f);
    // The blend towards the next cell is what is left of 2.4 after cell 2. The subtraction loses a
    // few bits, hence the tolerance.
    EXPECT_NEAR(coordinates[2], 0.4f, 1e-6f);
}
} // namespace
} // namespace Nuvra::Testing
