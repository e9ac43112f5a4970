/*
 * Runs the entrance as a timer: Start records the full scale, Begin stamps the clock, and each
 * update turns elapsed time into a progress that sets the scale and picks the returned state.
 * Reaching 1 restores the full scale and releases the owner through FinishGrow.
 */
#include "Game/Enemies/Behaviours/Arrival/EnemyGrowInBehaviour.h"

#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Vector3;

void EnemyGrowInBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    startScale = Vector3::get_zero();
    growDuration = 1.0f;
}

System::String* EnemyGrowInBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

void EnemyGrowInBehaviour::Start()
{
    EnemyBehaviour::Start();
    // Must be read before the shrink below, or the enemy would grow towards its start scale.
    fullScale = get_transform()->get_localScale();
    if (animateScale && CanStart())
        get_transform()->set_localScale(startScale);
}

void EnemyGrowInBehaviour::Begin()
{
    RestartGrow();
    EnemyBehaviour::Begin();
}

void EnemyGrowInBehaviour::RestartGrow()
{
    // Progress is measured from this stamp, so a call in mid-growth takes it back to 0.
    growStartTime = NuvraEngine::Time::get_time();
    growing = true;
}

void EnemyGrowInBehaviour::FinishGrow()
{
    growing = false;
    if (NuvraEngine::Obj<EnemyCharacter>(owner))
        owner->set_CanAct(true);
}

int32_t EnemyGrowInBehaviour::UpdateBehaviour()
{
    // A growth of no length is over at once; the division would give 0 / 0
    // on the first update and a scale of NaN.
    const bool instant = !(growDuration > 0.0f);
    // With a duration of 2 begun at time 10, time 10.5 gives 0.25. The negated test above also
    // treats a NaN duration as instant.
    const float progress = instant ? 1.0f : (NuvraEngine::Time::get_time() - growStartTime) / growDuration;
    if (progress >= 1.0f)
    {
        // Sets the exact end value, since the last interpolated step usually falls short of 1.
        get_transform()->set_localScale(fullScale);
        FinishGrow();
        return kRunning;
    }
    if (animateScale && growing)
        get_transform()->set_localScale(Vector3::Lerp(startScale, fullScale, progress));
    if (!holdMovement && movement != nullptr)
        TurnTowardTarget(Vector3::get_zero());
    return kBusy;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyGrowInBehaviour, "Game", "EnemyGrowInBehaviour",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_FIELD(animateScale, kFieldPublic)
VORPEX_FIELD(startScale, kFieldPublic)
VORPEX_FIELD(growDuration, kFieldPublic)
VORPEX_FIELD(growStartTime, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(growing, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(fullScale, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(get_Name)
VORPEX_METHOD(RestartGrow)
VORPEX_METHOD(FinishGrow)
VORPEX_END_CLASS()
