// One add to a progress statistic, the call gameplay makes on every hit,
// kill and pickup: a statistic held in the run and the floor categories
// with three goals watching it, and an id held nowhere, against
// incrementing an std::unordered_map<std::string, int> entry with the same
// keys.

#include "bench/game/ScriptComponentRuntime.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/Stats/StatReference.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Support/Game/GameLibraryRuntime.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

namespace
{
using Game::ProgressTracker;
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

constexpr const char* kHeld = "kills";
constexpr const char* kNowhere = "neverDefined";

// Held in static data, where the collector sees them.
ProgressTracker* s_Tracker = nullptr;
System::String* s_HeldId = nullptr;
System::String* s_NowhereId = nullptr;

void Prepare()
{
    if (s_Tracker != nullptr)
        return;
    Bench::StartScriptComponentRuntime();
    // The game's service: goals read their statistics from the tracker.
    Game::SaveStore::InstallService();
    s_Tracker = NuvraEngine::GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    if (ProgressTracker::get_Instance() != s_Tracker)
        s_Tracker->Awake();
    Game::ProgressStatDefinition* kills = New<Game::ProgressStatDefinition>();
    kills->id = NewString(kHeld);
    kills->run = true;
    kills->floor = true;
    s_Tracker->definitions->Add(kills);
    for (int goal = 0; goal < 3; ++goal)
    {
        // Tracked, on the run's statistic, with a target it never reaches.
        Game::ProgressGoal* watching = New<Game::ProgressGoal>();
        watching->Id = goal + 1;
        watching->Category = 1;
        watching->Tracking = true;
        Game::StatReference* reference = New<Game::StatReference>();
        reference->id = NewString(kHeld);
        reference->variant = NewString("");
        reference->target = 1 << 30;
        watching->Conditions->Add(reference);
        s_Tracker->objectives->Add(watching);
    }
    s_Tracker->ResetCategory(1);
    s_Tracker->ResetCategory(3);
    s_HeldId = NewString(kHeld);
    s_NowhereId = NewString(kNowhere);
}

void BM_AddToStat_TwoCategoriesThreeGoals(benchmark::State& state)
{
    Prepare();
    for (auto _ : state)
        ProgressTracker::AddToStat(s_HeldId, 1);
    benchmark::DoNotOptimize(ProgressTracker::GetStatValue(s_HeldId, 1, -1));
}
BENCHMARK(BM_AddToStat_TwoCategoriesThreeGoals)->Name("AddToStatWatched/Nuvra");

void BM_AddToStat_HeldNowhere(benchmark::State& state)
{
    Prepare();
    for (auto _ : state)
        ProgressTracker::AddToStat(s_NowhereId, 1);
}
BENCHMARK(BM_AddToStat_HeldNowhere)->Name("AddToStatUnknown/Nuvra");

void BM_Reference_UnorderedMapIncrement(benchmark::State& state)
{
    std::unordered_map<std::string, int> counts{{kHeld, 0}};
    const std::string key = kHeld;
    for (auto _ : state)
    {
        counts[key] += 1;
        benchmark::DoNotOptimize(counts);
    }
}
BENCHMARK(BM_Reference_UnorderedMapIncrement)->Name("AddToStatWatched/unorderedMap");

void BM_Reference_UnorderedMapIncrementNewKey(benchmark::State& state)
{
    // The same map with the held key, incremented under the unheld one (an
    // entry made once, then incremented).
    std::unordered_map<std::string, int> counts{{kHeld, 0}};
    const std::string key = kNowhere;
    for (auto _ : state)
    {
        counts[key] += 1;
        benchmark::DoNotOptimize(counts);
    }
}
BENCHMARK(BM_Reference_UnorderedMapIncrementNewKey)->Name("AddToStatUnknown/unorderedMap");
} // namespace
