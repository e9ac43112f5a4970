// The zone turret on real physics triggers: an idle turret fires on the
// frame after something enters, the warning comes the lead time before a
// charge ends, a destroyed enemy leaves the list without the others, a
// turret without a projectile logs once and stays quiet, an always-on
// turret waits its start delay, and a spread at the threshold keeps the
// muzzle's heading while a wider one scatters the shots.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/World/Hazards/HazardZoneFixture.h"
#include "Tests/Game/World/ShotFixtures.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/UI/Screens/World/ZoneTurret.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

class ZoneTurretTest : public CoreArenaTest
{
};

const Vector3 kFar(0.0f, 0.0f, 50.0f);

// A turret on a kinematic body with a trigger sphere of radius 2 at the
// point; charge 3 s, warning lead 1 s, bursts of two shots 0.1 s apart.
ZoneTurret* MakeTurret(const char* name, Vector3 at, GameObject* shot, GameObject* warning)
{
    GameObject* object = GameObject::New(NewString(name));
    object->SetActive(false);
    object->get_transform()->set_position(at);
    auto* sphere = object->AddComponent<NuvraEngine::SphereCollider>();
    sphere->set_radius(2.0f);
    sphere->set_isTrigger(true);
    auto* body = object->AddComponent<NuvraEngine::Rigidbody>();
    body->set_useGravity(false);
    body->set_isKinematic(true);
    ZoneTurret* turret = object->AddComponent<ZoneTurret>();
    turret->chargeTime = 3.0f;
    turret->shotsPerBurst = 2;
    turret->shotInterval = 0.1f;
    turret->projectilePrefab = shot;
    turret->warningPrefab = warning;
    object->SetActive(true);
    return turret;
}

// "name: charge c, firing f, warning w, enemies n"
void TraceTurret(const char* when, ZoneTurret* turret)
{
    Trace("%s: charge %.2f, firing %d, warning %d, enemies %d", when, turret->charge, turret->firing ? 1 : 0,
          NuvraEngine::Object::op_Implicit(turret->warning) ? 1 : 0, turret->enemiesInside->GetCount());
}

void Zone(GameArena& arena)
{
    MakeCore({.m_FlowController = true});
    MakeOpenRoom();
    GameObject::New(NewString("Effects"))->AddComponent<EffectSpawner>();
    GameObject* prefabs = GameObject::New(NewString("Prefabs"));
    prefabs->SetActive(false);
    GameObject* shot = GameObject::New(NewString("Shot"));
    shot->get_transform()->set_parent(prefabs->get_transform());
    GameObject* glow = GameObject::New(NewString("Glow"));
    glow->get_transform()->set_parent(prefabs->get_transform());

    // Idle, the charge stays full and its warning stands out.
    ZoneTurret* turret = MakeTurret("Turret", Vector3::get_zero(), shot, glow);
    EnemyCharacter* first = MakeZoneEnemy("First", kFar);
    EnemyCharacter* second = MakeZoneEnemy("Second", kFar);
    arena.StepFrames(2);
    TraceTurret("idle", turret);
    first->get_transform()->set_position(Vector3(0.5f, 0.0f, 0.0f));
    second->get_transform()->set_position(Vector3(-0.5f, 0.0f, 0.0f));
    arena.StepFrames(2);
    TraceTurret("entered", turret);
    // The burst's end returns its warning: the next comes 2 s into the charge.
    arena.StepFrames(50);
    TraceTurret("0.85 s in", turret);
    arena.StepFrames(59);
    TraceTurret("1.85 s in", turret);
    arena.StepFrames(15);
    TraceTurret("2.1 s in", turret);
    // A destroyed enemy goes on the next frame; the other stays.
    NuvraEngine::Object::DestroyImmediate(first->get_gameObject());
    arena.StepFrames(1);
    TraceTurret("one destroyed", turret);

    // Without a projectile: one error, and firing stays set.
    ZoneTurret* empty = MakeTurret("Empty Turret", Vector3(20.0f, 0.0f, 0.0f), nullptr, nullptr);
    EnemyCharacter* third = MakeZoneEnemy("Third", Vector3(20.5f, 0.0f, 0.0f));
    (void)third;
    arena.StepFrames(200);
    TraceTurret("no projectile", empty);

    // Always-on: nothing until the start delay has passed.
    ZoneTurret* always = MakeTurret("Always", Vector3(-20.0f, 0.0f, 0.0f), shot, nullptr);
    always->Disarm();
    always->alwaysOn = true;
    always->startDelayMin = 1.0f;
    always->startDelayMax = 1.0f;
    always->Arm();
    arena.StepFrames(30);
    TraceTurret("always, 0.5 s", always);
    arena.StepFrames(40);
    TraceTurret("always, past the delay", always);
}

TEST_F(ZoneTurretTest, AnIdleTurretFiresAtOnceWarnsBeforeEachChargeEndsAndKeepsQuietWithoutAProjectile)
{
    const ArenaRun run = Run(&Zone);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 9u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "2 idle: charge 3.02, firing 0, warning 1, enemies 0");
    // Entering fires on the next frame: the charge restarted.
    EXPECT_EQ(run.m_Trace[1], "4 entered: charge 0.02, firing 1, warning 1, enemies 2");
    EXPECT_NE(run.m_Trace[2].find("firing 0, warning 0, enemies 2"), std::string::npos) << run.m_Trace[2];
    EXPECT_NE(run.m_Trace[3].find("warning 0"), std::string::npos) << run.m_Trace[3];
    EXPECT_NE(run.m_Trace[4].find("warning 1"), std::string::npos) << run.m_Trace[4];
    EXPECT_NE(run.m_Trace[5].find("enemies 1"), std::string::npos) << run.m_Trace[5];
    EXPECT_NE(run.m_Trace[6].find("firing 1"), std::string::npos) << run.m_Trace[6];
    EXPECT_NE(run.m_Trace[7].find("charge 3.00, firing 0"), std::string::npos) << run.m_Trace[7];
    EXPECT_NE(run.m_Trace[8].find("firing 1"), std::string::npos) << run.m_Trace[8];
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("Zone turret: Empty Turret has no projectile prefab"), std::string::npos) << errors[0];
}

// ---------------------------------------------------------------------------

// Two turrets turned to a yaw of 90 degrees shoot real projectiles: one with
// the threshold spread, one with a spread of 25 degrees. Each shot's yaw is
// read as it stands after the burst.
void Spread(GameArena& arena)
{
    MakeCore({.m_FlowController = true});
    MakeOpenRoom();
    GameObject::New(NewString("Effects"))->AddComponent<EffectSpawner>();
    Projectile* prefab = MakeShot("Aimed Shot", kFar, 0.0f, nullptr, false);
    AddProjectilePool(prefab->get_gameObject());
    struct Case
    {
        const char* name;
        float spread;
        float x;
        ZoneTurret* turret;
    };
    std::vector<Case> cases = {{"Narrow", ZoneTurret::kMinSpread, 30.0f, nullptr},
                               {"Wide", 25.0f, 60.0f, nullptr}};
    for (Case& c : cases)
    {
        c.turret = MakeTurret(c.name, Vector3(c.x, 0.0f, 0.0f), prefab->get_gameObject(), nullptr);
        c.turret->get_transform()->set_eulerAngles(Vector3(0.0f, 90.0f, 0.0f));
        c.turret->spread = c.spread;
        c.turret->shotsPerBurst = 6;
        c.turret->shotInterval = 0.02f;
        MakeZoneEnemy(c.name, Vector3(c.x + 0.5f, 0.0f, 0.0f));
    }
    arena.StepFrames(30);
    auto* shots = NuvraEngine::Object::FindObjectsOfType<Projectile>();
    for (const Case& c : cases)
    {
        int32_t count = 0;
        float lowest = 360.0f;
        float highest = -360.0f;
        for (int32_t i = 0; i < shots->GetLength(); ++i)
        {
            Projectile* shot = (*shots)[i];
            if (shot->get_Owner() != c.turret->get_gameObject())
                continue;
            ++count;
            const float yaw = shot->get_CachedTransform()->get_eulerAngles().y;
            lowest = std::min(lowest, yaw);
            highest = std::max(highest, yaw);
        }
        Trace("%s: %d shots, yaw from %.1f to %.1f, within the spread %d, scattered %d", c.name, count, lowest,
              highest, lowest >= 90.0f - c.spread - 0.05f && highest <= 90.0f + c.spread + 0.05f,
              highest - lowest > 1.0f);
    }
}

TEST_F(ZoneTurretTest, ASpreadAtTheThresholdKeepsTheMuzzleHeadingAndAWiderOneScattersTheShots)
{
    const ArenaRun run = Run(&Spread);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "30 Narrow: 6 shots, yaw from 90.0 to 90.0, within the spread 1, scattered 0",
    };
    ASSERT_EQ(run.m_Trace.size(), 2u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], expected[0]);
    // The wide turret's yaws are the seeded draws: only their bounds are
    // the turret's rule.
    EXPECT_NE(run.m_Trace[1].find("Wide: 6 shots"), std::string::npos) << run.m_Trace[1];
    EXPECT_NE(run.m_Trace[1].find("within the spread 1, scattered 1"), std::string::npos) << run.m_Trace[1];
}
} // namespace
} // namespace Game::Testing
