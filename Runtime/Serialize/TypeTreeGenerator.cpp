/*
 * Turns a walk over a field list into tree nodes: BeginNode appends below the innermost open node,
 * and EndNode folds the finished node into its parent. The stack of open nodes also remembers
 * which child each one closed last, and the alignment calls go back to that child. Order therefore
 * matters: size and version are set while a node is open, alignment after it has closed and its
 * parent is current again.
 */
#include "Runtime/Serialize/TypeTreeGenerator.h"

#include "Runtime/Objects/Object.h"

namespace Nuvra
{
void TypeTreeGenerator::BeginNode(const char* name, const char* typeName, const void* address, uint32_t metaFlags)
{
    TypeTreeIterator node;
    // The tree already has its root, so this node is overwritten instead of appended. A walk must
    // keep one outermost node, since opening another would overwrite the root again.
    if (m_Open.empty())
    {
        // The root is the tree's first node; it takes the flags as given.
        node = m_Tree.Root();
        m_Tree.GetNode(node) = TypeTree::MakeFreshNode(0);
        m_Tree.GetNode(node).m_MetaFlags = metaFlags;
    }
    else
    {
        // Taken by value, because AddChild may move the nodes and leave a reference dangling.
        const uint32_t parentFlags = CurrentNode().m_MetaFlags;
        node = m_Tree.AddChild(TypeTreeIterator(&m_Tree, m_Open.back().m_Node));
        // Flags are inherited, except the mark that a child is padded: that
        // one is the parent's own.
        m_Tree.GetNode(node).m_MetaFlags = (metaFlags | parentFlags) & ~static_cast<uint32_t>(kMetaAnyChildAligned);
    }
    m_Tree.SetTypeName(node, typeName);
    m_Tree.SetFieldName(node, name);

    TypeTreeNode& record = m_Tree.GetNode(node);
    // The size starts at 0 as a sum for EndNode to add to; a fresh node's -1 would make every
    // parent variable.
    record.m_ByteSize = 0;
    // An unindexed node uses up no number: if the second of three nodes is unindexed, they get 0,
    // -1 and 1.
    const bool unindexed =
        (record.m_MetaFlags & kMetaNoIndex) != 0 && (m_Flags & kTransferNoIndexForMetaNoIndex) != 0;
    record.m_Index = unindexed ? kNoNodeIndex : m_NextIndex++;

    RecordByteOffset(node, address);
    m_Open.push_back(OpenNode{node.GetIndex(), -1});
}

void TypeTreeGenerator::RecordByteOffset(TypeTreeIterator node, const void* address)
{
    if (address == nullptr || m_ObjectAddress == nullptr)
        return;
    // Compared as integers: the field may lie anywhere in memory.
    const uintptr_t field = reinterpret_cast<uintptr_t>(address);
    const uintptr_t object = reinterpret_cast<uintptr_t>(m_ObjectAddress);
    // The order check comes first because the unsigned difference would wrap for a field below the
    // object.
    if (field >= object && field - object < m_ObjectSize)
    {
        m_Tree.SetByteOffset(node, static_cast<int32_t>(field - object));
        return;
    }
    const uintptr_t second = reinterpret_cast<uintptr_t>(m_SecondAddress);
    // Offset 16 in the second region is stored as 0x80000010, which is negative as an int32_t, so
    // a reader has to test the bit and not the sign.
    if (m_SecondAddress != nullptr && field >= second && field - second < m_SecondSize)
        m_Tree.SetByteOffset(node, static_cast<int32_t>(static_cast<uint32_t>(field - second) | kSecondRegionOffsetBit));
}

void TypeTreeGenerator::EndNode()
{
    if (m_Open.empty())
        return;
    const uint32_t child = m_Open.back().m_Node;
    m_Open.pop_back();
    if (m_Open.empty())
        return;
    m_Open.back().m_LastChild = child;

    const TypeTreeNode& childNode = m_Tree.GetNode(child);
    TypeTreeNode& parent = CurrentNode();
    // Variable is sticky: children of 4, -1 and 4 bytes give 4, -1, -1, where plain addition would
    // end at 7. Padding is not part of the sum; the flag below records it.
    if (parent.m_ByteSize == kVariableByteSize || childNode.m_ByteSize == kVariableByteSize)
        parent.m_ByteSize = kVariableByteSize;
    else
        parent.m_ByteSize += childNode.m_ByteSize;
    if ((childNode.m_MetaFlags & kMetaAnyChildAligned) != 0)
        parent.m_MetaFlags |= kMetaAnyChildAligned;
}

void TypeTreeGenerator::BeginArray(const char* name, const char* typeName, const void* sizeAddress,
                                   uint32_t metaFlags)
{
    BeginNode(name, typeName, nullptr, metaFlags);
    CurrentNode().m_IsArray = 1;
    // The size node is closed again at once, leaving the array open for its element.
    BeginNode("size", "int", sizeAddress, kMetaNoFlags);
    SetByteSize(static_cast<int32_t>(sizeof(int32_t)));
    EndNode();
}

void TypeTreeGenerator::EndArray()
{
    // The sum so far covers the count and a single element, say 4 + 12, which is no real array's
    // size. It is replaced before EndNode so that the parent becomes variable too.
    SetByteSize(kVariableByteSize);
    EndNode();
}

void TypeTreeGenerator::SetByteSize(int32_t byteSize)
{
    if (!m_Open.empty())
        CurrentNode().m_ByteSize = byteSize;
}

void TypeTreeGenerator::SetVersion(int version)
{
    if (!m_Open.empty())
        CurrentNode().m_Version = static_cast<int16_t>(version);
}

void TypeTreeGenerator::Align()
{
    if (m_Open.empty() || m_Open.back().m_LastChild < 0)
        return;
    m_Tree.GetNode(static_cast<uint32_t>(m_Open.back().m_LastChild)).m_MetaFlags |= kMetaAlignBytes;
    // Only the open node is marked here; EndNode carries the mark further up as each level closes.
    CurrentNode().m_MetaFlags |= kMetaAnyChildAligned;
}

bool TypeTreeGenerator::FindLastArray(LastArrayNodes& nodes) const
{
    if (m_Open.empty() || m_Open.back().m_LastChild < 0)
        return false;
    // Expects field, array, then size and element. A vector of ints at node 5 gives field 5, array
    // 6 and element 8, with the size at 7. Typeless data is refused, because there the field
    // itself is the array.
    const TypeTreeIterator field(&m_Tree, static_cast<uint32_t>(m_Open.back().m_LastChild));
    const TypeTreeIterator array = field.FirstChild();
    if (array.IsNull() || array.GetNode().m_IsArray == 0)
        return false;
    const TypeTreeIterator element = array.LastChild();
    if (element.IsNull() || element == array.FirstChild())
        return false; // only "size": no element node
    nodes = LastArrayNodes{field, array, element};
    return true;
}

void TypeTreeGenerator::AlignLastArrayElements()
{
    LastArrayNodes nodes;
    if (!FindLastArray(nodes))
        return;
    m_Tree.GetNode(nodes.m_Element).m_MetaFlags |= kMetaAlignBytes;
    // The padding mark climbs as closing the nodes would have carried it.
    m_Tree.GetNode(nodes.m_Array).m_MetaFlags |= kMetaAnyChildAligned;
    m_Tree.GetNode(nodes.m_Field).m_MetaFlags |= kMetaAnyChildAligned;
    CurrentNode().m_MetaFlags |= kMetaAnyChildAligned;
}

void TypeTreeGenerator::AlignLastArray()
{
    LastArrayNodes nodes;
    if (!FindLastArray(nodes))
        return;
    // The padding follows the array, so the holding mark starts at the field. These nodes are
    // already closed, hence the marks are set by hand.
    m_Tree.GetNode(nodes.m_Array).m_MetaFlags |= kMetaAlignBytes;
    m_Tree.GetNode(nodes.m_Field).m_MetaFlags |= kMetaAnyChildAligned;
    CurrentNode().m_MetaFlags |= kMetaAnyChildAligned;
}

void TypeTreeGenerator::AddLastArrayElementFlags(uint32_t metaFlags)
{
    LastArrayNodes nodes;
    if (FindLastArray(nodes))
        m_Tree.GetNode(nodes.m_Element).m_MetaFlags |= metaFlags & ~static_cast<uint32_t>(kMetaAnyChildAligned);
}

void TypeTreeGenerator::TransferTypeless(uint32_t& byteSize, const char* name, uint32_t metaFlags)
{
    // The field itself is the array here, with no inner "Array" node. Only the address of byteSize
    // is used, not its value.
    BeginArray(name, "TypelessData", &byteSize, metaFlags);
    BeginNode("data", "UInt8", nullptr, metaFlags);
    SetByteSize(1);
    EndNode();
    m_TypelessDataPending = true;
    EndArray();
    Align();
}

void BuildObjectTypeTree(Object& object, TypeTree& tree, uint32_t flags, size_t objectSize)
{
    tree.Reset();
    TypeTreeGenerator generator(tree, flags);
    // The range must be set before the walk, as offsets are recorded while nodes open.
    generator.SetObjectRange(&object, objectSize);
    object.VirtualTransferTypeTree(generator);
}
} // namespace Nuvra
