#pragma once
// TypeTreeGenerator: the transfer backend that describes a field list's
// layout instead of moving data: one node per field (name, stored type name,
// byte size, meta flags), arrays as an "Array" node holding "size" and
// "data", strings as an "Array" of "char".
//
//   TypeTreeGenerator generator(kTransferNoFlags);
//   generator.BeginNode("Base", "MyClass", &object, kMetaNoFlags);
//   object.Transfer(generator);
//   generator.EndNode();
//
// The walk over every kind of field is complete; the node operations
// (BeginNode, EndNode, BeginArray, EndArray, SetByteSize, SetVersion, Align)
// keep only the nesting for now: the tree they are to fill comes with the
// type-tree structure itself.

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace Nuvra
{
template <class T> struct ReferenceTransfer;

class TypeTreeGenerator
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapper = false;
    static constexpr bool kIsTypeTreeGenerator = true;
    static constexpr bool kIsGuidedReader = false;

    explicit TypeTreeGenerator(uint32_t flags) : m_Flags(flags) {}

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

    template <class T> void Transfer(T& data, const char* name, uint32_t metaFlags = kMetaNoFlags)
    {
        TransferWithTypeName(data, name, SerializeTraits<T>::GetTypeString(), metaFlags);
    }
    template <class T>
    void TransferWithTypeName(T& data, const char* name, const char* typeName, uint32_t metaFlags = kMetaNoFlags);

    void TransferTypeless(uint32_t& byteSize, const char* name, uint32_t metaFlags = kMetaNoFlags);
    void TransferTypelessData(uint32_t byteSize, const void* data, uint32_t metaFlags = kMetaNoFlags)
    {
        m_TypelessDataPending = false;
    }

    // How deep the walk stands (0 outside every node).
    int GetDepth() const { return m_Depth; }

private:
    template <class Element> void TransferElements(const char* name, const char* typeName, uint32_t metaFlags);

    uint32_t m_Flags;
    void* m_UserData = nullptr;
    int m_Depth = 0;
    bool m_TypelessDataPending = false;
};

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
        BeginNode(name, typeName, &data, metaFlags);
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
