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
    for (bool empty : {true, false})
    {
        Motivo::memory::ChainedAllocator allocator;
        Motivo::ControllerConstant* constant = empty ? NewBlobRecord<Motivo::ControllerConstant>(allocator)
                                                     : Testing::MakeSampleController(allocator);
        dynamic_array<uint8_t> bytes(kMemSerialization);
        MemoryCacheWriter provider(bytes);
        BinaryStreamWriter writer;
        writer.SetBlobAllocator(&allocator);
        writer.GetCachedWriter().Open(&provider);
        constant->Transfer(writer);
        writer.GetCachedWriter().Finish();
        seeds.emplace_back(bytes.begin(), bytes.end());
    }
    return seeds;
}
} // namespace Nuvra::Fuzz
