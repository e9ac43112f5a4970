#pragma once
// CachedReader: the read cursor of every binary transfer. It reads inside one
// block of its provider at a time, so a primitive read is a compare and a
// copy; only a block change calls the provider.
//
//   MemoryCacheReader provider(bytes);
//   CachedReader reader;
//   reader.Open(&provider, 0, bytes.size());
//   uint32_t value;
//   reader.ReadValue(value);              // inline window fast path
//   reader.ReadDirect(buffer, 100000);    // whole blocks bypass the cache
//   reader.Close();
//
// Reads are range-checked against the provider's length and the range given
// to Open. The first failing check logs that the source is corrupted and
// sets the error flag; from then on every read yields zeros, so a corrupted
// file gives zeros, never a crash.
//
// The cursor is kept as an offset into the current block's window rather
// than a pointer, so it may stand past the window (after an Align, or after
// whole blocks were read around the cache) without pointing outside memory;
// the next read outside the window goes through the slow path, which moves
// to the right block.

#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Serialize/SwapEndian.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Nuvra
{
class ResourceImage;

// The resource images of the serialized file being read; the class bodies
// that stream data from side files read them. Zero unless set.
struct ResourceImageGroup
{
    static constexpr int kSlotCount = 3;
    ResourceImage* m_Images[kSlotCount] = {};
};

class CachedReader
{
public:
    CachedReader() = default;
    CachedReader(const CachedReader&) = delete;
    CachedReader& operator=(const CachedReader&) = delete;

    // Reads [position, position + size) of the provider's stream; locks the
    // block of position (its window clipped to the range end).
    void Open(CacheReaderBase* provider, uint64_t position, uint64_t size);
    // Range-checks the position, unlocks the block and answers the position.
    uint64_t Close();

    // Moves the cursor; an out-of-range position sets the error flag and
    // leaves the cursor where it was.
    void SetPosition(uint64_t position);
    uint64_t GetPosition() const { return m_BlockStart + m_Offset; }

    // Any length; crosses blocks as needed. Zeros once the error flag is set.
    void Read(void* destination, size_t size);
    // Bulk read: whole blocks go straight from the provider to destination.
    void ReadDirect(void* destination, size_t size);
    void Skip(size_t size);
    // Moves to the next multiple of 4 of the stream position, unchecked.
    void Align() { m_Offset = (m_Offset + 3) & ~static_cast<uint64_t>(3); }

    // One value at the cursor in the stream's byte order.
    template <class T> void ReadValue(T& destination)
    {
        if (m_Offset + sizeof(T) <= m_WindowSize)
        {
            std::memcpy(&destination, m_Begin + m_Offset, sizeof(T));
            m_Offset += sizeof(T);
        }
        else
        {
            Read(&destination, sizeof(T));
        }
    }
    // One value at the cursor, its bytes reversed.
    template <class T> void ReadValueSwapped(T& destination)
    {
        ReadValue(destination);
        destination = SwapEndianBytes(destination);
    }
    // One value at an absolute position; the cursor ends after it.
    template <class T> void ReadValueAt(T& destination, uint64_t position)
    {
        if (position >= m_BlockStart && position - m_BlockStart + sizeof(T) <= m_WindowSize)
        {
            m_Offset = position - m_BlockStart;
            std::memcpy(&destination, m_Begin + m_Offset, sizeof(T));
            m_Offset += sizeof(T);
        }
        else
        {
            SetPosition(position);
            Read(&destination, sizeof(T));
        }
    }

    // The stream primitives by name.
    template <class Byte> void ReadUInt8(Byte& destination)
    {
        static_assert(sizeof(Byte) == 1, "a byte");
        ReadValue(destination);
    }
    void ReadSInt16Swapped(int16_t& destination) { ReadValueSwapped(destination); }
    void ReadUInt32Swapped(uint32_t& destination) { ReadValueSwapped(destination); }
    void ReadSInt32Swapped(int32_t& destination) { ReadValueSwapped(destination); }
    void ReadFloatSwapped(float& destination) { ReadValueSwapped(destination); }
    void ReadUInt64Swapped(uint64_t& destination) { ReadValueSwapped(destination); }

    void ReadUInt8At(uint8_t& destination, uint64_t position) { ReadValueAt(destination, position); }
    void ReadSInt8At(int8_t& destination, uint64_t position) { ReadValueAt(destination, position); }
    void ReadUInt16At(uint16_t& destination, uint64_t position) { ReadValueAt(destination, position); }
    void ReadSInt16At(int16_t& destination, uint64_t position) { ReadValueAt(destination, position); }
    void ReadUInt32At(uint32_t& destination, uint64_t position) { ReadValueAt(destination, position); }
    void ReadSInt32At(int32_t& destination, uint64_t position) { ReadValueAt(destination, position); }
    void ReadFloatAt(float& destination, uint64_t position) { ReadValueAt(destination, position); }
    void ReadUInt64At(uint64_t& destination, uint64_t position) { ReadValueAt(destination, position); }
    void ReadSInt64At(int64_t& destination, uint64_t position) { ReadValueAt(destination, position); }
    void ReadDoubleAt(double& destination, uint64_t position) { ReadValueAt(destination, position); }

    // Checks that [position, position + size) lies in the provider's stream
    // and in the range; logs each failing condition once and sets the error
    // flag. Nothing happens once the flag is set. True when the flag is clear.
    bool CheckReadRange(uint64_t position, uint64_t size);
    // Before a container is sized from a count read from the stream: the
    // count must not be negative and count × minimum stored element size
    // must fit in the bytes left, or the stream is corrupted (logged once,
    // error flag set) and the answer is false.
    bool CheckReadCount(int64_t count, uint64_t minimumElementSize);
    // The same for elements that may store nothing: count must lie in
    // [0, maximum], which bounds what it can make.
    bool CheckBoundedCount(int64_t count, int64_t maximum);
    // Bytes between the cursor and the end of the range (and of the stream).
    uint64_t BytesLeft() const;

    bool HasError() const { return m_Error; }
    CacheReaderBase* GetProvider() const { return m_Provider; }

    void SetResourceImages(const ResourceImageGroup& images) { m_ResourceImages = images; }
    const ResourceImageGroup& GetResourceImages() const { return m_ResourceImages; }

private:
    // Unlocks the current block and locks the given one (window unclipped).
    void ChangeBlock(int32_t block);
    // Logs the corrupted-source message and sets the error flag.
    void ReportCorrupted();

    const uint8_t* m_Begin = nullptr; // window of the current block
    uint64_t m_WindowSize = 0;
    uint64_t m_Offset = 0;            // cursor, from m_Begin; may pass the window
    uint64_t m_BlockStart = 0;        // stream position of the block's first byte
    CacheReaderBase* m_Provider = nullptr;
    int32_t m_Block = -1;             // -1: no block locked
    uint64_t m_BlockSize = 0;
    // The provider's stream length, taken at Open: every range check needs
    // it, and a provider's length does not change while a reader is open.
    uint64_t m_TotalLength = 0;
    uint64_t m_RangeStart = 0;
    uint64_t m_RangeEnd = 0;
    bool m_Error = false;
    ResourceImageGroup m_ResourceImages;
};
} // namespace Nuvra
