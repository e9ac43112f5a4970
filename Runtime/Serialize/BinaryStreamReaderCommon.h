#pragma once
// The field-list rules shared by BinaryStreamReader and
// SwappedBinaryStreamReader: both read what BinaryStreamWriter wrote, the
// second from a machine of the other byte order, reversing every value of 2,
// 4 or 8 bytes (counts and lengths included).
//
// Counts and lengths come from the file. Before a container is sized from
// one, the count must be non-negative and its elements' smallest stored size
// must fit in the bytes left; otherwise the stream is reported corrupted and
// the field reads as empty. A hostile count therefore never allocates more
// than the stream could describe.
//
// Derived is the reader class itself, so that struct field lists run with
// the same backend type they were instantiated for.

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace Nuvra
{
template <class T> struct ReferenceTransfer;

template <class Derived, bool kSwapBytes> class BinaryStreamReaderCommon : public TransferBase
{
public:
    static constexpr bool kIsReading = true;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapper = false;
    static constexpr bool kIsTypeTreeGenerator = false;
    static constexpr bool kIsGuidedReader = false;
    static constexpr bool kSwapsBytes = kSwapBytes;

    // label: the memory label of arrays the read allocates (the object's own).
    explicit BinaryStreamReaderCommon(uint32_t flags = kTransferNoFlags, MemLabel label = kMemSerialization)
        : m_Flags(flags), m_MemLabel(label)
    {
    }

    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsSerializedFile() const { return (m_Flags & kTransferSerializedFile) != 0; }
    MemLabel GetMemLabel() const { return m_MemLabel; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    CachedReader& GetCachedReader() { return m_Cache; }

    // The plain readers read the current layout only; versions are the
    // guided reader's.
    void SetVersion(int) {}
    void Align() { m_Cache.Align(); }

    template <class T> void Transfer(T& data, const char* name, uint32_t metaFlags = kMetaNoFlags);
    template <class T>
    void TransferWithTypeName(T& data, const char* name, const char* typeName, uint32_t metaFlags = kMetaNoFlags)
    {
        Transfer(data, name, metaFlags);
    }

    // A raw byte run in two calls. The count is checked against the bytes
    // left; a bad one reads as 0.
    void TransferTypeless(uint32_t& byteSize, const char* name, uint32_t metaFlags = kMetaNoFlags)
    {
        int32_t count = 0;
        ReadValue(count);
        byteSize = m_Cache.CheckReadCount(count, 1) ? static_cast<uint32_t>(count) : 0;
    }
    // The bytes into data (skipped when data is null), then alignment.
    // Every byte of data is written: read, or zero once the source is corrupted.
    static constexpr bool kTypelessDataFillsDestination = true;
    void TransferTypelessData(uint32_t byteSize, void* data, uint32_t metaFlags = kMetaNoFlags)
    {
        if (data != nullptr)
            m_Cache.ReadDirect(data, byteSize);
        else
            m_Cache.Skip(byteSize);
        m_Cache.Align();
    }

    // The stream primitives: one value in the stream's byte order.
    template <class T> void ReadValue(T& destination)
    {
        if constexpr (kSwapBytes)
            m_Cache.ReadValueSwapped(destination);
        else
            m_Cache.ReadValue(destination);
    }
    // 32-bit length, then the bytes; no alignment. A bad length leaves the
    // string empty.
    template <class String> void ReadString(String& text)
    {
        int32_t length = 0;
        ReadValue(length);
        if (!m_Cache.CheckReadCount(length, 1))
        {
            text.clear();
            return;
        }
        text.resize(static_cast<size_t>(length));
        if (length != 0)
            m_Cache.ReadDirect(text.data(), static_cast<size_t>(length));
    }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    // A count for a container whose elements take at least elementSize
    // bytes each; -1 when the stream cannot hold that many.
    int64_t ReadCount(uint64_t elementSize)
    {
        int32_t count = 0;
        ReadValue(count);
        return m_Cache.CheckReadCount(count, elementSize) ? count : -1;
    }
    template <class Container> void ReadArray(Container& data);
    template <class Map> void ReadMap(Map& data);

    uint32_t m_Flags;
    void* m_UserData = nullptr;
    MemLabel m_MemLabel;
    CachedReader m_Cache;
};

template <class Derived, bool kSwapBytes>
template <class T>
void BinaryStreamReaderCommon<Derived, kSwapBytes>::Transfer(T& data, const char* name, uint32_t metaFlags)
{
    using Traits = SerializeTraits<T>;
    if constexpr (Traits::kKind == TransferKind::kPrimitive)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            // Any non-zero byte is true; a bool never holds another value.
            uint8_t byte = 0;
            m_Cache.ReadValue(byte);
            data = byte != 0;
        }
        else
        {
            ReadValue(data);
        }
    }
    else if constexpr (Traits::kKind == TransferKind::kString)
    {
        ReadString(data);
        m_Cache.Align();
    }
    else if constexpr (Traits::kKind == TransferKind::kArray)
    {
        ReadArray(data);
    }
    else if constexpr (Traits::kKind == TransferKind::kMap)
    {
        ReadMap(data);
    }
    else if constexpr (Traits::kKind == TransferKind::kPair)
    {
        Self().Transfer(data.first, "first");
        Self().Transfer(data.second, "second");
    }
    else if constexpr (Traits::kKind == TransferKind::kReference)
    {
        ReferenceTransfer<T>::Transfer(data, Self(), name, SerializeTraits<T>::GetTypeString(), metaFlags);
    }
    else
    {
        data.Transfer(Self());
    }
}

template <class Derived, bool kSwapBytes>
template <class Container>
void BinaryStreamReaderCommon<Derived, kSwapBytes>::ReadArray(Container& data)
{
    using ContainerTraits = SerializeTraits<Container>;
    using Element = typename ContainerTraits::Element;
    const int64_t count = ReadCount(SerializeTraits<Element>::kMinimumStoredSize);
    if (count < 0)
    {
        ResizeArrayForRead<ContainerTraits>(data, 0, m_MemLabel, GetBlobAllocator());
        return;
    }
    if constexpr (IsBulkCopyPrimitive<Element> && !kSwapBytes)
    {
        // ReadDirect writes every byte (zeros once the stream is corrupt).
        const size_t read = ResizeArrayForBulkRead<ContainerTraits>(data, static_cast<size_t>(count), m_MemLabel,
                                                                     GetBlobAllocator());
        if (read != 0)
            m_Cache.ReadDirect(data.data(), read * sizeof(Element));
        if (read < static_cast<size_t>(count))
            m_Cache.Skip((static_cast<size_t>(count) - read) * SerializeTraits<Element>::kMinimumStoredSize);
        return;
    }
    else
    {
        const size_t read = ResizeArrayForRead<ContainerTraits>(data, static_cast<size_t>(count), m_MemLabel,
                                                                 GetBlobAllocator());
        Element* elements = data.data();
        for (size_t i = 0; i < read; ++i)
            Self().Transfer(elements[i], "data");
        // Elements beyond a fixed capacity are passed over, so the stream
        // stays in step; such arrays hold only elements of one fixed stored
        // size.
        if (read < static_cast<size_t>(count))
            m_Cache.Skip((static_cast<size_t>(count) - read) * SerializeTraits<Element>::kMinimumStoredSize);
    }
}

template <class Derived, bool kSwapBytes>
template <class Map>
void BinaryStreamReaderCommon<Derived, kSwapBytes>::ReadMap(Map& data)
{
    using Entry = typename SerializeTraits<Map>::Element;
    data.clear();
    const int64_t count = ReadCount(SerializeTraits<Entry>::kMinimumStoredSize);
    for (int64_t i = 0; i < count; ++i)
    {
        Entry entry;
        Self().Transfer(entry.first, "first");
        Self().Transfer(entry.second, "second");
        data.insert(std::move(entry));
    }
}
} // namespace Nuvra
