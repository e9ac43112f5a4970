// The attraction field in the running arena: what it captures and when,
// the one capture sound for a burst, the core that holds enemies (wider
// for stationary ones), the release of an enemy whose root is beyond the
// radius, the shots it draws in from the projectile level on, its end, and
// its timers under the player's time factor.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/Effects/MarkEffects.h"
#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/Skills/Placed/PullZoneSkill.h"
#include "Game/World/AttractionField.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/AttractionFieldUpgrade.h"
#include "Game/World/Projectiles/Projectile.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

PlayerCharacter* MakePlayer(GameArena& arena)
{
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    arena.StepFrames(1);
    return player;
}

System::ArrayOf<float>* Levels(float one, float two, float three)
{
    auto* values = Nuvra::Vorpex::NewArray<float>(3);
    (*values)[0] = one;
    (*values)[1] = two;
    (*values)[2] = three;
    return values;
}

AttractionFieldUpgrade* MakeUpgrade(int32_t level)
{
    auto* upgrade = Nuvra::Vorpex::New<AttractionFieldUpgrade>();
    upgrade->level = level;
    upgrade->durations = Levels(5.0f, 6.0f, 7.0f);
    upgrade->radii = Levels(6.0f, 7.0f, 8.0f);
    upgrade->damages = Levels(12.7f, 15.0f, 20.0f);
    upgrade->hitInterval = 0.5f;
    upgrade->pullSpeed = 3.0f;
    upgrade->projectileCoreRadius = 0.5f;
    upgrade->coreRadius = 1.0f;
    upgrade->stationaryCoreRadius = 3.0f;
    upgrade->projectileLevel = 2;
    upgrade->turnRateNear = 360.0f;
    upgrade->turnRateFar = 90.0f;
    return upgrade;
}

AttractionField* MakeField(AttractionFieldUpgrade* upgrade, float captureDelay)
{
    AttractionField* field = GameObject::New(NewString("Field"))->AddComponent<AttractionField>();
    field->captureDelay = captureDelay;
    field->Configure(upgrade);
    return field;
}

EnemyCharacter* AddEnemy(const char* name, float x, float radius, int32_t mobility)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(Vector3(x, 0.0f, 0.0f));
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->settings->root = object;
    enemy->bodyTransform = object->get_transform();
    enemy->radius = radius;
    enemy->settings->weightClass = mobility;
    // Enough to outlast the field's periodic hits.
    enemy->health->current = 1000.0f;
    EntityRegistry::get_Instance()->AddEnemy(enemy);
    return enemy;
}

Projectile* AddShot(const char* name, Vector3 at, int32_t motionKind)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(at);
    // A projectile needs its body to fly.
    object->AddComponent<NuvraEngine::Rigidbody>()->set_useGravity(false);
    Projectile* shot = object->AddComponent<Projectile>();
    shot->attractable = true;
    shot->motionKind = motionKind;
    return shot;
}

float X(NuvraEngine::Component* component)
{
    return component->get_transform()->get_position().x;
}

int32_t Count(const std::vector<std::string>& calls, const std::string& call)
{
    int32_t count = 0;
    for (const std::string& entry : calls)
        count += entry == call ? 1 : 0;
    return count;
}

std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

// "name kind elapsed", one per effect the enemy carries.
std::string Effects(EnemyCharacter* enemy)
{
    std::string text;
    for (int32_t at = 0; at < enemy->effects->list->GetCount(); ++at)
    {
        TimedEffect* effect = (*enemy->effects->list)[at];
        char elapsed[16];
        std::snprintf(elapsed, sizeof(elapsed), "%.2f", effect->elapsed);
        text += (text.empty() ? "" : ", ") + std::string(Nuvra::Vorpex::StringToUtf8(effect->name).c_str()) + " " +
                std::to_string(effect->kind) + " " + elapsed;
    }
    return text;
}

void Captures(GameArena& arena)
{
    FakeServices fakes;
    MakePlayer(arena);
    // Game time past one sound interval, so the first capture may sound.
    arena.StepFrames(29);
    AttractionField* field = MakeField(MakeUpgrade(1), 0.0f);
    EnemyCharacter* walker = AddEnemy("Walker", 4.0f, 0.5f, 0);
    EnemyCharacter* turretNear = AddEnemy("TurretNear", 2.5f, 0.5f, 2);
    EnemyCharacter* turretFar = AddEnemy("TurretFar", 4.5f, 0.5f, 2);
    // Within reach with its radius added, but its root lies beyond the field.
    EnemyCharacter* wide = AddEnemy("Wide", 6.5f, 1.0f, 0);
    for (const char* name : {AttractionField::kStunName, AttractionField::kSourceTag, AttractionField::kTagName,
                             AttractionField::kMarkerName})
        // Half run out: the release restarts each of them.
        wide->RegisterHitEffect(MarkerEffect::New(NewString(name), 1.0f), false, false)->elapsed = 0.5f;
    Projectile* shot = AddShot("Shot", Vector3(2.0f, 0.0f, 0.0f), 1);
    Trace("level 1: projectiles %d, turn rates %.0f %.0f, damage %.1f", field->attractProjectiles,
          field->turnRateNear, field->turnRateFar, field->hit.damage);

    arena.StepFrames(1);
    Trace("first frame: held %d, capture sounds %d, walker %.2f, far turret %.2f, shot %.2f", field->get_EnemyCount(),
          Count(fakes.m_Presentation.m_Calls, "sound attractionFieldCapture"), X(walker), X(turretFar), X(shot));
    Trace("wide released: %s", Effects(wide).c_str());
    Trace("near turret: %s", Effects(turretNear).c_str());
    Trace("far turret: %s", Effects(turretFar).c_str());

    // Later captures find the same enemies and add none of them again.
    arena.StepFrames(20);
    Trace("after 20 frames: held %d, capture sounds %d, walker %.2f, far turret %.2f, core sounds %d",
          field->get_EnemyCount(), Count(fakes.m_Presentation.m_Calls, "sound attractionFieldCapture"), X(walker),
          X(turretFar), Count(fakes.m_Presentation.m_Calls, "sound attractionFieldCore"));

    // Each application of the periodic hit counts toward the field's total.
    auto* periodic = static_cast<PeriodicHitEffect*>((*turretNear->effects->list)[1]);
    const int32_t before = field->get_DamageTotal();
    periodic->ApplyTo(turretNear);
    periodic->ApplyTo(turretNear);
    Trace("periodic %s applied twice: damage total +%d, its hit %.1f",
          Nuvra::Vorpex::StringToUtf8(periodic->name).c_str(), field->get_DamageTotal() - before, periodic->hit.damage);

    walker->isDead = true;
    arena.StepFrames(1);
    Trace("walker died: held %d", field->get_EnemyCount());
}

// A level-2 pull's field holds an enemy, then ends: nothing of it stays on
// the enemy but the timed effects running out, and a later field that
// hurts holds the enemy under its own hit.
void PullThenField(GameArena& arena)
{
    FakeServices fakes;
    MakePlayer(arena);
    auto* skill = Nuvra::Vorpex::New<PullZoneSkill>();
    skill->level = 2;
    skill->growDurationLevel2 = 0.5f;
    skill->attractionA = 6.0f;
    skill->attractionB = 3.0f;
    skill->attractionC = 1.0f;
    AttractionField* pull = GameObject::New(NewString("Pull Field"))->AddComponent<AttractionField>();
    pull->Init(skill);
    EnemyCharacter* held = AddEnemy("Held", 0.5f, 0.5f, 0);
    arena.StepFrames(10);
    Trace("held by the pull: %s", Effects(held).c_str());
    arena.StepFrames(30);
    Trace("pull ended: %s", Effects(held).c_str());

    MakeField(MakeUpgrade(1), 0.0f);
    arena.StepFrames(10);
    TimedEffect* periodic = held->FindTimedEffect(NewString(AttractionField::kSourceTag));
    Trace("held by the field: periodic hit %.1f, health lost %d", periodic != nullptr ? static_cast<PeriodicHitEffect*>(periodic)->hit.damage : -1.0f,
          held->health->current < 1000.0f);
}

TEST_F(CoreArenaTest, ALevelTwoPullLeavesNothingUntimedOnTheEnemyAndALaterFieldHurtsItAgain)
{
    const ArenaRun run = Run(&PullThenField);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 3u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_NE(run.m_Trace[0].find("AttractionField 1 "), std::string::npos) << run.m_Trace[0];
    // Only the timed stun and marker are left, running out.
    EXPECT_EQ(run.m_Trace[1].find("AttractionField 1 "), std::string::npos) << run.m_Trace[1];
    EXPECT_EQ(run.m_Trace[1].find("AttractionFieldTag "), std::string::npos) << run.m_Trace[1];
    EXPECT_EQ(run.m_Trace[2], "51 held by the field: periodic hit 12.0, health lost 1");
}

TEST_F(CoreArenaTest, TheFieldCapturesOnceHoldsItsCoreAndReleasesWhatLiesBeyondItsRadius)
{
    const ArenaRun run = Run(&Captures);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "30 level 1: projectiles 0, turn rates 0 0, damage 12.0",
        // Three new captures in one tick, one sound; the walker moves 3 × 1/60.
        "31 first frame: held 3, capture sounds 1, walker 3.95, far turret 4.50, shot 2.00",
        // Restarted from half their time, then one frame of 1/60 s.
        "31 wide released: AttractionFieldStun 12 0.02, AttractionField 12 0.02, AttractionFieldTag 12 0.02, "
        "AttractionFieldMarker 12 0.02",
        // The untimed periodic hit and tag keep no clock.
        "31 near turret: AttractionFieldStun 4 0.02, AttractionField 1 0.00, AttractionFieldTag 12 0.00, "
        "AttractionFieldMarker 12 0.02",
        "31 far turret: ",
        "51 after 20 frames: held 3, capture sounds 1, walker 2.95, far turret 4.50, core sounds 21",
        "51 periodic AttractionField applied twice: damage total +2, its hit 12.0",
        "52 walker died: held 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
void ShotsAndEnd(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakePlayer(arena);
    AttractionFieldUpgrade* upgrade = MakeUpgrade(2);
    AttractionField* field = MakeField(upgrade, 0.0f);
    Projectile* inCore = AddShot("InCore", Vector3(0.3f, 0.0f, 0.0f), 1);
    // Flying along +z beside the field: steered towards its centre.
    Projectile* flying = AddShot("Flying", Vector3(-3.0f, 0.0f, 0.0f), 0);
    Projectile* aside = AddShot("NotAttractable", Vector3(1.0f, 0.0f, 0.0f), 1);
    aside->attractable = false;
    arena.StepFrames(1);
    const Vector3 forward = flying->get_transform()->get_forward();
    Trace("level 2: held shots %d, core shot ended %d at %.2f, flying forward %.3f %.3f, aside at %.2f",
          field->get_ProjectileCount(), inCore->finished, X(inCore), forward.x, forward.z, X(aside));
    arena.StepFrames(1);
    Trace("next frame: held shots %d, core shot at %.2f", field->get_ProjectileCount(), X(inCore));

    // Half the player's time factor halves the pull and the lifetime's pace.
    EnemyCharacter* walker = AddEnemy("Walker", 4.0f, 0.5f, 0);
    arena.StepFrames(7);
    const float before = X(walker);
    // The player's own time-scale step would set its factor back.
    player->set_enabled(false);
    player->timeFactor = 0.5f;
    arena.StepFrames(2);
    Trace("slowed: walker moved %.3f in two frames", before - X(walker));
    player->timeFactor = 1.0f;
    player->set_enabled(true);

    // The last frame of its life captures and pulls nothing.
    AttractionField* brief = MakeField(upgrade, 0.0f);
    brief->finished = static_cast<FieldFinishedCallback*>(Nuvra::Vorpex::NewDelegate(
        FieldFinishedCallback::VorpexClass(), upgrade,
        AttractionFieldUpgrade::VorpexClass()->FindMethod("OnFieldFinished", 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
    brief->get_transform()->set_position(Vector3(20.0f, 0.0f, 0.0f));
    EnemyCharacter* lone = AddEnemy("Lone", 22.0f, 0.5f, 0);
    // Exactly one frame: the virtual clock's step.
    brief->duration = NuvraEngine::Time::get_deltaTime();
    brief->set_DamageTotal(4);
    fakes.m_Presentation.m_Calls.clear();
    arena.StepFrames(1);
    Trace("at its duration: lone at %.2f, reported %d, sounds %s, gone %d", X(lone), upgrade->reportedDamage,
          Joined(fakes.m_Presentation.m_Calls).c_str(), !NuvraEngine::Object::op_Implicit(brief));

    // A capture delay holds the first capture back that long.
    AttractionField* late = MakeField(upgrade, 0.5f);
    late->get_transform()->set_position(Vector3(40.0f, 0.0f, 0.0f));
    AddEnemy("Late", 42.0f, 0.5f, 0);
    int32_t frames = 0;
    for (; late->get_EnemyCount() == 0 && frames < 120; ++frames)
        arena.StepFrames(1);
    Trace("delay 0.5: first capture on frame %d", frames);
}

TEST_F(CoreArenaTest, FromItsProjectileLevelTheFieldEndsAndSteersShotsAndItsTimersFollowThePlayer)
{
    const ArenaRun run = Run(&ShotsAndEnd);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Ended in the core and still moved: 0.3 - 3 / 60.
        "2 level 2: held shots 2, core shot ended 1 at 0.25, flying forward 0.077 0.997, aside at 1.00",
        "3 next frame: held shots 1, core shot at 0.25",
        "12 slowed: walker moved 0.050 in two frames",
        "13 at its duration: lone at 22.00, reported 4, sounds stop attractionFieldLoop, gone 1",
        "43 delay 0.5: first capture on frame 30",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
