// The run's small scene components in the running arena: the rotator's
// axes, the attack relay's hand-over to the enemy's strike, and the
// death-blast zone (one refreshed effect per enemy, the throttled hit
// sound, the harmless last second, the sphere it insists on).

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/Enemies/EnemyUpdateScripts.h"

#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/DeathBlastUpgrade.h"
#include "Game/Run/World/DeathBlastZone.h"
#include "Game/Run/World/EnemyAttackRelay.h"
#include "Game/Run/World/Rotator.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

class RunWorldTest : public CoreArenaTest
{
};

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// ---------------------------------------------------------------------------

Rotator* s_Rotators[4];

void Rotate(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    for (int32_t axis = 0; axis < 4; ++axis)
    {
        GameObject* object = GameObject::New(NewString("Spinner"));
        // A start tilt about y, so "own axis" and "world axis" differ for
        // the right and forward axes.
        object->get_transform()->set_rotation(NuvraEngine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
        s_Rotators[axis] = object->AddComponent<Rotator>();
        s_Rotators[axis]->Axis = axis;
        s_Rotators[axis]->DegreesPerSecond = 90.0f;
    }
    // One second of frames: a quarter turn.
    arena.StepFrames(60);
    for (int32_t axis = 0; axis < 4; ++axis)
    {
        NuvraEngine::Transform* t = s_Rotators[axis]->get_transform();
        const Vector3 f = t->get_forward();
        const Vector3 u = t->get_up();
        Trace("axis %d: forward (%.2f, %.2f, %.2f) up (%.2f, %.2f, %.2f)", axis, f.x + 0.0f, f.y + 0.0f, f.z + 0.0f,
              u.x + 0.0f, u.y + 0.0f, u.z + 0.0f);
    }
}

TEST_F(RunWorldTest, ARotatorTurnsAboutItsOwnChosenAxisAndAxisThreeNeverTurns)
{
    const ArenaRun run = Run(&Rotate);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Tilted 90 degrees about y, the object's right is world -z and its
    // forward world +x. A quarter turn about its own right pitches forward
    // down (up takes the old forward); about its up, forward takes the old
    // right; about its forward, up takes the old left (world +z).
    const std::vector<std::string> expected = {
        "61 axis 0: forward (0.00, -1.00, 0.00) up (1.00, 0.00, 0.00)",
        "61 axis 1: forward (0.00, 0.00, -1.00) up (0.00, 1.00, 0.00)",
        "61 axis 2: forward (1.00, 0.00, 0.00) up (0.00, 0.00, 1.00)",
        "61 axis 3: forward (1.00, 0.00, 0.00) up (0.00, 1.00, 0.00)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

// The relay hands the model's attack event to the enemy's strike, which
// hurts the player by the enemy's damage plus its bonus; a relay with no
// enemy is a broken prefab and raises the null reference.
void Relay(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 1;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(2);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->maxHealth = 20;
    player->health = 20;
    player->hitInvulnerabilityTime = 0.0f;
    EnemyCharacter* striker = Spawn("Striker");
    striker->isEnabled = false;
    striker->settings->set_Damage(2);
    striker->bonusDamage = 1;
    // Its first behaviour aims at the player.
    ScriptedBehaviour::AddTo(striker, "A", true, 1);
    auto* relay = GameObject::New(NewString("Model"))->AddComponent<EnemyAttackRelay>();
    relay->Enemy = striker;
    relay->OnAttackEvent(7);
    Trace("relayed: player health %d", player->get_Health());
    relay->Enemy = nullptr;
    try
    {
        relay->OnAttackEvent(7);
        Trace("no enemy: nothing raised");
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        Trace("no enemy: %s", Utf8(raised.GetException()->GetMessage()).substr(0, 39).c_str());
    }
}

TEST_F(RunWorldTest, TheAttackRelayPassesTheEventToItsEnemysStrikeAndAMissingEnemyRaisesTheNullReference)
{
    const ArenaRun run = Run(&Relay, &RegisterEnemyLoopScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 relayed: player health 17",
        "2 no enemy: Object reference not set to an instance",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

EnemyCharacter* ZoneEnemy(const char* name, Vector3 at)
{
    GameObject* object = GameObject::New(NewString(name));
    object->SetActive(false);
    object->set_tag(NewString("Enemy"));
    object->get_transform()->set_position(at);
    object->AddComponent<NuvraEngine::SphereCollider>()->set_radius(0.3f);
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->settings->root = object;
    enemy->bodyTransform = object->get_transform();
    enemy->radius = 0.3f;
    object->SetActive(true);
    enemy->health->current = 100.0f;
    return enemy;
}

DeathBlastUpgrade* Upgrade()
{
    auto* upgrade = Nuvra::Vorpex::New<DeathBlastUpgrade>();
    upgrade->Damage = 5;
    upgrade->TickInterval = 0.25f;
    upgrade->Lifetime = 1.0f;
    upgrade->ZoneRadius = 2.0f;
    upgrade->HitFlagA = 1;
    return upgrade;
}

// Its prefab's make-up: a small trigger sphere (Init gives the radius) on
// a kinematic body.
DeathBlastZone* MakeZone(Vector3 at)
{
    GameObject* object = GameObject::New(NewString("Zone"));
    object->get_transform()->set_position(at);
    auto* sphere = object->AddComponent<NuvraEngine::SphereCollider>();
    sphere->set_radius(0.1f);
    sphere->set_isTrigger(true);
    auto* body = object->AddComponent<NuvraEngine::Rigidbody>();
    body->set_useGravity(false);
    body->set_isKinematic(true);
    auto* zone = object->AddComponent<DeathBlastZone>();
    zone->SoundInterval = 0.5f;
    return zone;
}

int32_t ZoneEffects(EnemyCharacter* enemy)
{
    int32_t count = 0;
    for (int32_t at = 0; at < enemy->effects->list->GetCount(); ++at)
        if (Utf8((*enemy->effects->list)[at]->name) == "DeathBlastZone")
            ++count;
    return count;
}

DeathBlastZone* s_Zone;
EnemyCharacter* s_Inside;
EnemyCharacter* s_Beside;
EnemyCharacter* s_Late;
FakePresentation* s_Sounds;

int32_t ZoneSounds()
{
    return static_cast<int32_t>(std::count(s_Sounds->m_Calls.begin(), s_Sounds->m_Calls.end(), "sound DeathBlastZoneHit"));
}

void Report(const char* when)
{
    Trace("%s: zone %s, inside health %.0f effects %d, beside effects %d, late health %.0f effects %d, sounds %d", when,
          !Alive(s_Zone) ? "gone" : (s_Zone->IsExpired ? "expired" : "live"), s_Inside->health->current,
          ZoneEffects(s_Inside), ZoneEffects(s_Beside), s_Late->health->current, ZoneEffects(s_Late), ZoneSounds());
}

void Zone(GameArena& arena)
{
    FakeServices fakes;
    s_Sounds = &fakes.m_Presentation;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    s_Inside = ZoneEnemy("Inside", Vector3(0.5f, 0, 0));
    s_Beside = ZoneEnemy("Beside", Vector3(-1.0f, 0, 0.5f));
    s_Late = ZoneEnemy("Late", Vector3(20.0f, 0, 0));
    s_Zone = MakeZone(Vector3(0, 0, 0));
    s_Zone->Init(Upgrade());
    arena.StepFrames(24);
    Report("0.4 s");
    arena.StepFrames(35);
    Report("just before the lifetime");
    // Walks in after the lifetime: the lingering zone leaves it alone.
    s_Late->get_transform()->set_position(Vector3(0, 0, -0.5f));
    arena.StepFrames(30);
    Report("half a second after");
    arena.StepFrames(35);
    Report("a second after");
}

TEST_F(RunWorldTest, TheZoneRefreshesOneEffectThrottlesItsSoundAndLingersHarmlessForASecond)
{
    const ArenaRun run = Run(&Zone);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Hits of 5 land at the effect's start and every 0.25 s while the
    // refreshed effect lasts (up to the lifetime plus its 0.1 s): two by
    // 0.4 s, four before the lifetime, five in all. Two enemies share one sound every half second: at the first
    // touch and once the 0.5 s have passed, none after the lifetime.
    const std::vector<std::string> expected = {
        "25 0.4 s: zone live, inside health 90 effects 1, beside effects 1, late health 100 effects 0, sounds 1",
        "60 just before the lifetime: zone live, inside health 80 effects 1, beside effects 1, late health 100 effects "
        "0, sounds 2",
        "90 half a second after: zone expired, inside health 75 effects 0, beside effects 0, late health 100 effects "
        "0, sounds 2",
        "125 a second after: zone gone, inside health 75 effects 0, beside effects 0, late health 100 effects 0, "
        "sounds 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void ZoneShape(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    struct Case
    {
        const char* label;
        bool box;
    };
    for (const Case& shape : {Case{"box collider", true}, Case{"sphere collider", false}})
    {
        GameObject* object = GameObject::New(NewString("Zone"));
        if (shape.box)
            object->AddComponent<NuvraEngine::BoxCollider>();
        else
            object->AddComponent<NuvraEngine::SphereCollider>();
        auto* zone = object->AddComponent<DeathBlastZone>();
        try
        {
            zone->Init(Upgrade());
            Trace("%s: radius %.1f, sound ready %d", shape.label,
                  zone->GetComponent<NuvraEngine::SphereCollider>()->get_radius(), zone->SoundReady);
        }
        catch (const Nuvra::Vorpex::ManagedException& raised)
        {
            Trace("%s: %s", shape.label, Utf8(raised.GetException()->GetMessage()).substr(0, 27).c_str());
        }
    }
}

TEST_F(RunWorldTest, TheZoneTakesItsRadiusFromTheUpgradeAndRefusesAnyColliderButASphere)
{
    const ArenaRun run = Run(&ZoneShape);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 box collider: Specified cast is not valid",
        "1 sphere collider: radius 2.0, sound ready 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
