// The passive, economy and defensive upgrades in the running engine: the
// discount over all three collections and back, the drop chance's gate,
// the timed bonus window on the virtual clock, the charged and floor
// bonuses, the second chance after a restored run, the hit burst's source
// gate and boss share, the hit drop's weights and the maximum health.

#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Progression/Upgrades/ChargedBonusUpgrade.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/CardStateUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/DiscountRelic.h"
#include "Game/Progression/Upgrades/Kinds/DropChanceRelic.h"
#include "Game/Progression/Upgrades/Kinds/FloorBonusUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HealthUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HitBurstUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HitDropUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/LowHealthHealUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/TimeWarpUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/TimedBonusUpgrade.h"
#include "Game/Progression/Upgrades/SecondChanceUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/CardMap/RunCardState.h"
#include "Game/Run/LevelDatabase.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Each scenario function builds a small world out of fakes, drives a few upgrades through direct
// calls and writes what it sees with Trace. The test below it runs the scenario with the upgrade
// test classes registered, asserts the exit code and compares the complete trace, so an extra or
// reordered line fails as well. Acquiring and removing through a collection adds notice lines of
// its own between the scenario's lines. Trace lines begin with the frame number. State 3 stands
// for owned throughout, and a removed upgrade is expected back in state 1.
class PassiveUpgradeTests : public CoreArenaTest
{
};

using UpgradeList = System::Collections::Generic::List<UpgradeEffect*>;

// Every upgrade of the three collections, the relic among them.
std::vector<UpgradeEffect*> AllPriced(UpgradeManager* manager)
{
    // The manager needs all three collections set, because each one is dereferenced without a
    // check. The pointers are not copies, so prices changed later show through the returned
    // vector.
    std::vector<UpgradeEffect*> all;
    // The casts give the three pointers one common type, without which the braced list could not
    // be deduced.
    for (UpgradeCollection* collection :
         {static_cast<UpgradeCollection*>(manager->kind3Upgrades), static_cast<UpgradeCollection*>(manager->kind4Upgrades),
          static_cast<UpgradeCollection*>(manager->kind2Upgrades)})
    {
        UpgradeList* list = collection->GetAllUpgrades();
        for (int32_t index = 0; index < list->GetCount(); ++index)
            all.push_back((*list)[index]);
    }
    return all;
}

// How many of the upgrades stand at (price, base).
std::string PriceCount(const std::vector<UpgradeEffect*>& all, int32_t price, int32_t base)
{
    // Price and base are matched as a pair, and the total is part of the text: one upgrade left
    // out of a discount would read 48 of 49.
    int32_t matching = 0;
    for (UpgradeEffect* upgrade : all)
        matching += upgrade->price == price && upgrade->get_BasePrice() == base ? 1 : 0;
    return std::to_string(matching) + " of " + std::to_string(all.size());
}

// Gives all upgrades the same price, acquires the discount relic, counts the prices, removes it
// and counts again. The base price acts as the memory of the undiscounted price: 0 with no
// discount, 57 while one applies, 0 again afterwards.
void DiscountOverAllCollections(GameArena&)
{
    ProgressWorld world;
    FakeUpgradeNeighbours fake;
    UpgradeManager* manager = MakeManager(MakeKind3("p"), MakeKind2("k"));
    // The helper was given only the kind-3 and kind-2 collections, so the third is added by hand
    // before AllPriced walks it.
    manager->kind4Upgrades = New<Kind4UpgradeCollection>();
    manager->kind4Upgrades->clearSight = MakeUpgrade("clearSight");
    std::vector<UpgradeEffect*> all = AllPriced(manager);
    // One uniform starting pair lets a single count check every upgrade. The relic is in the list
    // too, so it is expected to discount its own price.
    for (UpgradeEffect* upgrade : all)
        upgrade->SetPrice(57, 0);
    DiscountRelic* relic = manager->kind3Upgrades->discountRelic;
    relic->discountFraction = 0.25f;

    // 57 × 0.75 = 42.75, down to the ten below: 40.
    manager->kind3Upgrades->Acquire(relic, false, false);
    // The factor is 1 - 0.25 = 0.75 while the relic is owned.
    Trace("acquired: %s at 40 base 57, relic %d base %d, factor %g", PriceCount(all, 40, 57).c_str(), relic->price,
          relic->get_BasePrice(), static_cast<double>(relic->GetPriceFactor()));
    manager->kind3Upgrades->Remove(relic);
    // A factor of 1 shows that the removed relic no longer lowers anything, although its
    // discountFraction is still 0.25.
    Trace("removed: %s at 57 base 0, relic state %d, factor %g", PriceCount(all, 57, 0).c_str(), relic->state,
          static_cast<double>(relic->GetPriceFactor()));
}

TEST_F(PassiveUpgradeTests, TheDiscountRelicLowersEveryPriceOfTheThreeCollectionsAndPutsThemBack)
{
    const ArenaRun run = Run(&DiscountOverAllCollections, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading zeros mean that no frame was stepped. The notice comes before the acquired line
    // because Acquire sends it before the scenario gets to count.
    const std::vector<std::string> expected = {
        "0 notice kind 3 p14 0 0",
        "0 acquired: 49 of 49 at 40 base 57, relic 40 base 57, factor 0.75",
        "0 removed notice kind 3 p14",
        "0 removed: 49 of 49 at 57 base 0, relic state 1, factor 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Uses only chances of 0 and 1, so fifty random attempts must give exactly 0 or 50 drops and the
// result does not depend on the seed.
void Drops(GameArena&)
{
    FakeServices fakes;
    // useB picks which of the two chances an attempt asks for; the other one is set so that
    // reading the wrong chance would show.
    struct Case
    {
        const char* name;
        int32_t state;
        bool useB;
        float chanceA;
        float chanceB;
    };
    // States 1 and 4 both have to stay silent even with certain chances. In the last case chance B
    // is 1 while A is asked for, so 50 drops there would mean that the chances were mixed up.
    const Case cases[] = {
        {"inactive, both chances certain", 1, false, 1.0f, 1.0f},
        {"inactive, chance B certain", 4, true, 1.0f, 1.0f},
        {"owned, chance A certain", 3, false, 1.0f, 0.0f},
        {"owned, chance B certain", 3, true, 0.0f, 1.0f},
        {"owned, chance A never", 3, false, 0.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        // The fake's record is shared by all cases; without the clear, a silent case could report
        // the drops of the one before it.
        fakes.m_Progression.m_Pickups.clear();
        DropChanceRelic* relic = New<DropChanceRelic>();
        relic->state = c.state;
        relic->chanceA = c.chanceA;
        relic->chanceB = c.chanceB;
        // An amount unlike the other arguments can be recognised in the recorded line, where it is
        // the 4 before the position.
        relic->dropAmount = 4;
        for (int32_t attempt = 0; attempt < 50; ++attempt)
            relic->TryDrop(c.useB, 1.0f, 0.0f, 2.0f);
        const auto& pickups = fakes.m_Progression.m_Pickups;
        // front() is undefined on an empty vector, so both the label and the first entry depend on
        // the emptiness test.
        Trace("%s: %zu drops%s%s", c.name, pickups.size(), pickups.empty() ? "" : ", first ",
              pickups.empty() ? "" : pickups.front().c_str());
    }
}

TEST_F(PassiveUpgradeTests, TheDropChanceRelicDropsOnlyWhileOwnedByTheChanceItIsAskedFor)
{
    const ArenaRun run = Run(&Drops, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 inactive, both chances certain: 0 drops",
        "0 inactive, chance B certain: 0 drops",
        "0 owned, chance A certain: 50 drops, first drop 0 0 2 1 4 at 1 0 2",
        "0 owned, chance B certain: 50 drops, first drop 0 0 2 1 4 at 1 0 2",
        "0 owned, chance A never: 0 drops",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The kind-3 collection ticked once per frame, as the player does.
void StepTicking(GameArena& arena, Kind3UpgradeCollection* kind3, int frames)
{
    // The engine frame runs before the tick, so each tick follows the advance of the virtual
    // clock. These worlds have no player to tick the collection, which is why it is done by hand.
    for (int frame = 0; frame < frames; ++frame)
    {
        arena.StepFrames(1);
        kind3->Tick();
    }
}

// Follows one window through its life: opened while not owned, opened while owned, run out, opened
// again and removed while still open.
void BonusWindow(GameArena& arena)
{
    ProgressWorld world;
    FakeUpgradeNeighbours fake;
    Kind3UpgradeCollection* kind3 = MakeKind3("p");
    MakeManager(kind3, nullptr);
    // The window must be the collection's own record, since StepTicking reaches it only through
    // the collection's Tick.
    TimedBonusUpgrade* window = kind3->upgrade22;
    window->window = 5.0f;
    // The comma operator runs Open before GetBonus. The expected 0 shows that opening has no
    // effect on the bonus while the upgrade is not owned.
    Trace("before acquiring, opened: %g", static_cast<double>((window->Open(), window->GetBonus())));
    kind3->Acquire(window, false, false);
    window->Open();
    // 294 frames of 1/60 s: 4.9 s; 12 more: 5.1 s.
    StepTicking(arena, kind3, 294);
    // The two readings sit 0.1 s on either side of the five seconds, so small rounding in the
    // summed frame times cannot change the result. The bonus of 2 is never set here; it comes with
    // the upgrade as built.
    Trace("at 4.9 s: bonus %g, open %d", static_cast<double>(window->GetBonus()), window->open);
    StepTicking(arena, kind3, 12);
    Trace("at 5.1 s: bonus %g, open %d", static_cast<double>(window->GetBonus()), window->open);
    // Opened again, the window starts over; removal closes it at once.
    window->Open();
    // Sixty frames are 1 s, well inside the new window. If the old elapsed time had been kept, the
    // bonus would read 0.
    StepTicking(arena, kind3, 60);
    Trace("reopened, 1 s later: bonus %g", static_cast<double>(window->GetBonus()));
    // Removed with about four seconds left, so open 0 is the work of the removal and not of the
    // clock.
    kind3->Remove(window);
    Trace("removed: open %d, state %d", window->open, window->state);
}

TEST_F(PassiveUpgradeTests, TheTimedBonusWindowGivesItsBonusUntilTheWindowHasPassed)
{
    const ArenaRun run = Run(&BonusWindow, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The frame numbers add up over the scenario: 294, then 294 + 12 = 306, then 306 + 60 = 366.
    const std::vector<std::string> expected = {
        "0 before acquiring, opened: 0",
        "0 notice kind 3 p22 0 0",
        "294 at 4.9 s: bonus 2, open 1",
        "306 at 5.1 s: bonus 0, open 0",
        "366 reopened, 1 s later: bonus 2",
        "366 removed notice kind 3 p22",
        "366 removed: open 0, state 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Checks the charged bonus together with the floor bonus it draws on, then the charge coming from
// a resource change, then the floor bonus alone.
void Bonuses(GameArena&)
{
    ProgressWorld world;
    FakeUpgradeNeighbours fake;
    Kind3UpgradeCollection* kind3 = MakeKind3("p");
    MakeManager(kind3, nullptr);
    ChargedBonusUpgrade* charged = New<ChargedBonusUpgrade>();
    // The charged bonus is 3 and the floor bonus 2, so each sum names its parts: 5 is both, 3 is
    // the charge alone.
    charged->bonus = 3;
    kind3->chargedBonusUpgrade = charged;
    FloorBonusUpgrade* floor = New<FloorBonusUpgrade>();
    floor->bonus = 2;
    floor->oncePerFloor = true;
    // The floor bonus is owned from the start while the charged one is not, so the first lines
    // depend on the charged upgrade's state alone.
    floor->state = 3;
    kind3->floorBonusUpgrade = floor;

    charged->Charge();
    Trace("not owned, charge ignored: charged %d, consume %d", charged->get_Charged(), charged->ConsumeBonus());
    charged->state = 3;
    Trace("owned, uncharged: consume %d, floor bonus used %d", charged->ConsumeBonus(), floor->used);
    charged->Charge();
    // Two locals fix the order of the calls. As arguments of one Trace call they could be
    // evaluated in either order, and the 5 and the 0 could change places.
    const int32_t first = charged->ConsumeBonus();
    const int32_t again = charged->ConsumeBonus();
    Trace("charged: consume %d, at once again %d", first, again);
    charged->Charge();
    // The charge still pays its 3, but the floor bonus was taken by the previous consume and adds
    // nothing.
    Trace("charged on the same floor: consume %d", charged->ConsumeBonus());
    // Stands in for the start of the next floor: the floor bonus becomes available again and the
    // sum returns to 5.
    floor->ClearUsed();
    charged->Charge();
    Trace("charged on the next floor: consume %d", charged->ConsumeBonus());
    // Character 3's charge pickups charge it; a loss does not (resources
    // change only while a score keeper exists).
    GameObject::New(S("Score"))->AddComponent<ScoreKeeper>();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // The character is selected before its resource changes, because the charge is tied to this
    // character.
    registry->set_SelectedCharacter(LevelDatabase::kChargeCharacter);
    // The loss comes first, while the last consume has left the upgrade uncharged. After a gain it
    // would be charged anyway and the loss would prove nothing.
    LevelDatabase::ApplyResourceChange(LevelDatabase::kCharacterCharge, -1, false, 0.0f, 0.0f);
    // Kept in a local, because the next change is expected to switch the flag on.
    const bool afterLoss = charged->get_Charged();
    LevelDatabase::ApplyResourceChange(LevelDatabase::kCharacterCharge, 1, false, 0.0f, 0.0f);
    Trace("character charge lost: charged %d; gained: charged %d", afterLoss, charged->get_Charged());
    // The selection is put back to 0 once the charge part is done.
    registry->set_SelectedCharacter(0);

    // The floor bonus alone: with and without once per floor, over two floors.
    for (bool oncePerFloor : {true, false})
    {
        FloorBonusUpgrade* bonus = New<FloorBonusUpgrade>();
        bonus->state = 3;
        bonus->oncePerFloor = oncePerFloor;
        std::string takes;
        for (int32_t floorNumber = 0; floorNumber < 2; ++floorNumber)
        {
            // Each pass starts as a floor does, with the used mark cleared. Three takes then read
            // 100 with the limit and 111 without it.
            bonus->ClearUsed();
            for (int32_t take = 0; take < 3; ++take)
                takes += std::to_string(bonus->TakeBonus());
            takes += floorNumber == 0 ? " | " : "";
        }
        Trace("once per floor %d: takes %s", oncePerFloor, takes.c_str());
    }
    // A newly made upgrade is not owned until its state is set, so it gives 0 even though nothing
    // has been taken from it.
    FloorBonusUpgrade* unowned = New<FloorBonusUpgrade>();
    Trace("floor bonus not owned: %d", unowned->TakeBonus());
}

TEST_F(PassiveUpgradeTests, TheChargedBonusIsSpentOnceWithTheFloorBonusWhichComesOncePerFloor)
{
    const ArenaRun run = Run(&Bonuses, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 not owned, charge ignored: charged 0, consume 0",
        "0 owned, uncharged: consume 0, floor bonus used 0",
        "0 charged: consume 5, at once again 0",
        "0 charged on the same floor: consume 3",
        "0 charged on the next floor: consume 5",
        "0 character charge lost: charged 0; gained: charged 1",
        "0 once per floor 1: takes 100 | 100",
        "0 once per floor 0: takes 111 | 111",
        "0 floor bonus not owned: 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Every case is marked used by hand and then goes through two floor starts, which separates what
// the first one does from what the second one does.
void SecondChanceFloors(GameArena&)
{
    ProgressWorld world;
    // restored stands for a run continued from a save: its first StartFloor is the floor being
    // resumed and not a new one.
    struct Case
    {
        const char* name;
        bool perFloor;
        bool restored;
    };
    const Case cases[] = {
        {"per floor, used", true, false},
        {"per floor, restored run", true, true},
        {"once per run, used", false, false},
    };
    for (const Case& c : cases)
    {
        SecondChanceUpgrade* revive = New<SecondChanceUpgrade>();
        revive->perFloor = c.perFloor;
        // The null owner is enough here, since only the used mark is looked at. It must be 0 after
        // acquiring.
        revive->OnAcquired(nullptr);
        const bool fresh = revive->get_Used();
        revive->set_Used(true);
        // The restored mark has to be set before the first StartFloor. That call uses it up and
        // keeps the used mark, so the second one renews the chance: 1, then 0.
        if (c.restored)
            revive->SetRestored();
        revive->StartFloor();
        const bool firstFloor = revive->get_Used();
        revive->StartFloor();
        // The last argument is read after both floor starts; the earlier two values were saved on
        // the way because the same mark is overwritten.
        Trace("%s: acquired used %d, first floor used %d, next floor used %d", c.name, fresh, firstFloor,
              revive->get_Used());
    }
}

TEST_F(PassiveUpgradeTests, TheSecondChanceRenewsPerFloorButNotOnTheFloorARestoredRunResumesOn)
{
    const ArenaRun run = Run(&SecondChanceFloors, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 per floor, used: acquired used 0, first floor used 0, next floor used 0",
        "0 per floor, restored run: acquired used 0, first floor used 1, next floor used 0",
        "0 once per run, used: acquired used 0, first floor used 1, next floor used 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// A player in a core with an upgrade manager of a kind-3 collection.
PlayerCharacter* MakePlayerWithUpgrades(GameArena& arena, Kind3UpgradeCollection* kind3)
{
    // The order matters: the core has to exist before the registry can hand out a player, and the
    // frame runs before the manager and the owner are attached. That frame is why traces of
    // scenarios using this helper start at 1.
    GameObject::New(S("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    arena.StepFrames(1);
    MakeManager(kind3, nullptr);
    kind3->set_Owner(player);
    return player;
}

// Builds an enemy whose single object serves as body and root alike, so its position is the one
// given. It is registered last, when its kind, radius and duration factor are already in place.
EnemyCharacter* AddEnabledEnemy(const char* name, Vector3 at, int32_t kind, float durationFactor)
{
    EnemyCharacter* enemy = GameObject::New(S(name))->AddComponent<EnemyCharacter>();
    GameObject* object = enemy->get_gameObject();
    object->get_transform()->set_position(at);
    enemy->bodyTransform = object->get_transform();
    enemy->settings->root = object;
    enemy->settings->kind = kind;
    enemy->radius = 0.5f;
    enemy->effectDurationFactor = durationFactor;
    // Hits on a disabled enemy wait for it to be switched on.
    enemy->isEnabled = true;
    EntityRegistry::get_Instance()->AddEnemy(enemy);
    return enemy;
}

// Describes the freeze and its mark by their remaining entries on the enemy, or none where the key
// is not found.
std::string FreezeOf(EnemyCharacter* enemy)
{
    TimedEffect* freeze = enemy->FindTimedEffect(S(HitBurstUpgrade::kFreezeKey));
    TimedEffect* mark = enemy->FindTimedEffect(S(HitBurstUpgrade::kMarkKey));
    char text[96];
    // std::to_string writes six decimals, so the first four characters turn 2.000000 into 2.00.
    // This suits durations below ten.
    std::snprintf(text, sizeof(text), "freeze %s mark %s", freeze ? std::to_string(freeze->duration).substr(0, 4).c_str() : "none",
                  mark ? std::to_string(mark->duration).substr(0, 4).c_str() : "none");
    return text;
}

// Places three enemies around the player at distances 1, 1.5 and 6 against a burst radius of 2. It
// first tries three hits that must do nothing, then one that must burst.
void HitBursts(GameArena& arena)
{
    FakeServices fakes;
    FakeUpgradeNeighbours neighbours;
    Kind3UpgradeCollection* kind3 = MakeKind3("p");
    PlayerCharacter* player = MakePlayerWithUpgrades(arena, kind3);
    const Vector3 at = player->get_BodyTransform()->get_position();
    // All three enemies carry the factor 0.5, yet only the boss, of kind 3, is expected to use it:
    // 2 s × 0.5 = 1 s, while the near one keeps the full 2 s.
    EnemyCharacter* near = AddEnabledEnemy("Near", at + Vector3(1.0f, 0.0f, 0.0f), 1, 0.5f);
    EnemyCharacter* boss = AddEnabledEnemy("Boss", at + Vector3(0.0f, 0.0f, 1.5f), 3, 0.5f);
    EnemyCharacter* far = AddEnabledEnemy("Far", at + Vector3(6.0f, 0.0f, 0.0f), 1, 0.5f);
    HitBurstUpgrade* burst = kind3->upgrade21;
    // The burst gets simple objects for its effect and its mark, in place of the prefabs the
    // content would supply.
    burst->burstEffect = GameObject::New(S("Burst"));
    burst->freezeMark = GameObject::New(S("Freeze Mark"));
    burst->radius = 2.0f;
    burst->freezeTime = 2.0f;
    // The state is written directly instead of acquiring the upgrade, which keeps notice lines out
    // of this trace.
    burst->state = 3;
    auto& sounds = fakes.m_Presentation.m_Calls;

    // The second source's flag is off: nothing at all.
    sounds.clear();
    // This flag is never set in the scenario; the upgrade comes with it off.
    burst->OnPlayerHit(player, S(HitBurstUpgrade::kSecondSource));
    Trace("second source, flag off: sounds %zu, near %s", sounds.size(), FreezeOf(near).c_str());
    burst->burstOnFirstSource = false;
    burst->OnPlayerHit(player, S(HitBurstUpgrade::kFirstSource));
    Trace("first source, flag off: sounds %zu, near %s", sounds.size(), FreezeOf(near).c_str());
    // The source Spike bursts when the upgrade is owned, as the last step shows, so silence here
    // is due to the state alone.
    burst->state = 1;
    burst->OnPlayerHit(player, S("Spike"));
    Trace("not owned: sounds %zu, near %s", sounds.size(), FreezeOf(near).c_str());

    // Any other source bursts: the boss for its share, nobody beyond the radius.
    burst->state = 3;
    burst->OnPlayerHit(player, S("Spike"));
    Trace("other source: %s; near %s, boss %s, far %s", sounds.empty() ? "silent" : sounds.front().c_str(),
          FreezeOf(near).c_str(), FreezeOf(boss).c_str(), FreezeOf(far).c_str());
}

TEST_F(PassiveUpgradeTests, AHitBurstFreezesTheEnemiesAroundUnlessItsSourceIsSwitchedOff)
{
    const ArenaRun run = Run(&HitBursts, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 second source, flag off: sounds 0, near freeze none mark none",
        "1 first source, flag off: sounds 0, near freeze none mark none",
        "1 not owned: sounds 0, near freeze none mark none",
        "1 other source: sound UpgradeHitBurst; near freeze 2.00 mark 2.00, boss freeze 1.00 mark 1.00, far freeze "
        "none mark none",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}

// Sets one weight at a time and leaves the others at 0, so the random choice has a single possible
// outcome per case.
void HitDrops(GameArena&)
{
    FakeServices fakes;
    std::vector<std::string>& pickups = fakes.m_Progression.m_Pickups;
    // A fixed seed makes the random numbers the same in every run.
    NuvraEngine::Random::set_seed(11);
    struct Case
    {
        int32_t a;
        int32_t b;
        int32_t c;
    };
    // The recorded drop kinds run against the order of the fields: weight A gives kind 2, B gives
    // kind 1 and C gives kind 0.
    for (const Case& weights : {Case{0, 0, 5}, Case{5, 0, 0}, Case{0, 5, 0}})
    {
        pickups.clear();
        HitDropUpgrade* drop = New<HitDropUpgrade>();
        drop->state = 3;
        drop->pickupCount = 3;
        drop->weightA = weights.a;
        drop->weightB = weights.b;
        drop->weightC = weights.c;
        // Twenty hits make 40 calls, because each hit records one scatter of pickups and one
        // weighted drop.
        for (int32_t hit = 0; hit < 20; ++hit)
            drop->OnPlayerHit(2.0f, 0.0f, 1.0f);
        // The set removes repeats and sorts, so the drop line comes before the scatter line. Just
        // two distinct lines among 40 calls mean that no hit chose another kind or position.
        std::set<std::string> seen(pickups.begin(), pickups.end());
        std::string lines;
        for (const std::string& line : seen)
            lines += (lines.empty() ? "" : "; ") + line;
        Trace("weights %d %d %d: %zu calls, %s", weights.a, weights.b, weights.c,
              pickups.size(), lines.c_str());
    }
    pickups.clear();
    // Made without a state, so it is not owned and must leave the cleared record empty.
    New<HitDropUpgrade>()->OnPlayerHit(2.0f, 0.0f, 1.0f);
    Trace("not owned: %zu calls", pickups.size());
}

TEST_F(PassiveUpgradeTests, AHitDropScattersPickupsAndPicksTheDropKindByWeight)
{
    const ArenaRun run = Run(&HitDrops, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 weights 0 0 5: 40 calls, drop 0 0 0 0 0 at 2 0 1; scatter 3 at 2 0 1",
        "0 weights 5 0 0: 40 calls, drop 2 0 0 0 0 at 2 0 1; scatter 3 at 2 0 1",
        "0 weights 0 5 0: 40 calls, drop 1 0 0 0 0 at 2 0 1; scatter 3 at 2 0 1",
        "0 not owned: 0 calls",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Moves the maximum up, far down and back again, reading the current health each time to see how
// it follows.
void MaximumHealth(GameArena& arena)
{
    FakeServices fakes;
    FakeUpgradeNeighbours neighbours;
    Kind3UpgradeCollection* kind3 = MakeKind3("p");
    PlayerCharacter* player = MakePlayerWithUpgrades(arena, kind3);
    HealthUpgrade* lower = kind3->upgrade04;
    HealthUpgrade* raise = kind3->upgrade05;
    lower->maxHealthBonus = -20;
    raise->maxHealthBonus = 2;
    // Recomputed and filled before anything is owned, so both bonuses are still left out and the
    // start is the plain maximum of 3.
    player->RecomputeMaxHealth();
    player->RestoreFullHealth();
    const int32_t start = player->get_MaxHealth();
    // One point is taken away so that healing by the growth can be told from a full heal: 2 of 3
    // becomes 4 of 5, not 5 of 5.
    player->ChangeHealth(-1);
    Trace("start: %d of %d", player->get_Health(), start);

    // Raising the maximum heals by the growth only (the owner refreshes its
    // upgrades after an acquisition).
    kind3->Acquire(raise, false, false);
    kind3->RefreshOwned();
    Trace("+2 acquired: %d of %d", player->get_Health(), player->get_MaxHealth());
    // However far a bonus lowers it, the maximum stays at 2 at least.
    kind3->Acquire(lower, false, false);
    kind3->RefreshOwned();
    Trace("-20 acquired: %d of %d", player->get_Health(), player->get_MaxHealth());
    // The maximum goes from 2 back to 5, and the growth of 3 is healed: 2 + 3 = 5.
    kind3->Remove(lower);
    Trace("-20 removed: %d of %d", player->get_Health(), player->get_MaxHealth());
    // The maximum falls from 5 to 3 and the health is cut to fit; a shrinking maximum heals
    // nothing.
    kind3->Remove(raise);
    Trace("+2 removed: %d of %d", player->get_Health(), player->get_MaxHealth());
    // With full heal the refresh fills the health whatever the growth.
    raise->fullHeal = true;
    // Leaves 1 of 3. Healing by the growth alone would give 3 of 5, so the expected 5 of 5 can
    // only come from the full heal.
    player->ChangeHealth(-2);
    kind3->Acquire(raise, false, false);
    kind3->RefreshOwned();
    Trace("+2 with full heal acquired: %d of %d", player->get_Health(), player->get_MaxHealth());
}

TEST_F(PassiveUpgradeTests, HealthUpgradesMoveTheMaximumNeverBelowTwoAndHealByTheGrowth)
{
    const ArenaRun run = Run(&MaximumHealth, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 start: 2 of 3",
        "1 notice kind 3 p05 0 0",
        "1 +2 acquired: 4 of 5",
        "1 notice kind 3 p04 0 0",
        "1 -20 acquired: 2 of 2",
        // Removal runs the default refresh first, which heals by the growth.
        "1 removed notice kind 3 p04",
        "1 -20 removed: 5 of 5",
        "1 removed notice kind 3 p05",
        "1 +2 removed: 3 of 3",
        "1 notice kind 3 p05 0 0",
        "1 +2 with full heal acquired: 5 of 5",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Varies ownership, boost and the special state for one warp and reads its three getters in each
// case.
void TimeWarps(GameArena&)
{
    ProgressWorld world;
    FakeUpgradeNeighbours fake;
    Kind2UpgradeCollection* kind2 = MakeKind2("k");
    MakeManager(MakeKind3("p"), kind2);
    TimeWarpUpgrade* warp = kind2->upgrade21;
    warp->timeFactor = 0.3f;
    warp->duration = 3.0f;
    // The boost's own numbers are not set here. As built it brings the factor 0.2 and adds 0.066
    // s, so the duration becomes 3 + 0.066 = 3.066.
    TimeWarpBoostUpgrade* boost = kind2->upgrade23;
    struct Case
    {
        const char* name;
        int32_t warpState;
        int32_t boostState;
        bool specialOn;
    };
    // The first case separates the getters: the factor and duration already follow the boost,
    // while the time scale stays at 1 because the warp itself is not owned.
    const Case cases[] = {
        {"not owned, special on", 1, 3, true},
        {"owned, special off", 3, 1, false},
        {"owned, special on", 3, 1, true},
        {"owned and boosted, special on", 3, 3, true},
    };
    for (const Case& c : cases)
    {
        warp->state = c.warpState;
        boost->state = c.boostState;
        // This run flag is the special state the case names speak of; the time scale needs it
        // together with ownership.
        kind2->set_RunFlagB(c.specialOn);
        Trace("%s: time scale %g, factor %g, duration %g", c.name, static_cast<double>(warp->GetTimeScaleFactor()),
              static_cast<double>(warp->GetFactor()), static_cast<double>(warp->GetDuration()));
    }
}

TEST_F(PassiveUpgradeTests, TheTimeWarpSlowsOnlyWhileOwnedInTheSpecialStateAndItsBoostTakesOver)
{
    const ArenaRun run = Run(&TimeWarps, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 not owned, special on: time scale 1, factor 0.2, duration 3.066",
        "0 owned, special off: time scale 1, factor 0.3, duration 3",
        "0 owned, special on: time scale 0.3, factor 0.3, duration 3",
        "0 owned and boosted, special on: time scale 0.2, factor 0.2, duration 3.066",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Drives two upgrades without a collection or an owner; what they have in common is the one card
// state they write to.
void CardStates(GameArena&)
{
    ProgressWorld world;
    CardStateValueUpgrade* extra = New<CardStateValueUpgrade>();
    extra->value = 2;
    CardStateLimitUpgrade* limit = New<CardStateLimitUpgrade>();
    limit->value = 3;
    RunCardState* state = RunCardState::get_Instance();
    // The starting values 0 and 1 are the ones the removals must bring back, and they differ so
    // that mixing up the two fields would show.
    state->firstValue = 0;
    state->secondValue = 1;
    // The first upgrade writes firstValue and the second writes secondValue, giving 2 3.
    extra->Refresh(nullptr);
    limit->Refresh(nullptr);
    // Comparing the pointers proves that the scenario reads the same instance the upgrades wrote
    // to.
    Trace("refreshed: %d %d, one card state %d", state->firstValue, state->secondValue,
          state == RunCardState::get_Instance());
    // Removed one after the other: the 0 3 in between shows that the first removal leaves the
    // other upgrade's value alone.
    extra->OnRemoved(nullptr);
    Trace("value removed: %d %d", state->firstValue, state->secondValue);
    limit->OnRemoved(nullptr);
    Trace("limit removed: %d %d, states %d %d", state->firstValue, state->secondValue, extra->state, limit->state);
}

TEST_F(PassiveUpgradeTests, TheCardStateUpgradesWriteTheirValueAndPutItBackWhenRemoved)
{
    const ArenaRun run = Run(&CardStates, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 refreshed: 2 3, one card state 1",
        "0 value removed: 0 3",
        "0 limit removed: 0 1, states 1 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Leads the heal through four situations: not owned at the threshold, owned above it, owned at it,
// and removed while armed. Arming by the player's check and healing by TryHeal are separate steps.
void LowHealthHeals(GameArena& arena)
{
    FakeServices fakes;
    FakeUpgradeNeighbours neighbours;
    Kind3UpgradeCollection* kind3 = MakeKind3("p");
    PlayerCharacter* player = MakePlayerWithUpgrades(arena, kind3);
    LowHealthHealUpgrade* heal = kind3->upgrade24;
    heal->threshold = 1;
    heal->heal = 2;
    player->RecomputeMaxHealth();
    player->RestoreFullHealth();

    // 3 - 2 = 1 reaches the threshold, so it is the missing ownership alone that keeps the heal
    // from arming.
    player->ChangeHealth(-2);
    player->CheckLowHealthTrigger();
    Trace("not owned at %d: armed %d", player->get_Health(), heal->armed);
    // Back to 2, above the threshold, before the upgrade is acquired, so that neither the check
    // nor the try has a reason to act.
    player->ChangeHealth(1);
    kind3->Acquire(heal, false, false);
    player->CheckLowHealthTrigger();
    heal->TryHeal();
    Trace("owned at 2, above the threshold: armed %d, health after a try %d", heal->armed, player->get_Health());
    player->ChangeHealth(-1);
    player->CheckLowHealthTrigger();
    // The armed flag is saved before TryHeal, because a successful heal uses it up.
    const bool armed = heal->armed;
    heal->TryHeal();
    const int32_t healed = player->get_Health();
    // One point is lost after the heal to 3, so that a second heal would be visible. The health
    // staying at 2 shows that the first try spent the arming.
    player->ChangeHealth(-1);
    heal->TryHeal();
    Trace("at 1: armed %d, healed to %d, a second try leaves %d", armed, healed, player->get_Health());
    // 2 - 1 = 1 arms the heal once more, so the removal below has a set flag to clear.
    player->ChangeHealth(-1);
    player->CheckLowHealthTrigger();
    kind3->Remove(heal);
    Trace("removed while armed: armed %d", heal->armed);
}

TEST_F(PassiveUpgradeTests, TheLowHealthHealArmsAtItsThresholdAndHealsOnce)
{
    const ArenaRun run = Run(&LowHealthHeals, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 not owned at 1: armed 0",
        "1 notice kind 3 p24 0 0",
        "1 owned at 2, above the threshold: armed 0, health after a try 2",
        "1 at 1: armed 1, healed to 3, a second try leaves 2",
        "1 removed notice kind 3 p24",
        "1 removed while armed: armed 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Checks who ticks the collection and how often: StepTicking is deliberately not used, and the
// player's frame must do the work.
void PlayerTicks(GameArena& arena)
{
    FakeServices fakes;
    FakeUpgradeNeighbours neighbours;
    Kind3UpgradeCollection* kind3 = MakeKind3("p");
    MakePlayerWithUpgrades(arena, kind3);
    TimedBonusUpgrade* window = kind3->upgrade22;
    window->window = 1.0f;
    kind3->Acquire(window, false, false);
    window->Open();
    // Nobody but the player's own frame ticks the collection here; all four
    // characters run their frames, and only the selected one may tick.
    arena.StepFrames(54);
    Trace("0.9 s of the player's frames: open %d, elapsed %.2f", window->open, static_cast<double>(window->elapsed));
    // 54 + 12 = 66 frames are 1.1 s, just past the window. With the setup frame the trace stands
    // at 67.
    arena.StepFrames(12);
    Trace("1.1 s: open %d", window->open);
}

TEST_F(PassiveUpgradeTests, ThePlayerTicksItsUpgradesEveryFrame)
{
    const ArenaRun run = Run(&PlayerTicks, &RegisterUpgradeTestClasses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 notice kind 3 p22 0 0",
        "55 0.9 s of the player's frames: open 1, elapsed 0.90",
        "67 1.1 s: open 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
