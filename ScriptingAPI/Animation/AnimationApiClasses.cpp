#include "ScriptingAPI/Animation/AnimationApiClasses.h"

#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Animation/AnimatorControllerPlayable.h"
#include "ScriptingAPI/Animation/StateMachineBehaviour.h"

namespace NuvraEngine
{
void RegisterAnimationApiClasses()
{
    AnimatorStateInfo::VorpexClass();
    AnimatorClipInfo::VorpexClass();
    AnimationState::VorpexClass();
    AnimationEvent::VorpexClass();
    AnimationClip::VorpexClass();
    Animation::VorpexClass();
    Animation::Enumerator::VorpexClass();
    Nuvra::Vorpex::ClassOf<PlayMode>();
    Animator::VorpexClass();
    AnimatorTransitionInfo::VorpexClass();
    HumanLimit::VorpexClass();
    HumanBone::VorpexClass();
    SkeletonBone::VorpexClass();
    SharedBetweenAnimatorsAttribute::VorpexClass();
    StateMachineBehaviour::VorpexClass();
    Experimental::Director::AnimatorControllerPlayable::VorpexClass();
}
} // namespace NuvraEngine
