#pragma once
// What the upgrades reach of neighbours that are not built yet: the level
// data store's price rows and weighted picks, the UI's upgrade notices and
// leveled-upgrade display, the mode-2 price rule, the item pool's saved
// flags, the localisation table's key test and the analytics reporter's
// item usage. Each answers its null implementation until the neighbour (or
// a test's fake) installs itself.

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class LeveledUpgrade;
class RunSnapshot;
class UpgradeEffect;

class UpgradeNeighbours
{
public:
    virtual ~UpgradeNeighbours() = default;
    // The rarity's (minimum, maximum) price; false for a row that is not
    // there (too short). Character kind 3 has its own table.
    virtual bool GetPriceRow(int32_t rarity, bool kind3Table, int32_t& minimum, int32_t& maximum);
    // Weighted indices: a reward level (0-based) for the current level, and
    // a slot-table entry.
    virtual int32_t PickRewardLevel(int32_t) { return 0; }
    virtual int32_t PickEntryIndex() { return 0; }
    virtual int32_t GetModeTwoPrice(UpgradeEffect*, int32_t storedPrice) { return storedPrice; }
    virtual void ShowUpgradeNotice(int32_t, System::String*, bool, bool) {}
    virtual void ShowUpgradeRemovedNotice(int32_t, System::String*) {}
    // The HUD, the player's value and the counter widget after a selection.
    virtual void ShowLeveledUpgrade(LeveledUpgrade*) {}
    virtual void RefreshLeveledValue() {}
    // Game mode 2's leveled-upgrade panel, found, re-activated and refreshed.
    virtual void RefreshModeTwoPanel() {}
    // The HUD's leveled-upgrade display after an override ended.
    virtual void RefreshLeveledDisplay() {}
    virtual void SavePoolFlags(RunSnapshot*) {}
    virtual void RestorePoolFlags(RunSnapshot*) {}
    virtual bool HasText(System::String*) { return false; }
    // The balance settings' inputs: the input settings' count choice and
    // the flag of the flow controller's current run record.
    virtual bool UsesCountA() { return false; }
    virtual bool IsRunRecordFlagSet() { return false; }
    // kind 1: (name, value); kind 0: (name, level, value).
    virtual void ReportItemUsage(System::String*, int32_t, int32_t, int32_t) {}
};
UpgradeNeighbours& GetUpgradeNeighbours();
UpgradeNeighbours* SetUpgradeNeighbours(UpgradeNeighbours* services);
} // namespace Game
