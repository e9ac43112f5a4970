// Packed descriptions and linked blocks are outside data: every mutation
// below must be refused with a code, never read past the block's end.

#include "Tests/Platform/ProceduralKit/ProceduralKitTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace Nuvra::ProceduralKit
{
namespace
{
// Builds the common starting point for the tests below: the three-output description is assembled,
// then parsed back into editable graphs. The check is an EXPECT because gtest's ASSERT macros
// can't be used in a function that returns a value; after a failure the caller still gets whatever
// was parsed.
std::vector<PackedGraph> SampleGraphs()
{
    std::vector<PackedGraph> graphs;
    const std::vector<uint8_t> assembly = Testing::Assemble(Testing::ThreeOutputDescription());
    EXPECT_EQ(ReadPackedGraphs(assembly.data(), assembly.size(), PackedKind::Assembly, graphs), kKitOk);
    return graphs;
}

// Each prefix is copied into a block of exactly its size, so that the
// address sanitizer catches a read past the end.
int32_t PushCopy(const std::vector<uint8_t>& bytes, size_t size)
{
    // A fresh linker for each call, so a block pushed earlier can't affect the answer to this one.
    Testing::KitRun run;
    std::vector<uint8_t> exact(bytes.begin(), bytes.begin() + ptrdiff_t(size));
    // Size 0 goes in as a null pointer, so the empty prefix also tests that null with no bytes
    // gets a code.
    return substanceLinkerHandlePushAssemblyMemory(run.m_Linker, exact.empty() ? nullptr : exact.data(), exact.size());
}

// Cuts the block at every length from 0 to one byte short, then pushes it whole, then with one
// byte added. The whole block must pass, or the refusals would prove nothing.
TEST(ProceduralKitAssembly, EveryTruncationIsRefused)
{
    // Written by the same function that the mutation tests use, so the kKitOk below also shows
    // that an unchanged graph survives the round trip from reader to writer.
    const std::vector<uint8_t> whole = WritePackedGraphs(SampleGraphs(), PackedKind::Assembly);
    for (size_t size = 0; size < whole.size(); ++size)
        ASSERT_EQ(PushCopy(whole, size), kKitErrorInvalidData) << "size " << size;
    EXPECT_EQ(PushCopy(whole, whole.size()), kKitOk);
    // One spare byte at the end is refused as well: a block's size has to match its content
    // exactly, not merely be large enough.
    std::vector<uint8_t> longer = whole;
    longer.push_back(0);
    EXPECT_EQ(PushCopy(longer, longer.size()), kKitErrorInvalidData);
}

TEST(ProceduralKitAssembly, MutatedGraphsAreRefused)
{
    // One defect per case. The mutation gets the whole vector and not a single graph, so that "no
    // graphs" can empty it.
    struct Case
    {
        const char* m_Name;
        std::function<void(std::vector<PackedGraph>&)> m_Mutate;
    };
    // Node references must point to a lower index: node 3 may read 0 to 2, so 3 (itself) and 7 are
    // both refused. The sample has three inputs, which makes 3 the first index past them. Sizes
    // are powers of two: 12 gives 4096, the limit, and 13 would give 8192.
    const Case cases[] = {
        {"unknown node kind", [](auto& g) { g[0].m_Programs[1].m_Nodes[0].m_Kind = kNodeKindCount; }},
        {"node reads itself", [](auto& g) { g[0].m_Programs[0].m_Nodes[3].m_Refs[2] = 3; }},
        {"node reads a later node", [](auto& g) { g[0].m_Programs[0].m_Nodes[3].m_Refs[0] = 7; }},
        {"input index past the inputs", [](auto& g) { g[0].m_Programs[0].m_Nodes[2].m_Refs[0] = 3; }},
        {"image node on a colour input", [](auto& g) { g[0].m_Programs[0].m_Nodes[2].m_Kind = kNodeImageInput; }},
        {"UID 0", [](auto& g) { g[0].m_Programs[2].m_Uid = 0; }},
        {"UID out of range", [](auto& g) { g[0].m_Inputs[2].m_Uid = kMaxUid + 1; }},
        {"UID twice", [](auto& g) { g[0].m_Programs[2].m_Uid = g[0].m_Inputs[0].m_Uid; }},
        {"output size past 4096", [](auto& g) { g[0].m_Inputs[0].m_Value.m_Integers[1] = 13; }},
        {"output size of the wrong type", [](auto& g) { g[0].m_Inputs[0].m_Type = kKitInteger1; }},
        {"unknown value type", [](auto& g) { g[0].m_Inputs[2].m_Type = 6; }},
        {"not-finite default", [](auto& g) { g[0].m_Inputs[2].m_Value.m_Floats[1] = INFINITY; }},
        {"not-finite parameter", [](auto& g) { g[0].m_Programs[1].m_Nodes[0].m_Params[0] = NAN; }},
        {"noise of 9 octaves", [](auto& g) { g[0].m_Programs[0].m_Nodes[0].m_Params[1] = 9; }},
        {"checker of 0 cells", [](auto& g) { g[0].m_Programs[1].m_Nodes[0].m_Params[0] = 0; }},
        {"empty program", [](auto& g) { g[0].m_Programs[1].m_Nodes.clear(); }},
        {"program of 65 nodes", [](auto& g) { g[0].m_Programs[1].m_Nodes.resize(kMaxNodesPerProgram + 1); }},
        {"unsupported output format", [](auto& g) { g[0].m_Programs[1].m_Format = kKitFormatDXT1; }},
        {"no outputs", [](auto& g) { g[0].m_Programs.clear(); }},
        {"no prototype name", [](auto& g) { g[0].m_Prototype.clear(); }},
        {"repeated identifier", [](auto& g) { g[0].m_Inputs[2].m_Identifier = "$randomseed"; }},
        {"no graphs", [](auto& g) { g.clear(); }},
    };
    for (const Case& c : cases)
    {
        // Parsed anew for each case, so mutations don't pile up and a refusal can only come from
        // the case at hand.
        std::vector<PackedGraph> graphs = SampleGraphs();
        c.m_Mutate(graphs);
        const std::vector<uint8_t> bytes = WritePackedGraphs(graphs, PackedKind::Assembly);
        EXPECT_EQ(PushCopy(bytes, bytes.size()), kKitErrorInvalidData) << c.m_Name;
    }
}

// Patches raw bytes in a valid block, to reach header and count errors that can't be made by
// editing the graphs, such as a count that disagrees with the data after it.
TEST(ProceduralKitAssembly, CountsPastTheEndAndWrongHeadersAreRefused)
{
    const std::vector<uint8_t> whole = WritePackedGraphs(SampleGraphs(), PackedKind::Assembly);
    // Offsets in the sample: header 12 bytes, then the name length and
    // "Stone", then input, output and export counts.
    constexpr size_t kGraphCount = 8, kInputCount = 18, kOutputCount = 20, kExportCount = 22;
    // These checks pin the offsets to the sample. Byte 12 holds the name length 5, the name fills
    // 13 to 17, and the two-byte counts follow at 18, 20 and 22. If the description changes shape,
    // the test stops here instead of patching the wrong bytes.
    ASSERT_EQ(whole[12], 5);
    ASSERT_EQ(whole[kInputCount], 3);
    ASSERT_EQ(whole[kOutputCount], 3);
    // m_Bytes overwrites the block from m_At on. The block keeps its length, so the patched values
    // are the only thing wrong with it.
    struct Case
    {
        const char* m_Name;
        size_t m_At;
        std::vector<uint8_t> m_Bytes;
    };
    // Multi-byte values have their low byte first, so a single {2} turns the graph count into 2.
    // The identifier length is at 22 + 2 + 4 = 28, after the export count and the four bytes ahead
    // of the length.
    const Case cases[] = {
        {"wrong tag", 0, {'N', 'P', 'K', 'L'}},
        {"wrong version", 4, {2}},
        {"graph count past the end", kGraphCount, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"two graphs, one there", kGraphCount, {2}},
        {"name past the end", 12, {0xFF}},
        {"input count past the end", kInputCount, {0xFF, 0x00}},
        {"output count past the end", kOutputCount, {0x40, 0x00}},
        {"exports in an assembly", kExportCount, {1}},
        // The first input's identifier length reaching past the block.
        {"identifier past the end", kExportCount + 2 + 4, {0xFF}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = whole;
        std::copy(c.m_Bytes.begin(), c.m_Bytes.end(), bytes.begin() + ptrdiff_t(c.m_At));
        EXPECT_EQ(PushCopy(bytes, bytes.size()), kKitErrorInvalidData) << c.m_Name;
    }
}

TEST(ProceduralKitAssembly, CorruptLinkedBlocksAreRefusedByTheEngine)
{
    Testing::KitRun run;
    ASSERT_EQ(run.Push(Testing::Assemble(Testing::ThreeOutputDescription())), kKitOk);
    const void* data = nullptr;
    size_t size = 0;
    ASSERT_EQ(substanceLinkerHandleLink(run.m_Linker, &data, &size), kKitOk);
    // Copied at once, so the rest of the test works on its own bytes and not on memory handed out
    // by the linker.
    const std::vector<uint8_t> block(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    std::vector<PackedGraph> graphs;
    // The parsed form is kept as the base for the shuffle mutations further down.
    ASSERT_EQ(ReadPackedGraphs(block.data(), block.size(), PackedKind::Linked, graphs), kKitOk);

    EngineContext* context = nullptr;
    // The allocation callback returns null on every call. Init still has to succeed with it; the
    // lack of memory may show only in Compute at the end.
    const EngineCallbacks callbacks{nullptr, [](size_t, size_t, void*) -> void* { return nullptr; },
                                    [](const KitOutputImage&, void*) {}};
    ASSERT_EQ(CreateEngineContext(&context, callbacks), kKitOk);
    // Inits a handle on an exact-size copy and checks that a handle comes back if, and only if,
    // the code is kKitOk. The handle is released before the copy goes out of scope; after a
    // refusal the release call gets null.
    auto init = [&](const std::vector<uint8_t>& bytes) {
        EngineHandle* handle = nullptr;
        std::vector<uint8_t> exact = bytes;
        const int32_t result = substanceHandleInit(&handle, context, exact.data(), exact.size(), nullptr);
        EXPECT_EQ(result == kKitOk, handle != nullptr);
        ReleaseEngineHandle(handle);
        return result;
    };
    EXPECT_EQ(init(block), kKitOk);
    // The odd step keeps the number of inits low while the cuts still fall inside multi-byte
    // fields as well as between them.
    for (size_t cut = 0; cut < block.size(); cut += 7)
        EXPECT_EQ(init(std::vector<uint8_t>(block.begin(), block.begin() + ptrdiff_t(cut))), kKitErrorInvalidData) << cut;
    // An assembly is not a linked block, and shuffles must read the graph's own programs.
    EXPECT_EQ(init(WritePackedGraphs(graphs, PackedKind::Assembly)), kKitErrorInvalidData);
    std::vector<PackedGraph> shuffled = graphs;
    // An export that draws its four channels from program 10. It is accepted unchanged first, so
    // each refusal after that comes from the one field that was altered.
    PackedExport e;
    e.m_Uid = 90;
    e.m_Shuffled = true;
    for (uint32_t c = 0; c < 4; ++c)
        e.m_Shuffle.m_Channels[c] = {10, c, 0, 1};
    shuffled[0].m_Exports.push_back(e);
    EXPECT_EQ(init(WritePackedGraphs(shuffled, PackedKind::Linked)), kKitOk);
    // 55 is the UID of no program in this graph; the sample has 10, 11 and 12.
    shuffled[0].m_Exports.back().m_Shuffle.m_Channels[2].m_SourceUid = 55;
    EXPECT_EQ(init(WritePackedGraphs(shuffled, PackedKind::Linked)), kKitErrorInvalidData);
    // The source UID is put back to 10, leaving channel 4 as the only fault: valid channels are 0
    // to 3.
    shuffled[0].m_Exports.back().m_Shuffle.m_Channels[2] = {10, 4, 0, 1};
    EXPECT_EQ(init(WritePackedGraphs(shuffled, PackedKind::Linked)), kKitErrorInvalidData);

    // With no memory for the image, compute says so.
    EngineHandle* handle = nullptr;
    ASSERT_EQ(substanceHandleInit(&handle, context, block.data(), block.size(), nullptr), kKitOk);
    const uint32_t uid = 10;
    ASSERT_EQ(PushOutputs(handle, kPushOutputsRequest, &uid, 1, 0), kKitOk);
    EXPECT_EQ(Compute(handle, 0), kKitErrorOutOfMemory);
    // The handle was made from the context, so it goes first.
    ReleaseEngineHandle(handle);
    ReleaseEngineContext(context);
}
} // namespace
} // namespace Nuvra::ProceduralKit
