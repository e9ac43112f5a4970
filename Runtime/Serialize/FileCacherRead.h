#pragma once
// FileCacherRead: a CacheReaderBase over a file, read in blocks of the cache
// size through the asynchronous reader (serialized files use 7,168 bytes).
// Two cache slots take turns: while the cursor parses one block, the next
// block is already being read into the other slot on the reader's thread.
//
//   FileCacherRead provider(path, FileCacherRead::kSerializedFileCacheSize);
//   CachedReader reader;
//   reader.Open(&provider, 0, provider.TotalLength());
//
// Used by one thread at a time, like the CachedReader on top of it. Needs the
// process's AsyncReadManager; without one every block reads as missing.

#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Serialize/CacheReaderBase.h"

namespace Nuvra
{
class FileCacherRead final : public CacheReaderBase
{
public:
    static constexpr uint64_t kSerializedFileCacheSize = 7168;

    // The path is made absolute through the file system; the file's size is
    // taken once, now.
    FileCacherRead(const char* path, uint64_t cacheSize);
    // Waits for the reads in flight, frees both buffers and closes the
    // reader's cached handle of the file.
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    // Logs "m_FileSize - position < size" when the range passes the end of
    // the file; what lies past the end, or could not be read, is zeros.
    bool ReadBypassingCache(void* destination, uint64_t position, uint64_t size) override;
    // A block that cannot be read comes back empty.
    ReadableBlock AcquireBlock(int32_t block) override;
    void ReleaseBlock(int32_t block) override;
    uint64_t BlockSize() const override { return m_CacheSize; }
    const char* SourceName() const override { return m_Path.c_str(); }
    uint64_t TotalLength() const override { return m_FileSize; }

private:
    struct CacheSlot
    {
        uint8_t* m_Buffer = nullptr;
        int32_t m_Block = -1;     // the block the buffer holds or is being filled with
        uint64_t m_Length = 0;    // bytes of the block inside the file
        bool m_Locked = false;
        AsyncReadRequest m_Request;
    };

    // Starts reading the block into the slot. A read still in flight into
    // the slot is waited for first: two reads must never fill one buffer.
    void IssueRead(CacheSlot& slot, int32_t block);

    EngineString m_Path;
    uint64_t m_CacheSize;
    uint64_t m_FileSize;
    CacheSlot m_Slots[2];
    AsyncReadRequest m_BypassRequest;
};
} // namespace Nuvra
