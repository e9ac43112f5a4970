#pragma once
// What the evasive behaviours share about the owner's body: its colliders
// (the owner's list and its movement record's body collider) go off while
// it is out of reach, its renderers are read by place, and its animator
// bools are set by name.

#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

namespace Game::Evasive
{
// Every collider of the owner's list, triggers included, and the movement
// record's body collider.
inline void SetOwnerColliders(EnemyCharacter* owner, bool on)
{
    if (!NuvraEngine::Obj<EnemyCharacter>(owner))
        return;
    for (int32_t at = 0; owner->colliders != nullptr && at < owner->colliders->GetLength(); ++at)
    {
        NuvraEngine::CapsuleCollider* collider = (*owner->colliders)[at];
        if (NuvraEngine::Obj<NuvraEngine::CapsuleCollider>(collider))
            collider->set_enabled(on);
    }
    if (owner->movement != nullptr && NuvraEngine::Obj<NuvraEngine::Collider>(owner->movement->bodyCollider))
        owner->movement->bodyCollider->set_enabled(on);
}

// The owner's renderer at that place; none past the end of its list.
inline NuvraEngine::Renderer* RendererAt(EnemyCharacter* owner, int32_t at)
{
    if (!NuvraEngine::Obj<EnemyCharacter>(owner))
        return nullptr;
    System::Collections::Generic::List<NuvraEngine::Renderer*>* renderers = owner->get_Renderers();
    if (renderers == nullptr || at < 0 || at >= renderers->GetCount())
        return nullptr;
    return (*renderers)[at];
}

inline int32_t RendererCount(EnemyCharacter* owner)
{
    if (!NuvraEngine::Obj<EnemyCharacter>(owner) || owner->get_Renderers() == nullptr)
        return 0;
    return owner->get_Renderers()->GetCount();
}

inline void SetOwnerBool(EnemyCharacter* owner, const char* name, bool value)
{
    if (!NuvraEngine::Obj<EnemyCharacter>(owner))
        return;
    NuvraEngine::Animator* animator = owner->get_Animator();
    if (NuvraEngine::Obj<NuvraEngine::Animator>(animator))
        animator->SetBool(Nuvra::Vorpex::NewString(name), value);
}
} // namespace Game::Evasive
