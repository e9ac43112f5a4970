#pragma once
// ArchiveStorageWriter: writes an archive of the current format from a
// stream of data and a list of nodes. Data comes in blocks: a chunked block
// is cut into chunks of a fixed size, each compressed on its own (and kept
// raw when compressing does not make it smaller), so that any chunk can be
// decoded alone; a stream block is one continuous stream. The table goes at
// the end of the archive (everything written in place) or at the front (the
// data goes to "<path>.tmp" first and is copied behind the table at the end).
//
//   ArchiveStorageWriter writer;
//   writer.Begin("/tmp/data.nuvra3d", false, false);
//   writer.BeginBlock(kCompressionLz4, 5, 128 * 1024);
//   writer.AddData(bytes, size);
//   writer.AddNode("globalgamemanagers", kArchiveNodeSerializedFile, 0, size);
//   uint32_t crc = 0;
//   writer.End(&crc);
//
// Every failure logs its error with the archive's path and answers false;
// the writer is then left as it is and should be destroyed (a partly
// written file stays behind). One thread uses a writer.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Files/Archive/ArchiveStorageHeader.h"
#include "Runtime/Files/FileAccessor.h"

#include <cstdint>
#include <map>

namespace Nuvra
{
class ICompressor;

class ArchiveStorageWriter
{
public:
    // Compression level of a block unless the caller names one.
    static constexpr int32_t kDefaultLevel = 5;
    // Output piece of stream compression.
    static constexpr size_t kStreamPieceSize = 131072;
    // Piece of the copy from the temporary file behind the table.
    static constexpr size_t kCopyPieceSize = 32768;

    ArchiveStorageWriter();
    ~ArchiveStorageWriter();
    ArchiveStorageWriter(const ArchiveStorageWriter&) = delete;
    ArchiveStorageWriter& operator=(const ArchiveStorageWriter&) = delete;

    bool Begin(const char* path, bool tableFirst, bool webSignature);
    // A chunked block; chunkSize lies in 1..0xFFFFFFFF.
    bool BeginBlock(uint32_t type, int32_t level, uint64_t chunkSize);
    // A Streamed block; fails for a type whose compressor has no stream form.
    bool BeginStreamBlock(uint32_t type, int32_t level);
    bool AddData(const void* data, uint64_t size);
    // A node covering [offset, offset + size) of the uncompressed stream;
    // paths are unique and ranges do not overlap.
    bool AddNode(const char* path, uint32_t flags, uint64_t offset, uint64_t size);
    // crc (optional) receives the CRC-32 of all uncompressed data.
    bool End(uint32_t* crc);

    const ArchiveStorageHeader& GetHeader() const { return m_Header; }
    const dynamic_array<ArchiveStorageBlock>& GetBlocks() const { return m_Blocks; }
    const dynamic_array<ArchiveNode>& GetNodes() const { return m_Nodes; }

private:
    bool StartBlock(bool streamed, uint32_t type, int32_t level, uint64_t chunkSize);
    bool EndBlock(bool final);
    bool FlushChunk(const uint8_t* bytes, size_t size);
    bool WriteStreamPiece(bool final);
    bool AddStreamData(const uint8_t* data, uint64_t size);
    bool ReserveHeader();
    bool WriteTable();
    bool WriteHeader();
    bool CopyTemporaryData(const EngineString& temporaryPath);
    bool WriteAll(const void* data, uint64_t size);
    void ReleaseCompressor();
    void LogWithPath(const char* format);

    using NameMap = std::map<EngineString, uint32_t, std::less<EngineString>,
                             STLAllocator<std::pair<const EngineString, uint32_t>, kMemFile, 16>>;

    EngineString m_Path;
    FileAccessor m_File;
    bool m_TableFirst = false;
    NameMap m_NodeNames;
    ArchiveStorageHeader m_Header;
    uint8_t m_Checksum[kArchiveChecksumSize] = {};
    dynamic_array<ArchiveStorageBlock> m_Blocks;
    dynamic_array<ArchiveNode> m_Nodes;
    uint64_t m_UncompressedTotal = 0;
    uint64_t m_WrittenTotal = 0;
    uint32_t m_Crc = 0;
    int32_t m_Level = kDefaultLevel;
    uint64_t m_ChunkSize = 0;
    ICompressor* m_Compressor = nullptr;
    void* m_StreamState = nullptr;
    // Chunked blocks: the bytes of the chunk being gathered.
    dynamic_array<uint8_t> m_Input;
    dynamic_array<uint8_t> m_Output;
    // Stream blocks: the caller's piece being written, never copied.
    const uint8_t* m_StreamInput = nullptr;
    size_t m_StreamInputSize = 0;
    ArchiveStorageBlock m_Current;
    bool m_BlockOpen = false;
};
} // namespace Nuvra
