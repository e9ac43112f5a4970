/*
 * Keeps an enemy walking round its target by choosing a destination, stepping along the path and
 * choosing again on arrival. Begin makes the first choice through UpdateTarget, later ones come
 * from OnTargetReached, and both hand the ring held in roam to PickDestinationNear.
 * UpdateBehaviour takes at most one step per call.
 */
#include "Game/Enemies/Behaviours/Movement/EnemyRoamBehaviour.h"

#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;

void EnemyRoamBehaviour::ManagedConstructor()
{
    EnemyBehaviour::ManagedConstructor();
    // The settings are read without a null check at every pick and step, so they must exist before
    // Begin.
    roam = Nuvra::Vorpex::New<RoamSettings>();
}

System::String* EnemyRoamBehaviour::get_Name()
{
    return Nuvra::Vorpex::NewString(kName);
}

void EnemyRoamBehaviour::Begin()
{
    EnemyBehaviour::Begin();
    UpdateTarget();
    if (Obj<EnemyCharacter>(owner))
        owner->PlaySound(kMoveSound);
}

void EnemyRoamBehaviour::End(bool fromSelection)
{
    EnemyBehaviour::End(fromSelection);
    if (Obj<EnemyCharacter>(owner))
        owner->StopSound(kMoveSound);
}

int32_t EnemyRoamBehaviour::UpdateBehaviour()
{
    // While this flag is set the run stays alive but takes no step, and canMove is not looked at.
    if (targetReached)
        return kRunning;
    // A destroyed marker leaves nothing to walk to: pick again.
    if (!Obj<NuvraEngine::Transform>(targetTransform))
        OnTargetReached();
    if (!canMove)
        return kDone;
    WalkPathStep(roam->faceTarget);
    return kRunning;
}

void EnemyRoamBehaviour::OnTargetReached()
{
    EnemyBehaviour::OnTargetReached();
    PickDestinationNear(GetTargetObject(), NuvraEngine::Vector2(roam->min, roam->max));
}

void EnemyRoamBehaviour::UpdateTarget()
{
    // Without a live owner the target cannot be resolved, and null is passed on as the object to
    // pick round.
    NuvraEngine::GameObject* aimed = Obj<EnemyCharacter>(owner) ? owner->GetTarget(target) : nullptr;
    PickDestinationNear(aimed, NuvraEngine::Vector2(roam->min, roam->max));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RoamSettings, "Game", "RoamSettings", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_FIELD(min, kFieldPublic)
VORPEX_FIELD(max, kFieldPublic)
VORPEX_FIELD(faceTarget, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyRoamBehaviour, "Game", "EnemyRoamBehaviour", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(roam, kFieldPublic)
VORPEX_METHOD(get_Name)
VORPEX_END_CLASS()
