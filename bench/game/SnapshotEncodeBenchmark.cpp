// The suspended-run snapshot's capture and encoding on the main thread: a
// full run (60 upgrade records over the three collections, 100 run
// statistics, a floor of 30 room cards) filled through the contributors and
// encoded into the file's bytes, against building the same values as a
// JSON value and encoding it as CBOR with nlohmann-json.

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Tests/Support/Game/GameLibraryRuntime.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{
using Game::RunSnapshot;
using Nuvra::Vorpex::New;

// Times building and encoding one fixed run, once as the game's snapshot and once as a JSON value.
// The game side makes a snapshot, has the registered contributors fill it and encodes it; the
// other side writes the same numbers and ids out by hand. Start installs the contributors and
// Values supplies the shared id strings, both once per process. The formulas for the values stand
// in both places, so a change in a contributor has to be repeated in the JSON body or the two no
// longer encode the same data.
constexpr int kUpgrades = 60;
constexpr int kStatistics = 100;
constexpr int kRoomCards = 30;

// The run's values as the managers hold them, shared by both sides.
struct RunValues
{
    std::vector<std::string> upgradeIds;
    std::vector<std::string> statisticIds;
};
// The strings are built on the first call and live until the process ends, so the returned
// reference stays valid.
const RunValues& Values()
{
    static const RunValues values = [] {
        RunValues made;
        for (int i = 0; i < kUpgrades; ++i)
            made.upgradeIds.push_back("upgrade_" + std::to_string(i));
        for (int i = 0; i < kStatistics; ++i)
            made.statisticIds.push_back("run.statistic_" + std::to_string(i));
        return made;
    }();
    return values;
}

// Fills every block the way the managers do: copies of their lists.
struct BenchContributors final : Game::RunSnapshotContributors
{
    void WriteGameFlow(RunSnapshot* s) override
    {
        // These constants appear again in the JSON body. 812.25 is exact as a float, so it equals
        // the double used there.
        s->difficulty = 2;
        s->level = 5;
        s->stage = 1;
        s->elapsed = 812.25f;
    }
    void WritePlayer(RunSnapshot* s) override
    {
        s->characterIndex = 1;
        s->playerSavedValue = 64;
        s->carriedTokens = 3;
    }
    void WriteScore(RunSnapshot* s) override { s->score = 48210.0f; }
    void WriteUpgrades(RunSnapshot* s) override
    {
        const RunValues& values = Values();
        // The index spreads the records evenly, 20 to each of the kinds 2, 3 and 4. Record 4, for
        // example, goes to kind 3 with state 1, price 104, base price 94 and rarity 0.
        for (int i = 0; i < kUpgrades; ++i)
        {
            Game::UpgradeSaveRecord* record = New<Game::UpgradeSaveRecord>();
            record->sortKey = i;
            record->state = i % 3;
            record->price = 100 + i;
            record->basePrice = 90 + i;
            record->rarity = i % 4;
            s->GetUpgradeRecords(2 + i % 3)
                ->Set(Nuvra::Vorpex::NewString(values.upgradeIds[i].c_str(), values.upgradeIds[i].size()), record);
        }
        s->slotCode = 12;
        // Adds 0, 3, 6 and so on up to 21.
        for (int i = 0; i < 8; ++i)
            s->slotOwnedCodes->Add(i * 3);
    }
    void WriteProgress(RunSnapshot* s) override
    {
        const RunValues& values = Values();
        // Each of the four categories gets 25 entries, and the values run from 0 to 1683.
        for (int i = 0; i < kStatistics; ++i)
        {
            Game::RunStatEntry* stat = New<Game::RunStatEntry>();
            stat->category = i % 4;
            stat->statistic = Nuvra::Vorpex::NewString(values.statisticIds[i].c_str(), values.statisticIds[i].size());
            stat->value = i * 17;
            s->runStats->Add(stat);
        }
    }
    void WriteAchievements(RunSnapshot* s) override
    {
        for (int i = 0; i < 4; ++i)
            s->objectivePoints->Add(i * 100);
    }
    void WriteFloorCards(RunSnapshot* s) override
    {
        RunSnapshot::IntList* cards = New<RunSnapshot::IntList>();
        // Evaluated as (i * 7) % 31, so card 5 is 35 % 31 = 4. As 7 and 31 share no factor, the 30
        // cards all differ and stay within 0 to 30.
        for (int i = 0; i < kRoomCards; ++i)
            cards->Add(i * 7 % 31);
        s->SetCardList(cards);
    }
};
// Static, because its address is registered in Start and has to stay valid for every later fill.
BenchContributors s_Contributors;

void Start()
{
    // The initializer of a local static runs once, so both benchmarks can call Start and the setup
    // is still not repeated.
    static const bool started = [] {
        Game::Testing::StartGameLibraryRuntime();
        Game::SetRunSnapshotContributors(&s_Contributors);
        return true;
    }();
    (void)started;
}

void SnapshotEncode_Nuvra(benchmark::State& state)
{
    Start();
    size_t bytes = 0;
    for (auto _ : state)
    {
        // A new snapshot per round is needed because the contributors append to its lists; a
        // reused one would grow with each fill.
        RunSnapshot* snapshot = New<RunSnapshot>();
        RunSnapshot::Fill(snapshot);
        const std::vector<uint8_t> encoded = snapshot->Encode();
        // Kept outside the loop for the counter. Every round encodes the same values, so the last
        // size stands for all.
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    // Reported by both benchmarks under one name, so the encoded sizes can be compared beside the
    // times.
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SnapshotEncode_Nuvra)->Name("SnapshotEncode/Nuvra")->Unit(benchmark::kMicrosecond);

void SnapshotEncode_NlohmannCbor(benchmark::State& state)
{
    Start();
    const RunValues& values = Values();
    size_t bytes = 0;
    for (auto _ : state)
    {
        // Braces holding only pairs that start with a string become a JSON object.
        nlohmann::json run = {{"difficulty", 2}, {"level", 5},          {"stage", 1},
                              {"elapsed", 812.25}, {"characterIndex", 1}, {"playerSavedValue", 64},
                              {"carriedTokens", 3}, {"score", 48210.0},   {"slotCode", 12}};
        // Made objects explicitly, since the records are entered by id.
        nlohmann::json upgrades[3] = {nlohmann::json::object(), nlohmann::json::object(), nlohmann::json::object()};
        // Index i % 3 here matches kind 2 + i % 3 on the game side. The five numbers become an
        // array in the order sort key, state, price, base price, rarity.
        for (int i = 0; i < kUpgrades; ++i)
            upgrades[i % 3][values.upgradeIds[i]] = {i, i % 3, 100 + i, 90 + i, i % 4};
        // Moving hands the collection over without a deep copy, which would add to the measured
        // time.
        run["upgradesKind2"] = std::move(upgrades[0]);
        run["upgradesKind3"] = std::move(upgrades[1]);
        run["upgradesKind4"] = std::move(upgrades[2]);
        nlohmann::json owned = nlohmann::json::array();
        for (int i = 0; i < 8; ++i)
            owned.push_back(i * 3);
        run["slotOwnedCodes"] = std::move(owned);
        nlohmann::json stats = nlohmann::json::array();
        // Each entry is an object that repeats its three key names.
        for (int i = 0; i < kStatistics; ++i)
            stats.push_back({{"category", i % 4}, {"statistic", values.statisticIds[i]}, {"value", i * 17}});
        run["runStats"] = std::move(stats);
        // The same four values WriteAchievements adds as i * 100.
        run["objectivePoints"] = {0, 100, 200, 300};
        nlohmann::json cards = nlohmann::json::array();
        for (int i = 0; i < kRoomCards; ++i)
            cards.push_back(i * 7 % 31);
        run["cards"] = std::move(cards);
        // The tree is complete by now, and both its building and this encoding are timed, as
        // filling and encoding are on the game side.
        const std::vector<uint8_t> encoded = nlohmann::json::to_cbor(run);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SnapshotEncode_NlohmannCbor)->Name("SnapshotEncode/nlohmannCbor")->Unit(benchmark::kMicrosecond);
} // namespace
