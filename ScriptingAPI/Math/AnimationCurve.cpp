/*
 * Connects the managed curve object to its native curve. Construction ends in Init and
 * finalisation in Cleanup, and in between evaluation and key access are internal calls that take
 * the curve itself. Linear and EaseInOut build a two-key array and go through New like any other
 * caller. Because key memory is shared with the engine, the layout of Keyframe is checked at
 * compile time.
 */
#include "ScriptingAPI/Math/AnimationCurve.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Math/Keyframe.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstddef>
#include <type_traits>

namespace NuvraEngine
{
// Keys cross the boundary as raw memory, so a size or order that differed from the engine's key
// would mix up times, values and slopes.
static_assert(std::is_standard_layout_v<Keyframe> && sizeof(Keyframe) == sizeof(Nuvra::KeyframeTpl<float>));
// time needs no check on the managed side: as the first member of a standard-layout type it sits
// at offset 0.
static_assert(offsetof(Keyframe, value) == offsetof(Nuvra::KeyframeTpl<float>, value) &&
              offsetof(Keyframe, inSlope) == offsetof(Nuvra::KeyframeTpl<float>, inSlope) &&
              offsetof(Keyframe, outSlope) == offsetof(Nuvra::KeyframeTpl<float>, outSlope));

using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;
using KeyArray = System::ArrayOf<Keyframe>;

// Init with null is what makes the curve empty; the base constructor has to run before it.
void AnimationCurve::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    Init(nullptr);
}

// ManagedConstructor is bypassed on purpose of order: it would already call Init(nullptr), and
// Init would then run twice on one object.
AnimationCurve* AnimationCurve::New(KeyArray* keys)
{
    // The base constructor only, then Init with the keys.
    AnimationCurve* curve =
        static_cast<AnimationCurve*>(Nuvra::Vorpex::AllocateObjectOrRaise(AnimationCurve::VorpexClass()));
    curve->Init(keys);
    return curve;
}

void AnimationCurve::Finalize()
{
    // The root finaliser does nothing, so an exception from Cleanup leaves
    // as it came.
    Cleanup();
}

float AnimationCurve::Evaluate(float time)
{
    return InstanceInternalCall<"NuvraEngine.AnimationCurve::Evaluate", float(AnimationCurve*, float)>::Invoke(this,
                                                                                                             time);
}

int32_t AnimationCurve::get_length()
{
    return InstanceInternalCall<"NuvraEngine.AnimationCurve::get_length", int32_t(AnimationCurve*)>::Invoke(this);
}

AnimationCurve* AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    // Rise over run: from (0, 1) to (2, 0) it is (0 - 1) / (2 - 0) = -0.5. The two times must
    // differ, since their difference is the divisor.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // The slope goes on the sides that face each other, out of the first key and into the second.
    // The outer sides stay 0.
    KeyArray* keys = Nuvra::Vorpex::NewArray<Keyframe>(2);
    (*keys)[0] = Keyframe(timeStart, valueStart, 0.0f, slope);
    (*keys)[1] = Keyframe(timeEnd, valueEnd, slope, 0.0f);
    return New(keys);
}

AnimationCurve* AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    // Zero slopes on both keys make the curve leave the first value and reach the second one
    // level.
    KeyArray* keys = Nuvra::Vorpex::NewArray<Keyframe>(2);
    (*keys)[0] = Keyframe(timeStart, valueStart, 0.0f, 0.0f);
    (*keys)[1] = Keyframe(timeEnd, valueEnd, 0.0f, 0.0f);
    return New(keys);
}

void AnimationCurve::Init(KeyArray* keys)
{
    InstanceInternalCall<"NuvraEngine.AnimationCurve::Init", void(AnimationCurve*, KeyArray*)>::Invoke(this, keys);
}

void AnimationCurve::Cleanup()
{
    InstanceInternalCall<"NuvraEngine.AnimationCurve::Cleanup", void(AnimationCurve*)>::Invoke(this);
}

void AnimationCurve::SetKeys(KeyArray* keys)
{
    InstanceInternalCall<"NuvraEngine.AnimationCurve::SetKeys", void(AnimationCurve*, KeyArray*)>::Invoke(this, keys);
}

KeyArray* AnimationCurve::GetKeys()
{
    return InstanceInternalCall<"NuvraEngine.AnimationCurve::GetKeys", KeyArray*(AnimationCurve*)>::Invoke(this);
}

// Wraps the by-reference call so that get_Item can return a key by value; the local key begins as
// zeros.
Keyframe AnimationCurve::GetKey_Internal(int32_t index)
{
    Keyframe key;
    INTERNAL_CALL_GetKey_Internal(this, index, key);
    return key;
}

// Static, with the curve as an ordinary first argument, hence InternalCall and not
// InstanceInternalCall.
void AnimationCurve::INTERNAL_CALL_GetKey_Internal(AnimationCurve* self, int32_t index, Keyframe& value)
{
    InternalCall<"NuvraEngine.AnimationCurve::INTERNAL_CALL_GetKey_Internal",
                 void(AnimationCurve*, int32_t, Keyframe&)>::Invoke(self, index, value);
}

// m_NativeHandle in the second table is marked as not serialized: it is a native address,
// meaningless outside the running process.
VORPEX_BEGIN_VALUE_TYPE(Keyframe, "NuvraEngine", "Keyframe", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(time, kFieldPrivate)
    VORPEX_FIELD(value, kFieldPrivate)
    VORPEX_FIELD(inSlope, kFieldPrivate)
    VORPEX_FIELD(outSlope, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(AnimationCurve, "NuvraEngine", "AnimationCurve", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Evaluate)
    VORPEX_METHOD(get_length)
    VORPEX_METHOD(get_keys)
    VORPEX_METHOD(set_keys)
VORPEX_END_CLASS()
} // namespace NuvraEngine
