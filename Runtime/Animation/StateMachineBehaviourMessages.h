#pragma once
// State machine behaviour messages: how one message reaches the behaviours
// a controller attaches to a state or a state machine. The controller
// playable is the sender (its behaviour instance IDs and the controller's
// description of which state owns which); the context names the player
// whose managed object the hooks receive as their animator.
//
//   StateMachineBehaviourContext context{player, playable, playable};
//   SendStateMessage(context, stateInfo, layer, kStateMachineMessageEnter);
//
// Each hook exists in two forms; the one with a trailing parameter also
// receives the controller playable's managed object. Main thread only,
// while immediate object destruction is forbidden.

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>

namespace Nuvra
{
class Object;
class AnimationPlayable;
struct AnimatorStateInfo;
struct StateKey;
struct StateRange;
struct StateMachineBehaviourVectorDescription;

enum StateMachineMessage : uint32_t
{
    kStateMachineMessageEnter = 1,
    kStateMachineMessageExit = 2,
    kStateMachineMessageUpdate = 4,
    kStateMachineMessageMove = 8,
    kStateMachineMessageIK = 16,
    kStateMachineMessageMachineEnter = 32,
    kStateMachineMessageMachineExit = 64,
};

// What the state machine evaluation reaches the behaviours through.
class IStateMachineBehaviourSender
{
public:
    // False once the controller's memory is gone, or was replaced while
    // the current evaluation still holds the old records.
    virtual bool IsValid() const = 0;
    virtual bool HasBehaviours() const = 0;
    virtual const dynamic_array<int32_t>& GetBehaviours() const = 0;
    // Null without a controller.
    virtual const StateMachineBehaviourVectorDescription* GetBehaviourVectorDescription() const = 0;

protected:
    ~IStateMachineBehaviourSender() = default;
};

struct StateMachineBehaviourContext
{
    Object* m_Player = nullptr;
    AnimationPlayable* m_Playable = nullptr;
    IStateMachineBehaviourSender* m_Sender = nullptr;
};

// Registers the seven hooks as script methods 21 to 27 (the animation
// module's class initialisation); a method whose parameter count fits
// neither form is refused there.
void RegisterStateMachineBehaviourMethods();

bool IsBehaviourSenderValid(const StateMachineBehaviourContext& context);
// The run of behaviour indices the description lists for the key; a count
// of 0 when it lists none.
StateRange FindBehaviourRange(const StateMachineBehaviourVectorDescription& description, const StateKey& key);
// True when at least one hook ran and returned without an exception.
bool SendStateMessage(const StateMachineBehaviourContext& context, const AnimatorStateInfo& stateInfo,
                      int32_t layerIndex, uint32_t messageId);
bool SendStateMachineMessage(const StateMachineBehaviourContext& context, uint32_t stateMachineID, int32_t layerIndex,
                             uint32_t messageId);
} // namespace Nuvra
