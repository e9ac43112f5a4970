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
#include "Game/Progression/Upgrades/Kinds/CharacterKindUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/DiscountRelic.h"
#include "Game/Progression/Upgrades/Kinds/HealthUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"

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
    // There is no upper limit; the loop ends when a seed fits. Each draw has two outcomes, so
    // about one seed in 16 fits four draws and one in 64 fits six.
    for (int32_t seed = 1;; ++seed)
    {
        // Leaves the generator moved on by the trial draws, so callers must set the returned seed
        // again before running the code under test.
        Random::set_seed(seed);
        int32_t hits = 0;
        // Range leaves out its upper bound, so these draws give 2 or 3. The count is tested first,
        // so no extra draw is made after the last hit.
        while (hits < count && Random::Range(2, 4) == value)
            ++hits;
        if (hits == count)
            return seed;
    }
}

// One character per upgrade makes string positions equal list indices, which the substr calls in
// the scenarios rely on. That holds only for rarities 0 to 9 and for lists without empty slots.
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

// The kind-3 records a test content manager (a Resources document) fills
// in, in the collection's list order; the fields it leaves out load as
// empty records without an id.
UpgradeList* ContentRecords(const char* path)
{
    // Reads the loaded prefab itself without making an instance of it. The list returned holds the
    // prefab's own records, so changes to their rarities last until they are written back.
    NuvraEngine::GameObject* prefab = NuvraEngine::Resources::Load<NuvraEngine::GameObject>(S(path));
    UpgradeManager* manager = prefab != nullptr ? prefab->GetComponent<UpgradeManager>() : nullptr;
    UpgradeList* records = New<UpgradeList>();
    // Missing content yields an empty list, which the trace then reports as 0 records.
    if (manager == nullptr || manager->kind3Upgrades == nullptr)
        return records;
    UpgradeList* all = manager->kind3Upgrades->GetAllUpgrades();
    for (int32_t index = 0; index < all->GetCount(); ++index)
        if ((*all)[index] != nullptr && !Utf8((*all)[index]->id).empty())
            records->Add((*all)[index]);
    return records;
}

// Undoes Rarities: the digit at each index becomes that upgrade's rarity. The string must be at
// least as long as the list.
void SetRarities(UpgradeList* list, const std::string& rarities)
{
    for (int32_t index = 0; index < list->GetCount(); ++index)
        (*list)[index]->rarity = rarities[static_cast<size_t>(index)] - '0';
}

void RarityPools(GameArena&)
{
    ProgressWorld world;
    // 20 upgrades: rarity 2 pool 5, rarity 3 pool 3. The content's first
    // six records are placeholders of the base-2 first pass.
    UpgradeList* twenty = ContentRecords("Upgrades/Rarities20");
    const std::string twentyRarities = Rarities(twenty);
    Trace("content: %d records, %s", twenty->GetCount(), twentyRarities.c_str());
    // All four draws ask for rarity 3, but its pool holds three. The fourth upgrade therefore
    // falls over to 2, giving 3332.
    Random::set_seed(SeedDrawing(3, 4));
    UpgradeCollection::RandomizeRarities(twenty, 2);
    Trace("20, four draws of 3: %s", Rarities(twenty).substr(0, 4).c_str());
    // The first run overwrote the placeholders in place. Without this the second run would find no
    // 6 left to replace.
    SetRarities(twenty, twentyRarities);
    // The mirror case: five draws of 2 use up the pool of 5, and the sixth becomes 3, giving
    // 222223.
    Random::set_seed(SeedDrawing(2, 6));
    UpgradeCollection::RandomizeRarities(twenty, 2);
    Trace("20, six draws of 2: %s", Rarities(twenty).substr(0, 6).c_str());

    // 6 upgrades: rarity 2 pool -2. Three 3s while the rarity-3 pool lasts,
    // then each draw gives the other rarity.
    UpgradeList* six = ContentRecords("Upgrades/Rarities6");
    const std::string sixRarities = Rarities(six);
    Trace("content: %d records, %s", six->GetCount(), sixRarities.c_str());
    for (const int32_t seed : {11, 12, 13})
    {
        Random::set_seed(seed);
        // The rarity-2 pool is closed from the start, so the first three upgrades become 3
        // whatever is drawn.
        std::string expected = "333";
        for (int32_t draw = 0; draw < 6; ++draw)
        {
            // Drawn for the first three upgrades too, although their values go unused, so that
            // this replay stays in step with the draws of the code under test.
            const int32_t drawn = Random::Range(2, 4);
            // With both pools used up, a drawn 2 gives 3 and a drawn 3 gives 2, which is 5 minus
            // the draw.
            if (draw >= 3)
                expected += std::to_string(5 - drawn);
        }
        SetRarities(six, sixRarities);
        // Seeds again so that RandomizeRarities meets the very draws from which the expected text
        // was worked out.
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
    // Two placeholders of rarity 4 take one first-pass draw each, so the second pass starts with
    // the third draw overall.
    for (int32_t index = 0; index < 20; ++index)
        chained->Add(MakeUpgrade("c", index < 2 ? 4 : 1));
    Random::set_seed(SeedDrawing(3, 2));
    // Skips the two first-pass draws, so that the next one, from 1 to 3, is the draw the second
    // pass uses for the first upgrade.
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
    // Stops the test here on a wrong count, since the checks below index the trace directly.
    ASSERT_EQ(run.m_Trace.size(), 9u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "0 content: 20 records, 66666611111111111111");
    EXPECT_EQ(run.m_Trace[1], "0 20, four draws of 3: 3332");
    EXPECT_EQ(run.m_Trace[2], "0 20, six draws of 2: 222223");
    EXPECT_EQ(run.m_Trace[3], "0 content: 6 records, 666666");
    for (int32_t line = 4; line < 7; ++line)
    {
        const std::string& text = run.m_Trace[line];
        const size_t colon = text.find(": ");
        const size_t comma = text.find(", the rule gives ");
        // Compares the two halves of one line: the digits between ": " and the comma against those
        // after ", the rule gives ", which is 17 characters long.
        EXPECT_EQ(text.substr(colon + 2, comma - colon - 2), text.substr(comma + 17)) << text;
    }
    EXPECT_EQ(run.m_Trace[7], "0 base 2: second pass gave 2 or 3: 1, 4 and 3 kept 43");
    // The first placeholder's second-pass draw is the third draw overall
    // (its value is the rarity when that pool is open).
    const std::string& chained = run.m_Trace[8];
    // Takes the digit after " then ", the third draw, and the last character of the line, the
    // resulting rarity. Both are single digits, so one character each is enough.
    EXPECT_EQ(chained.substr(chained.find(" then ") + 6, 1), chained.substr(chained.size() - 1)) << chained;
}

// Without this tracker and its one definition the scenario would have no owned-count stat to read.
// The definition is added before Load and ResetCategory run.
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
    // Installs itself as the upgrades' neighbours on construction and puts the previous ones back
    // when the scenario ends, so it must be in place before the first notice.
    FakeUpgradeNeighbours fake;
    OwnedCountTracker();
    Kind3UpgradeCollection* kind3 = MakeKind3("p");
    RecordingUpgrade* first = MakeRecording("first");
    RecordingUpgrade* second = MakeRecording("second");
    kind3->upgrade01 = first;
    kind3->upgrade02 = second;
    UpgradeManager* manager = MakeManager(kind3, MakeKind2("k"));
    // A false count of 7 is planted so that the 0 in the trace proves a strip with nothing owned
    // still writes the stat.
    ProgressTracker::SetStat(S(UpgradeManager::kOwnedCountStat), 7, 0);
    kind3->StripOwned();
    Trace("empty strip: owned stat %d, stripped %d", OwnedStat(), kind3->get_Stripped()->GetCount());

    // An upgrade that is not in the collection and a null are both turned away: no hook, no
    // notice, nothing owned.
    kind3->Acquire(MakeUpgrade("stranger"), false, false);
    kind3->Acquire(nullptr, false, false);
    Trace("unknown: owned %d", kind3->get_Owned() != nullptr ? kind3->get_Owned()->GetCount() : 0);
    kind3->Acquire(first, true, false);
    // Set by hand after acquiring. It comes back later as the second notice flag: re-acquiring
    // gives "first 0 1" but "second 0 0".
    first->granted = true;
    kind3->Acquire(second, false, false);
    // Makes an owned upgrade look available. Acquiring it again only puts the state back to 3: the
    // hook and the notice do not repeat, and the stat stays at 2.
    second->state = 1;
    kind3->Acquire(second, false, false);
    Trace("owned again: state %d, owned %s, stat %d", second->state, Ids(kind3->get_Owned()).c_str(), OwnedStat());
    // The stat spans the collections, so this kind-2 upgrade raises it from 2 to 3. A plain
    // upgrade is used, hence a notice but no hook line.
    manager->kind2Upgrades->AcquireById(S("k01"));
    Trace("kind 2 by id: stat %d", OwnedStat());

    Trace("strip");
    // Strips both kinds, which takes the stat to 0. Each recording upgrade gets its removed hook
    // and then a refresh in state 1, but no removed notice, unlike a plain Remove.
    manager->StripAllOwned();
    Trace("stripped %s, states %d %d, stat %d", Ids(kind3->get_Stripped()).c_str(), first->state, second->state,
          OwnedStat());
    Trace("re-acquire");
    // Called on kind 3 alone, so k01 stays stripped and the stat returns to 2 and not 3.
    kind3->ReacquireStripped();
    Trace("owned %s, stat %d", Ids(kind3->get_Owned()).c_str(), OwnedStat());
    kind3->Tick();
    kind3->Remove(second);
    // Only the first removal has an effect. The repeat, the stranger and the null leave no trace
    // line and do not lower the stat again.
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
    // The whole trace is compared at once, so an extra, missing or reordered hook or notice fails
    // the test.
    EXPECT_EQ(run.m_Trace, expected);
    // Warnings do not reach the arena's log; the one error does.
    const std::vector<std::string> log = {"0 error Upgrades: cannot remove a missing upgrade"};
    EXPECT_EQ(ScenarioLog(run), log);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
void LookupsAndLists(GameArena&)
{
    ProgressWorld world;
    FakeUpgradeNeighbours fake;
    Kind3UpgradeCollection* kind3 = MakeKind3("p");
    Kind2UpgradeCollection* kind2 = MakeKind2("k");
    UpgradeManager* manager = MakeManager(kind3, kind2);

    const std::string first = Ids(kind2->GetAllUpgrades());
    Trace("kind 2: %d entries, stable %d, unlisted absent %d", kind2->GetAllUpgrades()->GetCount(),
          first == Ids(kind2->GetAllUpgrades()), first.find("kX") == std::string::npos);
    Trace("kind 3 order: %s", Ids(kind3->GetAllUpgrades()).c_str());

    // GetAt keeps the list of its first use.
    CharacterAttachmentUpgrade* replaced = kind2->upgrade01;
    // An index past the end gives the last entry, so 99 of 24 returns k24. A negative index or an
    // empty collection gives null, as the checks below show.
    Trace("GetAt 0 %s, 23 %s, 99 %s", Utf8(kind2->GetAt(0)->id).c_str(), Utf8(kind2->GetAt(23)->id).c_str(),
          Utf8(kind2->GetAt(99)->id).c_str());
    kind2->upgrade01 = Nuvra::Vorpex::New<CharacterAttachmentUpgrade>();
    kind2->upgrade01->id = S("newcomer");
    Trace("GetAt 0 after a field changed: %s", Utf8(kind2->GetAt(0)->id).c_str());
    // Puts the original back so that the steps that follow do not meet the newcomer.
    kind2->upgrade01 = replaced;
    UpgradeCollection* empty = New<UpgradeCollection>();
    Trace("empty GetAt 0 none %d, GetAt -1 none %d", empty->GetAt(0) == nullptr, kind2->GetAt(-1) == nullptr);

    std::string kinds;
    // Only 2 and 3 name a collection. The id is chosen to exist in the collection asked for, so a
    // "none" comes from the kind and not from the id.
    for (const int32_t kind : {0, 1, 2, 3, 4, 5})
    {
        UpgradeEffect* found = manager->FindInCollection(S(kind == 2 ? "k05" : "p05"), kind);
        kinds += " " + std::to_string(kind) + ":" + (found != nullptr ? Utf8(found->id) : std::string("none"));
    }
    Trace("FindInCollection%s", kinds.c_str());
    Trace("FindUpgrade k07 %s, missing none %d, collections %s %s %d", Utf8(manager->FindUpgrade(S("k07"))->id).c_str(),
          manager->FindUpgrade(S("missing")) == nullptr, Utf8((*manager->GetCollections())[0]->GetAllUpgrades()->GetCount() == 24 ? S("kind3") : S("?")).c_str(),
          Utf8((*manager->GetCollections())[1] == kind2 ? S("kind2") : S("?")).c_str(),
          (*manager->GetCollections())[2] == nullptr);

    // Picks: kind 2 among its six; kind 3 over 18 slots, position 21 twice.
    std::map<std::string, int32_t> picks2;
    // A fixed seed makes the counts below the same on each run. The kind-3 draws carry on from
    // where the kind-2 draws stop.
    Random::set_seed(3);
    for (int32_t draw = 0; draw < 600; ++draw)
        ++picks2[Utf8(kind2->PickRandomUpgrade()->id)];
    std::string six;
    // The map is ordered by id, so the text does not depend on which upgrade was drawn first.
    for (const auto& [id, count] : picks2)
        six += " " + id;
    Trace("kind 2 picks:%s", six.c_str());
    std::map<std::string, int32_t> picks3;
    // With 18 slots, 36000 draws give about 2000 per slot, and about 4000 for p21, which has two.
    // The accepted bands are 1701 to 4399 at the outer ends: 1700 to 2300 for the others, 3601 to
    // 4399 for p21.
    for (int32_t draw = 0; draw < 36000; ++draw)
        ++picks3[Utf8(kind3->PickRandomUpgrade()->id)];
    std::string never;
    // These seven are left out of the draw, which leaves 24 - 7 = 17 different ids to fill the 18
    // slots.
    for (const char* id : {"p04", "p10", "p11", "p14", "p22", "p23", "p24"})
        never += picks3.count(id) != 0 ? std::string(" ") + id : std::string();
    bool evenOthers = true;
    for (const auto& [id, count] : picks3)
    {
        if (id != "p21" && (count < 1700 || count > 2300))
            evenOthers = false;
    }
    Trace("kind 3 picks: %zu distinct, p21 about 2/18 %d, others about 1/18 %d, never drawn:%s", picks3.size(),
          picks3["p21"] > 3600 && picks3["p21"] < 4400, evenOthers, never.empty() ? " none" : never.c_str());

    // The charged bonus updates only while active; the base tick still runs.
    RecordingUpgrade* ticking = MakeRecording("p01");
    kind3->upgrade01 = ticking;
    // Cleared because the field above now holds another object with the id p01; a map filled
    // earlier would still lead to the old one.
    kind3->idMap = nullptr;
    kind3->Acquire(ticking, false, false);
    Trace("tick, charged bonus available");
    kind3->Tick();
    // State 3 is the owned state. In the first tick the bonus is in state 1 and stays silent; now
    // its update follows that of p01.
    kind3->chargedBonusUpgrade->state = 3;
    Trace("tick, charged bonus active");
    kind3->Tick();
}

TEST_F(UpgradeCollectionTests, ListsLookUpsPicksAndTheKind3Tick)
{
    const ArenaRun run = Run(&LookupsAndLists, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 kind 2: 24 entries, stable 1, unlisted absent 1",
        "0 kind 3 order: p01 p02 p03 p04 p05 p06 p07 p08 p09 p10 p19 p20 p11 p12 p13 p14 p15 p16 p17 p18 p21 p22 "
        "p23 p24",
        "0 GetAt 0 k01, 23 k24, 99 k24",
        "0 GetAt 0 after a field changed: k01",
        "0 empty GetAt 0 none 1, GetAt -1 none 1",
        "0 FindInCollection 0:none 1:none 2:k05 3:p05 4:none 5:none",
        "0 FindUpgrade k07 k07, missing none 1, collections kind3 kind2 1",
        "0 kind 2 picks: k01 k05 k09 k13 k17 k21",
        "0 kind 3 picks: 17 distinct, p21 about 2/18 1, others about 1/18 1, never drawn: none",
        "0 p01 acquired",
        "0 notice kind 3 p01 0 0",
        "0 tick, charged bonus available",
        "0 p01 update",
        "0 tick, charged bonus active",
        "0 p01 update",
        "0 pC update",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}

void SnapshotRestore(GameArena&)
{
    ProgressWorld world;
    FakeUpgradeNeighbours fake;
    Kind3UpgradeCollection* kind3 = MakeKind3("p");
    RecordingUpgrade* saved = MakeRecording("p01");
    kind3->upgrade01 = saved;
    UpgradeManager* manager = MakeManager(kind3, MakeKind2("k"));
    kind3->PrepareForRun();
    kind3->RebuildLists(false);
    kind3->RollRaritiesAndPrices();
    // Written directly and not through Acquire, so no acquired hook or notice enters the trace
    // before the restore.
    saved->state = 3;
    kind3->upgrade02->sortKey = 42;
    RunSnapshot* snapshot = New<RunSnapshot>();
    manager->SaveToSnapshot(snapshot);
    Trace("saved p01 state %d, %d records", (*snapshot->upgradesKind3).Get(S("p01"))->state,
          snapshot->upgradesKind3->get_Count());
    // Outside data: an unknown state and a negative price.
    (*snapshot->upgradesKind3).Get(S("p03"))->state = 7;
    (*snapshot->upgradesKind3).Get(S("p04"))->price = -5;

    // Undoes the owned state in memory, so the 3 seen after the restore can only have come from
    // the snapshot.
    saved->state = 1;
    kind3->upgrade03->state = 1;
    // Uses up the records: the map is empty afterwards. The unknown state 7 is not taken over, so
    // p03 stays at 1, and the price -5 becomes 0.
    UpgradeCollection::RestoreFromSnapshot(kind3, snapshot->upgradesKind3);
    Trace("restored p01 state %d, p03 state %d, p04 price %d, records left %d", saved->state,
          kind3->upgrade03->state, kind3->upgrade04->price, snapshot->upgradesKind3->get_Count());
    // The restore sets only the state; p01 enters the owned list here, which also shows its
    // notice.
    kind3->RebuildLists(false);
    Trace("owned after rebuild: %s", Ids(kind3->get_Owned()).c_str());
    // The restored price is 0, and reading it yields a new positive one.
    Trace("p04 re-priced on read: %d", kind3->upgrade04->GetPrice() > 0);
}

TEST_F(UpgradeCollectionTests, AnUpgradeSavedAsOwnedReturnsOwnedWithItsNoticeAndWithoutItsHook)
{
    const ArenaRun run = Run(&SnapshotRestore, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // There is no "p01 acquired" line: an upgrade that returns from a snapshot must not run its
    // acquire hook a second time.
    const std::vector<std::string> expected = {
        "0 saved p01 state 3, 24 records",
        "0 restored p01 state 3, p03 state 1, p04 price 0, records left 0",
        "0 notice kind 3 p01 0 0",
        "0 owned after rebuild: p01",
        "0 p04 re-priced on read: 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// The game's own main scene: its persistent root makes the upgrade manager
// from the Resources prefab, and a second load of the scene adds none.
class UpgradeMainSceneTests : public ::testing::Test
{
protected:
    // Built once and shared by the suite's tests, since it packs the game's whole content.
    static void SetUpTestSuite() { s_Bundle = new ArenaBundle(NUVRA_GAME_CONTENT, "upgrades-main"); }
    static void TearDownTestSuite()
    {
        delete s_Bundle;
        s_Bundle = nullptr;
    }
    // Fails each test with a clear message when the content could not be built, before a scenario
    // is run on it.
    void SetUp() override { ASSERT_TRUE(s_Bundle->IsBuilt()) << "the data writer could not build the game's content"; }

    inline static ArenaBundle* s_Bundle = nullptr;
};

int32_t Filled(UpgradeList* list)
{
    int32_t count = 0;
    for (int32_t index = 0; index < list->GetCount(); ++index)
        count += (*list)[index] != nullptr ? 1 : 0;
    return count;
}

void MainSceneManager(GameArena& arena)
{
    // The manager is made by the scene's own objects, so the scene needs a frame before the
    // instance is looked up.
    arena.StepFrames(1);
    UpgradeManager* manager = UpgradeManager::get_Instance();
    // Leaves with a single line, which the test's check for three trace lines then reports.
    if (!NuvraEngine::Obj<UpgradeManager>(manager))
    {
        Trace("no manager");
        return;
    }
    NuvraEngine::Transform* parent = manager->get_transform()->get_parent();
    Trace("manager %s under %s", Utf8(manager->get_gameObject()->get_name()).c_str(),
          parent != nullptr ? Utf8(parent->get_gameObject()->get_name()).c_str() : "nothing");
    UpgradeList* kind3 = manager->kind3Upgrades->GetAllUpgrades();
    auto* discount = dynamic_cast<DiscountRelic*>(manager->FindUpgrade(S("discountRelic")));
    // A discount of -1.00 would mean that the relic was not found or has another type; the content
    // gives 0.25.
    Trace("kind 3: %d of %d filled, first %s rarity %d price %d; kind 2: %d filled; discount %.2f", Filled(kind3),
          kind3->GetCount(), Utf8((*kind3)[0]->id).c_str(), (*kind3)[0]->rarity, (*kind3)[0]->price,
          Filled(manager->kind2Upgrades->GetAllUpgrades()), discount != nullptr ? discount->discountFraction : -1.0f);
    UpgradeManager* first = manager;
    NuvraEngine::Application::LoadLevelByName(S("Main"));
    // Gives the reload time to finish, so that a second manager, if the scene made one, would be
    // counted.
    arena.StepFrames(2);
    Trace("after a reload: %d managers, the first kept %d",
          NuvraEngine::Object::FindObjectsOfType<UpgradeManager>()->GetLength(), UpgradeManager::get_Instance() == first);
}

TEST_F(UpgradeMainSceneTests, TheMainScenesRootMakesOneUpgradeManagerFromItsPrefab)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &MainSceneManager);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 3u) << ::testing::PrintToString(run.m_Trace);
    // The leading number follows the frames stepped: 1 after the first step, 3 after the two that
    // follow the reload.
    EXPECT_EQ(run.m_Trace[0], "1 manager Upgrade Manager under Game Manager");
    EXPECT_EQ(run.m_Trace[1], "1 kind 3: 24 of 24 filled, first relic01 rarity 0 price 0; kind 2: 24 filled; discount 0.25");
    EXPECT_EQ(run.m_Trace[2], "3 after a reload: 1 managers, the first kept 1");
}
} // namespace
} // namespace Game::Testing
