#include "Runtime/Animation/StateMachineBehaviourMessages.h"

#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Director/HookInvocation.h"
#include "Runtime/Animation/Director/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/StateMachineBehaviourVectorDescription.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptClassCache.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Animation/Animator.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
enum MessageKind
{
    kStateKind,
    kStateMachineKind,
};

struct MessageMethod
{
    uint32_t m_ID;
    const char* m_Name;
    int32_t m_TableIndex;
    MessageKind m_Kind;
};

constexpr MessageMethod kMessageMethods[] = {
    {kStateMachineMessageEnter, "OnStateEnter", kScriptMethodOnStateEnter + 0, kStateKind},
    {kStateMachineMessageExit, "OnStateExit", kScriptMethodOnStateEnter + 1, kStateKind},
    {kStateMachineMessageUpdate, "OnStateUpdate", kScriptMethodOnStateEnter + 2, kStateKind},
    {kStateMachineMessageMove, "OnStateMove", kScriptMethodOnStateEnter + 3, kStateKind},
    {kStateMachineMessageIK, "OnStateIK", kScriptMethodOnStateEnter + 4, kStateKind},
    {kStateMachineMessageMachineEnter, "OnStateMachineEnter", kScriptMethodOnStateEnter + 5, kStateMachineKind},
    {kStateMachineMessageMachineExit, "OnStateMachineExit", kScriptMethodOnStateEnter + 6, kStateMachineKind},
};
static_assert(kScriptMethodOnStateEnter + 6 == kScriptMethodOnStateMachineExit, "seven hooks, 21 to 27");

const MessageMethod* FindMessageMethod(uint32_t messageId)
{
    for (const MessageMethod& method : kMessageMethods)
    {
        if (method.m_ID == messageId)
            return &method;
    }
    return nullptr;
}

// A state hook takes 3 or 4 parameters, a state machine hook 2 or 3; any
// other count would be called with the wrong number of arguments, so the
// method is not taken into the table at all.
ScriptingMethodPtr CheckHook(ScriptingMethodPtr method, int plain, Object* context)
{
    const int count = ScriptingMethodParameterCount(method);
    if (count == plain || count == plain + 1)
        return method;
    NUVRA_LOG_AT(FormatString("Script error: %s has %d parameters; a state machine behaviour hook takes %d or %d.",
                              ScriptingMethodName(method), count, plain, plain + 1)
                     .c_str(),
                 kLogModeWarning, context != nullptr ? context->GetInstanceID() : 0);
    return nullptr;
}

ScriptingMethodPtr CheckStateHook(ScriptingMethodPtr method, ScriptingClassPtr, Object* context)
{
    return CheckHook(method, 3, context);
}

ScriptingMethodPtr CheckStateMachineHook(ScriptingMethodPtr method, ScriptingClassPtr, Object* context)
{
    return CheckHook(method, 2, context);
}

// The hooks' animator argument: the player's managed object when it is a
// managed Animator; any other player (a plain director player) gives null
// rather than an object of the wrong class.
ScriptingObjectPtr ManagedAnimatorOf(Object* player)
{
    ScriptingObjectPtr managed = player != nullptr ? GetOrCreateScriptingWrapper(player) : nullptr;
    if (managed == nullptr || !ScriptingClassDerivesFrom(ScriptingObjectClass(managed), NuvraEngine::Animator::VorpexClass()))
        return nullptr;
    return managed;
}

ScriptingObjectPtr ManagedControllerOf(const StateMachineBehaviourContext& context)
{
    auto* controller = dynamic_cast<AnimatorControllerPlayable*>(context.m_Playable);
    return controller != nullptr ? controller->GetManagedObject() : nullptr;
}

// The first three (state) or two (state machine) arguments of a message.
struct MessageArguments
{
    ScriptingObjectPtr m_Animator = nullptr;
    AnimatorStateInfo m_StateInfo;
    int32_t m_Value = 0; // layer index, or the state machine's path ID
};

bool SendBehaviourMessage(const StateMachineBehaviourContext& context, const StateKey& key, MessageArguments& arguments,
                          uint32_t messageId, MessageKind kind)
{
    IStateMachineBehaviourSender* sender = context.m_Sender;
    if (sender == nullptr || !sender->HasBehaviours())
        return false;
    const StateMachineBehaviourVectorDescription* description = sender->GetBehaviourVectorDescription();
    if (description == nullptr)
        return false;
    const StateRange range = FindBehaviourRange(*description, key);
    if (range.m_Count == 0)
        return false;

    bool delivered = false;
    bool managedArgumentsMade = false;
    ScriptingObjectPtr controller = nullptr;
    for (uint32_t i = range.m_StartIndex; i < range.m_StartIndex + range.m_Count; ++i)
    {
        if (!sender->IsValid())
            break;
        if (i >= description->m_StateMachineBehaviourIndices.size())
            break;
        const dynamic_array<int32_t>& behaviours = sender->GetBehaviours();
        const uint32_t b = description->m_StateMachineBehaviourIndices[i];
        if (b >= behaviours.size())
            continue;
        PPtr<ScriptBehaviour> reference;
        reference.SetInstanceID(behaviours[b]);
        ScriptBehaviour* behaviour = reference;
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr || !behaviour->GetEnabled())
            continue;
        const MessageMethod* message = FindMessageMethod(messageId);
        if (message == nullptr)
        {
            NUVRA_LOG_AT(FormatString("Unknow Message ID: %x", messageId).c_str(), kLogModeWarning,
                         context.m_Player != nullptr ? context.m_Player->GetInstanceID() : 0);
            continue;
        }
        ScriptClassCache* cache = behaviour->GetScriptCache();
        ScriptingMethodPtr method = cache != nullptr ? cache->GetMethod(message->m_TableIndex) : nullptr;
        if (method == nullptr)
            continue;
        if (!managedArgumentsMade)
        {
            arguments.m_Animator = ManagedAnimatorOf(context.m_Player);
            controller = ManagedControllerOf(context);
            managedArgumentsMade = true;
        }
        void* pointers[4];
        int count = 0;
        pointers[count++] = &arguments.m_Animator;
        if (kind == kStateKind)
            pointers[count++] = &arguments.m_StateInfo;
        pointers[count++] = &arguments.m_Value;
        const int plain = count;
        if (ScriptingMethodParameterCount(method) == plain + 1)
            pointers[count++] = &controller;
        HookInvocation invocation(method, behaviour->GetInstance(), pointers, count);
        invocation.m_ContextInstanceId = behaviour->GetInstanceID();
        invocation.m_LogException = false;
        ScriptingObjectPtr exception = nullptr;
        invocation.Invoke(exception);
        if (exception != nullptr)
            LogManagedException(exception, behaviour->GetInstanceID(), "");
        else
            delivered = true;
    }
    return delivered;
}
} // namespace

void RegisterStateMachineBehaviourMethods()
{
    for (const MessageMethod& method : kMessageMethods)
        RegisterScriptMethod(method.m_TableIndex, method.m_Kind == kStateKind ? &CheckStateHook : &CheckStateMachineHook,
                             method.m_Name);
}

bool IsBehaviourSenderValid(const StateMachineBehaviourContext& context)
{
    return context.m_Sender != nullptr && context.m_Sender->IsValid();
}

StateRange FindBehaviourRange(const StateMachineBehaviourVectorDescription& description, const StateKey& key)
{
    const StateRangeList& ranges = description.m_StateMachineBehaviourRanges;
    size_t low = 0, high = ranges.size();
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if (ranges[middle].first < key)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < ranges.size() && ranges[low].first == key)
        return ranges[low].second;
    return StateRange{};
}

bool SendStateMessage(const StateMachineBehaviourContext& context, const AnimatorStateInfo& stateInfo,
                      int32_t layerIndex, uint32_t messageId)
{
    MessageArguments arguments;
    arguments.m_StateInfo = stateInfo;
    arguments.m_Value = layerIndex;
    return SendBehaviourMessage(context, StateKey{stateInfo.m_FullPathHash, layerIndex}, arguments, messageId,
                                kStateKind);
}

bool SendStateMachineMessage(const StateMachineBehaviourContext& context, uint32_t stateMachineID, int32_t layerIndex,
                             uint32_t messageId)
{
    MessageArguments arguments;
    arguments.m_Value = int32_t(stateMachineID);
    return SendBehaviourMessage(context, StateKey{stateMachineID, layerIndex}, arguments, messageId, kStateMachineKind);
}
} // namespace Nuvra
