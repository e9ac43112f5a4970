#pragma once
// What the close-combat behaviours share about the owner's body: the solid
// colliders go off while the enemy rushes or flies through things and come
// back when it stands again, and the role texts of the animator parameters
// their clips listen to.

#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

namespace Game::Melee
{
// The bool the landing clip plays on, shared by the dash, the jump and the leap.
inline constexpr const char* kLandingParameter = "Landing";

// Every collider of the owner's list that is not a trigger set to on; the
// triggers keep reporting touches.
inline void SetSolidColliders(EnemyCharacter* owner, bool on)
{
    if (!NuvraEngine::Obj<EnemyCharacter>(owner) || owner->colliders == nullptr)
        return;
    for (int32_t at = 0; at < owner->colliders->GetLength(); ++at)
    {
        NuvraEngine::CapsuleCollider* collider = (*owner->colliders)[at];
        if (NuvraEngine::Obj<NuvraEngine::CapsuleCollider>(collider) && !collider->get_isTrigger())
            collider->set_enabled(on);
    }
}

inline void SetAnimatorBool(EnemyCharacter* owner, const char* name, bool value)
{
    if (!NuvraEngine::Obj<EnemyCharacter>(owner))
        return;
    NuvraEngine::Animator* animator = owner->get_Animator();
    if (NuvraEngine::Obj<NuvraEngine::Animator>(animator))
        animator->SetBool(Nuvra::Vorpex::NewString(name), value);
}

inline void SetAnimatorTrigger(EnemyCharacter* owner, const char* name)
{
    if (!NuvraEngine::Obj<EnemyCharacter>(owner))
        return;
    NuvraEngine::Animator* animator = owner->get_Animator();
    if (NuvraEngine::Obj<NuvraEngine::Animator>(animator))
        animator->SetTrigger(Nuvra::Vorpex::NewString(name));
}
} // namespace Game::Melee
