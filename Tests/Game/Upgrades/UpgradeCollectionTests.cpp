// The upgrade collections and the manager in the running engine: the
// placeholder rarity pools of 20 and 6 upgrades, an owned upgrade brought
// back from a snapshot, GetAt and its fixed list, look-ups by kind,
// acquiring unknown and owned upgrades, stripping and re-acquiring, and
// the lists and picks of kinds 2 and 3.

#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"

#include <map>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using NuvraEngine::Random;
using UpgradeList = UpgradeCollection::UpgradeList;

class UpgradeCollectionTests : public CoreArenaTest
{
};

// The first seed whose first `count` draws from {2, 3} are all `value`.
int32_t SeedDrawing(int32_t value, int32_t count)
{
    for (int32_t seed = 1;; ++seed)
    {
        Random::set_seed(seed);
        int32_t hits = 0;
        while (hits < count && Random::Range(2, 4) == value)
            ++hits;
        if (hits == count)
            return seed;
    }
}

std::string Rarities(UpgradeList* list)
{
    std::string text;
    for (int32_t index = 0; index < list->GetCount(); ++index)
        text += std::to_string((*list)[index]->rarity);
    return text;
}

// n upgrades; the first `placeholders` hold rarity 6 (the first pass of
// base 2, whose results no later pass touches), the rest rarity 1.
UpgradeList* Placeholders(int32_t count, int32_t placeholders)
{
    UpgradeList* list = New<UpgradeList>();
    for (int32_t index = 0; index < count; ++index)
        list->Add(MakeUpgrade(("u" + std::to_string(index)).c_str(), index < placeholders ? 6 : 1));
    return list;
}

void RarityPools(GameArena&)
{
    ProgressWorld world;
    // 20 upgrades: rarity 2 pool 5, rarity 3 pool 3.
    UpgradeList* threes = Placeholders(20, 4);
    Random::set_seed(SeedDrawing(3, 4));
    UpgradeCollection::RandomizeRarities(threes, 2);
    Trace("20, four draws of 3: %s", Rarities(threes).substr(0, 4).c_str());
    UpgradeList* twos = Placeholders(20, 6);
    Random::set_seed(SeedDrawing(2, 6));
    UpgradeCollection::RandomizeRarities(twos, 2);
    Trace("20, six draws of 2: %s", Rarities(twos).substr(0, 6).c_str());

    // 6 upgrades: rarity 2 pool -2. Three 3s while the rarity-3 pool lasts,
    // then each draw gives the other rarity.
    for (const int32_t seed : {11, 12, 13})
    {
        Random::set_seed(seed);
        std::string expected = "333";
        for (int32_t draw = 0; draw < 6; ++draw)
        {
            const int32_t drawn = Random::Range(2, 4);
            if (draw >= 3)
                expected += std::to_string(5 - drawn);
        }
        UpgradeList* six = Placeholders(6, 6);
        Random::set_seed(seed);
        UpgradeCollection::RandomizeRarities(six, 2);
        Trace("6, seed %d: %s, the rule gives %s", seed, Rarities(six).c_str(), expected.c_str());
    }

    // Base 2 replaces 6 and 5 and leaves 4 and 3 alone; the second pass
    // takes the open pools (2 and 3 here, never the empty rarity 1 unless
    // all eleven draws miss).
    UpgradeList* mixed = Placeholders(20, 0);
    (*mixed)[0]->rarity = 5;
    (*mixed)[1]->rarity = 5;
    (*mixed)[2]->rarity = 4;
    (*mixed)[3]->rarity = 3;
    Random::set_seed(5);
    UpgradeCollection::RandomizeRarities(mixed, 2);
    const std::string result = Rarities(mixed).substr(0, 4);
    Trace("base 2: second pass gave 2 or 3: %d, 4 and 3 kept %s", result[0] >= '2' && result[1] >= '2',
          result.substr(2).c_str());
    // Base 0's second pass also takes what its first pass set to 3.
    UpgradeList* chained = New<UpgradeList>();
    for (int32_t index = 0; index < 20; ++index)
        chained->Add(MakeUpgrade("c", index < 2 ? 4 : 1));
    Random::set_seed(SeedDrawing(3, 2));
    Random::Range(2, 4);
    Random::Range(2, 4);
    const int32_t third = Random::Range(1, 4);
    Random::set_seed(SeedDrawing(3, 2));
    UpgradeCollection::RandomizeRarities(chained, 0);
    Trace("base 0, two draws of 3 then %d: first %d", third, (*chained)[0]->rarity);
}

TEST_F(UpgradeCollectionTests, PlaceholderRaritiesDrawFromPoolsSizedByTheList)
{
    const ArenaRun run = Run(&RarityPools, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 7u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "0 20, four draws of 3: 3332");
    EXPECT_EQ(run.m_Trace[1], "0 20, six draws of 2: 222223");
    for (int32_t line = 2; line < 5; ++line)
    {
        const std::string& text = run.m_Trace[line];
        const size_t colon = text.find(": ");
        const size_t comma = text.find(", the rule gives ");
        EXPECT_EQ(text.substr(colon + 2, comma - colon - 2), text.substr(comma + 17)) << text;
    }
    EXPECT_EQ(run.m_Trace[5], "0 base 2: second pass gave 2 or 3: 1, 4 and 3 kept 43");
    // The first placeholder's second-pass draw is the third draw overall
    // (its value is the rarity when that pool is open).
    const std::string& chained = run.m_Trace[6];
    EXPECT_EQ(chained.substr(chained.find(" then ") + 6, 1), chained.substr(chained.size() - 1)) << chained;
}

ProgressTracker* OwnedCountTracker()
{
    ProgressTracker* tracker = NuvraEngine::GameObject::New(S("Progress"))->AddComponent<ProgressTracker>();
    tracker->definitions->Add(Definition(UpgradeManager::kOwnedCountStat, kRun));
    tracker->Load();
    tracker->ResetCategory(1);
    return tracker;
}

int32_t OwnedStat() { return ProgressTracker::GetStatValue(S(UpgradeManager::kOwnedCountStat), 1, -1); }

void AcquireRemoveStrip(GameArena&)
{
    ProgressWorld world;
    FakeUpgradeNeighbours fake;
    OwnedCountTracker();
    Kind3UpgradeCollection* kind3 = MakeKind3("p");
    RecordingUpgrade* first = MakeRecording("first");
    RecordingUpgrade* second = MakeRecording("second");
    kind3->upgrade01 = first;
    kind3->upgrade02 = second;
    UpgradeManager* manager = MakeManager(kind3, MakeKind2("k"));
    ProgressTracker::SetStat(S(UpgradeManager::kOwnedCountStat), 7, 0);
    kind3->StripOwned();
    Trace("empty strip: owned stat %d, stripped %d", OwnedStat(), kind3->get_Stripped()->GetCount());

    kind3->Acquire(MakeUpgrade("stranger"), false, false);
    kind3->Acquire(nullptr, false, false);
    Trace("unknown: owned %d", kind3->get_Owned() != nullptr ? kind3->get_Owned()->GetCount() : 0);
    kind3->Acquire(first, true, false);
    first->granted = true;
    kind3->Acquire(second, false, false);
    second->state = 1;
    kind3->Acquire(second, false, false);
    Trace("owned again: state %d, owned %s, stat %d", second->state, Ids(kind3->get_Owned()).c_str(), OwnedStat());
    manager->kind2Upgrades->AcquireById(S("k01"));
    Trace("kind 2 by id: stat %d", OwnedStat());

    Trace("strip");
    manager->StripAllOwned();
    Trace("stripped %s, states %d %d, stat %d", Ids(kind3->get_Stripped()).c_str(), first->state, second->state,
          OwnedStat());
    Trace("re-acquire");
    kind3->ReacquireStripped();
    Trace("owned %s, stat %d", Ids(kind3->get_Owned()).c_str(), OwnedStat());
    kind3->Tick();
    kind3->Remove(second);
    kind3->Remove(second);
    kind3->Remove(MakeUpgrade("stranger"));
    kind3->Remove(nullptr);
    Trace("after removes: second state %d, owned %s, stat %d", second->state, Ids(kind3->get_Owned()).c_str(),
          OwnedStat());
}

TEST_F(UpgradeCollectionTests, AcquiringRemovingStrippingAndReacquiringKeepHooksNoticesAndTheCount)
{
    const ArenaRun run = Run(&AcquireRemoveStrip, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 empty strip: owned stat 0, stripped 0",
        "0 unknown: owned 0",
        "0 first acquired",
        "0 notice kind 3 first 1 0",
        "0 second acquired",
        "0 notice kind 3 second 0 0",
        "0 owned again: state 3, owned first second, stat 2",
        "0 notice kind 2 k01 0 0",
        "0 kind 2 by id: stat 3",
        "0 strip",
        "0 first removed",
        "0 first refresh state 1",
        "0 second removed",
        "0 second refresh state 1",
        "0 stripped first second, states 1 1, stat 0",
        "0 re-acquire",
        "0 first acquired",
        "0 notice kind 3 first 0 1",
        "0 second acquired",
        "0 notice kind 3 second 0 0",
        "0 owned first second, stat 2",
        "0 first update",
        "0 second update",
        "0 second removed",
        "0 second refresh state 1",
        "0 removed notice kind 3 second",
        "0 after removes: second state 1, owned first, stat 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // Warnings do not reach the arena's log; the one error does.
    const std::vector<std::string> log = {"0 error Upgrades: cannot remove a missing upgrade"};
    EXPECT_EQ(ScenarioLog(run), log);
}
} // namespace
} // namespace Game::Testing
