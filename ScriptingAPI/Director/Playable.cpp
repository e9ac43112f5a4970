/*
 * Wraps a native playable: creates and releases it, links playables through ports, and reads or
 * sets time, state and input weights. The checks run on this side and raise managed exceptions;
 * work that passes them goes to the engine through the thin internal-call methods in the second
 * half. m_NativeHandle ties it together: null means not created or already released, and the
 * validity and equality tests both read it. Connecting, disconnecting and the weight methods check
 * ports first, while GetInput and GetOutput forward their index unchecked.
 */
#include "ScriptingAPI/Director/Playable.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/SystemExceptions.h"

#include <string>

namespace NuvraEngine::Experimental::Director
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

namespace
{
// Treats a null pointer and a released playable as the same thing; callers rely on this to avoid
// engine calls on either.
bool IsAbsent(const Playable* playable)
{
    return playable == nullptr || playable->m_NativeHandle == nullptr;
}

[[noreturn]] void RaiseNullReference(const std::string& message)
{
    Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), message.c_str());
}

[[noreturn]] void RaiseIndexOutOfRange(const std::string& message)
{
    Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(), message.c_str());
}
} // namespace

void Playable::ManagedConstructor()
{
    Construct(true);
}

// The handle is cleared and the id assigned before the engine is asked for its playable, so that
// call finds both fields set. With callNativeConstructor false the handle stays null, and the
// object counts as absent until something else fills it in.
void Playable::Construct(bool callNativeConstructor)
{
    System::Object::ManagedConstructor();
    m_NativeHandle = nullptr;
    m_UniqueId = GenerateUniqueId();
    if (callNativeConstructor)
        InstantiateEnginePlayable();
}

bool Playable::Connect(Playable* source, Playable* target)
{
    // A port of -1 names no particular port; it passes the bounds check and reaches
    // ConnectInternal unchanged.
    return Connect(source, target, -1, -1);
}

bool Playable::Connect(Playable* source, Playable* target, int32_t sourceOutputPort, int32_t targetInputPort)
{
    // The source is checked before the target, so when both are null the exception names "source".
    // All checks finish before ConnectInternal, so a refused call leaves the connections as they
    // were.
    CheckPlayableValidity(source, "source");
    // The source's input count bounds its output port, as it always has.
    source->CheckInputBounds(sourceOutputPort, true);
    if (target == nullptr)
        RaiseNullReference("Object reference not set to an instance of an object");
    target->CheckInputBounds(targetInputPort, true);
    return ConnectInternal(source, target, sourceOutputPort, targetInputPort);
}

void Playable::Disconnect(Playable* target, int32_t inputPort)
{
    CheckPlayableValidity(target, "target");
    // The strict form of the check is used, so -1 is refused here although Connect accepts it.
    target->CheckInputBounds(inputPort);
    DisconnectInternal(target, inputPort);
}

void Playable::DisposeNative()
{
    // The handle is cleared after the release, not before, so the engine call still sees it. If
    // the release raises, the next line is skipped and the handle keeps its value.
    ReleaseEnginePlayable();
    m_NativeHandle = nullptr;
}

void Playable::Finalize()
{
    // The base finaliser has nothing to run, so what the release raises may
    // leave as it came.
    DisposeNative();
}

void Playable::Dispose()
{
    // With the handle 0 the finaliser releases nothing a second time.
    DisposeNative();
}

bool Playable::Equals(System::Object* other)
{
    // An object of another type casts to null and counts as absent, so a released playable equals
    // null and any object that is not a Playable.
    return CompareNativeHandles(this, dynamic_cast<Playable*>(other));
}

// Two absent playables are equal, and an absent one never equals a live one. Two live ones are
// compared by the ids the engine reports, so distinct wrappers with the same id are equal. Absence
// is settled first because the id calls need live objects.
bool Playable::CompareNativeHandles(Playable* x, Playable* y)
{
    const bool xAbsent = IsAbsent(x);
    const bool yAbsent = IsAbsent(y);
    if (xAbsent || yAbsent)
        return xAbsent && yAbsent;
    return x->GetUniqueIDInternal() == y->GetUniqueIDInternal();
}

// A null pointer raises instead of answering false; a released playable answers false.
bool Playable::IsNativePlayableAlive(Playable* playable)
{
    if (playable == nullptr)
        RaiseNullReference("Object reference not set to an instance of an object");
    return playable->m_NativeHandle != nullptr;
}

bool Playable::CheckPlayableValidity(Playable* playable, const char* argumentName)
{
    // Failure leaves by exception, so the result is true whenever there is one. The argument name
    // ends the message, as in "Playable is null or has been released: target".
    if (IsAbsent(playable))
        RaiseNullReference(std::string("Playable is null or has been released: ") + argumentName);
    return true;
}

bool Playable::CheckInputBounds(int32_t index)
{
    CheckInputBounds(index, false);
    return true;
}

bool Playable::CheckInputBounds(int32_t index, bool acceptAny)
{
    // This exit comes before the inputs are fetched, so -1 with acceptAny costs no engine call.
    if (index == -1 && acceptAny)
        return true;
    if (index < 0)
        RaiseIndexOutOfRange("Index must be greater than 0");
    // Valid indices run from 0 to the length less one: with 3 inputs, 2 passes and 3 raises, and
    // with none every index raises. The whole input array is requested on each check, which counts
    // in code that sets many weights per frame.
    System::ArrayOf<Playable*>* inputs = GetInputs();
    if (index >= inputs->GetLength())
        RaiseIndexOutOfRange("Index " + std::to_string(index) + " is greater than the number of available inputs (" +
                             std::to_string(inputs->GetLength()) + ").");
    return true;
}

float Playable::GetInputWeight(int32_t index)
{
    CheckInputBounds(index);
    return GetInputWeightInternal(index);
}

bool Playable::SetInputWeight(int32_t index, float weight)
{
    CheckInputBounds(index);
    return SetInputWeightInternal(index, weight);
}

void Playable::GetInputs(System::Object* results)
{
    if (results == nullptr)
        RaiseNullReference("Object reference not set to an instance of an object");
    // The cast is unchecked, so the caller must pass a List<Playable*>. Clearing first means the
    // list ends up without its earlier entries, whatever the engine adds.
    static_cast<System::Collections::Generic::List<Playable*>*>(results)->Clear();
    GetInputsInternal(results);
}

void Playable::GetOutputs(System::Object* results)
{
    if (results == nullptr)
        RaiseNullReference("Object reference not set to an instance of an object");
    static_cast<System::Collections::Generic::List<Playable*>*>(results)->Clear();
    GetOutputsInternal(results);
}

// These four callbacks do nothing here and ignore their arguments.
void Playable::PrepareFrame(FrameData) {}
void Playable::ProcessFrame(FrameData, System::Object*) {}
void Playable::OnSetTime(float) {}
void Playable::OnSetPlayState(PlayState) {}

// Adjacent string literals join at compile time, so "get_time" becomes the full name ending in
// "Playable::get_time" and can serve as a template argument. The macro is undefined after the last
// call that uses it.
#define NUVRA_PLAYABLE_CALL(name) "NuvraEngine.Experimental.Director.Playable::" name

double Playable::get_time()
{
    return InstanceInternalCall<NUVRA_PLAYABLE_CALL("get_time"), double(Playable*)>::Invoke(this);
}

void Playable::set_time(double value)
{
    InstanceInternalCall<NUVRA_PLAYABLE_CALL("set_time"), void(Playable*, double)>::Invoke(this, value);
}

PlayState Playable::get_state()
{
    return InstanceInternalCall<NUVRA_PLAYABLE_CALL("get_state"), PlayState(Playable*)>::Invoke(this);
}

void Playable::set_state(PlayState value)
{
    InstanceInternalCall<NUVRA_PLAYABLE_CALL("set_state"), void(Playable*, PlayState)>::Invoke(this, value);
}

Playable* Playable::GetInput(int32_t index)
{
    return InstanceInternalCall<NUVRA_PLAYABLE_CALL("GetInput"), Playable*(Playable*, int32_t)>::Invoke(this, index);
}

System::ArrayOf<Playable*>* Playable::GetInputs()
{
    return InstanceInternalCall<NUVRA_PLAYABLE_CALL("GetInputs"), System::ArrayOf<Playable*>*(Playable*)>::Invoke(this);
}

int32_t Playable::get_inputCount()
{
    return InstanceInternalCall<NUVRA_PLAYABLE_CALL("get_inputCount"), int32_t(Playable*)>::Invoke(this);
}

int32_t Playable::get_outputCount()
{
    return InstanceInternalCall<NUVRA_PLAYABLE_CALL("get_outputCount"), int32_t(Playable*)>::Invoke(this);
}

void Playable::ClearInputs()
{
    InstanceInternalCall<NUVRA_PLAYABLE_CALL("ClearInputs"), void(Playable*)>::Invoke(this);
}

Playable* Playable::GetOutput(int32_t index)
{
    return InstanceInternalCall<NUVRA_PLAYABLE_CALL("GetOutput"), Playable*(Playable*, int32_t)>::Invoke(this, index);
}

System::ArrayOf<Playable*>* Playable::GetOutputs()
{
    return InstanceInternalCall<NUVRA_PLAYABLE_CALL("GetOutputs"), System::ArrayOf<Playable*>*(Playable*)>::Invoke(
        this);
}

int32_t Playable::GenerateUniqueId()
{
    return InternalCall<NUVRA_PLAYABLE_CALL("GenerateUniqueId"), int32_t()>::Invoke();
}

void Playable::InstantiateEnginePlayable()
{
    InstanceInternalCall<NUVRA_PLAYABLE_CALL("InstantiateEnginePlayable"), void(Playable*)>::Invoke(this);
}

void Playable::ReleaseEnginePlayable()
{
    InstanceInternalCall<NUVRA_PLAYABLE_CALL("ReleaseEnginePlayable"), void(Playable*)>::Invoke(this);
}

int32_t Playable::GetUniqueIDInternal()
{
    return InstanceInternalCall<NUVRA_PLAYABLE_CALL("GetUniqueIDInternal"), int32_t(Playable*)>::Invoke(this);
}

bool Playable::SetInputWeightInternal(int32_t index, float weight)
{
    return InstanceInternalCall<NUVRA_PLAYABLE_CALL("SetInputWeightInternal"), bool(Playable*, int32_t, float)>::Invoke(
        this, index, weight);
}

float Playable::GetInputWeightInternal(int32_t index)
{
    return InstanceInternalCall<NUVRA_PLAYABLE_CALL("GetInputWeightInternal"), float(Playable*, int32_t)>::Invoke(
        this, index);
}

// Static calls such as this one use InternalCall and pass both playables as ordinary arguments;
// calls on one object use InstanceInternalCall with this first.
bool Playable::ConnectInternal(Playable* source, Playable* target, int32_t sourceOutputPort, int32_t targetInputPort)
{
    return InternalCall<NUVRA_PLAYABLE_CALL("ConnectInternal"), bool(Playable*, Playable*, int32_t, int32_t)>::Invoke(
        source, target, sourceOutputPort, targetInputPort);
}

void Playable::DisconnectInternal(Playable* target, int32_t inputPort)
{
    InternalCall<NUVRA_PLAYABLE_CALL("DisconnectInternal"), void(Playable*, int32_t)>::Invoke(target, inputPort);
}

void Playable::GetInputsInternal(System::Object* list)
{
    InstanceInternalCall<NUVRA_PLAYABLE_CALL("GetInputsInternal"), void(Playable*, System::Object*)>::Invoke(this,
                                                                                                             list);
}

void Playable::GetOutputsInternal(System::Object* list)
{
    InstanceInternalCall<NUVRA_PLAYABLE_CALL("GetOutputsInternal"), void(Playable*, System::Object*)>::Invoke(this,
                                                                                                              list);
}

#undef NUVRA_PLAYABLE_CALL

// GetInputs and GetOutputs are overloaded, so a cast has to pick the member to register: the forms
// that return an array, not those that fill a list. Both Playable fields are marked as not
// serialized.
VORPEX_BEGIN_VALUE_TYPE(FrameData, "NuvraEngine.Experimental.Director", "FrameData", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Playable, "NuvraEngine.Experimental.Director", "Playable", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_UniqueId, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD_EX("Dispose", &Self::Dispose, kMethodPublic)
    VORPEX_METHOD_EX("Equals", &Self::Equals, kMethodPublic)
    VORPEX_METHOD_EX("GetHashCode", &Self::GetHashCode, kMethodPublic)
    VORPEX_METHOD_EX("GetInputWeight", &Self::GetInputWeight, kMethodPublic)
    VORPEX_METHOD_EX("SetInputWeight", &Self::SetInputWeight, kMethodPublic)
    VORPEX_METHOD(PrepareFrame)
    VORPEX_METHOD(ProcessFrame)
    VORPEX_METHOD(OnSetTime)
    VORPEX_METHOD(OnSetPlayState)
    VORPEX_METHOD(get_time)
    VORPEX_METHOD(set_time)
    VORPEX_METHOD(get_state)
    VORPEX_METHOD(set_state)
    VORPEX_METHOD(get_inputCount)
    VORPEX_METHOD(get_outputCount)
    VORPEX_METHOD(ClearInputs)
    VORPEX_METHOD(GetInput)
    VORPEX_METHOD(GetOutput)
    VORPEX_METHOD_EX("GetInputs", static_cast<System::ArrayOf<Playable*>* (Playable::*)()>(&Self::GetInputs),
                     kMethodPublic)
    VORPEX_METHOD_EX("GetOutputs", static_cast<System::ArrayOf<Playable*>* (Playable::*)()>(&Self::GetOutputs),
                     kMethodPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine::Experimental::Director
