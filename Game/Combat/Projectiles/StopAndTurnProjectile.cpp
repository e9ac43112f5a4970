/*
 * Makes a shot brake, swing round to its target and speed up again at intervals of its age.
 * TickLifetime decides when a check is due, TryTurn decides whether a turn is worth it, and
 * TurnRoutine carries it out over several frames by easing the speed in data. turnCount and
 * nextCheck carry the schedule from one check to the next, and Begin resets them.
 */
#include "Game/Combat/Projectiles/StopAndTurnProjectile.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Projectiles/ShotPlayer.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
namespace
{
using NuvraEngine::Vector3;

constexpr int32_t kSmoothstep = 6;

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// Falls back to 0 without a live flow controller, so the lifetime for difficulty 2 is then not
// applied.
int32_t CurrentDifficulty()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Alive(flow) ? flow->get_Difficulty() : 0;
}
} // namespace

void StopAndTurnProjectile::ManagedConstructor()
{
    Projectile::ManagedConstructor();
    turnSpacing = 2.0f;
    turnDuration = 0.25f;
    turnAngle = 45.0f;
    minTurnDistance = 3.0f;
    lifetimeOnDifficulty2 = 10.0f;
}

void StopAndTurnProjectile::Begin()
{
    // Read before the base call, which may change begun; the schedule is reset only when the shot
    // had not begun.
    const bool again = begun;
    Projectile::Begin();
    if (again)
        return;
    turnCount = 0;
    nextCheck = 0.0f;
    if (CurrentDifficulty() == 2)
        data.lifetime = lifetimeOnDifficulty2;
}

void StopAndTurnProjectile::TickLifetime()
{
    Projectile::TickLifetime();
    // The base tick may have ended the shot, and a finished one must not start a turn.
    if (finished)
        return;
    // nextCheck is a delay that adds up, not a point in time. With a spacing of 2.0 the first
    // check is due past age 2.0; after one postponement it is due past 2.166, and the second turn
    // past 4.166.
    if (turnCount < maxTurnsByDifficulty.GetValue() &&
        age > nextCheck + turnSpacing * static_cast<float>(turnCount + 1))
        TryTurn();
}

void StopAndTurnProjectile::TryTurn()
{
    if (!Alive(target) && side == 1)
        if (PlayerCharacter* standing = ShotPlayer())
            target = standing->get_gameObject();
    // Neither field changes here, so the next tick tries again.
    if (!Alive(target))
        return;
    NuvraEngine::Transform* transform = get_CachedTransform();
    const Vector3 at = target->get_transform()->get_position();
    // Both sides are squared: a minimum distance of 3.0 compares with 9.0.
    const bool close = GameUtil::FlatSqrDistance(transform, at) < minTurnDistance * minTurnDistance;
    if (close || std::fabs(GameUtil::SignedAngleTo(transform, at)) < turnAngle)
    {
        nextCheck += kRecheckDelay;
        return;
    }
    StartCoroutine(TurnRoutine());
    ++turnCount;
}

Nuvra::Vorpex::ManagedEnumerator StopAndTurnProjectile::TurnRoutine()
{
    // A turnDuration of 0.25 brakes for 0.125 seconds and speeds up for 0.125. At 0 both loops are
    // skipped and the shot turns at once.
    const float half = turnDuration / 2.0f;
    const float mid = age + half;
    const float end = age + turnDuration;
    const float saved = data.GetSpeed();
    while (age < mid)
    {
        const float s = half > 0.0f ? (mid - age) / half : 0.0f;
        data.SetSpeed(saved * GameUtil::Ease(kSmoothstep, s));
        co_yield nullptr;
    }
    if (Alive(target))
        GameUtil::TurnTowards(get_CachedTransform(), target->get_transform()->get_position());
    else
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Stop-and-turn shot lost its target mid-turn"));
    while (age < end)
    {
        const float s = half > 0.0f ? (end - age) / half : 0.0f;
        // s falls from 1 to 0 again, but its eased value is taken off the full speed, so the shot
        // gets faster: an eased 0.25 leaves 75 percent.
        data.SetSpeed(saved + (0.0f - saved) * GameUtil::Ease(kSmoothstep, s));
        co_yield nullptr;
    }
    // The last step of the loop may stop short of full speed, so the exact value is put back.
    data.SetSpeed(saved);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StopAndTurnProjectile, "Game", "StopAndTurnProjectile", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(maxTurnsByDifficulty, kFieldPublic)
    VORPEX_FIELD(turnSpacing, kFieldPublic)
    VORPEX_FIELD(turnDuration, kFieldPublic)
    VORPEX_FIELD(turnAngle, kFieldPublic)
    VORPEX_FIELD(minTurnDistance, kFieldPublic)
    VORPEX_FIELD(lifetimeOnDifficulty2, kFieldPublic)
    VORPEX_FIELD(turnCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(nextCheck, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(TryTurn)
VORPEX_END_CLASS()
