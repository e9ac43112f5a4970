#pragma once
// TypeTree: the layout of one class's serialized data as a flat array of
// nodes in pre-order (a node is followed by its whole subtree). Each node
// gives a field's name, type name, byte size (-1 when variable), version,
// array marker, index and meta flags. Generation fills it from a field list
// (TypeTreeGenerator), serialized files store it (TypeTreeStoredForms.h), and
// the guided reader walks a stored one to read data written with an older
// layout.
//
//   TypeTree tree;                                   // one fresh root
//   TypeTreeIterator field = tree.AddChild(tree.Root());
//   tree.SetFieldName(field, "m_Name");              // a common string: no copy
//   tree.SetTypeName(field, "string");
//   FindChildByPath(tree.Root(), "m_Name").GetNode().m_ByteSize;   // -1
//
// Names that the common string table knows are stored as offsets into it
// with bit 31 set; every other name is kept once in the tree's own buffer.
// A tree is built once and then only read, from any thread.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
// One node. Its layout is also the record of a tree's blob form, so it is
// fixed: 24 bytes, no padding.
struct TypeTreeNode
{
    int16_t m_Version;
    uint8_t m_Depth;    // the root is 0
    uint8_t m_IsArray;  // 1 on the array node holding "size" and "data"
    uint32_t m_TypeNameOffset;
    uint32_t m_FieldNameOffset;
    int32_t m_ByteSize; // -1: variable
    int32_t m_Index;    // -1: none
    uint32_t m_MetaFlags;
};
static_assert(sizeof(TypeTreeNode) == 24, "the blob form stores nodes as they are");

// A name offset with this bit names a text of the common string buffer.
constexpr uint32_t kCommonStringOffsetBit = 0x80000000u;
// A byte offset with this bit lies inside the generator's second region.
constexpr uint32_t kSecondRegionOffsetBit = 0x80000000u;
constexpr int32_t kVariableByteSize = -1;
constexpr int32_t kNoNodeIndex = -1;
constexpr int32_t kNoByteOffset = -1;

class TypeTree;

// A node of a tree; an empty iterator (no tree) stands for "none".
class TypeTreeIterator
{
public:
    TypeTreeIterator() = default;
    TypeTreeIterator(const TypeTree* tree, uint32_t index) : m_Tree(tree), m_Index(index) {}

    bool IsNull() const { return m_Tree == nullptr; }
    explicit operator bool() const { return m_Tree != nullptr; }
    const TypeTree* GetTree() const { return m_Tree; }
    uint32_t GetIndex() const { return m_Index; }

    const TypeTreeNode& GetNode() const;
    const char* GetTypeName() const;
    const char* GetFieldName() const;
    int32_t GetByteOffset() const;

    // The next node when it is one level deeper, else none.
    TypeTreeIterator FirstChild() const;
    // The next node of the same depth before one of smaller depth, else none.
    TypeTreeIterator NextSibling() const;
    // The closest earlier node one level up; none for the root.
    TypeTreeIterator Parent() const;
    TypeTreeIterator LastChild() const;

    friend bool operator==(const TypeTreeIterator& a, const TypeTreeIterator& b)
    {
        return a.m_Tree == b.m_Tree && (a.m_Tree == nullptr || a.m_Index == b.m_Index);
    }

private:
    const TypeTree* m_Tree = nullptr;
    uint32_t m_Index = 0;
};

class TypeTree
{
public:
    explicit TypeTree(MemLabel label = kMemTypeTree);
    TypeTree(const TypeTree& other) = default;
    TypeTree& operator=(const TypeTree& other) = default;

    // Back to one fresh root and empty buffers.
    void Reset();

    TypeTreeIterator Root() const { return TypeTreeIterator(this, 0); }
    // Appends a fresh node one level below parent. Nodes are added in
    // pre-order only, so the array stays in pre-order.
    TypeTreeIterator AddChild(TypeTreeIterator parent);

    // The offset of text: in the common buffer when it is a common string,
    // else in the tree's buffer (appended once).
    void SetTypeName(TypeTreeIterator node, const char* text);
    void SetFieldName(TypeTreeIterator node, const char* text);
    const char* GetName(uint32_t offset) const;

    // The offset of the node's field inside the object (bit 31: inside the
    // second region); kNoByteOffset when none was recorded.
    void SetByteOffset(TypeTreeIterator node, int32_t offset);
    int32_t GetByteOffset(TypeTreeIterator node) const;

    size_t GetNodeCount() const { return m_Nodes.size(); }
    const TypeTreeNode& GetNode(uint32_t index) const { return m_Nodes[index]; }
    TypeTreeNode& GetNode(uint32_t index) { return m_Nodes[index]; }
    const TypeTreeNode& GetNode(TypeTreeIterator node) const { return m_Nodes[node.GetIndex()]; }
    TypeTreeNode& GetNode(TypeTreeIterator node) { return m_Nodes[node.GetIndex()]; }

    // The stored forms read and write these as they are.
    dynamic_array<TypeTreeNode>& Nodes() { return m_Nodes; }
    const dynamic_array<TypeTreeNode>& Nodes() const { return m_Nodes; }
    dynamic_array<char>& StringBuffer() { return m_StringBuffer; }
    const dynamic_array<char>& StringBuffer() const { return m_StringBuffer; }

    static TypeTreeNode MakeFreshNode(uint8_t depth);

private:
    uint32_t NameOffset(const char* text);

    dynamic_array<TypeTreeNode> m_Nodes;
    dynamic_array<char> m_StringBuffer;
    dynamic_array<int32_t> m_ByteOffsets;
};

// The node reached from node by a path of field names joined by "."
// ("a.b.c"), each matched exactly among the children; none when a
// component is missing.
TypeTreeIterator FindChildByPath(TypeTreeIterator node, const char* path);

// Whether two subtrees describe the same layout: byte size, version, field
// and type names and meta flag kMetaAlignBytes of every node, and the same
// children pairwise. Other meta bits do not count.
bool TypeTreesEqual(TypeTreeIterator a, TypeTreeIterator b);
} // namespace Nuvra
