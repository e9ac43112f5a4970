// Fuzz target: read the input as a stored LightProbes asset through the
// stream reader, the byte-swapped reader and the guided reader, run its
// after-load check and interpolate at positions inside, on and outside the
// probes from hints in and out of range; then read the same bytes as a
// stored realtime GI scene mapping and merge, look up and remove its
// records. Any input must end in probes whose cells index only existing
// probes, rays and cells (or none), and in lookups that stay inside the
// mapping's lists, never in a crash or undefined behaviour.

#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
using namespace Nuvra;

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void RegisterLightProbesClass()
{
    GetClassRegistry().SetClassRegistrationCallback(LightProbes::kClassID, &LightProbes::RegisterClass, nullptr,
                                                    nullptr, nullptr);
}

LightProbes* NewProbes()
{
    return static_cast<LightProbes*>(ProduceObject(LightProbes::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

void Exercise(LightProbes& probes)
{
    probes.AwakeAfterLoad(kAwakeLoadedFromFile);
    const int32_t probeCount = probes.GetProbeCount();
    const int32_t cellCount = probes.GetTetrahedraCount();
    for (const LightProbeTetrahedron& cell : probes.GetTetrahedra())
    {
        for (int k = 0; k < (cell.IsOuter() ? 3 : 4); ++k)
            if (cell.m_Indices[k] < 0 || cell.m_Indices[k] >= probeCount)
                Fail("a cell naming a missing probe survived the load check");
        for (int k = 0; k < 4; ++k)
            if (cell.m_Neighbors[k] < 0 || cell.m_Neighbors[k] >= cellCount)
                Fail("a cell naming a missing neighbour survived the load check");
    }
    Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(0.3f, 0.2f, 0.1f), Vector3f(-50, 7, 3), Vector3f(1e6f, -1e6f, 2)};
    if (probeCount > 0)
        positions[0] = probes.GetPositions()[0];
    const int32_t hints[3] = {-1, cellCount / 2, cellCount + 3};
    SphericalHarmonicsL2 sh;
    for (const Vector3f& position : positions)
        for (int32_t hint : hints)
        {
            Vector4f weights;
            float t = 0.0f;
            int32_t walked = hint;
            probes.Interpolate(position, walked, weights, t, sh, 0.5f);
            if (walked >= cellCount || (cellCount > 0 && walked < 0))
                Fail("the walk ended outside the cells");
        }
    probes.RebuildProbeSetIndex();
    probes.FindProbeSetOffset(Hash128());
    probes.GetProbeCoefficients(probeCount, sh, 1.0f);
}

template <class Reader> void ReadProbes(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    MemoryCacheReader provider(bytes);
    Reader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    LightProbes* probes = NewProbes();
    if constexpr (Reader::kSwapsBytes)
        probes->VirtualTransferReadSwapped(reader);
    else
        probes->VirtualTransferRead(reader);
    reader.GetCachedReader().Close();
    Exercise(*probes);
    DestroySingleObject(probes);
}

const TypeTree& CurrentTree()
{
    static const TypeTree s_Tree = []
    {
        TypeTree tree;
        LightProbes* probes = NewProbes();
        TypeTreeGenerator generator(tree, kTransferNoFlags);
        probes->VirtualTransferTypeTree(generator);
        DestroySingleObject(probes);
        return tree;
    }();
    return s_Tree;
}

void ReadProbesGuided(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    MemoryCacheReader provider(bytes);
    TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, CurrentTree().Root(), 0, bytes.size());
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    LightProbes* probes = NewProbes();
    probes->VirtualTransferGuidedRead(reader);
    reader.GetCachedReader().Close();
    Exercise(*probes);
    DestroySingleObject(probes);
}

void ReadMapping(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data, data + size);
    MemoryCacheReader provider(bytes);
    BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    EnlightenSceneMapping loaded;
    loaded.Transfer(reader);
    reader.GetCachedReader().Close();

    // Two scenes of the same records merged, then looked up and split.
    EnlightenSceneMapping combined;
    combined.AddScene(1, loaded);
    combined.AddScene(2, loaded);
    for (int32_t system = -1; system <= static_cast<int32_t>(combined.m_Systems.size()); ++system)
    {
        combined.GetFirstRendererOfSystem(system);
        combined.GetRendererCountOfSystem(system);
        if (system >= 0 && system < static_cast<int32_t>(combined.m_Systems.size()))
            combined.GetAtlasOfSystem(&combined.m_Systems[static_cast<size_t>(system)]);
    }
    for (const EnlightenRendererInformation& renderer : loaded.m_Renderers)
        combined.GetInputSystemHashOfRenderer(renderer.m_Renderer.GetInstanceID());
    combined.RemoveScene(combined.FindSceneRange(1));
    combined.RemoveScene(combined.FindSceneRange(2));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Nuvra::Fuzz::StartFuzzRuntime(*argc, *argv, &RegisterLightProbesClass);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadProbes<BinaryStreamReader>(data, size);
    ReadProbes<SwappedBinaryStreamReader>(data, size);
    ReadProbesGuided(data, size);
    ReadMapping(data, size);
    return 0;
}
