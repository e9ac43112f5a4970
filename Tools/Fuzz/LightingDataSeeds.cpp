/*
 * Builds small lighting objects in memory and serializes them with the engine's own stream writer,
 * so the target's readers start from a layout they can follow. Three light probe variants and one
 * scene mapping all pass through the same helper, which returns the bytes as a plain vector. The
 * probe variants need the LightProbes class registered beforehand and are dropped otherwise, while
 * the mapping seed is added regardless.
 */
#include "Tools/Fuzz/LightingDataSeeds.h"

#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Support/LightProbeGrid.h"

#include <tuple>

namespace Nuvra::Fuzz
{
namespace
{
template <class Write> std::vector<uint8_t> Written(Write write)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    write(writer);
    // Finish comes before the copy below, which could otherwise miss data still held in the
    // writer's cache.
    writer.GetCachedWriter().Finish();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> ProbesSeed(int probesPerAxis, bool withOuterCell, bool withProbeSets)
{
    // ProduceObject is asked for this class by its ID further down, so stop early; the caller
    // takes an empty vector as no seed.
    if (!GetClassRegistry().IsClassRegistered(LightProbes::kClassID))
        return {};
    Testing::LightProbeGrid grid = Testing::MakeLightProbeGrid(probesPerAxis, 1.0f);
    if (withOuterCell)
    {
        // A quadratic outer cell over the grid's bottom face corner triangle.
        LightProbeTetrahedron outer;
        // With 2 probes per axis the triangle is probes 0, 1 and 2. An outer cell names just three
        // probes, so the fourth slot holds a negative value instead of an index.
        outer.m_Indices[0] = 0;
        outer.m_Indices[1] = 1;
        outer.m_Indices[2] = probesPerAxis;
        outer.m_Indices[3] = -2;
        outer.m_Matrix[10] = 1.0f;
        outer.m_Matrix[8] = 1.0f;
        for (Vector3f& ray : grid.m_HullRays)
            ray = Vector3f(0.0f, 0.0f, -1.0f);
        grid.m_Tetrahedra.push_back(outer);
        // Links are rebuilt after the push, because those made for the grid alone cannot lead to
        // the new cell.
        Testing::LinkLightProbeNeighbours(grid.m_Tetrahedra);
    }
    dynamic_array<SphericalHarmonicsL2> coefficients;
    coefficients.resize(grid.m_Positions.size());
    // The first coefficient carries the probe's own index, so probes can be told apart and
    // interpolation has varying values to blend.
    for (size_t i = 0; i < coefficients.size(); ++i)
        coefficients[i].m_Coefficients[0] = static_cast<float>(i);
    auto* probes = static_cast<LightProbes*>(ProduceObject(LightProbes::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    probes->SetData(grid.m_Positions, grid.m_Tetrahedra, grid.m_HullRays, coefficients);
    if (withProbeSets)
    {
        dynamic_array<LightProbeSetRecord> sets;
        LightProbeSetRecord record;
        record.m_Hash.m_Low = 0x1234;
        record.m_Size = 4;
        sets.push_back(record);
        // The record is reused, so the second set keeps the low hash half and the size of 4; the
        // high half and the offset are what change.
        record.m_Hash.m_High = 9;
        record.m_Offset = 4;
        sets.push_back(record);
        probes->SetProbeSets(sets);
    }
    std::vector<uint8_t> seed = Written([&](BinaryStreamWriter& writer) { probes->VirtualTransferWrite(writer); });
    DestroySingleObject(probes);
    return seed;
}

std::vector<uint8_t> MappingSeed()
{
    EnlightenSceneMapping mapping;
    // Records refer to each other by index and must agree: system 1 has the single renderer at
    // index 1 and atlas 1, and both of those name system 1 in return.
    for (uint32_t s = 0; s < 2; ++s)
    {
        EnlightenSystemInformation system;
        system.m_RendererIndex = s;
        system.m_RendererSize = 1;
        system.m_AtlasIndex = static_cast<int32_t>(s);
        system.m_InputSystemHash.m_Low = 100 + s;
        mapping.m_Systems.push_back(system);
        EnlightenRendererInformation renderer;
        renderer.m_SystemId = static_cast<int32_t>(s);
        mapping.m_Renderers.push_back(renderer);
        EnlightenSystemAtlasInformation atlas;
        atlas.m_FirstSystemId = static_cast<int32_t>(s);
        mapping.m_SystemAtlases.push_back(atlas);
    }
    mapping.m_Probesets.push_back(Hash128());
    EnlightenTerrainChunksInformation chunks;
    // Names the second of the two systems, the last valid index.
    chunks.m_FirstSystemId = 1;
    mapping.m_TerrainChunks.push_back(chunks);
    return Written([&](BinaryStreamWriter& writer) { mapping.Transfer(writer); });
}
} // namespace

std::vector<std::vector<uint8_t>> MakeLightingDataSeeds()
{
    std::vector<std::vector<uint8_t>> seeds;
    // Each tuple is probes per axis, outer cell, probe sets: a plain grid, the same size with both
    // extras, then a larger grid with sets only.
    for (const auto& [axis, outer, sets] : {std::tuple{2, false, false}, std::tuple{2, true, true}, std::tuple{3, false, true}})
    {
        std::vector<uint8_t> seed = ProbesSeed(axis, outer, sets);
        if (!seed.empty())
            seeds.push_back(std::move(seed));
    }
    seeds.push_back(MappingSeed());
    return seeds;
}
} // namespace Nuvra::Fuzz
