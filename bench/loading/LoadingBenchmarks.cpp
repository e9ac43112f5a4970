// Loading serialized files, 100k small objects each:
//   Open100k/<variant>: SerializedFile::Init and release (header, metadata,
//     object table), in metadata bytes and objects per second, against memcpy
//     of the same metadata bytes.
//   Read100k/<variant>: every object read into live objects through the
//     plain (little-endian), swapped (big-endian) and guided (stored layout
//     differs) backends, against memcpy of the file and pread loops over the
//     file at 7,168-byte blocks (the reader's cache block) and 1 MiB blocks.
//   LoadFileSmall/*, LoadFileBulk/*: the persistent manager's bulk loads
//     (PersistentLoadingBenchmarks.cpp).
// The files are written once by SerializedFileWriter into a temporary folder
// and stay in the page cache.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTree.h"
#include "bench/Support/RatioReporter.h"
#include "bench/loading/PersistentLoading.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Nuvra
{
// A small asset: a number, a position, a name and a reference.
class BenchAsset : public EditorExtension
{
    // Registered under the Mesh class ID, the same ID MakeFile stores for every object it writes.
    NUVRA_DECLARE_STAND_IN_CLASS(BenchAsset, ClassIDs::Mesh, EditorExtension)
public:
    BenchAsset(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    int32_t m_Value = 0;
    Vector3f m_Position;
    EngineString m_Name;
    PPtr<Object> m_Target;

protected:
    ~BenchAsset() override = default;
};

// Its older layout, stored under BenchAsset's class ID for the guided case.
class BenchAssetV1 : public EditorExtension
{
    // Registered under a different ID because BenchAsset already holds Mesh. The guided file still
    // stores its objects as Mesh.
    NUVRA_DECLARE_STAND_IN_CLASS(BenchAssetV1, ClassIDs::Shader, EditorExtension)
public:
    BenchAssetV1(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    int32_t m_Value = 0;
    // This extra field pushes everything after it four bytes further along, which is what makes
    // the stored layout differ from BenchAsset's.
    int32_t m_Removed = 0;
    Vector3f m_Position;
    EngineString m_Name;
    PPtr<Object> m_Target;

protected:
    ~BenchAssetV1() override = default;
};

// The order of these calls is the stored layout, so moving or adding a field here also changes the
// files that MakeFile writes.
template <class TransferFunction> void BenchAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Position, "m_Position");
    transfer.Transfer(m_Name, "m_Name");
    // Names vary in length, so padding is needed to bring the reference back to a four-byte
    // boundary. "asset7" takes 4 bytes of count and 6 of text, 10 in all, and is padded to 12.
    transfer.Align();
    transfer.Transfer(m_Target, "m_Target");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(BenchAsset)

template <class TransferFunction> void BenchAssetV1::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Removed, "m_Removed");
    transfer.Transfer(m_Position, "m_Position");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
    transfer.Transfer(m_Target, "m_Target");
}
NUVRA_IMPLEMENT_OBJECT_CLASS(BenchAssetV1)

namespace
{
// Objects are indexed from 0, but their IDs in the file start at 1, so object i is stored and read
// as i + 1.
constexpr int kObjectCount = 100000;
constexpr size_t kSmallBlock = 7168;
constexpr size_t kLargeBlock = size_t(1) << 20;

std::string g_Folder;
// One live object for each stored object, at the same index. All the read benchmarks share them
// and overwrite them on each pass.
std::vector<BenchAsset*> g_Targets;

// A file on disk together with a copy of its bytes. The path is for the readers, while the copy
// feeds the memcpy baselines and the throughput figures.
struct BenchFile
{
    std::string m_Path;
    std::vector<uint8_t> m_Bytes;
    uint32_t m_MetadataSize = 0;
};
BenchFile g_Plain;
BenchFile g_Swapped;
BenchFile g_Guided;

// Reverses every 2-, 4- and 8-byte value of one object's data along its
// generated tree (counts included), as a big-endian writer would store it.
size_t SwapNode(TypeTreeIterator node, dynamic_array<uint8_t>& bytes, size_t position)
{
    const TypeTreeNode& record = node.GetNode();
    if (record.m_IsArray != 0)
    {
        // The count has to be read before its bytes are reversed, or the loop below would run with
        // a scrambled number. A count of 6 goes from 06 00 00 00 to 00 00 00 06.
        int32_t count = 0;
        std::memcpy(&count, bytes.data() + position, 4);
        std::reverse(bytes.data() + position, bytes.data() + position + 4);
        position += 4;
        // The first child of an array node stands for the count, which is already handled, so the
        // walk goes on with the second child, the element.
        const TypeTreeIterator element = node.FirstChild().NextSibling();
        // The same element node is walked once per entry. An empty array leaves the position just
        // past its count.
        for (int32_t i = 0; i < count; ++i)
            position = SwapNode(element, bytes, position);
    }
    else if (!node.FirstChild())
    {
        // A negative size in the tree is treated as zero, so it can never move the position
        // backwards.
        const size_t width = static_cast<size_t>(std::max(record.m_ByteSize, 0));
        // Single bytes such as characters read the same in both byte orders. Other widths are
        // stepped over unchanged.
        if (width == 2 || width == 4 || width == 8)
            std::reverse(bytes.data() + position, bytes.data() + position + width);
        position += width;
    }
    else
    {
        // A compound value has no bytes of its own to swap: its children lie one after another,
        // each starting where the last one ended.
        for (TypeTreeIterator child = node.FirstChild(); child; child = child.NextSibling())
            position = SwapNode(child, bytes, position);
    }
    // Rounds up to a multiple of four, so 10 becomes 12 and 12 stays 12. The position counts from
    // the start of the object, because the first call passes 0.
    if ((record.m_MetaFlags & kMetaAlignBytes) != 0)
        position = (position + 3) & ~size_t(3);
    return position;
}

// The writer's swap callback. It builds the tree from the object itself, with the serialized-file
// flag, so the walk follows the fields in the order Transfer lists them.
void SwapThroughTree(Object& object, dynamic_array<uint8_t>& bytes)
{
    TypeTree tree(kMemTypeTree);
    BuildObjectTypeTree(object, tree, kTransferSerializedFile);
    SwapNode(tree.Root(), bytes, 0);
}

// Writes kObjectCount assets to a file and keeps a copy of the bytes. The Asset type decides the
// layout, but the stored class ID is Mesh either way.
template <class Asset> bool MakeFile(BenchFile& file, const char* name, bool bigEndian)
{
    SerializedFileWriter writer(kSerializedFileCurrentVersion, bigEndian, true);
    writer.SetDataSwapper(SwapThroughTree);
    std::vector<Asset*> assets;
    for (int i = 0; i < kObjectCount; ++i)
    {
        Asset* asset =
            static_cast<Asset*>(RegisterRuntimeObject(Asset::Produce(kMemBaseObject, kCreateObjectDefault)));
        asset->m_Value = i;
        asset->m_Position = Vector3f(float(i), 1.0f, 2.0f);
        asset->m_Name = "asset" + std::to_string(i);
        assets.push_back(asset);
    }
    for (int i = 0; i < kObjectCount; ++i)
    {
        // Links the assets in a ring, with the last one pointing back to the first. This needs
        // every asset to exist already, hence the second loop.
        assets[i]->m_Target = assets[(i + 1) % kObjectCount];
        writer.AddObject(*assets[i], i + 1, ClassIDs::Mesh);
    }
    dynamic_array<uint8_t> bytes(kMemSerialization);
    // The result is kept so that the assets are destroyed before it is checked, whether or not the
    // write succeeded.
    const bool written = writer.Write(bytes);
    for (Asset* asset : assets)
        DestroySingleObject(asset);
    file.m_Path = g_Folder + "/" + name;
    file.m_Bytes.assign(bytes.begin(), bytes.end());
    // The first four bytes are read with the highest byte first for both kinds of file, whatever
    // byte order the object data uses. Bytes 00 01 00 02 give 65,538.
    file.m_MetadataSize =
        (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    FILE* out = std::fopen(file.m_Path.c_str(), "wb");
    if (!written || out == nullptr)
        return false;
    const bool complete = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first in the test, so the file is closed even after a short write. A failure
    // while flushing also counts as a failed file.
    return std::fclose(out) == 0 && complete;
}

// Returns null if Init fails, after releasing the file object. On success the caller must call
// Release.
SerializedFile* Open(const BenchFile& file)
{
    SerializedFile* serialized = SerializedFile::Create();
    if (serialized->Init(file.m_Path.c_str(), ResourceImageGroup(), FileCacherRead::kSerializedFileCacheSize,
                         2, 0, 0, -1) != kSerializedFileOk)
    {
        serialized->Release();
        return nullptr;
    }
    return serialized;
}

void Open_SerializedFile(benchmark::State& state)
{
    for (auto _ : state)
    {
        SerializedFile* file = Open(g_Plain);
        if (file == nullptr)
        {
            state.SkipWithError("the file did not open");
            // SkipWithError does not leave a range-based loop by itself, so the function has to
            // return.
            return;
        }
        benchmark::DoNotOptimize(file->GetHighestPathID());
        file->Release();
    }
    // Counts only the metadata bytes, which makes the rate comparable with the memcpy baseline of
    // the same size.
    state.SetBytesProcessed(int64_t(state.iterations()) * g_Plain.m_MetadataSize);
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjectCount);
}

void Open_memcpy(benchmark::State& state)
{
    std::vector<uint8_t> copy(g_Plain.m_MetadataSize);
    for (auto _ : state)
    {
        std::memcpy(copy.data(), g_Plain.m_Bytes.data() + 20, copy.size());
        // A compiler barrier that makes the copied bytes count as written to memory.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * g_Plain.m_MetadataSize);
    // One copy stands for all the objects, so its items per second can be set against the real
    // reader's.
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjectCount);
}

void ReadAll(benchmark::State& state, const BenchFile& source)
{
    // Opened once outside the timed loop, so opening costs are left out and later passes reuse the
    // same open file.
    SerializedFile* file = Open(source);
    if (file == nullptr)
    {
        state.SkipWithError("the file did not open");
        return;
    }
    for (auto _ : state)
    {
        for (int i = 0; i < kObjectCount; ++i)
        {
            // Results filled in by ReadObject, reset for each object so that nothing carries over
            // from the previous one.
            const TypeTree* storedTree = nullptr;
            bool guided = false;
            file->ReadObject(i + 1, 1, true, storedTree, guided, *g_Targets[static_cast<size_t>(i)]);
        }
    }
    file->Release();
    // The whole file is counted, metadata included, to match the memcpy and pread baselines.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.m_Bytes.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjectCount);
}

void Read_Plain(benchmark::State& state)
{
    ReadAll(state, g_Plain);
}
void Read_Swapped(benchmark::State& state)
{
    ReadAll(state, g_Swapped);
}
void Read_Guided(benchmark::State& state)
{
    // The file holds BenchAssetV1 data but the targets are BenchAsset, so the stored m_Removed
    // value has no field to go to.
    ReadAll(state, g_Guided);
}

void Read_memcpy(benchmark::State& state)
{
    std::vector<uint8_t> copy(g_Plain.m_Bytes.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), g_Plain.m_Bytes.data(), copy.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(copy.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjectCount);
}

// Reads the plain file from start to end into one block that is overwritten each time, so it
// measures the cost of the calls at a given block size and not of keeping the data.
void ReadWithPread(benchmark::State& state, size_t blockSize)
{
    const int descriptor = ::open(g_Plain.m_Path.c_str(), O_RDONLY);
    if (descriptor < 0)
    {
        state.SkipWithError("the file did not open");
        return;
    }
    std::vector<uint8_t> block(blockSize);
    for (auto _ : state)
    {
        off_t offset = 0;
        for (;;)
        {
            // pread takes its own offset, so each pass can start again from 0 without a seek. It
            // may return less than a full block, and so the offset moves by what was actually
            // read.
            const ssize_t got = ::pread(descriptor, block.data(), blockSize, offset);
            if (got <= 0)
                break;
            offset += got;
        }
        benchmark::ClobberMemory();
    }
    ::close(descriptor);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_Plain.m_Bytes.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjectCount);
}

void Read_pread7168(benchmark::State& state)
{
    ReadWithPread(state, kSmallBlock);
}
void Read_pread1MiB(benchmark::State& state)
{
    ReadWithPread(state, kLargeBlock);
}

BENCHMARK(Open_SerializedFile)->Name("Open100k/SerializedFile")->Unit(benchmark::kMillisecond);
// The memcpy entries carry the name that main hands to RunBenchmarksWithRatios.
BENCHMARK(Open_memcpy)->Name("Open100k/memcpy")->Unit(benchmark::kMillisecond);
BENCHMARK(Read_memcpy)->Name("Read100k/memcpy")->Unit(benchmark::kMillisecond);
BENCHMARK(Read_pread7168)->Name("Read100k/pread7168")->Unit(benchmark::kMillisecond);
BENCHMARK(Read_pread1MiB)->Name("Read100k/pread1MiB")->Unit(benchmark::kMillisecond);
BENCHMARK(Read_Plain)->Name("Read100k/Plain")->Unit(benchmark::kMillisecond);
BENCHMARK(Read_Swapped)->Name("Read100k/Swapped")->Unit(benchmark::kMillisecond);
BENCHMARK(Read_Guided)->Name("Read100k/Guided")->Unit(benchmark::kMillisecond);

// Callback for nftw. remove deletes both files and empty folders, and a nonzero result stops the
// walk.
int RemoveItem(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    using namespace Nuvra;
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/nuvra_bench_loading_XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    g_Folder = pattern;
    RuntimeInitialize(argc, argv);
    RegisterEngineClasses();
    // Both bench classes and engine classes are registered before InitializeClasses runs over the
    // registry.
    RegisterPersistentLoadingBenchClasses();
    GetClassRegistry().InitializeClasses();
    if (GetFileSystem() == nullptr)
        CreateFileSystem();
    if (GetAsyncReadManager() == nullptr)
        CreateAsyncReadManager();

    // Stays 1 unless every file is prepared, so a setup failure gives a failing exit code.
    int result = 1;
    // The conditions run in order and stop at the first failure, in which case no benchmark runs.
    if (MakeFile<BenchAsset>(g_Plain, "plain", false) && MakeFile<BenchAsset>(g_Swapped, "swapped", true) &&
        MakeFile<BenchAssetV1>(g_Guided, "guided", false) && PreparePersistentLoadingBench(g_Folder))
    {
        // Created only once all the files are written, and destroyed as soon as the benchmarks
        // have finished.
        for (int i = 0; i < kObjectCount; ++i)
            g_Targets.push_back(static_cast<BenchAsset*>(
                RegisterRuntimeObject(BenchAsset::Produce(kMemBaseObject, kCreateObjectDefault))));
        result = RunBenchmarksWithRatios(argc, argv, {"memcpy", "preadCacheBlock"});
        for (BenchAsset* target : g_Targets)
            DestroySingleObject(target);
    }
    // Reached on the failure path too, even if PreparePersistentLoadingBench was never called.
    FinishPersistentLoadingBench();
    // FTW_DEPTH visits a folder's contents before the folder, so each folder is empty when its
    // turn comes. FTW_PHYS removes symbolic links themselves and does not follow them.
    nftw(pattern, RemoveItem, 16, FTW_DEPTH | FTW_PHYS);
    return result;
}
