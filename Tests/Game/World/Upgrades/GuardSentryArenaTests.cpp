// Orbit guards and the sentry in the running arena: the guard's orbit in the
// player's time and its own spin, the touch that starts and the touch that
// ends its hit, its end with the player; the sentry's search rhythm, its
// volleys and a target lost between shots, its satellites' spiral, and
// what it adds up and tells its creator when it goes.

#include "Tests/Game/World/Upgrades/UpgradeObjectsArena.h"

#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/Skills/Placed/TurretTotemSkill.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Shot/CompanionUpgrade.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Game/World/Upgrades/OrbitGuard.h"
#include "Game/World/Upgrades/Sentry.h"
#include "Game/World/Upgrades/SentrySatellite.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
// The creator's side of a sentry's removal, traced.
class SentryCreatorProbe : public System::Object
{
    VORPEX_CLASS(SentryCreatorProbe, System::Object)
public:
    static void OnDespawned(Sentry* sentry)
    {
        Trace("creator told: sentry at z %g, kills %d", sentry->get_transform()->get_position().z,
              sentry->get_KillCount());
    }
};

namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

void RegisterProbes()
{
    RegisterArenaScripts();
    SentryCreatorProbe::VorpexClass();
}

std::string Offset(NuvraEngine::Component* of, NuvraEngine::Component* from)
{
    return At(of->get_transform()->get_position() - from->get_transform()->get_position());
}

int32_t Calls(const FakeServices& fakes, const std::string& call)
{
    int32_t count = 0;
    for (const std::string& entry : fakes.m_Presentation.m_Calls)
        count += entry == call ? 1 : 0;
    return count;
}

bool Carries(EnemyCharacter* enemy, const char* name)
{
    return enemy->FindTimedEffect(NewString(name)) != nullptr;
}

void Guards(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeArenaPlayer(arena);
    CompanionUpgrade* upgrade = Nuvra::Vorpex::New<CompanionUpgrade>();
    upgrade->OrbitSpeed = 10.0f;
    upgrade->OrbitRadius = 2.0f;
    upgrade->OrbitHeight = 1.0f;
    upgrade->HitInterval = 0.5f;
    upgrade->Damage = 5;
    OrbitGuard* guards[2];
    for (int at = 0; at < 2; ++at)
    {
        guards[at] = GameObject::New(NewString("Guard"))->AddComponent<OrbitGuard>();
        guards[at]->Init(upgrade);
        guards[at]->angle = 180.0f * static_cast<float>(at);
        upgrade->CompanionList->Add(guards[at]);
    }
    HoldPlayerTime(player, 1.0f);
    arena.StepFrames(1);
    Trace("guards of the upgrade %d %d, hit damage %g", guards[0]->upgrade == upgrade, guards[1]->upgrade == upgrade,
          guards[0]->hit.damage);
    arena.StepFrames(29);
    // 10 × 6 degrees a second for half a second; the second guard opposite.
    Trace("angles %.1f %.1f, offsets %s and %s, spin %.1f", guards[0]->angle, guards[1]->angle,
          Offset(guards[0], player).c_str(), Offset(guards[1], player).c_str(),
          guards[0]->get_transform()->get_eulerAngles().y);
    HoldPlayerTime(player, 0.0f);
    arena.StepFrames(30);
    Trace("time stopped: angles %.1f %.1f, spin %.1f", guards[0]->angle, guards[1]->angle,
          guards[0]->get_transform()->get_eulerAngles().y);

    EnemyCharacter* enemy = MakeArenaEnemy("Touched", Vector3(10, 0, 0), 0.5f, 100.0f);
    NuvraEngine::Collider* body = enemy->get_gameObject()->GetComponent<NuvraEngine::Collider>();
    std::string touches;
    for (int touch = 0; touch < 3; ++touch)
    {
        guards[0]->OnTriggerEnter(body);
        touches += std::string(touch == 0 ? "" : ", ") + (Carries(enemy, OrbitGuard::kEffectName) ? "on" : "off");
    }
    Trace("touches: %s; hit sounds %d", touches.c_str(), Calls(fakes, std::string("sound ") + OrbitGuard::kHitSound));
    // A solid collider does not count.
    body->set_isTrigger(false);
    enemy->EndTimedEffect(NewString(OrbitGuard::kEffectName));
    guards[0]->OnTriggerEnter(body);
    Trace("solid touch: %s", Carries(enemy, OrbitGuard::kEffectName) ? "on" : "off");

    player->isDead = true;
    arena.StepFrames(2);
    Trace("player dead: guards %d %d, left in the upgrade %d", Object::op_Implicit(guards[0]),
          Object::op_Implicit(guards[1]), upgrade->CompanionList->GetCount());
}

TEST_F(CoreArenaTest, GuardsOrbitInThePlayersTimeToggleTheirHitAndGoWithThePlayer)
{
    const ArenaRun run = Run(&Guards);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 guards of the upgrade 1 1, hit damage 5",
        // Half a second at 60 degrees a second (the first frame is shorter);
        // the spin is 10 degrees a second of plain time.
        "31 angles 29.7 209.7, offsets 0.99 1.00 1.74 and -0.99 1.00 -1.74, spin 5.0",
        // The player's time stopped: the orbit stands, the spin goes on.
        "61 time stopped: angles 29.7 209.7, spin 9.9",
        // A touch on an enemy carrying the guard's hit ends it; the next one
        // starts it again.
        "61 touches: on, off, on; hit sounds 2",
        "61 solid touch: off",
        // Both guards go and leave the upgrade's list.
        "63 player dead: guards 0 0, left in the upgrade 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

GameObject* ShotPrefab()
{
    GameObject* prefab = GameObject::New(NewString("SentryShot"));
    prefab->AddComponent<NuvraEngine::Rigidbody>()->set_useGravity(false);
    prefab->AddComponent<Projectile>();
    prefab->SetActive(false);
    return prefab;
}

TurretTotemSkill* SentrySkill(int32_t level, float maxRadius)
{
    TurretTotemSkill* skill = Nuvra::Vorpex::New<TurretTotemSkill>();
    skill->level = level;
    skill->satelliteLevel = 2;
    skill->satelliteCount = 3;
    skill->totemStartDelay = 0.5f;
    skill->totemLifetimeLevel1 = skill->totemLifetimeLevel2 = 3.0f;
    skill->fireInterval = 1.0f;
    skill->searchReach = 10.0f;
    skill->fireRangeLevel1 = skill->fireRangeLevel2 = 6.0f;
    skill->shotSpacing = 0.1f;
    skill->volleyShotsLevel1 = skill->volleyShotsLevel2 = 3;
    skill->totemDamageLevel1 = skill->totemDamageLevel2 = 4;
    skill->totemValueB = 5.0f;
    skill->totemAux = ShotPrefab();
    GameObject* satellite = GameObject::New(NewString("Satellite"));
    // Left active (its clones are made active from it), out of the way.
    satellite->get_transform()->set_position(Vector3(0, -50, 0));
    satellite->AddComponent<SentrySatellite>();
    skill->satellitePrefab = satellite;
    skill->satelliteProjectile = ShotPrefab();
    skill->satelliteFireInterval = 0.5f;
    skill->satelliteSearchRange = 8.0f;
    skill->satelliteAngularSpeed = 1.0f;
    skill->satelliteRadiusGrowth = 0.5f;
    skill->satelliteMaxRadius = maxRadius;
    return skill;
}

Sentry* PlaceSentry(Vector3 at, TurretTotemSkill* skill)
{
    GameObject* object = GameObject::New(NewString("Sentry"));
    object->get_transform()->set_position(at);
    Sentry* sentry = object->AddComponent<Sentry>();
    sentry->volleyInterval = 1.0f;
    sentry->Initialise(skill);
    return sentry;
}

void Sentries(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeArenaPlayer(arena);
    HoldPlayerTime(player, 1.0f);
    Sentry* sentry = PlaceSentry(Vector3(0, 0, 20), SentrySkill(2, 2.0f));
    Sentry* plain = PlaceSentry(Vector3(0, 0, -20), SentrySkill(1, 2.0f));
    for (Sentry* placed : {sentry, plain})
        placed->despawned = static_cast<SentryDespawned*>(Nuvra::Vorpex::NewDelegate(
            SentryDespawned::VorpexClass(), nullptr,
            SentryCreatorProbe::VorpexClass()->FindMethod("OnDespawned", 1, Nuvra::Vorpex::kFindMethodStaticOnly)));
    Trace("lifetime %.2f, damage %d, satellites %d, below their level %d", sentry->lifetime, sentry->damage,
          sentry->satellites->GetCount(), plain->satellites != nullptr);

    // Nobody in range: from the first volley time on, one search every 0.2 s.
    std::string searches;
    float was = 0.0f;
    for (int frame = 0; frame < 100; ++frame)
    {
        arena.StepFrames(1);
        if (sentry->sinceVolley < was)
            searches += " " + std::to_string(arena.GetFrame());
        was = sentry->sinceVolley;
    }
    Trace("searched in frames%s", searches.c_str());
    SentrySatellite* first = (*sentry->satellites)[0];
    Trace("satellite: radius %.3f, height %.3f, offset %s", first->radius, first->get_transform()->get_position().y,
          Offset(first, sentry).c_str());

    EnemyCharacter* target = MakeArenaEnemy("Target", Vector3(3, 0, 20), 0.5f, 1000.0f);
    const std::string shot = std::string("sound ") + Sentry::kShotSound;
    while (sentry->sinceVolley != 0.0f)
        arena.StepFrames(1);
    arena.StepFrames(20);
    Trace("first volley: shots %d", Calls(fakes, shot));
    while (sentry->sinceVolley != 0.0f)
        arena.StepFrames(1);
    arena.StepFrames(3);
    Object::Destroy(target->get_gameObject());
    arena.StepFrames(20);
    Trace("target lost after the first shot: shots %d", Calls(fakes, shot));

    (*sentry->satellites)[0]->set_KillCount(2);
    (*sentry->satellites)[2]->set_KillCount(3);
    sentry->set_KillCount(1);
    arena.StepFrames(150);
    Trace("gone: sentry %d, satellite %d, plain %d, vanish sounds %d", Object::op_Implicit(sentry),
          Object::op_Implicit(first), Object::op_Implicit(plain),
          Calls(fakes, std::string("sound ") + Sentry::kVanishSound));
}

TEST_F(CoreArenaTest, ASentrySearchesInRhythmFiresVolleysAndAddsUpItsSatellitesKillsWhenItGoes)
{
    const ArenaRun run = Run(&Sentries, &RegisterProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // 3 s of the level + the delay + the prefab's interval - 0.1.
        "1 lifetime 4.40, damage 4, satellites 3, below their level 0",
        // Searches from the first volley time on, 0.2 s of scaled time apart.
        "101 searched in frames 62 74 86 98",
        // 0.2 + 0.5 × 1.65 s, at radius / 2 × 0.8 + 0.4, the angle 1.65 rad.
        "101 satellite: radius 1.025, height 0.810, offset -0.08 0.81 1.02",
        "131 first volley: shots 3",
        // The target destroyed after the volley's first shot: no more of it.
        "195 target lost after the first shot: shots 4",
        // Its own 1 and its satellites' 2 and 3; the sentry below the
        // satellite level adds nothing.
        "265 creator told: sentry at z 20, kills 6",
        "265 creator told: sentry at z -20, kills 0",
        "345 gone: sentry 0, satellite 0, plain 0, vanish sounds 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The spiral's height by its widest radius, from its first step: a widest
// radius of 0.2 (the start) is already open; 0 has no width to open and
// stands at the top as well.
TEST(SentrySpiral, TheHeightRisesToItsTopAsTheSpiralOpens)
{
    const struct
    {
        float maxRadius;
        float radius;
        float height;
    } cases[] = {{2.0f, 0.2f, 0.48f}, {2.0f, 1.0f, 0.8f}, {2.0f, 2.0f, 1.2f}, {0.2f, 0.2f, 1.2f}, {0.0f, 0.0f, 1.2f}};
    for (const auto& c : cases)
    {
        SentrySatellite* satellite = Nuvra::Vorpex::New<SentrySatellite>();
        satellite->maxRadius = c.maxRadius;
        const float height = satellite->HeightAt(c.radius);
        EXPECT_FALSE(std::isnan(height)) << c.maxRadius;
        EXPECT_NEAR(height, c.height, 1e-5f) << c.maxRadius << " " << c.radius;
    }
}
} // namespace
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::SentryCreatorProbe, "Game", "ArenaSentryCreatorProbe",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(OnDespawned)
VORPEX_END_CLASS()
