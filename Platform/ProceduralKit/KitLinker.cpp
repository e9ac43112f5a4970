/*
 * Collects parsed graphs in a handle, edits them in place and writes the selected part as one
 * linked block. Pushing gives each program an export; shuffled outputs add further exports to the
 * same list, and selection and link work on that list alone. Inputs, programs and shuffled outputs
 * draw their UIDs from one pool per handle, so a UID names one of them at most. The operations
 * that return a code ask InjectedFailure before they look at their arguments, and finish their
 * checks before they change the handle.
 */
#include "Platform/ProceduralKit/KitLinker.h"

#include "Platform/ProceduralKit/KitFailureHooks.h"
#include "Platform/ProceduralKit/KitPackedGraphs.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>

namespace Nuvra::ProceduralKit
{
// Handles refer to the context and do not copy it, so it has to outlive their use. The callback is
// read at each push, and one set later applies from the next push on.
class LinkerContext
{
public:
    LinkerUidChangedCallback m_UidChanged = nullptr;
};

class LinkerHandle
{
public:
    explicit LinkerHandle(LinkerContext& context) : m_Context(context) {}

    LinkerContext& m_Context;
    std::vector<PackedGraph> m_Graphs;
    // UIDs in use by inputs, programs and shuffled outputs. The export a push makes for a program
    // shares that program's UID and has no entry of its own.
    std::unordered_set<uint32_t> m_Uids;
    // Where the search for a free UID starts; it only grows.
    uint32_t m_HighestUid = 0;
    // Selection starts as every output; mode 2 with UID 0 empties it.
    bool m_SelectAll = true;
    // Has meaning only once m_SelectAll is false.
    std::set<uint32_t> m_Selected;
    // Owns the bytes that link hands out.
    std::vector<uint8_t> m_Linked;

    // The graph and export of an output UID, or false.
    bool FindOutput(uint32_t uid, size_t& graph, PackedExport*& out)
    {
        // The pointer handed back goes into m_Exports and holds only until that vector changes.
        // When nothing matches, graph ends as the graph count and out is left alone.
        for (graph = 0; graph < m_Graphs.size(); ++graph)
            for (PackedExport& e : m_Graphs[graph].m_Exports)
                if (e.m_Uid == uid)
                {
                    out = &e;
                    return true;
                }
        return false;
    }

    // Grants the wanted UID if it is free, otherwise the next free one above the highest, wrapping
    // past kMaxUid to 1. With 5 and 9 in use, asking for 5 gives 10. The search never yields 0,
    // which substanceLinkerHandleSelectOutputs treats specially, and it ends only if some UID is
    // still free.
    uint32_t TakeUid(uint32_t wanted)
    {
        if (m_Uids.insert(wanted).second)
        {
            m_HighestUid = std::max(m_HighestUid, wanted);
            return wanted;
        }
        uint32_t next = m_HighestUid;
        do
            next = next >= kMaxUid ? 1 : next + 1;
        while (m_Uids.count(next) != 0);
        m_Uids.insert(next);
        m_HighestUid = std::max(m_HighestUid, next);
        return next;
    }
};

int32_t CreateLinkerContext(LinkerContext** context, uint32_t /*flags*/, uint32_t version)
{
    // Any nonzero code counts as a failure here, so the pattern relies on kKitOk being 0. An
    // injected failure returns before the out pointer is touched.
    if (const int32_t code = InjectedFailure("CreateLinkerContext"))
        return code;
    if (context == nullptr)
        return kKitErrorInvalidArgument;
    *context = nullptr;
    // The out pointer is already null at this point, so a version mismatch leaves no stale context
    // behind.
    if (version != kKitVersion)
        return kKitErrorVersionMismatch;
    *context = new LinkerContext();
    return kKitOk;
}

int32_t SetLinkerCallback(LinkerContext* context, uint32_t kind, LinkerUidChangedCallback callback)
{
    if (const int32_t code = InjectedFailure("SetLinkerCallback"))
        return code;
    if (context == nullptr || kind != kLinkerCallbackUidChanged)
        return kKitErrorInvalidArgument;
    // A null callback is accepted and turns reporting off.
    context->m_UidChanged = callback;
    return kKitOk;
}

int32_t CreateLinkerHandle(LinkerHandle** handle, LinkerContext* context)
{
    if (const int32_t code = InjectedFailure("CreateLinkerHandle"))
        return code;
    if (handle == nullptr || context == nullptr)
        return kKitErrorInvalidArgument;
    *handle = new LinkerHandle(*context);
    return kKitOk;
}

int32_t substanceLinkerHandlePushAssemblyMemory(LinkerHandle* handle, const void* assembly, size_t size)
{
    if (const int32_t code = InjectedFailure("substanceLinkerHandlePushAssemblyMemory"))
        return code;
    if (handle == nullptr)
        return kKitErrorInvalidArgument;
    // The whole assembly is parsed into a local list first, so malformed bytes leave the handle as
    // it was.
    std::vector<PackedGraph> graphs;
    if (const int32_t code = ReadPackedGraphs(assembly, size, PackedKind::Assembly, graphs))
        return code;
    // Renumbering happens here, so that the caller's callback sees each
    // change before it asks for shuffles of the new UIDs.
    const LinkerUidChangedCallback report = handle->m_Context.m_UidChanged;
    for (PackedGraph& graph : graphs)
    {
        for (PackedInput& input : graph.m_Inputs)
        {
            const uint32_t previous = input.m_Uid;
            // Pushing an assembly with input 1 and program 2 twice turns them into 3 and 4 the
            // second time. Nodes refer to inputs by index and not by UID, so renumbering needs no
            // change inside the programs.
            input.m_Uid = handle->TakeUid(previous);
            if (input.m_Uid != previous && report != nullptr)
                report(kUidChangedInput, previous, input.m_Uid);
        }
        for (PackedProgram& program : graph.m_Programs)
        {
            const uint32_t previous = program.m_Uid;
            program.m_Uid = handle->TakeUid(previous);
            // The graph joins the handle only after its last report, so the callback can note the
            // new UID but cannot yet use it in a call on the handle.
            if (program.m_Uid != previous && report != nullptr)
                report(kUidChangedOutput, previous, program.m_Uid);
            // The plain export lets a program be selected by its own UID without a call to
            // CreateShuffledOutput.
            PackedExport e;
            e.m_Uid = program.m_Uid;
            e.m_ProgramUid = program.m_Uid;
            e.m_Format = program.m_Format;
            graph.m_Exports.push_back(e);
        }
        handle->m_Graphs.push_back(std::move(graph));
    }
    return kKitOk;
}

int32_t CreateShuffledOutput(LinkerHandle* handle, uint32_t* newUid, uint32_t format, uint32_t mipCount, uint32_t mode,
                             const ShuffleRecord* shuffle)
{
    if (const int32_t code = InjectedFailure("CreateShuffledOutput"))
        return code;
    // A side of 1 << n has n + 1 levels, hence the largest mip count. 0 passes as well and stands
    // for the full chain.
    if (handle == nullptr || newUid == nullptr || shuffle == nullptr || mode != kShufflePerChannel ||
        mipCount > kMaxOutputSizeLog2 + 1 || shuffle->m_LevelsUsed > 1)
        return kKitErrorInvalidArgument;
    // Known formats that cannot be generated get their own code, so a caller can tell them from a
    // meaningless format number.
    if (format == kKitFormatDXT1 || format == kKitFormatETC1 || format == kKitFormatDXT5)
        return kKitErrorUnsupportedFormat;
    if (format != kKitFormatRGBA8 && format != kKitFormatPVRTC4)
        return kKitErrorInvalidArgument;
    // Every channel reads a program of one graph.
    size_t graphIndex = handle->m_Graphs.size();
    for (const ShuffleChannel& channel : shuffle->m_Channels)
    {
        size_t found = 0;
        while (found < handle->m_Graphs.size() && FindProgram(handle->m_Graphs[found], channel.m_SourceUid) == nullptr)
            ++found;
        if (found == handle->m_Graphs.size())
            return kKitErrorUnknownUid;
        // An index equal to the graph count means that no channel has been placed yet; from the
        // second channel on, the graph must match the first one's.
        if (graphIndex != handle->m_Graphs.size() && graphIndex != found)
            return kKitErrorInvalidArgument;
        graphIndex = found;
        // The levels must be finite even when m_LevelsUsed is 0 and they go unread.
        if (channel.m_SourceChannel > 3 || !std::isfinite(channel.m_LevelLow) || !std::isfinite(channel.m_LevelHigh))
            return kKitErrorInvalidArgument;
    }
    // The limit includes the plain exports that the push added.
    if (handle->m_Graphs[graphIndex].m_Exports.size() >= kMaxExportsPerGraph)
        return kKitErrorInvalidArgument;
    PackedExport e;
    // Taken after the last check, so a refused call uses up no UID. At kMaxUid it asks for 1, and
    // TakeUid searches on if that is in use.
    e.m_Uid = handle->TakeUid(handle->m_HighestUid >= kMaxUid ? 1 : handle->m_HighestUid + 1);
    e.m_Format = uint8_t(format);
    e.m_MipCount = uint8_t(mipCount);
    e.m_Shuffled = true;
    e.m_Shuffle = *shuffle;
    handle->m_Graphs[graphIndex].m_Exports.push_back(e);
    *newUid = e.m_Uid;
    return kKitOk;
}

int32_t SetConstant(LinkerHandle* handle, uint32_t inputUid, const int32_t values[4])
{
    if (const int32_t code = InjectedFailure("SetConstant"))
        return code;
    if (handle == nullptr || values == nullptr)
        return kKitErrorInvalidArgument;
    for (PackedGraph& graph : handle->m_Graphs)
        for (PackedInput& input : graph.m_Inputs)
        {
            if (input.m_Uid != inputUid)
                continue;
            if (input.m_Type == kKitImage)
                return kKitErrorTypeMismatch;
            // Changes go into a copy that replaces the input only after the size check, so a
            // refused value leaves the old one in place.
            PackedInput frozen = input;
            for (int c = 0; c < 4; ++c)
            {
                if (IsIntegerValueType(frozen.m_Type))
                    frozen.m_Value.m_Integers[c] = values[c];
                else
                    frozen.m_Value.m_Floats[c] = float(values[c]);
            }
            // The values are base-2 logarithms of width and height that later become shift counts,
            // so both must lie within 0..kMaxOutputSizeLog2. Other inputs take the values without
            // a range check.
            if (input.m_Identifier == kOutputSizeIdentifier &&
                (values[0] < 0 || values[0] > int32_t(kMaxOutputSizeLog2) || values[1] < 0 ||
                 values[1] > int32_t(kMaxOutputSizeLog2)))
                return kKitErrorInvalidValue;
            frozen.m_Constant = true;
            input = frozen;
            return kKitOk;
        }
    return kKitErrorUnknownUid;
}

int32_t substanceLinkerHandleSelectOutputs(LinkerHandle* handle, uint32_t mode, uint32_t uid)
{
    if (const int32_t code = InjectedFailure("substanceLinkerHandleSelectOutputs"))
        return code;
    if (handle == nullptr || (mode != kSelectSelect && mode != kSelectUnselect))
        return kKitErrorInvalidArgument;
    // UID 0 empties the selection only in this mode; with kSelectSelect it is looked up like any
    // other UID.
    if (mode == kSelectUnselect && uid == 0)
    {
        handle->m_SelectAll = false;
        handle->m_Selected.clear();
        return kKitOk;
    }
    size_t graph = 0;
    PackedExport* e = nullptr;
    if (!handle->FindOutput(uid, graph, e))
        return kKitErrorUnknownUid;
    if (handle->m_SelectAll)
    {
        // Leaving "everything" for an explicit list keeps what it held.
        handle->m_SelectAll = false;
        // The list is a snapshot. With outputs 3 and 4, unselecting 4 leaves 3, and an output
        // created afterwards stays out until it is selected by UID.
        for (const PackedGraph& g : handle->m_Graphs)
            for (const PackedExport& x : g.m_Exports)
                handle->m_Selected.insert(x.m_Uid);
    }
    if (mode == kSelectSelect)
        handle->m_Selected.insert(uid);
    else
        handle->m_Selected.erase(uid);
    return kKitOk;
}

int32_t substanceLinkerHandleLink(LinkerHandle* handle, const void** data, size_t* size)
{
    if (const int32_t code = InjectedFailure("substanceLinkerHandleLink"))
        return code;
    if (handle == nullptr || data == nullptr || size == nullptr)
        return kKitErrorInvalidArgument;
    std::vector<PackedGraph> linked;
    for (const PackedGraph& graph : handle->m_Graphs)
    {
        // Works on a copy so that unselected exports survive in the handle and a later link can
        // still choose them.
        PackedGraph g = graph;
        if (!handle->m_SelectAll)
            g.m_Exports.erase(std::remove_if(g.m_Exports.begin(), g.m_Exports.end(),
                                             [&](const PackedExport& e) { return handle->m_Selected.count(e.m_Uid) == 0; }),
                              g.m_Exports.end());
        // A graph without a selected export is dropped whole, so positions in the block can differ
        // from the push order, though the relative order stays.
        if (!g.m_Exports.empty())
            linked.push_back(std::move(g));
    }
    if (linked.empty())
        return kKitErrorNothingSelected;
    if (linked.size() > kMaxGraphs)
        return kKitErrorInvalidArgument;
    // Replaces the previous block, which ends the life of the pointer an earlier link returned. A
    // link that fails above leaves that block intact.
    handle->m_Linked = WritePackedGraphs(linked, PackedKind::Linked);
    *data = handle->m_Linked.data();
    *size = handle->m_Linked.size();
    return kKitOk;
}

void ReleaseLinkerHandle(LinkerHandle* handle)
{
    // Frees the linked block too, so its bytes must no longer be in use. Null is allowed.
    delete handle;
}

void ReleaseLinkerContext(LinkerContext* context)
{
    // Handles made from this context must not push any more, since a push reads the callback
    // through their reference.
    delete context;
}
} // namespace Nuvra::ProceduralKit
