#pragma once
// TypeTreeGuidedReader: the transfer backend that reads data stored with an
// older layout, walking the stored type tree by field name: each field is
// looked up (BeginTransfer), read at its stored position when found, passed
// through a converter when stored with another primitive type, and left as
// it is when absent.
//
//   TypeTreeGuidedReader reader(flags, label);
//   reader.GetCachedReader().Open(&provider, start, size);
//   if (reader.BeginTransfer("Base", "MyClass", nullptr, kAcceptAnyStoredType) != kFieldAbsent)
//   {
//       object.Transfer(reader);
//       reader.EndTransfer();
//   }
//
// The walk over every kind of field is complete. The look-up itself needs
// the stored tree, which comes with the type-tree structure; until then no
// stored tree is attached, every field is absent and keeps its value.

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace Nuvra
{
template <class T> struct ReferenceTransfer;
class TypeTreeGuidedReader;

// Reads the current stored field into destination, converting its type.
using FieldConverter = bool (*)(void* destination, TypeTreeGuidedReader& reader);

class TypeTreeGuidedReader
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

    TypeTreeGuidedReader(uint32_t flags, MemLabel label) : m_Flags(flags), m_MemLabel(label) {}

    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsSerializedFile() const { return (m_Flags & kTransferSerializedFile) != 0; }
    bool SwapsBytes() const { return (m_Flags & kTransferSwapEndian) != 0; }
    MemLabel GetMemLabel() const { return m_MemLabel; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    CachedReader& GetCachedReader() { return m_Cache; }

    // The node operations. For every result but kFieldAbsent the stored node
    // is entered and EndTransfer must follow.
    int BeginTransfer(const char* name, const char* typeName, FieldConverter* converter, uint32_t options);
    void EndTransfer();
    // Enters an array node and reads its "size"; false when absent.
    bool BeginArray(const char* name, const char* typeName, int32_t& size);
    void EndArray();
    // Stream position of the current stored node's data.
    uint64_t GetCurrentNodePosition() const { return m_NodePosition; }
    bool LastFieldWasRead() const { return m_LastFieldWasRead; }

    // Versions: the expected one of the current node, and questions about the
    // stored one.
    void SetVersion(int version) { m_ExpectedVersion = version; }
    bool StoredVersionIsExpected() const { return m_StoredVersion == m_ExpectedVersion; }
    bool IsVersion(int version) const { return m_StoredVersion == version; }
    bool IsStoredVersionAtMost(int version) const { return m_StoredVersion <= version; }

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
    template <class T> void ReadPrimitive(T& data);
    template <class Container> void ReadElements(Container& data);

    uint32_t m_Flags;
    void* m_UserData = nullptr;
    MemLabel m_MemLabel;
    CachedReader m_Cache;
    uint64_t m_NodePosition = 0;
    int m_ExpectedVersion = 1;
    int m_StoredVersion = 1;
    bool m_LastFieldWasRead = false;
    bool m_TypelessDataPending = false;
};

template <class T> void TypeTreeGuidedReader::ReadPrimitive(T& data)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        uint8_t byte = 0;
        m_Cache.ReadValueAt(byte, m_NodePosition);
        data = byte != 0;
    }
    else
    {
        m_Cache.ReadValueAt(data, m_NodePosition);
        if (SwapsBytes())
            data = SwapEndianBytes(data);
    }
}

template <class String> void TypeTreeGuidedReader::ReadString(String& text)
{
    int32_t length = 0;
    if (!BeginArray("Array", "Array", length))
        return;
    if (m_Cache.CheckReadCount(length, 1))
    {
        text.resize(static_cast<size_t>(length));
        for (char& character : text)
            Transfer(character, "data");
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
    if (m_Cache.CheckReadCount(count, SerializeTraits<Element>::kMinimumStoredSize))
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
            Traits::ResizeForRead(data, static_cast<size_t>(count), m_MemLabel);
            for (Element& element : data)
                Transfer(element, "data");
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
            if (converter != nullptr)
                converter(&data, *this);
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
