// Streaming large amounts of data:
//   SequentialRead256MiB/<variant>: a 256 MiB file read front to back in
//     1 MiB blocks, one request at a time, through the asynchronous read
//     manager's thread, against pread on the calling thread.
//   MemoryData256MiB/<variant>: 256 MiB written in 1 MiB pieces and read
//     back, through block-based memory file data against memcpy into one
//     preallocated buffer.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/MemoryFileData.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Nuvra
{
namespace
{
// The total must stay a multiple of the block size, because the loops step in whole blocks and
// handle no shorter tail: 268,435,456 / 1,048,576 = 256 blocks.
constexpr uint64_t kStreamBytes = uint64_t(256) << 20;
constexpr uint64_t kBlockBytes = uint64_t(1) << 20;

// The 256 MiB file, made on first use and removed at exit.
const std::string& StreamFilePath()
{
    // The initializer runs once, and its result is kept either way. After a failure the empty
    // string stays, so later callers see the failure without another attempt.
    static const std::string path = []
    {
        char pattern[] = "/tmp/nuvra_bench_stream_XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0)
            return std::string();
        std::vector<char> block(kBlockBytes, 's');
        for (uint64_t written = 0; written < kStreamBytes; written += kBlockBytes)
        {
            // A short write counts as a failure as well: the readers expect all 256 blocks in
            // full, so the partial file is deleted.
            if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
            {
                close(fd);
                unlink(pattern);
                return std::string();
            }
        }
        close(fd);
        std::atexit([] { unlink(StreamFilePath().c_str()); });
        return std::string(pattern);
    }();
    return path;
}

void SequentialReadAsync(benchmark::State& state)
{
    const std::string& path = StreamFilePath();
    if (path.empty())
        return state.SkipWithError("could not write the stream file");
    std::vector<char> buffer(kBlockBytes);
    // The manager is created before the loop, so its start-up is not part of the measured time.
    CreateAsyncReadManager();
    for (auto _ : state)
    {
        for (uint64_t offset = 0; offset < kStreamBytes; offset += kBlockBytes)
        {
            // The request lives on the stack and points at the path and the shared buffer, so all
            // three have to stay valid until the wait returns.
            AsyncReadRequest request;
            request.m_Path = path.c_str();
            request.m_Buffer = buffer.data();
            request.m_Size = kBlockBytes;
            request.m_Offset = offset;
            QueueAsyncRead(request);
            // Waiting here keeps a single request in flight, which is why one buffer is enough.
            // The status is looked at only after the wait.
            WaitForAsyncRead(request);
            if (request.m_Status != kAsyncReadDone)
                return state.SkipWithError("an asynchronous read failed");
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    DestroyAsyncReadManager();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStreamBytes));
}

void SequentialReadPread(benchmark::State& state)
{
    const std::string& path = StreamFilePath();
    // An empty path skips the open and gives -1, so a missing file and a failed open end in the
    // same check.
    const int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return state.SkipWithError("could not open the stream file");
    std::vector<char> buffer(kBlockBytes);
    for (auto _ : state)
    {
        for (uint64_t offset = 0; offset < kStreamBytes; offset += kBlockBytes)
        {
            // pread takes the offset as an argument and leaves the descriptor's position alone, so
            // each pass starts at 0 without a seek. A read shorter than a block counts as a
            // failure.
            if (pread(fd, buffer.data(), kBlockBytes, static_cast<off_t>(offset)) != static_cast<ssize_t>(kBlockBytes))
            {
                close(fd);
                return state.SkipWithError("pread failed");
            }
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStreamBytes));
}

void MemoryDataWriteRead(benchmark::State& state)
{
    std::vector<char> piece(kBlockBytes, 'm');
    for (auto _ : state)
    {
        // Fresh data for each pass, so allocating the blocks and releasing them are measured with
        // the copies.
        MemoryFileData* data = NUVRA_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, kMemoryFileBlockSize);
        for (uint64_t offset = 0; offset < kStreamBytes; offset += kBlockBytes)
            data->Write(offset, kBlockBytes, piece.data());
        // Reading starts only after all 256 pieces are written, so the full 256 MiB is held at
        // once. The pieces come back into the same buffer they were written from.
        for (uint64_t offset = 0; offset < kStreamBytes; offset += kBlockBytes)
            data->Read(offset, kBlockBytes, piece.data());
        benchmark::DoNotOptimize(piece.data());
        data->Release(kMemFile);
    }
    // Each byte is counted twice, once written and once read: 536,870,912 bytes per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStreamBytes * 2));
}

void MemcpyWriteRead(benchmark::State& state)
{
    std::vector<char> piece(kBlockBytes, 'm');
    for (auto _ : state)
    {
        // The whole buffer is allocated at once but inside the timed loop, as the other variant
        // also pays for its memory there.
        char* buffer = static_cast<char*>(std::malloc(kStreamBytes));
        for (uint64_t offset = 0; offset < kStreamBytes; offset += kBlockBytes)
            std::memcpy(buffer + offset, piece.data(), kBlockBytes);
        for (uint64_t offset = 0; offset < kStreamBytes; offset += kBlockBytes)
            std::memcpy(piece.data(), buffer + offset, kBlockBytes);
        benchmark::DoNotOptimize(piece.data());
        std::free(buffer);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kStreamBytes * 2));
}

// The reads happen on the manager's thread while this one waits, so the calling thread's CPU time
// would miss them. Both file variants use wall-clock time to stay comparable.
BENCHMARK(SequentialReadAsync)->Name("SequentialRead256MiB/async_reader")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SequentialReadPread)->Name("SequentialRead256MiB/pread")->Unit(benchmark::kMillisecond)->UseRealTime();
// The memory pair keeps the library's default, the CPU time of the benchmark's thread.
BENCHMARK(MemoryDataWriteRead)->Name("MemoryData256MiB/memory_file_data")->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyWriteRead)->Name("MemoryData256MiB/memcpy")->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Nuvra
