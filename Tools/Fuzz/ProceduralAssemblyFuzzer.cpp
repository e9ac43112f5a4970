// Fuzz target: the input as a packed procedural description pushed into
// the procedural kit's linker; what is accepted is linked, made into an
// engine handle and a few of its outputs generated at a small size. The
// same bytes are then handed to the engine as a linked block (blocks come
// back from a cache on disk). Any input must end in a code or in images of
// exactly the size they claim, never in a crash or a read past its end.

#include "Platform/ProceduralKit/KitEngine.h"
#include "Platform/ProceduralKit/KitLinker.h"
#include "Platform/ProceduralKit/KitPVRTCEncoder.h"
#include "Platform/ProceduralKit/KitPackedGraphs.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
using namespace Nuvra::ProceduralKit;

// Generating every output of a large input at full size would only measure
// the generator; a few small ones reach every node kind.
constexpr size_t kMaxComputedOutputs = 8;
constexpr int32_t kFuzzSizeLog2 = 2;

void* Allocate(size_t bytes, size_t alignment, void*)
{
    return std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment + alignment);
}

void Deliver(const KitOutputImage& image, void*)
{
    size_t expected = 0;
    int32_t w = image.m_Width, h = image.m_Height;
    for (int32_t mip = 0; mip < image.m_MipCount; ++mip, w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1)
        expected += image.m_Format == kKitFormatPVRTC4 ? PVRTC4DataSize(w, h) : size_t(w) * size_t(h) * 4;
    if (expected != image.m_ByteCount || image.m_Pixels == nullptr)
    {
        std::fprintf(stderr, "procedural output of %zu bytes where its size says %zu\n", image.m_ByteCount, expected);
        std::abort();
    }
    std::free(image.m_Pixels);
}

void GenerateFromBlock(EngineContext* engineContext, const void* block, size_t size)
{
    EngineHandle* engine = nullptr;
    if (substanceHandleInit(&engine, engineContext, block, size, nullptr) != kKitOk)
        return;
    SubstanceInputDesc desc{};
    for (uint32_t i = 0; GetInputDesc(engine, i, &desc) == kKitOk; ++i)
        if (std::strcmp(desc.m_Identifier, kOutputSizeIdentifier) == 0)
        {
            const int32_t small[4] = {kFuzzSizeLog2, kFuzzSizeLog2, 0, 0};
            PushInput(engine, kPushInputValue, i, desc.m_Type, small, nullptr);
        }
    ReleaseEngineHandle(engine);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EngineContext* engineContext = nullptr;
    if (CreateEngineContext(&engineContext, EngineCallbacks{nullptr, &Allocate, &Deliver}) != kKitOk)
        std::abort();

    LinkerContext* context = nullptr;
    LinkerHandle* linker = nullptr;
    CreateLinkerContext(&context, 0x10001, kKitVersion);
    CreateLinkerHandle(&linker, context);
    std::vector<PackedGraph> graphs;
    const int32_t read = ReadPackedGraphs(data, size, PackedKind::Assembly, graphs);
    const int32_t pushed = substanceLinkerHandlePushAssemblyMemory(linker, data, size);
    if (read != pushed)
    {
        std::fprintf(stderr, "push answered %d where the reader answered %d\n", pushed, read);
        std::abort();
    }
    const void* block = nullptr;
    size_t blockSize = 0;
    if (pushed == kKitOk)
    {
        // Small constant sizes keep generation quick; the second push
        // exercises renumbering.
        for (const PackedGraph& graph : graphs)
            if (const int32_t i = FindInput(graph, kOutputSizeIdentifier); i >= 0)
            {
                const int32_t small[4] = {kFuzzSizeLog2, kFuzzSizeLog2, 0, 0};
                SetConstant(linker, graph.m_Inputs[size_t(i)].m_Uid, small);
            }
        substanceLinkerHandlePushAssemblyMemory(linker, data, size);
        if (substanceLinkerHandleLink(linker, &block, &blockSize) == kKitOk)
        {
            EngineHandle* engine = nullptr;
            if (substanceHandleInit(&engine, engineContext, block, blockSize, nullptr) != kKitOk)
            {
                std::fprintf(stderr, "a linked block the engine refuses\n");
                std::abort();
            }
            std::vector<uint32_t> uids;
            for (const PackedGraph& graph : graphs)
                for (const PackedProgram& program : graph.m_Programs)
                    if (uids.size() < kMaxComputedOutputs && FindInput(graph, kOutputSizeIdentifier) >= 0)
                        uids.push_back(program.m_Uid);
            PushOutputs(engine, kPushOutputsRequest, uids.data(), uint32_t(uids.size()), 0);
            Compute(engine, 0);
            EndPass(engine);
            ReleaseEngineHandle(engine);
        }
    }
    ReleaseLinkerHandle(linker);
    ReleaseLinkerContext(context);

    GenerateFromBlock(engineContext, data, size);
    ReleaseEngineContext(engineContext);
    return 0;
}
