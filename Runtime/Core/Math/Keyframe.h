#pragma once
// One key of an animation curve: a time, a value and the slopes into and
// out of it. T is float, Vector3f or Quaternionf. A slope component of
// +infinity makes the segment next to it a step (see AnimationCurve.h).
//
//   Keyframe key(0.5f, 1.0f);      // slopes 0
//   key.outSlope = std::numeric_limits<float>::infinity();

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>
#include <type_traits>

namespace Nuvra
{
// What curves need of a value type: a zero and component access.
template <class T> struct CurveValueTraits;
template <> struct CurveValueTraits<float>
{
    static constexpr int kComponentCount = 1;
    static constexpr float Zero() { return 0.0f; }
    static float Get(const float& v, int) { return v; }
    static void Set(float& v, int, float component) { v = component; }
};
template <> struct CurveValueTraits<Vector3f>
{
    static constexpr int kComponentCount = 3;
    static constexpr Vector3f Zero() { return Vector3f(0.0f, 0.0f, 0.0f); }
    static float Get(const Vector3f& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
    static void Set(Vector3f& v, int i, float component)
    {
        (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = component;
    }
};
template <> struct CurveValueTraits<Quaternionf>
{
    static constexpr int kComponentCount = 4;
    // All four components 0, not the identity rotation: slopes and sums start here.
    static constexpr Quaternionf Zero() { return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f); }
    static float Get(const Quaternionf& q, int i)
    {
        return i == 0 ? q.x : (i == 1 ? q.y : (i == 2 ? q.z : q.w));
    }
    static void Set(Quaternionf& q, int i, float component)
    {
        (i == 0 ? q.x : (i == 1 ? q.y : (i == 2 ? q.z : q.w))) = component;
    }
};

template <class T> struct KeyframeTpl
{
    static constexpr const char* kTypeName = "Keyframe";
    // Stored trees flag the vector and quaternion nodes of a key (value and
    // both slopes) as vector types; float keys stay plain.
    static constexpr uint32_t kMetaVectorValue = std::is_same_v<T, float> ? 0u : 0x200000u;

    float time = 0.0f;
    T value = CurveValueTraits<T>::Zero();
    T inSlope = CurveValueTraits<T>::Zero();
    T outSlope = CurveValueTraits<T>::Zero();

    KeyframeTpl() = default;
    KeyframeTpl(float inTime, const T& inValue) : time(inTime), value(inValue) {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value", kMetaVectorValue);
        transfer.Transfer(inSlope, "inSlope", kMetaVectorValue);
        transfer.Transfer(outSlope, "outSlope", kMetaVectorValue);
    }
};

using Keyframe = KeyframeTpl<float>;
using KeyframeVec3 = KeyframeTpl<Vector3f>;
using KeyframeQuat = KeyframeTpl<Quaternionf>;
} // namespace Nuvra
