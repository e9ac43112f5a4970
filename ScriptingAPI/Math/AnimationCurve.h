#pragma once
// NuvraEngine.Keyframe (one curve key: time, value, in and out slope; the
// memory of the engine's float key) and NuvraEngine.AnimationCurve, the
// managed handle of an engine float curve. The curve's keys live in the
// native curve the handle owns from construction until its finaliser frees
// it on the main thread; every access is an internal call. Keys handed out
// are copies: change a curve by storing keys back with set_keys.
//
//   AnimationCurve* fade = AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 0.0f);
//   float alpha = fade->Evaluate(elapsed);   // held at 0 after two seconds

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"

#include <cstdint>

namespace System
{
template <class T>
class ArrayOf;
}

namespace NuvraEngine
{
struct Keyframe
{
    VORPEX_VALUE_TYPE(Keyframe)

    float time;
    float value;
    float inSlope;
    float outSlope;

    constexpr Keyframe() : time(0.0f), value(0.0f), inSlope(0.0f), outSlope(0.0f) {}
    constexpr Keyframe(float inTime, float inValue) : time(inTime), value(inValue), inSlope(0.0f), outSlope(0.0f) {}
    constexpr Keyframe(float inTime, float inValue, float inSlopeValue, float outSlopeValue)
        : time(inTime), value(inValue), inSlope(inSlopeValue), outSlope(outSlopeValue)
    {
    }

    float get_time() const { return time; }
    void set_time(float v) { time = v; }
    float get_value() const { return value; }
    void set_value(float v) { value = v; }
    float get_inSlope() const { return inSlope; }
    void set_inSlope(float v) { inSlope = v; }
    float get_outSlope() const { return outSlope; }
    void set_outSlope(float v) { outSlope = v; }
    // Tangent modes are not kept: always 0, and setting one does nothing.
    int32_t get_tangentMode() const { return 0; }
    void set_tangentMode(int32_t) {}
};
VORPEX_MANAGED_NAME(Keyframe, "NuvraEngine.Keyframe")

class AnimationCurve : public System::Object
{
    VORPEX_CLASS(AnimationCurve, System::Object)

    // The parameterless constructor: an empty curve.
    void ManagedConstructor() override;
    // The constructor with keys: the curve holds exactly those keys (sorted;
    // keys with an infinite or NaN time or value dropped).
    static AnimationCurve* New(System::ArrayOf<Keyframe>* keys);
    void Finalize();

    float Evaluate(float time);
    System::ArrayOf<Keyframe>* get_keys() { return GetKeys(); }
    void set_keys(System::ArrayOf<Keyframe>* keys) { SetKeys(keys); }
    // Raises IndexOutOfRangeException "GetKey" outside [0, length).
    Keyframe get_Item(int32_t index) { return GetKey_Internal(index); }
    int32_t get_length();

    static AnimationCurve* Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve* EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // Internal calls; every one but Init and Cleanup raises
    // NullReferenceException "GetRef" on a curve without its native value.
    void Init(System::ArrayOf<Keyframe>* keys);
    void Cleanup();
    void SetKeys(System::ArrayOf<Keyframe>* keys);
    System::ArrayOf<Keyframe>* GetKeys();
    Keyframe GetKey_Internal(int32_t index);
    static void INTERNAL_CALL_GetKey_Internal(AnimationCurve* self, int32_t index, Keyframe& value);

    // The native curve, or null once freed.
    void* m_NativeHandle;
};
VORPEX_MANAGED_NAME(AnimationCurve, "NuvraEngine.AnimationCurve")
} // namespace NuvraEngine
