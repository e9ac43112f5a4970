// What a behaviour reads of its owner and its target: the owner's clock
// step, its feet, the target object and its position, the owner's timed
// effects, and the owner's notice that a behaviour began.

#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

float EnemyBehaviour::OwnerScaledStep() { return EnemyCharacter::get_TimeStep() * owner->get_TimeFactor(); }

void EnemyBehaviour::AnnounceBegin()
{
    // With no owner to notify, the behaviour switches on its own objects here.
    if (!Obj<EnemyCharacter>(owner))
    {
        ActivateObjects();
        return;
    }
    owner->OnBehaviourBegan(this);
}

GameObject* EnemyBehaviour::GetTargetObject()
{
    return Obj<EnemyCharacter>(owner) ? owner->GetTarget(target) : nullptr;
}

Vector3 EnemyBehaviour::GetTargetPosition()
{
    GameObject* aimed = GetTargetObject();
    // With no target this gives the behaviour's own position, a distance of zero, so turning code
    // checks GetTargetObject first.
    return Obj<GameObject>(aimed) ? aimed->get_transform()->get_position() : ownTransform->get_position();
}

void EnemyBehaviour::SetTargetObject(GameObject* value)
{
    // An empty value clears the path target, which makes the next SearchPath ask for the owner's
    // target again.
    targetTransform = Obj<GameObject>(value) ? value->get_transform() : nullptr;
}

void EnemyBehaviour::UpdateTarget()
{
    GameObject* aimed = GetTargetObject();
    // With no target the earlier transform stays, unlike in SetTargetObject, so a wander marker is
    // not lost.
    if (Obj<GameObject>(aimed))
        targetTransform = aimed->get_transform();
}

Vector3 EnemyBehaviour::GetFeetPosition()
{
    return owner->GetFeetPosition();
}

bool EnemyBehaviour::OwnerHasEffect(int32_t kind)
{
    System::Collections::Generic::List<TimedEffect*>* list = owner->effects->list;
    for (int32_t at = 0; at < list->GetCount(); ++at)
    {
        TimedEffect* effect = (*list)[at];
        // The list may hold null entries, which are skipped.
        if (effect != nullptr && effect->kind == kind)
            return true;
    }
    return false;
}
} // namespace Game
