// The run modifiers on the test content's modifier room, driven in the
// room's order by the test's room stand-in: which record makes which
// modifier, the once-per-floor activation statistics and the single end,
// the resource steal's shares, a gust cut short by the clear, the marks of
// enemies spawned before and after activation, and the icy floor's look.

#include "Tests/Game/Progression/Modifiers/ModifierArena.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/ImageEffect.h"
#include "Game/Progression/Modifiers/ResourceStealModifier.h"
#include "Game/Progression/Modifiers/WindModifier.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Tuning/RunTuning.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

#include "ScriptingAPI/Platform/Time.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// Each scenario is a plain function run in a forked child process, so a failed expectation inside
// it would not reach the parent's test. Scenarios therefore only call Trace, and the tests compare
// the returned lines, each of which starts with the frame it was traced on.
class RunModifierTests : public CoreArenaTest
{
protected:
    // Every scenario here needs the modifier test classes registered in its run, so the tests go
    // through this wrapper and do not call Run directly.
    static ArenaRun RunModifiers(GameArena::Scenario scenario) { return Run(scenario, &RegisterModifierTestClasses); }
};

// The ASSERT leaves only this helper, not the test that called it. After a bad exit code the
// caller still compares the trace, so one crash can show up as two failures.
void ExpectClean(const ArenaRun& run)
{
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// Names the runtime class, not the static type, which is RunModifier for all of them. A null
// modifier reads "none", so a refused creation can be traced like any other result.
std::string ClassOf(RunModifier* modifier)
{
    return modifier == nullptr ? "none" : modifier->GetScriptingClass()->m_Name;
}

void CreationByRecord(GameArena&)
{
    ModifierWorld world(1);
    RoomData* record = RoomData::New(1);
    record->HasModifier = true;
    // The range runs one step past both ends of the twelve kinds, 0 to 11. Kinds -1 and 12 must
    // give no modifier.
    for (int32_t kind = -1; kind <= 12; ++kind)
    {
        record->ModifierKind = kind;
        Trace("kind %d: %s", kind, ClassOf(RunModifier::CreateForRecord(record)).c_str());
    }
    // Kind 3 made an IcyFloorModifier in the loop above, so each "none" from here on comes from
    // the one condition changed and not from the kind.
    record->ModifierKind = 3;
    // A record with a challenge as well gets the challenge only.
    record->IsPending = true;
    Trace("challenge and modifier: %s", ClassOf(RunModifier::CreateForRecord(record)).c_str());
    // The challenge is taken off before the modifier flag is cleared, so that each trace tests a
    // single refusal.
    record->IsPending = false;
    record->HasModifier = false;
    Trace("no modifier flag: %s", ClassOf(RunModifier::CreateForRecord(record)).c_str());
    // The record is whole again before the modes change. The loop above ran in mode 0, where the
    // world starts, and the same record must give nothing in modes 1 and 2.
    record->HasModifier = true;
    for (int32_t mode : {1, 2})
    {
        GameFlowController::get_Instance()->set_GameMode(mode);
        Trace("game mode %d: %s", mode, ClassOf(RunModifier::CreateForRecord(record)).c_str());
    }
}

TEST_F(RunModifierTests, TheRecordsKindMakesItsClassOnlyInTheNormalRunAndNeverBesideAChallenge)
{
    const ArenaRun run = RunModifiers(&CreationByRecord);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "0 kind -1: none",
        "0 kind 0: InfiniteChargesModifier",
        "0 kind 1: NoChargesModifier",
        "0 kind 2: GoldenEnemiesModifier",
        "0 kind 3: IcyFloorModifier",
        "0 kind 4: HeavenOrHellModifier",
        "0 kind 5: GlitchedRelicModifier",
        "0 kind 6: VortexModifier",
        "0 kind 7: ResourceStealModifier",
        "0 kind 8: HellOrHellModifier",
        "0 kind 9: WindModifier",
        "0 kind 10: NoUiModifier",
        "0 kind 11: ChtulhuModifier",
        "0 kind 12: none",
        "0 challenge and modifier: none",
        "0 no modifier flag: none",
        "0 game mode 1: none",
        "0 game mode 2: none",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Follows the statistics of one kind through four rooms: two that activate under the same flag,
// one that never activates, and one that activates after the flag is cleared.
void StatisticsOverAFloor(GameArena& arena)
{
    ModifierWorld world(2);
    // Two vortex rooms on one floor, and a third after the flag is cleared.
    ModifierRoomDriver* first = world.PlaceRoom(6);
    ModifierRoomDriver* second = world.PlaceRoom(6);
    ModifierRoomDriver* never = world.PlaceRoom(6);
    // All three are set up before any arrival. Set-up alone counts nothing: the first traced
    // activation count is 1, not 3.
    for (ModifierRoomDriver* room : {first, second, never})
        room->StartRoom();
    first->Arrive();
    // Arrive only starts a one-frame countdown. Two steps cover the activation and one frame after
    // it.
    arena.StepFrames(2);
    Trace("first activated: %s", Statistics("Vortex").c_str());
    // The counted flag is still set from the first room, so this activation leaves the count and
    // both totals at 1.
    second->Arrive();
    arena.StepFrames(2);
    Trace("second activated: %s", Statistics("Vortex").c_str());
    for (ModifierRoomDriver* room : {first, second})
    {
        room->Complete();
        // The modifier is fetched and ended directly because the driver's Destroyed drops its
        // reference after one end, which leaves nothing to end a second time. Two modifiers ended
        // twice each must add 2, not 4.
        RunModifier* modifier = room->get_Modifier();
        modifier->End();
        modifier->End();
    }
    Trace("both ended, the first twice: %s", Statistics("Vortex").c_str());
    // A modifier that never activated still ends, once.
    never->Destroyed();
    Trace("one ended unactivated: %s", Statistics("Vortex").c_str());

    // Clearing the saved flag lets the next activation count again, which takes the activations
    // from 1 to 2 and the totals from 1 1 to 2 2.
    SaveStore::SetBool(NewString(RunModifier::kCountedFlagKey), false, false);
    ModifierRoomDriver* next = world.PlaceRoom(6);
    next->StartRoom();
    next->Arrive();
    arena.StepFrames(2);
    Trace("after the flag was cleared: %s", Statistics("Vortex").c_str());
    // Nothing has taken the calls before this point, so the list covers the whole scenario. Four
    // rooms give four pause calls but only three room card calls, since the room that was never
    // arrived in gives none.
    Trace("calls: %s", ::testing::PrintToString(TakeNeighbourCalls(world)).c_str());
}

TEST_F(RunModifierTests, OnlyTheFirstActivationAfterTheFlagClearsCountsAndEachModifierEndsOnce)
{
    const ArenaRun run = RunModifiers(&StatisticsOverAFloor);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "2 first activated: activated 1, totals 1 1, ended 0",
        "4 second activated: activated 1, totals 1 1, ended 0",
        "4 both ended, the first twice: activated 1, totals 1 1, ended 2",
        "4 one ended unactivated: activated 1, totals 1 1, ended 3",
        "6 after the flag was cleared: activated 2, totals 2 2, ended 3",
        // Each room allows pausing when it becomes active.
        "6 calls: { \"pause allowed\", \"pause allowed\", \"pause allowed\", \"room card none\", \"room card none\", "
        "\"pause allowed\", \"room card none\" }",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Checks the share first by calling Steal directly, with and without the halving, and then through
// real hits on the player while the modifier runs and after it has ended.
void StealShares(GameArena& arena)
{
    ModifierWorld world(1);
    // This is a reference to the fake run's own map, so writing to it sets what the steal finds,
    // and reading it shows what is left.
    std::map<int32_t, int32_t>& resources = world.m_Fakes.m_Run.m_Resources;
    for (bool half : {true, false})
    {
        RunTuning::get_Instance()->stealHalf = half;
        for (int32_t amount : {0, 1, 2, 5, 7})
        {
            // The amount is set anew before each steal, so no result depends on the one before.
            // With halving, 5 loses 3 and leaves 2, and 1 loses its only unit; without halving the
            // whole amount goes.
            resources[0] = amount;
            ResourceStealModifier::Steal(0);
            Trace("half %d: %d -> took %d", half ? 1 : 0, amount, amount - resources[0]);
        }
    }

    // Through the player's damage: kinds 0, 2 and 3, then the sound; none after the end.
    RunTuning::get_Instance()->stealHalf = true;
    // The four amounts tell the kinds apart after one hit: 7 becomes 3, 2 becomes 1 and 1 becomes
    // 0, while kind 1 keeps its 9.
    resources = {{0, 7}, {1, 9}, {2, 2}, {3, 1}};
    ModifierRoomDriver* room = world.PlaceRoom(7);
    room->StartRoom();
    room->Arrive();
    arena.StepFrames(2);
    // Throws away the calls from placing and activating the room, so the list traced after the hit
    // holds only what the hit caused.
    TakeNeighbourCalls(world);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->TakeHit(1, NewString("Test Hit"), nullptr);
    Trace("hit: resources %d %d %d %d, %s", resources[0], resources[1], resources[2], resources[3],
          ::testing::PrintToString(TakeNeighbourCalls(world)).c_str());
    room->Destroyed();
    // The first hit can leave the player invulnerable. Both the flag and the list of reasons are
    // cleared so that leftover invulnerability cannot be why the resources stay at 3 9 1 0.
    player->isInvulnerable = false;
    player->invulnerabilityReasons->Clear();
    player->TakeHit(1, NewString("Test Hit"), nullptr);
    Trace("hit after the end: resources %d %d %d %d, health %d", resources[0], resources[1], resources[2],
          resources[3], player->get_Health());
}

TEST_F(RunModifierTests, ResourceStealTakesHalfRoundedUpOfKindsZeroTwoAndThreeOnEachHitUntilItEnds)
{
    const ArenaRun run = RunModifiers(&StealShares);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "0 half 1: 0 -> took 0", "0 half 1: 1 -> took 1", "0 half 1: 2 -> took 1", "0 half 1: 5 -> took 3",
        "0 half 1: 7 -> took 4", "0 half 0: 0 -> took 0", "0 half 0: 1 -> took 1", "0 half 0: 2 -> took 2",
        "0 half 0: 5 -> took 5", "0 half 0: 7 -> took 7",
        "2 hit: resources 3 9 1 0, { \"sound modifier_resourceSteal\", \"sound playerHurt\" }",
        "2 hit after the end: resources 3 9 1 0, health 3",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Gives the place on the ground plane as text, leaving out the height. The gust scenario compares
// these strings, so movement too small to change the second decimal counts as standing still.
std::string Position(NuvraEngine::Transform* transform)
{
    const NuvraEngine::Vector3 at = transform->get_position();
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", at.x, at.z);
    return text;
}

void GustCutShortByTheClear(GameArena& arena)
{
    ModifierWorld world(1);
    // A fixed seed keeps whatever is drawn from the shared random sequence the same in each run,
    // which the exact frame numbers in the expected trace rely on.
    NuvraEngine::Random::set_seed(7);
    NuvraEngine::Transform* body = EntityRegistry::get_Instance()->GetPlayer()->get_transform();
    ModifierRoomDriver* room = world.PlaceRoom(9);
    // The cast is unchecked and relies on kind 9 making a WindModifier, which the creation test
    // confirms.
    auto* wind = static_cast<WindModifier*>(room->StartRoom());
    room->Arrive();
    // Activation on frame 1; the first gust comes 0.9 s (about 54 frames) later.
    arena.StepFrames(50);
    std::string before;
    // Steps one frame at a time, so that `before` ends up as the position one frame before the
    // gust was seen. The 50 frames above must stay short of the first gust: if it were already
    // active here, `before` would be empty and the push check would pass whatever the player did.
    while (!wind->gustActive)
    {
        before = Position(body);
        arena.StepFrames(1);
    }
    Trace("gust started");
    // The room is cleared 0.1 s into the gust.
    arena.StepFrames(6);
    const std::string pushed = Position(body);
    // The reference is taken while the gust runs, so the same effect object can still be asked
    // about after the room has ended.
    Obj<GameObject> effect = wind->gustInstance;
    Trace("gust: active %d, started %.2f s before the clear, effect shown %d, player pushed %d",
          wind->gustActive ? 1 : 0, NuvraEngine::Time::get_time() - wind->gustStart,
          effect && effect->get_activeInHierarchy() ? 1 : 0, pushed != before ? 1 : 0);
    room->Complete();
    arena.StepFrames(30);
    // The active flag alone does not mean the player is being pushed. It stays 1 after the clear,
    // so the proof that the push stopped is the position, unchanged 30 frames later.
    Trace("after the clear: active %d, player still %d", wind->gustActive ? 1 : 0, Position(body) == pushed ? 1 : 0);
    room->Destroyed();
    arena.StepFrames(1);
    // Reads through the local pointer, since the driver has dropped its own reference by now. The
    // end is what lowers the flag, and an effect reference that has become empty counts as not
    // shown.
    Trace("after the end: active %d, effect shown %d", wind->gustActive ? 1 : 0,
          effect && effect->get_activeInHierarchy() ? 1 : 0);
    Trace("calls: %s", ::testing::PrintToString(TakeNeighbourCalls(world)).c_str());
}

TEST_F(RunModifierTests, AGustStartedJustBeforeTheClearStopsPushingThereAndItsEffectGoesBackAtTheEnd)
{
    const ArenaRun run = RunModifiers(&GustCutShortByTheClear);
    ExpectClean(run);
    const std::vector<std::string> expected = {
        "56 gust started",
        "62 gust: active 1, started 0.10 s before the clear, effect shown 1, player pushed 1",
        "92 after the clear: active 1, player still 1",
        "93 after the end: active 0, effect shown 0",
        "93 calls: { \"pause allowed\", \"room card none\", \"stop modifier_wind\", \"sound modifier_wind\" }",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void MarksBeforeAndAfterActivation(GameArena& arena)
{
    for (int32_t kind : {2, 3, 4, 10})
    {
        // Each kind gets a world of its own, torn down at the end of the pass, so no mark or
        // setting carries over to the next kind.
        ModifierWorld world(1);
        ModifierRoomDriver* room = world.PlaceRoom(kind);
        room->StartRoom();
        EnemyCharacter* early = SpawnThroughGroup(room->room, 0, "Early");
        room->Arrive();
        arena.StepFrames(2);
        // Group 0 also made the early enemy, so a difference between the two depends on the time
        // of spawning and not on the group. Group 1 shows that the modifier listens to both.
        EnemyCharacter* lateA = SpawnThroughGroup(room->room, 0, "Late A");
        EnemyCharacter* lateB = SpawnThroughGroup(room->room, 1, "Late B");
        Trace("kind %d early: %s", kind, Marks(early).c_str());
        Trace("kind %d late A: %s", kind, Marks(lateA).c_str());
        Trace("kind %d late B: %s", kind, Marks(lateB).c_str());
        room->Destroyed();
        GameObject::Destroy(room->get_gameObject());
        // Destroy takes effect at the end of a frame, so one more step lets the room go before its
        // world does.
        arena.StepFrames(1);
    }
}

TEST_F(RunModifierTests, EnemiesSpawnedBeforeActivationGetNoMarkAndEveryLaterOneOfEitherGroupGetsIt)
{
    const ArenaRun run = RunModifiers(&MarksBeforeAndAfterActivation);
    ExpectClean(run);
    const char* none = "golden 0, golden effect 0, sliding 0, one hit 0, bars hidden 0";
    const std::vector<std::pair<int, const char*>> marked = {
        {2, "golden 1, golden effect 1, sliding 0, one hit 0, bars hidden 0"},
        {3, "golden 0, golden effect 0, sliding 1, one hit 0, bars hidden 0"},
        {4, "golden 0, golden effect 0, sliding 0, one hit 1, bars hidden 0"},
        {10, "golden 0, golden effect 0, sliding 0, one hit 0, bars hidden 1"},
    };
    std::vector<std::string> expected;
    // The first kind is traced on frame 2, after its two activation steps. Each pass takes three
    // frames with the one for the room's removal, so the four kinds are traced on frames 2, 5, 8
    // and 11.
    int frame = 2;
    for (const auto& [kind, marks] : marked)
    {
        const std::string prefix = std::to_string(frame) + " kind " + std::to_string(kind);
        expected.push_back(prefix + " early: " + none);
        expected.push_back(prefix + " late A: " + marks);
        expected.push_back(prefix + " late B: " + marks);
        frame += 3;
    }
    EXPECT_EQ(run.m_Trace, expected);
}

void IcyFloorLooks(GameArena& arena)
{
    // The room has floors for levels 1 and 6 but none for level 3, which covers a match at the
    // first floor, a match further on, and no match.
    for (int32_t level : {1, 6, 3})
    {
        ModifierWorld world(level);
        ModifierRoomDriver* room = world.PlaceRoom(3);
        room->StartRoom();
        std::string looks;
        // The looks are read before the arrival, because the floor changes at set-up and not at
        // activation. Reading the shared material matters: asking a renderer for its own material
        // would make a copy and add "(Instance)" to the names under test.
        auto* renderers = room->get_gameObject()->GetComponentsInChildren<NuvraEngine::Renderer>();
        for (int32_t at = 0; at < renderers->GetLength(); ++at)
            looks += (looks.empty() ? "" : ", ") + Utf8((*renderers)[at]->get_gameObject()->get_name()) + ": " +
                     Utf8((*renderers)[at]->get_sharedMaterial()->get_name());
        Trace("level %d: %s", level, looks.c_str());
        room->Arrive();
        arena.StepFrames(2);
        PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
        Trace("level %d: player sliding %d", level, player->get_IcySliding() ? 1 : 0);
        room->Destroyed();
        // Traced with no frame in between, so the end itself must stop the sliding and not a later
        // update.
        Trace("level %d: after the end sliding %d", level, player->get_IcySliding() ? 1 : 0);
        GameObject::Destroy(room->get_gameObject());
        arena.StepFrames(1);
    }
}

TEST_F(RunModifierTests, TheIcyFloorGivesTheFirstRendererWearingTheLevelsFloorItsIcyMaterialAndLetsThePlayerSlide)
{
    const ArenaRun run = RunModifiers(&IcyFloorLooks);
    ExpectClean(run);
    // Renderers read on the way to the match hold their own copies; the
    // ones after it keep the shared floor.
    const std::vector<std::string> expected = {
        "0 level 1: Wall: Modifier Room Wall (Instance), Floor Level 1: Icy Floor 1, "
        "Floor Level 6: Floor Level 6, Floor Level 1 Again: Floor Level 1",
        "2 level 1: player sliding 1",
        "2 level 1: after the end sliding 0",
        "3 level 6: Wall: Modifier Room Wall (Instance), Floor Level 1: Floor Level 1 (Instance), "
        "Floor Level 6: Icy Floor 6, Floor Level 1 Again: Floor Level 1",
        "5 level 6: player sliding 1",
        "5 level 6: after the end sliding 0",
        "6 level 3: Wall: Modifier Room Wall (Instance), Floor Level 1: Floor Level 1 (Instance), "
        "Floor Level 6: Floor Level 6 (Instance), Floor Level 1 Again: Floor Level 1 (Instance)",
        "8 level 3: player sliding 1",
        "8 level 3: after the end sliding 0",
    };
    // At level 3 the search passes all four renderers without a match, so all of them hold copies
    // and none turns icy. The player slides there all the same, so sliding does not depend on a
    // floor having been found.
    EXPECT_EQ(run.m_Trace, expected);
}

void VortexEndedDuringItsFadeIn(GameArena& arena)
{
    ModifierWorld world(1);
    // The effect belongs to the camera and not to the modifier, so it can still be read after the
    // room is gone.
    ImageEffect* vortex = EntityRegistry::get_Instance()->get_GameCamera()->fadeEffect;
    ModifierRoomDriver* room = world.PlaceRoom(6);
    room->StartRoom();
    room->Arrive();
    arena.StepFrames(30);
    Trace("fading in: on %d", vortex->get_enabled() ? 1 : 0);
    // The room goes half way through the 1.5 s fade-in, before any clear.
    room->Destroyed();
    // At 60 frames a second this is 2 s, longer than the whole 1.5 s fade-in. A fade-in that
    // outlived the end would have switched the effect on again by now.
    arena.StepFrames(120);
    Trace("two seconds after the end: on %d", vortex->get_enabled() ? 1 : 0);
}

// Regression: the running fade-in switched the effect on again after the end.
TEST_F(RunModifierTests, AVortexEndedDuringItsFadeInStaysOff)
{
    const ArenaRun run = RunModifiers(&VortexEndedDuringItsFadeIn);
    ExpectClean(run);
    // The "on 1" is needed as much as the "on 0": it shows that the fade-in had really begun when
    // the room went.
    const std::vector<std::string> expected = {"30 fading in: on 1", "150 two seconds after the end: on 0"};
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
