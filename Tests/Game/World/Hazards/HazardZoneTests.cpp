// The hazard zone on real physics triggers: the enter delay (leaving in
// time costs nothing, no delay hits at once), the renewal while an enemy
// stays and the shared pending list, the linger time and the three ways of
// showing the zone, protection, the player's hit and where its effect
// shows, and the freeze by the room's closing and the run's end.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/World/Hazards/HazardZoneFixture.h"
#include "Tests/Support/Game/RecordedAnimator.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/PlayerEvents.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

class HazardZoneTest : public CoreArenaTest
{
};

const Vector3 kFar(0.0f, 0.0f, 50.0f);


void Place(NuvraEngine::Component* component, Vector3 at) { component->get_transform()->set_position(at); }

SoundEvent* Sound(const char* path)
{
    auto* sound = Nuvra::Vorpex::New<SoundEvent>();
    sound->path = NewString(path);
    return sound;
}

// ---------------------------------------------------------------------------

HazardZone* s_Slow;
HazardZone* s_Quick;
EnemyCharacter* s_Brief;
EnemyCharacter* s_Stayer;
EnemyCharacter* s_Instant;
EnemyCharacter* s_Shared;

void TraceEnemies(const char* when)
{
    Trace("%s: brief %d, stayer %d, instant %d, shared %d; slow zone counts %d, quick zone %d", when,
          HealthOf(s_Brief), HealthOf(s_Stayer), HealthOf(s_Instant), HealthOf(s_Shared), s_Slow->affectedCount,
          s_Quick->affectedCount);
}

// The slow zone waits 0.5 s before its first tick, the quick one none;
// both tick 5 every 0.25 s. `shared` stands where the two overlap.
void EnemyTicks(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    MakeOpenRoom();
    s_Slow = MakeHazardZone("Slow Zone", Vector3::get_zero(), 2.0f);
    s_Quick = MakeHazardZone("Quick Zone", Vector3(3.0f, 0.0f, 0.0f), 2.0f);
    for (HazardZone* zone : {s_Slow, s_Quick})
    {
        zone->enemyDamage = 5;
        zone->tickInterval = 0.25f;
    }
    s_Slow->enterDelay = 0.5f;
    s_Quick->enterDelay = 0.0f;
    s_Brief = MakeZoneEnemy("Brief", Vector3(-1.0f, 0.0f, 0.0f));
    s_Stayer = MakeZoneEnemy("Stayer", Vector3(0.0f, 0.0f, 1.0f));
    s_Instant = MakeZoneEnemy("Instant", Vector3(4.0f, 0.0f, 0.0f));
    s_Shared = MakeZoneEnemy("Shared", Vector3(1.5f, 0.0f, 0.0f));
    arena.StepFrames(2);
    TraceEnemies("entered");
    // Brief leaves well inside the slow zone's delay.
    arena.StepFrames(10);
    Place(s_Brief, kFar);
    arena.StepFrames(30);
    TraceEnemies("after the delay");
    // The effect taken off: the zone puts it back while the enemy stays...
    s_Stayer->EndTimedEffect(NewString(HazardZone::kEffectName));
    // ...but not on an enemy another zone is still timing: shared leaves
    // the slow zone and comes back, and the quick zone waits for the slow.
    Place(s_Shared, kFar);
    arena.StepFrames(2);
    Place(s_Shared, Vector3(1.5f, 0.0f, 0.0f));
    arena.StepFrames(2);
    s_Shared->EndTimedEffect(NewString(HazardZone::kEffectName));
    arena.StepFrames(1);
    TraceEnemies("renewed");
    arena.StepFrames(30);
    TraceEnemies("shared timed again");
}

TEST_F(HazardZoneTest, EnemiesTickAfterTheDelayOnlyWhileInsideAndTheEffectIsRenewedUnlessAnotherZoneTimesThem)
{
    const ArenaRun run = Run(&EnemyTicks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Brief left inside the slow zone's delay: never hit, never counted.
    // The quick zone hits at entry; a second zone's effect merges into the
    // running one. Shared leaving the slow zone ends the effect, the quick
    // zone renews it, but not while shared is back in the slow zone's
    // delay: it goes without until that delay ends.
    const std::vector<std::string> expected = {
        "2 entered: brief 100, stayer 100, instant 95, shared 95; slow zone counts 0, quick zone 2",
        "42 after the delay: brief 100, stayer 95, instant 85, shared 85; slow zone counts 2, quick zone 2",
        "47 renewed: brief 100, stayer 90, instant 80, shared 80; slow zone counts 1, quick zone 2",
        "77 shared timed again: brief 100, stayer 80, instant 70, shared 75; slow zone counts 2, quick zone 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

HazardZone* s_Direct;
HazardZone* s_Pooled;
HazardZone* s_Bare;
GameObject* s_Flames;
EnemyCharacter* s_Visitor;
FakePresentation* s_Sounds;

std::string Shown()
{
    GameObject* glow = GameObject::Find(NewString("Glow(Clone)"));
    return std::string("flames ") + (s_Flames->get_activeSelf() ? "on" : "off") + ", glow " +
           (glow != nullptr && glow->get_activeInHierarchy() ? "on" : "off");
}

void TraceSounds()
{
    for (const std::string& call : s_Sounds->m_Calls)
        if (call.rfind("event ", 0) == 0 || call.rfind("end ", 0) == 0)
            Trace("%s", call.c_str());
    s_Sounds->m_Calls.clear();
}

// Three zones side by side, one visitor that enters all three together and
// leaves them 0.25 s later: the direct visual, the pooled one with its end
// sound, and a zone with neither that only sets its animator's bool.
void ShowsWhileActive(GameArena& arena)
{
    FakeServices fakes;
    s_Sounds = &fakes.m_Presentation;
    RecordedAnimator recorded({"Burning"});
    MakeCore({.m_FlowController = true});
    MakeOpenRoom();
    GameObject::New(NewString("Effects"))->AddComponent<EffectSpawner>();
    GameObject* glow = GameObject::New(NewString("Glow"));
    glow->SetActive(false);
    s_Flames = GameObject::New(NewString("Flames"));
    s_Direct = MakeHazardZone("Direct Zone", Vector3(-1.0f, 0.0f, 0.0f), 1.0f);
    s_Direct->effectObject = s_Flames;
    s_Pooled = MakeHazardZone("Pooled Zone", Vector3(0.0f, 0.0f, 0.0f), 1.0f);
    s_Pooled->effectObject = s_Flames;
    s_Pooled->usePooledEffect = true;
    s_Pooled->effectPrefab = glow;
    s_Pooled->playEndSound = true;
    s_Pooled->loopSound = Sound("loop");
    s_Pooled->endSound = Sound("end");
    s_Bare = MakeHazardZone("Bare Zone", Vector3(1.0f, 0.0f, 0.0f), 1.0f);
    s_Bare->animator = s_Bare->get_gameObject()->AddComponent<NuvraEngine::Animator>();
    s_Bare->activeBoolName = NewString("Burning");
    for (HazardZone* zone : {s_Direct, s_Pooled, s_Bare})
        zone->enterDelay = 0.0f;
    arena.StepFrames(2);
    Trace("never entered: %s", Shown().c_str());
    s_Visitor = MakeZoneEnemy("Visitor", Vector3(0.0f, 0.0f, 0.0f));
    arena.StepFrames(2);
    Trace("inside: %s", Shown().c_str());
    arena.StepFrames(15);
    Place(s_Visitor, kFar);
    arena.StepFrames(30);
    Trace("left, 0.8 s after entering: %s", Shown().c_str());
    arena.StepFrames(15);
    Trace("1.05 s after entering: %s", Shown().c_str());
    TraceSounds();
    std::string bools;
    for (const std::string& call : recorded.Calls())
        if (bools.empty() || bools.substr(bools.rfind(',') + 1) != " " + call)
            bools += ", " + call;
    Trace("bare zone's animator%s", bools.c_str());
}

TEST_F(HazardZoneTest, TheZoneShowsWhileOccupiedAndForItsLingerTimeAndStartsInactive)
{
    const ArenaRun run = Run(&ShowsWhileActive);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 never entered: flames off, glow off",
        "4 inside: flames on, glow on",
        "49 left, 0.8 s after entering: flames on, glow on",
        "64 1.05 s after entering: flames off, glow off",
        "64 end loop",
        "64 event end",
        "64 bare zone's animator, set Burning 0, set Burning 1, set Burning 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

PlayerCharacter* s_Player;
HazardZone* s_Floor;
EnemyCharacter* s_Floater;

// A zone at the origin, the player standing 2 units off its centre, a
// kind-1 enemy inside; first with protection in force, then ignored.
void Protection(GameArena& arena)
{
    FakeServices fakes;
    s_Player = MakeZonePlayer(fakes, arena, Vector3(2.0f, 0.0f, 0.0f));
    MakeOpenRoom();
    GameObject::New(NewString("Effects"))->AddComponent<EffectSpawner>();
    GameObject* spark = GameObject::New(NewString("Spark"));
    spark->SetActive(false);
    auto* hover = Nuvra::Vorpex::New<UpgradeEffect>();
    hover->set_State(3);
    s_Player->hoverUpgrade = hover;
    s_Floor = MakeHazardZone("Floor Zone", Vector3::get_zero(), 2.5f);
    s_Floor->enemyDamage = 5;
    s_Floor->playerDamage = 1;
    s_Floor->enterDelay = 0.0f;
    s_Floor->playerHitEffect = spark;
    s_Floater = MakeZoneEnemy("Floater", Vector3(0.0f, 0.0f, 1.0f));
    s_Floater->settings->kind = 1;
    arena.StepFrames(3);
    Trace("protected: player %d, floater %d", s_Player->get_Health(), HealthOf(s_Floater));
    // Protection ignored: both enter again.
    s_Floor->ignoreProtection = true;
    Place(s_Player, kFar);
    Place(s_Floater, kFar);
    arena.StepFrames(2);
    Place(s_Player, Vector3(2.0f, 0.0f, 0.0f));
    Place(s_Floater, Vector3(0.0f, 0.0f, 1.0f));
    arena.StepFrames(1);
    GameObject* shown = GameObject::Find(NewString("Spark(Clone)"));
    const Vector3 player = s_Player->get_transform()->get_position();
    const Vector3 at = shown != nullptr ? shown->get_transform()->get_position() : Vector3(-1.0f, -1.0f, -1.0f);
    // On the line from the centre to the player, 0.3 short of the player.
    const float angle = Vector3::Angle(player, at);
    Trace("ignored: player %d, floater %d, effect %.2f short of the player, %.1f degrees off its line",
          s_Player->get_Health(), HealthOf(s_Floater), Vector3::Distance(player, at), angle + 0.0f);
    // The player on the zone's centre: no direction to the player, so the
    // effect shows at the centre (not at a point of no number).
    while (GameObject* old = GameObject::Find(NewString("Spark(Clone)")))
        old->SetActive(false);
    Place(s_Player, Vector3::get_zero());
    // The player takes the next hit when its own limits let it.
    shown = nullptr;
    for (int frame = 0; frame < 10 && shown == nullptr; ++frame)
    {
        arena.StepFrames(1);
        shown = GameObject::Find(NewString("Spark(Clone)"));
    }
    const Vector3 centre = shown != nullptr ? shown->get_transform()->get_position() : Vector3(-1.0f, -1.0f, -1.0f);
    Trace("on the centre: effect at (%.2f, %.2f, %.2f)", centre.x + 0.0f, centre.y + 0.0f, centre.z + 0.0f);
}

TEST_F(HazardZoneTest, ProtectionSparesThePlayerAndKindOneEnemiesUnlessIgnoredAndThePlayerHitShowsShortOfThePlayer)
{
    const ArenaRun run = Run(&Protection);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "5 protected: player 20, floater 100",
        "8 ignored: player 19, floater 90, effect 0.30 short of the player, 0.0 degrees off its line",
        "10 on the centre: effect at (0.00, 0.00, 0.00)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

HazardZone* s_Trap;
GameObject* s_Sign;
Room* s_Room;
EnemyCharacter* s_Captive;

void TraceTrap(const char* when, RecordedAnimator& recorded)
{
    Trace("%s: player %d, captive %d, sign %s, animator speed %.1f", when, s_Player->get_Health(), HealthOf(s_Captive),
          s_Sign->get_activeSelf() ? "shown" : "hidden", recorded.Speed());
}

// The player stands in the trap; the room closes; the trap is switched off
// and on again; then the run ends.
void Freezes(GameArena& arena)
{
    FakeServices fakes;
    RecordedAnimator recorded({"Armed"});
    s_Player = MakeZonePlayer(fakes, arena, Vector3(0.5f, 0.0f, 0.0f));
    s_Room = MakeOpenRoom();
    s_Sign = GameObject::New(NewString("Sign"));
    s_Sign->SetActive(false);
    s_Trap = MakeHazardZone("Trap", Vector3::get_zero(), 2.0f);
    s_Trap->animator = s_Trap->get_gameObject()->AddComponent<NuvraEngine::Animator>();
    s_Trap->activeBoolName = NewString("Armed");
    s_Trap->activeObject = s_Sign;
    s_Trap->playerDamage = 1;
    s_Trap->enemyDamage = 5;
    s_Trap->tickInterval = 0.25f;
    s_Trap->enterDelay = 0.0f;
    s_Captive = MakeZoneEnemy("Captive", Vector3(-0.5f, 0.0f, 0.0f));
    // Enabled again so the sign the zone shows is the one set above.
    s_Trap->set_enabled(false);
    s_Trap->set_enabled(true);
    arena.StepFrames(3);
    TraceTrap("open room", recorded);
    s_Room->data->IsCleared = true;
    // Long enough for two more ticks, had the burn stayed on the captive.
    arena.StepFrames(30);
    TraceTrap("room closed", recorded);
    s_Room->data->IsCleared = false;
    s_Trap->set_enabled(false);
    s_Trap->set_enabled(true);
    arena.StepFrames(1);
    TraceTrap("enabled again", recorded);
    s_Player->onRunEnd->DynamicInvoke(nullptr);
    arena.StepFrames(3);
    TraceTrap("run ended", recorded);
}

TEST_F(HazardZoneTest, TheRoomClosingAndTheRunsEndFreezeTheZoneAndEnablingItAgainRestoresIt)
{
    const ArenaRun run = Run(&Freezes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // A frozen zone takes no more of the player's health and its burn
    // leaves the enemy it held; enabling it again does not bring back those
    // who were inside before.
    const std::vector<std::string> expected = {
        "5 open room: player 18, captive 95, sign shown, animator speed 1.0",
        "35 room closed: player 18, captive 95, sign hidden, animator speed 0.0",
        "36 enabled again: player 18, captive 95, sign shown, animator speed 1.0",
        "39 run ended: player 18, captive 95, sign hidden, animator speed 0.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
