// The level tracks with a live player of kind 0: levels raised, reported,
// saved and applied only to the player's own kind, the maximum and a level
// without a reward, unlocks at level 10, the reset and the restore of saved
// levels, and the upgrade rewards by type.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/ChargeUpgrades.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/ShieldRelicUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/World/TrackLevelManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Support/Game/FakeServices.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

// Two scenarios run in the arena, and each test compares the whole recorded trace with a fixed
// list, so an extra, missing or reordered line fails it. Both scenarios set up fake services and a
// log callback, build the same scene through MakeScene, and then call the track manager or a level
// entry directly. TraceTrackLine puts the track code's log messages into the same trace, which
// also fixes the point at which each message appears. No frame is stepped after MakeScene, so the
// expected lines carry frame 2.
class TrackLevelManagerTests : public CoreArenaTest
{
};

// Lets through just the messages that begin with "Level track", so other log output cannot disturb
// the exact comparison of the trace.
void TraceTrackLine(const char* message, const char*, Nuvra::LogType, bool)
{
    // A null message becomes an empty string, which the prefix test then drops.
    const std::string text = message != nullptr ? message : "";
    if (text.rfind("Level track", 0) == 0)
        Trace("log: %s", text.substr(0, text.find('\n')).c_str());
}

// Builds a reward entry that belongs to no track yet, so it can go into a list or be used alone.
// Which value counts depends on kind: in the traces kind 1 adds amountF (0.5) to the bonus, kind 2
// adds amount (3) to the health bonus, and kind 3 activates the upgrade picked by upgradeType.
LevelEntry* Entry(int32_t kind, int32_t amount, float amountF, int32_t upgradeType)
{
    LevelEntry* entry = New<LevelEntry>();
    entry->kind = kind;
    entry->amount = amount;
    entry->amountF = amountF;
    entry->upgradeType = upgradeType;
    entry->displayValue = 7;
    return entry;
}

struct Scene
{
    PlayerCharacter* m_Player;
    TrackLevelManager* m_Tracks;
    Kind3UpgradeCollection* m_Kind3;
    Kind4UpgradeCollection* m_Kind4;
};

// The caller sets m_CharactersToSpawn on its FakeServices first, because the player is fetched
// from the registry here after a single frame.
Scene MakeScene(GameArena& arena)
{
    // The flow controller is needed by LevelsUp, which reads and changes the kind of its current
    // state.
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    arena.StepFrames(1);
    Scene scene{};
    scene.m_Player = EntityRegistry::get_Instance()->GetPlayer();
    scene.m_Kind3 = MakeKind3("r");
    UpgradeManager* manager = MakeManager(scene.m_Kind3, MakeKind2("s"));
    // MakeManager takes just the other two collections, so this one is filled by hand and attached
    // afterwards.
    scene.m_Kind4 = New<Kind4UpgradeCollection>();
    scene.m_Kind4->extraCharges = New<ExtraChargesUpgrade>();
    scene.m_Kind4->powerStat = New<PowerStatUpgrade>();
    scene.m_Kind4->shieldRelic = New<ShieldRelicUpgrade>();
    manager->kind4Upgrades = scene.m_Kind4;
    scene.m_Tracks = GameObject::New(NewString("Tracks"))->AddComponent<TrackLevelManager>();
    // Track 0: a float bonus, health, an upgrade; level 4 has no reward.
    scene.m_Tracks->track0->Add(Entry(1, 2, 0.5f, 0));
    // The place in the list decides the level: index 0 rewards level 1, this entry level 2, the
    // next one level 3.
    scene.m_Tracks->track0->Add(Entry(2, 3, 2.0f, 0));
    scene.m_Tracks->track0->Add(Entry(3, 2, 2.0f, 7));
    // The 9.0 stands out on purpose of the check: if track 1 were applied to this player, the
    // bonus would read 9.50 instead of 0.50.
    scene.m_Tracks->track1->Add(Entry(1, 2, 9.0f, 0));
    arena.StepFrames(1);
    return scene;
}

// The steps build on one another: levels, bonuses and saved values carry over from one trace line
// to the next, so moving or adding a step changes the later expectations.
void LevelsUp(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 1;
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceTrackLine);
    Scene scene = MakeScene(arena);
    PlayerCharacter* player = scene.m_Player;
    TrackLevelManager* tracks = scene.m_Tracks;
    // Captures by reference, so each call reads the values of that moment. The bonus is cut to
    // four characters: 0.500000 becomes 0.50.
    auto state = [&] {
        return "levels " + std::to_string(tracks->GetLevel(0)) + "/" + std::to_string(tracks->GetLevel(1)) +
               ", bonus " + std::to_string(player->trackBonus).substr(0, 4) + ", health bonus " +
               std::to_string(player->trackHealthBonus) + ", r07 state " +
               std::to_string(scene.m_Kind3->GetDeclared(1)->get_State());
    };
    Trace("player kind %d, %d tracks: %s", player->characterIndex, tracks->trackCount, state().c_str());
    const bool first = tracks->LevelUp(0, true);
    // The key is looked up with count first because operator[] would insert a zero for an absent
    // one; -1 then stands for a level that was not saved. Keys count from zero, so reaching level
    // 1 is stored under level0.
    Trace("own track: %d, %s, saved %d", first, state().c_str(),
          fakes.m_Progression.m_Ints.count("track0_level0_bought") ? fakes.m_Progression.m_Ints["track0_level0_bought"]
                                                                    : -1);
    // A track that is not the player's own is still raised and saved, but the bonus stays at 0.50.
    const bool other = tracks->LevelUp(1, true);
    Trace("other track: %d, %s, saved %d", other, state().c_str(), fakes.m_Progression.m_Ints["track1_level0_bought"]);
    // Level 2 adds 3 to the health bonus, and level 3 moves the declared upgrade from state 1 to
    // 3.
    tracks->LevelUp(0, true);
    tracks->LevelUp(0, true);
    Trace("levels 2 and 3: %s", state().c_str());
    // A level without its reward entry: kept and saved, nothing applied.
    const bool missing = tracks->LevelUp(0, true);
    Trace("level 4: %d, %s, saved %d", missing, state().c_str(), fakes.m_Progression.m_Ints["track0_level3_bought"]);
    Trace("track 7: %d", tracks->LevelUp(7, true));
    // At the maximum nothing changes.
    (*tracks->levels)[1] = TrackLevelManager::kMaxLevels[1];
    // Five keys exist by now: levels 1 to 4 of track 0 and level 1 of track 1. The refused raise
    // must leave that number alone.
    const int saves = static_cast<int>(fakes.m_Progression.m_Ints.size());
    Trace("at the maximum: %d, %s, saves %d -> %d", tracks->LevelUp(1, true), state().c_str(), saves,
          static_cast<int>(fakes.m_Progression.m_Ints.size()));

    // Unlocks: level 10 whatever the maximum. The arena's flow stands in a
    // state of kind 4, which applies no rewards; in another state only the
    // player's own kind gets every reward again, and outside kind 0 the
    // health reward does not heal.
    GameState* flowState = GameFlowController::get_Instance()->get_CurrentState();
    Trace("flow state kind %d", flowState->kind);
    // Overcharge is track 1, whose level goes from 12 down to 10: an unlock sets the level instead
    // of raising it.
    tracks->UnlockTrack(NewString("Overcharge"));
    Trace("unlock Overcharge: %s", state().c_str());
    // Volley is track 0, the player's own, yet in this state its level and unlocked flag change
    // while the bonuses stay.
    tracks->UnlockTrack(NewString("Volley"));
    Trace("unlock Volley in kind 4: %s, unlocked %d", state().c_str(), static_cast<int>((*tracks->unlocked)[0]));
    flowState->kind = 1;
    // One point of health is taken away first, so that a heal would show even if the player was at
    // full health.
    player->ChangeHealth(-1);
    const int32_t health = player->get_Health();
    // The rewards come on top of those already granted: bonus 0.50 + 0.50 = 1.00, health bonus 3 +
    // 3 = 6.
    tracks->UnlockTrack(NewString("Volley"));
    Trace("unlock Volley in kind 1: %s, healed %d", state().c_str(), player->get_Health() - health);
    flowState->kind = 4;

    // The reset, then the saved levels restored once (0: 1-4 bought).
    tracks->ResetAll();
    // The levels are back at 0, but the bonus of 1.00 and the health bonus of 6 stay with the
    // player. The saved keys stay too, and the restore below depends on them.
    Trace("reset: %s", state().c_str());
    // The result is 4/1, the bought levels, and not the 10/10 of the unlocks. Rewards are paid
    // here even in a state of kind 4: the bonus becomes 1.50, the health bonus 9, and the gap at
    // level 4 is logged again.
    tracks->RestoreSavedLevels();
    Trace("restored: %s", state().c_str());
    // A second restore must not pay twice; otherwise the bonus would read 2.00 and the health
    // bonus 12.
    tracks->RestoreSavedLevels();
    Trace("restored again: %s", state().c_str());
}

TEST_F(TrackLevelManagerTests, RaisesSavesAndAppliesLevelsOfThePlayersOwnTrack)
{
    const ArenaRun run = Run(&LevelsUp);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 player kind 0, 4 tracks: levels 0/0, bonus 0.00, health bonus 0, r07 state 1",
        "2 own track: 1, levels 1/0, bonus 0.50, health bonus 0, r07 state 1, saved 1",
        "2 other track: 1, levels 1/1, bonus 0.50, health bonus 0, r07 state 1, saved 1",
        "2 levels 2 and 3: levels 3/1, bonus 0.50, health bonus 3, r07 state 3",
        "2 log: Level track 0 has no reward for level 4",
        "2 level 4: 1, levels 4/1, bonus 0.50, health bonus 3, r07 state 3, saved 1",
        "2 log: Level track 7 does not exist",
        "2 track 7: 0",
        "2 at the maximum: 0, levels 4/12, bonus 0.50, health bonus 3, r07 state 3, saves 5 -> 5",
        "2 flow state kind 4",
        "2 unlock Overcharge: levels 4/10, bonus 0.50, health bonus 3, r07 state 3",
        "2 unlock Volley in kind 4: levels 10/10, bonus 0.50, health bonus 3, r07 state 3, unlocked 1",
        "2 unlock Volley in kind 1: levels 10/10, bonus 1.00, health bonus 6, r07 state 3, healed 0",
        "2 reset: levels 0/0, bonus 1.00, health bonus 6, r07 state 3",
        "2 log: Level track 0 has no reward for level 4",
        "2 restored: levels 4/1, bonus 1.50, health bonus 9, r07 state 3",
        "2 restored again: levels 4/1, bonus 1.50, health bonus 9, r07 state 3",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Upgrade rewards by type: 3, 5 and 6 the kind-4 collection's three, 7-15
// the primary collection's declared 1-9, another type an error.
void UnlocksUpgrades(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 1;
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceTrackLine);
    Scene scene = MakeScene(arena);
    // Pairs a reward type with the upgrade to watch, so that its state can be read before and
    // after the call.
    struct Case
    {
        int32_t m_Type;
        UpgradeEffect* m_Upgrade;
    };
    // For types 7 to 15 the declared index is the type less 6: 7 gives 1, 11 gives 5 and 15 gives
    // 9. Type 16 watches declared 10, which must stay in state 1.
    const std::vector<Case> cases = {
        {3, scene.m_Kind4->extraCharges},       {5, scene.m_Kind4->powerStat},
        {6, scene.m_Kind4->shieldRelic},        {7, scene.m_Kind3->GetDeclared(1)},
        {11, scene.m_Kind3->GetDeclared(5)},    {15, scene.m_Kind3->GetDeclared(9)},
        {16, scene.m_Kind3->GetDeclared(10)},
    };
    for (const Case& c : cases)
    {
        const int32_t before = c.m_Upgrade->get_State();
        // The entry is called directly and not through LevelUp, so no track level is raised on the
        // way.
        Entry(3, 2, 2.0f, c.m_Type)->UnlockUpgrade(scene.m_Player);
        Trace("type %d: %d -> %d", c.m_Type, before, c.m_Upgrade->get_State());
    }
    // Type 1 is checked apart from the table because its effect is a flag on the player, not the
    // state of an upgrade.
    Entry(3, 2, 2.0f, 1)->UnlockUpgrade(scene.m_Player);
    Trace("type 1: flag %d", static_cast<int>(scene.m_Player->trackRewardFlag));
    // Type 4 raises the registry's second reward flag and no other.
    auto* flags = EntityRegistry::get_Instance()->get_RewardFlags();
    Entry(3, 2, 2.0f, 4)->UnlockUpgrade(scene.m_Player);
    Trace("type 4: flags %d %d", static_cast<int>((*flags)[0]), static_cast<int>((*flags)[1]));
    // A registry whose flag list lost its second entry is refused with a log.
    flags->Clear();
    // With one entry left, index 1 is out of range. The count must still be 1 after the call: the
    // list is not grown to fit.
    flags->Add(false);
    Entry(3, 2, 2.0f, 4)->UnlockUpgrade(scene.m_Player);
    Trace("type 4 short: %d entries", flags->GetCount());
}

TEST_F(TrackLevelManagerTests, UpgradeRewardsActivateTheirUpgradeByType)
{
    const ArenaRun run = Run(&UnlocksUpgrades);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 type 3: 0 -> 3",  "2 type 5: 0 -> 3", "2 type 6: 0 -> 3",
        "2 type 7: 1 -> 3",  "2 type 11: 1 -> 3", "2 type 15: 1 -> 3",
        "2 log: Level track: no upgrade reward of type 16",
        "2 type 16: 1 -> 1", "2 type 1: flag 1", "2 type 4: flags 0 1",
        "2 log: Level track: the reward flag of type 4 has no entry to set", "2 type 4 short: 1 entries",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
