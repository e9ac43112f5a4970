// The leap and the timed strike in the running arena, on the test
// content's floor grid: leaps of several lengths and paces on fixed steps
// (the landing clip 1.15 units out, a leap onto its own spot), the cached
// per-difficulty speed, the landing point re-aimed until the take-off, a
// leap cut short in the air; the strike's busy time on the enemy's clock,
// its hit event out of and within reach, and the swing's sound.

#include "Tests/Game/Enemies/Melee/MeleeFixtures.h"
#include "Tests/Support/Game/RecordedAnimator.h"

#include "Game/Enemies/Behaviours/Melee/EnemyLeapBehaviour.h"
#include "Game/Enemies/Behaviours/Melee/EnemyStrikeBehaviour.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/World/Tuning/DifficultyTables.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// The lambda adds the leap's hit sphere, switched off, and the separate body box before the enemy
// wakes. Target kind 8 goes with the `assignedTarget` marker that Flights sets; Aiming changes the
// kind to 0 to make the leap follow the player.
EnemyLeapBehaviour* SpawnLeaper(const char* name, Vector3 at)
{
    return SpawnMelee<EnemyLeapBehaviour>(name, at,
                                          [](EnemyLeapBehaviour* leap, EnemyCharacter* enemy)
                                          {
                                              leap->target->kind = 8;
                                              NuvraEngine::GameObject* object = enemy->get_gameObject();
                                              leap->hitCollider = Child(object, "Leap Hit")->AddComponent<NuvraEngine::SphereCollider>();
                                              leap->hitCollider->set_isTrigger(true);
                                              leap->hitCollider->set_enabled(false);
                                              enemy->movement->bodyCollider =
                                                  Child(object, "Body")->AddComponent<NuvraEngine::BoxCollider>();
                                          });
}

// "solid on, body on, hit off" and the like.
std::string LeapColliders(EnemyLeapBehaviour* leap)
{
    // Colliders() reads the enemy's capsule list, which holds neither the body box nor the leap's
    // sphere, so both are appended here. Text for all of them lets one trace line show the whole
    // swap at take-off and back.
    EnemyCharacter* enemy = leap->get_Owner();
    return Colliders(enemy) + ", body " + (enemy->movement->bodyCollider->get_enabled() ? "on" : "off") +
           ", leap hit " + (leap->hitCollider->get_enabled() ? "on" : "off");
}

// Runs each case from spawn to landing in one arena. The number that opens each trace line counts
// the frames stepped so far, so a changed flight time in one case also shifts the lines of the
// cases after it.
void Flights(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    PlaceArenaGrid();
    RecordedAnimator recorded({"Landing"});
    arena.StepFrames(1);

    // A distance of 0 additionally moves the enemy onto its landing point before take-off, and a
    // speed factor of 1 means that no factor is added at all.
    struct Case
    {
        const char* what;
        float distance;
        float speedFactor;
    };
    const Case cases[] = {
        {"1 unit", 1.0f, 1.0f},
        {"4 units", 4.0f, 1.0f},
        {"4 units at half pace", 4.0f, 0.5f},
        {"its own spot, frozen", 0.0f, 0.0f},
    };
    // Leapers start 4 units apart along x (-6.5, -2.5, 1.5, 5.5) and leap along z, so their paths
    // do not cross.
    float x = -6.5f;
    for (const Case& entry : cases)
    {
        // Declared without an initialiser on purpose: a static is initialised once, so `static ...
        // leap = SpawnLeaper(...)` would keep the first case's leaper for the later ones.
        static EnemyLeapBehaviour* leap;
        leap = SpawnLeaper(entry.what, Vector3(x, 0.0f, -6.5f));
        EnemyCharacter* enemy = leap->get_Owner();
        enemy->animator = Child(enemy->get_gameObject(), "Model")->AddComponent<NuvraEngine::Animator>();
        // The marker sits straight ahead on z. For 4 units that is -6.5 + 4 = -2.5, the landing
        // point in the expected trace.
        enemy->assignedTarget = Marker("Spot", Vector3(x, 0.0f, -6.5f + entry.distance));
        x += 4.0f;
        if (entry.speedFactor != 1.0f)
            enemy->AddSpeedFactor(entry.speedFactor);
        // The frame lets the new enemy and its marker settle in before the behaviour is driven by
        // hand. It also accounts for the gap between cases: one lands at frame 5 and the next
        // takes off at 6.
        arena.StepFrames(1);
        leap->Begin();
        // The update aims the leap, so it has to come before StartLeap(), after which the landing
        // point no longer moves. The zero-length case also needs it first, because it copies
        // `leapTarget` into the enemy's position.
        leap->UpdateBehaviour();
        // Graph points sit on thousandths: the enemy is put exactly on its
        // own landing point.
        if (entry.distance == 0.0f)
            enemy->get_transform()->set_position(leap->leapTarget);
        // Drops animator calls made before the take-off, so a "set Landing 1" found below belongs
        // to this flight.
        recorded.Clear();
        leap->StartLeap();
        // The speed printed is the leap's own, without the enemy's factor: it reads 20 at half
        // pace and when frozen too. The factor shows in the flight time instead, 25 frames against
        // 14 for 4 units.
        Trace("%s: leaps to %s at %.0f, %s", entry.what, XYZ(leap->leapTarget).c_str(),
              static_cast<double>(leap->get_LeapSpeed()), LeapColliders(leap).c_str());
        const float start = NuvraEngine::Time::get_time();
        bool landing = false;
        // The cap of 120 frames keeps a leap that does not land from hanging the run; it would
        // then show as "airborne 1" in the arrival line.
        for (int frame = 1; frame <= 120 && leap->airborne; ++frame)
        {
            arena.StepFrames(1);
            const Vector3 at = enemy->get_transform()->get_position();
            const std::vector<std::string> calls = recorded.Calls();
            // The recorded calls pile up over the flight, so the flag limits the trace to the
            // first frame on which the clip is seen.
            if (!landing && std::find(calls.begin(), calls.end(), "set Landing 1") != calls.end())
            {
                landing = true;
                // At 20 units a second one fixed step covers 0.396 units. From 4 units away, seven
                // steps leave 1.228, still outside 1.15, and the eighth leaves 0.832, printed as
                // 0.83. Half pace covers 0.198 a step and gets inside after fifteen, at 1.03.
                Trace("  landing clip at %s, %.2f units short", XYZ(at).c_str(),
                      static_cast<double>((leap->leapTarget - at).get_magnitude()));
            }
            // A leap of no length has no direction to normalise, which is where a NaN could arise.
            // The expected list has no such line, so one NaN frame fails the test.
            if (std::isnan(at.x) || std::isnan(at.z))
                Trace("  NaN position");
        }
        // Read before OnLanded() is called, so the 0 for airborne shows that the flight ended
        // itself. The position equals the landing point exactly: the last step does not overshoot,
        // though 4 units is no whole number of 0.396 steps.
        Trace("  arrived at %s after %.2f s, airborne %d", XYZ(enemy->get_transform()->get_position()).c_str(),
              static_cast<double>(NuvraEngine::Time::get_time() - start), leap->airborne);
        leap->OnLanded();
        Trace("  landed: state %d, %s", leap->UpdateBehaviour(), LeapColliders(leap).c_str());
    }
}

TEST_F(CoreArenaTest, ALeapFliesOnFixedStepsAtItsPaceAndRaisesTheLandingClipNearItsEnd)
{
    // The scenario's results come back as an exit code, a log and a trace. The exit code is
    // asserted first, with the log as its message, so a run that died is not reported as a mere
    // trace mismatch.
    const ArenaRun run = Run(&Flights, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // No speed entry: 20 units a second. A leap shorter than 1.15 units
    // raises the landing clip on its first fixed step; 4 units take 0.2 s
    // (0.23 in whole frames of 0.0165 s) and twice that at half pace, the
    // clip raised on the first step within 1.15 units of the point. A leap
    // onto its own spot by a frozen enemy lands on its first step, at its
    // spot, with no NaN.
    const std::vector<std::string> expected = {
        "2 1 unit: leaps to (-6.500, 0.000, -5.500) at 20, solid off, trigger on, body off, leap hit on",
        "3   landing clip at (-6.500, 0.000, -6.104), 0.60 units short",
        "5   arrived at (-6.500, 0.000, -5.500) after 0.05 s, airborne 0",
        "5   landed: state 3, solid on, trigger on, body on, leap hit off",
        "6 4 units: leaps to (-2.500, 0.000, -2.500) at 20, solid off, trigger on, body off, leap hit on",
        "16   landing clip at (-2.500, 0.000, -3.332), 0.83 units short",
        "20   arrived at (-2.500, 0.000, -2.500) after 0.23 s, airborne 0",
        "20   landed: state 3, solid on, trigger on, body on, leap hit off",
        "21 4 units at half pace: leaps to (1.500, 0.000, -2.500) at 20, solid off, trigger on, body off, leap hit on",
        "39   landing clip at (1.500, 0.000, -3.530), 1.03 units short",
        "46   arrived at (1.500, 0.000, -2.500) after 0.41 s, airborne 0",
        "46   landed: state 3, solid on, trigger on, body on, leap hit off",
        "47 its own spot, frozen: leaps to (5.500, 0.000, -6.500) at 20, solid off, trigger on, body off, leap hit on",
        "48   landing clip at (5.500, 0.000, -6.500), 0.00 units short",
        "48   arrived at (5.500, 0.000, -6.500) after 0.02 s, airborne 0",
        "48   landed: state 3, solid on, trigger on, body on, leap hit off",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Aiming(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    PlaceArenaGrid();
    arena.StepFrames(1);
    static EnemyLeapBehaviour* leap;
    leap = SpawnLeaper("Leaper", Vector3(0.5f, 0.0f, -4.5f));
    // Overrides the kind set by SpawnLeaper, so that the landing point comes from the player
    // instead of a marker.
    leap->target->kind = 0;
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    // With its component disabled the player stays where the test puts it, and its position
    // changes only through `playerBody`.
    player->set_enabled(false);
    NuvraEngine::Transform* playerBody = player->get_transform();
    arena.StepFrames(1);

    // The speed of a difficulty with no entry, kept once read.
    const float first = leap->get_LeapSpeed();
    // The entry is written after the first read on purpose. The second read still gives 20, not 8,
    // which shows that the speed is cached; an entry meant to take effect must be in place before
    // that first read.
    DifficultyTables::SetFloat(leap->leapSpeed, 8.0f);
    Trace("speed %.0f, after an entry of 8 %.0f", static_cast<double>(first),
          static_cast<double>(leap->get_LeapSpeed()));

    // Moves the player and runs a single update without stepping a frame. That is why these lines
    // share frame 2 and why the leaper stays at its spawn point while its aim changes.
    const auto moveTo = [&](Vector3 at, const char* when)
    {
        playerBody->set_position(at);
        leap->UpdateBehaviour();
        Trace("%s: player at %s, leaps to %s", when, XYZ(at).c_str(), XYZ(leap->leapTarget).c_str());
    };
    playerBody->set_position(Vector3(0.5f, 0.0f, 0.5f));
    // Begin() aims by itself, before an update has run. From (0.5, -4.5) to the player at (0.5,
    // 0.5) the way is straight along z, hence a facing of (0, 1).
    leap->Begin();
    Trace("begun: leaps to %s, faces (%.2f, %.2f)", XYZ(leap->leapTarget).c_str(),
          static_cast<double>(leap->get_transform()->get_forward().x),
          static_cast<double>(leap->get_transform()->get_forward().z));
    moveTo(Vector3(3.5f, 0.0f, 0.5f), "tracking");
    // While the player is invulnerable the last aim is kept: the landing point stays at (3.5, 0.5)
    // although the player moves to (-2.5, 0.5).
    player->isInvulnerable = true;
    moveTo(Vector3(-2.5f, 0.0f, 0.5f), "player invulnerable");
    player->isInvulnerable = false;
    moveTo(Vector3(-2.5f, 0.0f, 1.5f), "tracking again");
    // After this the landing point is fixed for the rest of the run, at (-2.5, 1.5), wherever the
    // player goes.
    leap->StopTracking();
    moveTo(Vector3(2.5f, 0.0f, 2.5f), "tracking stopped");
    leap->End(false);

    // A new Begin() lifts the earlier StopTracking(): it aims at (2.5, 2.5), where the player was
    // left. The take-off then freezes that point, so moving the player to (-1.5, -1.5) changes
    // nothing.
    leap->Begin();
    leap->StartLeap();
    moveTo(Vector3(-1.5f, 0.0f, -1.5f), "airborne");
    // A second take-off in the air starts nothing.
    const Vector3 from = leap->leapStart;
    // Two frames carry the enemy away from `leapStart`. Without them a second take-off that did
    // restart the leap would record the same start and pass unnoticed.
    arena.StepFrames(2);
    leap->StartLeap();
    Trace("second take-off: start kept %d, %s", leap->leapStart == from, LeapColliders(leap).c_str());
    // Ending in mid-air has to do the landing's work as well: it clears `airborne`, sets `landed`
    // and restores the colliders, or the enemy would stay without its solid ones.
    leap->End(false);
    Trace("ended in the air: landed %d, airborne %d, %s", leap->landed, leap->airborne, LeapColliders(leap).c_str());
    const Vector3 at = leap->get_transform()->get_position();
    // Frames after the end show that no leftover flight still moves the enemy.
    arena.StepFrames(5);
    Trace("five frames later: moved on %d", leap->get_transform()->get_position() != at);
}

TEST_F(CoreArenaTest, ALeapReAimsEveryUpdateUntilItsTakeOffAndOneEndedInTheAirGivesTheCollidersBack)
{
    const ArenaRun run = Run(&Aiming, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 speed 20, after an entry of 8 20",
        "2 begun: leaps to (0.500, 0.000, 0.500), faces (0.00, 1.00)",
        "2 tracking: player at (3.500, 0.000, 0.500), leaps to (3.500, 0.000, 0.500)",
        "2 player invulnerable: player at (-2.500, 0.000, 0.500), leaps to (3.500, 0.000, 0.500)",
        "2 tracking again: player at (-2.500, 0.000, 1.500), leaps to (-2.500, 0.000, 1.500)",
        "2 tracking stopped: player at (2.500, 0.000, 2.500), leaps to (-2.500, 0.000, 1.500)",
        "2 airborne: player at (-1.500, 0.000, -1.500), leaps to (2.500, 0.000, 2.500)",
        "4 second take-off: start kept 1, solid off, trigger on, body off, leap hit on",
        "4 ended in the air: landed 1, airborne 0, solid on, trigger on, body on, leap hit off",
        "9 five frames later: moved on 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

GameObject* EffectTemplate(const char* name)
{
    // The template is inactive, so it serves as a source for copies and takes no part in the scene
    // itself.
    GameObject* prefab = GameObject::New(Nuvra::Vorpex::NewString(name));
    prefab->SetActive(false);
    return prefab;
}

// Where the live copies of a prefab stand, or "none".
std::string Copies(const char* name)
{
    // Copies carry the "(Clone)" suffix, so the template under its plain name does not match. The
    // result is checked before its transform is read, giving "none" when no copy exists.
    GameObject* copy = GameObject::Find(Nuvra::Vorpex::NewString((std::string(name) + "(Clone)").c_str()));
    return Obj<GameObject>(copy) ? XYZ(copy->get_transform()->get_position()) : std::string("none");
}

// Shared by both paces. Time runs on the enemy's own clock, so a factor of 0.5 should double the
// busy time measured in game time.
void Strikes(GameArena& arena, float speedFactor)
{
    FakeServices fakes;
    // Set before MakeCore() so that the player it brings in is the recording one, whose hits
    // TakeHits() reads.
    fakes.m_Progression.m_AddCharacter = &AddRecordingPlayer;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    static EnemyStrikeBehaviour* strike;
    strike = SpawnMelee<EnemyStrikeBehaviour>("Striker", Vector3(0.0f, 0.0f, 0.0f),
                                              [](EnemyStrikeBehaviour* made, EnemyCharacter*)
                                              {
                                                  made->target->kind = 0;
                                                  made->movement = Turning(360.0f);
                                                  made->hitEffectPrefab = EffectTemplate("Swing Effect");
                                                  made->impactEffectPrefab = EffectTemplate("Impact Effect");
                                              });
    EnemyCharacter* enemy = strike->get_Owner();
    // The bonus of 2 is added to the difficulty's damage: 1 + 2 = 3 without an entry, 4 + 2 = 6
    // with one. The damage of 3 that SpawnMelee puts in the settings is not part of the second
    // sum.
    enemy->set_BonusDamage(2);
    if (speedFactor != 1.0f)
        enemy->AddSpeedFactor(speedFactor);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->set_enabled(false);
    TouchablePlayer(player);
    player->get_transform()->set_position(Vector3(0.0f, 0.0f, 2.5f));
    arena.StepFrames(1);

    // Busy for one second of the enemy's own time, then running.
    strike->Begin();
    const float start = NuvraEngine::Time::get_time();
    int frames = 0;
    // Each pass updates and then steps one frame of 0.0165 s: 61 frames make 1.01 s at full pace,
    // 122 make 2.01 s at half. The limit of 300 stops a strike that stays busy.
    while (strike->UpdateBehaviour() == EnemyBehaviour::kBusy && frames < 300)
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("running after %.2f s of game time", static_cast<double>(NuvraEngine::Time::get_time() - start));
    // The slowed run checks the duration alone, which is why its expected list has a single line.
    if (speedFactor != 1.0f)
        return;

    // Out of reach (2.5 > 2): the swing's effect and the recovery, no hit.
    TakeSounds(fakes);
    // The sounds of this miss are not taken here. If it played the hit sound, a second "event hit"
    // would turn up in the line for the strike within reach.
    strike->OnHitEvent(player->get_gameObject());
    Trace("beyond reach: %s, swing effect %s, impact %s, busy %.2f, state %d", TakeHits().c_str(),
          Copies("Swing Effect").c_str(), Copies("Impact Effect").c_str(), static_cast<double>(strike->busyTimer),
          strike->UpdateBehaviour());
    // 20 frames are 0.33 s, longer than the 0.15 s of recovery left by the miss.
    arena.StepFrames(20);
    strike->UpdateBehaviour();

    // Within reach: 1 with no entry for the difficulty, plus the bonus; the
    // impact effect over the victim.
    player->get_transform()->set_position(Vector3(0.0f, 0.0f, 2.0f));
    // The player now stands at exactly 2.0, the reach itself, so the limit is inclusive. The
    // impact copy appears 1.5 above the player's position.
    strike->OnHitEvent(player->get_gameObject());
    Trace("within reach: %s, %s, impact %s", TakeHits().c_str(), TakeSounds(fakes).c_str(),
          Copies("Impact Effect").c_str());
    strike->SetDamageForDifficulty(4);
    // The swing plays the hit sound now, and the hit that follows is silent.
    strike->OnSwing();
    // Taken before the hit event, so the swing's sound and the silence of the hit are reported
    // separately.
    const std::string swing = TakeSounds(fakes);
    strike->OnHitEvent(player->get_gameObject());
    Trace("swing: %s; entry of 4: %s, %s", swing.c_str(), TakeHits().c_str(), TakeSounds(fakes).c_str());
}

// Run() takes a scenario whose one parameter is the arena, so the pace is bound by these wrappers.
void StrikeAtFullPace(GameArena& arena) { Strikes(arena, 1.0f); }
void StrikeAtHalfPace(GameArena& arena) { Strikes(arena, 0.5f); }

TEST_F(CoreArenaTest, AStrikeIsBusyForASecondOfItsOwnTimeAndHitsOnlyWithinReachAtTheHitEvent)
{
    struct Case
    {
        GameArena::Scenario scenario;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {&StrikeAtFullPace,
         {
             "62 running after 1.01 s of game time",
             "62 beyond reach: no hit, swing effect (0.000, 0.000, 0.000), impact none, busy 0.15, state 2",
             "82 within reach: hit 3 from Striker by Striker, event hit, sound playerHurt, impact (0.000, 1.500, 2.000)",
             "82 swing: event hit; entry of 4: hit 6 from Striker by Striker, silent",
         }},
        {&StrikeAtHalfPace,
         {
             "123 running after 2.01 s of game time",
         }},
    };
    for (const Case& entry : cases)
    {
        // Each pace gets its own run, so effects, hits and sounds of one cannot leak into the
        // other's trace.
        const ArenaRun run = Run(entry.scenario, &RegisterBehaviourProbes);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(run.m_Trace, entry.expected);
    }
}
// The test content's leaper: its leap and strike as authored, the leap's
// hit trigger off until it takes off, the strike's effect placeholders.
void LeaperContent(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    // Nothing is tuned after the prefab is made, so the values traced are those of the content: a
    // speed of 14, for instance, where the leaper built in code falls back to 20.
    GameObject* leaper = InstantiatePrefab("Enemies/Leaper", Vector3(0.0f, 0.0f, 0.0f));
    arena.StepFrames(1);
    EnemyLeapBehaviour* leap = leaper->GetComponent<EnemyLeapBehaviour>();
    EnemyStrikeBehaviour* strike = leaper->GetComponent<EnemyStrikeBehaviour>();
    // Returns a string by value; the temporaries whose c_str() is passed below live until the
    // Trace call has finished. An unset reference reads "none" instead of being dereferenced.
    const auto name = [](GameObject* object) { return Obj<GameObject>(object) ? Utf8(object->get_name()) : "none"; };
    // The reference is tested before its enabled state, so a prefab that lost its hit collider
    // reads "missing" in the trace rather than crashing the run.
    Trace("leap speed %.0f, leap hit %s, range %.0f", static_cast<double>(leap->get_LeapSpeed()),
          !Obj<NuvraEngine::Collider>(leap->hitCollider) ? "missing" : leap->hitCollider->get_enabled() ? "on" : "off",
          static_cast<double>(leap->leapRange));
    Trace("strike damage %d, reach %.1f, charge %s at %s, swing %s, impact %s", strike->get_Damage(),
          static_cast<double>(strike->reach), name(strike->chargeEffectPrefab).c_str(),
          Obj<NuvraEngine::Transform>(strike->chargeEffectAnchor) ? Utf8(strike->chargeEffectAnchor->get_name()).c_str() : "none",
          name(strike->hitEffectPrefab).c_str(), name(strike->impactEffectPrefab).c_str());
}

TEST_F(CoreArenaTest, TheTestLeaperCarriesItsLeapAndStrikeAsAuthored)
{
    const ArenaRun run = Run(&LeaperContent, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Content can load with errors and still give the right numbers, so the log must also be free
    // of errors after start-up.
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    const std::vector<std::string> expected = {
        "1 leap speed 14, leap hit off, range 7",
        "1 strike damage 2, reach 2.0, charge Charge Effect at Hand, swing Swing Effect, impact Impact Effect",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
