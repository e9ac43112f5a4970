// The pull field and the delayed line blast in the running arena: where the
// pull leaves free, blocked, dying, physics-driven and centred enemies and
// when it ends; what one detonation hits, how often and for how much, and
// the fuse and lifetime of friendly and hostile charges.

#include "Tests/Game/World/Upgrades/UpgradeObjectsArena.h"

#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Combat/MineDropSkill.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Upgrades/LineBlast.h"
#include "Game/World/Upgrades/PullField.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

PullField* MakePull(Vector3 at, float duration, float speedFactor, bool hold)
{
    GameObject* object = GameObject::New(NewString("Pull"));
    object->get_transform()->set_position(at);
    PullField* pull = object->AddComponent<PullField>();
    PullSettings* settings = Nuvra::Vorpex::New<PullSettings>();
    settings->duration = duration;
    settings->radius = 5.0f;
    settings->speedFactor = speedFactor;
    settings->applyHold = hold;
    pull->Setup(settings);
    return pull;
}

std::string Pos(EnemyCharacter* enemy) { return At(enemy->get_transform()->get_position()); }

std::string FirstEffect(EnemyCharacter* enemy)
{
    if (enemy->effects->list->GetCount() == 0)
        return "none";
    TimedEffect* effect = (*enemy->effects->list)[0];
    char text[96];
    std::snprintf(text, sizeof text, "%s kind %d for %g", Utf8(effect->name).c_str(), effect->kind, effect->duration);
    return text;
}

void Pulls(GameArena& arena)
{
    FakeServices fakes;
    MakeArenaPlayer(arena);
    MakeArenaWall(Vector3(-2.0f, 1.0f, 0.0f), Vector3(0.2f, 4.0f, 4.0f));
    MakeArenaWall(Vector3(0.0f, 1.0f, -2.0f), Vector3(4.0f, 4.0f, 0.2f));
    PullField* pull = MakePull(Vector3(0, 0, 0), 1.0f, 1.0f, true);
    EnemyCharacter* free = MakeArenaEnemy("Free", Vector3(4, 0, 0), 0.5f, 100.0f);
    // Its cast radius puts the stop behind its start.
    EnemyCharacter* walled = MakeArenaEnemy("Walled", Vector3(-4, 0, 0), 0.5f, 100.0f);
    EnemyCharacter* thin = MakeArenaEnemy("Thin", Vector3(0, 0, -4), 0.1f, 100.0f);
    EnemyCharacter* dying = MakeArenaEnemy("Dying", Vector3(0, 0, 4), 0.5f, 100.0f);
    EnemyCharacter* centred = MakeArenaEnemy("Centred", Vector3(0, 0, 0), 0.5f, 100.0f);
    EnemyCharacter* pushed = MakeArenaEnemy("Pushed", Vector3(3, 0, 3), 0.5f, 100.0f);
    auto* body = pushed->get_gameObject()->AddComponent<NuvraEngine::Rigidbody>();
    body->set_useGravity(false);
    pushed->externalBody = true;
    // Its body moves away from its root, which must be an object of its own.
    pushed->settings->root = GameObject::New(NewString("PushedRoot"));
    pushed->movement->externalRigidbody = body;
    // Twice as fast, far enough away to gather only its own enemy.
    PullField* fast = MakePull(Vector3(20, 0, 0), 1.0f, 2.0f, false);
    EnemyCharacter* quick = MakeArenaEnemy("Quick", Vector3(24, 0, 0), 0.5f, 100.0f);
    PullField* idle = MakePull(Vector3(40, 0, 0), 0.0f, 1.0f, false);
    EnemyCharacter* resting = MakeArenaEnemy("Resting", Vector3(42, 0, 0), 0.5f, 100.0f);

    arena.StepFrames(1);
    EnemyCharacter* late = MakeArenaEnemy("Late", Vector3(2, 0, 0), 0.5f, 100.0f);
    Trace("gathered %d; free holds %s", pull->attracted->GetCount(), FirstEffect(free).c_str());
    for (int32_t at = 0; at < pull->attracted->GetCount(); ++at)
    {
        const Attracted record = (*pull->attracted)[at];
        Trace("  %s ends at %s after %.3f", Utf8(record.nme->get_gameObject()->get_name()).c_str(),
              At(record.endPosition).c_str(), record.travelTime);
    }
    // The pushed enemy's speed after each frame: the force of every frame
    // lands in the next physics step (two frames' worth when a frame had
    // no step of its own).
    std::string speeds;
    for (int frame = 2; frame <= 62; ++frame)
    {
        arena.StepFrames(1);
        const float speed = body->get_velocity().get_magnitude();
        if (frame <= 8)
            speeds += (speeds.empty() ? "" : " ") + std::to_string(speed).substr(0, 4);
        if (frame == 20)
            dying->isDead = true;

        if (frame == 26 || frame == 27 || frame == 53 || frame == 54 || frame == 60)
            Trace("free %s, quick %s, dying %s, held %d", Pos(free).c_str(), Pos(quick).c_str(), Pos(dying).c_str(),
                  Object::op_Implicit(pull) ? pull->attracted->GetCount() : -1);
    }
    Trace("pushed speeds %s, at %s", speeds.c_str(), Pos(pushed).c_str());
    Trace("at the end: thin %s, walled %s, centred %s, late %s, resting %s", Pos(thin).c_str(), Pos(walled).c_str(),
          Pos(centred).c_str(), Pos(late).c_str(), Pos(resting).c_str());
    Trace("objects left: pull %d, fast %d, idle %d with elapsed %g", Object::op_Implicit(pull),
          Object::op_Implicit(fast), Object::op_Implicit(idle), idle->elapsed);
}

TEST_F(CoreArenaTest, ThePullLeavesEnemiesShortOfTheCentreOrOfAWallAndEndsWithItsDuration)
{
    const ArenaRun run = Run(&Pulls);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Gathered once on the first frame, each with the hold for the pull's time.
        "2 gathered 6; free holds PullFieldHold kind 3 for 1",
        // A free path ends nine tenths of the way, at 0.9 of the duration.
        "2   Free ends at 0.40 0.00 0.00 after 0.900",
        // Walls 0.1 thick at 2 from the centre: ((d - 0.2) / 4) × 0.9 - r with
        // the sweep's hit at d = 1.6 (r 0.5: behind the start) and 2.0 (r 0.1).
        "2   Walled ends at -4.74 0.00 0.00 after -0.185",
        "2   Thin ends at 0.00 0.00 -2.78 after 0.305",
        "2   Dying ends at 0.00 0.00 0.40 after 0.900",
        // No direction to pull along: held where it stands.
        "2   Centred ends at 0.00 0.00 0.00 after 0.000",
        "2   Pushed ends at 0.30 0.00 0.30 after 0.900",
        // Speed factor 2: the quick one arrives at 0.45 of the duration.
        "27 free 2.27 0.00 0.00, quick 20.53 0.00 0.00, dying 0.00 0.00 2.67, held 5",
        "28 free 2.20 0.00 0.00, quick 20.40 0.00 0.00, dying 0.00 0.00 2.67, held 5",
        "54 free 0.47 0.00 0.00, quick 20.40 0.00 0.00, dying 0.00 0.00 2.67, held 5",
        "55 free 0.40 0.00 0.00, quick 20.40 0.00 0.00, dying 0.00 0.00 2.67, held 5",
        // The pull is gone with its duration; the free enemy stays.
        "61 free 0.40 0.00 0.00, quick 20.40 0.00 0.00, dying 0.00 0.00 2.67, held -1",
        "63 pushed speeds 3.78 3.78 3.78 3.78 3.78 7.56 3.78, at -0.18 0.00 -0.18",
        // The negative share holds the walled enemy at its start; the late
        // one was never gathered; a pull of no duration never steps.
        "63 at the end: thin 0.00 0.00 -2.78, walled -4.00 0.00 0.00, centred 0.00 0.00 0.00, late 2.00 0.00 0.00, "
        "resting 42.00 0.00 0.00",
        "63 objects left: pull 0, fast 0, idle 1 with elapsed 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
