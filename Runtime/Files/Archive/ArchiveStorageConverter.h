#pragma once
// ArchiveStorageConverter: turns an archive that arrives piece by piece (an
// asset bundle being downloaded) into an archive file on disk while the data
// is still coming in. As soon as the header and table are there it tells a
// listener, which chooses the output with Begin; the incoming bytes are then
// either copied unchanged (their blocks already suit the wanted compression)
// or decoded through an archive reader and written anew in chunks of the
// wanted compression. The work runs on the caller's thread or on a worker
// thread of its own.
//
//   struct Listener : IArchiveStorageConverterListener
//   {
//       bool OnHeaderRead(ArchiveStorageConverter& c, ArchiveStorageReader&) override
//       {
//           return c.Begin("/cache/bundle/__data", kCompressionLz4, 128 * 1024);
//       }
//       bool OnDirectoryRead(ArchiveStorageConverter&, ArchiveStorageReader&) override { return true; }
//   };
//   ArchiveStorageConverter converter(&listener, false);
//   while (downloading)
//       if (converter.ProcessData(piece, size) < 0) ...;   // 0 done, 1 more data, -1 failed
//   uint32_t crc = 0;
//   converter.Finish(&crc);    // crc of the data when re-encoded, 0 for a copy
//
// Incoming bytes are kept only until they are consumed. With a worker, the
// producer waits while the incoming buffer holds more than a few blocks of
// unread data (when every block can be decoded within that window); the
// incoming buffer's own lock is the only one the two threads share.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Files/Archive/ArchiveByteBuffer.h"

#include <atomic>
#include <cstdint>

namespace Nuvra
{
class ArchiveStorageConverter;
class ArchiveStorageReader;
class ArchiveStorageWriter;
class FileAccessor;
class MemoryFile;
class RingBufferMemoryFileData;
struct ArchiveNode;

// Called on the thread that runs the conversion. Answering false aborts it.
class IArchiveStorageConverterListener
{
public:
    virtual ~IArchiveStorageConverterListener() = default;
    // The header and table were read: choose the output (Begin).
    virtual bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) = 0;
    // The reader's nodes are known.
    virtual bool OnDirectoryRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) = 0;
};

class ArchiveStorageConverter
{
public:
    // Results of ProcessData.
    static constexpr int kFinished = 0;
    static constexpr int kNeedsData = 1;
    static constexpr int kFailed = -1;

    // Blocks of the incoming buffer.
    static constexpr uint64_t kIncomingBlockSize = 65536;
    // Piece of a plain copy.
    static constexpr size_t kCopyPieceSize = 32768;
    // Compression level of a re-encoding.
    static constexpr int32_t kReencodeLevel = 1;

    ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool threaded);
    ~ArchiveStorageConverter();
    ArchiveStorageConverter(const ArchiveStorageConverter&) = delete;
    ArchiveStorageConverter& operator=(const ArchiveStorageConverter&) = delete;

    // Appends the bytes. Without a worker it then converts what it can and
    // answers kFinished, kNeedsData or kFailed; with one it answers kFailed
    // once the conversion failed and kFinished otherwise.
    int ProcessData(const void* data, uint64_t size);
    void SetWorkerPriority(ThreadPriority priority);

    // Called once, from OnHeaderRead: where the output goes and in which
    // compression (with chunkSize bytes per chunk when re-encoded).
    bool Begin(const char* outputPath, uint32_t compressionType, uint32_t chunkSize);
    // After the last data: finishes the output. False when data is missing
    // or the conversion failed. crc (optional) receives the CRC-32 of the
    // data for a re-encoding and 0 for a copy.
    bool Finish(uint32_t* crc);

    // The incoming archive's nodes once its directory is known, else null.
    const dynamic_array<ArchiveNode>* GetNodes() const;
    // The incoming archive's total size once its header was read, else 0.
    uint64_t GetArchiveSize() const;
    // Room the output may need, once the header was read; else 0.
    uint64_t GetMaximumOutputSize() const;
    // Share of the source handled, 0 to 1.
    float GetProgress() const;
    // Whether the output is a re-encoding (false for a copy or before Begin).
    bool IsReencoding() const { return m_Writer != nullptr; }

private:
    int Process();
    int ParseHeader();
    int CopyIncoming();
    int ReencodeIncoming();
    bool NeedsReencoding(uint32_t compressionType) const;
    bool CanBoundIncoming() const;
    uint64_t ConsumedIncomingPosition() const;
    void StartWorker();
    void StopWorker();
    static void* WorkerEntry(void* userData);

    IArchiveStorageConverterListener* m_Listener;
    const bool m_Threaded;

    RingBufferMemoryFileData* m_Incoming; // one reference, ours
    MemoryFile* m_IncomingFile;           // read by the reader only
    // Written by the producer, read by the worker.
    std::atomic<uint64_t> m_Received{0};
    uint64_t m_HeaderSizeNeeded = 0;

    ArchiveStorageReader* m_Reader = nullptr;
    // Published after the header was read (release); readers of m_Reader's
    // header on other threads check it first.
    std::atomic<bool> m_HeaderParsed{false};
    bool m_DirectoryAnnounced = false;

    FileAccessor* m_CopyOutput = nullptr;
    ArchiveStorageWriter* m_Writer = nullptr;
    uint32_t m_ChunkSize = 0;

    // Progress, read from any thread while the worker writes it.
    std::atomic<uint64_t> m_Processed{0};
    std::atomic<uint64_t> m_Total{0};
    ArchiveByteBuffer m_WorkBuffer;

    std::atomic<bool> m_Error{false};
    bool m_Finished = false;
    Thread m_Worker;
    bool m_WorkerStarted = false;
    // Signalled after every appended piece and on the quit request, so the
    // worker sleeps while there is nothing new instead of spinning.
    Semaphore m_DataArrived;
};
} // namespace Nuvra
