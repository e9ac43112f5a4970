/*
 * Implements the scalar maths helpers, mostly as pure functions of their arguments. Float-to-int
 * conversions round in double and then go through SaturateToInt, while interpolation and smoothing
 * rest on Clamp, Clamp01 and Max. SmoothDampAngle first turns its target into the nearest
 * equivalent angle through DeltaAngle and Repeat. SmoothDamp holds no state of its own: the caller
 * keeps currentVelocity and passes the same variable on each step.
 */
#include "ScriptingAPI/Math/Mathf.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Math/FloatLimits.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <limits>

namespace NuvraEngine
{
namespace
{
// Where denormals are flushed to zero, a denormal epsilon would behave as 0, so the smallest
// normal float is used there instead.
float ChooseEpsilon()
{
    using NuvraEngineSupport::FloatLimits;
    return FloatLimits::FlushesDenormalsToZero ? FloatLimits::ReadSmallestNormalFloat()
                                               : FloatLimits::ReadSmallestDenormalFloat();
}

void RaiseIfNull(const void* array)
{
    if (array == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
}
} // namespace

const float Mathf::Epsilon = ChooseEpsilon();

int32_t SaturateToInt(double value)
{
    // NaN fails both range tests below and would reach the cast, so it is caught first.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

double RoundHalfToEven(double value)
{
    double integral = 0.0;
    const double fraction = std::modf(value, &integral);
    const bool integralIsOdd = std::fmod(integral, 2.0) != 0.0;
    if (value >= 0.0)
    {
        // Only an exact half needs the parity rule: 2.4 goes to floor(2.9) = 2, while 2.5 stays at
        // 2 and 3.5 goes up to 4.
        if (fraction != 0.5)
            return std::floor(value + 0.5);
        return integralIsOdd ? integral + 1.0 : integral;
    }
    // Mirror image for negatives: -2.5 gives -2 and -3.5 gives -4. NaN also lands here and leaves
    // through ceil still NaN.
    if (fraction != -0.5)
        return std::ceil(value - 0.5);
    return integralIsOdd ? integral - 1.0 : integral;
}

float Mathf::Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
float Mathf::Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
float Mathf::Tan(float f) { return static_cast<float>(std::tan(static_cast<double>(f))); }
float Mathf::Asin(float f) { return static_cast<float>(std::asin(static_cast<double>(f))); }
float Mathf::Acos(float f) { return static_cast<float>(std::acos(static_cast<double>(f))); }
float Mathf::Atan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
float Mathf::Pow(float f, float p)
{
    return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
}
float Mathf::Log(float f) { return static_cast<float>(std::log(static_cast<double>(f))); }
float Mathf::Log(float f, float p)
{
    const double quotient = std::log(static_cast<double>(f)) / std::log(static_cast<double>(p));
    return quotient == 0.0 ? 0.0f : static_cast<float>(quotient);
}
float Mathf::Sqrt(float f) { return std::sqrt(f); }

float Mathf::Abs(float f) { return std::fabs(f); }
int32_t Mathf::Abs(int32_t value)
{
    // Negation in unsigned arithmetic wraps the minimum onto itself.
    return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

float Mathf::Min(System::ArrayOf<float>* values)
{
    RaiseIfNull(values);
    const int32_t length = values->GetLength();
    if (length == 0)
        return 0.0f;
    // A NaN in the first element stays the result, because no comparison against it succeeds;
    // later NaNs are passed over.
    float result = (*values)[0];
    for (int32_t i = 1; i < length; ++i)
        if ((*values)[i] < result)
            result = (*values)[i];
    return result;
}

float Mathf::Max(System::ArrayOf<float>* values)
{
    RaiseIfNull(values);
    const int32_t length = values->GetLength();
    if (length == 0)
        return 0.0f;
    float result = (*values)[0];
    for (int32_t i = 1; i < length; ++i)
        if ((*values)[i] > result)
            result = (*values)[i];
    return result;
}

float Mathf::Ceil(float f) { return std::ceil(f); }
float Mathf::Floor(float f) { return std::floor(f); }
float Mathf::Round(float f) { return static_cast<float>(RoundHalfToEven(static_cast<double>(f))); }
int32_t Mathf::CeilToInt(float f) { return SaturateToInt(std::ceil(static_cast<double>(f))); }
int32_t Mathf::FloorToInt(float f) { return SaturateToInt(std::floor(static_cast<double>(f))); }
int32_t Mathf::RoundToInt(float f) { return SaturateToInt(RoundHalfToEven(static_cast<double>(f))); }

float Mathf::Clamp(float value, float min, float max)
{
    // With min above max the result depends on this order: Clamp(5, 10, 0) gives 10, but Clamp(15,
    // 10, 0) gives 0.
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

int32_t Mathf::Clamp(int32_t value, int32_t min, int32_t max)
{
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

float Mathf::Clamp01(float value)
{
    if (value < 0.0f)
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

float Mathf::Lerp(float a, float b, float t) { return (b - a) * Clamp01(t) + a; }

float Mathf::SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    // This is 3t^2 - 2t^3, which is flat at both ends: t = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    const float s = t * (t * 3.0f) + t * (t * (t * -2.0f));
    return s * to + (1.0f - s) * from;
}

bool Mathf::Approximately(float a, float b)
{
    // The tolerance is a millionth of the larger magnitude, about 0.001 near 1000. The Epsilon
    // floor keeps the strict comparison true for two zeros.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime)
{
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) with a cubic: x = 1 gives 1 / 2.715 = 0.368.
    const float k = 1.0f / (((1.0f + x) + 0.48f * x * x) + 0.235f * x * x * x);
    float change = current - target;
    // target is about to be moved by the speed limit, so the real destination is kept for the
    // overshoot test.
    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    // From 0 to 10 at rest, with smoothTime 1 and deltaTime 0.5: change = -10, temp = -10, k =
    // 0.368, so output = 10 - 20 * 0.368 = 2.63.
    float output = target + (change + temp) * k;
    // Equal answers mean the step reached or passed the goal, from either side, so the output
    // snaps to it.
    if ((goal - current > 0.0f) == (output > goal))
    {
        output = goal;
        currentVelocity = (goal - goal) / deltaTime;
    }
    else
    {
        currentVelocity = (currentVelocity - omega * temp) * k;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime)
{
    // Going from 350 to 10, the delta is 20 and the target becomes 370, so motion takes the short
    // way; the result is not wrapped back.
    return SmoothDamp(current, DeltaAngle(current, target) + current, currentVelocity, smoothTime, maxSpeed,
                      deltaTime);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime)
{
    return SmoothDamp(current, target, currentVelocity, smoothTime, INFINITY, Time::get_deltaTime());
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime)
{
    return SmoothDampAngle(current, target, currentVelocity, smoothTime, INFINITY, Time::get_deltaTime());
}

// Floor makes negative input wrap upward: Repeat(-30, 360) is -30 + 360 = 330. A zero length gives
// NaN.
float Mathf::Repeat(float t, float length) { return t - Floor(t / length) * length; }

float Mathf::DeltaAngle(float current, float target)
{
    const float d = Repeat(target - current, 360.0f);
    // 10 to 350 repeats to 340 and becomes -20; exactly 180 is kept positive.
    return d > 180.0f ? d + -360.0f : d;
}

bool Mathf::IsPowerOfTwo(int32_t value)
{
    return Nuvra::Vorpex::InternalCall<"NuvraEngine.Mathf::IsPowerOfTwo", bool(int32_t)>::Invoke(value);
}

int32_t Mathf::NextPowerOfTwo(int32_t value)
{
    return Nuvra::Vorpex::InternalCall<"NuvraEngine.Mathf::NextPowerOfTwo", int32_t(int32_t)>::Invoke(value);
}

VORPEX_BEGIN_VALUE_TYPE(Mathf, "NuvraEngine", "Mathf", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    builder.AddField("Epsilon", &Mathf::Epsilon, kFieldPublic | kFieldInitOnly);
    VORPEX_METHOD_EX("Clamp01", &Self::Clamp01, kMethodPublic)
    VORPEX_METHOD_EX("Approximately", &Self::Approximately, kMethodPublic)
    VORPEX_METHOD_EX("IsPowerOfTwo", &Self::IsPowerOfTwo, kMethodPublic)
    VORPEX_METHOD_EX("NextPowerOfTwo", &Self::NextPowerOfTwo, kMethodPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine
