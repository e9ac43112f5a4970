/*
 * Keeps the enemy walking after a target that is checked again on every update before any step is
 * taken. Begin takes the target and starts the repeated path searches; UpdateBehaviour ends the
 * chase as soon as IsTargetStillValid fails. That check can itself switch to a new target through
 * AcquireTarget, so a lost set of remains need not end the chase.
 */
#include "Game/Enemies/Behaviours/Movement/EnemyChaseBehaviour.h"

#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

System::String* EnemyChaseBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

void EnemyChaseBehaviour::Begin()
{
    EnemyBehaviour::Begin();
    if (Obj<EnemyCharacter>(owner))
        owner->PlaySound(kMoveSound);
    // Taken before the searches start, so the first one already has its goal.
    AcquireTarget();
    StartRepeatingPathSearch();
}

void EnemyChaseBehaviour::End(bool fromSelection)
{
    EnemyBehaviour::End(fromSelection);
    if (Obj<EnemyCharacter>(owner))
        owner->StopSound(kMoveSound);
    StopAllCoroutines();
}

// On failure the previous path target is left in place; callers go by the result.
bool EnemyChaseBehaviour::AcquireTarget()
{
    GameObject* aimed = GetTargetObject();
    if (!Obj<GameObject>(aimed))
        return false;
    SetTargetObject(aimed);
    return true;
}

// Remains are judged by their height, other targets by whether the selector still resolves to the
// transform being chased. When remains are gone or off the floor, the answer is whether a
// replacement could be taken.
bool EnemyChaseBehaviour::IsTargetStillValid()
{
    if (target->kind == kRemainsKind || target->kind == kRemainsKindAlt)
    {
        EnemyRemains* remains = Obj<NuvraEngine::Transform>(targetTransform)
                                    ? targetTransform->GetComponent<EnemyRemains>()
                                    : nullptr;
        if (!Obj<EnemyRemains>(remains))
            return AcquireTarget();
        // Remains without a body root of their own are measured where they lie.
        NuvraEngine::Transform* root = remains->get_BodyRoot();
        const float height =
            Obj<NuvraEngine::Transform>(root) ? root->get_position().y : targetTransform->get_position().y;
        // The limit works both ways from height 0: a root at 0.4 is kept, while one at 0.9 or -0.7
        // is unpinned and given up.
        if (std::fabs(height) <= kRemainsHeightLimit)
            return true;
        remains->Unpin();
        return AcquireTarget();
    }
    if (!Obj<EnemyCharacter>(owner))
        return false;
    GameObject* resolved = owner->GetTarget(target);
    return Obj<GameObject>(resolved) && Obj<NuvraEngine::Transform>(targetTransform) &&
           resolved->get_transform() == targetTransform;
}

int32_t EnemyChaseBehaviour::UpdateBehaviour()
{
    if (!IsTargetStillValid())
        return kDone;
    // Only the remains branch can pass the check without a live transform, since the other branch
    // demands one.
    if (!Obj<NuvraEngine::Transform>(targetTransform))
        OnTargetReached();
    if (!canMove)
        return EnemyBehaviour::UpdateBehaviour();
    WalkPathStep(false);
    return kRunning;
}

void EnemyChaseBehaviour::OnTargetReached()
{
    EnemyBehaviour::OnTargetReached();
    AcquireTarget();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyChaseBehaviour, "Game", "EnemyChaseBehaviour",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_METHOD(get_Name)
VORPEX_METHOD(AcquireTarget)
VORPEX_METHOD(IsTargetStillValid)
VORPEX_END_CLASS()
