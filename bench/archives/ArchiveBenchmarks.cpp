// Reading archives: the archive storage reader (file reads, block lookup,
// the shared cache, copies into the caller's buffer) against the bare codec
// decoding the same compressed payload held in memory. Both archives carry
// the same 64 MiB of text-like data: one in 128 KiB LZ4 chunks, one as a
// single streamed LZMA block. The files live under /tmp, so after the first
// pass the page cache serves the reader's file reads.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/BigEndianWriter.h"
#include "Runtime/Files/Archive/ArchiveStorageWriter.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/FileSystem.h"
#include "bench/Support/RatioReporter.h"
#include "bench/archives/ArchiveLayout.h"

#include <benchmark/benchmark.h>
#include <lz4.h>
#include <lzma/LzmaDec.h>
#include <lzma/LzmaEnc.h>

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
// Splits the 64 MiB payload into exactly 512 chunks with no short one at the end, which
// Random4K_Decode relies on to find a chunk by division.
constexpr uint32_t kChunkSize = 128u << 10;
// One sequential read spans eight LZ4 chunks, and 64 such reads cover the payload with no partial
// piece left over.
constexpr size_t kSequentialPiece = 1u << 20;
constexpr size_t kRandomReadSize = 4096;
// At 4 KiB each this is 8 MiB of requested data per iteration and thread.
constexpr int kRandomReadsPerIteration = 2048;

// main fills these paths, the payload and the two in-memory copies below before the benchmarks
// start. The benchmarks only read them, which lets several threads share them without a lock.
std::string g_Lz4Path;
std::string g_LzmaPath;
std::vector<uint8_t> g_Payload;
// The LZ4 archive's chunks as stored (compressed or raw), in order.
struct StoredChunk
{
    std::vector<uint8_t> m_Bytes;
    // Size after decoding. For a raw chunk it is also the number of bytes to copy.
    uint32_t m_Size;
    bool m_Compressed;
};
std::vector<StoredChunk> g_Chunks;
// Held without the archive's header and table, so SequentialLzma_Decode can pass it straight to
// the codec.
std::vector<uint8_t> g_LzmaStream; // 5 property bytes, then the data

void* EncoderAlloc(void*, size_t size)
{
    return std::malloc(size);
}
void EncoderFree(void*, void* address)
{
    std::free(address);
}
// LzmaDecode takes its working memory through this pair. Both callbacks ignore their first
// argument, so the struct needs no state.
ISzAlloc g_Allocator = {EncoderAlloc, EncoderFree};

// Fills g_Payload from a fixed start state, so every run compresses and checks the same bytes. The
// first step gives 1015568748; shifted right by 8 that is 3967065, and modulo 12 it is 9, so the
// text starts with "0123 ".
void MakePayload()
{
    static const char* const kWords[] = {"block ", "chunk ", "node ", "stream ", "window ", "archive ",
                                         "table ", "header ", "\n",     "0123 ",  "data ",   "Nuvra "};
    g_Payload.reserve(kPayloadSize);
    uint32_t state = 1;
    while (g_Payload.size() < kPayloadSize)
    {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a sequence repeat after short periods, so the word is picked from
        // higher ones. The size test inside the loop cuts the last word short, so the payload ends
        // at exactly kPayloadSize.
        for (const char* word = kWords[(state >> 8) % 12]; *word != '\0' && g_Payload.size() < kPayloadSize; ++word)
            g_Payload.push_back(static_cast<uint8_t>(*word));
    }
}

bool WriteLz4Archive()
{
    ArchiveStorageWriter writer;
    // Each step runs only if the one before succeeded: the block is opened before data is added,
    // the node names the whole range, and End closes the archive.
    if (!writer.Begin(g_Lz4Path.c_str(), false, false) || !writer.BeginBlock(kCompressionLz4, 5, kChunkSize) ||
        !writer.AddData(g_Payload.data(), g_Payload.size()) ||
        !writer.AddNode("payload", 0, 0, g_Payload.size()) || !writer.End(nullptr))
        return false;

    // The same chunks, kept in memory for the reference decoder.
    FILE* file = std::fopen(g_Lz4Path.c_str(), "rb");
    if (file == nullptr)
        return false;
    // Blocks lie back to back in the file, so each one starts where the compressed sizes before it
    // add up to, counted from the start of the data.
    uint64_t position = GetArchiveDataPosition(writer.GetHeader());
    for (const ArchiveStorageBlock& block : writer.GetBlocks())
    {
        // A block can be stored uncompressed. The flag records that, because such bytes must be
        // copied and not passed to the LZ4 decoder.
        StoredChunk chunk{std::vector<uint8_t>(block.m_CompressedSize), block.m_UncompressedSize,
                          block.CompressionType() != kCompressionNone};
        std::fseek(file, static_cast<long>(position), SEEK_SET);
        if (std::fread(chunk.m_Bytes.data(), 1, chunk.m_Bytes.size(), file) != chunk.m_Bytes.size())
            return false;
        position += block.m_CompressedSize;
        g_Chunks.push_back(std::move(chunk));
    }
    std::fclose(file);
    return true;
}

// The system has no LZMA compressor, so the streamed archive is laid out
// here: table first, one streamed LZMA block, one node.
bool WriteLzmaArchive()
{
    // EncodeLzma appends, so anything already in the stream would end up in front of the property
    // bytes.
    g_LzmaStream.clear();
    if (!EncodeLzma(g_Payload.data(), g_Payload.size(), 8u << 20, g_LzmaStream))
        return false;

    dynamic_array<uint8_t> table(kMemTempAlloc);
    BigEndianWriter tableWriter(table);
    // The table has no field tags, so the order and width of these writes are the format: 16 bytes
    // of checksum space, the block count and block, then the node count and node.
    tableWriter.WriteZeros(16);
    tableWriter.WriteU32(1);
    tableWriter.WriteU32(static_cast<uint32_t>(g_Payload.size()));
    // This size includes the 5 property bytes, because they are stored as the start of the block.
    tableWriter.WriteU32(static_cast<uint32_t>(g_LzmaStream.size()));
    // Compression type and streamed flag share one 16-bit field.
    tableWriter.WriteU16(static_cast<uint16_t>(kCompressionLzma | uint32_t{kArchiveBlockStreamed}));
    tableWriter.WriteU32(1);
    tableWriter.WriteU64(0);
    tableWriter.WriteU64(g_Payload.size());
    tableWriter.WriteU32(0);
    tableWriter.WriteText("payload");

    const std::vector<uint8_t> bytes = LayOutTableFirstArchive(table, g_LzmaStream);

    FILE* file = std::fopen(g_LzmaPath.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so the file is closed even after a short write. It also flushes the
    // buffer, so its result can reveal a write error that fwrite did not.
    return std::fclose(file) == 0 && written;
}

// Ties an archive reader to a scope. Open returns 0 on success, and m_Open remembers that, so the
// destructor releases the file only if it was opened but releases the reader in both cases.
struct OpenReader
{
    explicit OpenReader(const std::string& path) : m_Reader(NUVRA_NEW(ArchiveStorageReader, kMemFile)(kMemFile))
    {
        m_Open = m_Reader->Open(path.c_str(), 0) == 0;
    }
    ~OpenReader()
    {
        if (m_Open)
            m_Reader->ReleaseFile();
        m_Reader->Release();
    }
    ArchiveStorageReader* m_Reader;
    bool m_Open = false;
};

// Shared body of the two sequential reader benchmarks, which differ only in the archive they open.
// The reader and the output buffer are set up before the timed loop, so opening and allocation are
// not measured.
void ReadInOrder(benchmark::State& state, const std::string& path)
{
    OpenReader reader(path);
    if (!reader.m_Open)
    {
        state.SkipWithError("archive does not open");
        return;
    }
    std::vector<uint8_t> output(kPayloadSize);
    for (auto _ : state)
    {
        for (size_t at = 0; at < kPayloadSize; at += kSequentialPiece)
        {
            uint64_t read = 0;
            // A read can report success and still deliver fewer bytes, so the count is checked as
            // well.
            if (!reader.m_Reader->Read(at, kSequentialPiece, output.data() + at, read) || read != kSequentialPiece)
                state.SkipWithError("short read");
        }
        benchmark::DoNotOptimize(output.data());
    }
    // Compared after timing, so the check costs nothing in the result. It sees what the last
    // iteration left in the buffer.
    if (std::memcmp(output.data(), g_Payload.data(), kPayloadSize) != 0)
        state.SkipWithError("wrong bytes");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPayloadSize));
}

void SequentialLz4_Reader(benchmark::State& state)
{
    ReadInOrder(state, g_Lz4Path);
}

void SequentialLz4_Decode(benchmark::State& state)
{
    std::vector<uint8_t> output(kPayloadSize);
    for (auto _ : state)
    {
        uint8_t* out = output.data();
        // Chunks are decoded in stored order, each directly behind the last, so out has to advance
        // by the decoded size and not by the stored one.
        for (const StoredChunk& chunk : g_Chunks)
        {
            if (chunk.m_Compressed)
                LZ4_decompress_safe(reinterpret_cast<const char*>(chunk.m_Bytes.data()), reinterpret_cast<char*>(out),
                                    static_cast<int>(chunk.m_Bytes.size()), static_cast<int>(chunk.m_Size));
            else
                std::memcpy(out, chunk.m_Bytes.data(), chunk.m_Size);
            out += chunk.m_Size;
        }
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPayloadSize));
}

void SequentialLzma_Reader(benchmark::State& state)
{
    ReadInOrder(state, g_LzmaPath);
}

void SequentialLzma_Decode(benchmark::State& state)
{
    std::vector<uint8_t> output(kPayloadSize);
    for (auto _ : state)
    {
        // Both sizes go in as capacities and come back as counts, so they must be set again for
        // every call.
        SizeT produced = output.size();
        SizeT consumed = g_LzmaStream.size() - LZMA_PROPS_SIZE;
        ELzmaStatus status;
        // The properties sit in the first 5 bytes and the data follows them. LZMA_FINISH_ANY lets
        // decoding stop once the output is full, with no demand for an end mark.
        LzmaDecode(output.data(), &produced, g_LzmaStream.data() + LZMA_PROPS_SIZE, &consumed, g_LzmaStream.data(),
                   LZMA_PROPS_SIZE, LZMA_FINISH_ANY, &status, &g_Allocator);
        if (produced != output.size())
            state.SkipWithError("short decode");
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPayloadSize));
}

// One reader shared by all threads of a run, as loading threads share the
// player data archive.
OpenReader* g_SharedReader = nullptr;

void Random4K_Reader(benchmark::State& state)
{
    // Threads of a run wait for each other when the timed loop starts, so the reader made here by
    // thread 0 exists before any thread uses it.
    if (state.thread_index() == 0)
        g_SharedReader = new OpenReader(g_Lz4Path);
    std::vector<uint8_t> buffer(kRandomReadSize);
    // A different start per thread, 7, 984, 1961 and so on, keeps the threads from reading the
    // same positions in step. Random4K_Decode uses the same starts and so the same positions.
    uint32_t random = 7u + static_cast<uint32_t>(state.thread_index()) * 977u;
    for (auto _ : state)
    {
        for (int i = 0; i < kRandomReadsPerIteration; ++i)
        {
            random = random * 1664525u + 1013904223u;
            // The modulus keeps the whole read inside the payload. Thread 0 first gets 1025555898,
            // which shifted right by 4 is 64097243, inside chunk 489 at offset 3035.
            const uint64_t position = (random >> 4) % (kPayloadSize - kRandomReadSize);
            uint64_t read = 0;
            g_SharedReader->m_Reader->Read(position, kRandomReadSize, buffer.data(), read);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    // The loop's end is a meeting point too, so no thread is still reading when thread 0 deletes
    // the reader.
    if (state.thread_index() == 0)
    {
        delete g_SharedReader;
        g_SharedReader = nullptr;
    }
}

// The cost without any cache: each 4 KiB read decodes its full 128 KiB chunk again. Every thread
// has its own scratch chunk and output buffer.
void Random4K_Decode(benchmark::State& state)
{
    std::vector<uint8_t> chunk(kChunkSize);
    std::vector<uint8_t> buffer(kRandomReadSize);
    uint32_t random = 7u + static_cast<uint32_t>(state.thread_index()) * 977u;
    for (auto _ : state)
    {
        for (int i = 0; i < kRandomReadsPerIteration; ++i)
        {
            random = random * 1664525u + 1013904223u;
            const uint64_t position = (random >> 4) % (kPayloadSize - kRandomReadSize);
            // Decode the chunk (or two) holding the range, then copy it out.
            uint64_t at = position;
            size_t copied = 0;
            while (copied < kRandomReadSize)
            {
                // Finding the chunk by division holds only while every chunk but the last decodes
                // to exactly kChunkSize.
                const StoredChunk& stored = g_Chunks[at / kChunkSize];
                const uint8_t* source = stored.m_Bytes.data();
                if (stored.m_Compressed)
                {
                    LZ4_decompress_safe(reinterpret_cast<const char*>(source), reinterpret_cast<char*>(chunk.data()),
                                        static_cast<int>(stored.m_Bytes.size()), static_cast<int>(stored.m_Size));
                    source = chunk.data();
                }
                const size_t offset = at % kChunkSize;
                // Takes what is left of the request or of the chunk, whichever is smaller. A read
                // at 130000 gets 1072 bytes from chunk 0, then at is 131072 and chunk 1 supplies
                // the other 3024 from offset 0.
                const size_t piece = std::min(kRandomReadSize - copied, stored.m_Size - offset);
                std::memcpy(buffer.data() + copied, source + offset, piece);
                copied += piece;
                at += piece;
            }
            benchmark::DoNotOptimize(buffer.data());
        }
    }
}

// The part before the slash is shared by the cases to compare. The part after it, for the bare
// codec, must match a name in the list main passes on, so rename both together.
BENCHMARK(SequentialLz4_Reader)->Name("Sequential64MiBLz4/archive_reader")->Unit(benchmark::kMillisecond);
BENCHMARK(SequentialLz4_Decode)->Name("Sequential64MiBLz4/LZ4_decompress_safe")->Unit(benchmark::kMillisecond);
BENCHMARK(SequentialLzma_Reader)->Name("Sequential64MiBLzma/archive_reader")->Unit(benchmark::kMillisecond);
BENCHMARK(SequentialLzma_Decode)->Name("Sequential64MiBLzma/LzmaDecode")->Unit(benchmark::kMillisecond);
BENCHMARK(Random4K_Reader)->Name("Random4KiBx1/archive_reader")->Threads(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Random4K_Decode)->Name("Random4KiBx1/LZ4_decompress_safe")->Threads(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Random4K_Reader)->Name("Random4KiBx4/archive_reader")->Threads(4)->Unit(benchmark::kMillisecond);
BENCHMARK(Random4K_Decode)->Name("Random4KiBx4/LZ4_decompress_safe")->Threads(4)->Unit(benchmark::kMillisecond);
BENCHMARK(Random4K_Reader)->Name("Random4KiBx8/archive_reader")->Threads(8)->Unit(benchmark::kMillisecond);
BENCHMARK(Random4K_Decode)->Name("Random4KiBx8/LZ4_decompress_safe")->Threads(8)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/nuvra_bench_archives_XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    Nuvra::g_Lz4Path = std::string(folder) + "/lz4.nuvra3d";
    Nuvra::g_LzmaPath = std::string(folder) + "/lzma.nuvra3d";
    Nuvra::CreateFileSystem();
    // Both archive writers compress g_Payload, so it has to be filled before they run.
    Nuvra::MakePayload();
    int result = 1;
    // The benchmarks depend on the files and the in-memory copies, so they run only when both
    // writers succeed; otherwise result stays 1. The list also names cases registered in
    // BundleStreamBenchmarks.cpp.
    if (Nuvra::WriteLz4Archive() && Nuvra::WriteLzmaArchive())
        result = Nuvra::RunBenchmarksWithRatios(
            argc, argv,
            {"LZ4_decompress_safe", "LzmaDecode", "LzmaDecode+LZ4_compress_default", "converter_alone", "zlib_crc32"});
    Nuvra::DestroyFileSystem();
    // Cleanup also runs after a failed setup. The files go first because rmdir removes only an
    // empty folder.
    unlink(Nuvra::g_Lz4Path.c_str());
    unlink(Nuvra::g_LzmaPath.c_str());
    rmdir(folder);
    return result;
}
