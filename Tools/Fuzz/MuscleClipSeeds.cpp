/*
 * Serializes a clip and curve pair twice, first as default-constructed and then filled from the
 * shared test fixtures, and returns the two byte streams in that order.
 */
#include "Tools/Fuzz/MuscleClipSeeds.h"

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Tests/Support/MuscleClipFixtures.h"

namespace Nuvra::Fuzz
{
std::vector<std::vector<uint8_t>> MakeMuscleClipSeeds()
{
    std::vector<std::vector<uint8_t>> seeds;
    for (bool empty : {true, false})
    {
        // Declared before the sample, so the memory behind the clip link outlives it; each pass
        // starts with a fresh allocator.
        Motivo::memory::ChainedAllocator allocator;
        Testing::ClipAndCurve sample;
        if (!empty)
        {
            sample.m_Clip.Set(Testing::MakeSampleMuscleClip(allocator));
            sample.m_Curve = Testing::MakeSampleCompressedCurve();
        }
        dynamic_array<uint8_t> bytes(kMemSerialization);
        MemoryCacheWriter provider(bytes);
        BinaryStreamWriter writer;
        writer.SetBlobAllocator(&allocator);
        writer.GetCachedWriter().Open(&provider);
        sample.Transfer(writer);
        // The writer is finished before the bytes are copied into the seed.
        writer.GetCachedWriter().Finish();
        seeds.emplace_back(bytes.begin(), bytes.end());
    }
    return seeds;
}
} // namespace Nuvra::Fuzz
