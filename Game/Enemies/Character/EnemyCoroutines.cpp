// The enemy's timed reactions that undo themselves: one animator bool
// raised alone, the end of a hidden stretch, the end of a behaviour pause,
// and the switch-off once the enemy's body has come to rest. Each runs as
// a coroutine on the component that started it, so it stops with that
// component, and re-checks after its wait that what it touches still
// exists.

#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Physics/Physics.h"

namespace Game
{
using NuvraEngine::Object;

namespace
{
System::Object* BoxedSeconds(float seconds)
{
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<float>(), &seconds);
}
} // namespace

Nuvra::Vorpex::ManagedEnumerator EnemyCharacter::RaiseAnimatorBoolRoutine(System::String* name)
{
    // Every bool the enemy knows goes off first, so the raised one is the
    // only one the animator sees at the frame's end.
    SetAnimatorBools(false);
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    if (Object::op_Implicit(this) && Object::op_Implicit(animator))
        animator->SetBool(name, true);
}

void EnemyCharacter::HideFor(float seconds)
{
    // A running hidden stretch keeps its own end.
    if (hidden)
        return;
    hidden = true;
    StartCoroutine(Nuvra::Vorpex::NewString("EndHiddenTime"), BoxedSeconds(seconds));
}

Nuvra::Vorpex::ManagedEnumerator EnemyCharacter::EndHiddenTimeRoutine(float seconds)
{
    co_yield NuvraEngine::WaitForSeconds::New(seconds);
    hidden = false;
}

void EnemyCharacter::PauseBehaviours(float seconds)
{
    behavioursPaused = true;
    if (seconds > 0.0f)
        StartCoroutine(Nuvra::Vorpex::NewString("EndBehaviourPause"), BoxedSeconds(seconds));
}

Nuvra::Vorpex::ManagedEnumerator EnemyCharacter::EndBehaviourPauseRoutine(float seconds)
{
    co_yield NuvraEngine::WaitForSeconds::New(seconds);
    behavioursPaused = false;
}

Nuvra::Vorpex::ManagedEnumerator EnemyCharacter::DisableWhenAtRestRoutine()
{
    // A body that is gone never comes to rest: the enemy stays on.
    while (Object::op_Implicit(rigidbody) && !rigidbody->IsSleeping())
        co_yield nullptr;
    if (Object::op_Implicit(this) && Object::op_Implicit(rigidbody))
        set_enabled(false);
}
} // namespace Game
