#pragma once
// OffsetBlobWriter: lays out a tree of plain records joined by OffsetPtr
// links into one byte array, each record at its natural alignment, each link
// holding the distance to its target's copy. The result is the blob as it
// lies in memory, ready to be copied anywhere.
//
//   dynamic_array<uint8_t> blob(kMemAnimation);
//   OffsetBlobWriter writer(blob, kTransferNoFlags, kTargetPlatformRunning);
//   writer.Transfer(root, "Base");    // root at 0 (aligned to 16), targets after it
//
// A record may declare kBlobAlignment when memory aligns it beyond its
// fields (16 for records of SSE vectors).
//
// Every value that stands alone (the root, the target of a link) gets a
// context of its own, reserved at the end of the output with its measured
// size; fields are written into the innermost context at the next offset
// their alignment allows. Links are 8 bytes wide for the running platform
// (and target platforms 19, 24, 25), else 4; under transfer flag 0x200
// every multi-byte value is byte-swapped.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/OffsetPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/SwapEndian.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Nuvra
{
// Size and alignment of a value in a blob for a given link width.
struct BlobLayout
{
    uint64_t m_Size = 0;
    uint64_t m_Alignment = 1;
};

// The size pass: measures a record by running its field list, each field at
// its natural alignment, the size rounded up to the record's alignment.
class OffsetBlobSizer
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = true;
    static constexpr bool kIsRemapper = false;
    static constexpr bool kIsTypeTreeGenerator = false;
    static constexpr bool kIsGuidedReader = false;
    static constexpr bool kIsBlobLayout = true;
    static constexpr uint64_t kLinkAlignment = 8;

    explicit OffsetBlobSizer(uint64_t linkWidth) : m_LinkWidth(linkWidth) {}

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }
    uint32_t GetFlags() const { return kTransferNoFlags; }
    void SetVersion(int) {}
    // Padding in a blob follows from the alignment of the next field.
    void Align() {}

    template <class T> static BlobLayout Measure(T& value, uint64_t linkWidth);

    template <class T> void Transfer(T& data, const char* name, uint32_t metaFlags = kMetaNoFlags);
    // The link of a blob array (its count is a field of its own).
    template <class T> void TransferLinkedArray(OffsetPtr<T>&, uint32_t) { Place(m_LinkWidth, kLinkAlignment); }

private:
    void Place(uint64_t size, uint64_t alignment);

    uint64_t m_LinkWidth;
    BlobLayout m_Layout;
};

class OffsetBlobWriter : public TransferBase
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = true;
    static constexpr bool kIsRemapper = false;
    static constexpr bool kIsTypeTreeGenerator = false;
    static constexpr bool kIsGuidedReader = false;
    static constexpr bool kIsBlobLayout = true;
    static constexpr uint64_t kRootAlignment = 16;

    OffsetBlobWriter(dynamic_array<uint8_t>& output, uint32_t flags, int32_t targetPlatform);

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }
    uint32_t GetFlags() const { return m_Flags; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    uint64_t GetLinkWidth() const { return m_EightByteLinks ? 8 : 4; }
    void SetVersion(int) {}
    void Align() {}

    // Opens a context of size bytes at the end of the output, rounded up to
    // the alignment; the output grows with zeros.
    void Reserve(uint64_t size, const void* source, uint64_t alignment);
    // Writes a link in the innermost context: the distance to where the
    // target will start (the output's end rounded up to the alignment), or 0
    // without a target. The next value transferred is that target.
    void TransferLink(bool present, uint64_t alignment);

    template <class T> void Transfer(T& data, const char* name, uint32_t metaFlags = kMetaNoFlags);
    // The link of a blob array and, after the output's end, its count
    // elements side by side (its count is a field of its own).
    template <class T> void TransferLinkedArray(OffsetPtr<T>& link, uint32_t count);

private:
    struct WriteContext
    {
        uint64_t m_Start;
        uint64_t m_LaidOut;
        const void* m_Source;
        uint64_t m_ReservedSize;
    };

    // The offset in the output where a value of the alignment goes next.
    uint64_t NextSlot(uint64_t alignment);
    template <class T> void WriteScalar(uint64_t offset, T value);

    uint32_t m_Flags;
    dynamic_array<uint8_t>& m_Output;
    int32_t m_TargetPlatform;
    bool m_ReserveNext = true;
    bool m_EightByteLinks;
    bool m_Swap;
    dynamic_array<WriteContext> m_Contexts;
};

// A record's fields as they lie in memory: arrays lay out their count and
// link (or their inline elements) instead of their stream form.
template <class T, class TransferFunction> void TransferBlobFields(T& value, TransferFunction& transfer)
{
    if constexpr (requires { value.TransferBlobLayout(transfer); })
        value.TransferBlobLayout(transfer);
    else
        value.Transfer(transfer);
}

// Records, and arrays that know their place in a blob.
template <class T>
constexpr bool kIsBlobRecord = SerializeTraits<T>::kKind == TransferKind::kStruct ||
                               requires(T& value, OffsetBlobSizer& sizer) { value.TransferBlobLayout(sizer); };

template <class T> BlobLayout OffsetBlobSizer::Measure(T& value, uint64_t linkWidth)
{
    OffsetBlobSizer sizer(linkWidth);
    if constexpr (SerializeTraits<T>::kKind == TransferKind::kPrimitive)
        sizer.Place(sizeof(T), sizeof(T));
    else
        TransferBlobFields(value, sizer);
    BlobLayout layout = sizer.m_Layout;
    // A record aligned beyond its fields in memory (a vector register's
    // 16 bytes) says so, and everything holding it follows.
    if constexpr (requires { T::kBlobAlignment; })
    {
        if (T::kBlobAlignment > layout.m_Alignment)
            layout.m_Alignment = T::kBlobAlignment;
    }
    layout.m_Size = (layout.m_Size + layout.m_Alignment - 1) / layout.m_Alignment * layout.m_Alignment;
    return layout;
}

template <class T> void OffsetBlobSizer::Transfer(T& data, const char* name, uint32_t metaFlags)
{
    if constexpr (kIsOffsetPtr<T>)
    {
        Place(m_LinkWidth, kLinkAlignment);
    }
    else if constexpr (SerializeTraits<T>::kKind == TransferKind::kPrimitive)
    {
        Place(sizeof(T), sizeof(T));
    }
    else
    {
        static_assert(kIsBlobRecord<T>, "blobs hold numbers, records, links and blob arrays");
        const BlobLayout inner = Measure(data, m_LinkWidth);
        Place(inner.m_Size, inner.m_Alignment);
    }
}

template <class T> void OffsetBlobWriter::WriteScalar(uint64_t offset, T value)
{
    if (m_Swap)
        value = SwapEndianBytes(value);
    std::memcpy(m_Output.data() + offset, &value, sizeof(T));
}

template <class T> void OffsetBlobWriter::Transfer(T& data, const char* name, uint32_t metaFlags)
{
    if constexpr (kIsOffsetPtr<T>)
    {
        using Target = typename T::element_type;
        Target* target = data.Get();
        const uint64_t alignment =
            target != nullptr ? OffsetBlobSizer::Measure(*target, GetLinkWidth()).m_Alignment : alignof(Target);
        TransferLink(target != nullptr, alignment);
        if (target != nullptr)
            Transfer(*target, "data");
    }
    else
    {
        const bool standsAlone = m_ReserveNext;
        const BlobLayout layout = OffsetBlobSizer::Measure(data, GetLinkWidth());
        if (standsAlone)
        {
            m_ReserveNext = false;
            Reserve(layout.m_Size, &data, m_Contexts.empty() ? kRootAlignment : layout.m_Alignment);
        }
        const uint64_t offset = NextSlot(layout.m_Alignment);
        if constexpr (SerializeTraits<T>::kKind == TransferKind::kPrimitive)
        {
            if constexpr (std::is_same_v<T, bool>)
                WriteScalar(offset, static_cast<uint8_t>(data ? 1 : 0));
            else
                WriteScalar(offset, data);
        }
        else
        {
            static_assert(kIsBlobRecord<T>, "blobs hold numbers, records, links and blob arrays");
            TransferBlobFields(data, *this);
        }
        if (standsAlone)
        {
            m_Contexts.pop_back();
        }
        else
        {
            // The value's whole size, tail padding included.
            WriteContext& context = m_Contexts.back();
            context.m_LaidOut = offset - context.m_Start + layout.m_Size;
        }
    }
}

template <class T> void OffsetBlobWriter::TransferLinkedArray(OffsetPtr<T>& link, uint32_t count)
{
    T* elements = link.Get();
    const bool present = elements != nullptr && count != 0;
    const BlobLayout layout = present ? OffsetBlobSizer::Measure(elements[0], GetLinkWidth()) : BlobLayout{};
    TransferLink(present, layout.m_Alignment);
    if (!present)
        return;
    // One context for the whole run: the elements are its fields, each at
    // its stride (sizes are rounded up to the alignment).
    m_ReserveNext = false;
    Reserve(layout.m_Size * count, elements, layout.m_Alignment);
    for (uint32_t i = 0; i < count; ++i)
        Transfer(elements[i], "data");
    m_Contexts.pop_back();
}
} // namespace Nuvra
