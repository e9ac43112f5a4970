#pragma once
// BinaryStreamWriter: the transfer backend that writes a field list as
// bytes, in the machine's byte order, through a CachedWriter.
//
//   dynamic_array<uint8_t> bytes(kMemSerialization);
//   MemoryCacheWriter provider(bytes);
//   BinaryStreamWriter writer(kTransferNoFlags);
//   writer.GetCachedWriter().Open(&provider);
//   record.Transfer(writer);
//   writer.GetCachedWriter().Finish();
//
// Stored forms: a primitive is its bytes; a string its 32-bit length, its
// bytes and alignment to 4; an array its 32-bit count and the elements; a
// map its count and each key and value; a struct its fields in order. Field
// lists add Align() where their layout pads (after byte-sized fields).

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Serialize/CachedWriter.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <climits>
#include <cstdint>
#include <type_traits>

namespace Nuvra
{
// Object references; specialised for the reference types.
template <class T> struct ReferenceTransfer;

class BinaryStreamWriter : public TransferBase
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = true;
    static constexpr bool kIsRemapper = false;
    static constexpr bool kIsTypeTreeGenerator = false;
    static constexpr bool kIsGuidedReader = false;

    explicit BinaryStreamWriter(uint32_t flags = kTransferNoFlags, int32_t targetPlatform = kTargetPlatformRunning)
        : m_Flags(flags), m_TargetPlatform(targetPlatform)
    {
    }

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsSerializedFile() const { return (m_Flags & kTransferSerializedFile) != 0; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    CachedWriter& GetCachedWriter() { return m_Cache; }

    // Versions live in type trees; the stream has none.
    void SetVersion(int) {}
    void Align() { m_Cache.Align(); }

    template <class T> void Transfer(T& data, const char* name, uint32_t metaFlags = kMetaNoFlags);
    template <class T>
    void TransferWithTypeName(T& data, const char* name, const char* typeName, uint32_t metaFlags = kMetaNoFlags)
    {
        Transfer(data, name, metaFlags);
    }

    // A raw byte run in two calls: the count, then the bytes and alignment.
    void TransferTypeless(uint32_t& byteSize, const char* name, uint32_t metaFlags = kMetaNoFlags)
    {
        WriteCount(byteSize);
    }
    void TransferTypelessData(uint32_t byteSize, const void* data, uint32_t metaFlags = kMetaNoFlags)
    {
        m_Cache.WriteSpan(data, byteSize);
        m_Cache.Align();
    }

    // The stream primitives.
    template <class T> void WriteValue(const T& value) { m_Cache.WriteValue(value); }
    // 32-bit length and the bytes; no terminator, no alignment.
    template <class String> void WriteString(const String& text)
    {
        WriteCount(text.size());
        m_Cache.WriteSpan(text.data(), text.size());
    }

private:
    void WriteCount(size_t count)
    {
        if (count > static_cast<size_t>(INT32_MAX))
            ErrorString("A count too large for the stream is written truncated");
        m_Cache.WriteValue(static_cast<int32_t>(count));
    }
    template <class Container> void WriteArray(Container& data);

    uint32_t m_Flags;
    void* m_UserData = nullptr;
    CachedWriter m_Cache;
    int32_t m_TargetPlatform;
};

template <class T> void BinaryStreamWriter::Transfer(T& data, const char* name, uint32_t metaFlags)
{
    using Traits = SerializeTraits<T>;
    if constexpr (Traits::kKind == TransferKind::kPrimitive)
    {
        if constexpr (std::is_same_v<T, bool>)
            m_Cache.WriteValue(static_cast<uint8_t>(data ? 1 : 0));
        else
            m_Cache.WriteValue(data);
    }
    else if constexpr (Traits::kKind == TransferKind::kString)
    {
        WriteString(data);
        m_Cache.Align();
    }
    else if constexpr (Traits::kKind == TransferKind::kArray)
    {
        WriteArray(data);
    }
    else if constexpr (Traits::kKind == TransferKind::kMap)
    {
        WriteCount(data.size());
        for (auto& entry : data)
        {
            // The writer only reads the key.
            Transfer(const_cast<typename T::key_type&>(entry.first), "first");
            Transfer(entry.second, "second");
        }
    }
    else if constexpr (Traits::kKind == TransferKind::kPair)
    {
        Transfer(const_cast<std::remove_const_t<typename T::first_type>&>(data.first), "first");
        Transfer(data.second, "second");
    }
    else if constexpr (Traits::kKind == TransferKind::kReference)
    {
        ReferenceTransfer<T>::Transfer(data, *this, name, SerializeTraits<T>::GetTypeString(), metaFlags);
    }
    else
    {
        data.Transfer(*this);
    }
}

template <class Container> void BinaryStreamWriter::WriteArray(Container& data)
{
    using Element = typename SerializeTraits<Container>::Element;
    WriteCount(data.size());
    if constexpr (IsBulkCopyPrimitive<Element>)
    {
        m_Cache.WriteSpan(data.data(), data.size() * sizeof(Element));
    }
    else
    {
        for (Element& element : data)
            Transfer(element, "data");
    }
}
} // namespace Nuvra
