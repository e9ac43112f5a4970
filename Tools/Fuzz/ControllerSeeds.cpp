/*
 * Builds controller records in memory and serialises each through its own Transfer into a byte
 * array, one per seed. Every round makes a new allocator and record, so changing the sample for
 * one seed leaves the others alone. The seeds come back in the order of the loop's list.
 */
#include "Tools/Fuzz/ControllerSeeds.h"

#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Tests/Support/ControllerFixtures.h"

namespace Nuvra::Fuzz
{
std::vector<std::vector<uint8_t>> MakeControllerSeeds()
{
    std::vector<std::vector<uint8_t>> seeds;
    enum Seed
    {
        kEmpty,
        kSample,
        // The sample whose 1D root lists its two children eight times each,
        // with a threshold for every entry: refused by the check, since the
        // evaluation keeps one weight per node.
        kRepeatedChildren,
    };
    for (Seed seed : {kEmpty, kSample, kRepeatedChildren})
    {
        Motivo::memory::ChainedAllocator allocator;
        Motivo::ControllerConstant* constant = seed == kEmpty ? NewBlobRecord<Motivo::ControllerConstant>(allocator)
                                                              : Testing::MakeSampleController(allocator);
        if (seed == kRepeatedChildren)
        {
            Motivo::BlendTreeNodeConstant& root =
                *constant->m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantArray[0]->m_NodeArray[0];
            // Both lists get 16 entries, so the last child, at index 15, still has its threshold,
            // 15.0, and the repeated children are the only change to the sample.
            Testing::FillArray(root.m_ChildIndices,
                               {1u, 2u, 1u, 2u, 1u, 2u, 1u, 2u, 1u, 2u, 1u, 2u, 1u, 2u, 1u, 2u}, allocator);
            Testing::FillArray(root.m_Blend1dData->m_ChildThresholdArray,
                               {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 13.0f,
                                14.0f, 15.0f},
                               allocator);
        }
        dynamic_array<uint8_t> bytes(kMemSerialization);
        MemoryCacheWriter provider(bytes);
        BinaryStreamWriter writer;
        writer.SetBlobAllocator(&allocator);
        writer.GetCachedWriter().Open(&provider);
        constant->Transfer(writer);
        // Finish comes before the copy, so that bytes still held by the cached writer are in the
        // array when the seed is taken.
        writer.GetCachedWriter().Finish();
        seeds.emplace_back(bytes.begin(), bytes.end());
    }
    return seeds;
}
} // namespace Nuvra::Fuzz
