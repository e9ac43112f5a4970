/*
 * Implements the tree node: its links to children and parent, its calls into script hooks, and its
 * teardown. Links are kept on both sides, as an input port in the parent and an output port in the
 * child, and Connect, Disconnect and the destructor work on both. The ports live in a record
 * borrowed from the connection pool, which can be exchanged for another when inputs are appended
 * or cleared. Hooks are looked up through the manager by the index found at construction; time and
 * play state go to the node first and then down to its inputs.
 */
#include "Runtime/Animation/Director/Playable.h"

#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/HookInvocation.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "ScriptingAPI/Director/Playable.h"

#include <atomic>

namespace Nuvra
{
namespace
{
using ManagedPlayable = NuvraEngine::Experimental::Director::Playable;

// True when the hook ran without raising.
bool InvokeHook(ScriptingMethodPtr method, ScriptingObjectPtr receiver, void** arguments, int count)
{
    // The exception slot has to start null, since a null slot after the call is what counts as
    // success.
    HookInvocation invocation(method, receiver, arguments, count);
    ScriptingObjectPtr exception = nullptr;
    invocation.Invoke(exception);
    return exception == nullptr;
}

// Looked up again for each call, so nodes hold only an index and no pointer into the manager's
// growing table. Null means there is no manager or the index has no entry.
const PlayableScriptCallbacks* CallbacksOf(int16_t index)
{
    DirectorManager* manager = GetDirectorManager();
    return manager != nullptr ? manager->GetScriptCallbacks(index) : nullptr;
}

// Engine nodes may be built on worker threads: the counter is atomic, and
// only its own values matter, so relaxed increments suffice.
std::atomic<uint32_t> s_NextIdentity{1};

// The cast makes one comparison reject both ends: -1 becomes 4294967295, which is not below a size
// of 3.
bool IsInputIndex(int32_t index, const dynamic_array<PlayablePort>& ports)
{
    return static_cast<uint32_t>(index) < ports.size();
}

// Clears the ports of the neighbour that name the leaving node.
void ClearPortsNaming(dynamic_array<PlayablePort>& ports, const Playable* leaving)
{
    for (PlayablePort& port : ports)
    {
        if (port.m_Playable == leaving)
            port.m_Playable = nullptr;
    }
}
} // namespace

// The output port added here is what lets SetOutput find port 0 on a new node. An engine node
// returns early with callbacks index -1. So does the index stay at -1 for a script node built
// while no manager exists: it is not queued and its hooks are not called.
Playable::Playable(ScriptingObjectPtr scriptObject)
    : m_Identity(s_NextIdentity.fetch_add(1, std::memory_order_relaxed))
{
    m_Connections = GetPlayableConnectionPool().Acquire(0);
    m_Connections->m_Outputs.push_back(PlayablePort{});
    if (scriptObject == nullptr)
        return;
    m_ScriptObject = scriptObject;
    // m_ScriptObject is a raw pointer, so the pinned handle is what keeps the managed object alive
    // and at the same address until ReleaseHandle.
    m_ScriptHandle = ScriptingGCHandleNewPinned(scriptObject);
    if (DirectorManager* manager = GetDirectorManager())
    {
        m_CallbacksIndex = manager->GetScriptCallbacksIndex(ScriptingObjectClass(scriptObject));
        manager->QueueNewPlayable(this);
    }
}

// Detaching reads the ports in m_Connections, so it must come before the record returns to the
// pool. The script handle is not freed here; whoever destroys a script node calls ReleaseHandle
// first.
Playable::~Playable()
{
    DetachFromNeighbours();
    GetPlayableConnectionPool().Release(m_Connections);
    m_Connections = nullptr;
}

void Playable::DetachFromNeighbours()
{
    // Ports that still named this node after it is gone would lead the next
    // walk into freed memory: children forget it as their parent, parents
    // as their input, and a bound root is forgotten by its graph's tasks.
    for (const PlayablePort& port : m_Connections->m_Inputs)
    {
        // A node connected to itself is passed over, because its own record is released right
        // after this.
        if (Playable* child = RealPlayable(port.m_Playable); child != nullptr && child != this)
            ClearPortsNaming(child->m_Connections->m_Outputs, this);
    }
    for (const PlayablePort& port : m_Connections->m_Outputs)
    {
        if (Playable* parent = RealPlayable(port.m_Playable); parent != nullptr && parent != this)
            ClearPortsNaming(parent->m_Connections->m_Inputs, this);
    }
    // A root keeps no mark of its bindings once ClearInputs dropped its
    // sentinel, so every node asks; the search is over the manager's tasks.
    if (DirectorManager* manager = GetDirectorManager())
        manager->ForgetRoot(this);
}

void Playable::PrepareFrame(const PlayableFrameInfo& info)
{
    if (m_CallbacksIndex < 1 || m_ScriptObject == nullptr)
        return;
    const PlayableScriptCallbacks* callbacks = CallbacksOf(m_CallbacksIndex);
    if (callbacks == nullptr || callbacks->m_PrepareFrame == nullptr)
        return;
    // The hook gets the address of this local, which is valid only until the call returns.
    PlayableFrameData data = ToFrameData(info);
    void* arguments[] = {&data};
    InvokeHook(callbacks->m_PrepareFrame, m_ScriptObject, arguments, 1);
}

void Playable::ProcessFrame(const PlayableFrameInfo& info, DirectorPlayer*, int32_t)
{
    if (m_CallbacksIndex < 1 || m_ScriptObject == nullptr)
        return;
    const PlayableScriptCallbacks* callbacks = CallbacksOf(m_CallbacksIndex);
    if (callbacks == nullptr || callbacks->m_ProcessFrame == nullptr)
        return;
    PlayableFrameData data = ToFrameData(info);
    // info is const, so the user data is copied to a local whose address fits the void* array.
    ScriptingObjectPtr userData = info.m_UserData;
    void* arguments[] = {&data, &userData};
    InvokeHook(callbacks->m_ProcessFrame, m_ScriptObject, arguments, 2);
}

// Nodes without a callbacks record pass the time straight on. A node with a record passes it on
// only if its class has OnSetTime and the hook does not raise. For example, if a mixer's hook
// raises, the mixer's inputs are not told the new time, though its siblings still are.
void Playable::SetTime(double time)
{
    if (HasCallbacksRecord())
    {
        const PlayableScriptCallbacks* callbacks = CallbacksOf(m_CallbacksIndex);
        if (callbacks == nullptr || callbacks->m_OnSetTime == nullptr)
            return;
        if (m_ScriptObject != nullptr)
        {
            // Only the hook sees the time narrowed to float; the inputs receive the full double.
            float localTime = static_cast<float>(time);
            void* arguments[] = {&localTime};
            if (!InvokeHook(callbacks->m_OnSetTime, m_ScriptObject, arguments, 1))
                return;
        }
    }
    ForEachConnectedInput([time](Playable& input) { input.SetTime(time); });
}

void Playable::SetPlayState(PlayState state)
{
    // Stored before the hook runs, so this node reports the new state even when the hook is absent
    // or raises and the inputs below keep their old one.
    m_PlayState = state;
    if (HasCallbacksRecord())
    {
        const PlayableScriptCallbacks* callbacks = CallbacksOf(m_CallbacksIndex);
        if (callbacks == nullptr || callbacks->m_OnSetPlayState == nullptr)
            return;
        if (m_ScriptObject != nullptr)
        {
            void* arguments[] = {&state};
            if (!InvokeHook(callbacks->m_OnSetPlayState, m_ScriptObject, arguments, 1))
                return;
        }
    }
    ForEachConnectedInput([state](Playable& input) { input.SetPlayState(state); });
}

void Playable::ForwardToInputs(void* first, void* second)
{
    ForEachConnectedInput([first, second](Playable& input) { input.ForwardToInputs(first, second); });
}

// Zero marks the absence of a handle, so a second call does nothing and the handle is freed once.
// m_ScriptObject stays set; ForgetScriptObject is what clears it.
void Playable::ReleaseHandle()
{
    if (m_ScriptHandle == 0)
        return;
    ScriptingGCHandleFree(m_ScriptHandle);
    m_ScriptHandle = 0;
}

bool Playable::ConnectInput(Playable* input, int32_t index)
{
    // Counts attempts, not successes: the version rises even when the index is refused below.
    ++m_Version;
    dynamic_array<PlayablePort>& inputs = m_Connections->m_Inputs;
    if (index == -1)
    {
        const size_t capacity = m_Connections->m_SizeClass < PlayableConnectionPool::kLargestSizeClass
                                    ? static_cast<size_t>(PlayableConnectionPool::CapacityOfClass(m_Connections->m_SizeClass))
                                    : inputs.capacity();
        // Grows one append early. With a capacity of 4 and 3 inputs, 3 + 1 >= 4 holds, so the
        // record is exchanged before the fourth input goes in.
        if (inputs.size() + 1 >= capacity)
            m_Connections = GetPlayableConnectionPool().Grow(m_Connections);
        // Goes through m_Connections rather than the inputs reference, which may still refer to
        // the record held before Grow.
        m_Connections->m_Inputs.push_back(PlayablePort{1.0f, input});
        return true;
    }
    if (index < -1 || static_cast<size_t>(index) >= inputs.size())
        return false;
    // Writes this side of the link only; Connect adds the child's side through SetOutput.
    inputs[static_cast<size_t>(index)].m_Playable = input;
    return true;
}

bool Playable::SetOutput(Playable* output, int32_t index)
{
    ++m_Version;
    const int32_t port = index == -1 ? 0 : index;
    dynamic_array<PlayablePort>& outputs = m_Connections->m_Outputs;
    if (port < 0 || static_cast<size_t>(port) >= outputs.size())
    {
        ErrorString("attempting to explicitely set an output connection to a non-existing port");
        return false;
    }
    PlayablePort& slot = outputs[static_cast<size_t>(port)];
    // Null and the sentinel both count as free, so a bound root can still gain a parent. A port
    // holding a real node refuses every new value, null included, until Disconnect empties it.
    if (RealPlayable(slot.m_Playable) == nullptr)
    {
        slot.m_Playable = output;
        return true;
    }
    ErrorString(FormatString("Cannot connect output %d, it is already connected, the tree topology will be invalid. "
                             "Disconnect it first",
                             port)
                    .c_str());
    return false;
}

// Connect(nullptr, mixer, -1, -1) is valid and appends an empty input of weight 1, which reserves
// a port to be filled later by its index.
bool Playable::Connect(Playable* source, Playable* target, int32_t sourcePort, int32_t targetPort)
{
    if (RealPlayable(target) != nullptr && !target->ConnectInput(source, targetPort))
        return false;
    if (source != nullptr && !source->SetOutput(target, sourcePort))
        return false;
    return true;
}

void Playable::Disconnect(Playable* node, int32_t inputIndex)
{
    if (node == nullptr)
        return;
    dynamic_array<PlayablePort>& inputs = node->m_Connections->m_Inputs;
    if (!IsInputIndex(inputIndex, inputs))
    {
        ErrorString(FormatString("Attempt to disconnect invalid input (%d)", inputIndex).c_str());
        return;
    }
    PlayablePort& port = inputs[static_cast<size_t>(inputIndex)];
    // The child's outputs can be empty, because ClearInputs leaves a node with a record that has
    // no ports.
    if (Playable* child = RealPlayable(port.m_Playable); child != nullptr && !child->m_Connections->m_Outputs.empty())
        child->m_Connections->m_Outputs[0].m_Playable = nullptr;
    // The port itself stays, so the other indices do not shift: after input 1 of 3 is
    // disconnected, inputs 0 and 2 keep their places and GetInputCount is still 3.
    port.m_Playable = nullptr;
}

void Playable::ClearInputs()
{
    // The count is steady during the loop, since Disconnect empties ports without removing them.
    for (int32_t index = 0; index < GetInputCount(); ++index)
        Disconnect(this, index);
    // The parent forgets this node too: its output goes with the old record.
    for (const PlayablePort& port : m_Connections->m_Outputs)
    {
        if (Playable* parent = RealPlayable(port.m_Playable); parent != nullptr && parent != this)
            ClearPortsNaming(parent->m_Connections->m_Inputs, this);
    }
    GetPlayableConnectionPool().Release(m_Connections);
    m_Connections = GetPlayableConnectionPool().Acquire(0);
}

void Playable::SetInputWeight(int32_t index, float weight)
{
    if (weight < 0.0f || !IsInputIndex(index, m_Connections->m_Inputs))
        return;
    m_Connections->m_Inputs[static_cast<size_t>(index)].m_Weight = weight;
}

float Playable::GetInputWeight(int32_t index) const
{
    if (!IsInputIndex(index, m_Connections->m_Inputs))
        return -1.0f;
    // A result of -1 cannot be mistaken for a weight set here, as SetInputWeight refuses negative
    // values and appended inputs start at 1.
    return m_Connections->m_Inputs[static_cast<size_t>(index)].m_Weight;
}

Playable* Playable::GetInput(int32_t index) const
{
    return IsInputIndex(index, m_Connections->m_Inputs) ? m_Connections->m_Inputs[static_cast<size_t>(index)].m_Playable
                                                        : nullptr;
}

Playable* Playable::GetOutput(int32_t index) const
{
    return IsInputIndex(index, m_Connections->m_Outputs)
               ? m_Connections->m_Outputs[static_cast<size_t>(index)].m_Playable
               : nullptr;
}

ScriptingObjectPtr Playable::GetScriptObject(const Playable* node)
{
    // The cast only satisfies RealPlayable's parameter type; the node is not modified.
    const Playable* real = RealPlayable(const_cast<Playable*>(node));
    return real != nullptr ? real->m_ScriptObject : nullptr;
}

void Playable::ScheduleDestroy(Playable* node)
{
    if (node == nullptr)
        return;
    if (node->m_ScriptObject != nullptr)
        static_cast<ManagedPlayable*>(node->m_ScriptObject)->m_NativeHandle = nullptr;
    DirectorManager* manager = GetDirectorManager();
    if (manager != nullptr)
    {
        manager->QueueDestroyPlayable(node);
        return;
    }
    // Without a director nothing walks the node: it goes at once.
    node->ReleaseHandle();
    // The handle had to be released by hand above, because deleting the node does not free it.
    NUVRA_DELETE(node, kMemDirector);
}
} // namespace Nuvra
