#pragma once
// ArchiveStorageReader: opens one archive (in a file or a memory file),
// reads its header, block list and directory, and then serves reads of any
// range of the archive's uncompressed byte stream from any thread,
// decompressing blocks on demand into a small shared cache. Files inside
// the archive keep the reader alive, so it is reference-counted.
//
//   ArchiveStorageReader* reader = NUVRA_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
//   if (reader->Open("/app/Data/data.nuvra3d", 0) == 0)
//   {
//       reader->ReleaseFile();             // setup done; files inside acquire it again
//       reader->AcquireFile();
//       reader->Read(node.m_Offset, node.m_Size, buffer, bytesRead);
//       reader->ReleaseFile();
//   }
//   reader->Release();                     // the last reference destroys it
//
// Results of Open/ReadHeader: 0 success, -1 refused (logged), 1 failed (a
// truncated or corrupt archive; not logged here).
//
// Lock order: m_FileMutex before m_CacheMutex; m_DirectoryMutex is taken
// alone. Raw file access happens only under m_FileMutex; the cache list only
// changes under m_CacheMutex; cache entries are shared through their
// atomics (see CachedBlock).

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Files/Archive/ArchiveByteBuffer.h"
#include "Runtime/Files/Archive/ArchiveFormatParser.h"
#include "Runtime/Files/Archive/ArchiveStorageHeader.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/FileAccessor.h"

#include <atomic>
#include <cstdint>

namespace Nuvra
{
class IDecompressor;

class ArchiveStorageReader
{
public:
    // Streamed blocks are decoded forward in windows of this size, with
    // input refills of the same size, so memory stays bounded.
    static constexpr uint32_t kStreamWindowSize = 0x20000;
    // Waiters for a block another reader is loading look again this often.
    static constexpr double kLoadPollSeconds = 0.01;
    // Largest decoded table accepted; tables come from outside data.
    static constexpr uint32_t kMaxTableSize = 256u << 20;

    explicit ArchiveStorageReader(MemLabel label);
    ArchiveStorageReader(const ArchiveStorageReader&) = delete;
    ArchiveStorageReader& operator=(const ArchiveStorageReader&) = delete;

    // The count starts at 1; the last Release destroys the reader.
    void Retain();
    void Release();

    int Open(const char* path, uint64_t startOffset);
    // On success the archive's file stays acquired once: the caller calls
    // ReleaseFile when setup is done.
    int ReadHeader(const FileSystemEntry& entry, uint64_t startOffset);

    // Counted opening and closing of the archive's file. A failed first open
    // leaves the count raised: later acquisitions answer true without
    // opening, and reads fail until every holder has released.
    bool AcquireFile();
    void ReleaseFile();

    // Reads from the uncompressed stream. Past the end of the data inside
    // the range the count comes up short; a position at or beyond the
    // stream's end, or an archive without blocks, fails.
    bool Read(uint64_t position, uint64_t size, void* destination, uint64_t& bytesRead);

    // Some block is Streamed with a compression type other than 0.
    bool HasStreamedCompressedBlocks() const;

    const ArchiveStorageHeader& GetHeader() const { return m_Contents.m_Header; }
    const dynamic_array<ArchiveStorageBlock>& GetBlocks() const { return m_Contents.m_Blocks; }
    // Valid once IsDirectoryAvailable() is true (for a legacy "NuvraWeb"
    // archive, after the first reads from position 0).
    const dynamic_array<ArchiveNode>& GetNodes() const { return m_Contents.m_Nodes; }
    bool IsDirectoryAvailable() const { return m_DirectoryAvailable.load(std::memory_order_acquire); }
    // Block count + 1 running sums; the last is the stream's length.
    const dynamic_array<uint64_t>& GetUncompressedStarts() const { return m_UncompressedStarts; }
    const EngineString& GetMountPrefix() const { return m_MountPrefix; }
    void SetMountPrefix(const char* prefix) { m_MountPrefix = prefix; }
    const FileSystemEntry& GetArchiveEntry() const { return m_Accessor.m_Entry; }

private:
    struct CachedBlock;

    // Destroyed only by the last Release.
    ~ArchiveStorageReader();
    template <class T> friend void DeleteWithLabel(T* object, MemLabel label);

    int ParseHeader(uint64_t startOffset, ArchiveLayout& layout);
    int ParseCurrentTable(BigEndianReader& file, uint64_t startOffset);
    IDecompressor* GetDecoder(uint32_t type);

    bool ReadFromBlock(uint32_t block, uint32_t offset, uint32_t count, uint8_t* destination, uint32_t& delivered);
    CachedBlock* FindCachedBlock(uint32_t block, uint32_t offset);
    CachedBlock* AcquireCachedBlock(uint32_t block, int& code, bool& retry);
    void ResetCachedBlock(CachedBlock& entry, uint32_t block);
    void ReleaseCachedBlock(CachedBlock& entry);
    int LoadWholeBlock(CachedBlock& entry);
    int DecodeNextWindow(CachedBlock& entry);
    void DestroyCachedBlocks();
    bool ReadRaw(uint64_t position, uint64_t count, void* destination, uint64_t& read);
    // Whether count stored bytes from position (as ReadRaw counts them) lie
    // inside the archive's file.
    bool IsStoredRangeInFile(uint64_t position, uint64_t count);
    void AccumulateDirectory(uint64_t position, const uint8_t* bytes, uint64_t count);

    MemLabel m_Label;
    // acq_rel on release: every use of the reader happens before the last
    // holder destroys it.
    std::atomic<int32_t> m_ReferenceCount{1};

    ArchiveContents m_Contents;
    dynamic_array<uint64_t> m_UncompressedStarts;
    dynamic_array<uint64_t> m_CompressedStarts;
    // Written once (legacy "NuvraWeb": under m_DirectoryMutex) before it is
    // published with release order; readers of the nodes check it first.
    std::atomic<bool> m_DirectoryAvailable{false};
    dynamic_array<uint8_t> m_DirectoryBuffer;
    bool m_HasDirectoryBuffer = false;
    Mutex m_DirectoryMutex;

    FileAccessor m_Accessor;
    uint64_t m_DataBase = 0;
    int m_OpenCount = 0;   // guarded by m_FileMutex
    Mutex m_FileMutex;     // the open count, the accessor and every raw read
    bool m_WebSkip = false;
    EngineString m_MountPrefix;

    dynamic_array<CachedBlock*> m_Cache; // guarded by m_CacheMutex
    Mutex m_CacheMutex;
    std::atomic<int> m_UseCounter{0};

    // Created on first need under m_CacheMutex and published with release
    // order; decoders are stateless, so threads share them freely.
    std::atomic<IDecompressor*> m_Decoders[kCompressionSlotCount] = {};
};
} // namespace Nuvra
