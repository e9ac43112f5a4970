// Loading a downloaded asset bundle: a 64 MiB bundle of LZMA units (a small
// serialized file holding the bundle object, then a 64 MiB resource entry)
// fed in 64 KiB pieces through the stream load, stored as 128 KiB LZ4
// chunks in a memory folder, then mounted and opened, against the archive
// converter alone re-encoding the same bytes into the same kind of folder.
// And the CRC check of a stored bundle on opening (read through the archive
// reader in 32 KiB pieces) against zlib's crc32 over the same bytes in one
// buffer.

#include "Runtime/Assets/AssetBundle.h"
#include "Runtime/Assets/AssetBundleLoadOperation.h"
#include "Runtime/Assets/RegisterAssetsClasses.h"
#include "Runtime/Assets/UnloadAssetBundle.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/Archive/ArchiveStorageHeader.h"
#include "Runtime/Files/Archive/ArchiveStorageWriter.h"
#include "Runtime/Files/Archive/BigEndianWriter.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "bench/archives/ArchiveLayout.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr size_t kPayloadSize = 64u << 20;
// The payload is packed in separate 1 MiB units, which is also the dictionary size given to the
// encoder, so a dictionary covers a whole unit.
constexpr size_t kUnitSize = 1u << 20;
constexpr uint32_t kChunkSize = 128u << 10;
constexpr size_t kDownloadPiece = 64u << 10;
constexpr const char* kEntry = "CAB-bench";

// The input all four benchmarks share, built once by GetBundleSource. m_Ready is set as the very
// last step, so a half-built source is never taken for a finished one.
struct BundleSource
{
    std::vector<uint8_t> m_Payload; // the uncompressed stream: bundle file, then the resource
    std::vector<uint8_t> m_Archive; // LZMA units, table first
    // Covers the uncompressed stream, not the LZMA archive, so it also fits the same stream stored
    // uncompressed.
    uint32_t m_Crc = 0;
    bool m_Ready = false;
};

// The engine as far as a bundle load needs it: classes, the persistent
// manager, the file system and its asynchronous reader.
void StartEngine()
{
    // Each benchmark reaches this through GetBundleSource, and the flag makes sure the engine is
    // set up only once per process.
    static bool s_Started = false;
    if (s_Started)
        return;
    s_Started = true;
    RuntimeInitialize(0, nullptr);
    // main has normally created the file system already, so it is created here only if absent.
    if (GetFileSystem() == nullptr)
        CreateFileSystem();
    if (GetAsyncReadManager() == nullptr)
        CreateAsyncReadManager();
    RegisterEngineClasses();
    RegisterAssetsClasses();
    // Classes are registered before the registry is initialised, so that this pass covers them.
    GetClassRegistry().InitializeClasses();
    InitializeManagerTableClassIDs();
    CreatePersistentManager();
}

// Produces the bytes of a serialized file holding one named bundle object. The writer works on a
// path, so the file goes through a temporary one that is read back and deleted. An empty result
// means the write failed.
std::vector<uint8_t> MakeBundleFile()
{
    AssetBundle* bundle = static_cast<AssetBundle*>(
        ProduceObject(ClassIDs::AssetBundle, 0, kMemBaseObject, kCreateObjectDefault));
    bundle->m_AssetBundleName = "bench";
    SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
    writer.AddObject(*bundle, 1);
    const std::string path = std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") +
                             "/nuvra_bench_bundle_file";
    const bool written = writer.WriteToFile(path.c_str());
    // Destroyed before the result is looked at, so the object is freed on both ways out.
    DestroySingleObject(bundle);
    if (!written)
        return {};
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

// Returns the shared source, building it on first use. On failure it comes back with m_Ready
// false, so callers must check that, and the next call builds it again from the start.
BundleSource& GetBundleSource()
{
    static BundleSource source;
    if (source.m_Ready)
        return source;
    StartEngine();
    const std::vector<uint8_t> file = MakeBundleFile();
    if (file.empty())
        return source;
    source.m_Payload.assign(file.begin(), file.end());
    // The function takes the final length, so adding the file's size makes the generated resource
    // exactly 64 MiB, starting at file.size().
    AppendWordText(source.m_Payload, file.size() + kPayloadSize, 7);
    source.m_Crc =
        static_cast<uint32_t>(crc32(0, source.m_Payload.data(), static_cast<uInt>(source.m_Payload.size())));

    const size_t total = source.m_Payload.size();
    // Rounds up, and must equal the number of passes of the loop below because the count is
    // written before the units. With a 3000-byte bundle file the total is 67111864, which gives 65
    // units, the last one 3000 bytes long.
    const uint32_t unitCount = static_cast<uint32_t>((total + kUnitSize - 1) / kUnitSize);
    dynamic_array<uint8_t> table(kMemTempAlloc);
    BigEndianWriter tableWriter(table);
    tableWriter.WriteZeros(16);
    tableWriter.WriteU32(unitCount);
    std::vector<uint8_t> data;
    for (size_t at = 0; at < total; at += kUnitSize)
    {
        const size_t size = std::min(kUnitSize, total - at);
        // Units are appended to one vector, so the growth since this point is the stored size of
        // the unit, property bytes included.
        const size_t before = data.size();
        if (!EncodeLzma(source.m_Payload.data() + at, size, kUnitSize, data))
            return source;
        tableWriter.WriteU32(static_cast<uint32_t>(size));
        tableWriter.WriteU32(static_cast<uint32_t>(data.size() - before));
        // No streamed flag here, unlike the single block in ArchiveBenchmarks.cpp: each unit is a
        // complete LZMA stream with its own properties.
        tableWriter.WriteU16(static_cast<uint16_t>(kCompressionLzma));
    }
    tableWriter.WriteU32(2);
    // Node offsets count in the uncompressed stream: the bundle file starts at 0 and the resource
    // right behind it, so together they cover the stream without a gap.
    tableWriter.WriteU64(0);
    tableWriter.WriteU64(file.size());
    tableWriter.WriteU32(kArchiveNodeSerializedFile);
    tableWriter.WriteText(kEntry);
    tableWriter.WriteU64(file.size());
    tableWriter.WriteU64(kPayloadSize);
    tableWriter.WriteU32(0);
    tableWriter.WriteText("CAB-bench.resource");

    // Only possible now, because the header stores the sizes of the finished table and data.
    source.m_Archive = LayOutTableFirstArchive(table, data);
    source.m_Ready = true;
    return source;
}

void StreamLoad_Bundle(benchmark::State& state)
{
    // Building the source happens before the timed loop, so the expensive first call is not
    // measured.
    BundleSource& source = GetBundleSource();
    if (!source.m_Ready)
    {
        state.SkipWithError("no source bundle");
        return;
    }
    for (auto _ : state)
    {
        // A new load is made for each iteration and goes through its whole life inside the timing:
        // feeding, finishing, mounting, unloading and release.
        auto* load = NUVRA_NEW(AssetBundleLoadFromStreamAsyncOperation, kMemNewDelete)("bench");
        const std::vector<uint8_t>& bytes = source.m_Archive;
        for (size_t at = 0; at < bytes.size(); at += kDownloadPiece)
            load->FeedData(bytes.data() + at, std::min(kDownloadPiece, bytes.size() - at));
        // Mounting is tried only if feeding finished well, since the stored archive must be
        // complete before it can be opened.
        if (!load->FinishFeeding() || !load->MountAndCreateBundle())
            state.SkipWithError(load->GetErrorText().c_str());
        // The bundle is fetched through load, so it is unloaded before load is released.
        if (AssetBundle* bundle = load->GetAssetBundle())
            UnloadAssetBundle(bundle, true);
        // The error text and the bundle are read from load above; nothing may touch it after these
        // two calls.
        AsyncOperation::Release(load);
        AsyncOperation::Release(load);
    }
    // Counts uncompressed bytes, as the converter case does, so the two rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.m_Payload.size()));
}

void StreamLoad_Converter(benchmark::State& state)
{
    BundleSource& source = GetBundleSource();
    if (!source.m_Ready)
    {
        state.SkipWithError("no source bundle");
        return;
    }
    // The paths below start with mem:, so the memory file system is acquired before the first
    // folder is made.
    GetFileSystem()->AcquireMemoryFileSystem();
    for (auto _ : state)
    {
        // Creating the folder here and deleting it at the end lets every iteration write into an
        // empty one.
        CreateDirectoryIfMissing("mem:/bench-converter");
        // The result is null on success and otherwise the text to report.
        if (const char* error =
                ConvertInPieces(source.m_Archive, kDownloadPiece, "mem:/bench-converter/__data", kChunkSize))
            state.SkipWithError(error);
        DeletePathRecursive("mem:/bench-converter");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.m_Payload.size()));
}

// The stored bundle of the CRC case: the same stream uncompressed, as a
// copied download keeps it, in a memory folder.
constexpr const char* kStoredPath = "mem:/bench-crc/__data";

// Stores the stream once for all runs of the CRC case. A failed attempt leaves the flag false, so
// the next call tries again.
bool StoreUncompressedBundle(const BundleSource& source)
{
    static bool s_Stored = false;
    if (s_Stored)
        return true;
    GetFileSystem()->AcquireMemoryFileSystem();
    CreateDirectoryIfMissing("mem:/bench-crc");
    ArchiveStorageWriter writer;
    // Everything in the payload before its last 64 MiB is the bundle file, so this length is also
    // where the resource starts.
    const size_t fileSize = source.m_Payload.size() - kPayloadSize;
    s_Stored = writer.Begin(kStoredPath, false, false) && writer.BeginStreamBlock(kCompressionNone, 0) &&
               writer.AddData(source.m_Payload.data(), source.m_Payload.size()) &&
               writer.AddNode(kEntry, kArchiveNodeSerializedFile, 0, fileSize) &&
               writer.AddNode("CAB-bench.resource", 0, fileSize, kPayloadSize) && writer.End(nullptr);
    return s_Stored;
}

void Crc_VerifyOnOpen(benchmark::State& state)
{
    BundleSource& source = GetBundleSource();
    // The order matters: storing needs the payload and the file system, and both exist once the
    // source is ready.
    if (!source.m_Ready || !StoreUncompressedBundle(source))
    {
        state.SkipWithError("no stored bundle");
        return;
    }
    for (auto _ : state)
    {
        auto* load = NUVRA_NEW(AssetBundleLoadFromAsyncOperation, kMemNewDelete)("bench");
        // The check happens while the archive opens, so the expected value has to be set first.
        load->SetExpectedCrc(source.m_Crc);
        if (load->OpenArchive(kStoredPath, 0) != 0)
            state.SkipWithError("the CRC check failed");
        AsyncOperation::Release(load);
        AsyncOperation::Release(load);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.m_Payload.size()));
}

void Crc_Zlib(benchmark::State& state)
{
    BundleSource& source = GetBundleSource();
    if (!source.m_Ready)
    {
        state.SkipWithError("no source bundle");
        return;
    }
    for (auto _ : state)
    {
        const uLong crc = crc32(0, source.m_Payload.data(), static_cast<uInt>(source.m_Payload.size()));
        // The same zlib call produced m_Crc, so a difference would mean the payload changed after
        // it was built.
        if (crc != source.m_Crc)
            state.SkipWithError("crc differs");
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.m_Payload.size()));
}

BENCHMARK(StreamLoad_Bundle)
    ->Name("BundleStream64MiBLzma/stream_load_mounted")
    ->Unit(benchmark::kMillisecond);
// converter_alone and zlib_crc32 are names in the list main passes to RunBenchmarksWithRatios, so
// they have to stay the same in both places.
BENCHMARK(StreamLoad_Converter)->Name("BundleStream64MiBLzma/converter_alone")->Unit(benchmark::kMillisecond);
BENCHMARK(Crc_VerifyOnOpen)->Name("BundleCrc64MiB/verify_on_open")->Unit(benchmark::kMillisecond);
BENCHMARK(Crc_Zlib)->Name("BundleCrc64MiB/zlib_crc32")->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Nuvra
