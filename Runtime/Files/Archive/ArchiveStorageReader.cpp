#include "Runtime/Files/Archive/ArchiveStorageReader.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/Archive/BigEndianReader.h"
#include "Runtime/Files/Compression/IDecompressor.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr uint32_t kNoBlock = 0xFFFFFFFFu;

// Results of the block loading steps: 0 done, 1 short (data ends early),
// negative: failed.
constexpr int kLoadDone = 0;
constexpr int kLoadShort = 1;
constexpr int kLoadFailed = -1;
constexpr int kLoadReadFailed = -2;

// Open results.
constexpr int kOpenSucceeded = 0;
constexpr int kOpenRefused = -1;
constexpr int kOpenFailed = 1;

// A legacy "NuvraWeb" stream stores an 8-byte size after its 5 LZMA
// property bytes; the reader hides it.
constexpr uint64_t kWebPropertySize = 5;
constexpr uint64_t kWebSizeFieldSize = 8;

// One LZ4 input byte decodes to at most this many bytes (a match length
// continues in steps of 255); a block claiming more cannot be real.
constexpr uint64_t kLz4MaxExpansion = 256;
// One LZMA input byte decodes to at most about 7,100 bytes: the decoder
// reads a byte each time its range shrinks by 8 bits, and the likeliest
// decision (probability 2017/2048 at best) shrinks it by 0.022 bits, so the
// 14 decisions of a 273-byte repeated match cost at least 0.31 bits.
constexpr uint64_t kLzmaMaxExpansion = 8192;

// An LZMA stream opens with its properties: one byte of coder settings,
// then the dictionary size (u32, little-endian), which the stream decoder
// allocates up front.
constexpr size_t kLzmaPropertySize = 5;
constexpr size_t kLzmaDictionarySizeAt = 1;

// The dictionary size is outside data: a few bytes may ask for 4 GiB. A
// stream never refers back further than what it has decoded, so a
// dictionary as large as the block decodes it the same; the stored size is
// lowered to that before the decoder sees it.
void LimitLzmaDictionary(ArchiveByteBuffer& input, uint32_t uncompressedSize)
{
    if (input.Size() < kLzmaPropertySize)
        return;
    uint8_t* field = input.Data() + kLzmaDictionarySizeAt;
    const uint32_t stored = static_cast<uint32_t>(field[0]) | static_cast<uint32_t>(field[1]) << 8 |
                            static_cast<uint32_t>(field[2]) << 16 | static_cast<uint32_t>(field[3]) << 24;
    if (stored <= uncompressedSize)
        return;
    for (size_t i = 0; i < 4; ++i)
        field[i] = static_cast<uint8_t>(uncompressedSize >> (8 * i));
}

int ResultOf(ArchiveParseResult result)
{
    switch (result)
    {
    case ArchiveParseResult::kOk:
        return kOpenSucceeded;
    case ArchiveParseResult::kRefused:
        return kOpenRefused;
    default:
        return kOpenFailed;
    }
}
} // namespace

// One decoded window of one block. Sharing rules: m_Busy (0 or 1, set by
// compare-and-swap) marks an entry being loaded, or a streamed entry in use
// by its one reader; m_Users counts readers copying from it. An entry with
// users is never reset, and the fields other than the atomics change only
// while m_Busy is held, so a reader that saw m_Busy clear (acquire) or holds
// it reads them safely.
struct ArchiveStorageReader::CachedBlock
{
    explicit CachedBlock(MemLabel label) : m_Window(label), m_Input(label) {}

    uint32_t m_Block = kNoBlock;
    uint32_t m_WindowStart = 0;
    uint32_t m_WindowSize = 0;
    ArchiveByteBuffer m_Window;
    std::atomic<int> m_Users{0};
    std::atomic<int> m_Busy{0};
    std::atomic<int> m_Stamp{0};
    void* m_StreamState = nullptr;
    uint32_t m_StreamType = kCompressionNone;
    ArchiveByteBuffer m_Input;
    uint32_t m_InputPosition = 0;
    uint32_t m_CompressedRead = 0;

    bool TryTake()
    {
        int expected = 0;
        return m_Busy.compare_exchange_strong(expected, 1, std::memory_order_acquire);
    }
    void Give() { m_Busy.store(0, std::memory_order_release); }
};

ArchiveStorageReader::ArchiveStorageReader(MemLabel label)
    : m_Label(label),
      m_Contents(label),
      m_UncompressedStarts(label),
      m_CompressedStarts(label),
      m_DirectoryBuffer(label),
      m_Cache(label)
{
}

ArchiveStorageReader::~ArchiveStorageReader()
{
    DestroyCachedBlocks();
    for (std::atomic<IDecompressor*>& slot : m_Decoders)
    {
        IDecompressor* decoder = slot.load(std::memory_order_acquire);
        if (decoder != nullptr)
            NUVRA_DELETE(decoder, m_Label);
    }
    m_Accessor.Close();
}

void ArchiveStorageReader::Retain()
{
    m_ReferenceCount.fetch_add(1, std::memory_order_relaxed);
}

void ArchiveStorageReader::Release()
{
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        ArchiveStorageReader* self = this;
        NUVRA_DELETE(self, m_Label);
    }
}

IDecompressor* ArchiveStorageReader::GetDecoder(uint32_t type)
{
    if (type >= kCompressionSlotCount)
        return nullptr;
    IDecompressor* decoder = m_Decoders[type].load(std::memory_order_acquire);
    if (decoder != nullptr)
        return decoder;
    ScopedMutexLock lock(m_CacheMutex);
    decoder = m_Decoders[type].load(std::memory_order_relaxed);
    if (decoder == nullptr)
    {
        decoder = CreateDecompressor(type, m_Label);
        m_Decoders[type].store(decoder, std::memory_order_release);
    }
    return decoder;
}

bool ArchiveStorageReader::AcquireFile()
{
    ScopedMutexLock lock(m_FileMutex);
    if (m_OpenCount++ > 0)
        return true;
    if (!m_Accessor.Open(m_Accessor.m_Entry, kFileOpenRead, 0))
    {
        ErrorString(FormatString("Unable to open archive file: %s", m_Accessor.m_Entry.Path()).c_str());
        return false;
    }
    return true;
}

void ArchiveStorageReader::ReleaseFile()
{
    ScopedMutexLock lock(m_FileMutex);
    if (m_OpenCount == 0 || --m_OpenCount > 0)
        return;
    m_Accessor.Close();
    m_Accessor.m_Entry.m_OpenFile = nullptr;
    DestroyCachedBlocks();
}

int ArchiveStorageReader::Open(const char* path, uint64_t startOffset)
{
    FileSystemEntry entry(path);
    return ReadHeader(entry, startOffset);
}

int ArchiveStorageReader::ReadHeader(const FileSystemEntry& entry, uint64_t startOffset)
{
    m_Accessor.m_Entry = entry;
    m_Accessor.m_Entry.m_OpenFile = nullptr;
    if (!AcquireFile())
        return kOpenRefused;

    ArchiveLayout layout = ArchiveLayout::kCurrent;
    const int result = ParseHeader(startOffset, layout);
    if (result != kOpenSucceeded)
    {
        if (result == kOpenRefused)
            ErrorString(FormatString("Unable to read header from archive file: %s", entry.Path()).c_str());
        ReleaseFile();
        return result;
    }

    m_DataBase = startOffset + GetArchiveDataPosition(m_Contents.m_Header);
    if (layout == ArchiveLayout::kLegacyWeb && m_Contents.m_Blocks[0].m_CompressedSize > kWebSizeFieldSize)
    {
        m_WebSkip = true;
        m_Contents.m_Blocks[0].m_CompressedSize -= kWebSizeFieldSize;
    }

    const size_t blockCount = m_Contents.m_Blocks.size();
    m_UncompressedStarts.resize(blockCount + 1);
    m_CompressedStarts.resize(blockCount + 1);
    m_UncompressedStarts[0] = 0;
    m_CompressedStarts[0] = 0;
    for (size_t i = 0; i < blockCount; ++i)
    {
        m_UncompressedStarts[i + 1] = m_UncompressedStarts[i] + m_Contents.m_Blocks[i].m_UncompressedSize;
        m_CompressedStarts[i + 1] = m_CompressedStarts[i] + m_Contents.m_Blocks[i].m_CompressedSize;
    }
    m_DirectoryAvailable.store(m_Contents.m_DirectoryAvailable, std::memory_order_release);
    return kOpenSucceeded;
}

int ArchiveStorageReader::ParseHeader(uint64_t startOffset, ArchiveLayout& layout)
{
    FileArchiveInput input(m_Accessor);
    BigEndianReader file(input, startOffset);
    const ArchiveParseResult start = ParseArchiveStart(file, startOffset, true, layout, m_Contents);
    if (start != ArchiveParseResult::kOk)
        return ResultOf(start);
    if (layout != ArchiveLayout::kCurrent)
        return kOpenSucceeded;

    const int table = ParseCurrentTable(file, startOffset);
    if (table != kOpenSucceeded)
        return table;

    uint64_t streamLength = 0;
    uint64_t storedLength = 0;
    for (const ArchiveStorageBlock& block : m_Contents.m_Blocks)
    {
        streamLength += block.m_UncompressedSize;
        storedLength += block.m_CompressedSize;
    }
    // Nodes and blocks must fit what the header says the archive holds.
    if (!AreArchiveNodesInsideStream(m_Contents.m_Nodes, streamLength))
        return kOpenRefused;
    const ArchiveStorageHeader& header = m_Contents.m_Header;
    if (header.m_TotalSize != 0 && GetArchiveDataPosition(header) + storedLength > header.m_TotalSize)
        return kOpenRefused;
    m_Contents.m_DirectoryAvailable = true;
    return kOpenSucceeded;
}

int ArchiveStorageReader::ParseCurrentTable(BigEndianReader& file, uint64_t startOffset)
{
    const ArchiveStorageHeader& header = m_Contents.m_Header;
    if ((header.m_Flags & kArchiveTableAtEnd) != 0 && header.m_TotalSize == 0)
        return kOpenFailed; // the table cannot be found
    file.Seek(startOffset + GetArchiveTablePosition(header));

    const uint32_t type = header.m_Flags & kArchiveTableCompressionMask;
    if (type == kCompressionNone)
        return ResultOf(ParseArchiveTable(file, m_Contents));

    IDecompressor* decoder = GetDecoder(type);
    if (decoder == nullptr)
        return kOpenRefused;
    if (header.m_TableUncompressedSize > kMaxTableSize)
        return kOpenRefused;
    if (header.m_TableCompressedSize > file.Remaining())
        return kOpenFailed;

    ArchiveByteBuffer packed(kMemTempAlloc);
    ArchiveByteBuffer table(kMemTempAlloc);
    if (!packed.Resize(header.m_TableCompressedSize) || !table.Resize(header.m_TableUncompressedSize))
        return kOpenFailed;
    if (!file.ReadBytes(packed.Data(), packed.Size()))
        return kOpenFailed;
    size_t consumed = packed.Size();
    size_t produced = table.Size();
    if (!decoder->DecompressMemory(packed.Data(), consumed, table.Data(), produced) || produced != table.Size())
        return kOpenFailed;

    MemoryArchiveInput decoded(table.Data(), table.Size());
    BigEndianReader tableReader(decoded, 0);
    return ResultOf(ParseArchiveTable(tableReader, m_Contents));
}

bool ArchiveStorageReader::HasStreamedCompressedBlocks() const
{
    for (const ArchiveStorageBlock& block : m_Contents.m_Blocks)
    {
        if (block.IsStreamed() && block.CompressionType() != kCompressionNone)
            return true;
    }
    return false;
}

bool ArchiveStorageReader::Read(uint64_t position, uint64_t size, void* destination, uint64_t& bytesRead)
{
    bytesRead = 0;
    const size_t blockCount = m_Contents.m_Blocks.size();
    if (blockCount == 0 || position >= m_UncompressedStarts[blockCount])
        return false;

    // The last block whose start is at or before the position: empty blocks
    // share their start with the next one and are passed over.
    const uint64_t* starts = m_UncompressedStarts.data();
    size_t block = static_cast<size_t>(std::upper_bound(starts, starts + blockCount, position) - starts) - 1;
    uint64_t offset = position - starts[block];

    // Totals are 64-bit and every step stays inside one block (< 4 GiB), so
    // a read of any size is served in pieces, never cut short silently.
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint64_t delivered = 0;
    for (; delivered < size && block < blockCount; ++block, offset = 0)
    {
        const uint64_t blockSize = m_Contents.m_Blocks[block].m_UncompressedSize;
        if (blockSize == 0)
            continue; // an empty block holds nothing; the stream goes on after it
        const uint64_t left = blockSize - offset;
        const uint32_t count = static_cast<uint32_t>(std::min(size - delivered, left));
        uint32_t got = 0;
        if (!ReadFromBlock(static_cast<uint32_t>(block), static_cast<uint32_t>(offset), count, out + delivered, got))
            return false;
        delivered += got;
        // A block that ends early ends the read: what follows it would land
        // at the wrong place in the destination.
        if (got < count)
            break;
    }

    if (delivered > 0 && !IsDirectoryAvailable())
        AccumulateDirectory(position, out, delivered);
    bytesRead = delivered;
    return true;
}

bool ArchiveStorageReader::ReadFromBlock(uint32_t block, uint32_t offset, uint32_t count, uint8_t* destination,
                                         uint32_t& delivered)
{
    delivered = 0;
    const ArchiveStorageBlock& record = m_Contents.m_Blocks[block];
    if (record.CompressionType() == kCompressionNone)
    {
        uint64_t read = 0;
        const bool ok = ReadRaw(m_CompressedStarts[block] + offset, count, destination, read);
        delivered = static_cast<uint32_t>(read);
        return ok;
    }

    CachedBlock* entry = nullptr;
    int code = kLoadDone;
    for (;;)
    {
        entry = FindCachedBlock(block, offset);
        if (entry != nullptr)
            break;
        bool retry = false;
        entry = AcquireCachedBlock(block, code, retry);
        if (entry == nullptr && !retry)
            return code >= 0;
        if (entry != nullptr)
            break;
    }

    code = kLoadDone;
    uint32_t copied = 0;
    while (copied < count)
    {
        const uint32_t target = offset + copied;
        const uint32_t windowEnd = entry->m_WindowStart + entry->m_WindowSize;
        if (target >= entry->m_WindowStart && target < windowEnd)
        {
            const uint32_t piece = std::min(count - copied, windowEnd - target);
            std::memcpy(destination + copied, entry->m_Window.Data() + (target - entry->m_WindowStart), piece);
            copied += piece;
            continue;
        }
        if (!record.IsStreamed())
            break;
        code = DecodeNextWindow(*entry);
        if (code != kLoadDone || entry->m_WindowSize == 0)
            break;
    }
    ReleaseCachedBlock(*entry);
    delivered = copied;
    return code >= 0;
}

ArchiveStorageReader::CachedBlock* ArchiveStorageReader::FindCachedBlock(uint32_t block, uint32_t offset)
{
    const bool streamed = m_Contents.m_Blocks[block].IsStreamed();
    m_CacheMutex.Lock();
    for (CachedBlock* entry : m_Cache)
    {
        if (entry->m_Block != block)
            continue;
        if (!streamed)
        {
            // The user count is raised before the lock is left, so the entry
            // cannot be given to another block while this reader waits.
            entry->m_Users.fetch_add(1, std::memory_order_acq_rel);
            m_CacheMutex.Unlock();
            while (entry->m_Busy.load(std::memory_order_acquire) != 0)
                Thread::Sleep(kLoadPollSeconds);
            ScopedMutexLock lock(m_CacheMutex);
            if (entry->m_Block != block)
            {
                // Its load failed and it was emptied: the caller loads anew.
                entry->m_Users.fetch_sub(1, std::memory_order_acq_rel);
                return nullptr;
            }
            entry->m_Stamp.store(m_UseCounter.fetch_add(1, std::memory_order_relaxed), std::memory_order_relaxed);
            return entry;
        }
        if (!entry->TryTake())
            continue; // another reader is decoding this stream
        if (offset >= entry->m_WindowStart && offset <= entry->m_WindowStart + entry->m_WindowSize)
        {
            entry->m_Users.fetch_add(1, std::memory_order_acq_rel);
            entry->m_Stamp.store(m_UseCounter.fetch_add(1, std::memory_order_relaxed), std::memory_order_relaxed);
            m_CacheMutex.Unlock();
            return entry;
        }
        entry->Give();
    }
    m_CacheMutex.Unlock();
    return nullptr;
}

ArchiveStorageReader::CachedBlock* ArchiveStorageReader::AcquireCachedBlock(uint32_t block, int& code, bool& retry)
{
    const ArchiveStorageBlock& record = m_Contents.m_Blocks[block];
    const bool streamed = record.IsStreamed();
    CachedBlock* entry = nullptr;
    {
        ScopedMutexLock lock(m_CacheMutex);
        if (!streamed)
        {
            // Another reader appended this block after our look: share its
            // entry instead of decoding the block a second time.
            for (CachedBlock* other : m_Cache)
            {
                if (other->m_Block == block)
                {
                    retry = true;
                    return nullptr;
                }
            }
        }
        for (CachedBlock* candidate : m_Cache)
        {
            if (!candidate->TryTake())
                continue;
            if (candidate->m_Users.load(std::memory_order_acquire) > 0)
            {
                candidate->Give();
                continue;
            }
            if (entry == nullptr ||
                candidate->m_Stamp.load(std::memory_order_relaxed) < entry->m_Stamp.load(std::memory_order_relaxed))
            {
                if (entry != nullptr)
                    entry->Give();
                entry = candidate;
            }
            else
            {
                candidate->Give();
            }
        }
        if (entry == nullptr)
        {
            entry = NUVRA_NEW(CachedBlock, m_Label)(m_Label);
            if (entry == nullptr)
            {
                code = kLoadFailed; // out of memory, reported: the read fails
                return nullptr;
            }
            entry->m_Busy.store(1, std::memory_order_relaxed);
            m_Cache.push_back(entry);
        }
        ResetCachedBlock(*entry, block);
        entry->m_Users.store(1, std::memory_order_release);
    }

    code = streamed ? DecodeNextWindow(*entry) : LoadWholeBlock(*entry);
    if (code == kLoadDone || (streamed && code == kLoadShort))
    {
        if (!streamed)
            entry->Give(); // waiters may copy now; a streamed entry stays ours until released
        return entry;
    }

    ScopedMutexLock lock(m_CacheMutex);
    entry->m_Block = kNoBlock;
    entry->m_Users.fetch_sub(1, std::memory_order_acq_rel);
    entry->Give();
    return nullptr;
}

void ArchiveStorageReader::ResetCachedBlock(CachedBlock& entry, uint32_t block)
{
    const ArchiveStorageBlock& record = m_Contents.m_Blocks[block];
    const bool keepsStream = record.IsStreamed() && record.CompressionType() == entry.m_StreamType;
    if (entry.m_StreamState != nullptr && !keepsStream)
    {
        if (IDecompressor* decoder = GetDecoder(entry.m_StreamType))
            decoder->ReleaseStreamState(entry.m_StreamState);
        entry.m_StreamState = nullptr;
    }
    entry.m_Block = block;
    entry.m_WindowStart = 0;
    entry.m_WindowSize = 0;
    if (record.IsStreamed() && record.CompressionType() != kCompressionNone)
    {
        entry.m_StreamType = record.CompressionType();
        IDecompressor* decoder = GetDecoder(entry.m_StreamType);
        if (decoder != nullptr && !decoder->CreateStreamState(entry.m_StreamState))
            decoder->ReleaseStreamState(entry.m_StreamState);
    }
    entry.m_Input.Clear();
    entry.m_InputPosition = 0;
    entry.m_CompressedRead = 0;
    entry.m_Stamp.store(m_UseCounter.fetch_add(1, std::memory_order_relaxed), std::memory_order_relaxed);
}

void ArchiveStorageReader::ReleaseCachedBlock(CachedBlock& entry)
{
    // Entries are reused least recently used first. The block is looked at
    // before the user count drops: from then on another reader may reset
    // the entry for another block.
    const bool streamed = m_Contents.m_Blocks[entry.m_Block].IsStreamed();
    entry.m_Stamp.store(m_UseCounter.fetch_add(1, std::memory_order_relaxed), std::memory_order_relaxed);
    entry.m_Users.fetch_sub(1, std::memory_order_acq_rel);
    if (streamed)
        entry.Give();
}

int ArchiveStorageReader::LoadWholeBlock(CachedBlock& entry)
{
    const ArchiveStorageBlock& record = m_Contents.m_Blocks[entry.m_Block];
    const uint64_t start = m_CompressedStarts[entry.m_Block];
    IDecompressor* decoder = GetDecoder(record.CompressionType());
    if (decoder == nullptr)
        return kLoadFailed;

    entry.m_WindowStart = 0;
    entry.m_WindowSize = 0;
    // Both sizes come from the archive and are allocated below: stored
    // bytes the file does not hold would only read short, and a decoded size
    // the stored bytes cannot produce would only fail to decode, so neither
    // is allocated for.
    if (!IsStoredRangeInFile(start, record.m_CompressedSize))
        return kLoadShort;
    if (record.m_CompressedSize == record.m_UncompressedSize)
    {
        // Stored as is although typed: a chunk that did not shrink.
        if (!entry.m_Window.Resize(record.m_CompressedSize))
            return kLoadFailed;
        uint64_t read = 0;
        if (!ReadRaw(start, record.m_CompressedSize, entry.m_Window.Data(), read))
            return kLoadReadFailed;
        if (read != record.m_CompressedSize)
            return kLoadShort;
        entry.m_WindowSize = record.m_UncompressedSize;
        return kLoadDone;
    }

    const uint32_t type = record.CompressionType();
    const bool lz4 = type == kCompressionLz4 || type == kCompressionLz4HC;
    if (lz4 && record.m_UncompressedSize > kLz4MaxExpansion * record.m_CompressedSize)
        return kLoadFailed;
    if (type == kCompressionLzma && record.m_UncompressedSize > kLzmaMaxExpansion * record.m_CompressedSize)
        return kLoadFailed;
    if (!entry.m_Input.Resize(record.m_CompressedSize))
        return kLoadFailed;
    uint64_t read = 0;
    if (!ReadRaw(start, record.m_CompressedSize, entry.m_Input.Data(), read))
        return kLoadReadFailed;
    if (read != record.m_CompressedSize)
        return kLoadShort;
    if (!entry.m_Window.Resize(record.m_UncompressedSize))
        return kLoadFailed;
    size_t consumed = record.m_CompressedSize;
    size_t produced = record.m_UncompressedSize;
    if (!decoder->DecompressMemory(entry.m_Input.Data(), consumed, entry.m_Window.Data(), produced) ||
        produced != record.m_UncompressedSize)
        return kLoadFailed;
    entry.m_Input.Clear();
    entry.m_WindowSize = record.m_UncompressedSize;
    return kLoadDone;
}

int ArchiveStorageReader::DecodeNextWindow(CachedBlock& entry)
{
    const ArchiveStorageBlock& record = m_Contents.m_Blocks[entry.m_Block];
    IDecompressor* decoder = GetDecoder(record.CompressionType());
    if (decoder == nullptr || entry.m_StreamState == nullptr)
        return kLoadFailed;

    entry.m_WindowStart += entry.m_WindowSize;
    const uint32_t windowSize = std::min(record.m_UncompressedSize - entry.m_WindowStart, kStreamWindowSize);
    entry.m_WindowSize = 0;
    if (windowSize == 0)
        return kLoadDone;
    if (!entry.m_Window.Resize(kStreamWindowSize))
        return kLoadFailed;

    const uint64_t blockStart = m_CompressedStarts[entry.m_Block];
    const bool windowReachesEnd = entry.m_WindowStart + windowSize == record.m_UncompressedSize;
    uint32_t filled = 0;
    while (filled < windowSize)
    {
        if (entry.m_InputPosition == entry.m_Input.Size() && entry.m_CompressedRead < record.m_CompressedSize)
        {
            const uint32_t refill = std::min(record.m_CompressedSize - entry.m_CompressedRead, kStreamWindowSize);
            entry.m_InputPosition = 0;
            if (!entry.m_Input.Resize(refill))
                return kLoadFailed;
            uint64_t read = 0;
            if (!ReadRaw(blockStart + entry.m_CompressedRead, refill, entry.m_Input.Data(), read))
            {
                entry.m_Input.Clear();
                entry.m_WindowSize = filled;
                return kLoadReadFailed;
            }
            entry.m_Input.Resize(static_cast<size_t>(read));
            if (entry.m_CompressedRead == 0 && record.CompressionType() == kCompressionLzma)
                LimitLzmaDictionary(entry.m_Input, record.m_UncompressedSize);
            entry.m_CompressedRead += static_cast<uint32_t>(read);
        }
        const size_t inputLeft = entry.m_Input.Size() - entry.m_InputPosition;
        const bool final = entry.m_CompressedRead == record.m_CompressedSize && windowReachesEnd;
        if (inputLeft == 0 && !final)
        {
            entry.m_WindowSize = filled; // only what was decoded may be served later
            return kLoadShort;
        }
        size_t consumed = inputLeft;
        size_t produced = windowSize - filled;
        const uint8_t* input = inputLeft > 0 ? entry.m_Input.Data() + entry.m_InputPosition : nullptr;
        if (!decoder->DecompressStream(entry.m_StreamState, input, consumed, entry.m_Window.Data() + filled, produced,
                                       final))
        {
            entry.m_WindowSize = filled;
            return kLoadFailed;
        }
        if (consumed == 0 && produced == 0)
        {
            entry.m_WindowSize = filled;
            return kLoadShort;
        }
        entry.m_InputPosition += static_cast<uint32_t>(consumed);
        filled += static_cast<uint32_t>(produced);
    }
    entry.m_WindowSize = filled;
    return kLoadDone;
}

void ArchiveStorageReader::DestroyCachedBlocks()
{
    ScopedMutexLock lock(m_CacheMutex);
    for (CachedBlock* entry : m_Cache)
    {
        if (entry->m_StreamState != nullptr)
        {
            if (IDecompressor* decoder = GetDecoder(entry->m_StreamType))
                decoder->ReleaseStreamState(entry->m_StreamState);
        }
        NUVRA_DELETE(entry, m_Label);
    }
    m_Cache.clear();
}

bool ArchiveStorageReader::IsStoredRangeInFile(uint64_t position, uint64_t count)
{
    ScopedMutexLock lock(m_FileMutex);
    // Past the property bytes a legacy web stream is served 8 bytes later.
    const uint64_t skipped = m_WebSkip && position + count > kWebPropertySize ? kWebSizeFieldSize : 0;
    return m_DataBase + position + count + skipped <= m_Accessor.GetLength();
}

bool ArchiveStorageReader::ReadRaw(uint64_t position, uint64_t count, void* destination, uint64_t& read)
{
    ScopedMutexLock lock(m_FileMutex);
    read = 0;
    uint8_t* out = static_cast<uint8_t*>(destination);
    if (m_WebSkip)
    {
        // The property bytes are served as stored; everything after them
        // comes 8 bytes later, past the stored size field.
        if (position < kWebPropertySize && count > 0)
        {
            const uint64_t head = std::min(count, kWebPropertySize - position);
            uint64_t got = 0;
            if (!m_Accessor.ReadAt(m_DataBase + position, head, out, got))
                return false;
            read += got;
            if (got < head)
                return true;
            out += head;
            position += head;
            count -= head;
        }
        position += kWebSizeFieldSize;
    }
    if (count == 0)
        return true;
    uint64_t got = 0;
    const bool ok = m_Accessor.ReadAt(m_DataBase + position, count, out, got);
    read += got;
    return ok;
}

void ArchiveStorageReader::AccumulateDirectory(uint64_t position, const uint8_t* bytes, uint64_t count)
{
    ScopedMutexLock lock(m_DirectoryMutex);
    if (IsDirectoryAvailable())
        return;
    const uint64_t streamLength = m_UncompressedStarts[m_Contents.m_Blocks.size()];
    ArchiveContents& contents = m_Contents;

    if (position == 0 && !m_HasDirectoryBuffer)
    {
        MemoryArchiveInput input(bytes, count);
        BigEndianReader reader(input, 0);
        if (ParseLegacyDirectory(reader, contents.m_Nodes) == ArchiveParseResult::kOk &&
            AreArchiveNodesInsideStream(contents.m_Nodes, streamLength))
        {
            m_DirectoryAvailable.store(true, std::memory_order_release);
            return;
        }
        contents.m_Nodes.clear();
    }

    m_HasDirectoryBuffer = true;
    // Only bytes that extend the gathered start are added: a read wholly
    // inside it adds nothing, and one that begins past its end would leave
    // a gap of bytes never read, so it is left out.
    const uint64_t gathered = m_DirectoryBuffer.size();
    if (position > gathered || position + count <= gathered)
        return;
    const uint64_t skip = gathered - position;
    m_DirectoryBuffer.resize(static_cast<size_t>(position + count));
    std::memcpy(m_DirectoryBuffer.data() + gathered, bytes + skip, static_cast<size_t>(count - skip));

    MemoryArchiveInput input(m_DirectoryBuffer.data(), m_DirectoryBuffer.size());
    BigEndianReader reader(input, 0);
    if (ParseLegacyDirectory(reader, contents.m_Nodes) == ArchiveParseResult::kOk &&
        AreArchiveNodesInsideStream(contents.m_Nodes, streamLength))
    {
        m_DirectoryBuffer = dynamic_array<uint8_t>(m_Label);
        m_HasDirectoryBuffer = false;
        m_DirectoryAvailable.store(true, std::memory_order_release);
        return;
    }
    contents.m_Nodes.clear();
}
} // namespace Nuvra
