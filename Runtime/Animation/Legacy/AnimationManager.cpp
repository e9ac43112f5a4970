#include "Runtime/Animation/Legacy/AnimationManager.h"

#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Player/TimeManager.h"

namespace Nuvra
{
namespace
{
// Made and freed by the Animation class's start-up and clean-up on the main thread.
AnimationManager* s_Manager = nullptr;
} // namespace

void CreateAnimationManager()
{
    if (s_Manager == nullptr)
        s_Manager = NUVRA_NEW(AnimationManager, kMemAnimation)();
}

void DestroyAnimationManager()
{
    NUVRA_DELETE(s_Manager, kMemAnimation);
    s_Manager = nullptr;
}

AnimationManager* GetAnimationManagerPtr()
{
    return s_Manager;
}

AnimationManager& GetAnimationManager()
{
    return *s_Manager;
}

void AnimationManager::Update()
{
    if (s_Manager == nullptr)
        return;
    const TimeManager* time = GetTimeManagerPtr();
    const bool fixed = time != nullptr && time->IsInFixedStep();
    UpdateList(fixed ? s_Manager->m_FixedStep : s_Manager->m_Normal, AnimationState::CurrentGlobalTime());
}

void AnimationManager::UpdateList(List& list, double time)
{
    // The pass works from a local head: each component goes back to the
    // list before it runs, so whatever it unlinks or links meanwhile only
    // touches the real list, and nothing is copied.
    List pending;
    while (!list.IsEmpty())
        pending.PushBack(*list.First());
    while (!pending.IsEmpty())
    {
        IntrusiveListNode<Animation>* node = pending.First();
        list.PushBack(*node);
        node->m_Owner->UpdateAnimation(time);
    }
}
} // namespace Nuvra
