/*
 * Calls the function an animation event names on the scripts of one game object.
 * FireAnimationEvent lends the event its sender pointers, walks the object's components and hands
 * each script that has the method to CallOnScript. PrepareArgument picks the argument from the
 * type of the method's single parameter, and BuildManagedEvent makes the managed copy when the
 * method wants the event itself. The sender pointers must be set before a managed event is built,
 * because its source and records are read from them. Since a called function can destroy objects,
 * liveness is checked again between calls.
 */
#include "Runtime/Animation/AnimationEventDispatch.h"

#include "Platform/Vorpex/MetadataFlags.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimatorClipInfo.h"
#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Bindings/AnimationScriptingClasses.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImmediateDestroyGuard.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/Coroutine.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"
#include "ScriptingAPI/Object.h"

#include <cstddef>
#include <cstring>

namespace Nuvra
{
namespace
{
// The one argument of a call, kept alive on the dispatcher's stack.
struct EventArgument
{
    // A float or an int parameter is read from this same address, so only the member that matches
    // the parameter's type may be written.
    union
    {
        float m_Float;
        int32_t m_Int;
    } m_Value;
    ScriptingObjectPtr m_Reference = nullptr;
    // Address handed to the invoke call. It points at m_Value or m_Reference of this same struct,
    // so a prepared argument must not be copied or go out of scope before the call returns.
    void* m_Passed = nullptr;
};

// The managed event's fields from m_Time on, laid out as the managed class
// lays them out, so the engine writes them in one copy.
struct ManagedEventBlock
{
    // First field of the copy. The order and types from here on must follow the managed class,
    // because the whole block is copied over it as raw bytes.
    float m_Time;
    ScriptingObjectPtr m_FunctionName;
    ScriptingObjectPtr m_StringParameter;
    ScriptingObjectPtr m_ObjectReferenceParameter;
    float m_FloatParameter;
    int32_t m_IntParameter;
    int32_t m_MessageOptions;
    int32_t m_Source;
    ScriptingObjectPtr m_StateSender;
    NuvraEngine::AnimatorStateInfo m_AnimatorStateInfo;
    NuvraEngine::AnimatorClipInfo m_AnimatorClipInfo;
};
// Ties the end of the last field to the size used by the final copy, so that copy neither reads
// past the block nor leaves out a trailing field.
static_assert(offsetof(ManagedEventBlock, m_AnimatorClipInfo) + sizeof(NuvraEngine::AnimatorClipInfo) ==
                  NuvraEngine::kAnimationEventBlockSize,
              "the block covers the managed event's fields");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// Checks the distance from m_Time to m_StateSender on both sides, which catches a field added,
// removed or resized between them. The warning is silenced around it because offsetof is applied
// to the managed class.
static_assert(offsetof(NuvraEngine::AnimationEvent, m_StateSender) - offsetof(NuvraEngine::AnimationEvent, m_Time) ==
                  offsetof(ManagedEventBlock, m_StateSender),
              "the block mirrors the managed event");
#pragma GCC diagnostic pop
// Only the sizes are compared here. A change that reorders fields while keeping the size still
// compiles, so both declarations have to be edited together.
static_assert(sizeof(AnimatorStateInfo) == sizeof(NuvraEngine::AnimatorStateInfo) &&
                  sizeof(AnimatorClipInfo) == sizeof(NuvraEngine::AnimatorClipInfo),
              "the records are copied as they are");

// The object argument's managed object; null when it does not resolve.
ScriptingObjectPtr ObjectArgumentOf(const AnimationEvent& event)
{
    Object* target = event.objectReferenceParameter.Dereference();
    return target != nullptr ? GetOrCreateScriptingWrapper(target) : nullptr;
}

// A new managed event for a function that takes the event itself: made
// without its constructor and filled from the native event and its
// sender. Null when the scripting API has no such class.
ScriptingObjectPtr BuildManagedEvent(const AnimationEvent& event)
{
    ScriptingClassPtr klass = GetAnimationScriptingClasses().m_AnimationEvent;
    if (klass == nullptr)
        return nullptr;
    // Zeroed first, so whatever is not set below reads as zero or null. With no state and no
    // animator records, m_Source stays 0.
    ManagedEventBlock block = {};
    block.m_Time = event.time;
    block.m_FunctionName = ScriptingStringNewWithLength(event.functionName.c_str(), event.functionName.size());
    block.m_StringParameter = ScriptingStringNewWithLength(event.data.c_str(), event.data.size());
    block.m_ObjectReferenceParameter = ObjectArgumentOf(event);
    block.m_FloatParameter = event.floatParameter;
    block.m_IntParameter = event.intParameter;
    block.m_MessageOptions = event.messageOptions;
    // A legacy state decides the source even if animator records are set as well. The records are
    // still copied below, as those copies do not depend on m_Source.
    if (event.stateSender != nullptr)
    {
        block.m_Source = NuvraEngine::AnimationEvent::kFiredByLegacy;
        block.m_StateSender = event.stateSender->GetOrCreateManagedWrapper();
    }
    else if (event.animatorStateInfo != nullptr || event.animatorClipInfo != nullptr)
    {
        block.m_Source = NuvraEngine::AnimationEvent::kFiredByAnimator;
    }
    if (event.animatorStateInfo != nullptr)
        std::memcpy(&block.m_AnimatorStateInfo, event.animatorStateInfo, sizeof(block.m_AnimatorStateInfo));
    if (event.animatorClipInfo != nullptr)
    {
        // A clip destroyed since the animator sampled it reads as 0.
        const int32_t clipID = event.animatorClipInfo->m_ClipInstanceID;
        // The clip record is filled field by field, unlike the state record, because its ID may
        // have to be replaced.
        block.m_AnimatorClipInfo.m_ClipInstanceId = FindInObjectIDMap(clipID) != nullptr ? clipID : 0;
        block.m_AnimatorClipInfo.m_Weight = event.animatorClipInfo->m_Weight;
    }
    // Allocated last: the strings and wrappers above live on this stack
    // frame, which the collector scans, until the copy below.
    auto* managed = static_cast<NuvraEngine::AnimationEvent*>(Vorpex::AllocateObject(klass));
    if (managed == nullptr)
        return nullptr;
    // The copy starts at m_Time, so the part of the object in front of that field keeps what the
    // allocation put there.
    std::memcpy(&managed->m_Time, &block, NuvraEngine::kAnimationEventBlockSize);
    return managed;
}

void LogBadSignature(const AnimationEvent& event, ScriptBehaviour& script)
{
    ErrorStringObject(FormatString("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 "
                                   "parameters and the parameter can only be: string, float, int, enum, Object and "
                                   "AnimationEvent.",
                                   event.functionName.c_str(), script.GetScriptClassName().c_str())
                          .c_str(),
                      script.GetInstanceID());
}

// The argument for the method's one parameter; false when the parameter
// cannot take anything of the event.
bool PrepareArgument(const AnimationEvent& event, ScriptingMethodPtr method, EventArgument& argument)
{
    // Float, int and string are recognised by type code alone; the event class, engine objects and
    // enums need the parameter's class and are tried afterwards, in that order.
    ScriptingTypePtr type = ScriptingMethodParameterType(method, 0);
    if (type == nullptr)
        return false;
    const int code = ScriptingTypeCode(type);
    ScriptingClassPtr parameterClass = ScriptingTypeClass(type);
    if (code == Vorpex::kTypeCodeSingle)
    {
        argument.m_Value.m_Float = event.floatParameter;
        argument.m_Passed = &argument.m_Value;
        return true;
    }
    if (code == Vorpex::kTypeCodeInt32)
    {
        argument.m_Value.m_Int = event.intParameter;
        argument.m_Passed = &argument.m_Value;
        return true;
    }
    if (code == Vorpex::kTypeCodeString)
    {
        // For a reference parameter the address of the field holding the reference is passed, not
        // the reference itself.
        argument.m_Reference = ScriptingStringNew(event.data.c_str());
        argument.m_Passed = &argument.m_Reference;
        return true;
    }
    ScriptingClassPtr eventClass = GetAnimationScriptingClasses().m_AnimationEvent;
    // The null test keeps a missing event class from matching a parameter that has no class
    // either.
    if (eventClass != nullptr && parameterClass == eventClass)
    {
        argument.m_Reference = BuildManagedEvent(event);
        // A managed event that cannot be made counts as an unusable parameter, so the caller logs
        // the signature error and skips the call.
        if (argument.m_Reference == nullptr)
            return false;
        argument.m_Passed = &argument.m_Reference;
        return true;
    }
    ScriptingClassPtr objectClass = NuvraEngine::Object::VorpexClass();
    const bool takesEngineObject =
        parameterClass != nullptr && (parameterClass == objectClass || ScriptingClassIsSubclassOf(parameterClass, objectClass));
    if (takesEngineObject)
    {
        // An object that is unset or gone is passed as null to any engine object parameter. There
        // is no class to compare in that case, so the call still takes place.
        if (event.objectReferenceParameter.Dereference() == nullptr)
        {
            argument.m_Reference = nullptr;
            argument.m_Passed = &argument.m_Reference;
            return true;
        }
        // A script component is passed as its script instance, so its
        // script class decides; an engine object by its managed class.
        ScriptingObjectPtr wrapper = ObjectArgumentOf(event);
        ScriptingClassPtr targetClass = wrapper != nullptr ? ScriptingObjectClass(wrapper) : nullptr;
        // The object must be of the parameter's class or derive from it. On a mismatch control
        // falls through to the final return false, and the method is not called with an object of
        // the wrong class.
        if (targetClass != nullptr &&
            (targetClass == parameterClass || ScriptingClassIsSubclassOf(targetClass, parameterClass)))
        {
            argument.m_Reference = wrapper;
            argument.m_Passed = &argument.m_Reference;
            return true;
        }
    }
    // An enum gets the same int argument as an int parameter: with intParameter 2, the method
    // receives the enum value 2.
    if (parameterClass != nullptr && ScriptingClassIsEnum(parameterClass))
    {
        argument.m_Value.m_Int = event.intParameter;
        argument.m_Passed = &argument.m_Value;
        return true;
    }
    return false;
}

// Clears the event's run-time fields however the call ends.
class EventSenderScope
{
public:
    // Holds the event by reference and writes to it again on destruction, so the event must stay
    // in place until the dispatch is over.
    EventSenderScope(AnimationEvent& event, AnimationState* state, const AnimatorStateInfo* stateInfo,
                     const AnimatorClipInfo* clipInfo)
        : m_Event(event)
    {
        m_Event.stateSender = state;
        m_Event.animatorStateInfo = stateInfo;
        m_Event.animatorClipInfo = clipInfo;
    }
    ~EventSenderScope()
    {
        m_Event.stateSender = nullptr;
        m_Event.animatorStateInfo = nullptr;
        m_Event.animatorClipInfo = nullptr;
    }
    // Not copyable, because a copy's destructor would clear the pointers while the dispatch still
    // needs them.
    EventSenderScope(const EventSenderScope&) = delete;
    EventSenderScope& operator=(const EventSenderScope&) = delete;

private:
    AnimationEvent& m_Event;
};

void CallOnScript(AnimationEvent& event, ScriptBehaviour& script, ScriptingMethodPtr method)
{
    EventArgument argument;
    const int parameterCount = ScriptingMethodParameterCount(method);
    // PrepareArgument runs only for exactly one parameter. A method without parameters skips it
    // and leaves m_Passed null, which is never handed on.
    if (parameterCount > 1 || (parameterCount == 1 && !PrepareArgument(event, method, argument)))
    {
        LogBadSignature(event, script);
        return;
    }
    // Read before the call, so that the liveness check afterwards asks about the very object the
    // method ran on.
    ScriptingObjectPtr instance = script.GetInstance();
    void* arguments[1] = {argument.m_Passed};
    ScriptingObjectPtr exception = nullptr;
    ScriptingObjectPtr result = nullptr;
    {
        // The guard covers only the invocation and is released before an exception is logged or a
        // coroutine started.
        ImmediateDestroyGuard guard;
        result = ScriptingMethodInvoke(method, instance, parameterCount == 1 ? arguments : nullptr, &exception);
    }
    if (exception != nullptr)
    {
        LogManagedException(exception, script.GetInstanceID(), "");
        return;
    }
    // A null result leaves nothing to start, and an instance that died during its own call must
    // not have a coroutine started on it.
    if (result != nullptr && IsScriptInstanceAlive(instance))
        StartCoroutineIfEnumerator(script, method, result);
}
} // namespace

bool FireAnimationEvent(AnimationEvent& event, Component& sender, AnimationState* state,
                        const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo)
{
    GameObject* gameObject = sender.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return false;
    // The ID is kept because the pointer may dangle after a call. The loop looks the ID up first
    // and touches gameObject only when it is still found.
    const int32_t gameObjectID = gameObject->GetInstanceID();
    EventSenderScope sending(event, state, stateInfo, clipInfo);
    // The count is read again each step: a called function may add or
    // remove components.
    for (int i = 0; FindInObjectIDMap(gameObjectID) != nullptr && i < gameObject->GetComponentCount(); ++i)
    {
        // This class check is what makes the static_cast below valid.
        if (gameObject->GetComponentClassIDAtIndex(i) != ClassIDs::ScriptBehaviour)
            continue;
        auto& script = static_cast<ScriptBehaviour&>(gameObject->GetComponentAtIndex(i));
        // A component an earlier function of this dispatch destroyed has no
        // live instance any more and is skipped.
        if (script.GetInstance() == nullptr || !IsScriptInstanceAlive(script.GetInstance()))
            continue;
        ScriptingMethodPtr method = script.FindMethod(event.functionName.c_str());
        // A script without the function is passed over silently; nothing is logged even if no
        // script has it.
        if (method == nullptr)
            continue;
        CallOnScript(event, script, method);
    }
    // True says that the dispatch took place, not that a function was found or that its call
    // succeeded.
    return true;
}
} // namespace Nuvra
