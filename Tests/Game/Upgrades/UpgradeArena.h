#pragma once
// What the upgrade tests share: fake neighbours of the upgrades (price
// rows, queued entry and reward picks, notices, texts, item usage), a
// recording upgrade and a recording leveled upgrade whose hooks write the
// trace, builders for upgrades, collections and a manager, and the class
// registration that adds the two recording classes.

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Progression/Upgrades/ChargedBonusUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeNeighbours.h"
#include "Tests/Game/Progression/ProgressArena.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace Game
{
class Kind2UpgradeCollection;
class Kind3UpgradeCollection;
class UpgradeManager;
} // namespace Game

namespace Game::Testing
{
class RecordingUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(RecordingUpgrade, UpgradeEffect)
public:
    void OnAcquired(PlayerCharacter*) override;
    void OnUpdate(PlayerCharacter*) override;
    void Refresh(PlayerCharacter*) override;
    void OnRemoved(PlayerCharacter* owner) override;
};

// The charged bonus's slot with its update written to the trace.
class RecordingChargedBonus : public ChargedBonusUpgrade
{
    VORPEX_CLASS(RecordingChargedBonus, ChargedBonusUpgrade)
public:
    void OnUpdate(PlayerCharacter*) override;
};

class RecordingEntry : public LeveledUpgrade
{
    VORPEX_CLASS(RecordingEntry, LeveledUpgrade)
public:
    void Refresh() override;
};

void RegisterUpgradeTestClasses();

struct FakeUpgradeNeighbours : UpgradeNeighbours
{
    FakeUpgradeNeighbours() { m_Previous = SetUpgradeNeighbours(this); }
    ~FakeUpgradeNeighbours() override { SetUpgradeNeighbours(m_Previous); }
    FakeUpgradeNeighbours(const FakeUpgradeNeighbours&) = delete;
    FakeUpgradeNeighbours& operator=(const FakeUpgradeNeighbours&) = delete;

    bool GetPriceRow(int32_t rarity, bool kind3Table, int32_t& minimum, int32_t& maximum) override;
    int32_t PickEntryIndex() override;
    int32_t PickRewardLevel(int32_t) override { return m_RewardLevel; }
    int32_t GetModeTwoPrice(UpgradeEffect*, int32_t) override { return m_ModeTwoPrice; }
    void ShowUpgradeNotice(int32_t kind, System::String* id, bool a, bool b) override;
    void ShowUpgradeRemovedNotice(int32_t kind, System::String* id) override;
    bool HasText(System::String* key) override { return m_Texts.count(Utf8(key)) > 0; }
    void ReportItemUsage(System::String* name, int32_t level, int32_t value, int32_t kind) override;

    UpgradeNeighbours* m_Previous = nullptr;
    // Empty: no row; one row for both tables otherwise.
    std::vector<int32_t> m_Row = {12, 18};
    // Entry indices handed out in order; the last one repeats.
    std::deque<int32_t> m_EntryIndices;
    int32_t m_EntryDraws = 0;
    int32_t m_RewardLevel = 0;
    int32_t m_ModeTwoPrice = 99;
    std::set<std::string> m_Texts;
};

UpgradeEffect* MakeUpgrade(const char* id, int32_t rarity = 1, int32_t state = 1);
RecordingUpgrade* MakeRecording(const char* id, int32_t state = 1);
// Declared fields filled with ids "<prefix>01".."<prefix>24"; kind 2's
// unlisted field is "<prefix>X", kind 3's unlisted ones are left empty
// but for the charged bonus "<prefix>C".
Kind2UpgradeCollection* MakeKind2(const char* prefix);
Kind3UpgradeCollection* MakeKind3(const char* prefix);
// A manager object holding kind-3 and kind-2 collections and a slot table.
UpgradeManager* MakeManager(Kind3UpgradeCollection* kind3, Kind2UpgradeCollection* kind2);
LeveledUpgrade* MakeEntry(const char* id, int32_t level);
std::string Ids(System::Collections::Generic::List<UpgradeEffect*>* list);
} // namespace Game::Testing
