/*
 * Builds an archive by appending block data to a file while collecting one record per stored chunk
 * or stream, then writes the table and fills in the header once the sizes are known. Begin resets
 * the state, a block must be started before data is added, and End closes the last block before it
 * touches the table. Both kinds of block feed the same running CRC, the uncompressed and written
 * totals and the record list, and the table, the header and the final length check are derived
 * from these. Nodes are kept apart from the data and only describe ranges of the uncompressed
 * stream.
 */
#include "Runtime/Files/Archive/ArchiveStorageWriter.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/Archive/BigEndianWriter.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/Compression/ICompressor.h"
#include "Runtime/Files/FileSystemEntry.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Begin and End each build the temporary path from m_Path and this suffix, so both must keep using
// the same one or End would look for a file Begin never wrote.
constexpr const char* kTemporarySuffix = ".tmp";
// A stored block's uncompressed size is 32 bits.
constexpr uint64_t kMaxBlockSize = 0xFFFFFFFFu;
// The table is compressed (when a compressor exists) with this type and level.
constexpr uint32_t kTableCompressionType = kCompressionLz4HC;
constexpr int32_t kTableCompressionLevel = 5;
} // namespace

ArchiveStorageWriter::ArchiveStorageWriter()
    : m_Blocks(kMemFile), m_Nodes(kMemFile), m_Input(kMemFile), m_Output(kMemFile)
{
}

// Does not finish an archive: without a successful End, neither table nor header is complete,
// whatever data has already been written.
ArchiveStorageWriter::~ArchiveStorageWriter()
{
    ReleaseCompressor();
}

// The format must hold exactly one %s, which receives the final archive path, even while the data
// is still going to the temporary file.
void ArchiveStorageWriter::LogWithPath(const char* format)
{
    ErrorString(FormatString(format, m_Path.c_str()).c_str());
}

void ArchiveStorageWriter::ReleaseCompressor()
{
    if (m_Compressor == nullptr)
        return;
    // The stream state belongs to the compressor that made it, so it has to be handed back before
    // that compressor is deleted.
    if (m_StreamState != nullptr)
        m_Compressor->ReleaseStreamState(m_StreamState);
    NUVRA_DELETE(m_Compressor, kMemFile);
    // StartBlock takes null to mean that a compressor must be created, and FlushChunk and
    // WriteStreamPiece take it to mean raw output.
    m_Compressor = nullptr;
}

// Counts a short write as a failure, even when the file call itself reports success.
bool ArchiveStorageWriter::WriteAll(const void* data, uint64_t size)
{
    uint64_t written = 0;
    return m_File.Write(size, data, written) && written == size;
}

// Makes room for the header by growing the file and moving behind it, so whatever is written next
// cannot land in the header's place. The size is known this early because only the texts in the
// header vary in length; the totals and flags filled in later have fixed widths. The texts must
// therefore not change between here and WriteHeader, or the header would no longer fit its gap.
bool ArchiveStorageWriter::ReserveHeader()
{
    return m_File.SetLength(GetArchiveHeaderSize(m_Header)) && m_File.Seek(0, kFileSeekEnd);
}

// Resets what the previous archive gathered, so a writer can start another one. The compressor is
// kept, and StartBlock decides whether it still fits.
bool ArchiveStorageWriter::Begin(const char* path, bool tableFirst, bool webSignature)
{
    m_File.Close();
    m_Path = path;
    m_TableFirst = tableFirst;
    m_BlockOpen = false;
    m_Input.clear();
    m_NodeNames.clear();
    m_Blocks.clear();
    std::memset(m_Checksum, 0, sizeof(m_Checksum));
    m_Nodes.clear();
    m_UncompressedTotal = 0;
    m_WrittenTotal = 0;
    m_Crc = Crc32Init();

    m_Header = ArchiveStorageHeader();
    m_Header.m_Flags = tableFirst ? 0u : static_cast<uint32_t>(kArchiveTableAtEnd);
    if (webSignature)
    {
        m_Header.m_Signature = kArchiveSignatureWeb;
        m_Header.m_Flags |= kArchiveWebSignature;
    }

    const EngineString target = tableFirst ? m_Path + kTemporarySuffix : m_Path;
    if (!m_File.Open(target.c_str(), kFileOpenWrite, 0))
    {
        ErrorString(FormatString("Unable to open archive file for writing: '%s'", target.c_str()).c_str());
        return false;
    }
    // Only the in-place layout reserves a header here. The temporary file holds nothing but block
    // data from its first byte, which lets CopyTemporaryData copy it whole and compare the count
    // with m_WrittenTotal.
    if (!tableFirst && !ReserveHeader())
    {
        LogWithPath("Unable to reserve header in the archive file: '%s'");
        return false;
    }
    return true;
}

bool ArchiveStorageWriter::BeginBlock(uint32_t type, int32_t level, uint64_t chunkSize)
{
    return StartBlock(false, type, level, chunkSize);
}

bool ArchiveStorageWriter::BeginStreamBlock(uint32_t type, int32_t level)
{
    return StartBlock(true, type, level, 0);
}

bool ArchiveStorageWriter::StartBlock(bool streamed, uint32_t type, int32_t level, uint64_t chunkSize)
{
    // The previous block must be flushed before anything below changes, because its remaining
    // bytes still need its own m_Current flags, level and compressor.
    if (m_BlockOpen && !EndBlock(true))
        return false;

    if (m_Compressor != nullptr)
    {
        // A compressor of the same type is carried over from the block before; another type
        // replaces it. For kCompressionNone it is dropped and none is created, so the data is
        // written raw.
        const bool typeDiffers = m_Compressor->GetCompressionType() != type;
        if (typeDiffers || (streamed && !m_Compressor->CreateStreamState(m_StreamState, level)))
        {
            if (m_StreamState != nullptr)
                m_Compressor->ReleaseStreamState(m_StreamState);
            if (typeDiffers)
                ReleaseCompressor();
        }
    }

    m_ChunkSize = chunkSize;
    m_Level = level;
    if (type != kCompressionNone && m_Compressor == nullptr)
    {
        m_Compressor = CreateCompressor(type, kMemFile);
        if (m_Compressor == nullptr)
            return false;
    }
    if (streamed && m_Compressor != nullptr && m_StreamState == nullptr &&
        !m_Compressor->CreateStreamState(m_StreamState, level))
        return false;

    m_Current = ArchiveStorageBlock();
    // For a chunked block the type is only the one asked for: FlushChunk puts the type really used
    // into each record.
    m_Current.m_Flags = static_cast<uint16_t>((type & kArchiveBlockCompressionMask) |
                                              (streamed ? kArchiveBlockStreamed : 0));
    m_BlockOpen = true;
    return true;
}

// Cuts chunked data at m_ChunkSize regardless of how the caller splits its calls. With a chunk
// size of 100, a call with 30 bytes only gathers them. A following call with 250 first adds 70 and
// flushes a chunk of 100, then compresses 100 straight from the caller's memory, and keeps the
// last 80 in m_Input for the next call or EndBlock. The chunk size must be at least 1, since each
// step advances by at most one chunk.
bool ArchiveStorageWriter::AddData(const void* data, uint64_t size)
{
    if (!m_BlockOpen)
    {
        LogWithPath("BeginBlock must be called before adding any data to the archive '%s'!");
        return false;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (m_Current.IsStreamed())
        return AddStreamData(bytes, size);

    while (size > 0)
    {
        // The shortcut needs an empty m_Input: gathered bytes come earlier in the stream and must
        // be written first.
        if (m_Input.empty() && size >= m_ChunkSize)
        {
            // A whole chunk in the caller's memory is compressed from there.
            if (!FlushChunk(bytes, static_cast<size_t>(m_ChunkSize)))
                return false;
            bytes += m_ChunkSize;
            size -= m_ChunkSize;
            continue;
        }
        const uint64_t room = m_ChunkSize - m_Input.size();
        const uint64_t piece = size < room ? size : room;
        const size_t at = m_Input.size();
        m_Input.resize(at + static_cast<size_t>(piece));
        std::memcpy(m_Input.data() + at, bytes, static_cast<size_t>(piece));
        bytes += piece;
        size -= piece;
        if (m_Input.size() == m_ChunkSize)
        {
            if (!FlushChunk(m_Input.data(), m_Input.size()))
                return false;
            m_Input.clear();
        }
    }
    return true;
}

bool ArchiveStorageWriter::AddStreamData(const uint8_t* data, uint64_t size)
{
    if (m_StreamInputSize != 0)
    {
        ErrorString("Compression buffer must not be used for the streamed block!");
        return false;
    }
    while (size > 0)
    {
        // A record's uncompressed size is 32 bits: a stream that would grow
        // past it ends its record there and goes on in a new one, instead of
        // letting the stored size wrap around.
        const uint64_t room = kMaxBlockSize - m_Current.m_UncompressedSize;
        // With 0xFFFFFFF0 bytes already in the record, room is 15. A call with 32 bytes writes 15,
        // which closes the record, and the other 17 open the next one.
        const uint64_t piece = size < room ? size : room;
        m_StreamInput = data;
        m_StreamInputSize = static_cast<size_t>(piece);
        const bool fillsRecord = piece == room;
        const bool written = WriteStreamPiece(fillsRecord);
        // Cleared so that the final call from EndBlock sees no input and only drains the
        // compressor, instead of feeding the last piece a second time.
        m_StreamInput = nullptr;
        m_StreamInputSize = 0;
        if (!written)
            return false;
        // The closed record ended its compressed stream, so the state is prepared again before
        // more input goes into the next record.
        if (fillsRecord && m_Compressor != nullptr && !m_Compressor->CreateStreamState(m_StreamState, m_Level))
            return false;
        data += piece;
        size -= piece;
    }
    return true;
}

// Writes one chunk and adds one record for it, so a single BeginBlock can yield many records. An
// empty chunk adds none, which lets EndBlock call this without checking whether bytes are left
// over. The CRC is taken before compression and thus does not depend on the type or level.
bool ArchiveStorageWriter::FlushChunk(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return true;
    m_Crc = Crc32Update(m_Crc, bytes, size);

    const uint8_t* toWrite = bytes;
    size_t writeSize = size;
    uint32_t usedType = kCompressionNone;
    if (m_Compressor != nullptr)
    {
        // The output gets no more room than the input: a result that is not smaller would be
        // thrown away anyway. A chunk of 131072 bytes that compresses to 131072 is stored raw.
        m_Output.resize(size);
        size_t compressedSize = size;
        if (m_Compressor->CompressMemory(bytes, size, m_Output.data(), compressedSize, m_Level) &&
            compressedSize < size)
        {
            toWrite = m_Output.data();
            writeSize = compressedSize;
            usedType = m_Current.CompressionType();
        }
    }

    uint64_t written = 0;
    if (!m_File.Write(writeSize, toWrite, written) || written != writeSize)
    {
        LogWithPath("Failed to write compressed chunk to the archive '%s'!");
        return false;
    }
    m_UncompressedTotal += size;
    m_WrittenTotal += written;

    ArchiveStorageBlock record = m_Current;
    record.m_UncompressedSize = static_cast<uint32_t>(size);
    record.m_CompressedSize = static_cast<uint32_t>(written);
    // The type bits are set per chunk, so raw and compressed chunks can follow each other within
    // one block and each record still tells how to decode its own bytes.
    record.m_Flags = static_cast<uint16_t>((record.m_Flags & ~kArchiveBlockCompressionMask) | usedType);
    m_Blocks.push_back(record);
    m_Current.m_UncompressedSize = 0;
    m_Current.m_CompressedSize = 0;
    return true;
}

// Writes the current input as part of the open record; final also ends the stream and stores the
// record. Without final, the sizes keep adding up in m_Current over many calls, so one record
// covers them all. A call without input still matters when final is set, because the compressor
// may be holding back output.
bool ArchiveStorageWriter::WriteStreamPiece(bool final)
{
    if (m_StreamInputSize == 0 && !final)
        return true;

    const uint8_t* input = m_StreamInput;
    size_t remaining = m_StreamInputSize;
    if (remaining > 0)
        m_Crc = Crc32Update(m_Crc, input, remaining);
    uint64_t produced = 0;

    // With a compressor, the loop goes on until a call neither takes input nor gives output.
    // Without one, the whole input is written in the first pass, and an empty input ends at the
    // check for no output.
    for (;;)
    {
        const uint8_t* output = input;
        size_t outputSize = remaining;
        size_t consumed = remaining;
        if (m_Compressor != nullptr)
        {
            m_Output.resize(kStreamPieceSize);
            outputSize = m_Output.size();
            // The end is signalled only after all input has been taken, since a single call may
            // consume just part of it.
            const bool lastCall = final && remaining == 0;
            if (!m_Compressor->CompressStream(m_StreamState, remaining > 0 ? input : nullptr, consumed,
                                              m_Output.data(), outputSize, lastCall))
            {
                LogWithPath("Failed to compress stream when creating archive '%s'!");
                return false;
            }
            output = m_Output.data();
        }
        input += consumed;
        remaining -= consumed;

        if (outputSize == 0)
        {
            if (consumed == 0)
                break;
            // Input was taken but nothing came out yet, so the compressor is asked again.
            continue;
        }
        if (!WriteAll(output, outputSize))
        {
            LogWithPath("Failed to write compressed stream to the archive '%s'!");
            return false;
        }
        produced += outputSize;
        if (m_Compressor == nullptr && remaining == 0)
            break;
    }

    m_UncompressedTotal += m_StreamInputSize;
    m_WrittenTotal += produced;
    m_Current.m_UncompressedSize += static_cast<uint32_t>(m_StreamInputSize);
    m_Current.m_CompressedSize += static_cast<uint32_t>(produced);
    // A stream that received no bytes leaves no record.
    if (final && m_Current.m_UncompressedSize != 0)
    {
        m_Blocks.push_back(m_Current);
        m_Current.m_UncompressedSize = 0;
        m_Current.m_CompressedSize = 0;
    }
    return true;
}

// Flushes what is left: for a chunked block the last chunk, which may be shorter than m_ChunkSize,
// for a streamed one whatever WriteStreamPiece still has to drain.
bool ArchiveStorageWriter::EndBlock(bool final)
{
    if (!m_BlockOpen)
    {
        LogWithPath("BeginBlock must be called before adding any data to the archive '%s'!");
        return false;
    }
    if (!m_Current.IsStreamed())
    {
        const bool flushed = FlushChunk(m_Input.data(), m_Input.size());
        m_Input.clear();
        return flushed;
    }
    return WriteStreamPiece(final);
}

// Checks the new node against every existing one, so the cost grows with the number of nodes. The
// offsets are not compared with the data written so far, so nodes may be added before their data.
bool ArchiveStorageWriter::AddNode(const char* path, uint32_t flags, uint64_t offset, uint64_t size)
{
    const uint32_t index = static_cast<uint32_t>(m_Nodes.size());
    if (!m_NodeNames.emplace(EngineString(path), index).second)
    {
        ErrorString(FormatString("Node '%s' already exists in the archive", path).c_str());
        return false;
    }
    const uint64_t end = offset + size;
    for (const ArchiveNode& node : m_Nodes)
    {
        // Ranges are half open, so neighbours may touch: after a node at 0 with size 100, one at
        // 100 is accepted and one at 99 is refused. An empty node is refused only strictly inside
        // another range, for example at 50.
        if (offset < node.m_Offset + node.m_Size && node.m_Offset < end)
        {
            ErrorString(FormatString("Node '%s' overlaps with existing node '%s' in the archive", path,
                                     node.m_Path.c_str())
                            .c_str());
            return false;
        }
    }
    ArchiveNode& node = m_Nodes.emplace_back();
    node.m_Offset = offset;
    node.m_Size = size;
    node.m_Flags = flags;
    node.m_Path = path;
    return true;
}

// Writes the table at the current file position, then completes the header fields that depend on
// it. It therefore has to run after the last block record exists and before WriteHeader.
bool ArchiveStorageWriter::WriteTable()
{
    uint64_t pathBytes = 0;
    for (const ArchiveNode& node : m_Nodes)
        pathBytes += node.m_Path.size();
    const uint64_t size = GetArchiveTableSize(m_Blocks.size(), true, m_Nodes.size(), pathBytes);

    dynamic_array<uint8_t> table(kMemTempAlloc);
    table.reserve(static_cast<size_t>(size));
    BigEndianWriter writer(table);
    writer.WriteBytes(m_Checksum, sizeof(m_Checksum));
    writer.WriteU32(static_cast<uint32_t>(m_Blocks.size()));
    for (const ArchiveStorageBlock& block : m_Blocks)
    {
        writer.WriteU32(block.m_UncompressedSize);
        writer.WriteU32(block.m_CompressedSize);
        writer.WriteU16(block.m_Flags);
    }
    writer.WriteU32(static_cast<uint32_t>(m_Nodes.size()));
    for (const ArchiveNode& node : m_Nodes)
    {
        writer.WriteU64(node.m_Offset);
        writer.WriteU64(node.m_Size);
        writer.WriteU32(node.m_Flags);
        writer.WriteText(node.m_Path.c_str());
    }

    const uint8_t* stored = table.data();
    size_t storedSize = table.size();
    uint32_t tableType = kCompressionNone;
    dynamic_array<uint8_t> compressed(kMemTempAlloc);
    // The table uses a compressor of its own, because its type does not depend on that of the
    // blocks. If none can be created, or the result is not smaller, the table is stored raw and
    // the header flags say so.
    if (ICompressor* compressor = CreateCompressor(kTableCompressionType, kMemFile))
    {
        compressed.resize(table.size());
        size_t compressedSize = compressed.size();
        if (compressor->CompressMemory(table.data(), table.size(), compressed.data(), compressedSize,
                                       kTableCompressionLevel) &&
            compressedSize < table.size())
        {
            stored = compressed.data();
            storedSize = compressedSize;
            tableType = kTableCompressionType;
        }
        NUVRA_DELETE(compressor, kMemFile);
    }

    if (!WriteAll(stored, storedSize))
        return false;

    const uint64_t headerSize = GetArchiveHeaderSize(m_Header);
    // Only the placement and signature flags chosen in Begin survive; the compression type in the
    // header describes the table, not the blocks.
    m_Header.m_Flags = (m_Header.m_Flags & (kArchiveTableAtEnd | kArchiveWebSignature)) | kArchiveDirectoryInTable |
                       tableType;
    m_Header.m_TableCompressedSize = static_cast<uint32_t>(storedSize);
    m_Header.m_TableUncompressedSize = static_cast<uint32_t>(size);
    // With a header of 50 bytes, a stored table of 120 and 1000 bytes of block data, the total is
    // 1170.
    m_Header.m_TotalSize = storedSize + headerSize + m_WrittenTotal;
    return true;
}

// The order and widths of these fields are the file format, and they must add up to the size
// ReserveHeader set aside.
bool ArchiveStorageWriter::WriteHeader()
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    BigEndianWriter writer(bytes);
    writer.WriteText(m_Header.m_Signature.c_str());
    writer.WriteU32(m_Header.m_FormatVersion);
    writer.WriteText(m_Header.m_PlayerVersion.c_str());
    writer.WriteText(m_Header.m_EngineVersion.c_str());
    writer.WriteU64(m_Header.m_TotalSize);
    writer.WriteU32(m_Header.m_TableCompressedSize);
    writer.WriteU32(m_Header.m_TableUncompressedSize);
    writer.WriteU32(m_Header.m_Flags);
    return WriteAll(bytes.data(), bytes.size());
}

// Appends the temporary file behind the table, at the position where WriteTable stopped.
bool ArchiveStorageWriter::CopyTemporaryData(const EngineString& temporaryPath)
{
    FileAccessor temporary;
    if (!temporary.Open(temporaryPath.c_str(), kFileOpenRead, 0))
    {
        ErrorString(
            FormatString("Unable to open temporary archive file for reading: '%s'", temporaryPath.c_str()).c_str());
        return false;
    }
    dynamic_array<uint8_t> piece(kMemTempAlloc);
    piece.resize(kCopyPieceSize);
    uint64_t copied = 0;
    for (;;)
    {
        uint64_t read = 0;
        // A failed read and the end of the file both just leave the loop; the byte count
        // afterwards tells a complete copy from a broken one.
        if (!temporary.Read(piece.size(), piece.data(), read) || read == 0)
            break;
        uint64_t written = 0;
        const bool wrote = m_File.Write(read, piece.data(), written);
        copied += written;
        if (!wrote || written != read)
            break;
    }
    if (copied != m_WrittenTotal)
    {
        LogWithPath("Copying data failed when creating archive file: '%s'");
        return false;
    }
    temporary.Close();
    // Deleted only once every byte has been copied, so a failed copy leaves the temporary file in
    // place.
    DeletePath(temporaryPath.c_str(), false);
    return true;
}

bool ArchiveStorageWriter::End(uint32_t* crc)
{
    // Fails if no block was ever begun, so even an archive without data needs one BeginBlock.
    if (!EndBlock(true))
    {
        LogWithPath("Unable to process final block of to archive file: '%s'");
        return false;
    }
    const uint64_t headerSize = GetArchiveHeaderSize(m_Header);
    const EngineString temporaryPath = m_Path + kTemporarySuffix;

    // The table's size is only known once all data has been written, so a table in front needs a
    // second file: header gap first, then the table, then the copied data. The temporary file is
    // closed before it is opened again for reading.
    if (m_TableFirst)
    {
        if (!m_File.Close())
        {
            ErrorString(FormatString("Failed to close temporary archive file: '%s'", temporaryPath.c_str()).c_str());
            return false;
        }
        if (!m_File.Open(m_Path.c_str(), kFileOpenWrite, 0))
        {
            LogWithPath("Unable to open final archive file for writing: %s");
            return false;
        }
        if (!ReserveHeader())
        {
            LogWithPath("Unable to reserve header in the archive file: '%s'");
            return false;
        }
    }

    const uint32_t checksum = Crc32Finish(m_Crc);
    if (!WriteTable())
    {
        LogWithPath("Unable to write directory to archive file: '%s'");
        return false;
    }
    if (m_TableFirst && !CopyTemporaryData(temporaryPath))
        return false;

    // The header comes last because its sizes and flags are only settled by WriteTable. It
    // overwrites the reserved gap and so leaves the file's length unchanged.
    if (!m_File.Seek(0, kFileSeekBegin))
    {
        LogWithPath("Unable to seek archive file: '%s'");
        return false;
    }
    if (!WriteHeader())
    {
        LogWithPath("Unable to write header to archive file: '%s'");
        return false;
    }

    const uint64_t expected = m_WrittenTotal + headerSize + m_Header.m_TableCompressedSize;
    const uint64_t actual = m_File.GetLength();
    if (actual != expected)
    {
        ErrorString(FormatString("Mismatching archive size: '%s'. Expected %llu, got %llu", m_Path.c_str(),
                                 static_cast<unsigned long long>(expected), static_cast<unsigned long long>(actual))
                        .c_str());
        return false;
    }
    if (!m_File.Close())
    {
        LogWithPath("Failed to close archive file: '%s'");
        return false;
    }
    // The checksum is handed out only on full success; after a failure the caller's variable keeps
    // its old value.
    if (crc != nullptr)
        *crc = checksum;
    return true;
}
} // namespace Nuvra
