// The save store's write: a store of 5,000 mixed entries (ints, floats and
// texts) encoded into the file's bytes and written so that the previous file
// is replaced only once the new one is complete, against writing the same
// bytes with fwrite to a temporary file, flushed to the disk the same way,
// and renamed over the target.

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Progression/SaveStore.h"
#include "Platform/Vorpex/ManagedFile.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Tests/Support/Game/GameLibraryRuntime.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
using Game::SaveStore;
using Game::SaveValue;
using Nuvra::Vorpex::NewString;

constexpr int kEntries = 5000;

// Held in static data, where the collector sees it.
SaveStore::Data* s_Data;

void MakeStore()
{
    if (s_Data != nullptr)
        return;
    Game::Testing::StartGameLibraryRuntime();
    s_Data = Nuvra::Vorpex::New<SaveStore::Data>();
    for (int i = 0; i < kEntries; ++i)
    {
        const std::string key = "stat." + std::to_string(i);
        SaveValue* value = i % 3 == 0   ? SaveValue::FromInt(i * 7)
                           : i % 3 == 1 ? SaveValue::FromFloat(static_cast<float>(i) * 0.25f)
                                        : SaveValue::FromText(NewString(("unlocked_item_" + std::to_string(i)).c_str()));
        s_Data->Set(NewString(key.c_str()), value);
    }
}

std::string TargetPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()))).string();
}

void SaveWrite5000_Nuvra(benchmark::State& state)
{
    MakeStore();
    const std::string path = TargetPath("bench-save");
    std::string error;
    for (auto _ : state)
    {
        const std::vector<uint8_t> bytes = SaveStore::EncodeData(s_Data);
        if (!System::IO::File::WriteAllBytes(path, bytes.data(), bytes.size(), error))
            state.SkipWithError(error.c_str());
    }
    std::filesystem::remove(path);
}
BENCHMARK(SaveWrite5000_Nuvra)->Name("SaveWrite5000/Nuvra")->Unit(benchmark::kMicrosecond);

void SaveWrite5000_Fwrite(benchmark::State& state)
{
    MakeStore();
    const std::vector<uint8_t> bytes = SaveStore::EncodeData(s_Data);
    const std::string path = TargetPath("bench-save-fwrite");
    const std::string temporary = path + ".tmp";
    for (auto _ : state)
    {
        FILE* file = std::fopen(temporary.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fflush(file);
        fsync(fileno(file));
        std::fclose(file);
        std::rename(temporary.c_str(), path.c_str());
    }
    std::filesystem::remove(path);
}
BENCHMARK(SaveWrite5000_Fwrite)->Name("SaveWrite5000/fwrite")->Unit(benchmark::kMicrosecond);
} // namespace
