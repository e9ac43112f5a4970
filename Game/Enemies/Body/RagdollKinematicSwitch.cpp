/*
 * Compares the physics step with a threshold each frame and switches the bodies and the enemy's
 * speed when it crosses over. The start routine has to sample the walking speed first, and ready
 * holds Update back until then.
 */
#include "Game/Enemies/Body/RagdollKinematicSwitch.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;

void RagdollKinematicSwitch::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    bodies = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::Rigidbody*>>();
}

Nuvra::Vorpex::ManagedEnumerator RagdollKinematicSwitch::StartRoutine()
{
    co_yield nullptr;
    co_yield nullptr;
    savedSpeed = Checked(enemy)->movement->get_Speed();
    ready = true;
}

void RagdollKinematicSwitch::Update()
{
    // Switching earlier could set the speed to 0 before it is sampled, and 0 would then be saved
    // as the walking speed.
    if (!ready)
        return;
    const float step = NuvraEngine::Time::get_fixedDeltaTime();
    // Acts only on a change: a step of 0.01 freezes once, 0.02 releases once, and exactly 0.015
    // counts as long.
    if (step < kLongStep && !kinematic)
        SetKinematic(true);
    else if (step >= kLongStep && kinematic)
        SetKinematic(false);
}

void RagdollKinematicSwitch::SetKinematic(bool value)
{
    kinematic = value;
    for (int32_t at = 0; bodies != nullptr && at < bodies->GetCount(); ++at)
    {
        if (Obj<NuvraEngine::Rigidbody> body = (*bodies)[at])
            body->set_isKinematic(value);
    }
    // A dead enemy's speed is left alone, so releasing the bodies for the ragdoll does not set a
    // corpse walking.
    if (Obj<EnemyCharacter>(enemy) && !enemy->get_IsDead())
        enemy->movement->set_Speed(value ? 0.0f : savedSpeed);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RagdollKinematicSwitch, "Game", "RagdollKinematicSwitch",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(bodies, kFieldPublic)
    VORPEX_FIELD(enemy, kFieldPublic)
    VORPEX_FIELD(savedSpeed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ready, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(kinematic, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(SetKinematic)
VORPEX_END_CLASS()
