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
    // The pushed enemy is pushed, never placed: it keeps moving through
    // the pull, past the end of its path.
    int32_t pushedMoves = 0;
    Vector3 pushedWas = pushed->get_transform()->get_position();
    for (int frame = 2; frame <= 62; ++frame)
    {
        arena.StepFrames(1);
        const Vector3 pushedIs = pushed->get_transform()->get_position();
        if (frame >= 3 && frame <= 60 && (pushedIs - pushedWas).get_sqrMagnitude() > 0.0f)
            ++pushedMoves;
        pushedWas = pushedIs;
        if (frame == 20)
            dying->isDead = true;

        if (frame == 26 || frame == 27 || frame == 53 || frame == 54 || frame == 60)
            Trace("free %s, quick %s, dying %s, held %d", Pos(free).c_str(), Pos(quick).c_str(), Pos(dying).c_str(),
                  Object::op_Implicit(pull) ? pull->attracted->GetCount() : -1);
    }
    Trace("pushed moved in %d of 58 frames, beyond its end %d", pushedMoves, pushedWas.x < 0.3f && pushedWas.z < 0.3f);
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
        // Pushed, not placed: it moves with every physics step (one in two
        // frames on this clock) and runs past its path's end.
        "63 pushed moved in 29 of 58 frames, beyond its end 1",
        // The negative share holds the walled enemy at its start; the late
        // one was never gathered; a pull of no duration never steps.
        "63 at the end: thin 0.00 0.00 -2.78, walled -4.00 0.00 0.00, centred 0.00 0.00 0.00, late 2.00 0.00 0.00, "
        "resting 42.00 0.00 0.00",
        "63 objects left: pull 0, fast 0, idle 1 with elapsed 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

LineBlast* MakeCharge(Vector3 at, int32_t damage, int32_t mode, float lifetime)
{
    GameObject* object = GameObject::New(NewString("Charge"));
    object->get_transform()->set_position(at);
    LineBlast* charge = object->AddComponent<LineBlast>();
    charge->length = 6.0f;
    charge->radius = 1.0f;
    charge->damage = damage;
    charge->fuse = 0.5f;
    charge->lifetime = lifetime;
    charge->mode = mode;
    return charge;
}

float Health(EnemyCharacter* enemy) { return enemy->health->current; }

void Blasts(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeArenaPlayer(arena);
    // Facing +z: the corridor runs from the charge to z = 6, 1 to each side.
    LineBlast* charge = MakeCharge(Vector3(0, 0, 0), 10, LineBlast::kFriendly, 2.0f);
    EnemyCharacter* near = MakeArenaEnemy("Near", Vector3(0, 0, 0.5f), 0.5f, 100.0f);
    EnemyCharacter* ahead = MakeArenaEnemy("Ahead", Vector3(0, 0, 4), 0.5f, 100.0f);
    EnemyCharacter* aside = MakeArenaEnemy("Aside", Vector3(3, 0, 3), 0.5f, 100.0f);
    EnemyCharacter* weak = MakeArenaEnemy("Weak", Vector3(-0.3f, 0, 5.5f), 0.5f, 15.0f);
    LineBlast* dud = MakeCharge(Vector3(20, 0, 0), 0, LineBlast::kFriendly, 2.0f);
    EnemyCharacter* spared = MakeArenaEnemy("Spared", Vector3(20, 0, 1), 0.5f, 100.0f);

    MineDropSkill* skill = Nuvra::Vorpex::New<MineDropSkill>();
    skill->level = 2;
    skill->mineDamageLevel1 = 10.0f;
    skill->mineDamageLevel2 = 20.4f;
    skill->mineDamageLevel3 = 30.0f;
    skill->fuseTime = 3.0f;
    skill->fuseTimeAlt = 1.0f;
    skill->mineRadius = 2.0f;
    skill->holdTime = 4.0f;
    LineBlast* placed = GameObject::New(NewString("Placed"))->AddComponent<LineBlast>();
    placed->Initialise(skill);
    Trace("from the skill: fuse %g, radius %g, damage %d, lifetime %g, mode %d", placed->fuse, placed->radius,
          placed->damage, placed->lifetime, placed->mode);
    Object::Destroy(placed->get_gameObject());

    arena.StepFrames(1);
    // Across the corridor only the lateral distance counts, never the length.
    std::string judged;
    for (const Vector3 point : {Vector3(0, 0, 3), Vector3(0.99f, 0, 3), Vector3(1, 0, 3), Vector3(-1.5f, 0, 5),
                                Vector3(0.5f, 2, -1)})
        judged += " " + At(point) + " -> " + std::to_string(static_cast<int>(charge->DamageAt(point)));
    Trace("damage at%s", judged.c_str());
    arena.StepFrames(28);
    Trace("fuse running: %.3f, health near %g", charge->fuse, Health(near));
    arena.StepFrames(2);
    Trace("detonated: health near %g, ahead %g, aside %g, weak %g (dead %d), spared %g; kills %d, receivers %d",
          Health(near), Health(ahead), Health(aside), Health(weak), weak->get_IsDead(), Health(spared),
          charge->killCount, charge->hitReceivers->GetCount());
    arena.StepFrames(30);
    Trace("once only: health near %g, ahead %g", Health(near), Health(ahead));
    arena.StepFrames(58);
    Trace("before its lifetime: charge %d, dud %d", Object::op_Implicit(charge), Object::op_Implicit(dud));
    arena.StepFrames(4);
    Trace("after its lifetime: charge %d, dud %d", Object::op_Implicit(charge), Object::op_Implicit(dud));

    // The player's time stopped: a friendly fuse waits, a hostile one runs on
    // game time and spares the enemies.
    HoldPlayerTime(player, 0.0f);
    LineBlast* friendly = MakeCharge(Vector3(40, 0, 0), 10, LineBlast::kFriendly, 1.0f);
    LineBlast* hostile = MakeCharge(Vector3(60, 0, 0), 10, LineBlast::kHostile, 1.0f);
    EnemyCharacter* beside = MakeArenaEnemy("Beside", Vector3(60, 0, 1), 0.5f, 100.0f);
    arena.StepFrames(45);
    Trace("time stopped: friendly fuse %g, hostile fuse %.3f, beside %g, receivers %d", friendly->fuse, hostile->fuse,
          Health(beside), hostile->hitReceivers->GetCount());
    arena.StepFrames(20);
    Trace("after their lifetime: friendly %d, hostile %d", Object::op_Implicit(friendly),
          Object::op_Implicit(hostile));
}

TEST_F(CoreArenaTest, ALineBlastHitsItsCorridorOnceAfterItsFuseAndGoesAtItsLifetime)
{
    const ArenaRun run = Run(&Blasts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Level 2's damage rounded, the fuse the shown overlay selects, the
        // hold plus two seconds.
        "1 from the skill: fuse 3, radius 2, damage 20, lifetime 6, mode 0",
        // Only the distance across the corridor counts: its edge gets nothing.
        "2 damage at 0.00 0.00 3.00 -> 10 0.99 0.00 3.00 -> 10 1.00 0.00 3.00 -> 0 -1.50 0.00 5.00 -> 0 "
        "0.50 2.00 -1.00 -> 10",
        "30 fuse running: 0.016, health near 100",
        // Each receiver once per detonation, its hit taken twice (2 × 10); the
        // near one, found by both the sphere and the sweep, no more often.
        // A charge of damage 0 sends nothing.
        "32 detonated: health near 80, ahead 80, aside 100, weak 0 (dead 1), spared 100; kills 1, receivers 3",
        "62 once only: health near 80, ahead 80",
        "120 before its lifetime: charge 1, dud 1",
        "124 after its lifetime: charge 0, dud 0",
        // The player's time stopped: the friendly fuse waits, the hostile one
        // ran out on game time and hurt no enemy; both go at their lifetime.
        "169 time stopped: friendly fuse 0.5, hostile fuse -0.012, beside 100, receivers 0",
        "189 after their lifetime: friendly 0, hostile 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
