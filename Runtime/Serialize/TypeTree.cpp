/*
 * Builds and walks a class layout kept as one flat pre-order node array, where depth alone tells
 * parents, children and siblings apart. An iterator is only a tree pointer and an index, so its
 * steps scan neighbouring depths and it stays usable while the array grows. Building runs from
 * AddChild to the setters, which turn names into offsets through NameOffset; GetName turns those
 * offsets back into text. Path look-up and comparison are written on top of the iterator steps.
 */
#include "Runtime/Serialize/TypeTree.h"

#include "Runtime/Core/Utilities/SharedNameTable.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstring>

namespace Nuvra
{
// ---------------------------------------------------------------------------
// Iterator

const TypeTreeNode& TypeTreeIterator::GetNode() const
{
    return m_Tree->GetNode(m_Index);
}

const char* TypeTreeIterator::GetTypeName() const
{
    return m_Tree->GetName(GetNode().m_TypeNameOffset);
}

const char* TypeTreeIterator::GetFieldName() const
{
    return m_Tree->GetName(GetNode().m_FieldNameOffset);
}

int32_t TypeTreeIterator::GetByteOffset() const
{
    return m_Tree->GetByteOffset(*this);
}

TypeTreeIterator TypeTreeIterator::FirstChild() const
{
    // In pre-order a first child directly follows its parent, so one look decides. With depths 0,
    // 1, 2, 1, node 1 has child 2, while node 2 has none because node 3 is not at depth 3.
    const uint32_t next = m_Index + 1;
    if (next < m_Tree->GetNodeCount() && m_Tree->GetNode(next).m_Depth == GetNode().m_Depth + 1)
        return TypeTreeIterator(m_Tree, next);
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::NextSibling() const
{
    const uint8_t depth = GetNode().m_Depth;
    const size_t count = m_Tree->GetNodeCount();
    for (uint32_t index = m_Index + 1; index < count; ++index)
    {
        const uint8_t candidate = m_Tree->GetNode(index).m_Depth;
        if (candidate == depth)
            return TypeTreeIterator(m_Tree, index);
        // A shallower node ends the parent's subtree, so later nodes of this depth belong to
        // another parent. Deeper nodes are descendants and are passed over.
        if (candidate < depth)
            break;
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Parent() const
{
    const uint8_t depth = GetNode().m_Depth;
    if (depth == 0)
        return TypeTreeIterator();
    // The test runs before the decrement, so the scan starts just before this node and ends after
    // index 0 without wrapping.
    for (uint32_t index = m_Index; index-- > 0;)
    {
        if (m_Tree->GetNode(index).m_Depth == depth - 1)
            return TypeTreeIterator(m_Tree, index);
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::LastChild() const
{
    TypeTreeIterator child = FirstChild();
    if (child.IsNull())
        return child;
    for (TypeTreeIterator next = child.NextSibling(); !next.IsNull(); next = next.NextSibling())
        child = next;
    return child;
}

// ---------------------------------------------------------------------------
// Tree

TypeTree::TypeTree(MemLabel label) : m_Nodes(label), m_StringBuffer(label), m_ByteOffsets(label)
{
    // The root exists from the start, so Root() can be used before anything is added.
    m_Nodes.push_back(MakeFreshNode(0));
}

TypeTreeNode TypeTree::MakeFreshNode(uint8_t depth)
{
    TypeTreeNode node;
    node.m_Version = 1;
    node.m_Depth = depth;
    node.m_IsArray = 0;
    // Offset 0 reads as "" only while the tree's own buffer is empty; later it names the first
    // text stored there, so a new node needs both names set.
    node.m_TypeNameOffset = 0;
    node.m_FieldNameOffset = 0;
    node.m_ByteSize = kVariableByteSize;
    node.m_Index = kNoNodeIndex;
    node.m_MetaFlags = kMetaNoFlags;
    return node;
}

void TypeTree::Reset()
{
    m_Nodes.clear();
    m_Nodes.push_back(MakeFreshNode(0));
    m_StringBuffer.clear();
    m_ByteOffsets.clear();
}

TypeTreeIterator TypeTree::AddChild(TypeTreeIterator parent)
{
    // The depth is copied out first because push_back may move the nodes. The parent iterator
    // survives that, as it holds an index.
    const uint8_t depth = static_cast<uint8_t>(GetNode(parent).m_Depth + 1);
    m_Nodes.push_back(MakeFreshNode(depth));
    return TypeTreeIterator(this, static_cast<uint32_t>(m_Nodes.size() - 1));
}

uint32_t TypeTree::NameOffset(const char* text)
{
    if (const char* common = SharedNameTable::Find(text))
        return GetCommonStringOffset(common) | kCommonStringOffsetBit;

    // A text the buffer already holds is shared.
    const size_t length = std::strlen(text);
    const size_t size = m_StringBuffer.size();
    // The buffer is a run of terminated texts, searched from the front. If it holds "ab" and
    // "cde", these start at 0 and 3: asking for "cde" returns 3, and a new text is appended at 7.
    for (size_t start = 0; start < size;)
    {
        const char* candidate = m_StringBuffer.data() + start;
        const size_t candidateLength = std::strlen(candidate);
        if (candidateLength == length && std::memcmp(candidate, text, length) == 0)
            return static_cast<uint32_t>(start);
        start += candidateLength + 1;
    }
    const uint32_t offset = static_cast<uint32_t>(size);
    // The terminator is copied too; both the search above and GetName depend on it.
    for (size_t i = 0; i <= length; ++i)
        m_StringBuffer.push_back(text[i]);
    return offset;
}

void TypeTree::SetTypeName(TypeTreeIterator node, const char* text)
{
    GetNode(node).m_TypeNameOffset = NameOffset(text);
}

void TypeTree::SetFieldName(TypeTreeIterator node, const char* text)
{
    GetNode(node).m_FieldNameOffset = NameOffset(text);
}

const char* TypeTree::GetName(uint32_t offset) const
{
    // Trees are validated when read, so these checks only keep a tree built
    // by hand from naming memory outside its buffers.
    if ((offset & kCommonStringOffsetBit) != 0)
    {
        const uint32_t commonOffset = offset & ~kCommonStringOffsetBit;
        return commonOffset < kCommonStringBufferSize ? GetCommonStringBuffer() + commonOffset : "";
    }
    return offset < m_StringBuffer.size() ? m_StringBuffer.data() + offset : "";
}

void TypeTree::SetByteOffset(TypeTreeIterator node, int32_t offset)
{
    const uint32_t index = node.GetIndex();
    // The array grows only as far as needed. Recording node 5 first fills 0 to 4 with
    // kNoByteOffset, and GetByteOffset answers the same for nodes past the end.
    while (m_ByteOffsets.size() <= index)
        m_ByteOffsets.push_back(kNoByteOffset);
    m_ByteOffsets[index] = offset;
}

int32_t TypeTree::GetByteOffset(TypeTreeIterator node) const
{
    const uint32_t index = node.GetIndex();
    return index < m_ByteOffsets.size() ? m_ByteOffsets[index] : kNoByteOffset;
}

// ---------------------------------------------------------------------------
// Look-up and comparison

TypeTreeIterator FindChildByPath(TypeTreeIterator node, const char* path)
{
    const char* component = path;
    while (!node.IsNull())
    {
        const char* dot = std::strchr(component, '.');
        const size_t length = dot != nullptr ? static_cast<size_t>(dot - component) : std::strlen(component);
        TypeTreeIterator child = node.FirstChild();
        for (; !child.IsNull(); child = child.NextSibling())
        {
            const char* name = child.GetFieldName();
            // The prefix test alone would let "m_Na" match "m_Name". Once the prefix is equal,
            // name[length] is still inside the name or is its terminator.
            if (std::strncmp(name, component, length) == 0 && name[length] == '\0')
                break;
        }
        if (dot == nullptr || child.IsNull())
            return child;
        node = child;
        component = dot + 1;
    }
    // Only a null starting node gets here; a missing component has already returned a null child.
    return TypeTreeIterator();
}

bool TypeTreesEqual(TypeTreeIterator a, TypeTreeIterator b)
{
    // Neither iterator may be null. Names are compared as text because the same name can have
    // different offsets in two trees.
    const TypeTreeNode& nodeA = a.GetNode();
    const TypeTreeNode& nodeB = b.GetNode();
    if (nodeA.m_ByteSize != nodeB.m_ByteSize || nodeA.m_Version != nodeB.m_Version ||
        ((nodeA.m_MetaFlags ^ nodeB.m_MetaFlags) & kMetaAlignBytes) != 0 ||
        std::strcmp(a.GetFieldName(), b.GetFieldName()) != 0 || std::strcmp(a.GetTypeName(), b.GetTypeName()) != 0)
        return false;

    TypeTreeIterator childA = a.FirstChild();
    TypeTreeIterator childB = b.FirstChild();
    for (; !childA.IsNull() && !childB.IsNull(); childA = childA.NextSibling(), childB = childB.NextSibling())
    {
        if (!TypeTreesEqual(childA, childB))
            return false;
    }
    // Both child lists must end together, otherwise a layout would equal one with extra fields at
    // the end.
    return childA.IsNull() && childB.IsNull();
}
} // namespace Nuvra
