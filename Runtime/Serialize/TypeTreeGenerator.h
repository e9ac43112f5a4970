#pragma once
// TypeTreeGenerator: the transfer backend that describes a field list's
// layout instead of moving data: one node per field (name, stored type name,
// byte size, meta flags, index), arrays as an "Array" node holding "size" and
// "data", strings as an "Array" of "char".
//
//   TypeTree tree;
//   TypeTreeGenerator generator(tree, kTransferNoFlags);
//   generator.SetObjectRange(&object, sizeof(object));   // records field offsets
//   generator.BeginNode("Base", "MyClass", &object, kMetaNoFlags);
//   object.Transfer(generator);
//   generator.EndNode();
//
// Sizes add up from the primitives: a node is the sum of its children, or
// -1 once any of them is variable (every array is). Align() marks the node
// closed last as padded (kMetaAlignBytes) and the open one as holding
// padding (kMetaAnyChildAligned), which also climbs to every enclosing node.
// A string aligns inside its own node: its "Array" child carries the padding
// mark, and the string node always carries it too (alignment follows every
// string field, asked for or not).

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace Nuvra
{
template <class T> struct ReferenceTransfer;
class Object;

class TypeTreeGenerator : public TransferBase
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapper = false;
    static constexpr bool kIsTypeTreeGenerator = true;
    static constexpr bool kIsGuidedReader = false;

    // Builds into tree, which is expected fresh (Reset): the first node
    // opened becomes its root.
    TypeTreeGenerator(TypeTree& tree, uint32_t flags) : m_Flags(flags), m_Tree(tree) {}

    // Fields whose addresses lie in [address, address + size) get their
    // offset recorded; fields in the second region get theirs with bit 31.
    void SetObjectRange(const void* address, size_t size)
    {
        m_ObjectAddress = static_cast<const uint8_t*>(address);
        m_ObjectSize = size;
    }
    void SetSecondRegion(const void* address, size_t size)
    {
        m_SecondAddress = static_cast<const uint8_t*>(address);
        m_SecondSize = size;
    }

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsSerializedFile() const { return (m_Flags & kTransferSerializedFile) != 0; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }

    // The node operations.
    void BeginNode(const char* name, const char* typeName, const void* address, uint32_t metaFlags);
    void EndNode();
    // A node of the type, marked as an array, holding "size" ("int", 4 bytes);
    // it stays current for the "data" element node.
    void BeginArray(const char* name, const char* typeName, const void* sizeAddress, uint32_t metaFlags);
    void EndArray();
    void SetByteSize(int32_t byteSize);
    // The current node's version (1 unless set).
    void SetVersion(int version);
    // Marks the last closed node as padded and the current one as holding
    // padding.
    void Align();
    // Marks the element node of the array field closed last as followed by
    // alignment, as if Align() ran after each element. For elements that end
    // aligned by themselves (strings, records ending in a 4-byte field) the
    // data holds no padding, so only the tree records it.
    void AlignLastArrayElements();
    // Marks the "Array" node of the array field closed last as followed by
    // alignment, for arrays whose padding belongs to the array itself.
    void AlignLastArray();
    // Adds meta flags to the element node of the array field closed last,
    // and to it alone: the element's own children keep theirs.
    void AddLastArrayElementFlags(uint32_t metaFlags);

    template <class T> void Transfer(T& data, const char* name, uint32_t metaFlags = kMetaNoFlags)
    {
        TransferWithTypeName(data, name, SerializeTraits<T>::GetTypeString(), metaFlags);
    }
    template <class T>
    void TransferWithTypeName(T& data, const char* name, const char* typeName, uint32_t metaFlags = kMetaNoFlags);

    void TransferTypeless(uint32_t& byteSize, const char* name, uint32_t metaFlags = kMetaNoFlags);
    void TransferTypelessData(uint32_t, const void*, uint32_t = kMetaNoFlags) { m_TypelessDataPending = false; }

    // How deep the walk stands (0 outside every node).
    int GetDepth() const { return static_cast<int>(m_Open.size()); }
    TypeTree& GetTree() { return m_Tree; }

private:
    template <class Element> void TransferElements(const char* name, const char* typeName, uint32_t metaFlags);
    void RecordByteOffset(TypeTreeIterator node, const void* address);
    // The nodes of the array field closed last; false (nothing set) when the
    // last closed node is not an array field or its array has no element.
    struct LastArrayNodes
    {
        TypeTreeIterator m_Field;
        TypeTreeIterator m_Array;
        TypeTreeIterator m_Element;
    };
    bool FindLastArray(LastArrayNodes& nodes) const;
    TypeTreeNode& CurrentNode() { return m_Tree.GetNode(m_Open.back().m_Node); }

    // An open node and the child of it closed last (-1: none yet).
    struct OpenNode
    {
        uint32_t m_Node;
        int64_t m_LastChild;
    };

    uint32_t m_Flags;
    TypeTree& m_Tree;
    dynamic_array<OpenNode> m_Open{kMemTypeTree};
    const uint8_t* m_ObjectAddress = nullptr;
    size_t m_ObjectSize = 0;
    const uint8_t* m_SecondAddress = nullptr;
    size_t m_SecondSize = 0;
    int32_t m_NextIndex = 0;
    void* m_UserData = nullptr;
    bool m_TypelessDataPending = false;
};

// Builds the tree of the object's current layout: the root "Base" typed
// with its class name, then its field list. Byte offsets are recorded for
// fields inside [object, object + objectSize); with objectSize 0 (the class
// registry does not hold class sizes) none are.
void BuildObjectTypeTree(Object& object, TypeTree& tree, uint32_t flags, size_t objectSize = 0);

template <class T>
void TypeTreeGenerator::TransferWithTypeName(T& data, const char* name, const char* typeName, uint32_t metaFlags)
{
    using Traits = SerializeTraits<T>;
    if constexpr (Traits::kKind == TransferKind::kReference)
    {
        ReferenceTransfer<T>::Transfer(data, *this, name, typeName, metaFlags);
        return;
    }
    else
    {
        BeginNode(name, typeName, &data, metaFlags | TypeMetaFlags<T>());
        if constexpr (Traits::kKind == TransferKind::kPrimitive)
        {
            SetByteSize(static_cast<int32_t>(sizeof(T)));
        }
        else if constexpr (Traits::kKind == TransferKind::kString)
        {
            BeginArray("Array", "Array", nullptr, kMetaReferenceField);
            BeginNode("data", "char", nullptr, kMetaNoFlags);
            SetByteSize(1);
            EndNode();
            EndArray();
            Align();
            EndNode();
            // Every string is followed by alignment (its bytes end padded to
            // 4): the string node itself says so, whatever the field list
            // asks after it.
            Align();
            return;
        }
        else if constexpr (Traits::kKind == TransferKind::kArray || Traits::kKind == TransferKind::kMap)
        {
            TransferElements<typename Traits::Element>("Array", "Array", kMetaNoFlags);
        }
        else if constexpr (Traits::kKind == TransferKind::kPair)
        {
            Transfer(const_cast<std::remove_const_t<typename T::first_type>&>(data.first), "first");
            Transfer(data.second, "second");
        }
        else
        {
            data.Transfer(*this);
        }
        EndNode();
    }
}

template <class Element>
void TypeTreeGenerator::TransferElements(const char* name, const char* typeName, uint32_t metaFlags)
{
    // The element node describes a default element; the container's own
    // elements do not change its layout.
    BeginArray(name, typeName, nullptr, metaFlags);
    Element element{};
    Transfer(element, "data");
    EndArray();
}
} // namespace Nuvra
