// The tuning lookups enemy and combat code makes every frame: a
// per-difficulty float over a three-entry list (the flow controller asked
// per entry), against indexing a plain array of three floats; and a turn
// table's roll, against an std::unordered_map<std::string, float> lookup of
// the same key. Each reports the managed bytes it allocated per call,
// which must stay 0.

#include "bench/game/ScriptComponentRuntime.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/World/Random/RandomSlotTable.h"
#include "Game/World/Tuning/DifficultyTables.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Support/Game/GameLibraryRuntime.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <gc/gc.h>

#include <string>
#include <unordered_map>

namespace
{
using Nuvra::Vorpex::NewString;

constexpr const char* kGroup = "attacks";

// Held in static data, where the collector sees them.
Game::DifficultyFloatList* s_Speeds = nullptr;
Game::RandomSlotTable* s_Turns = nullptr;
System::String* s_Group = nullptr;

void Prepare()
{
    if (s_Speeds != nullptr)
        return;
    Bench::StartScriptComponentRuntime();
    // The controller's managed side is all a lookup reads: its difficulty
    // and game mode.
    Game::GameFlowController* flow = Nuvra::Vorpex::New<Game::GameFlowController>();
    Game::GameFlowController::Instance = flow;
    // Hard: the lookup walks all three entries.
    flow->set_GameMode(0);
    flow->set_Difficulty(2);
    s_Speeds = Game::DifficultyTables::CreateFloatEntries(4.0f);
    (*s_Speeds)[2]->value = 6.0f;
    s_Turns = Game::RandomSlotTable::New();
    s_Group = NewString(kGroup);
    s_Turns->AddSlot(s_Group, 1.0f);
    s_Turns->AddSlot(s_Group, 2.0f);
    s_Turns->GetRoll(s_Group);
}

template <class Body>
void Measure(benchmark::State& state, Body body)
{
    const size_t before = GC_get_total_bytes();
    for (auto _ : state)
        body();
    const size_t allocated = GC_get_total_bytes() - before;
    state.counters["managedBytesPerCall"] =
        state.iterations() > 0 ? static_cast<double>(allocated) / static_cast<double>(state.iterations()) : 0.0;
}

void BM_DifficultyFloat(benchmark::State& state)
{
    Prepare();
    Measure(state, [] { benchmark::DoNotOptimize(Game::DifficultyTables::GetFloat(s_Speeds, 1.0f)); });
}
BENCHMARK(BM_DifficultyFloat)->Name("DifficultyFloat/Nuvra");

void BM_Reference_PlainArray(benchmark::State& state)
{
    float speeds[3] = {4.0f, 4.0f, 6.0f};
    int32_t difficulty = 2;
    benchmark::DoNotOptimize(speeds);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(difficulty);
        benchmark::DoNotOptimize(speeds[difficulty]);
    }
}
BENCHMARK(BM_Reference_PlainArray)->Name("DifficultyFloat/PlainArray");

void BM_SlotRoll(benchmark::State& state)
{
    Prepare();
    Measure(state, [] { benchmark::DoNotOptimize(s_Turns->GetRoll(s_Group)); });
}
BENCHMARK(BM_SlotRoll)->Name("SlotRoll/Nuvra");

void BM_Reference_UnorderedMapLookup(benchmark::State& state)
{
    std::unordered_map<std::string, float> rolls{{kGroup, 1.5f}, {"moves", 0.5f}};
    const std::string key = kGroup;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(key);
        benchmark::DoNotOptimize(rolls.find(key)->second);
    }
}
BENCHMARK(BM_Reference_UnorderedMapLookup)->Name("SlotRoll/unorderedMap");
} // namespace

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"PlainArray", "unorderedMap"});
}
