// The player's health in the running arena: hits cost health, zero damage
// and held invulnerability requests turn hits away (two requests, two
// removals) while the player layer passes damage sources, heals stop at
// the maximum, the last hit kills once into the death pose, one-hit death
// and the lower bound of max health; deadly countdowns; the hit relay.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/Support/PlayerHitRelay.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using Nuvra::Vorpex::NewString;

// One player goes through the whole scenario, so each step starts from the health, requests and
// death flag the last one left; moving a step changes the traces after it. Health runs 3, 2, 1,
// back to 3 by the heal, then 0.
void Health(GameArena& arena)
{
    FakeServices fakes;
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    arena.StepFrames(1);
    // An animator without a controller: the pose is what is checked.
    player->animator = player->get_gameObject()->AddComponent<NuvraEngine::Animator>();
    // Reads the layer pair from the physics manager itself, so the answer shows the collision
    // setting in force and not what the player believes about it.
    const auto passes = [] {
        return !Nuvra::GetPhysicsManagerPtr()->GetIgnoreLayerCollision(GameUtil::get_Layer16(), GameUtil::get_Layer4())
                   ? "meets"
                   : "passes";
    };
    // Goes through TakeHit and not ChangeHealth, so that the filters for death, requests and zero
    // damage run before any health is lost.
    const auto hit = [&](int32_t damage) {
        return player->TakeHit(damage, NewString("Spike"), nullptr) ? "taken" : "ignored";
    };
    Trace("start %d of %d", player->get_Health(), player->get_MaxHealth());
    // 0.05 s is about 3 frames at 60 per second, so the 10 frames stepped later are well past it.
    player->hitInvulnerabilityTime = 0.05f;
    // The result is stored before the trace because C++ leaves the order of argument evaluation
    // open; with the call inside Trace, the health could be read before the hit.
    const char* taken = hit(1);
    Trace("hit 1: %s, health %d", taken, player->get_Health());
    taken = hit(1);
    Trace("at once again: %s, health %d", taken, player->get_Health());
    arena.StepFrames(10);
    taken = hit(0);
    Trace("hit 0: %s, health %d", taken, player->get_Health());
    // The same kind is pushed twice on purpose: requests stack, so the first removal must still
    // leave the player protected.
    player->PushActionRequest(0);
    player->PushActionRequest(0);
    const char* sources = nullptr;
    // Sampled before the hit, so it shows what the requests alone did to the layers.
    sources = passes();
    taken = hit(1);
    Trace("two requests: %s, damage sources %s", taken, sources);
    player->RemoveRequest(0);
    sources = passes();
    taken = hit(1);
    Trace("one removed: %s, damage sources %s", taken, sources);
    player->RemoveRequest(0);
    sources = passes();
    taken = hit(1);
    Trace("both removed: %s, damage sources %s", taken, sources);
    arena.StepFrames(10);
    // Health is 1 here, after two taken hits; 1 + 5 would be 6, and the maximum holds it at 3.
    player->ChangeHealth(5);
    Trace("heal 5: health %d", player->get_Health());
    taken = hit(9);
    Trace("hit 9: %s, health %d, dead %d, pose %d", taken, player->get_Health(), player->get_IsDead(),
          player->get_AnimState());
    Trace("hit while dead: %s", hit(1));
    // The pose is cleared from 7 to 0 so that a second death would show by setting it again. Both
    // ways into death must leave it at 0, even the one called with true.
    player->SetAnimState(0, false);
    player->Die(true);
    player->DieNow();
    Trace("died again: pose %d", player->get_AnimState());

    // Brings the dead player back as well as filling the health, since the next hit is taken and
    // the dead ignore hits.
    player->RestoreFullHealth();
    player->oneHitDeath = true;
    taken = hit(1);
    Trace("one-hit death, hit 1: %s, health %d, dead %d", taken, player->get_Health(), player->get_IsDead());

    // 3 - 10 is far below the lower bound, so the maximum stops at 2 and the reported change is 2
    // - 3 = -1, not -10.
    player->maxHealthBonus = -10;
    const int32_t change = player->RecomputeMaxHealth();
    Trace("bonus -10: max change %d, max %d", change, player->get_MaxHealth());
}

TEST_F(CoreArenaTest, HitsCostHealthRequestsTurnThemAwayAndTheLastHitKillsOnce)
{
    const ArenaRun run = Run(&Health);
    // Stops here when the run failed, and prints its log, since a trace cut short would only add a
    // confusing second failure.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The number before each entry counts the frames stepped so far: 1 at the start, then two
    // waits of 10 give 11 and 21.
    const std::vector<std::string> expected = {
        "1 start 3 of 3",
        "1 hit 1: taken, health 2",
        // The hit flash turns the next hit away until it is over.
        "1 at once again: ignored, health 2",
        "11 hit 0: ignored, health 2",
        "11 two requests: ignored, damage sources passes",
        "11 one removed: ignored, damage sources passes",
        "11 both removed: taken, damage sources meets",
        "21 heal 5: health 3",
        "21 hit 9: taken, health 0, dead 1, pose 7",
        "21 hit while dead: ignored",
        "21 died again: pose 0",
        "21 one-hit death, hit 1: taken, health 0, dead 1",
        "21 bonus -10: max change -1, max 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
// Checks the relay in two roles: it takes over the body's position each frame, and it hands a
// damage message to the player, whose usual filters still apply.
void Relay(GameArena& arena)
{
    FakeServices fakes;
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    GameObject* relayObject = GameObject::New(NewString("Relay"));
    relayObject->AddComponent<PlayerHitRelay>();
    arena.StepFrames(1);
    player->get_BodyTransform()->set_position(NuvraEngine::Vector3(3.0f, 0.5f, -2.0f));
    // The relay needs a frame to follow the body; read straight after the move, it would still
    // stand at its old place.
    arena.StepFrames(1);
    const NuvraEngine::Vector3 at = relayObject->get_transform()->get_position();
    // The body may settle on the ground within the frame; the relay stands
    // where the body ended up.
    const NuvraEngine::Vector3 body = player->get_BodyTransform()->get_position();
    // The coordinates are compared exactly, not within a tolerance, so any lag or offset of the
    // relay gives 0.
    Trace("relay at %.1f %.1f %.1f, on the body %d", at.x, at.y, at.z, at.x == body.x && at.y == body.y && at.z == body.z);
    int32_t damage = 1;
    // The method is found by its name and takes one boxed argument, so renaming ForwardDamage
    // breaks this at run time and not when compiling.
    relayObject->SendMessage(NewString("ForwardDamage"),
                             Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &damage));
    Trace("relayed 1: health %d of %d", player->get_Health(), player->get_MaxHealth());
    // No frame passes between the two messages, so the second falls into the invulnerability the
    // first hit started and health stays at 2.
    relayObject->SendMessage(NewString("ForwardDamage"),
                             Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &damage));
    Trace("relayed during the hit flash: health %d", player->get_Health());
}

// Runs three countdowns in turn on one player: one cancelled, one that runs out under no-death and
// one that kills.
void Countdown(GameArena& arena)
{
    FakeServices fakes;
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    arena.StepFrames(1);
    player->SetControlsLocked(false, true);
    // Steps until no countdown is left, or gives up after the limit. A result equal to the limit
    // means that it never ran out, which is why the traces test for fewer than 60 frames.
    const auto framesUntilEmpty = [&](int32_t limit) {
        int32_t frames = 0;
        while (player->get_CountdownCount() > 0 && frames < limit)
        {
            arena.StepFrames(1);
            ++frames;
        }
        return frames;
    };
    // Cancelled before it runs out: nothing happens.
    player->StartCountdown(2, 0.05f);
    // Countdowns are cancelled by the number they were started with; 9 was never started, and
    // cancelling it must do no harm.
    player->CancelCountdown(2);
    player->CancelCountdown(9);
    // 10 frames are about 0.17 s, more than three times the countdown's length, so one that
    // survived the cancelling would have struck by now.
    arena.StepFrames(10);
    Trace("cancelled: health %d, dead %d, running %d", player->get_Health(), player->get_IsDead(),
          player->get_CountdownCount());
    // With the console's no-death a run-out takes all health, not the life.
    DevConsole::get_Instance()->NoDeath = true;
    player->StartCountdown(5, 0.05f);
    const int32_t frames = framesUntilEmpty(60);
    Trace("no-death run-out within a second %d: health %d, dead %d", frames < 60, player->get_Health(),
          player->get_IsDead());
    DevConsole::get_Instance()->NoDeath = false;
    // The first run-out left health at 0 with the player alive; refilled, the second one has
    // health to take. Number 5 can be used again because its countdown is over.
    player->RestoreFullHealth();
    player->StartCountdown(5, 0.05f);
    const int32_t deadly = framesUntilEmpty(60);
    Trace("run-out within a second %d: health %d, dead %d", deadly < 60, player->get_Health(), player->get_IsDead());
}

TEST_F(CoreArenaTest, ACancelledCountdownDoesNothingAndOneThatRunsOutTakesAllHealth)
{
    const ArenaRun run = Run(&Countdown);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Each run-out takes 4 frames, from 11 to 15 and from 15 to 19: 0.05 s is about 3 frames at 60
    // per second, and the count is seen empty one frame later.
    const std::vector<std::string> expected = {
        "11 cancelled: health 3, dead 0, running 0",
        "15 no-death run-out within a second 1: health 0, dead 0",
        "19 run-out within a second 1: health 0, dead 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, TheHitRelayFollowsTheBodyAndPassesDamageMessagesThroughThePlayersHitPath)
{
    const ArenaRun run = Run(&Relay);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The body was put at height 0.5 and is found at 0.1 a frame later, so the relay has to match
    // where it settled and not where it was placed.
    const std::vector<std::string> expected = {
        "2 relay at 3.0 0.1 -2.0, on the body 1",
        "2 relayed 1: health 2 of 3",
        "2 relayed during the hit flash: health 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
