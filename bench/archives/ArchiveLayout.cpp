/*
 * Builds archives in memory and runs them through the stream converter for the archive benchmarks.
 * Text-like bytes are generated, packed into LZMA units and placed behind a table the caller has
 * written, giving one byte vector that can be saved or fed to the converter in pieces. The
 * functions keep no state between calls, and the generator and the encoder append to the caller's
 * vector, so one vector can collect several parts.
 */
#include "bench/archives/ArchiveLayout.h"

#include "Runtime/Files/Archive/ArchiveStorageConverter.h"
#include "Runtime/Files/Archive/ArchiveStorageHeader.h"
#include "Runtime/Files/Archive/BigEndianWriter.h"

#include "Runtime/Files/Compression/CompressionType.h"

#include <lzma/LzmaEnc.h>

#include <algorithm>
#include <cstdlib>

namespace Nuvra
{
namespace
{
void* CoderAlloc(void*, size_t size)
{
    return std::malloc(size);
}
void CoderFree(void*, void* address)
{
    std::free(address);
}
// Serves as both allocators LzmaEncode asks for, the general one and the one for big blocks.
ISzAlloc g_CoderAllocator = {CoderAlloc, CoderFree};

// Starts the output from inside the conversion: the converter calls back once it has read the
// archive's header, and Begin is called then with the path and chunk size stored here. Both fields
// must therefore be set before the first piece is fed.
struct OutputListener : IArchiveStorageConverterListener
{
    const char* m_Output = nullptr;
    uint32_t m_ChunkSize = 0;
    bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
    {
        return converter.Begin(m_Output, kCompressionLz4, m_ChunkSize);
    }
    bool OnDirectoryRead(ArchiveStorageConverter&, ArchiveStorageReader&) override { return true; }
};
} // namespace

const char* ConvertInPieces(const std::vector<uint8_t>& archive, size_t pieceSize, const char* outputPath,
                            uint32_t chunkSize)
{
    OutputListener listener;
    listener.m_Output = outputPath;
    listener.m_ChunkSize = chunkSize;
    ArchiveStorageConverter converter(&listener, false);
    // pieceSize must not be 0, or the loop would never advance. The last piece is cut to what
    // remains: 150 KiB in 64 KiB pieces goes in as 64, 64 and 22.
    for (size_t at = 0; at < archive.size(); at += pieceSize)
    {
        if (converter.ProcessData(archive.data() + at, std::min(pieceSize, archive.size() - at)) < 0)
            return "conversion failed";
    }
    uint32_t crc = 0;
    return converter.Finish(&crc) ? nullptr : "finish failed";
}

// size is the final length of out, not the number of bytes to add. Existing content is kept and
// counts towards it, and nothing is added if out is already that long.
void AppendWordText(std::vector<uint8_t>& out, size_t size, uint32_t seed)
{
    static const char* const kWords[] = {"block ", "chunk ",  "node ", "stream ", "window ", "archive ",
                                         "table ", "header ", "\n",    "0123 ",   "data ",   "Nuvra "};
    out.reserve(size);
    uint32_t state = seed;
    while (out.size() < size)
    {
        state = state * 1664525u + 1013904223u;
        for (const char* word = kWords[(state >> 8) % 12]; *word != '\0' && out.size() < size; ++word)
            out.push_back(static_cast<uint8_t>(*word));
    }
}

bool EncodeLzma(const uint8_t* data, size_t size, uint32_t dictionarySize, std::vector<uint8_t>& out)
{
    CLzmaEncProps properties;
    LzmaEncProps_Init(&properties);
    properties.level = 1;
    // The fields are set after LzmaEncProps_Init, which would otherwise overwrite them with its
    // defaults.
    properties.dictSize = dictionarySize;
    properties.numThreads = 1;
    // Leaves room for input that grows when packed: 1 MiB gets a buffer of 1573888 bytes.
    std::vector<uint8_t> packed(size + size / 2 + 1024);
    SizeT packedSize = packed.size();
    Byte encodedProperties[LZMA_PROPS_SIZE];
    SizeT propertySize = LZMA_PROPS_SIZE;
    if (LzmaEncode(packed.data(), &packedSize, data, size, &properties, encodedProperties, &propertySize, 0,
                   nullptr, &g_CoderAllocator, &g_CoderAllocator) != SZ_OK)
        return false;
    // Reached only on success, so a failed call leaves out as it was. Properties come first
    // because decoding needs them before the data.
    out.insert(out.end(), encodedProperties, encodedProperties + propertySize);
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<ptrdiff_t>(packedSize));
    return true;
}

std::vector<uint8_t> LayOutTableFirstArchive(const dynamic_array<uint8_t>& table,
                                             const std::vector<uint8_t>& data)
{
    ArchiveStorageHeader header;
    header.m_Flags = kArchiveDirectoryInTable;
    // The table is stored as it is, so both sizes are equal. They and the flags are set before the
    // header size is asked for.
    header.m_TableCompressedSize = header.m_TableUncompressedSize = static_cast<uint32_t>(table.size());
    const uint64_t headerSize = GetArchiveHeaderSize(header);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    BigEndianWriter writer(bytes);
    writer.WriteText(header.m_Signature.c_str());
    writer.WriteU32(header.m_FormatVersion);
    writer.WriteText(header.m_PlayerVersion.c_str());
    writer.WriteText(header.m_EngineVersion.c_str());
    // Total length of the file: header, table and data.
    writer.WriteU64(headerSize + table.size() + data.size());
    writer.WriteU32(static_cast<uint32_t>(table.size()));
    writer.WriteU32(static_cast<uint32_t>(table.size()));
    writer.WriteU32(header.m_Flags);
    writer.WriteBytes(table.data(), table.size());
    writer.WriteBytes(data.data(), data.size());
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
} // namespace Nuvra
