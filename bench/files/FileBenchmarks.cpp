// Opening, reading and closing many small files: the engine's File (entry
// binding, handler dispatch, heap entry and accessor) against plain stdio.
// Both read the same 10,000 files of 4 KiB from a fresh folder under /tmp,
// so the page cache serves both alike.

#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kFileCount = 10000;
constexpr size_t kFileSize = 4096;

// Filled by MakeFiles before the benchmarks run and only read by them, so both variants visit the
// same files in the same order.
std::vector<std::string> g_Paths;

// Stops at the first file that cannot be created and returns false; the files made until then stay
// for main to remove.
bool MakeFiles(const std::string& folder)
{
    std::vector<char> bytes(kFileSize, 'n');
    for (int i = 0; i < kFileCount; ++i)
    {
        std::string path = folder + "/f" + std::to_string(i) + ".bin";
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        g_Paths.push_back(std::move(path));
    }
    return true;
}

void OpenReadClose_File(benchmark::State& state)
{
    std::vector<char> buffer(kFileSize);
    for (auto _ : state)
    {
        uint64_t total = 0;
        for (const std::string& path : g_Paths)
        {
            // A new File per path puts its construction and destruction into the measured time.
            File file;
            if (file.Open(path.c_str(), kFileOpenRead, 0))
                total += file.Read(buffer.data(), kFileSize);
            file.Close();
        }
        // A full pass adds up to 10,000 * 4096 = 40,960,000 bytes. A file that fails to open adds
        // nothing, so it shows here too.
        if (total != static_cast<uint64_t>(kFileCount) * kFileSize)
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(total);
    }
}

void OpenReadClose_stdio(benchmark::State& state)
{
    std::vector<char> buffer(kFileSize);
    for (auto _ : state)
    {
        uint64_t total = 0;
        for (const std::string& path : g_Paths)
        {
            FILE* file = std::fopen(path.c_str(), "rb");
            if (file != nullptr)
            {
                // With an element size of 1, fread returns bytes. With the two sizes swapped it
                // would return 1 per full file, and the total would be 10,000.
                total += std::fread(buffer.data(), 1, kFileSize, file);
                std::fclose(file);
            }
        }
        if (total != static_cast<uint64_t>(kFileCount) * kFileSize)
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(OpenReadClose_File)->Name("OpenReadClose10k4KiB/File")->Unit(benchmark::kMillisecond);
BENCHMARK(OpenReadClose_stdio)->Name("OpenReadClose10k4KiB/stdio")->Unit(benchmark::kMillisecond);

// Callback for nftw, which stops the walk on a nonzero result. remove deletes files as well as
// empty directories, so one call serves both.
int RemoveItem(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array;
    // afterwards it holds the folder's path.
    char pattern[] = "/tmp/nuvra_bench_files_XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    Nuvra::CreateFileSystem();
    // If the files could not be made, no benchmark runs and the result is 1, but the clean-up
    // below still takes place.
    const int result = Nuvra::MakeFiles(pattern) ? Nuvra::RunBenchmarksWithRatios(argc, argv, {"stdio", "pread", "memcpy"}) : 1;
    Nuvra::DestroyFileSystem();
    // FTW_DEPTH visits the files before their folder, which must be empty to be removed. FTW_PHYS
    // keeps the walk from following symbolic links.
    nftw(pattern, Nuvra::RemoveItem, 16, FTW_DEPTH | FTW_PHYS);
    return result;
}
