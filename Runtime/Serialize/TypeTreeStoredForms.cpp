/*
 * Converts type trees between memory and file metadata, in one of two layouts picked by file
 * version. The blob layout holds two counts, the raw node array and the string bytes, copied in
 * whole and then checked. The recursive layout holds one record per node followed by its children,
 * checked as it is read. Either reader can fail with a half-filled tree, so ReadTypeTree resets
 * the tree before it reports failure.
 */
#include "Runtime/Serialize/TypeTreeStoredForms.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/SharedNameTable.h"
#include "Runtime/Serialize/SwapEndian.h"
#include "Runtime/Serialize/TypeTree.h"

#include <cstring>

namespace Nuvra
{
namespace
{
constexpr uint64_t kBlobHeaderSize = 8;
constexpr uint32_t kMaxRecursiveChildren = 5000;
constexpr int kMaxRecursiveLevels = 50;
constexpr int kFileVersionWithUnusedValue = 2;
constexpr int kFileVersionWithoutIndex = 3;

// A moving read position over metadata that never passes its end.
struct MetadataCursor
{
    const uint8_t* m_Position;
    const uint8_t* m_End;
    bool m_Swap;

    uint64_t Left() const { return static_cast<uint64_t>(m_End - m_Position); }

    template <class T> bool Read(T& value)
    {
        if (Left() < sizeof(T))
            return false;
        // Copied bytewise because texts of any length come before the numbers, so the position may
        // have any alignment.
        std::memcpy(&value, m_Position, sizeof(T));
        m_Position += sizeof(T);
        if (m_Swap)
            value = SwapEndianBytes(value);
        return true;
    }

    // A zero-terminated text; false when the terminator is missing.
    bool ReadText(const char*& text)
    {
        // The search covers only the bytes left, so an unterminated text fails. The result points
        // into the metadata itself and lasts only as long as those bytes.
        const void* terminator = std::memchr(m_Position, 0, Left());
        if (terminator == nullptr)
            return false;
        text = reinterpret_cast<const char*>(m_Position);
        m_Position = static_cast<const uint8_t*>(terminator) + 1;
        return true;
    }
};

template <class T> void Append(dynamic_array<uint8_t>& output, T value, bool swap)
{
    if (swap)
        value = SwapEndianBytes(value);
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (uint8_t byte : bytes)
        output.push_back(byte);
}

void AppendText(dynamic_array<uint8_t>& output, const char* text)
{
    for (const char* c = text; *c != 0; ++c)
        output.push_back(static_cast<uint8_t>(*c));
    output.push_back(0);
}

// Swapping twice restores the node, so reader and writer share this. m_Depth and m_IsArray are
// left as they are.
void SwapNode(TypeTreeNode& node)
{
    node.m_Version = SwapEndianBytes(node.m_Version);
    node.m_TypeNameOffset = SwapEndianBytes(node.m_TypeNameOffset);
    node.m_FieldNameOffset = SwapEndianBytes(node.m_FieldNameOffset);
    node.m_ByteSize = SwapEndianBytes(node.m_ByteSize);
    node.m_Index = SwapEndianBytes(node.m_Index);
    node.m_MetaFlags = SwapEndianBytes(node.m_MetaFlags);
}

// ---------------------------------------------------------------------------
// Blob form

bool NameOffsetIsValid(uint32_t offset, uint64_t stringBufferSize)
{
    // Being inside the buffer is enough: BlobNodesAreValid has already checked that it ends in a
    // zero, so a text starting anywhere in it is terminated.
    if ((offset & kCommonStringOffsetBit) == 0)
        return offset < stringBufferSize;
    const uint32_t common = offset & ~kCommonStringOffsetBit;
    // A common offset must be the start of a name: zero, or just after a terminator. If the buffer
    // began with ab, zero, cd, zero, offsets 0 and 3 would pass, 1 and 4 would fail.
    return common < kCommonStringBufferSize && (common == 0 || GetCommonStringBuffer()[common - 1] == 0);
}

bool BlobNodesAreValid(const TypeTree& tree)
{
    const uint64_t stringBufferSize = tree.StringBuffer().size();
    if (stringBufferSize != 0 && tree.StringBuffer()[stringBufferSize - 1] != 0)
        return false;
    const dynamic_array<TypeTreeNode>& nodes = tree.Nodes();
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const TypeTreeNode& node = nodes[i];
        // Order and depth alone give the tree its shape: a single root, then nodes at most one
        // level deeper than the one before. Depths 0, 1, 2, 1 pass; 0, 2 and 0, 1, 0 fail.
        const bool depthFits = i == 0 ? node.m_Depth == 0
                                      : node.m_Depth >= 1 && node.m_Depth <= nodes[i - 1].m_Depth + 1;
        if (!depthFits || !NameOffsetIsValid(node.m_TypeNameOffset, stringBufferSize) ||
            !NameOffsetIsValid(node.m_FieldNameOffset, stringBufferSize))
            return false;
    }
    return true;
}

bool ReadBlob(TypeTree& tree, MetadataCursor& cursor)
{
    uint32_t nodeCount = 0;
    uint32_t stringBufferSize = 0;
    if (!cursor.Read(nodeCount) || !cursor.Read(stringBufferSize))
        return false;
    // Sizes in 64 bits: no count can wrap the sum.
    const uint64_t bodySize = uint64_t(nodeCount) * sizeof(TypeTreeNode) + stringBufferSize;
    // Checked before the resizes, so a count larger than the data is refused without allocating
    // for it.
    if (nodeCount == 0 || cursor.Left() < bodySize)
        return false;

    dynamic_array<TypeTreeNode>& nodes = tree.Nodes();
    nodes.resize(nodeCount);
    std::memcpy(nodes.data(), cursor.m_Position, uint64_t(nodeCount) * sizeof(TypeTreeNode));
    cursor.m_Position += uint64_t(nodeCount) * sizeof(TypeTreeNode);
    if (cursor.m_Swap)
    {
        for (TypeTreeNode& node : nodes)
            SwapNode(node);
    }
    dynamic_array<char>& strings = tree.StringBuffer();
    strings.resize(stringBufferSize);
    if (stringBufferSize != 0)
        std::memcpy(strings.data(), cursor.m_Position, stringBufferSize);
    cursor.m_Position += stringBufferSize;
    // Must follow the swap: the name offsets can be checked only in native byte order.
    return BlobNodesAreValid(tree);
}

void WriteBlob(const TypeTree& tree, dynamic_array<uint8_t>& output, bool swap)
{
    Append(output, static_cast<uint32_t>(tree.Nodes().size()), swap);
    Append(output, static_cast<uint32_t>(tree.StringBuffer().size()), swap);
    for (TypeTreeNode node : tree.Nodes())
    {
        if (swap)
            SwapNode(node);
        uint8_t bytes[sizeof(TypeTreeNode)];
        std::memcpy(bytes, &node, sizeof(node));
        for (uint8_t byte : bytes)
            output.push_back(byte);
    }
    for (char c : tree.StringBuffer())
        output.push_back(static_cast<uint8_t>(c));
}

// ---------------------------------------------------------------------------
// Recursive form

void ReportInvalidHeader()
{
    ErrorString("Fatal error while reading file. Header is invalid!");
}

// Reads the node at index (already in the tree) and its subtree; level 1 is
// the root.
bool ReadRecursiveNode(TypeTree& tree, uint32_t index, MetadataCursor& cursor, int fileVersion, int level)
{
    // The root is level 1, so 50 nested levels are read and a 51st is refused, which bounds the
    // recursion on bad input.
    if (level > kMaxRecursiveLevels)
    {
        ReportInvalidHeader();
        return false;
    }
    const TypeTreeIterator node(&tree, index);
    const char* typeName = nullptr;
    const char* fieldName = nullptr;
    if (!cursor.ReadText(typeName) || !cursor.ReadText(fieldName))
        return false;
    // Older trees name the 32-bit integers by their width.
    if (std::strcmp(typeName, "SInt32") == 0)
        typeName = "int";
    else if (std::strcmp(typeName, "UInt32") == 0)
        typeName = "unsigned int";
    tree.SetTypeName(node, typeName);
    tree.SetFieldName(node, fieldName);

    int32_t byteSize = 0;
    int32_t unused = 0;
    // Version 3 stores neither index nor meta flags, so this value and the zero flags below stay
    // in place for it.
    int32_t nodeIndex = kNoNodeIndex;
    int32_t isArray = 0;
    int32_t version = 0;
    uint32_t metaFlags = 0;
    uint32_t childCount = 0;
    bool complete = false;
    // Each value takes 4 bytes: 28 per node in version 2, 16 in version 3, 24 otherwise. The order
    // must match WriteRecursiveNode. The unused value is read only to step over it, or it would
    // land in nodeIndex.
    if (fileVersion == kFileVersionWithUnusedValue)
        complete = cursor.Read(byteSize) && cursor.Read(unused) && cursor.Read(nodeIndex) && cursor.Read(isArray) &&
                   cursor.Read(version) && cursor.Read(metaFlags) && cursor.Read(childCount);
    else if (fileVersion == kFileVersionWithoutIndex)
        complete = cursor.Read(byteSize) && cursor.Read(isArray) && cursor.Read(version) && cursor.Read(childCount);
    else
        complete = cursor.Read(byteSize) && cursor.Read(nodeIndex) && cursor.Read(isArray) && cursor.Read(version) &&
                   cursor.Read(metaFlags) && cursor.Read(childCount);
    if (!complete)
        return false;

    // Do not use this reference after AddChild, which can grow the node array and move the nodes;
    // the loop below goes by index instead.
    TypeTreeNode& record = tree.GetNode(index);
    record.m_ByteSize = byteSize;
    record.m_Index = nodeIndex;
    record.m_IsArray = static_cast<uint8_t>(isArray);
    record.m_Version = static_cast<int16_t>(version);
    record.m_MetaFlags = metaFlags;
    // The limit is per node: 5000 children pass, 5001 do not. The count is unsigned, so a stored
    // -1 is refused too.
    if (childCount > kMaxRecursiveChildren)
    {
        ReportInvalidHeader();
        return false;
    }
    for (uint32_t i = 0; i < childCount; ++i)
    {
        const TypeTreeIterator child = tree.AddChild(TypeTreeIterator(&tree, index));
        // A child's whole subtree is read before its next sibling is added, which keeps the nodes
        // in depth-first order.
        if (!ReadRecursiveNode(tree, child.GetIndex(), cursor, fileVersion, level + 1))
            return false;
    }
    return true;
}

void WriteRecursiveNode(TypeTreeIterator node, dynamic_array<uint8_t>& output, int fileVersion, bool swap)
{
    AppendText(output, node.GetTypeName());
    AppendText(output, node.GetFieldName());
    const TypeTreeNode& record = node.GetNode();
    uint32_t childCount = 0;
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        ++childCount;
    // Widened to 32 bits because Append writes as many bytes as its argument's type has, and the
    // reader takes 4 for each of these.
    const int32_t isArray = record.m_IsArray;
    const int32_t version = record.m_Version;
    Append(output, record.m_ByteSize, swap);
    if (fileVersion == kFileVersionWithUnusedValue)
        Append(output, int32_t(0), swap);
    if (fileVersion != kFileVersionWithoutIndex)
        Append(output, record.m_Index, swap);
    Append(output, isArray, swap);
    Append(output, version, swap);
    if (fileVersion != kFileVersionWithoutIndex)
        Append(output, record.m_MetaFlags, swap);
    Append(output, childCount, swap);
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        WriteRecursiveNode(child, output, fileVersion, swap);
}
} // namespace

// Version 11 and those below 10 use the recursive form. Reader and writer both ask here, so they
// agree on the layout.
bool UsesBlobTypeTreeForm(int fileVersion)
{
    return fileVersion == 10 || fileVersion >= 12;
}

// On success cursor moves to the first byte after the tree. On failure it stays where it was,
// since reading advances a copy.
bool ReadTypeTree(TypeTree& tree, const uint8_t*& cursor, const uint8_t* end, int fileVersion, bool swap)
{
    tree.Reset();
    MetadataCursor metadata{cursor, end, swap};
    const bool read = UsesBlobTypeTreeForm(fileVersion)
                          ? ReadBlob(tree, metadata)
                          : ReadRecursiveNode(tree, 0, metadata, fileVersion, 1);
    if (!read)
    {
        tree.Reset();
        return false;
    }
    cursor = metadata.m_Position;
    return true;
}

// Appends to output without clearing it, so a tree can follow data already written there.
void WriteTypeTree(const TypeTree& tree, dynamic_array<uint8_t>& output, int fileVersion, bool swap)
{
    if (UsesBlobTypeTreeForm(fileVersion))
        WriteBlob(tree, output, swap);
    else
        WriteRecursiveNode(tree.Root(), output, fileVersion, swap);
}
} // namespace Nuvra
