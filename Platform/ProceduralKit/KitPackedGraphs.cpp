/*
 * Turns a byte block into graphs and back, and tells which programs an input can affect. Reading
 * descends from ReadAll through ReadGraph to inputs, programs and exports, all sharing one
 * ByteReader cursor; the first false return ends the whole read, and ReadPackedGraphs then empties
 * the result. WritePackedGraphs emits the same fields in the same order, so a change to one side
 * needs the matching change on the other. CollectAlteredPrograms follows node references back from
 * a program's result and relies on the backward-only rule that IsValidNode enforces.
 */
#include "Platform/ProceduralKit/KitPackedGraphs.h"

#include <cmath>
#include <cstring>
#include <unordered_set>

namespace Nuvra::ProceduralKit
{
namespace
{
constexpr char kAssemblyTag[4] = {'N', 'P', 'K', 'A'};
constexpr char kLinkedTag[4] = {'N', 'P', 'K', 'L'};
constexpr uint32_t kPackedVersion = 1;
// A side of 2^n pixels has n + 1 levels: 8 = 2^3 gives 8, 4, 2 and 1, so four.
constexpr uint32_t kMaxMipCount = kMaxOutputSizeLog2 + 1;
constexpr uint32_t kMaxCells = 4096;
constexpr uint32_t kMaxOctaves = 8;
// Smallest encodings, used to refuse counts the remaining bytes cannot hold
// before anything is reserved for them.
constexpr size_t kMinGraphBytes = 1 + 2 + 2 + 2;
// UID, identifier length, type, flags and four value words: 23 bytes when the identifier is empty.
constexpr size_t kMinInputBytes = 4 + 1 + 1 + 1 + 16;
// Kind, a reserved byte, three 16-bit references and four floats: 24 bytes, whatever the kind uses
// of them.
constexpr size_t kNodeBytes = 1 + 1 + 6 + 16;
// 35 bytes, because a program without a node is refused.
constexpr size_t kMinProgramBytes = 4 + 4 + 1 + 2 + kNodeBytes;
// 11 bytes is the unshuffled form, which ends in one program UID; the four channels of a shuffled
// export take more.
constexpr size_t kMinExportBytes = 4 + 1 + 1 + 1 + 4;
constexpr uint8_t kInputConstantFlag = 1;

// Cursor over bytes it does not own, so the block must outlive it. m_At never passes m_Size, which
// keeps the subtractions below from wrapping.
class ByteReader
{
public:
    ByteReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool Read(void* out, size_t count)
    {
        // Comparing with the bytes left avoids the overflow that m_At + count could have. At 8 of
        // 10 bytes a request for 4 fails and the cursor stays at 8.
        if (count > m_Size - m_At)
            return false;
        // Fields follow strings of any length and may be unaligned, so they are copied out rather
        // than read through a cast pointer.
        std::memcpy(out, m_Data + m_At, count);
        m_At += count;
        return true;
    }
    template <class T> bool Read(T& out) { return Read(&out, sizeof(T)); }
    bool ReadString(std::string& out, size_t length)
    {
        if (length > m_Size - m_At)
            return false;
        out.assign(reinterpret_cast<const char*>(m_Data + m_At), length);
        m_At += length;
        return true;
    }
    size_t Remaining() const { return m_Size - m_At; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

class ByteWriter
{
public:
    void Write(const void* data, size_t count)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), p, p + count);
    }
    // The argument's type sets the width in the block, so callers cast counts to exactly the width
    // the reader expects. Bytes go out in host order, which gives the documented layout on
    // little-endian machines.
    template <class T> void Write(T value) { Write(&value, sizeof(T)); }
    std::vector<uint8_t> m_Bytes;
};

bool IsFinite(const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

// Zero is the default UID of the records and so never names anything in a block.
bool IsValidUid(uint32_t uid)
{
    return uid != 0 && uid <= kMaxUid;
}

bool IsGeneratedFormat(uint32_t format)
{
    return format == kKitFormatRGBA8 || format == kKitFormatPVRTC4;
}

// The built-in identifiers must carry the type the generator reads them as,
// and the size must lie within the kit's limits.
bool IsValidSpecialInput(const PackedInput& input)
{
    // Both sizes are base-2 logarithms, so 0 stands for one pixel and 8 would stand for 256.
    if (input.m_Identifier == kOutputSizeIdentifier)
        return input.m_Type == kKitInteger2 && input.m_Value.m_Integers[0] >= 0 &&
               input.m_Value.m_Integers[0] <= int32_t(kMaxOutputSizeLog2) && input.m_Value.m_Integers[1] >= 0 &&
               input.m_Value.m_Integers[1] <= int32_t(kMaxOutputSizeLog2);
    if (input.m_Identifier == kRandomSeedIdentifier)
        return input.m_Type == kKitInteger1;
    if (input.m_Identifier == kTimeIdentifier)
        return input.m_Type == kKitFloat1 && std::isfinite(input.m_Value.m_Floats[0]);
    return true;
}

// Checks one node against its position and the graph's inputs. What a reference means depends on
// the kind: an input index for the two input kinds, an earlier node for the blend, levels and
// normal kinds. References and parameters that a kind does not use are not range-checked, though
// all four parameters must be finite.
bool IsValidNode(const PackedNode& node, size_t index, const std::vector<PackedInput>& inputs)
{
    // The finite test has to come before the switch: a NaN low bound would otherwise pass the p[0]
    // != p[1] test for levels.
    if (node.m_Kind >= kNodeKindCount || !IsFinite(node.m_Params, 4))
        return false;
    // Node references point strictly backwards: no cycles, no self reads.
    auto earlier = [&](uint16_t ref) { return ref < index; };
    const float* p = node.m_Params;
    switch (node.m_Kind)
    {
    case kNodeConstant:
    case kNodeLinearGradient:
        return true;
    case kNodeInputValue:
        // An image input has no four values to read as a colour, so it is only accepted by
        // kNodeImageInput, and that kind accepts nothing else.
        return node.m_Refs[0] < inputs.size() && inputs[node.m_Refs[0]].m_Type != kKitImage;
    case kNodeImageInput:
        return node.m_Refs[0] < inputs.size() && inputs[node.m_Refs[0]].m_Type == kKitImage;
    case kNodeRadialGradient:
        return p[2] > 0.0f;
    case kNodeChecker:
        return p[0] >= 1.0f && p[0] <= float(kMaxCells);
    case kNodeValueNoise:
        // Both bounds are inclusive and fractions pass: 2.5 cells are accepted, 0.5 cells are not.
        return p[0] >= 1.0f && p[0] <= float(kMaxCells) && p[1] >= 1.0f && p[1] <= float(kMaxOctaves);
    case kNodeBlend:
        // Node 0 can never be a blend, as no earlier node exists. kNoReference fails as well,
        // because a 16-bit node count keeps each index below 0xFFFF.
        return earlier(node.m_Refs[0]) && earlier(node.m_Refs[1]) && earlier(node.m_Refs[2]);
    case kNodeLevels:
        // Equal bounds leave no range to stretch to [0, 1]. A reversed pair such as 1 and 0 is
        // accepted.
        return earlier(node.m_Refs[0]) && p[0] != p[1];
    case kNodeNormalFromHeight:
        return earlier(node.m_Refs[0]);
    default:
        return false;
    }
}

bool ReadInput(ByteReader& in, PackedKind kind, PackedInput& input)
{
    uint8_t identifierLength = 0;
    uint8_t flags = 0;
    if (!in.Read(input.m_Uid) || !in.Read(identifierLength) || !in.ReadString(input.m_Identifier, identifierLength) ||
        !in.Read(input.m_Type) || !in.Read(flags) || !in.Read(input.m_Value.m_Words, sizeof(input.m_Value.m_Words)))
        return false;
    // Unknown flag bits are refused instead of ignored, so a flags byte of 2 or 3 fails; in an
    // assembly even the constant bit does.
    if (flags & ~kInputConstantFlag || (kind == PackedKind::Assembly && flags != 0))
        return false;
    input.m_Constant = (flags & kInputConstantFlag) != 0;
    if (!IsValidUid(input.m_Uid) || !IsKnownValueType(input.m_Type))
        return false;
    // Integer words may happen to form a NaN pattern when viewed as floats, so only the float
    // types are tested.
    if (!IsIntegerValueType(input.m_Type) && input.m_Type != kKitImage && !IsFinite(input.m_Value.m_Floats, 4))
        return false;
    return IsValidSpecialInput(input);
}

bool ReadProgram(ByteReader& in, const std::vector<PackedInput>& inputs, PackedProgram& program)
{
    uint16_t nodeCount = 0;
    if (!in.Read(program.m_Uid) || !in.Read(program.m_Usage) || !in.Read(program.m_Format) || !in.Read(nodeCount))
        return false;
    // The size test precedes the resize, so a count of 100 nodes needs 2400 bytes still unread
    // before memory is taken for them.
    if (!IsValidUid(program.m_Uid) || !IsGeneratedFormat(program.m_Format) || nodeCount == 0 ||
        nodeCount > kMaxNodesPerProgram || size_t(nodeCount) * kNodeBytes > in.Remaining())
        return false;
    program.m_Nodes.resize(nodeCount);
    for (size_t i = 0; i < nodeCount; ++i)
    {
        PackedNode& node = program.m_Nodes[i];
        uint8_t reserved = 0;
        // IsValidNode gets the node's own index, which limits its references to nodes already read
        // and checked.
        if (!in.Read(node.m_Kind) || !in.Read(reserved) || !in.Read(node.m_Refs, sizeof(node.m_Refs)) ||
            !in.Read(node.m_Params, sizeof(node.m_Params)) || reserved != 0 || !IsValidNode(node, i, inputs))
            return false;
    }
    return true;
}

bool ReadExport(ByteReader& in, const PackedGraph& graph, PackedExport& out)
{
    uint8_t shuffled = 0;
    if (!in.Read(out.m_Uid) || !in.Read(out.m_Format) || !in.Read(out.m_MipCount) || !in.Read(shuffled))
        return false;
    if (!IsValidUid(out.m_Uid) || !IsGeneratedFormat(out.m_Format) || out.m_MipCount > kMaxMipCount || shuffled > 1)
        return false;
    out.m_Shuffled = shuffled != 0;
    // An unshuffled export carries its program's UID twice, and both copies must agree. ReadAll
    // depends on this when it checks UIDs for duplicates.
    if (!out.m_Shuffled)
        return in.Read(out.m_ProgramUid) && out.m_ProgramUid == out.m_Uid &&
               FindProgram(graph, out.m_ProgramUid) != nullptr;
    for (ShuffleChannel& channel : out.m_Shuffle.m_Channels)
    {
        if (!in.Read(channel.m_SourceUid) || !in.Read(channel.m_SourceChannel) || !in.Read(channel.m_LevelLow) ||
            !in.Read(channel.m_LevelHigh))
            return false;
        // Channels may only draw on programs of the same graph, which is why ReadGraph reads all
        // programs before the first export.
        if (FindProgram(graph, channel.m_SourceUid) == nullptr || channel.m_SourceChannel > 3 ||
            !std::isfinite(channel.m_LevelLow) || !std::isfinite(channel.m_LevelHigh))
            return false;
    }
    return in.Read(out.m_Shuffle.m_LevelsUsed) && out.m_Shuffle.m_LevelsUsed <= 1;
}

bool ReadGraph(ByteReader& in, PackedKind kind, PackedGraph& graph)
{
    uint8_t nameLength = 0;
    uint16_t inputCount = 0;
    uint16_t programCount = 0;
    uint16_t exportCount = 0;
    if (!in.Read(nameLength) || nameLength == 0 || !in.ReadString(graph.m_Prototype, nameLength) ||
        !in.Read(inputCount) || !in.Read(programCount) || !in.Read(exportCount))
        return false;
    // Assemblies have no exports and linked blocks need at least one, so a block with the wrong
    // tag for its contents fails here.
    if (inputCount > kMaxInputsPerGraph || programCount == 0 || programCount > kMaxOutputsPerGraph ||
        exportCount > kMaxExportsPerGraph || (kind == PackedKind::Assembly && exportCount != 0) ||
        (kind == PackedKind::Linked && exportCount == 0))
        return false;
    // The three counts are 16 bits wide, so this sum cannot overflow size_t. It is a lower bound;
    // each later read still checks its own length.
    if (size_t(inputCount) * kMinInputBytes + size_t(programCount) * kMinProgramBytes +
            size_t(exportCount) * kMinExportBytes > in.Remaining())
        return false;
    graph.m_Inputs.resize(inputCount);
    for (PackedInput& input : graph.m_Inputs)
        if (!ReadInput(in, kind, input))
            return false;
    // FindInput returns the first match, so a repeated identifier would hide the later input.
    // Empty identifiers may repeat.
    for (size_t i = 0; i < graph.m_Inputs.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (!graph.m_Inputs[i].m_Identifier.empty() && graph.m_Inputs[i].m_Identifier == graph.m_Inputs[j].m_Identifier)
                return false;
    graph.m_Programs.resize(programCount);
    for (PackedProgram& program : graph.m_Programs)
        if (!ReadProgram(in, graph.m_Inputs, program))
            return false;
    graph.m_Exports.resize(exportCount);
    for (PackedExport& out : graph.m_Exports)
        if (!ReadExport(in, graph, out))
            return false;
    return true;
}

bool ReadAll(const uint8_t* data, size_t size, PackedKind kind, std::vector<PackedGraph>& graphs)
{
    ByteReader in(data, size);
    char tag[4];
    uint32_t version = 0;
    uint32_t graphCount = 0;
    // The tag must match the requested kind, so a linked block cannot be read as an assembly or
    // the reverse.
    if (!in.Read(tag, 4) || std::memcmp(tag, kind == PackedKind::Assembly ? kAssemblyTag : kLinkedTag, 4) != 0 ||
        !in.Read(version) || version != kPackedVersion || !in.Read(graphCount))
        return false;
    if (graphCount == 0 || graphCount > kMaxGraphs || size_t(graphCount) * kMinGraphBytes > in.Remaining())
        return false;
    graphs.resize(graphCount);
    // Inputs, programs and shuffled exports share this set, while exportUids holds exports alone.
    std::unordered_set<uint32_t> uids;
    std::unordered_set<uint32_t> exportUids;
    for (PackedGraph& graph : graphs)
    {
        if (!ReadGraph(in, kind, graph))
            return false;
        // UIDs name inputs and outputs across the whole block.
        for (const PackedInput& input : graph.m_Inputs)
            if (!uids.insert(input.m_Uid).second)
                return false;
        for (const PackedProgram& program : graph.m_Programs)
            if (!uids.insert(program.m_Uid).second)
                return false;
        // An unshuffled export's UID is already in uids through its program, so only shuffled ones
        // are inserted there. exportUids catches the same program being exported twice.
        for (const PackedExport& out : graph.m_Exports)
            if ((out.m_Shuffled && !uids.insert(out.m_Uid).second) || !exportUids.insert(out.m_Uid).second)
                return false;
    }
    // Bytes left over after the last graph make the block invalid.
    return in.Remaining() == 0;
}

void WriteNode(ByteWriter& out, const PackedNode& node)
{
    out.Write(node.m_Kind);
    out.Write(uint8_t(0));
    out.Write(node.m_Refs, sizeof(node.m_Refs));
    out.Write(node.m_Params, sizeof(node.m_Params));
}

// Whether node `index` of the program reads the input, through any node it
// depends on.
bool NodeReads(const PackedProgram& program, size_t index, int32_t inputIndex, const PackedInput& input,
               std::vector<int8_t>& memo)
{
    // memo holds -1 for not yet visited, 0 for no and 1 for yes. Without it, a chain of 20 blends
    // that each read the previous node three times would cost about 3^20 visits.
    if (memo[index] >= 0)
        return memo[index] != 0;
    const PackedNode& node = program.m_Nodes[index];
    bool reads = false;
    // Value noise has no reference to the inputs it uses, so they are matched by identifier: the
    // seed always counts, the time only when the drift parameter is not zero.
    if (node.m_Kind == kNodeInputValue || node.m_Kind == kNodeImageInput)
        reads = node.m_Refs[0] == inputIndex;
    else if (node.m_Kind == kNodeValueNoise)
        reads = input.m_Identifier == kRandomSeedIdentifier ||
                (input.m_Identifier == kTimeIdentifier && node.m_Params[2] != 0.0f);
    // Only the references that the kind uses may be followed, since the others can hold
    // kNoReference. Recursion ends because each one points to a lower index.
    const int refs = node.m_Kind == kNodeBlend ? 3 : (node.m_Kind == kNodeLevels || node.m_Kind == kNodeNormalFromHeight) ? 1 : 0;
    for (int r = 0; r < refs && !reads; ++r)
        reads = NodeReads(program, node.m_Refs[r], inputIndex, input, memo);
    memo[index] = reads ? 1 : 0;
    return reads;
}
} // namespace

int32_t ReadPackedGraphs(const void* data, size_t size, PackedKind kind, std::vector<PackedGraph>& graphs)
{
    graphs.clear();
    if (data == nullptr || !ReadAll(static_cast<const uint8_t*>(data), size, kind, graphs))
    {
        // A failure can leave some graphs already filled in, so they are dropped here.
        graphs.clear();
        return kKitErrorInvalidData;
    }
    return kKitOk;
}

std::vector<uint8_t> WritePackedGraphs(const std::vector<PackedGraph>& graphs, PackedKind kind)
{
    ByteWriter out;
    // Nothing is validated on this side: names and identifiers must fit an 8-bit length, and the
    // other counts 16 bits.
    out.Write(kind == PackedKind::Assembly ? kAssemblyTag : kLinkedTag, 4);
    out.Write(kPackedVersion);
    out.Write(uint32_t(graphs.size()));
    for (const PackedGraph& graph : graphs)
    {
        out.Write(uint8_t(graph.m_Prototype.size()));
        out.Write(graph.m_Prototype.data(), graph.m_Prototype.size());
        out.Write(uint16_t(graph.m_Inputs.size()));
        out.Write(uint16_t(graph.m_Programs.size()));
        // Exports of an assembly are left out, count and records alike, to match what ReadGraph
        // accepts.
        out.Write(uint16_t(kind == PackedKind::Linked ? graph.m_Exports.size() : 0));
        for (const PackedInput& input : graph.m_Inputs)
        {
            out.Write(input.m_Uid);
            out.Write(uint8_t(input.m_Identifier.size()));
            out.Write(input.m_Identifier.data(), input.m_Identifier.size());
            out.Write(input.m_Type);
            out.Write(uint8_t(kind == PackedKind::Linked && input.m_Constant ? kInputConstantFlag : 0));
            out.Write(input.m_Value.m_Words, sizeof(input.m_Value.m_Words));
        }
        for (const PackedProgram& program : graph.m_Programs)
        {
            out.Write(program.m_Uid);
            out.Write(program.m_Usage);
            out.Write(program.m_Format);
            out.Write(uint16_t(program.m_Nodes.size()));
            for (const PackedNode& node : program.m_Nodes)
                WriteNode(out, node);
        }
        if (kind != PackedKind::Linked)
            continue;
        for (const PackedExport& e : graph.m_Exports)
        {
            out.Write(e.m_Uid);
            out.Write(e.m_Format);
            out.Write(e.m_MipCount);
            out.Write(uint8_t(e.m_Shuffled ? 1 : 0));
            // The shuffled byte decides which tail follows: a program UID, or four channels and
            // the levels byte.
            if (!e.m_Shuffled)
            {
                out.Write(e.m_ProgramUid);
                continue;
            }
            for (const ShuffleChannel& channel : e.m_Shuffle.m_Channels)
            {
                out.Write(channel.m_SourceUid);
                out.Write(channel.m_SourceChannel);
                out.Write(channel.m_LevelLow);
                out.Write(channel.m_LevelHigh);
            }
            out.Write(e.m_Shuffle.m_LevelsUsed);
        }
    }
    // A member of a local object is not moved implicitly on return, so without std::move the whole
    // block would be copied.
    return std::move(out.m_Bytes);
}

int32_t FindInput(const PackedGraph& graph, const char* identifier)
{
    for (size_t i = 0; i < graph.m_Inputs.size(); ++i)
        if (graph.m_Inputs[i].m_Identifier == identifier)
            return int32_t(i);
    return -1;
}

const PackedProgram* FindProgram(const PackedGraph& graph, uint32_t uid)
{
    for (const PackedProgram& program : graph.m_Programs)
        if (program.m_Uid == uid)
            return &program;
    return nullptr;
}

std::vector<uint32_t> CollectAlteredPrograms(const PackedGraph& graph, int32_t inputIndex)
{
    std::vector<uint32_t> altered;
    if (inputIndex < 0 || size_t(inputIndex) >= graph.m_Inputs.size())
        return altered;
    // The index is in range from here on; an invalid one, such as the -1 of FindInput, has given
    // an empty list.
    const PackedInput& input = graph.m_Inputs[size_t(inputIndex)];
    for (const PackedProgram& program : graph.m_Programs)
    {
        // Node indices are local to a program, so each program needs its own memo.
        std::vector<int8_t> memo(program.m_Nodes.size(), -1);
        // The walk starts at the last node, the program's result, so a node that the result never
        // reaches does not count. The program must have at least one node, as ReadProgram ensures,
        // or size() - 1 would wrap.
        if (input.m_Identifier == kOutputSizeIdentifier ||
            NodeReads(program, program.m_Nodes.size() - 1, inputIndex, input, memo))
            altered.push_back(program.m_Uid);
    }
    return altered;
}

// Returns string literals, so the caller frees nothing and an unlisted code still gives text, not
// null.
const char* DescribeKitResult(int32_t result)
{
    switch (result)
    {
    case kKitOk: return "ok";
    case kKitErrorInvalidArgument: return "invalid argument";
    case kKitErrorInvalidData: return "invalid or corrupt data";
    case kKitErrorUnknownUid: return "unknown UID";
    case kKitErrorUnknownInput: return "unknown input";
    case kKitErrorTypeMismatch: return "value type mismatch";
    case kKitErrorUnsupportedFormat: return "unsupported pixel format";
    case kKitErrorOutOfMemory: return "out of memory";
    case kKitErrorNothingSelected: return "no output selected";
    case kKitErrorInvalidValue: return "value out of range";
    case kKitErrorVersionMismatch: return "version mismatch";
    default: return "unknown error";
    }
}

bool IsKnownValueType(uint32_t type)
{
    return type <= kKitImage || (type >= kKitInteger2 && type <= kKitInteger4);
}

bool IsIntegerValueType(uint32_t type)
{
    return type == kKitInteger1 || (type >= kKitInteger2 && type <= kKitInteger4);
}
} // namespace Nuvra::ProceduralKit
