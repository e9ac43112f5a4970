#pragma once
// InPlaceByteSwapper: turns data a little-endian writer produced into what a
// big-endian machine would have written. It walks the same field list over
// the bytes and reverses every value of 2, 4 or 8 bytes in place (counts,
// lengths and both halves of object references included). It is written
// apart from the product's readers, so that a rule both got wrong in the
// same way would still show.
//
//   dynamic_array<uint8_t> bytes = WriteToBytes(record);
//   InPlaceByteSwapper swapper(bytes);
//   swapper.Transfer(record, "Base");         // bytes now big-endian

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Serialize/BlobAllocator.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Nuvra
{
class InPlaceByteSwapper
{
public:
    static constexpr bool kIsReading = false;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapper = false;
    static constexpr bool kIsTypeTreeGenerator = false;
    static constexpr bool kIsGuidedReader = false;

    explicit InPlaceByteSwapper(dynamic_array<uint8_t>& bytes) : m_Bytes(bytes) {}

    void Align() { m_Position = (m_Position + 3) / 4 * 4; }
    void SetVersion(int) {}
    static constexpr bool IsReading() { return false; }
    uint32_t GetFlags() const { return 0; }
    // Blob links are walked to the records the written data holds; nothing
    // is allocated.
    BlobAllocator* GetBlobAllocator() const { return nullptr; }

    template <class T> void Transfer(T& data, const char* name, uint32_t metaFlags = 0)
    {
        using Traits = SerializeTraits<T>;
        if constexpr (std::is_same_v<T, ColorRGBA32>)
        {
            m_Position += 4; // a packed colour keeps its byte order on every machine
        }
        else if constexpr (Traits::kKind == TransferKind::kPrimitive)
        {
            SwapAt(sizeof(T));
        }
        else if constexpr (Traits::kKind == TransferKind::kReference)
        {
            SwapAt(4); // file ID
            SwapAt(8); // path ID
        }
        else if constexpr (Traits::kKind == TransferKind::kString)
        {
            m_Position += SwapCount();
            Align();
        }
        else if constexpr (Traits::kKind == TransferKind::kArray)
        {
            EXPECT_EQ(SwapCount(), data.size());
            for (auto& element : data)
                Transfer(element, "data");
        }
        else if constexpr (Traits::kKind == TransferKind::kMap)
        {
            EXPECT_EQ(SwapCount(), data.size());
            for (auto& entry : data)
            {
                auto key = entry.first;
                Transfer(key, "first");
                Transfer(entry.second, "second");
            }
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
    }
    void TransferTypeless(uint32_t& byteSize, const char*, uint32_t = 0) { EXPECT_EQ(SwapCount(), byteSize); }
    void TransferTypelessData(uint32_t byteSize, void*, uint32_t = 0)
    {
        m_Position += byteSize;
        Align();
    }

    size_t Position() const { return m_Position; }

private:
    void SwapAt(size_t width)
    {
        ASSERT_LE(m_Position + width, m_Bytes.size());
        std::reverse(m_Bytes.data() + m_Position, m_Bytes.data() + m_Position + width);
        m_Position += width;
    }
    // Reads a little-endian count, then reverses it.
    uint32_t SwapCount()
    {
        uint32_t count = 0;
        if (m_Position + 4 <= m_Bytes.size())
            std::memcpy(&count, m_Bytes.data() + m_Position, 4);
        SwapAt(4);
        return count;
    }

    dynamic_array<uint8_t>& m_Bytes;
    size_t m_Position = 0;
};
} // namespace Nuvra
