// The enemy's shared clock and its per-frame update: every enemy runs its
// logic on the same ticks, at most about 66 per second of game time, so a
// crowd costs the same at any frame rate and stops while time stands still.

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Stats/ProgressTracker.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <string>

namespace Game
{
using NuvraEngine::Object;
using NuvraEngine::Time;
using NuvraEngine::Vector3;

namespace
{
// Game time per tick at time scale 1.
constexpr float kTickLength = 0.015f;
// Enemies whose time near the player is a statistic, and how near counts.
constexpr const char* kNearPlayerNames[] = {"Lurker", "Lurker(Clone)"};
constexpr float kNearPlayerDistance = 9.0f;
constexpr const char* kNearPlayerStat = "TimeNearLurker";
} // namespace

float EnemyCharacter::get_TimeStep()
{
    return Time::get_time() - EnemyClassState::Get().logicStamp;
}

bool EnemyCharacter::IsTickDue()
{
    return get_TimeStep() > Time::get_timeScale() * kTickLength;
}

void EnemyCharacter::StampClock()
{
    if (IsTickDue())
        EnemyClassState::Get().logicStamp = Time::get_time();
}

void GameFlowController::StampEnemyClock()
{
    EnemyCharacter::StampClock();
}

float EnemyCharacter::FlatSqrDistance(Vector3 a, Vector3 b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
}

void EnemyCharacter::Update()
{
    // An enemy whose set-up was skipped has no body and stays out of the fight.
    if (!isEnabled || isDead || !isSetUp)
        return;
    if (externalBody)
        CheckBounds();
    UpdateCrowdControlResistance();

    // The first enemy to update in a due frame counts the tick for all.
    EnemyClassState& clock = EnemyClassState::Get();
    const bool due = IsTickDue();
    if (due && !clock.tickCounted)
    {
        ++clock.tickCounter;
        clock.tickCounted = true;
    }
    if (!due)
        return;

    if (!pushActive)
        desiredVelocity = Vector3::get_zero();
    if (movement->contactDamage)
        CheckContact();
    Regenerate();

    if (settings->randomStartDelay && settings->startElapsed < settings->startDelay)
    {
        settings->startElapsed += get_TimeStep() * timeFactor;
        if (settings->startElapsed < settings->startDelay)
            return;
    }

    UpdateBehaviours();

    const std::string name(Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name()).c_str());
    if (std::find(std::begin(kNearPlayerNames), std::end(kNearPlayerNames), name) != std::end(kNearPlayerNames))
        TrackNearPlayer(kNearPlayerDistance);
}

void EnemyCharacter::UpdateBehaviours()
{
    // Blocking states freeze the machine without ending what runs.
    if (isDead || stunned || pushActive || frozen || behavioursPaused)
        return;
    if (stunnedByEffect)
    {
        if (externalBody)
            return;
        const float step = get_TimeStep() * timeFactor;
        bodyTransform->Rotate(Vector3::get_up(), stunSpinSpeed * step, NuvraEngine::Space::World);
        if (Object::op_Implicit(rigidbody))
            desiredVelocity = bodyTransform->get_forward() * movement->get_Speed() * timeFactor;
        return;
    }

    SelectBehaviour();
    EnemyBehaviour* running = currentBehaviour;
    if (!Object::op_Implicit(running))
        return;
    running->TickTimeLimit();
    running->state = running->UpdateBehaviour();
    // A locked behaviour stays busy whatever it answered, until the
    // animation releases it.
    if (currentBehaviour == running && running->locked)
        running->state = 2;
}

void EnemyCharacter::TrackNearPlayer(float distance)
{
    PlayerCharacter* player = SelectedPlayer();
    if (!Object::op_Implicit(bodyTransform) || !Object::op_Implicit(player) || !Object::op_Implicit(player->get_BodyTransform()))
        return;
    const float step = get_TimeStep();
    if (FlatSqrDistance(bodyTransform->get_position(), player->get_BodyTransform()->get_position()) <= distance * distance)
        nearPlayerTime += step;
    else
        nearPlayerTime = std::max(0.0f, nearPlayerTime - step);
    ProgressTracker::SetStat(Nuvra::Vorpex::NewString(kNearPlayerStat), static_cast<int32_t>(nearPlayerTime), 0);
}
} // namespace Game
