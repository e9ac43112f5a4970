/*
 * Turns a linked block into a handle that holds its graphs, then computes requested exports one at
 * a time on the caller's thread. Input values and pushed images live in per-graph copies beside
 * the graphs, and generation reads those copies, so a pushed value stays in force until it is
 * replaced. Requests are queued by UID, drained by the compute call and dropped at the end of a
 * pass. The handle keeps a plain pointer to its context, so the context has to outlive every
 * compute made through it.
 */
#include "Platform/ProceduralKit/KitEngine.h"

#include "Platform/ProceduralKit/KitFailureHooks.h"
#include "Platform/ProceduralKit/KitGenerator.h"
#include "Platform/ProceduralKit/KitPackedGraphs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Nuvra::ProceduralKit
{
namespace
{
// Passed to the allocation callback with each image's byte count.
constexpr size_t kImageAlignment = 32;
constexpr int32_t kMaxImageSide = 1 << kMaxOutputSizeLog2;

// Position of one described input; it indexes m_Graphs, m_Values and m_Images alike.
struct InputSlot
{
    size_t m_Graph;
    size_t m_Input;
};
} // namespace

class EngineContext
{
public:
    EngineCallbacks m_Callbacks{};
};

// m_Graphs, m_Values and m_Images run in parallel and are sized once in substanceHandleInit, so
// slots and UIDs checked later stay valid for the handle's life.
class EngineHandle
{
public:
    EngineContext* m_Context = nullptr;
    std::vector<PackedGraph> m_Graphs;
    // Per graph: current input values and pushed images, indexed like its inputs.
    std::vector<std::vector<PackedInput>> m_Values;
    std::vector<std::vector<KitImage>> m_Images;
    // The inputs that are not constants, in the order descriptors number them.
    std::vector<InputSlot> m_Described;
    // Requested export UIDs, in request order, each once.
    std::vector<uint32_t> m_Pending;
    SubstanceHardwareResources m_Resources{};

    // Searches graphs in order, so a UID found in two graphs resolves to the first. On a miss,
    // graph equals the graph count and out is left untouched.
    bool FindExport(uint32_t uid, size_t& graph, const PackedExport*& out) const
    {
        for (graph = 0; graph < m_Graphs.size(); ++graph)
            for (const PackedExport& e : m_Graphs[graph].m_Exports)
                if (e.m_Uid == uid)
                {
                    out = &e;
                    return true;
                }
        return false;
    }
};

int32_t CreateEngineContext(EngineContext** context, const EngineCallbacks& callbacks)
{
    if (const int32_t code = InjectedFailure("CreateEngineContext"))
        return code;
    // The user pointer is not checked, as it is only handed back to the callbacks.
    if (context == nullptr || callbacks.m_Allocate == nullptr || callbacks.m_Deliver == nullptr)
        return kKitErrorInvalidArgument;
    *context = new EngineContext();
    (*context)->m_Callbacks = callbacks;
    return kKitOk;
}

void ReleaseEngineContext(EngineContext* context)
{
    delete context;
}

int32_t substanceHandleInit(EngineHandle** handle, EngineContext* context, const void* block, size_t size, void*)
{
    if (const int32_t code = InjectedFailure("substanceHandleInit"))
        return code;
    // Every argument is checked before *handle is written; from there on a block that cannot be
    // read leaves it null.
    if (handle == nullptr || context == nullptr)
        return kKitErrorInvalidArgument;
    *handle = nullptr;
    // Read into a local first, so a rejected block returns before any handle has been allocated.
    std::vector<PackedGraph> graphs;
    if (const int32_t code = ReadPackedGraphs(block, size, PackedKind::Linked, graphs))
        return code;
    EngineHandle* made = new EngineHandle();
    made->m_Context = context;
    made->m_Graphs = std::move(graphs);
    for (size_t g = 0; g < made->m_Graphs.size(); ++g)
    {
        const PackedGraph& graph = made->m_Graphs[g];
        // Copies the block's own inputs as starting values, so an input never pushed keeps the
        // value it came with.
        made->m_Values.push_back(graph.m_Inputs);
        made->m_Images.emplace_back(graph.m_Inputs.size());
        // Numbering runs on across graphs and skips constants. If graph 0 has inputs A, constant B
        // and C, and graph 1 has D, then index 0 is {0,0}, 1 is {0,2} and 2 is {1,0}.
        for (size_t i = 0; i < graph.m_Inputs.size(); ++i)
            if (!graph.m_Inputs[i].m_Constant)
                made->m_Described.push_back({g, i});
    }
    *handle = made;
    return kKitOk;
}

int32_t GetInputDesc(EngineHandle* handle, uint32_t index, SubstanceInputDesc* desc)
{
    if (const int32_t code = InjectedFailure("GetInputDesc"))
        return code;
    if (handle == nullptr || desc == nullptr)
        return kKitErrorInvalidArgument;
    if (index >= handle->m_Described.size())
        return kKitErrorUnknownInput;
    const InputSlot slot = handle->m_Described[index];
    const PackedInput& input = handle->m_Graphs[slot.m_Graph].m_Inputs[slot.m_Input];
    desc->m_Uid = input.m_Uid;
    desc->m_Type = input.m_Type;
    // Points into the handle's own string, so it must not be used after the handle is released.
    desc->m_Identifier = input.m_Identifier.c_str();
    return kKitOk;
}

int32_t PushInput(EngineHandle* handle, uint32_t flags, uint32_t index, uint32_t type, const void* value, void*)
{
    if (const int32_t code = InjectedFailure("PushInput"))
        return code;
    if (handle == nullptr || (flags != kPushInputValue && flags != kPushInputHint))
        return kKitErrorInvalidArgument;
    if (index >= handle->m_Described.size())
        return kKitErrorUnknownInput;
    const InputSlot slot = handle->m_Described[index];
    PackedInput& current = handle->m_Values[slot.m_Graph][slot.m_Input];
    // Tested before the hint returns, so a hint with the wrong type is refused too.
    if (type != current.m_Type)
        return kKitErrorTypeMismatch;
    // A hint says the input will change soon; generation here has nothing
    // to prepare for it.
    if (flags == kPushInputHint)
        return kKitOk;
    if (value == nullptr)
        return kKitErrorInvalidArgument;
    if (type == kKitImage)
    {
        const KitImageInput& image = *static_cast<const KitImageInput*>(value);
        if (image.m_Pixels == nullptr || image.m_Width <= 0 || image.m_Height <= 0 || image.m_Width > kMaxImageSide ||
            image.m_Height > kMaxImageSide || image.m_RowBytes < image.m_Width * 4)
            return kKitErrorInvalidValue;
        KitImage& stored = handle->m_Images[slot.m_Graph][slot.m_Input];
        stored.m_Width = image.m_Width;
        stored.m_Height = image.m_Height;
        stored.m_Pixels.resize(size_t(image.m_Width) * size_t(image.m_Height) * 4);
        // Copies row by row to drop source padding: with width 3 and 16 bytes per row, 12 bytes
        // are taken from each row and stored back to back.
        for (int32_t y = 0; y < image.m_Height; ++y)
            std::memcpy(&stored.m_Pixels[size_t(y) * size_t(image.m_Width) * 4],
                        image.m_Pixels + size_t(y) * size_t(image.m_RowBytes), size_t(image.m_Width) * 4);
        return kKitOk;
    }
    // Checked in a local copy, so a refused value leaves the previous one in force. The caller's
    // memory must hold all of m_Words, whatever the type.
    PackedValue next;
    std::memcpy(next.m_Words, value, sizeof(next.m_Words));
    if (!IsIntegerValueType(type))
    {
        for (float f : next.m_Floats)
            if (!std::isfinite(f))
                return kKitErrorInvalidValue;
    }
    else if (current.m_Identifier == kOutputSizeIdentifier)
    {
        // Only the first two components are bounded, each from 0 to kMaxOutputSizeLog2 inclusive.
        for (int c = 0; c < 2; ++c)
            if (next.m_Integers[c] < 0 || next.m_Integers[c] > int32_t(kMaxOutputSizeLog2))
                return kKitErrorInvalidValue;
    }
    current.m_Value = next;
    return kKitOk;
}

int32_t PushOutputs(EngineHandle* handle, uint32_t flags, const uint32_t* uids, uint32_t count, uint32_t)
{
    if (const int32_t code = InjectedFailure("PushOutputs"))
        return code;
    if (handle == nullptr || (flags != kPushOutputsRequest && flags != kPushOutputsHint) || (uids == nullptr && count != 0))
        return kKitErrorInvalidArgument;
    // All UIDs are checked before any is queued, so one unknown UID leaves the pending list as it
    // was.
    size_t graph = 0;
    const PackedExport* e = nullptr;
    for (uint32_t i = 0; i < count; ++i)
        if (!handle->FindExport(uids[i], graph, e))
            return kKitErrorUnknownUid;
    if (flags == kPushOutputsHint)
        return kKitOk;
    // With 9 already pending, a request for 7, 7, 9 leaves 9, 7.
    for (uint32_t i = 0; i < count; ++i)
        if (std::find(handle->m_Pending.begin(), handle->m_Pending.end(), uids[i]) == handle->m_Pending.end())
            handle->m_Pending.push_back(uids[i]);
    return kKitOk;
}

int32_t Compute(EngineHandle* handle, uint32_t flags)
{
    if (const int32_t code = InjectedFailure("Compute"))
        return code;
    if (handle == nullptr || flags != 0)
        return kKitErrorInvalidArgument;
    const EngineCallbacks& callbacks = handle->m_Context->m_Callbacks;
    std::vector<uint32_t> pending;
    // Empties the handle's list up front, so a second Compute without new requests delivers
    // nothing.
    pending.swap(handle->m_Pending);
    for (const uint32_t uid : pending)
    {
        size_t g = 0;
        const PackedExport* e = nullptr;
        // The result needs no test: PushOutputs queues only UIDs it has found, and the graphs do
        // not change afterwards.
        handle->FindExport(uid, g, e);
        GeneratedOutput generated;
        GenerateExport(handle->m_Graphs[g], *e, handle->m_Values[g], handle->m_Images[g], generated);
        void* memory = callbacks.m_Allocate(generated.m_Bytes.size(), kImageAlignment, callbacks.m_User);
        // Stops the whole call: images already delivered stay delivered, and the remaining
        // requests are gone and must be pushed again.
        if (memory == nullptr)
            return kKitErrorOutOfMemory;
        std::memcpy(memory, generated.m_Bytes.data(), generated.m_Bytes.size());
        KitOutputImage image{};
        image.m_Uid = uid;
        image.m_Pixels = static_cast<uint8_t*>(memory);
        image.m_ByteCount = generated.m_Bytes.size();
        image.m_Width = uint16_t(generated.m_Width);
        image.m_Height = uint16_t(generated.m_Height);
        image.m_Format = e->m_Format;
        image.m_MipCount = uint8_t(generated.m_MipCount);
        // The memory passes to the receiver here; the engine keeps no pointer to it and never
        // frees it.
        callbacks.m_Deliver(image, callbacks.m_User);
    }
    return kKitOk;
}

int32_t EndPass(EngineHandle* handle)
{
    if (const int32_t code = InjectedFailure("EndPass"))
        return code;
    if (handle == nullptr)
        return kKitErrorInvalidArgument;
    // Requests that were never computed do not leak into the next pass.
    handle->m_Pending.clear();
    return kKitOk;
}

int32_t SetResources(EngineHandle* handle, uint32_t, const SubstanceHardwareResources* resources, void*, uint32_t)
{
    if (const int32_t code = InjectedFailure("SetResources"))
        return code;
    if (handle == nullptr || resources == nullptr)
        return kKitErrorInvalidArgument;
    handle->m_Resources = *resources;
    return kKitOk;
}

// The handle must not be null. The reference is to the handle's own copy, so it shows later
// SetResources calls and ends with the handle.
const SubstanceHardwareResources& GetResources(const EngineHandle* handle)
{
    return handle->m_Resources;
}

// Frees the graphs, values and stored images, but neither the context nor delivered pixels. Null
// is accepted.
void ReleaseEngineHandle(EngineHandle* handle)
{
    delete handle;
}
} // namespace Nuvra::ProceduralKit
