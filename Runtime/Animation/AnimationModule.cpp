/*
 * Registers the callbacks that create the MotivoAnimation object at start-up and delete it at
 * clean-up.
 */
#include "Runtime/Animation/AnimationModule.h"

#include "Runtime/Animation/MotivoAnimation.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

namespace Nuvra
{
namespace
{
void AnimationModuleHook()
{
}
} // namespace

void AnimationModule::Initialize()
{
    SetSkinnedMeshPoseHook(&MotivoAnimation::ComputeSkinMatrices);
    SetMotivoAnimation(NUVRA_NEW(MotivoAnimation, kMemAnimation)());
}

void AnimationModule::Cleanup()
{
    // The hook is removed first, so it no longer leads to MotivoAnimation when the object is
    // deleted.
    SetSkinnedMeshPoseHook(nullptr);
    // The cast restores the type Initialize allocated, and the memory label matches too.
    if (IAnimation* animation = GetMotivoAnimation())
        NUVRA_DELETE(static_cast<MotivoAnimation*>(animation), kMemAnimation);
    SetMotivoAnimation(nullptr);
}

void RegisterAnimationModule(ModuleCallbackRegistry& registry)
{
    registry.m_ModuleHook.Register(&AnimationModuleHook);
    registry.m_Initialize.Register(&AnimationModule::Initialize);
    registry.m_Cleanup.Register(&AnimationModule::Cleanup);
}
} // namespace Nuvra
