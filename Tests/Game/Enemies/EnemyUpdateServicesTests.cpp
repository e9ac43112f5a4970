// The enemy's small services and animation events: the strike at its
// target, the relays to the running behaviour, the decoy roll, the pause of
// its sounds, the contact message, its feet and the pose a run's end leaves.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/Enemies/EnemyUpdateScripts.h"
#include "Tests/Support/Game/RecordedAnimator.h"

#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Player/Dash/LootDropper.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <string>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Sets the path and nothing else. A sound is found again by it in the recorded presentation log,
// as "event enemy/hit", "pause enemy/3" or "resume enemy/3".
SoundEvent* Sound(const char* path)
{
    SoundEvent* sound = Nuvra::Vorpex::New<SoundEvent>();
    sound->path = NewString(path);
    return sound;
}

// Builds the core, clears the enemies' shared state and steps two frames before it asks the
// registry for the player. Those two frames are the 2 that heads the expected trace lines, so
// another step here would change them.
PlayerCharacter* Arena(FakeServices& fakes, GameArena& arena)
{
    fakes.m_Progression.m_CharactersToSpawn = 1;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(2);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->maxHealth = 20;
    player->health = 20;
    player->hitInvulnerabilityTime = 0.0f;
    return player;
}

// Compares whole strings. The log is not emptied between the strikes, which makes the result a
// running total: 0, then 1, then 2.
int Count(const std::vector<std::string>& calls, const std::string& call)
{
    int count = 0;
    for (const std::string& made : calls)
        count += made == call ? 1 : 0;
    return count;
}

void Strikes(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = Arena(fakes, arena);
    EnemyCharacter* striker = Spawn("Striker");
    striker->isEnabled = false;
    striker->sounds->sound1 = Sound("enemy/hit");
    // Settings damage 2 and bonus 1 add up to 3, so a fall from 20 to 17 shows that both were
    // counted.
    striker->settings->set_Damage(2);
    striker->bonusDamage = 1;
    // Its first behaviour aims at the player (selector kind 0).
    ScriptedBehaviour::AddTo(striker, "A", true, 1);

    // The refused strike comes first, while health is still 20 and no hit sound has been made:
    // neither may change.
    player->isInvulnerable = true;
    striker->StrikeTarget();
    Trace("invulnerable: health %d, hit sounds %d", player->get_Health(), Count(fakes.m_Presentation.m_Calls, "event enemy/hit"));
    player->isInvulnerable = false;
    striker->StrikeTarget();
    Trace("open: health %d, hit sounds %d", player->get_Health(), Count(fakes.m_Presentation.m_Calls, "event enemy/hit"));

    // A loot dropper that is struck drops.
    GameObject* decoy = GameObject::New(NewString("Decoy"));
    LootDropper* dropper = decoy->AddComponent<LootDropper>();
    dropper->dropsPerHit = 1;
    dropper->dropCap = 100;
    // A forced target goes before the one the behaviour aims at: the strike lands on the decoy,
    // and the hit sound count goes from 1 to 2.
    striker->forcedTarget = decoy;
    striker->StrikeTarget();
    Trace("dropper: dropped %.0f, hit sounds %d", dropper->dropCounter, Count(fakes.m_Presentation.m_Calls, "event enemy/hit"));

    // Dead enemies strike nothing; KillSelf ends the enemy.
    striker->forcedTarget = nullptr;
    // With the forced target cleared the striker would aim at the player again, so the unchanged
    // health below is due to its death and not to a different target.
    striker->KillSelf();
    const int32_t health = player->get_Health();
    striker->StrikeTarget();
    Trace("killed itself: dead %d, health %d -> %d", striker->get_IsDead(), health, player->get_Health());
}

TEST_F(CoreArenaTest, AStrikeHurtsAnOpenPlayerWithItsSoundMakesADropperDropAndSparesTheInvulnerable)
{
    const ArenaRun run = Run(&Strikes, &RegisterEnemyLoopScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 invulnerable: health 20, hit sounds 0",
        "2 open: health 17, hit sounds 1",
        "2 dropper: dropped 1, hit sounds 2",
        "2 killed itself: dead 1, health 17 -> 17",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Relays(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = Arena(fakes, arena);
    EnemyCharacter* enemy = Spawn("Relayer");
    enemy->isEnabled = false;
    // In the enemy's list but not yet current: being listed is not enough to receive a relay.
    ScriptedBehaviour* running = ScriptedBehaviour::AddTo(enemy, "A", true, 1);
    // Without a running behaviour the relays reach nothing.
    enemy->RelayHitEvent();
    enemy->RelayHoldMovementStart();
    Trace("nothing running: %s, hold %d", ScriptedBehaviour::TakeCalls().c_str(), running->holdMovement);
    // Set directly instead of through a selection, so no begin call lands in the record and the
    // hit event stands alone in it.
    enemy->currentBehaviour = running;
    enemy->RelayHitEventLogged();
    enemy->RelayHoldMovementStart();
    // Copied now, because the end relay clears the flag before the trace is written.
    const bool held = running->holdMovement;
    enemy->RelayHoldMovementEnd();
    // The hit event goes to the behaviour with its target, the player.
    const std::string atPlayer = "A hit event at " + Utf8(player->get_gameObject()->get_name());
    // TakeCalls emptied the record above, so equality here means exactly one call since then; a
    // second one would be joined with a comma and fail.
    Trace("running: %s, hold %d then %d", ScriptedBehaviour::TakeCalls() == atPlayer ? "hit event at the player" : "other calls",
          held, running->holdMovement);

    // Animation events on the graph and the stun.
    enemy->UseGraph1();
    // The mask has a bit for each graph: graph 1 gives 1 << 1 = 2, graph 0 gives 1 << 0 = 1.
    const int32_t second = enemy->pathConstraint->graphMask;
    enemy->UseGraph0();
    // The state's name decides: Stagger sets the stun and Move clears it, which is why the first
    // result is saved before the second call.
    enemy->SetStunnedByState(NewString("Stagger"));
    const bool staggered = enemy->stunned;
    enemy->SetStunnedByState(NewString("Move"));
    Trace("graph masks %d then %d; stunned by Stagger %d, by Move %d", second, enemy->pathConstraint->graphMask,
          staggered, enemy->stunned);

    // Feet: the body, or the separate body at ground height.
    enemy->get_transform()->set_position(Vector3(1.0f, 2.0f, 3.0f));
    const Vector3 own = enemy->GetFeetPosition();
    GameObject* body = GameObject::New(NewString("Separate body"));
    // Three coordinates unlike the enemy's own show where each comes from: x 4 and z 6 are the
    // separate body's, while its y of 5 is replaced by the ground's 0.
    body->get_transform()->set_position(Vector3(4.0f, 5.0f, 6.0f));
    enemy->externalBody = true;
    enemy->movement->externalRigidbody = body->AddComponent<NuvraEngine::Rigidbody>();
    const Vector3 separate = enemy->GetFeetPosition();
    Trace("feet (%.0f, %.0f, %.0f), separate (%.0f, %.0f, %.0f)", own.x, own.y, own.z, separate.x, separate.y,
          separate.z);
}

TEST_F(CoreArenaTest, RelaysReachTheRunningBehaviourOnlyAndAnimationEventsSwitchGraphAndStun)
{
    const ArenaRun run = Run(&Relays, &RegisterEnemyLoopScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 nothing running: nothing, hold 0",
        "2 running: hit event at the player, hold 1 then 0",
        "2 graph masks 2 then 1; stunned by Stagger 1, by Move 0",
        "2 feet (1, 2, 3), separate (4, 0, 6)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void DecoyRolls(GameArena& arena)
{
    FakeServices fakes;
    Arena(fakes, arena);
    EnemyCharacter* enemy = Spawn("Roller");
    enemy->isEnabled = false;
    // The seed makes the run repeatable, yet the check is a band around 80 and not an exact count,
    // so the test holds the rate and not one sequence of draws.
    NuvraEngine::Random::set_seed(11);
    int decoyed = 0;
    for (int roll = 0; roll < 100; ++roll)
    {
        enemy->RollDecoyTargeting();
        decoyed += enemy->targetsDecoy ? 1 : 0;
    }
    // Selecting this character turns on decoy mode, where the roll no longer matters. At four in
    // five, 20 hits in a row would come up about once in 87 runs.
    EntityRegistry::get_Instance()->set_SelectedCharacter(1);
    int always = 0;
    for (int roll = 0; roll < 20; ++roll)
    {
        enemy->RollDecoyTargeting();
        always += enemy->targetsDecoy ? 1 : 0;
    }
    // Inside the band the text is fixed; outside it the real count is printed, so a failure shows
    // how far off the rate was.
    Trace("decoy taken in %s of 100 rolls; in decoy mode %d of 20", decoyed >= 70 && decoyed <= 90 ? "70-90" : std::to_string(decoyed).c_str(), always);
}

TEST_F(CoreArenaTest, AboutFourEnemiesInFiveGoForTheDecoyAndAllDoInDecoyMode)
{
    const ArenaRun run = Run(&DecoyRolls, &RegisterEnemyLoopScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"2 decoy taken in 70-90 of 100 rolls; in decoy mode 20 of 20"});
}

void SoundsAndGameEnd(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = Arena(fakes, arena);
    RecordedAnimator recorded({"Incapacitated", "Victory"});
    EnemyCharacter* enemy = Spawn("Singer", [](EnemyCharacter* made) {
        EnemySounds* sounds = made->sounds;
        // Pointers to the fields themselves, so one loop can fill the 13 slots. A slot's distance
        // from the first numbers its path, beginning with enemy/0.
        SoundEvent** slots[] = {&sounds->sound0, &sounds->sound1, &sounds->sound2, &sounds->sound3, &sounds->sound4,
                                &sounds->sound5, &sounds->sound6, &sounds->sound7, &sounds->sound8, &sounds->sound9,
                                &sounds->sound10, &sounds->sound11, &sounds->sound12};
        for (SoundEvent** slot : slots)
            *slot = Sound(("enemy/" + std::to_string(slot - slots[0])).c_str());
        Child(made->get_gameObject(), "Body")->AddComponent<NuvraEngine::Animator>();
    });
    fakes.m_Presentation.m_Calls.clear();
    enemy->SetSoundsPaused(true);
    int paused = 0;
    for (const std::string& call : fakes.m_Presentation.m_Calls)
        paused += call.starts_with("pause enemy/") ? 1 : 0;
    fakes.m_Presentation.m_Calls.clear();
    enemy->SetSoundsPaused(false);
    int resumed = 0;
    for (const std::string& call : fakes.m_Presentation.m_Calls)
        resumed += call.starts_with("resume enemy/") ? 1 : 0;
    Trace("sounds paused %d, resumed %d", paused, resumed);

    // A trigger touch by the player hurts when contact damage is on; the
    // trigger event goes out either way.
    auto* touch = Child(player->get_gameObject(), "Touch")->AddComponent<NuvraEngine::SphereCollider>();
    touch->get_gameObject()->set_tag(NewString("Player"));
    enemy->settings->set_Damage(2);
    // The same touch is sent twice with damage 2. The flag is still off for the first, which
    // leaves 20; the second takes 20 to 18.
    enemy->OnContactMessage(touch);
    const int32_t untouched = player->get_Health();
    enemy->movement->contactDamage = true;
    enemy->OnContactMessage(touch);
    Trace("contact message: health %d without contact damage, %d with", untouched, player->get_Health());

    // A run's end: posed, stunned, and no longer an enemy component.
    recorded.Clear();
    // Kept because the enemy component is gone after the next frame; from then on the object is
    // what can still be asked.
    GameObject* object = enemy->get_gameObject();
    enemy->StopForGameEnd();
    std::string calls;
    for (const std::string& call : recorded.Calls())
        calls += call + "; ";
    // The component is still readable here: its removal takes effect with the next frame.
    Trace("game end: %sstunned %d", calls.c_str(), enemy->stunned);
    arena.StepFrames(1);
    Trace("after the frame: component %s", object->GetComponent<EnemyCharacter>() != nullptr ? "kept" : "removed");
}

TEST_F(CoreArenaTest, AllThirteenSoundsPauseTheContactMessageHurtsAndARunsEndLeavesAPose)
{
    const ArenaRun run = Run(&SoundsAndGameEnd, &RegisterEnemyLoopScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 sounds paused 13, resumed 13",
        "2 contact message: health 20 without contact damage, 18 with",
        "2 game end: set Incapacitated 0; set Victory 1; play Victory; stunned 1",
        "3 after the frame: component removed",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
