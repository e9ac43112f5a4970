#include "Runtime/Files/Archive/ArchiveStorageConverter.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/Archive/ArchiveFormatParser.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveStorageWriter.h"
#include "Runtime/Files/Archive/BigEndianReader.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/IFileAdapter.h"
#include "Runtime/Files/MemoryFile.h"
#include "Runtime/Files/MemoryFileData.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace Nuvra
{
namespace
{
// No header is looked at before more than this many bytes have arrived.
constexpr uint64_t kSignatureProbeSize = 12;

// A compressed block that is not streamed is decoded only once all of it is
// there. The producer waits once the incoming buffer holds more than
// kRingBufferMaxHeldBlocks blocks, counted from up to one block before the
// consumed position; a block of at most this size therefore always fits.
constexpr uint64_t kBoundedBlockLimit =
    (RingBufferMemoryFileData::kRingBufferMaxHeldBlocks - 1) * ArchiveStorageConverter::kIncomingBlockSize;

// The incoming bytes as a source for the header parse.
class IncomingArchiveInput : public ArchiveInput
{
public:
    explicit IncomingArchiveInput(MemoryFileData& data) : m_Data(data) {}
    bool ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead) override
    {
        bytesRead = m_Data.Read(position, length, buffer);
        return true;
    }
    uint64_t GetLength() override { return m_Data.GetSize(); }

private:
    MemoryFileData& m_Data;
};
// The signature is settled by the first 13 bytes (the longest one and its
// zero byte): a stream that starts otherwise is refused at once instead of
// being waited on.
bool StartsWithArchiveSignature(MemoryFileData& incoming)
{
    char probe[kSignatureProbeSize + 1] = {};
    const uint64_t read = incoming.Read(0, sizeof(probe), probe);
    const size_t length = strnlen(probe, static_cast<size_t>(read));
    if (length == sizeof(probe))
        return false;
    const std::string_view text(probe, length);
    return text == kArchiveSignature || text == kArchiveSignatureWeb || text == kArchiveSignatureRaw ||
           text == kArchiveSignatureLegacy;
}
} // namespace

ArchiveStorageConverter::ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool threaded)
    : m_Listener(listener), m_Threaded(threaded), m_WorkBuffer(kMemFile)
{
    m_Incoming = NUVRA_NEW(RingBufferMemoryFileData, kMemFile)(kMemFile, kIncomingBlockSize);
    m_IncomingFile = NUVRA_NEW(MemoryFile, kMemFile)(kMemFile, m_Incoming, kFileOpenRead);
    m_Worker.SetName("ArchiveConverter");
}

ArchiveStorageConverter::~ArchiveStorageConverter()
{
    StopWorker();
    NUVRA_DELETE(m_Writer, kMemFile);
    NUVRA_DELETE(m_CopyOutput, kMemFile);
    if (m_Reader != nullptr)
    {
        // The reader's entry refers to the incoming file: it goes first.
        m_Reader->ReleaseFile();
        m_Reader->Release();
    }
    NUVRA_DELETE(m_IncomingFile, kMemFile);
    m_Incoming->Release(kMemFile);
}

int ArchiveStorageConverter::ProcessData(const void* data, uint64_t size)
{
    if (m_Error.load(std::memory_order_acquire) || m_Finished)
        return kFailed;
    if (size > 0 && data == nullptr)
        return kFailed;
    if (m_Threaded)
        StartWorker();

    // Appended in pieces that end at the incoming blocks' boundaries, the
    // worker told after each. A producer waits for room only at the start of
    // a piece, when the worker has been told of everything before it, so
    // the worker can always consume what makes the room.
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint64_t done = 0;
    while (done < size)
    {
        const uint64_t at = m_Received.load(std::memory_order_relaxed);
        const uint64_t piece = std::min(size - done, kIncomingBlockSize - at % kIncomingBlockSize);
        const uint64_t written = m_Incoming->Write(at, piece, bytes + done);
        m_Received.fetch_add(written, std::memory_order_release);
        if (m_Threaded)
            m_DataArrived.Signal();
        if (written != piece)
            return kFailed;
        done += piece;
    }

    if (m_Threaded)
        return m_Error.load(std::memory_order_acquire) ? kFailed : kFinished;
    const int result = Process();
    if (result == kFailed)
        m_Error.store(true, std::memory_order_release);
    return result;
}

void ArchiveStorageConverter::SetWorkerPriority(ThreadPriority priority)
{
    m_Worker.SetPriority(priority);
}

int ArchiveStorageConverter::Process()
{
    if (!m_HeaderParsed.load(std::memory_order_relaxed))
    {
        const int parsed = ParseHeader();
        if (parsed != kFinished)
            return parsed;
        if (m_Listener != nullptr && !m_Listener->OnHeaderRead(*this, *m_Reader))
            return kFailed;
    }
    if (!m_DirectoryAnnounced && m_Reader->IsDirectoryAvailable())
    {
        m_DirectoryAnnounced = true;
        if (m_Listener != nullptr && !m_Listener->OnDirectoryRead(*this, *m_Reader))
            return kFailed;
    }
    if (m_CopyOutput != nullptr)
        return CopyIncoming();
    if (m_Writer != nullptr)
        return ReencodeIncoming();
    return kFailed;
}

int ArchiveStorageConverter::ParseHeader()
{
    const uint64_t received = m_Received.load(std::memory_order_acquire);
    if (m_HeaderSizeNeeded == 0)
    {
        if (received <= kSignatureProbeSize)
            return kNeedsData;
        if (!StartsWithArchiveSignature(*m_Incoming))
            return kFailed;
        IncomingArchiveInput input(*m_Incoming);
        BigEndianReader reader(input, 0);
        ArchiveContents contents(kMemTempAlloc);
        ArchiveLayout layout = ArchiveLayout::kCurrent;
        // "NuvraArchive" can only be read from a file: refused here.
        const ArchiveParseResult result = ParseArchiveStart(reader, 0, false, layout, contents);
        if (result == ArchiveParseResult::kRefused)
            return kFailed;
        if (result != ArchiveParseResult::kOk)
            return kNeedsData;
        const ArchiveStorageHeader& header = contents.m_Header;
        if (layout != ArchiveLayout::kCurrent)
            m_HeaderSizeNeeded = GetArchiveDataPosition(header);
        else if ((header.m_Flags & kArchiveTableAtEnd) != 0)
            m_HeaderSizeNeeded = header.m_TotalSize; // the whole archive; 0 leaves it unknown
        else
            m_HeaderSizeNeeded = GetArchiveTablePosition(header) + header.m_TableCompressedSize;
        if (m_HeaderSizeNeeded == 0)
            return kNeedsData;
    }
    if (received < m_HeaderSizeNeeded)
        return kNeedsData;

    ArchiveStorageReader* reader = NUVRA_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
    if (reader == nullptr)
        return kFailed; // out of memory, reported
    const int result = reader->ReadHeader(MakeFileEntryForFile(kMemFile, m_IncomingFile, false), 0);
    if (result != 0)
    {
        reader->Release();
        return result > 0 ? kNeedsData : kFailed;
    }
    // The reader keeps its file acquired for the whole conversion: its cache
    // (and a streamed block's decoder) must survive between the pieces.
    m_Reader = reader;
    m_Processed.store(0, std::memory_order_relaxed);
    m_Total.store(reader->GetUncompressedStarts().back(), std::memory_order_relaxed);
    // Flow control only with a worker (a producer waiting on its own thread
    // would wait forever), and only when every block can be decoded within
    // the bytes the producer may keep ahead.
    if (m_Threaded && CanBoundIncoming())
        m_Incoming->SetBlocking(true);
    m_HeaderParsed.store(true, std::memory_order_release);
    return kFinished;
}

bool ArchiveStorageConverter::CanBoundIncoming() const
{
    for (const ArchiveStorageBlock& block : m_Reader->GetBlocks())
    {
        if (!block.IsStreamed() && block.CompressionType() != kCompressionNone &&
            block.m_CompressedSize > kBoundedBlockLimit)
            return false;
    }
    return true;
}

bool ArchiveStorageConverter::NeedsReencoding(uint32_t compressionType) const
{
    // The older layouts are never kept: their header and directory are not
    // those of the current format.
    if (IsLegacyArchiveHeader(m_Reader->GetHeader()))
        return true;
    for (const ArchiveStorageBlock& block : m_Reader->GetBlocks())
    {
        const uint32_t type = block.CompressionType();
        if (block.IsStreamed() && type != kCompressionNone)
            return true;
        if (compressionType == kCompressionLz4)
        {
            if (type == kCompressionLzma || type > kCompressionLz4HC)
                return true;
        }
        else if (type != compressionType)
        {
            return true;
        }
    }
    return false;
}

bool ArchiveStorageConverter::Begin(const char* outputPath, uint32_t compressionType, uint32_t chunkSize)
{
    if (outputPath == nullptr || m_Reader == nullptr || m_CopyOutput != nullptr || m_Writer != nullptr)
        return false;

    if (NeedsReencoding(compressionType))
    {
        if (compressionType != kCompressionNone && chunkSize == 0)
            return false;
        ArchiveStorageWriter* writer = NUVRA_NEW(ArchiveStorageWriter, kMemFile)();
        if (writer == nullptr)
            return false; // out of memory, reported
        bool ok = writer->Begin(outputPath, false, false);
        if (ok && compressionType != kCompressionNone)
            ok = writer->BeginBlock(compressionType, kReencodeLevel, chunkSize);
        else if (ok)
            ok = writer->BeginStreamBlock(kCompressionNone, kReencodeLevel);
        // A stream block takes pieces of any size; the work buffer's size is ours then.
        const uint32_t pieceSize = compressionType != kCompressionNone ? chunkSize : kCopyPieceSize;
        if (ok)
            ok = m_WorkBuffer.Resize(pieceSize);
        if (!ok)
        {
            NUVRA_DELETE(writer, kMemFile);
            return false;
        }
        m_ChunkSize = pieceSize;
        m_Writer = writer;
        return true;
    }

    FileAccessor* output = NUVRA_NEW(FileAccessor, kMemFile)();
    if (output == nullptr)
        return false; // out of memory, reported
    if (!output->Open(outputPath, kFileOpenWrite, 0) || !m_WorkBuffer.Resize(kCopyPieceSize))
    {
        ErrorString(FormatString("Unable to open archive file for writing: '%s'", outputPath).c_str());
        NUVRA_DELETE(output, kMemFile);
        return false;
    }
    m_CopyOutput = output;
    // The whole archive is copied. A header without a total size (allowed
    // when the table is in front) still has everything up to its last block.
    const ArchiveStorageHeader& header = m_Reader->GetHeader();
    uint64_t total = header.m_TotalSize;
    if (total == 0)
    {
        total = GetArchiveDataPosition(header);
        for (const ArchiveStorageBlock& block : m_Reader->GetBlocks())
            total += block.m_CompressedSize;
    }
    m_Total.store(total, std::memory_order_relaxed);
    m_Processed.store(0, std::memory_order_relaxed);
    return true;
}

int ArchiveStorageConverter::CopyIncoming()
{
    const uint64_t total = m_Total.load(std::memory_order_relaxed);
    uint64_t processed = m_Processed.load(std::memory_order_relaxed);
    while (processed < total)
    {
        const uint64_t wanted = std::min<uint64_t>(m_WorkBuffer.Size(), total - processed);
        const uint64_t read = m_Incoming->Read(processed, wanted, m_WorkBuffer.Data());
        if (read == 0)
            return kNeedsData;
        uint64_t written = 0;
        if (!m_CopyOutput->Write(read, m_WorkBuffer.Data(), written) || written != read)
            return kFailed;
        processed += read;
        m_Processed.store(processed, std::memory_order_relaxed);
        m_Incoming->DiscardBefore(processed);
    }
    return kFinished;
}

int ArchiveStorageConverter::ReencodeIncoming()
{
    const uint64_t total = m_Total.load(std::memory_order_relaxed);
    uint64_t processed = m_Processed.load(std::memory_order_relaxed);
    while (processed < total)
    {
        const uint64_t wanted = std::min<uint64_t>(m_ChunkSize, total - processed);
        uint64_t read = 0;
        if (!m_Reader->Read(processed, wanted, m_WorkBuffer.Data(), read))
            return kFailed;
        if (read == 0)
            return kNeedsData;
        if (!m_Writer->AddData(m_WorkBuffer.Data(), read))
            return kFailed;
        processed += read;
        m_Processed.store(processed, std::memory_order_relaxed);
        m_Incoming->DiscardBefore(ConsumedIncomingPosition());
    }
    return kFinished;
}

uint64_t ArchiveStorageConverter::ConsumedIncomingPosition() const
{
    // Incoming bytes may go once nothing will read them again. The reader's
    // last raw read is not such a mark: a compressed block it read only in
    // part is read again from its start once the rest has come.
    const uint64_t processed = m_Processed.load(std::memory_order_relaxed);
    const dynamic_array<uint64_t>& starts = m_Reader->GetUncompressedStarts();
    const dynamic_array<ArchiveStorageBlock>& blocks = m_Reader->GetBlocks();
    if (processed >= starts.back())
        return m_Received.load(std::memory_order_acquire);

    uint64_t stored = GetArchiveDataPosition(m_Reader->GetHeader());
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        const ArchiveStorageBlock& block = blocks[i];
        if (processed >= starts[i + 1])
        {
            stored += block.m_CompressedSize;
            continue;
        }
        if (block.CompressionType() == kCompressionNone)
            return stored + (processed - starts[i]); // raw bytes are read where they stand
        if (block.IsStreamed())
            return m_IncomingFile->GetPosition(); // a stream's input is taken in as it is read
        return stored; // a whole block is read again until it decodes
    }
    return stored;
}

bool ArchiveStorageConverter::Finish(uint32_t* crc)
{
    if (crc != nullptr)
        *crc = 0;
    if (m_Finished)
        return false;
    m_Finished = true;
    StopWorker();
    // Nobody produces any more: nothing may wait for room.
    m_Incoming->SetBlocking(false);
    if (m_Error.load(std::memory_order_acquire))
        return false;
    if (Process() != kFinished)
        return false;

    if (m_CopyOutput != nullptr)
    {
        if (!m_CopyOutput->Close())
        {
            ErrorString("Failed to close archive file after conversion");
            return false;
        }
        m_CopyOutput->m_IsOpen = false;
        return true;
    }
    if (m_Writer == nullptr)
        return true;
    if (!m_Reader->IsDirectoryAvailable())
        return false;
    for (const ArchiveNode& node : m_Reader->GetNodes())
        m_Writer->AddNode(node.m_Path.c_str(), node.m_Flags, node.m_Offset, node.m_Size);
    return m_Writer->End(crc);
}

const dynamic_array<ArchiveNode>* ArchiveStorageConverter::GetNodes() const
{
    if (!m_HeaderParsed.load(std::memory_order_acquire) || !m_Reader->IsDirectoryAvailable())
        return nullptr;
    return &m_Reader->GetNodes();
}

uint64_t ArchiveStorageConverter::GetArchiveSize() const
{
    return m_HeaderParsed.load(std::memory_order_acquire) ? m_Reader->GetHeader().m_TotalSize : 0;
}

uint64_t ArchiveStorageConverter::GetMaximumOutputSize() const
{
    if (!m_HeaderParsed.load(std::memory_order_acquire))
        return 0;
    uint64_t pathBytes = 0;
    uint64_t nodeCount = 0;
    if (m_Reader->IsDirectoryAvailable())
    {
        for (const ArchiveNode& node : m_Reader->GetNodes())
            pathBytes += node.m_Path.size();
        nodeCount = m_Reader->GetNodes().size();
    }
    return m_Total.load(std::memory_order_relaxed) + GetArchiveHeaderSize(m_Reader->GetHeader()) +
           GetArchiveTableSize(m_Reader->GetBlocks().size(), true, nodeCount, pathBytes);
}

float ArchiveStorageConverter::GetProgress() const
{
    if (!m_HeaderParsed.load(std::memory_order_acquire))
        return 0.0f;
    const uint64_t total = m_Total.load(std::memory_order_relaxed);
    if (total == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(m_Processed.load(std::memory_order_relaxed)) /
                              static_cast<double>(total));
}

void ArchiveStorageConverter::StartWorker()
{
    if (m_WorkerStarted)
        return;
    m_WorkerStarted = m_Worker.Run(&WorkerEntry, this);
    if (!m_WorkerStarted)
        m_Error.store(true, std::memory_order_release);
}

void ArchiveStorageConverter::StopWorker()
{
    if (!m_WorkerStarted)
        return;
    m_Worker.SignalQuit();
    m_DataArrived.Signal(); // the worker may be sleeping until new data
    m_Worker.WaitForExit(false);
    m_WorkerStarted = false;
}

void* ArchiveStorageConverter::WorkerEntry(void* userData)
{
    ArchiveStorageConverter& self = *static_cast<ArchiveStorageConverter*>(userData);
    while (!self.m_Worker.IsQuitRequested())
    {
        if (self.Process() == kFailed)
        {
            self.m_Error.store(true, std::memory_order_release);
            // A producer waiting for room is let go, now and for good.
            self.m_Incoming->SetBlocking(false);
            self.m_Incoming->DiscardBefore(self.m_Received.load(std::memory_order_acquire));
            break;
        }
        // Finished or short of data: nothing to do until more arrives or
        // the owner asks the worker to quit.
        self.m_DataArrived.WaitForSignal();
    }
    return nullptr;
}
} // namespace Nuvra
