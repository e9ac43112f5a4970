// Writes the snapshot target's seeds with the snapshot's own writer: an
// empty record, and one with every block filled (upgrades of each kind, the
// pool's flags, statistics, objective slots and a card list).
//
//   nuvra_fuzz_snapshot_seeds <folder>      // writes <folder>/snapshot-file/*.snapshot

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Tests/Support/Game/GameLibraryRuntime.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// The lists, maps and objective slot filled here are used without being created, so a new
// RunSnapshot must already hold them.
Game::RunSnapshot* Filled()
{
    Game::RunSnapshot* snapshot = New<Game::RunSnapshot>();
    snapshot->difficulty = 2;
    snapshot->level = 4;
    snapshot->betweenFloors = true;
    snapshot->elapsed = 321.5f;
    snapshot->characterIndex = 1;
    snapshot->playerSavedValue = 55;
    snapshot->score = 1200.0f;
    // Kinds 2 and 4 get a record keyed "dash"; kind 3 gets a key containing double quotes, so the
    // seed also covers text with quotes in it.
    for (int32_t kind = 2; kind <= 4; ++kind)
    {
        Game::UpgradeSaveRecord* record = New<Game::UpgradeSaveRecord>();
        record->sortKey = kind;
        record->price = 100;
        snapshot->GetUpgradeRecords(kind)->Set(NewString(kind == 3 ? "shield \"plus\"" : "dash"), record);
    }
    (*snapshot->poolFlags)[2] = 1;
    snapshot->slotOwnedCodes->Add(3);
    snapshot->slotTexts->Add(NewString("slot"));
    Game::RunStatEntry* stat = New<Game::RunStatEntry>();
    stat->statistic = NewString("kills");
    stat->value = 9;
    snapshot->runStats->Add(stat);
    snapshot->completedObjectives->Add(12);
    snapshot->objectivePoints->Add(40);
    snapshot->objectiveSlot0->completion = 0.5;
    // The key 12 is the same objective number added to completedObjectives above.
    snapshot->objectiveOffered->Set(12, true);
    Game::RunSnapshot::IntList* cards = New<Game::RunSnapshot::IntList>();
    cards->Add(5);
    cards->Add(1);
    // Both cards are added first, so the list is complete when the snapshot receives it.
    snapshot->SetCardList(cards);
    return snapshot;
}
} // namespace

// Exits with 2 for wrong arguments, 1 when fewer than two files were written and 0 when both were.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: nuvra_fuzz_snapshot_seeds <folder>\n");
        return 2;
    }
    // Both runtimes must be up before the first New below, as the snapshots and their strings are
    // managed objects.
    Nuvra::RuntimeInitialize(1, argv);
    Game::Testing::StartGameLibraryRuntime();
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "snapshot-file";
    std::error_code error;
    // The error code keeps this call from throwing. If the folder cannot be made, the files fail
    // to open and the count shows it.
    std::filesystem::create_directories(folder, error);
    int count = 0;
    // Both snapshots are built, empty one first, before the loop body runs; with no failures they
    // become snapshot-0 and snapshot-1.
    for (Game::RunSnapshot* snapshot : {New<Game::RunSnapshot>(), Filled()})
    {
        const std::vector<uint8_t> bytes = snapshot->Encode();
        std::ofstream file(folder / ("snapshot-" + std::to_string(count) + ".snapshot"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A file that failed leaves the count as it was, so the next snapshot takes the same
        // number.
        count += file ? 1 : 0;
    }
    std::printf("nuvra_fuzz_snapshot_seeds: %d snapshots in %s\n", count, folder.c_str());
    Game::Testing::StopGameLibraryRuntime();
    return count == 2 ? 0 : 1;
}
