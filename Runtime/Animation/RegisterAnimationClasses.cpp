#include "Runtime/Animation/RegisterAnimationClasses.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Director/DirectorPlayer.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Animation/Motivo/Human/HumanKernels.h"
#include "Runtime/Animation/PropertyBindings/PropertyBindingModule.h"
#include "Runtime/Animation/PropertyBindings/SkinnedRendererRootBone.h"
#include "Runtime/Animation/StateMachineBehaviourMessages.h"
#include "Runtime/Objects/ClassRegistry.h"

namespace Nuvra
{
void RegisterAnimationClasses(ClassRegistry& registry)
{
    registry.SetClassRegistrationCallback(Motion::kClassID, &Motion::RegisterClass, nullptr, nullptr, nullptr);
    registry.SetClassRegistrationCallback(AnimationClip::kClassID, &AnimationClip::RegisterClass,
                                          &AnimationClip::InitializeClass, nullptr, nullptr);
    registry.SetClassRegistrationCallback(Avatar::kClassID, &Avatar::RegisterClass, &Avatar::InitializeClass, nullptr,
                                          nullptr);
    registry.SetClassRegistrationCallback(RuntimeAnimatorController::kClassID, &RuntimeAnimatorController::RegisterClass,
                                          nullptr, nullptr, nullptr);
    // Its class start-up registers the handlers of the clip messages.
    registry.SetClassRegistrationCallback(AnimatorController::kClassID, &AnimatorController::RegisterClass,
                                          &AnimatorController::InitializeClass, nullptr, nullptr);
    // The player's class start-up makes the DirectorManager and fills the
    // director's loop hooks; its clean-up undoes both.
    registry.SetClassRegistrationCallback(DirectorPlayer::kClassID, &DirectorPlayer::RegisterClass,
                                          &DirectorPlayer::InitializeClass, nullptr, &DirectorPlayer::CleanupClass);
    // The component's start-up registers its message handlers, the renamed
    // blob fields and the clear-all hook; its clean-up drops the hook.
    registry.SetClassRegistrationCallback(Animator::kClassID, &Animator::RegisterClass, &Animator::InitializeClass,
                                          nullptr, &Animator::CleanupClass);
    // The legacy component's start-up makes the AnimationManager and fills
    // the loop's animation hook; its clean-up undoes both.
    registry.SetClassRegistrationCallback(Animation::kClassID, &Animation::RegisterClass, &Animation::InitializeClass,
                                          nullptr, &Animation::CleanupClass);
}

void RegisterAnimationClasses()
{
    // Before any class initialisation, so renderers and script components
    // find the binding registry when they register their bindings.
    InstallPropertyBindingModule();
    InstallSkinnedRendererRootBoneQuery();
    // Humanoid clips and human poses evaluate through the real kernels.
    Motivo::InstallHumanKernels();
    // Before any script class cache is built, so behaviours' hooks are found.
    RegisterStateMachineBehaviourMethods();
    // Scripts' animator calls reach the component from now on.
    InstallAnimatorScripting();
    RegisterAnimationClasses(GetClassRegistry());
}
} // namespace Nuvra
