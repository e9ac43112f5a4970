// The asset catalogues' look-ups, each case against a std::unordered_map
// from the lowered key (or, for the folder scan, a prefix scan over a vector
// of lowered keys), on the same keys and queries:
//   PathLookup/ResourceManager   GetPathRange of a mixed-case query
//   PathLookup/HashMap           lowering the query, then find
//   BuiltinLookup/Registry       GetResourceInstanceID by name and class
//   BuiltinLookup/HashMap        find of name and class in a hash map
//   FolderScan/LoadAll           LoadAll of a folder holding 1% of the keys
//   FolderScan/PrefixScan        the same prefix test over a vector of keys

#include "Runtime/Assets/BuiltinResourceRegistry.h"
#include "Runtime/Assets/RegisterAssetsClasses.h"
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int kKeyCount = 10000;
constexpr int kFolders = 100; // each folder holds 1% of the keys

ResourceManager* g_Resources = nullptr;
std::vector<std::string> g_Queries;     // mixed case, one per key
std::vector<std::string> g_LoweredKeys; // as stored
std::unordered_map<std::string, int32_t> g_ByLoweredKey;

std::string Key(int i)
{
    return "assets/folder" + std::to_string(i % kFolders) + "/item" + std::to_string(i) + ".prefab";
}

std::string Lowered(std::string text)
{
    for (char& c : text)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

void SetUpCatalogue()
{
    g_Resources = static_cast<ResourceManager*>(
        ProduceObject(ClassIDs::ResourceManager, 0, kMemBaseObject, kCreateObjectDefault));
    for (int i = 0; i < kKeyCount; ++i)
    {
        const std::string key = Key(i);
        g_Resources->AddResource(key.c_str(), nullptr);
        g_LoweredKeys.push_back(key);
        g_ByLoweredKey.emplace(key, i);
        std::string query = key;
        query[0] = 'A';
        query[7] = 'F';
        g_Queries.push_back(query);
    }
}

void PathLookup_ResourceManager(benchmark::State& state)
{
    size_t next = 0;
    for (auto _ : state)
    {
        const ResourceManager::Range range = g_Resources->GetPathRange(g_Queries[next].c_str());
        benchmark::DoNotOptimize(range);
        next = (next + 7919) % g_Queries.size();
    }
}

void PathLookup_HashMap(benchmark::State& state)
{
    size_t next = 0;
    for (auto _ : state)
    {
        const auto found = g_ByLoweredKey.find(Lowered(g_Queries[next]));
        benchmark::DoNotOptimize(found);
        next = (next + 7919) % g_Queries.size();
    }
}

void BuiltinLookup_Registry(benchmark::State& state)
{
    BuiltinResourceRegistry registry;
    registry.RegisterBuiltinResources();
    size_t count = 0;
    const BuiltinResourceRow* rows = GetBuiltinResourceTable(count);
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(registry.GetResourceInstanceID(rows[next].m_ClassID, rows[next].m_Name));
        next = (next + 13) % count;
    }
}

void BuiltinLookup_HashMap(benchmark::State& state)
{
    size_t count = 0;
    const BuiltinResourceRow* rows = GetBuiltinResourceTable(count);
    std::unordered_map<std::string, int32_t> byName;
    for (size_t i = 0; i < count; ++i)
        byName.emplace(std::string(rows[i].m_Name) + '\0' + std::to_string(rows[i].m_ClassID), int32_t(i));
    size_t next = 0;
    for (auto _ : state)
    {
        const auto found = byName.find(std::string(rows[next].m_Name) + '\0' + std::to_string(rows[next].m_ClassID));
        benchmark::DoNotOptimize(found);
        next = (next + 13) % count;
    }
}

// Accepts every asset; the catalogue's entries hold no asset, so the scan
// itself is what is measured.
class AnyAsset final : public ResourceTypeFilter
{
public:
    Object* Accept(Object& asset) override { return &asset; }
};

void FolderScan_LoadAll(benchmark::State& state)
{
    AnyAsset filter;
    dynamic_array<int32_t> found(kMemTempAlloc);
    for (auto _ : state)
    {
        found.clear();
        g_Resources->LoadAll("Assets/Folder42", filter, found);
        benchmark::DoNotOptimize(found.data());
    }
}

void FolderScan_PrefixScan(benchmark::State& state)
{
    std::vector<int32_t> found;
    for (auto _ : state)
    {
        found.clear();
        const std::string folder = Lowered("Assets/Folder42") + "/";
        for (size_t i = 0; i < g_LoweredKeys.size(); ++i)
        {
            if (g_LoweredKeys[i].compare(0, folder.size(), folder) == 0)
                found.push_back(int32_t(i));
        }
        benchmark::DoNotOptimize(found.data());
    }
}

BENCHMARK(PathLookup_ResourceManager)->Name("PathLookup/ResourceManager");
BENCHMARK(PathLookup_HashMap)->Name("PathLookup/HashMap");
BENCHMARK(BuiltinLookup_Registry)->Name("BuiltinLookup/Registry");
BENCHMARK(BuiltinLookup_HashMap)->Name("BuiltinLookup/HashMap");
BENCHMARK(FolderScan_LoadAll)->Name("FolderScan/LoadAll");
BENCHMARK(FolderScan_PrefixScan)->Name("FolderScan/PrefixScan");
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    using namespace Nuvra;
    RuntimeInitialize(argc, argv);
    RegisterEngineClasses();
    RegisterAssetsClasses();
    GetClassRegistry().InitializeClasses();
    InitializeManagerTableClassIDs();
    CreatePersistentManager();
    SetUpCatalogue();
    return RunBenchmarksWithRatios(argc, argv, {"HashMap", "PrefixScan"});
}
