// The Mesh render mode: every particle drawn as a copy of one of up to four
// meshes. The main thread decides the vertex format and reserves room
// (PrepareMeshLayout); the job chooses each particle's mesh, writes its
// vertices and indices and lays out the chunk table in the order it writes,
// after its sort, so the draw always matches the data.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SharedMeshData.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Rendering/ParticleGeometry.h"
#include "Runtime/Particles/XorshiftRandom.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr uint32_t kMeshChoiceOffset = 1135456673u;
constexpr uint32_t kNormalsMask = 2;
// Bit numbers are channel numbers: 130 is 128 + 2, the tangent channel 7 together with the normal
// channel 1.
constexpr uint32_t kNormalsTangentsMask = 130;
constexpr int kTexCoordChannel0 = 3;
constexpr int kTangentChannel = 7;

// A float channel of the mesh (the only component format read here), else
// absent.
uint8_t FloatDimension(const VertexData& data, int channel)
{
    const ChannelInfo& info = data.GetChannel(channel);
    return info.m_Format == kChannelFormatFloat32 ? info.m_Dimension : 0;
}

// The first unit draw of the particle's mesh-choice stream picks among count
// meshes; the first interval that holds it wins.
uint32_t ChooseMesh(uint32_t seed, uint32_t count)
{
    if (count <= 1)
        return 0;
    // The choice depends on the particle's seed and the mesh count alone, so the reservation and
    // the writing job pick the same mesh even after sorting has moved the particle. The unsigned
    // subtraction wraps for small seeds.
    XorshiftRandom random(seed - kMeshChoiceOffset);
    const float r = random.GetFloat();
    const float step = 1.0f / static_cast<float>(count);
    for (uint32_t m = 0; m < count; ++m)
    {
        // With three meshes and r = 0.5, slot 0 covers 0 to 0.333 and slot 1 covers 0.333 to
        // 0.667, so slot 1 is taken.
        if (step * static_cast<float>(m) <= r && r <= step * static_cast<float>(m + 1))
            return m;
    }
    // An r that rounding leaves outside all the intervals falls back to the first mesh.
    return 0;
}

uint32_t VertexCountOf(const MeshParticleEntry& entry)
{
    return entry.meshData != nullptr ? entry.meshData->GetVertexCount() : 0;
}

// Chunk bookkeeping shared by the reservation walk and the writing job: a
// particle that would take the current chunk past its limit starts the
// next; the eighth entry closes the table.
struct ChunkWalk
{
    // Admit and Close append to this table; the caller advances vertices and indices itself after
    // each admitted particle.
    MeshParticleLayout& layout;
    uint32_t vertices = 0;   // before the current particle
    uint32_t indices = 0;
    uint32_t chunkStart = 0; // vertex where the current chunk began

    // False when the particle does not fit the table any more.
    bool Admit(uint32_t particle, uint32_t vertexCount)
    {
        // The left side is the size the chunk would reach. With 24-vertex meshes, 1365 particles
        // make 32760 vertices; one more would make 32784 and so opens the next chunk.
        if (vertices + vertexCount - chunkStart <= MeshParticleLayout::kMaxChunkVertices)
            return true;
        // Admit closes at most seven chunks, which keeps the eighth entry free for Close.
        if (layout.chunkCount == MeshParticleLayout::kMaxChunks - 1)
            return false;
        // The closed chunk ends before this particle, so its ends are the totals without it.
        layout.chunks[layout.chunkCount++] = MeshParticleChunk{particle, vertices, indices};
        chunkStart = vertices;
        return true;
    }
    void Close(uint32_t particleEnd)
    {
        // Also called when no particle was admitted, which gives one chunk whose ends are all 0.
        layout.chunks[layout.chunkCount++] = MeshParticleChunk{particleEnd, vertices, indices};
    }
};

uint32_t TrianglesIndexCount(const MeshParticleEntry& entry)
{
    // Drops an incomplete triangle at the end: 10 indices count as 9.
    return entry.indexCount / 3 * 3;
}
} // namespace

void PrepareMeshLayout(const ParticleSystemRenderer& renderer, MeshParticleLayout& layout, ParticleSystem& system)
{
    // The old contents are overwritten, not released, so a layout that still holds mesh references
    // must go through ReleaseMeshLayout first.
    layout = MeshParticleLayout();
    Mesh* meshes[MeshParticleLayout::kMaxMeshes] = {};
    for (int i = 0; i < MeshParticleLayout::kMaxMeshes; ++i)
    {
        Mesh* mesh = renderer.GetMeshSlot(i);
        // The first empty slot ends the list: a mesh in slot 2 behind an empty slot 1 is not used.
        // Entry i therefore always stands for slot i, which the GetMeshIndices call below relies
        // on.
        if (mesh == nullptr || mesh->GetVertexData().GetVertexCount() == 0)
            break;
        meshes[layout.meshCount++] = mesh;
    }
    // With meshCount at 0, ParticleGeometryJob::Execute takes the billboard path instead.
    if (layout.meshCount == 0)
        return;

    uint32_t texCoordCount = 0;
    for (uint32_t i = 0; i < layout.meshCount; ++i)
    {
        MeshParticleEntry& entry = layout.meshes[i];
        // This reference keeps the vertex data alive until ReleaseMeshLayout gives it back.
        entry.meshData = meshes[i]->AcquireSharedMeshData();
        const dynamic_array<uint16_t>& indices = renderer.GetMeshIndices(static_cast<int>(i));
        entry.indexCount = static_cast<uint32_t>(indices.size());
        // Borrowed from the renderer without a reference, so that array must not change or go away
        // before the job has written its indices.
        entry.indices = indices.data();
        const VertexData& data = entry.meshData->m_VertexData;
        for (int j = 0; j < 4; ++j)
        {
            entry.texCoordDimensions[j] = FloatDimension(data, kTexCoordChannel0 + j);
            // The count reaches up to the highest channel in use: a mesh with only texture channel
            // 2 gives 3, and channels 0 and 1 still take room in the output.
            if (entry.texCoordDimensions[j] != 0)
                texCoordCount = std::max<uint32_t>(texCoordCount, j + 1);
        }
        layout.largestVertexCount = std::max(layout.largestVertexCount, data.GetVertexCount());
    }
    layout.texCoordCount = static_cast<uint16_t>(texCoordCount);
    for (uint32_t j = 0; j < texCoordCount; ++j)
    {
        // Two components are the minimum because the texture sheet cell is applied to the first
        // two.
        uint8_t dimension = 2;
        for (uint32_t i = 0; i < layout.meshCount; ++i)
            dimension = std::max(dimension, layout.meshes[i].texCoordDimensions[j]);
        layout.outputTexCoordDimensions[j] = dimension;
    }

    // The reservation in storage order; the job lays out the table again in
    // its own writing order, within this reservation.
    const ParticleStorage& storage = system.GetParticles();
    const uint32_t particles = static_cast<uint32_t>(storage.GetCount());
    ChunkWalk walk{layout};
    uint32_t i = 0;
    for (; i < particles; ++i)
    {
        const MeshParticleEntry& entry = layout.meshes[ChooseMesh(storage.randomSeed[i], layout.meshCount)];
        const uint32_t vertexCount = VertexCountOf(entry);
        // The first particle that does not fit ends the walk, so later ones are left out even if
        // their mesh is smaller.
        if (!walk.Admit(i, vertexCount))
            break;
        walk.vertices += vertexCount;
        walk.indices += TrianglesIndexCount(entry);
    }
    // Here i is the number of admitted particles, and the closing entry carries the vertex and
    // index totals of the reservation.
    walk.Close(i);
    if (i < particles)
        WarningString("Mesh particle system has too many vertices - some particles will be ignored");

    // The first mesh alone decides whether normals and tangents are written, and tangents bring
    // normals with them. Other meshes that lack such a channel still get room for it in each
    // vertex.
    const VertexData& first = layout.meshes[0].meshData->m_VertexData;
    layout.normalTangentMask = FloatDimension(first, kTangentChannel) != 0 ? kNormalsTangentsMask
                               : FloatDimension(first, 1) != 0             ? kNormalsMask
                                                                           : 0;
    // (8 << n) − 8 sets n bits from bit 3 upward: two texture channels give 32 − 8 = 24, bits 3
    // and 4. The 5 adds position (bit 0) and color (bit 2), which are present in every layout.
    layout.channelMask = layout.normalTangentMask | ((8u << texCoordCount) - 8u) | 5u;

    // WriteMeshParticles writes by these offsets and takes for granted that the position is at 0
    // and the normal at 12. A change of order here needs the same change there.
    VertexChannelsLayout channels{};
    uint32_t offset = 0;
    channels.m_Channels[0] = {0, static_cast<uint8_t>(offset), kChannelFormatFloat32, 3};
    offset += 12;
    if ((layout.channelMask & kNormalsMask) != 0)
    {
        channels.m_Channels[1] = {0, static_cast<uint8_t>(offset), kChannelFormatFloat32, 3};
        offset += 12;
    }
    layout.colorOffset = static_cast<uint16_t>(offset);
    channels.m_Channels[2] = {0, static_cast<uint8_t>(offset), kChannelFormatUNorm8, 4};
    offset += 4;
    layout.texCoordOffset = static_cast<uint16_t>(offset);
    for (uint32_t j = 0; j < texCoordCount; ++j)
    {
        channels.m_Channels[kTexCoordChannel0 + j] = {0, static_cast<uint8_t>(offset), kChannelFormatFloat32,
                                                      layout.outputTexCoordDimensions[j]};
        offset += 4u * layout.outputTexCoordDimensions[j];
    }
    layout.tangentOffset = static_cast<uint16_t>(offset);
    if (layout.normalTangentMask == kNormalsTangentsMask)
    {
        channels.m_Channels[kTangentChannel] = {0, static_cast<uint8_t>(offset), kChannelFormatFloat32, 4};
        offset += 16;
    }
    // With normals, tangents and one two-component texture channel, color is at 24, texture at 28
    // and tangent at 36, and the stride is 52.
    layout.vertexStride = static_cast<uint16_t>(offset);
    // Without a device the rest of the layout is still complete, and only vertexFormat stays null.
    layout.vertexFormat = HasGfxDevice() ? GetGfxDevice().GetVertexDeclaration(channels) : nullptr;
}

void ReleaseMeshLayout(MeshParticleLayout& layout)
{
    // Visits all the entries, not just the first meshCount. Clearing each pointer keeps a second
    // call from releasing the same reference twice.
    for (MeshParticleEntry& entry : layout.meshes)
    {
        if (entry.meshData != nullptr)
            entry.meshData->Release(kMemVertexData);
        entry.meshData = nullptr;
    }
}

namespace
{
// Iterators over one mesh's channels. One that is never assigned has a null pointer, which
// WriteMeshParticles reads as an absent channel.
struct MeshSource
{
    StrideIterator<Vector3f> position, normal;
    StrideIterator<ColorRGBA32> color;
    StrideIterator<float> texCoords[4];
    StrideIterator<Vector4f> tangent;
};

MeshSource SourceOf(const MeshParticleEntry& entry)
{
    const VertexData& data = entry.meshData->m_VertexData;
    MeshSource source;
    // Vectors are read whole, so a channel with too few components is treated as absent rather
    // than read past its end.
    if (FloatDimension(data, 0) >= 3)
        source.position = data.MakeStrideIterator<Vector3f>(0);
    if (FloatDimension(data, 1) >= 3)
        source.normal = data.MakeStrideIterator<Vector3f>(1);
    if (data.GetChannel(2).m_Format == kChannelFormatUNorm8 && data.GetChannel(2).m_Dimension == 4)
        source.color = data.MakeStrideIterator<ColorRGBA32>(2);
    for (int j = 0; j < 4; ++j)
        if (entry.texCoordDimensions[j] != 0)
            source.texCoords[j] = data.MakeStrideIterator<float>(kTexCoordChannel0 + j);
    if (FloatDimension(data, kTangentChannel) >= 4)
        source.tangent = data.MakeStrideIterator<Vector4f>(kTangentChannel);
    return source;
}

uint8_t TintChannel(uint8_t particle, uint8_t mesh)
{
    // The + 1 lets a mesh value of 255 leave the particle's value unchanged: 200 · 256 >> 8 is
    // 200. A mesh value of 127 gives 200 · 128 >> 8 = 100, and 0 gives 0.
    return static_cast<uint8_t>((uint32_t{particle} * (uint32_t{mesh} + 1)) >> 8);
}

Quaternionf ParticleRotation(const ParticleStorage& storage, size_t i)
{
    // Three stored angles take precedence over a stored axis. In this case rotation is the z
    // angle; below it is the angle about the axis.
    if (storage.Has3DRotation())
        return EulerToQuaternion(Vector3f(storage.rotationX[i], storage.rotationY[i], storage.rotation[i]),
                                 kRotationOrderZXY);
    // The y axis stands in when no axis is stored or the stored one is too short to normalize.
    Vector3f axis(0.0f, 1.0f, 0.0f);
    if (storage.HasRotationAxis())
    {
        const Vector3f stored = storage.rotationAxis[i];
        const float length = Magnitude(stored);
        if (length > 1e-5f)
            axis = stored / length;
    }
    // A quaternion holds the half angle: a turn of π about y gives sin 1 and cos 0, so q is (0, 1,
    // 0, 0).
    const float half = storage.rotation[i] * 0.5f;
    const float s = std::sin(half);
    Quaternionf q;
    q.x = axis.x * s;
    q.y = axis.y * s;
    q.z = axis.z * s;
    q.w = std::cos(half);
    return q;
}
} // namespace

// Needs PrepareParticleRenderData to have run: it sorts the storage and fills the arrays, so index
// i means the same particle in both. Vertices and indices are written in one pass while the chunk
// table is built on the side and copied to drawLayout at the end.
void WriteMeshParticles(ParticleGeometryJob& job)
{
    const MeshParticleLayout& layout = job.meshLayout;
    const ParticleStorage& storage = *job.storage;
    const ParticleGeometryConstants& constants = job.constants;
    const ParticleRenderArrays& arrays = job.arrays;
    uint8_t* vertexOut = static_cast<uint8_t*>(job.output.m_VertexMemory);
    uint16_t* indexOut = static_cast<uint16_t*>(job.output.m_IndexMemory);
    // A separate table is used because job.meshLayout still holds the one from the reservation,
    // laid out in storage order before the sort.
    MeshParticleLayout table = MeshParticleLayout();
    ChunkWalk walk{table};
    if (layout.normalTangentMask != 0 && layout.normalTangentMask != kNormalsMask &&
        layout.normalTangentMask != kNormalsTangentsMask)
    {
        ErrorString("Invalid normalTangentMask");
        // Nothing has been written, so the draw table is emptied too.
        if (job.drawLayout != nullptr)
            job.drawLayout->chunkCount = 0;
        return;
    }

    MeshSource sources[MeshParticleLayout::kMaxMeshes];
    for (uint32_t m = 0; m < layout.meshCount; ++m)
        sources[m] = SourceOf(layout.meshes[m]);
    const bool hasFrames = constants.HasFrames() && arrays.frames != nullptr;
    const float invTilesX = constants.invTilesX, invTilesY = constants.invTilesY;
    // Keeps the modulo and the division by tilesX below from dividing by 0.
    const uint32_t tilesX = std::max<uint32_t>(constants.tilesX, 1);
    const Vector3f pivot = job.settings.m_Pivot;
    const Vector3f scale = constants.renderScale;
    const uint32_t stride = layout.vertexStride;
    const bool normals = (layout.normalTangentMask & kNormalsMask) != 0;
    const bool tangents = layout.normalTangentMask == kNormalsTangentsMask;

    const uint32_t particles = static_cast<uint32_t>(storage.GetCount());
    uint32_t i = 0;
    for (; i < particles; ++i)
    {
        const uint32_t m = ChooseMesh(storage.randomSeed[i], layout.meshCount);
        const MeshParticleEntry& entry = layout.meshes[m];
        const MeshSource& source = sources[m];
        const uint32_t vertexCount = VertexCountOf(entry);
        const uint32_t indexCount = TrianglesIndexCount(entry);
        // After the sort, chunks can split at other particles than in the reservation, so the
        // totals are tested again before anything is written. These tests come before Admit
        // because Admit may already close a chunk for the particle.
        if (walk.vertices + vertexCount > job.reservedVertices || walk.indices + indexCount > job.reservedIndices ||
            !walk.Admit(i, vertexCount))
            break;

        const float size = arrays.sizes[i];
        // The pivot counts in particle sizes, with y and z exchanged and z negated: pivot (0, 1,
        // 0) at size 2 gives the offset (0, 0, 2).
        const Vector3f pivotOffset(size * pivot.x, -size * pivot.z, size * pivot.y);
        Matrix4x4f rotation;
        rotation.SetTR(storage.position[i], ParticleRotation(storage, i));
        // Only this copy is scaled, for positions. The unscaled rotation is kept for normals and
        // tangents, whose length must not follow the particle's size.
        Matrix4x4f world = rotation;
        Vector3f columnScale = scale * size;
        if (!constants.localSimulation)
            columnScale = Vector3f(columnScale.x * scale.x, columnScale.y * scale.y, columnScale.z * scale.z);
        world.Scale(columnScale);

        const ColorRGBA32 tint = arrays.colors[i];
        float cellU = 0.0f, cellV = 0.0f, blend = 0.0f;
        if (hasFrames)
        {
            // The whole part selects the tile and the fraction the blend to the next. On a 4 × 4
            // sheet a frame value of 0.35 gives 5.6: tile 5, blend 0.6, column 1 and row 1, so
            // cellU is 0.25 and cellV is 1 − 0.25 − 0.25 = 0.5. Row 0 has the highest V.
            const float frames = arrays.frames[i] * constants.totalFrames;
            const uint32_t k = static_cast<uint32_t>(frames);
            blend = frames - static_cast<float>(k);
            cellU = invTilesX * static_cast<float>(k % tilesX);
            cellV = 1.0f - invTilesY - static_cast<float>(k / tilesX) * invTilesY;
        }

        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            uint8_t* out = vertexOut + size_t(walk.vertices + v) * stride;
            const Vector3f local = (source.position.GetPointer() != nullptr ? source.position[v] : Vector3f()) + pivotOffset;
            const Vector3f position = world.MultiplyPoint3(local);
            std::memcpy(out, &position, sizeof(position));
            if (normals)
            {
                const Vector3f normal =
                    source.normal.GetPointer() != nullptr ? rotation.MultiplyVector3(source.normal[v]) : Vector3f();
                std::memcpy(out + 12, &normal, sizeof(normal));
            }
            ColorRGBA32 color = tint;
            if (source.color.GetPointer() != nullptr)
            {
                const ColorRGBA32 mesh = source.color[v];
                color = ColorRGBA32(TintChannel(tint.r, mesh.r), TintChannel(tint.g, mesh.g),
                                    TintChannel(tint.b, mesh.b), TintChannel(tint.a, mesh.a));
            }
            std::memcpy(out + layout.colorOffset, &color, sizeof(color));
            float* uv = reinterpret_cast<float*>(out + layout.texCoordOffset);
            for (uint32_t j = 0; j < layout.texCoordCount; ++j)
            {
                const uint32_t outputDimension = layout.outputTexCoordDimensions[j];
                const uint32_t meshDimension = entry.texCoordDimensions[j];
                float values[4] = {};
                if (meshDimension != 0)
                {
                    // Components the mesh lacks stay 0, so a two-component channel fills a
                    // three-component output with a trailing 0.
                    const float* in = &source.texCoords[j][v];
                    for (uint32_t c = 0; c < meshDimension && c < 4; ++c)
                        values[c] = in[c];
                }
                if (hasFrames)
                {
                    // Shrinks the coordinate to one tile and moves it to the particle's cell: u =
                    // 0.5 on a sheet four tiles wide with cellU 0.25 becomes 0.375.
                    values[0] = invTilesX * values[0] + cellU;
                    values[1] = values[1] * invTilesY + cellV;
                    // Only a mesh channel with a third component receives the blend factor; the
                    // components after the last one set here are cleared.
                    if (meshDimension >= 3)
                        values[2] = blend;
                    for (uint32_t c = meshDimension >= 3 ? 3 : 2; c < 4; ++c)
                        values[c] = 0.0f;
                }
                std::memcpy(uv, values, outputDimension * sizeof(float));
                uv += outputDimension;
            }
            if (tangents)
            {
                Vector4f tangent;
                if (source.tangent.GetPointer() != nullptr)
                {
                    // Only x, y and z are a direction to rotate; w is carried over unchanged.
                    const Vector4f in = source.tangent[v];
                    const Vector3f turned = rotation.MultiplyVector3(Vector3f(in.x, in.y, in.z));
                    tangent = Vector4f(turned.x, turned.y, turned.z, in.w);
                }
                std::memcpy(out + layout.tangentOffset, &tangent, sizeof(tangent));
            }
        }
        // Indices count from the current chunk's first vertex.
        const uint32_t base = walk.vertices - walk.chunkStart;
        // With 24-vertex meshes the third particle of a chunk has base 48, so its mesh index 5 is
        // written as 53.
        for (uint32_t k = 0; k < indexCount; ++k)
            indexOut[walk.indices + k] = static_cast<uint16_t>(entry.indices[k] + base);
        // Advanced only now, since the vertex addresses and the index base above count from the
        // particle's first vertex.
        walk.vertices += vertexCount;
        walk.indices += indexCount;
    }
    // Closes the last chunk at i whether the loop ran out or stopped early, so particles that were
    // not written stay outside the table.
    walk.Close(i);
    if (job.drawLayout != nullptr)
    {
        // Only the table and its count are replaced; the other fields of drawLayout keep what they
        // held.
        std::memcpy(job.drawLayout->chunks, table.chunks, sizeof(table.chunks));
        job.drawLayout->chunkCount = table.chunkCount;
    }
}
} // namespace Nuvra
