// Converting a downloaded archive: the archive stream converter re-encoding
// a 64 MiB archive of LZMA units into 128 KiB LZ4 chunks on disk (fed in
// 64 KiB pieces, as a download arrives), against decoding the same units
// with the LZMA SDK's one-call decoder and compressing each 128 KiB with
// LZ4_compress_default into memory. The reference writes no file and keeps
// no archive layout, so the ratio is what the converter's pipeline costs.

#include "Runtime/Files/Archive/ArchiveStorageHeader.h"
#include "Runtime/Files/Archive/BigEndianWriter.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "bench/archives/ArchiveLayout.h"

#include <benchmark/benchmark.h>
#include <lz4.h>
#include <lzma/LzmaDec.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr size_t kPayloadSize = 64u << 20;
constexpr size_t kUnitSize = 1u << 20; // uncompressed bytes per LZMA unit
constexpr uint32_t kChunkSize = 128u << 10;
constexpr size_t kDownloadPiece = 64u << 10;

void* CoderAlloc(void*, size_t size)
{
    return std::malloc(size);
}
void CoderFree(void*, void* address)
{
    std::free(address);
}
ISzAlloc g_CoderAllocator = {CoderAlloc, CoderFree};

struct LzmaUnit
{
    std::vector<uint8_t> m_Packed; // 5 property bytes, then the data
    size_t m_Size;
};

struct Source
{
    ~Source()
    {
        if (m_Ready)
        {
            unlink(m_OutputPath.c_str());
            rmdir(m_Folder.c_str());
        }
    }
    std::vector<uint8_t> m_Payload;
    std::vector<LzmaUnit> m_Units;
    std::vector<uint8_t> m_Archive;
    std::string m_Folder;
    std::string m_OutputPath;
    bool m_Ready = false;
};

// Made once, on first use: the payload, its LZMA units and the archive
// laid out around them (table first, as a download carries it).
Source& GetSource()
{
    static Source source;
    if (source.m_Ready)
        return source;
    AppendWordText(source.m_Payload, kPayloadSize, 3);

    dynamic_array<uint8_t> table(kMemTempAlloc);
    BigEndianWriter tableWriter(table);
    tableWriter.WriteZeros(16);
    tableWriter.WriteU32(static_cast<uint32_t>(kPayloadSize / kUnitSize));
    std::vector<uint8_t> data;
    for (size_t at = 0; at < kPayloadSize; at += kUnitSize)
    {
        LzmaUnit unit{{}, kUnitSize};
        if (!EncodeLzma(source.m_Payload.data() + at, kUnitSize, kUnitSize, unit.m_Packed))
            return source;
        tableWriter.WriteU32(static_cast<uint32_t>(kUnitSize));
        tableWriter.WriteU32(static_cast<uint32_t>(unit.m_Packed.size()));
        tableWriter.WriteU16(static_cast<uint16_t>(kCompressionLzma));
        data.insert(data.end(), unit.m_Packed.begin(), unit.m_Packed.end());
        source.m_Units.push_back(std::move(unit));
    }
    tableWriter.WriteU32(1);
    tableWriter.WriteU64(0);
    tableWriter.WriteU64(kPayloadSize);
    tableWriter.WriteU32(0);
    tableWriter.WriteText("CAB-payload");

    source.m_Archive = LayOutTableFirstArchive(table, data);

    char folder[] = "/tmp/nuvra_bench_converter_XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return source;
    source.m_Folder = folder;
    source.m_OutputPath = source.m_Folder + "/converted.nuvra3d";
    source.m_Ready = true;
    return source;
}

void ConvertLzma_Converter(benchmark::State& state)
{
    Source& source = GetSource();
    if (!source.m_Ready)
    {
        state.SkipWithError("no source archive");
        return;
    }
    for (auto _ : state)
    {
        if (const char* error = ConvertInPieces(source.m_Archive, kDownloadPiece, source.m_OutputPath.c_str(), kChunkSize))
            state.SkipWithError(error);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPayloadSize));
}

void ConvertLzma_Reference(benchmark::State& state)
{
    Source& source = GetSource();
    if (!source.m_Ready)
    {
        state.SkipWithError("no source archive");
        return;
    }
    std::vector<uint8_t> unit(kUnitSize);
    std::vector<uint8_t> compressed(static_cast<size_t>(LZ4_compressBound(static_cast<int>(kChunkSize))));
    for (auto _ : state)
    {
        size_t stored = 0;
        for (const LzmaUnit& packed : source.m_Units)
        {
            SizeT produced = packed.m_Size;
            SizeT consumed = packed.m_Packed.size() - LZMA_PROPS_SIZE;
            ELzmaStatus status;
            LzmaDecode(unit.data(), &produced, packed.m_Packed.data() + LZMA_PROPS_SIZE, &consumed,
                       packed.m_Packed.data(), LZMA_PROPS_SIZE, LZMA_FINISH_ANY, &status, &g_CoderAllocator);
            if (produced != packed.m_Size)
                state.SkipWithError("short decode");
            for (size_t at = 0; at < produced; at += kChunkSize)
            {
                const int size = static_cast<int>(std::min<size_t>(kChunkSize, produced - at));
                stored += static_cast<size_t>(LZ4_compress_default(reinterpret_cast<const char*>(unit.data() + at),
                                                                   reinterpret_cast<char*>(compressed.data()), size,
                                                                   static_cast<int>(compressed.size())));
            }
        }
        benchmark::DoNotOptimize(stored);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPayloadSize));
}

BENCHMARK(ConvertLzma_Converter)->Name("Convert64MiBLzmaToLz4/archive_converter")->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertLzma_Reference)
    ->Name("Convert64MiBLzmaToLz4/LzmaDecode+LZ4_compress_default")
    ->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Nuvra
