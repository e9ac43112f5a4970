// The reflector: the bounce heading of the mirror and sideways modes, the
// shot made a plain player shot after any reflection, each mode's damage
// and hit flags from the player's upgrades, and a missing upgrade raised.

#include "Tests/Game/Combat/ShotVariantFixtures.h"
#include "Tests/Game/World/Projectiles/ReflectingPlayer.h"

#include "Game/Combat/GameUtil.h"
#include "Game/World/Projectiles/ProjectileReflector.h"

#include "Platform/Vorpex/ManagedException.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Brings a yaw into one turn so that equal headings print alike: -45 becomes 315 and 540 becomes
// 180. The inner fmod keeps the sign of its argument, hence the added 360 and the second fmod.
// Float noise just under a full turn, such as 359.995, is folded to about 0 instead of being
// printed as 360.
double Wrap(double degrees)
{
    const double wrapped = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
    return wrapped > 359.99 ? wrapped - 360.0 : wrapped;
}

// The unit vector for a yaw in degrees, with 0 along +z and 90 along +x.
Vector3 Heading(float yaw) { return NuvraEngine::Quaternion::Euler(0.0f, yaw, 0.0f) * Vector3(0.0f, 0.0f, 1.0f); }

// A flat shield across the shot's path, 3 units ahead in z, facing it.
ProjectileReflector* Shield(Vector3 at, int32_t mode, float yaw = 0.0f)
{
    GameObject* shield = GameObject::New(Nuvra::Vorpex::NewString("Shield"));
    // Built inactive, so the collider and the reflector first wake at the SetActive below, with
    // the tag, pose, box and mode already set.
    shield->SetActive(false);
    shield->set_tag(Nuvra::Vorpex::NewString("Guard"));
    shield->get_transform()->set_position(at);
    shield->get_transform()->set_rotation(NuvraEngine::Quaternion::Euler(0.0f, yaw, 0.0f));
    auto* box = shield->AddComponent<NuvraEngine::BoxCollider>();
    box->set_size(Vector3(4.0f, 2.0f, 0.2f));
    // A trigger reports overlaps but does not push bodies, so the shield cannot shove the shot off
    // its spot.
    box->set_isTrigger(true);
    ProjectileReflector* reflector = shield->AddComponent<ProjectileReflector>();
    reflector->reflectMode = mode;
    shield->SetActive(true);
    return reflector;
}

// Starts from the opposite of what a reflection should leave: side 1, homing, with a live target.
// The side 0, steering 0 and target 0 in the later trace can then only come from the reflection.
Projectile* EnemyShot(Vector3 at, float yaw, GameObject* target)
{
    return Launch<Projectile>("EnemyShot", at, Heading(yaw), target, [](Projectile* s) {
        s->side = 1;
        s->steeringMode = Projectile::kSteerHoming;
    });
}

// Only one frame is stepped, before anything is placed. From there each case calls Reflect or
// HandleHit directly, so the results depend on neither flight time nor collision callbacks.
void Reflections(GameArena& arena)
{
    arena.StepFrames(1);
    PlayerCharacter* player = ArenaPlayer(kArenaCentre + Vector3(0.0f, 0.0f, -6.0f));
    GameObject* target = GameObject::New(Nuvra::Vorpex::NewString("Aim"));
    target->get_transform()->set_position(kArenaCentre + Vector3(0, 1, 10));
    const Vector3 from = kArenaCentre + Vector3(0, 1, 0);

    // Headings: straight at a flat mirror comes straight back; sideways
    // bounces off the right axis, or, square to it, off the shot's own
    // forward.
    const struct
    {
        const char* m_What;
        int32_t m_Mode;
        float m_ShotYaw;
        float m_ShieldYaw;
    } headings[] = {
        {"mirror, straight on", 0, 0.0f, 0.0f},
        {"mirror, from behind", 0, 180.0f, 0.0f},
        {"sideways, square to the right axis", 1, 0.0f, 0.0f},
        {"sideways, 45 along the right axis", 1, 45.0f, 0.0f},
        {"sideways, 45 against the right axis", 1, -45.0f, 0.0f},
        {"unknown mode 7 mirrors", 7, 0.0f, 0.0f},
    };
    // Shared by all the blocks below and never reset. Shields and shots are not destroyed between
    // cases, so each case moves 10 units on: headings use 10 to 60, modes 70 to 120, the player
    // hit 130 and the missing upgrades 140 to 160.
    float z = 0.0f;
    for (const auto& row : headings)
    {
        z += 10.0f;
        const Vector3 at = from + Vector3(0, 0, z);
        // The shield stands along the shot's own heading, not simply at +z. The shot with yaw 180
        // therefore flies toward -z and meets the back of its shield.
        ProjectileReflector* reflector =
            Shield(at + Heading(row.m_ShotYaw) * 3.0f, row.m_Mode, row.m_ShieldYaw);
        Projectile* shot = EnemyShot(at, row.m_ShotYaw, target);
        // Without the prefab the trace ends here and the comparison with the expected lines fails.
        // The blocks below launch the same prefab and rely on this check.
        if (shot == nullptr)
            return;
        ArmForReflection(shot);
        // With the shot at yaw 45 and the right axis at 90, the signed angle is 45, so the new yaw
        // is 45 + 2 * 45 + 180 = 315. Square to the axis the same sum would give 0 + 180 + 180 =
        // 360, sending the shot straight on, which is why that case uses the shot's own forward
        // and gets 180.
        reflector->Reflect(shot);
        Trace("%s: yaw %.0f -> %.0f", row.m_What, Wrap(row.m_ShotYaw),
              Wrap(shot->get_transform()->get_eulerAngles().y));
    }

    // What every mode leaves (the tuning's 2.5 rounds to the even 2): a straight, targetless player shot on the
    // launched-shot layer, with its damage and flags from the upgrades.
    const struct
    {
        int32_t m_Mode;
        bool m_HitsEnemies;
    } modes[] = {{0, false}, {0, true}, {1, false}, {1, true}, {2, false}, {2, true}};
    for (const auto& row : modes)
    {
        z += 10.0f;
        const Vector3 at = from + Vector3(0, 0, z);
        ProjectileReflector* reflector = Shield(at + Vector3(0, 0, 3), row.m_Mode);
        Projectile* shot = EnemyShot(at, 0.0f, target);
        shot->hitsEnemies = row.m_HitsEnemies;
        // Set in both rows of a mode, so the flag alone makes the difference: modes 0 and 1 deal
        // this 9 only with hitsEnemies on (otherwise 6 and 5), while mode 2 deals 2 either way.
        shot->enemyDamage = 9;
        const ReflectingUpgrades upgrades = ArmForReflection(shot);
        // A new visual for each row starts at scale 1, so the 1.5 left by mode 0 cannot carry over
        // into the rows of modes 1 and 2.
        upgrades.m_Held->PulseVisual = GameObject::New(Nuvra::Vorpex::NewString("Deflect Visual"));
        const float multiplier = shot->player->GetAttackMultiplier();
        reflector->Reflect(shot);
        const ProjectileBasicData& data = shot->data;
        // The five flag digits follow the argument order: heavy, bigShake, knockback, guardBreak,
        // areaHit. So 10000 is a heavy hit and 01001 is a big shake with an area hit.
        Trace("mode %d%s: damage %d, flags %d%d%d%d%d, pulse %.1f; side %d, target %d, reflected %d, steering %d, "
              "layer 15 %d; multiplier %.2f",
              row.m_Mode, row.m_HitsEnemies ? " hitsEnemies" : "", data.GetDamage(), data.heavy, data.bigShake,
              data.knockback, data.guardBreak, data.areaHit,
              upgrades.m_Held->PulseVisual->get_transform()->get_localScale().x, shot->side,
              Alive(shot->get_Target()), shot->get_Reflected(), shot->steeringMode,
              shot->get_gameObject()->get_layer() == GameUtil::get_Layer15(), multiplier);
    }

    // A reflected shot belongs to the player for all later hits: the
    // player's own body lets it pass.
    z += 10.0f;
    ProjectileReflector* reflector = Shield(from + Vector3(0, 0, z + 3), 0);
    Projectile* shot = EnemyShot(from + Vector3(0, 0, z), 0.0f, target);
    ArmForReflection(shot);
    reflector->Reflect(shot);
    shot->HandleHit(PlayerBody(player));
    Trace("reflected on the player: health %d of 20, finished %d", player->health, shot->get_IsFinished());

    // Without the upgrade its mode reads, the reflection raises.
    for (int32_t mode : {0, 1, 2})
    {
        z += 10.0f;
        ProjectileReflector* bare = Shield(from + Vector3(0, 0, z + 3), mode);
        Projectile* missing = EnemyShot(from + Vector3(0, 0, z), 0.0f, target);
        ArmForReflection(missing);
        // Removed after arming, since Reflect is to run on an otherwise prepared shot. All three
        // sources go in every pass, so a line does not depend on which of them its mode reads.
        UpgradeManager::get_Instance()->kind4Upgrades->Deflect = nullptr;
        missing->player->characterTuning = nullptr;
        missing->player->upgradeSlots->current = nullptr;
        std::string raised = "nothing";
        try
        {
            bare->Reflect(missing);
        }
        catch (const Nuvra::Vorpex::ManagedException& exception)
        {
            // The managed class name goes into the trace. If nothing is thrown the line says
            // "nothing", and the mismatch shows up in the comparison instead of ending the
            // scenario.
            raised = exception.GetException()->GetScriptingClass()->FullName();
        }
        Trace("mode %d without its upgrade raises %s", mode, raised.c_str());
    }
}
} // namespace

// Checks the angle formula alone, without an arena: local yaw + 2 * signed angle from forward to
// reference + 180. For the reference (1, 0, 1) the angle is 45, giving 0 + 90 + 180 = 270;
// mirrored to (-1, 0, 1) it is -45, giving 90. The references need not be unit length.
TEST(ReflectionYawTest, TwiceTheSignedAngleToTheReferencePlusAHalfTurn)
{
    const struct
    {
        Vector3 m_Forward;
        float m_LocalYaw;
        Vector3 m_N;
        float m_Yaw;
    } rows[] = {
        {Vector3(0, 0, 1), 0.0f, Vector3(0, 0, 1), 180.0f},
        // The reference's height does not count.
        {Vector3(0, 0, 1), 0.0f, Vector3(0, 5, 1), 180.0f},
        {Vector3(0, 0, 1), 0.0f, Vector3(1, 0, 1), 270.0f},
        {Vector3(0, 0, 1), 0.0f, Vector3(-1, 0, 1), 90.0f},
        {Vector3(1, 0, 0), 90.0f, Vector3(1, 0, 0), 270.0f},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(Wrap(ReflectionYaw(row.m_Forward, row.m_LocalYaw, row.m_N)), row.m_Yaw, 0.01)
            << row.m_N.x << "," << row.m_N.y << "," << row.m_N.z;
}

TEST_F(ShotVariantTest, AReflectorTurnsEnemyShotsIntoStraightPlayerShotsWithTheDamageOfItsModesUpgrade)
{
    const ArenaRun run = Run(&Reflections);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Trace);
    // Order matters, as the lists are compared whole: six headings, six mode rows, the player hit,
    // then three raises. A new case in the scenario needs its line at the same place here.
    const std::vector<std::string> expected = {
        "mirror, straight on: yaw 0 -> 180",
        "mirror, from behind: yaw 180 -> 0",
        "sideways, square to the right axis: yaw 0 -> 180",
        "sideways, 45 along the right axis: yaw 45 -> 315",
        "sideways, 45 against the right axis: yaw 315 -> 45",
        "unknown mode 7 mirrors: yaw 0 -> 180",
        "mode 0: damage 6, flags 10000, pulse 1.5; side 0, target 0, reflected 1, steering 0, layer 15 1; multiplier 1.00",
        "mode 0 hitsEnemies: damage 9, flags 10000, pulse 1.5; side 0, target 0, reflected 1, steering 0, layer 15 1; multiplier 1.00",
        "mode 1: damage 5, flags 00000, pulse 1.0; side 0, target 0, reflected 1, steering 0, layer 15 1; multiplier 1.00",
        "mode 1 hitsEnemies: damage 9, flags 00000, pulse 1.0; side 0, target 0, reflected 1, steering 0, layer 15 1; multiplier 1.00",
        "mode 2: damage 2, flags 01001, pulse 1.0; side 0, target 0, reflected 1, steering 0, layer 15 1; multiplier 1.00",
        "mode 2 hitsEnemies: damage 2, flags 01001, pulse 1.0; side 0, target 0, reflected 1, steering 0, layer 15 1; multiplier 1.00",
        "reflected on the player: health 20 of 20, finished 0",
        "mode 0 without its upgrade raises System.NullReferenceException",
        "mode 1 without its upgrade raises System.NullReferenceException",
        "mode 2 without its upgrade raises System.NullReferenceException",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace Game::Testing
