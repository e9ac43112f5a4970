#include "Runtime/Animation/AnimationState.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Animation/Bindings/AnimationScriptingClasses.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"

namespace Nuvra
{
ScriptingObjectPtr AnimationState::GetOrCreateManagedWrapper()
{
    if (m_ManagedWrapper != 0)
    {
        if (ScriptingObjectPtr live = ScriptingGCHandleTarget(m_ManagedWrapper))
            return live;
        // Collected: drop the stale handle before making a new object.
        ScriptingGCHandleFree(m_ManagedWrapper);
        m_ManagedWrapper = 0;
    }
    ScriptingClassPtr klass = GetAnimationScriptingClasses().m_AnimationState;
    if (klass == nullptr)
        return nullptr;
    // Made without its constructor: the record address is all it holds.
    auto* wrapper = static_cast<NuvraEngine::AnimationState*>(Vorpex::AllocateObject(klass));
    if (wrapper == nullptr)
        return nullptr;
    wrapper->m_NativeHandle = this;
    m_ManagedWrapper = ScriptingGCHandleNewWeak(wrapper);
    return wrapper;
}

void AnimationState::ReleaseManagedWrapper()
{
    if (m_ManagedWrapper == 0)
        return;
    if (auto* live = static_cast<NuvraEngine::AnimationState*>(ScriptingGCHandleTarget(m_ManagedWrapper)))
        live->m_NativeHandle = nullptr;
    ScriptingGCHandleFree(m_ManagedWrapper);
    m_ManagedWrapper = 0;
}
} // namespace Nuvra
