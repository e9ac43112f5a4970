/*
 * Gives managed playables their native nodes and lets scripts connect, weight, time and inspect
 * them. A managed object and its node refer to each other: instantiation sets up the pair, and
 * release cuts both links before the node is scheduled for destruction. Calls that need a live
 * node go through NodeOf, which raises, while connecting and disconnecting go through NodeOrNull
 * and pass a null on. Queries on connections read a node's port lists and translate each port back
 * to its managed object.
 */
#include "Runtime/Animation/Bindings/PlayableBindings.h"

#include "Platform/Vorpex/ManagedList.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Director/Playable.h"

namespace Nuvra
{
namespace
{
using ManagedPlayable = NuvraEngine::Experimental::Director::Playable;
using ManagedPlayState = NuvraEngine::Experimental::Director::PlayState;
using PlayableArray = System::ArrayOf<ManagedPlayable*>;
using PlayableList = System::Collections::Generic::List<ManagedPlayable*>;

// The cast checks nothing at run time, so the handle has to have been stored as a Playable*, as
// Playable_InstantiateEnginePlayable does.
Playable* NodeOrNull(ManagedPlayable* playable)
{
    return playable != nullptr ? static_cast<Playable*>(playable->m_NativeHandle) : nullptr;
}

Playable& NodeOf(ManagedPlayable* self)
{
    Playable* node = NodeOrNull(self);
    if (node == nullptr)
        RaiseNullReferenceException("GetRef");
    return *node;
}

// Answers null for an index outside the ports instead of raising: with two ports, -1 and 2 both
// give null. Playable_GetInput and Playable_GetOutput pass this on to the script.
ManagedPlayable* ManagedAt(const dynamic_array<PlayablePort>& ports, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= ports.size())
        return nullptr;
    return static_cast<ManagedPlayable*>(Playable::GetScriptObject(ports[static_cast<size_t>(index)].m_Playable));
}

// Builds a new array on each call, with element i standing for port i, so positions match port
// numbers. No ports give an empty array, not null.
PlayableArray* ManagedArrayOf(const dynamic_array<PlayablePort>& ports)
{
    const int32_t count = static_cast<int32_t>(ports.size());
    PlayableArray* array = Vorpex::NewArray<ManagedPlayable*>(count);
    for (int32_t i = 0; i < count; ++i)
        (*array)[i] = ManagedAt(ports, i);
    return array;
}

// Overwrites the script's list in place by writing the fields of List directly, which saves an
// allocation when its storage is large enough. The object is cast unchecked, so it has to be a
// list of playables.
void FillList(const dynamic_array<PlayablePort>& ports, System::Object* list)
{
    if (list == nullptr)
        RaiseArgumentException("The results list cannot be null");
    PlayableList* results = static_cast<PlayableList*>(list);
    const int32_t count = static_cast<int32_t>(ports.size());
    // Storage is replaced only when missing or too short: three ports fit a list with room for
    // eight, while nine ports get a new array of exactly nine.
    if (results->m_Items == nullptr || results->m_Items->GetLength() < count)
        results->m_Items = Vorpex::NewArray<ManagedPlayable*>(count);
    for (int32_t i = 0; i < count; ++i)
        (*results->m_Items)[i] = ManagedAt(ports, i);
    // The size is set after the elements are written, and drops what the list held before: a list
    // of five filled from three ports ends with three.
    results->m_Size = count;
    // Writing the fields directly bypasses the list's own bookkeeping; the version is what tells
    // an open enumerator that the list has changed.
    ++results->m_Version;
}

void Playable_InstantiateEnginePlayable(ManagedPlayable* self)
{
    if (self == nullptr)
        RaiseNullReferenceException("GetRef");
    // The node is constructed with its managed object, and the handle below completes the link in
    // the other direction. Until then NodeOf raises for this object.
    Playable* node = NUVRA_NEW(Playable, kMemDirector)(self);
    self->m_NativeHandle = node;
}

// Tolerates a null object and one already released, unlike the calls that go through NodeOf, so
// releasing twice does nothing the second time.
void Playable_ReleaseEnginePlayable(ManagedPlayable* self)
{
    if (self == nullptr)
        return;
    Playable* node = NodeOrNull(self);
    // Cleared before the node is given up, so later calls on this object raise "GetRef" instead of
    // reaching a node due for destruction.
    self->m_NativeHandle = nullptr;
    if (node == nullptr)
        return;
    // Has to precede the scheduling: once the node is handed over, this code no longer touches it.
    node->ForgetScriptObject();
    Playable::ScheduleDestroy(node);
}

int32_t Playable_GenerateUniqueId()
{
    return DirectorManager::GenerateUniqueId();
}

int32_t Playable_GetUniqueIDInternal(ManagedPlayable* self)
{
    // A serial number rather than the address: 32 bits of an address could
    // repeat between two live nodes.
    return static_cast<int32_t>(NodeOf(self).GetIdentity());
}

// Null or released ends are passed on as null rather than raised, which leaves the answer to
// Playable::Connect.
bool Playable_ConnectInternal(ManagedPlayable* source, ManagedPlayable* target, int32_t sourcePort, int32_t targetPort)
{
    return Playable::Connect(NodeOrNull(source), NodeOrNull(target), sourcePort, targetPort);
}

void Playable_DisconnectInternal(ManagedPlayable* target, int32_t inputPort)
{
    Playable::Disconnect(NodeOrNull(target), inputPort);
}

bool Playable_SetInputWeightInternal(ManagedPlayable* self, int32_t index, float weight)
{
    NodeOf(self).SetInputWeight(index, weight);
    // True whatever the index or weight; a receiver without a node raises instead of answering
    // false.
    return true;
}

float Playable_GetInputWeightInternal(ManagedPlayable* self, int32_t index)
{
    return NodeOf(self).GetInputWeight(index);
}

double Playable_get_time(ManagedPlayable* self) { return NodeOf(self).GetTime(); }
void Playable_set_time(ManagedPlayable* self, double time) { NodeOf(self).SetTime(time); }

ManagedPlayState Playable_get_state(ManagedPlayable* self)
{
    // The states are converted by number in both directions, so the managed and native
    // enumerations have to keep equal values.
    return static_cast<ManagedPlayState>(NodeOf(self).GetPlayState());
}

void Playable_set_state(ManagedPlayable* self, ManagedPlayState state)
{
    NodeOf(self).SetPlayState(static_cast<PlayState>(state));
}

ManagedPlayable* Playable_GetInput(ManagedPlayable* self, int32_t index)
{
    return ManagedAt(NodeOf(self).GetConnections().m_Inputs, index);
}

ManagedPlayable* Playable_GetOutput(ManagedPlayable* self, int32_t index)
{
    return ManagedAt(NodeOf(self).GetConnections().m_Outputs, index);
}

PlayableArray* Playable_GetInputs(ManagedPlayable* self) { return ManagedArrayOf(NodeOf(self).GetConnections().m_Inputs); }

PlayableArray* Playable_GetOutputs(ManagedPlayable* self)
{
    return ManagedArrayOf(NodeOf(self).GetConnections().m_Outputs);
}

void Playable_GetInputsInternal(ManagedPlayable* self, System::Object* list)
{
    // The receiver is resolved before FillList looks at the list, so a released node raises
    // "GetRef" even when the list is null too.
    FillList(NodeOf(self).GetConnections().m_Inputs, list);
}

void Playable_GetOutputsInternal(ManagedPlayable* self, System::Object* list)
{
    FillList(NodeOf(self).GetConnections().m_Outputs, list);
}

int32_t Playable_get_inputCount(ManagedPlayable* self) { return NodeOf(self).GetInputCount(); }
int32_t Playable_get_outputCount(ManagedPlayable* self) { return NodeOf(self).GetOutputCount(); }
void Playable_ClearInputs(ManagedPlayable* self) { NodeOf(self).ClearInputs(); }
} // namespace

void RegisterPlayableBindings()
{
// Builds the managed name and the function address from one token, so GetInput pairs
// "NuvraEngine.Experimental.Director.Playable::GetInput" with &Playable_GetInput. Both have to
// follow a rename.
#define NUVRA_PLAYABLE_CALL(name) "NuvraEngine.Experimental.Director.Playable::" #name, &Playable_##name
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(ClearInputs));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(ConnectInternal));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(DisconnectInternal));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(GenerateUniqueId));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(get_inputCount));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(get_outputCount));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(get_state));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(get_time));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(GetInput));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(GetInputs));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(GetInputsInternal));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(GetInputWeightInternal));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(GetOutput));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(GetOutputs));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(GetOutputsInternal));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(GetUniqueIDInternal));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(InstantiateEnginePlayable));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(ReleaseEnginePlayable));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(set_state));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(set_time));
    RegisterInternalCall(NUVRA_PLAYABLE_CALL(SetInputWeightInternal));
#undef NUVRA_PLAYABLE_CALL
}
} // namespace Nuvra
