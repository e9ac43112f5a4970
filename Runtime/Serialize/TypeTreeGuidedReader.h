#pragma once
// TypeTreeGuidedReader: the transfer backend that reads data stored with an
// older layout, walking the stored type tree by field name: each field is
// looked up (BeginTransfer), read at its stored position when found, passed
// through a converter when stored with another primitive type, and left as
// it is when absent.
//
//   TypeTreeGuidedReader reader(flags, label, storedTree.Root(), start, size);
//   reader.GetCachedReader().Open(&provider, start, size);
//   object.VirtualTransferGuidedRead(reader);      // enters the root "Base"
//
// Positions come from the stored tree, not from the stream: a field's
// position is its parent's plus the stored sizes of the siblings before it
// (variable-size siblings are walked through their counts). The search for
// a field resumes after the field found last, so fields read in stored order
// cost one comparison each; a miss rescans from the first child and then
// also accepts old names registered for the field (RenamedFields.h).
// Elements of arrays of variable-size elements are found from the position
// of the element read before; arrays of fixed-size elements are read as one
// block.
//
// Stored trees and data come from files: positions are 64-bit and every
// walk stops, with the reader's error flag set, as soon as it would pass the
// end of the object's data.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace Nuvra
{
template <class T> struct ReferenceTransfer;
class TypeTreeGuidedReader;
class FieldRenameTable;

// Reads the current stored field into destination, converting its type.
using FieldConverter = bool (*)(void* destination, TypeTreeGuidedReader& reader);

// What the reader asks of a stored tree's nodes, laid out once per stored
// type instead of walked for every object: each node's first child and next
// sibling (found by index, not by scanning the depths after it), its field
// and type names, size, flags and whether it is an array. Node i of the plan
// is node i of the tree; -1 is no node.
class TypeTreeReadPlan
{
public:
    struct Node
    {
        int32_t m_FirstChild;
        int32_t m_NextSibling;
        const char* m_Name;
        const char* m_TypeName;
    };
    TypeTreeReadPlan(const TypeTree& tree, MemLabel label);
    const TypeTree& GetTree() const { return *m_Tree; }
    const Node& GetNode(uint32_t index) const { return m_Nodes[index]; }

private:
    const TypeTree* m_Tree;
    dynamic_array<Node> m_Nodes;
};

class TypeTreeGuidedReader : public TransferBase
{
public:
    static constexpr bool kIsReading = true;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapper = false;
    static constexpr bool kIsTypeTreeGenerator = false;
    static constexpr bool kIsGuidedReader = true;

    // Results of BeginTransfer.
    enum FieldMatch
    {
        kFieldConverted = -1, // stored with another type; the converter out says how to read it
        kFieldAbsent = 0,
        kFieldMatches = 1,
        kFieldMatchesAsBlock = 2, // same type, fixed size, no padding: may be read as one block
    };
    // BeginTransfer option bit: enter the stored node whatever its type.
    static constexpr uint32_t kAcceptAnyStoredType = 1;

    // A reader without a stored tree: every field is absent.
    TypeTreeGuidedReader(uint32_t flags, MemLabel label) : TypeTreeGuidedReader(flags, label, {}, 0, 0) {}
    // A reader of the object data at [basePosition, basePosition + dataSize)
    // stored with the layout of storedRoot; the cached reader is then opened
    // over that range.
    TypeTreeGuidedReader(uint32_t flags, MemLabel label, TypeTreeIterator storedRoot, uint64_t basePosition,
                         uint64_t dataSize);
    // The same with the plan of storedRoot's tree, built once by the caller
    // for every object stored with that tree; it must outlive the reader.
    TypeTreeGuidedReader(uint32_t flags, MemLabel label, TypeTreeIterator storedRoot, const TypeTreeReadPlan& plan,
                         uint64_t basePosition, uint64_t dataSize);
    // The node stacks start in storage inside the reader.
    TypeTreeGuidedReader(const TypeTreeGuidedReader&) = delete;
    TypeTreeGuidedReader& operator=(const TypeTreeGuidedReader&) = delete;
    ~TypeTreeGuidedReader();

    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsSerializedFile() const { return (m_Flags & kTransferSerializedFile) != 0; }
    bool SwapsBytes() const { return (m_Flags & kTransferSwapEndian) != 0; }
    MemLabel GetMemLabel() const { return m_MemLabel; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    CachedReader& GetCachedReader() { return m_Cache; }
    // Old names this reader accepts besides the global ones (null: none).
    void SetRenameTable(const FieldRenameTable* renames) { m_Renames = renames; }

    // The node operations. For every result but kFieldAbsent the stored node
    // is entered and EndTransfer must follow.
    int BeginTransfer(const char* name, const char* typeName, FieldConverter* converter, uint32_t options);
    void EndTransfer();
    // Enters an array node and reads its "size"; false when absent.
    bool BeginArray(const char* name, const char* typeName, int32_t& size);
    void EndArray();
    bool LastFieldWasRead() const { return m_LastFieldWasRead; }

    // The stored node entered last, and where its data starts.
    TypeTreeIterator GetCurrentStoredNode() const;
    uint64_t GetCurrentNodePosition() const { return m_Nodes.empty() ? 0 : m_Nodes.back().m_Position; }
    // The value of the stored node entered last, in its stored width,
    // byte-swapped for data of the other byte order (converters use it).
    template <class T> void ReadStoredValue(T& value)
    {
        m_Cache.ReadValueAt(value, GetCurrentNodePosition());
        if (SwapsBytes())
            value = SwapEndianBytes(value);
    }

    // Versions: the expected one of the current node, and questions about the
    // stored one.
    void SetVersion(int version);
    bool StoredVersionIsExpected() const;
    bool IsVersion(int version) const;
    bool IsStoredVersionAtMost(int version) const;
    // The type name under which renames of the current node's fields are
    // looked up (a script component's fields go by its script class).
    void SetCurrentTypeName(const char* typeName);

    // Positions come from the stored tree, not from the stream.
    void Align() {}

    template <class T> void Transfer(T& data, const char* name, uint32_t metaFlags = kMetaNoFlags)
    {
        TransferWithTypeName(data, name, SerializeTraits<T>::GetTypeString(), metaFlags);
    }
    template <class T>
    void TransferWithTypeName(T& data, const char* name, const char* typeName, uint32_t metaFlags = kMetaNoFlags);

    // A raw byte run in two calls: the count from the stored array node, then
    // the bytes straight from the stream after it (nothing when absent).
    void TransferTypeless(uint32_t& byteSize, const char* name, uint32_t metaFlags = kMetaNoFlags);
    void TransferTypelessData(uint32_t byteSize, void* data, uint32_t metaFlags = kMetaNoFlags);

    // A string's "Array" of "char", called inside the string's node.
    template <class String> void ReadString(String& text);

private:
    TypeTreeGuidedReader(uint32_t flags, MemLabel label, TypeTreeIterator storedRoot, const TypeTreeReadPlan* plan,
                         uint64_t basePosition, uint64_t dataSize);

    // An entered stored node.
    struct NodeEntry
    {
        uint32_t m_Node;
        const char* m_TypeName; // the type the body asked for
        uint64_t m_Position;
        int m_ExpectedVersion;
        int64_t m_CursorChild; // the next child to try; -1: past the last
        uint64_t m_CursorPosition;
    };
    // Where the walk over an array's elements stands.
    struct ArrayCursor
    {
        int32_t m_Counter;
        uint64_t m_CachedPosition;
        int32_t m_CachedIndex;
    };

    const TypeTreeNode& StoredNode(uint32_t index) const { return m_StoredTree->GetNode(index); }
    const char* StoredFieldName(uint32_t index) const { return m_Plan->GetNode(index).m_Name; }
    int64_t FirstChildOf(uint32_t index) const { return m_Plan->GetNode(index).m_FirstChild; }
    int64_t NextSiblingOf(uint32_t index) const { return m_Plan->GetNode(index).m_NextSibling; }
    void PushNode(uint32_t node, const char* typeName, uint64_t position);
    // The position after the stored node's data at position; stops at the end
    // of the object's data (with the error flag) on a bad count or size.
    uint64_t Skip(uint32_t node, uint64_t position);
    // Skip with the common case of a fixed-size field taken in line.
    uint64_t SkipField(uint32_t node, uint64_t position);
    bool PassesDataEnd(uint64_t position);
    // Where element k of the array node's element node starts.
    uint64_t LocateElement(uint32_t element, uint64_t dataStart);

    template <class T> void ReadPrimitive(T& data);
    template <class Container> void ReadElements(Container& data);
    // Enters the "data" node of the current array for a run of elements of
    // the type laid out at a fixed stride; false (nothing entered) when the
    // elements must be read one by one.
    bool BeginElementBlock(const char* typeName, uint64_t& start, uint64_t& stride);
    // Places the entered element node at element index.
    void SetBlockElement(size_t index, uint64_t start, uint64_t stride);
    template <class Element> bool ReadElementBlock(Element* elements, size_t count);

    uint32_t m_Flags;
    void* m_UserData = nullptr;
    MemLabel m_MemLabel;
    CachedReader m_Cache;
    uint64_t m_BasePosition;
    uint64_t m_DataEnd;
    const TypeTree* m_StoredTree;
    uint32_t m_StoredRoot;
    // The caller's plan, or one of the reader's own (m_OwnPlan).
    const TypeTreeReadPlan* m_Plan = nullptr;
    TypeTreeReadPlan* m_OwnPlan = nullptr;
    // Trees nest this deep without the stacks leaving the reader.
    static constexpr size_t kInlineStackEntries = 32;
    NodeEntry m_NodeStorage[kInlineStackEntries];
    ArrayCursor m_ArrayCursorStorage[kInlineStackEntries];
    dynamic_array<NodeEntry> m_Nodes;
    dynamic_array<ArrayCursor> m_ArrayCursors;
    const FieldRenameTable* m_Renames = nullptr;
    bool m_LastFieldWasRead = false;
    bool m_TypelessDataPending = false;
};

template <class T> void TypeTreeGuidedReader::ReadPrimitive(T& data)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        uint8_t byte = 0;
        m_Cache.ReadValueAt(byte, GetCurrentNodePosition());
        data = byte != 0;
    }
    else
    {
        ReadStoredValue(data);
    }
}

template <class Element> bool TypeTreeGuidedReader::ReadElementBlock(Element* elements, size_t count)
{
    uint64_t start = 0;
    uint64_t stride = 0;
    if (!BeginElementBlock(SerializeTraits<Element>::GetTypeString(), start, stride))
        return false;
    if constexpr (SerializeTraits<Element>::kKind == TransferKind::kPrimitive)
    {
        if constexpr (IsBulkCopyPrimitive<Element>)
        {
            if (stride == sizeof(Element))
            {
                m_Cache.SetPosition(start);
                m_Cache.ReadDirect(elements, count * sizeof(Element));
                if (SwapsBytes())
                {
                    for (size_t i = 0; i < count; ++i)
                        elements[i] = SwapEndianBytes(elements[i]);
                }
                EndTransfer();
                return true;
            }
        }
        for (size_t i = 0; i < count; ++i)
        {
            SetBlockElement(i, start, stride);
            ReadPrimitive(elements[i]);
        }
    }
    else if constexpr (SerializeTraits<Element>::kKind == TransferKind::kPair)
    {
        for (size_t i = 0; i < count; ++i)
        {
            SetBlockElement(i, start, stride);
            Transfer(elements[i].first, "first");
            Transfer(elements[i].second, "second");
        }
    }
    else
    {
        for (size_t i = 0; i < count; ++i)
        {
            SetBlockElement(i, start, stride);
            elements[i].Transfer(*this);
        }
    }
    EndTransfer();
    return true;
}

template <class String> void TypeTreeGuidedReader::ReadString(String& text)
{
    int32_t length = 0;
    if (!BeginArray("Array", "Array", length))
        return;
    if (m_Cache.CheckReadCount(length, 1))
    {
        text.resize(static_cast<size_t>(length));
        if (length != 0 && !ReadElementBlock(text.data(), text.size()))
        {
            for (char& character : text)
                Transfer(character, "data");
        }
    }
    EndArray();
}

template <class Container> void TypeTreeGuidedReader::ReadElements(Container& data)
{
    using Traits = SerializeTraits<Container>;
    using Element = typename Traits::Element;
    int32_t count = 0;
    if (!BeginArray("Array", "Array", count))
        return;
    // The stored elements may be narrower than the current ones: the count
    // is bounded by the bytes left, one per element.
    if (m_Cache.CheckReadCount(count, 1))
    {
        if constexpr (Traits::kKind == TransferKind::kMap)
        {
            data.clear();
            for (int32_t i = 0; i < count; ++i)
            {
                Element entry{};
                Transfer(entry, "data");
                data.insert(std::move(entry));
            }
        }
        else
        {
            // Positions come from the tree, so elements beyond a fixed
            // capacity need no skipping.
            const size_t readCount =
                ResizeArrayForRead<Traits>(data, static_cast<size_t>(count), m_MemLabel, GetBlobAllocator());
            constexpr TransferKind kElementKind = SerializeTraits<Element>::kKind;
            constexpr bool kBlockable = kElementKind == TransferKind::kPrimitive ||
                                        kElementKind == TransferKind::kStruct || kElementKind == TransferKind::kPair;
            bool read = false;
            if constexpr (kBlockable)
                read = readCount != 0 && ReadElementBlock(data.data(), readCount);
            if (!read)
            {
                Element* elements = data.data();
                for (size_t i = 0; i < readCount; ++i)
                    Transfer(elements[i], "data");
            }
        }
    }
    EndArray();
}

template <class T>
void TypeTreeGuidedReader::TransferWithTypeName(T& data, const char* name, const char* typeName, uint32_t metaFlags)
{
    using Traits = SerializeTraits<T>;
    if constexpr (Traits::kKind == TransferKind::kReference)
    {
        ReferenceTransfer<T>::Transfer(data, *this, name, typeName, metaFlags);
    }
    else
    {
        FieldConverter converter = nullptr;
        const uint32_t options = Traits::AcceptsAnyStoredType() ? kAcceptAnyStoredType : 0;
        const int match = BeginTransfer(name, typeName, &converter, options);
        if (match == kFieldAbsent)
            return;
        if (match == kFieldConverted)
        {
            // Converters write the type the body named, which need not be
            // T's own width: they write into scratch room, of which T takes
            // its low bytes (a bool any non-zero value).
            if constexpr (Traits::kKind == TransferKind::kPrimitive)
            {
                if (converter != nullptr)
                {
                    alignas(8) uint8_t converted[8] = {};
                    converter(converted, *this);
                    if constexpr (std::is_same_v<T, bool>)
                        data = converted[0] != 0;
                    else
                        std::memcpy(&data, converted, sizeof(T));
                }
            }
        }
        else if constexpr (Traits::kKind == TransferKind::kPrimitive)
        {
            ReadPrimitive(data);
        }
        else if constexpr (Traits::kKind == TransferKind::kString)
        {
            ReadString(data);
        }
        else if constexpr (Traits::kKind == TransferKind::kArray || Traits::kKind == TransferKind::kMap)
        {
            ReadElements(data);
        }
        else if constexpr (Traits::kKind == TransferKind::kPair)
        {
            Transfer(data.first, "first");
            Transfer(data.second, "second");
        }
        else
        {
            data.Transfer(*this);
        }
        EndTransfer();
    }
}
} // namespace Nuvra
