#pragma once
// Helpers for the type-tree and guided-read tests: a tree generated from a
// field list, the tree as one line per node, and data stored with one
// layout and read back through the guided reader with another.
//
//   StoredData stored = StoreWithTree(oldLayout, "MyType");     // tree + bytes
//   NewLayout current;
//   EXPECT_TRUE(ReadGuided(stored, current, "MyType"));
//   EXPECT_EQ(DescribeTree(stored.m_Tree), (std::vector<std::string>{"0 MyType Base 4 0 1 0x0", ...}));

#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Serialize/InPlaceByteSwapper.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Nuvra
{
// Each node in pre-order as "depth type name byteSize isArray version 0xmeta".
inline std::vector<std::string> DescribeTree(const TypeTree& tree)
{
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        const TypeTreeNode& record = node.GetNode();
        lines.push_back(FormatString("%d %s %s %d %d %d 0x%x", record.m_Depth, node.GetTypeName(), node.GetFieldName(),
                                     record.m_ByteSize, record.m_IsArray, record.m_Version, record.m_MetaFlags)
                            .c_str());
    }
    return lines;
}

// The tree of a field list under the root "Base" of the given type.
template <class T> TypeTree GenerateTree(T& value, const char* rootType, uint32_t flags = kTransferNoFlags)
{
    TypeTree tree;
    TypeTreeGenerator generator(tree, flags);
    generator.BeginNode("Base", rootType, &value, kMetaNoFlags);
    value.Transfer(generator);
    generator.EndNode();
    return tree;
}

struct StoredData
{
    TypeTree m_Tree;
    dynamic_array<uint8_t> m_Bytes{kMemSerialization};
};

// Turns little-endian stored data into the other byte order by walking its
// type tree: every number of 2, 4 or 8 bytes is reversed, counts included;
// byte arrays (index buffer, vertex block) stay as they are.
inline size_t SwapByTree(TypeTreeIterator node, dynamic_array<uint8_t>& bytes, size_t position)
{
    const TypeTreeNode& record = node.GetNode();
    if (record.m_IsArray)
    {
        const TypeTreeIterator element = node.FirstChild().NextSibling();
        int32_t count = 0;
        std::memcpy(&count, &bytes[position], 4);
        std::reverse(&bytes[position], &bytes[position] + 4);
        position += 4;
        for (int32_t i = 0; i < count; ++i)
            position = SwapByTree(element, bytes, position);
    }
    else if (!node.FirstChild())
    {
        if (record.m_ByteSize > 1)
            std::reverse(&bytes[position], &bytes[position] + record.m_ByteSize);
        position += size_t(record.m_ByteSize);
    }
    else
    {
        for (TypeTreeIterator child = node.FirstChild(); child; child = child.NextSibling())
            position = SwapByTree(child, bytes, position);
    }
    if ((record.m_MetaFlags & kMetaAlignBytes) != 0)
        position = (position + 3) / 4 * 4;
    return position;
}

// The value's data and its tree, as a file would hold them; with swap the
// data is turned into the other byte order.
template <class T> StoredData StoreWithTree(T& value, const char* rootType, bool swap = false)
{
    StoredData stored;
    stored.m_Tree = GenerateTree(value, rootType);
    MemoryCacheWriter provider(stored.m_Bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    value.Transfer(writer);
    EXPECT_TRUE(writer.GetCachedWriter().Finish());
    if (swap)
    {
        InPlaceByteSwapper swapper(stored.m_Bytes);
        value.Transfer(swapper);
    }
    return stored;
}

// Reads the stored data into value through the guided reader (its root
// entered as rootName); true when the read stayed free of errors.
template <class T>
bool ReadGuided(const StoredData& stored, T& value, const char* rootType, uint32_t flags = kTransferNoFlags,
                const char* rootName = "Base")
{
    MemoryCacheReader provider(stored.m_Bytes);
    TypeTreeGuidedReader reader(flags, kMemSerialization, stored.m_Tree.Root(), 0, stored.m_Bytes.size());
    reader.GetCachedReader().Open(&provider, 0, stored.m_Bytes.size());
    if (reader.BeginTransfer(rootName, rootType, nullptr, TypeTreeGuidedReader::kAcceptAnyStoredType) !=
        TypeTreeGuidedReader::kFieldAbsent)
    {
        value.Transfer(reader);
        reader.EndTransfer();
    }
    reader.GetCachedReader().Close();
    return !reader.GetCachedReader().HasError();
}
} // namespace Nuvra
