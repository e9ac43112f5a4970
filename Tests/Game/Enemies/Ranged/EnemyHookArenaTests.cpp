// The aimed hook throw and its hook on the game's main scene: a hooked
// crate reeled toward the thrower while the thrower waits, busy; what ends
// a reel (time, distance, nothing left to pull, a thrower switched off or
// killed) and what each end does to the thrower; a wall that turns the
// hook back; a second touch while reeling; legs of zero length or speed.
// Then the hooked player: reeled in, pull-blocked, let go once
// invulnerable, the rope following the hand; and the hook thrower's golden
// list.

#include "Tests/Game/Enemies/Movement/MovementFixtures.h"
#include "Tests/Game/Enemies/Ranged/RangedFixtures.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Enemies/Behaviours/Ranged/EnemyAimedShotBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Projectiles/HookProjectile.h"
#include "Game/Player/PlayerCharacter.h"

#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

HookProjectile* LiveHook(GameObject* owner)
{
    System::ArrayOf<HookProjectile*>* all = NuvraEngine::Object::FindObjectsOfType<HookProjectile>();
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
        if ((*all)[at]->get_Owner() == owner && !(*all)[at]->get_IsFinished())
            return (*all)[at];
    return nullptr;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Throw
{
    const char* m_What;
    // Tunes the hook as it leaves, and what the scenario does each frame.
    void (*m_Tune)(HookProjectile*);
    void (*m_Each)(HookProjectile*, GameObject* crate);
    // A wall across the throw, this far ahead (0: none).
    float m_WallAhead;
};

// One throw per case at a crate 5 units ahead of the thrower; the trace
// tells whether the hook caught, how it ended and when, how far the crate
// came, what the thrower answered while the hook held it, whether its
// behaviours were paused by the end, and that no position turned NaN.
void Throws(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    // The player stands well aside: the thrower aims at the crate.
    ArenaPlayer(kRangedCentre + Vector3(-30.0f, 0.0f, 0.0f));
    const Throw throws[] = {
        {"reeled until the reel time is over", nullptr, nullptr, 0.0f},
        {"farther than the break distance", [](HookProjectile* h) { h->breakDistance = 4.0f; }, nullptr, 0.0f},
        {"nothing left to pull", nullptr,
         [](HookProjectile* h, GameObject* crate)
         {
             // Caught: the crate is put right on the thrower's body.
             if (h->hooked)
                 crate->get_transform()->set_position(h->get_Enemy()->get_transform()->get_position());
         },
         0.0f},
        {"a second touch while reeling", nullptr,
         [](HookProjectile* h, GameObject* crate)
         {
             if (!h->hooked)
                 return;
             GameObject* other = Marker("Other", crate->get_transform()->get_position());
             h->HandleHit(other->AddComponent<NuvraEngine::BoxCollider>());
             if (h->hookedTransform != crate->get_transform())
                 Trace("the second touch took the hook");
         },
         0.0f},
        {"the thrower switched off while reeling", nullptr,
         [](HookProjectile* h, GameObject*)
         {
             if (h->hooked)
                 h->get_Enemy()->get_gameObject()->SetActive(false);
         },
         0.0f},
        {"the thrower killed while reeling", nullptr,
         [](HookProjectile* h, GameObject*)
         {
             if (h->hooked && !h->get_Enemy()->get_IsDead())
                 h->get_Enemy()->KillSelf();
         },
         0.0f},
        {"a wall on the way out", nullptr, nullptr, 3.0f},
        {"zero return speed", [](HookProjectile* h) { h->returnSpeed = 0.0f; h->reach = 2.0f; }, nullptr, 0.0f},
        {"zero reach and return speed", [](HookProjectile* h) { h->reach = 0.0f; h->returnSpeed = 0.0f; }, nullptr, 0.0f},
    };
    int index = 0;
    for (const Throw& entry : throws)
    {
        const Vector3 at = kRangedCentre + Vector3(static_cast<float>(index++) * 8.0f, 0.0f, 0.0f);
        GameObject* crate = Marker("Crate", at + Vector3(0.0f, 1.0f, 5.0f));
        crate->AddComponent<NuvraEngine::BoxCollider>();
        if (entry.m_WallAhead > 0.0f)
            WallAt("Wall", at + Vector3(0.0f, 1.0f, entry.m_WallAhead), Vector3(4.0f, 2.0f, 0.5f));
        static GameObject* aimedAt;
        aimedAt = crate;
        EnemyAimedShotBehaviour* thrower = SpawnRanged<EnemyAimedShotBehaviour>(
            "Thrower", at,
            [](EnemyAimedShotBehaviour* s, EnemyCharacter* enemy)
            {
                s->movement->projectilePrefab = LoadPrefab("Prefabs/Projectiles/EnemyHook");
                s->target->kind = 8;
                enemy->assignedTarget = aimedAt;
            });
        EnemyCharacter* enemy = thrower->get_Owner();
        // The owner selects the throw itself: the hook asks for its current behaviour.
        enemy->behavioursPaused = false;
        arena.StepFrames(2);
        thrower->Fire();
        HookProjectile* hook = LiveHook(thrower->get_gameObject());
        arena.Expect(hook != nullptr, "the hook is thrown");
        if (hook == nullptr)
            return;
        if (entry.m_Tune)
            entry.m_Tune(hook);
        const float startZ = crate->get_transform()->get_position().z;
        bool wasHooked = false;
        bool turnedBack = false;
        bool finite = true;
        int busy = 0;
        int frames = 0;
        for (; frames < 600 && !hook->get_IsFinished(); ++frames)
        {
            if (entry.m_Each)
                entry.m_Each(hook, crate);
            arena.StepFrames(1);
            // The caught transform stays named after the hook let go.
            wasHooked = wasHooked || hook->hookedTransform != nullptr;
            turnedBack = turnedBack || (hook->returning && hook->returnStartAge < hook->outTime - 0.01f);
            // A hook that is not pooled is destroyed when it ends.
            if (hook->get_IsFinished())
                break;
            finite = finite && Finite(hook->get_transform()->get_position()) &&
                     Finite(crate->get_transform()->get_position());
            busy += thrower->waiting && thrower->UpdateBehaviour() == EnemyBehaviour::kBusy;
        }
        Trace("%s: hooked %d, turned back early %d, ended %d after %.1f s, crate pulled in %d, busy while held %d, "
              "paused %d, finite %d",
              entry.m_What, wasHooked, turnedBack, hook->get_IsFinished(), frames / 60.0,
              startZ - crate->get_transform()->get_position().z > 3.0f, busy > 0, enemy->behavioursPaused, finite);
        enemy->get_gameObject()->SetActive(false);
        crate->SetActive(false);
    }
}

TEST_F(RangedArenaTest, AHookReelsWhatItCaughtUntilTimeOrDistanceEndsItAndEveryLegEnds)
{
    const ArenaRun run = Run(&Throws);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // The reel ends by time (4 s) or at the catch when the crate is already
    // beyond the break distance or on the thrower, or at once when the
    // thrower is switched off or killed (no pause then); the wall and the legs
    // of zero length or speed end the hook without a catch.
    const std::vector<std::string> expected = {
        "reeled until the reel time is over: hooked 1, turned back early 0, ended 1 after 4.0 s, crate pulled in 1, busy while held 1, paused 1, finite 1",
        "farther than the break distance: hooked 1, turned back early 0, ended 1 after 0.3 s, crate pulled in 0, busy while held 0, paused 1, finite 1",
        "nothing left to pull: hooked 1, turned back early 0, ended 1 after 0.3 s, crate pulled in 1, busy while held 1, paused 1, finite 1",
        "a second touch while reeling: hooked 1, turned back early 0, ended 1 after 4.0 s, crate pulled in 1, busy while held 1, paused 1, finite 1",
        // Regression: the release tried to pause a switched-off thrower and
        // logged an error for the pause's coroutine.
        "the thrower switched off while reeling: hooked 1, turned back early 0, ended 1 after 0.3 s, crate pulled in 0, busy while held 1, paused 0, finite 1",
        "the thrower killed while reeling: hooked 1, turned back early 0, ended 1 after 0.3 s, crate pulled in 0, busy while held 1, paused 0, finite 1",
        "a wall on the way out: hooked 0, turned back early 1, ended 1 after 0.3 s, crate pulled in 0, busy while held 0, paused 1, finite 1",
        "zero return speed: hooked 0, turned back early 0, ended 1 after 0.2 s, crate pulled in 0, busy while held 0, paused 1, finite 1",
        "zero reach and return speed: hooked 0, turned back early 0, ended 1 after 0.0 s, crate pulled in 0, busy while held 0, paused 1, finite 1",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
struct PlayerThrow
{
    const char* m_What;
    // Set on the player before the throw, on the hook once it has caught,
    // and what the scenario does each frame of the reel.
    void (*m_Prepare)(PlayerCharacter*);
    void (*m_Caught)(HookProjectile*, PlayerCharacter*);
    void (*m_Each)(HookProjectile*, EnemyAimedShotBehaviour*);
};

// One throw per case at the arena player 5 units ahead of the thrower; the
// trace tells how the reel went: whether the player was told it is hooked
// and let go again, how far it came, how long the reel took, whether the
// thrower's behaviours were paused, and how closely the rope's length kept
// to the hand-to-hook distance.
void PlayerThrows(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    const PlayerThrow throws[] = {
        {"reeled in", nullptr, nullptr, nullptr},
        {"pull-blocked, until the reel time is over", [](PlayerCharacter* p) { p->set_PullImmune(true); }, nullptr,
         nullptr},
        {"pull-blocked, beyond the break distance", [](PlayerCharacter* p) { p->set_PullImmune(true); },
         [](HookProjectile* h, PlayerCharacter*) { h->breakDistance = 4.0f; }, nullptr},
        {"made invulnerable while hooked", nullptr,
         [](HookProjectile*, PlayerCharacter* p) { p->isInvulnerable = true; }, nullptr},
        {"the hand moving aside", nullptr, nullptr,
         [](HookProjectile*, EnemyAimedShotBehaviour* thrower)
         {
             NuvraEngine::Transform* hand = thrower->movement->muzzle->get_transform();
             hand->set_localPosition(hand->get_localPosition() + Vector3(0.02f, 0.0f, 0.0f));
         }},
    };
    int index = 0;
    for (const PlayerThrow& entry : throws)
    {
        const Vector3 at = kRangedCentre + Vector3(static_cast<float>(index++) * 10.0f, 0.0f, 0.0f);
        PlayerCharacter* player = ArenaPlayer(at + Vector3(0.0f, 0.0f, 5.0f));
        player->set_PullImmune(false);
        player->isInvulnerable = false;
        if (entry.m_Prepare)
            entry.m_Prepare(player);
        EnemyAimedShotBehaviour* thrower = SpawnRanged<EnemyAimedShotBehaviour>(
            "Thrower", at,
            [](EnemyAimedShotBehaviour* s, EnemyCharacter*)
            {
                s->movement->projectilePrefab = LoadPrefab("Prefabs/Projectiles/EnemyHook");
                s->hookReelSpeed.SetValue(1.0f);
            });
        EnemyCharacter* enemy = thrower->get_Owner();
        enemy->behavioursPaused = false;
        arena.StepFrames(2);
        thrower->Fire();
        HookProjectile* hook = LiveHook(thrower->get_gameObject());
        arena.Expect(hook != nullptr, "the hook is thrown");
        if (hook == nullptr)
            return;
        const float startZ = player->get_transform()->get_position().z;
        bool told = false;
        bool caught = false;
        float ropeError = 0.0f;
        float ropeMin = 1e9f;
        float ropeMax = 0.0f;
        int frames = 0;
        for (; frames < 600 && !hook->get_IsFinished(); ++frames)
        {
            if (hook->hooked && !caught)
            {
                caught = true;
                told = player->get_Hooked() && player->hookedBy == hook->get_gameObject();
                if (entry.m_Caught)
                    entry.m_Caught(hook, player);
            }
            if (caught && entry.m_Each)
                entry.m_Each(hook, thrower);
            arena.StepFrames(1);
            if (hook->get_IsFinished())
                break;
            const float length = (hook->get_transform()->get_position() -
                                  thrower->movement->muzzle->get_transform()->get_position())
                                     .get_magnitude();
            const float rope = hook->ropeVisual->get_transform()->get_localScale().y;
            ropeError = std::max(ropeError, std::fabs(rope - length));
            if (caught)
            {
                ropeMin = std::min(ropeMin, rope);
                ropeMax = std::max(ropeMax, rope);
            }
        }
        Trace("%s: told hooked %d, let go %d, pulled %.2f, ended after %.2f s, paused %d, rope off by < 0.001 %d, "
              "rope changed while reeling %d",
              entry.m_What, told, !player->get_Hooked(), startZ - player->get_transform()->get_position().z,
              frames / 60.0, enemy->behavioursPaused, ropeError < 0.001f, ropeMax - ropeMin > 0.05f);
        enemy->get_gameObject()->SetActive(false);
    }
}

TEST_F(RangedArenaTest, AHookedPlayerIsReeledInUnlessPullBlockedAndLetGoWhenInvulnerable)
{
    const ArenaRun run = Run(&PlayerThrows);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // Caught after 0.28 s, the player comes in at the reel speed of 1 until
    // the reel time of 4 s is over; pull-blocked it stays put, and the reel
    // still ends by time or at once beyond the break distance; made
    // invulnerable it is let go at the next update; the rope keeps the
    // hand-to-hook length while the hand moves.
    const std::vector<std::string> expected = {
        "reeled in: told hooked 1, let go 1, pulled 3.73, ended after 4.00 s, paused 1, rope off by < 0.001 1, rope changed while reeling 1",
        "pull-blocked, until the reel time is over: told hooked 1, let go 1, pulled 0.00, ended after 4.00 s, paused 1, rope off by < 0.001 1, rope changed while reeling 0",
        "pull-blocked, beyond the break distance: told hooked 1, let go 1, pulled 0.00, ended after 0.30 s, paused 1, rope off by < 0.001 1, rope changed while reeling 0",
        "made invulnerable while hooked: told hooked 1, let go 1, pulled 0.02, ended after 0.32 s, paused 1, rope off by < 0.001 1, rope changed while reeling 0",
        "the hand moving aside: told hooked 1, let go 1, pulled 3.72, ended after 4.00 s, paused 1, rope off by < 0.001 1, rope changed while reeling 1",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
constexpr const char* kHookThrowerGolden = NUVRA_GAME_TEST_SOURCE "/Enemies/Ranged/HookThrowerGolden.txt";

const char* HookPhase(HookProjectile* hook)
{
    if (hook == nullptr || hook->get_IsFinished())
        return "ended";
    if (hook->hooked)
        return "reeling";
    return hook->returning ? "returning" : "out";
}

// A hook thrower on its own selection facing the player 5 units away: its
// throw clip's "Fire" event comes half a second into each throw. The first
// hook catches the player and reels it in at 1.075 units a second until
// the reel's 4 s are over; the player then steps back out of reach, so the
// second hook flies its full reach and comes back to the hand.
void ThrowerPullsThePlayer(GameArena& arena)
{
    FakeServices fakes;
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    PlayerCharacter* player = ArenaPlayer(kRangedCentre + Vector3(0.0f, 0.0f, 5.0f));
    player->set_PullImmune(false);
    EnemyAimedShotBehaviour* thrower = SpawnRanged<EnemyAimedShotBehaviour>(
        "Thrower", kRangedCentre,
        [](EnemyAimedShotBehaviour* s, EnemyCharacter*)
        {
            s->movement->projectilePrefab = LoadPrefab("Prefabs/Projectiles/EnemyHook");
            s->hookReelSpeed.SetValue(1.075f);
        });
    GameObject* throwerObject = thrower->get_gameObject();
    thrower->get_Owner()->behavioursPaused = false;
    int throws = 0;
    int aimingFrames = 0;
    float caughtAtZ = 0.0f;
    const char* phase = "ended";
    HookProjectile* hook = nullptr;
    for (int frame = 1; frame <= 720 && throws <= 2; ++frame)
    {
        arena.StepFrames(1);
        aimingFrames = thrower->running && thrower->aiming ? aimingFrames + 1 : 0;
        if (aimingFrames == 30)
        {
            if (++throws > 2)
                break;
            thrower->Fire();
            hook = LiveHook(throwerObject);
            Trace("throw %d, player at %s", throws, XZ(player->get_transform()->get_position()).c_str());
        }
        const char* now = HookPhase(hook);
        if (std::string(now) != phase)
        {
            Trace("hook %s, player at %s", now, XZ(player->get_transform()->get_position()).c_str());
            if (std::string(now) == "reeling")
                caughtAtZ = player->get_transform()->get_position().z;
            if (std::string(phase) == "reeling")
            {
                Trace("pulled %.1f units toward the thrower, player hooked %d",
                      static_cast<double>(caughtAtZ - player->get_transform()->get_position().z), player->get_Hooked());
                // Out of the hook's reach for the second throw.
                player->get_transform()->set_position(kRangedCentre + Vector3(0.0f, 0.0f, 12.0f));
            }
            phase = now;
        }
        else if (std::string(now) == "reeling" && frame % 30 == 0)
            Trace("reeling, player at %s", XZ(player->get_transform()->get_position()).c_str());
        if (std::string(now) == "ended")
            hook = nullptr;
    }
}

TEST_F(RangedArenaTest, AHookThrowerPullsThePlayerFourUnitsTowardItself)
{
    const ArenaRun first = Run(&ThrowerPullsThePlayer);
    const ArenaRun second = Run(&ThrowerPullsThePlayer);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(first).empty()) << ::testing::PrintToString(ScenarioLog(first));
    EXPECT_EQ(first.m_Trace, second.m_Trace);
    ExpectGoldenList(kHookThrowerGolden,
                     "# A hook thrower on its own selection and the player 5 units ahead: each\n"
                     "# throw, the hook's phases and the player's position while it is reeled.\n",
                     first.m_Trace);
}
} // namespace
} // namespace Game::Testing
