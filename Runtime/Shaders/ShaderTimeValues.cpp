/*
 * Computes the time, frame delta and colour-space vectors and stores them at fixed indices of the
 * caller's built-in vector array. Nothing is kept between calls: the results depend on the
 * arguments alone.
 */
#include "Runtime/Shaders/ShaderTimeValues.h"

#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// Built-in vector indices of the values written here.
constexpr int kTime = 70;
constexpr int kSinTime = 71;
constexpr int kCosTime = 72;
constexpr int kPiTime = 73;
constexpr int kDeltaTime = 74;
constexpr int kColorSpaceGrey = 84;
constexpr int kColorSpaceDouble = 85;
constexpr int kColorSpaceLuminance = 86;
constexpr int kColorSpaceDielectricSpec = 97;

constexpr float kPi = 3.1415927f;
} // namespace

void WriteShaderTimeValues(BuiltinShaderParamValues& values, float t, float deltaTime, float smoothDeltaTime,
                           int32_t colorSpace)
{
    // The lower bound keeps the reciprocals below finite: a paused frame with delta 0 is written
    // as 0.005 and 200, and a 1 second hitch as 0.2 and 5.
    const float dt = std::clamp(deltaTime, 0.005f, 0.2f);
    const float s = std::clamp(smoothDeltaTime, 0.005f, 0.2f);
    // The highest index written is 97, so the array needs at least 98 vectors.
    Vector4f* v = values.m_Vectors;
    v[kTime] = Vector4f(t * 0.05f, t, 2.0f * t, 3.0f * t);
    v[kSinTime] = Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t));
    v[kCosTime] = Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t));
    // fmod keeps the sign of its first argument, so the results lie in [0, pi) for t of 0 or more.
    // At t = 2 the vector is about (2, 0.858, 2.858, 1.717).
    v[kPiTime] = Vector4f(std::fmod(t, kPi), std::fmod(2.0f * t, kPi), std::fmod(3.0f * t, kPi),
                          std::fmod(4.0f * t, kPi));
    v[kDeltaTime] = Vector4f(dt, 1.0f / dt, s, 1.0f / s);
    // A value other than kLinearColorSpace takes the gamma branch. Both branches write the same
    // four indices, so a change of colour space leaves no stale constant behind.
    if (colorSpace == kLinearColorSpace)
    {
        v[kColorSpaceGrey] = Vector4f(0.21404114f, 0.21404114f, 0.21404114f, 0.5f);
        v[kColorSpaceDouble] = Vector4f(4.594794f, 4.594794f, 4.594794f, 2.0f);
        // The fourth component differs by branch as well: 1 here, 0 for gamma.
        v[kColorSpaceLuminance] = Vector4f(0.039681915f, 0.45802179f, 0.0060965396f, 1.0f);
        // The fourth component is one minus the other three, here 1 - 0.04 = 0.96; the gamma
        // constants keep the same relation.
        v[kColorSpaceDielectricSpec] = Vector4f(0.039999984f, 0.039999984f, 0.039999984f, 0.96f);
    }
    else
    {
        v[kColorSpaceGrey] = Vector4f(0.5f, 0.5f, 0.5f, 0.5f);
        v[kColorSpaceDouble] = Vector4f(2.0f, 2.0f, 2.0f, 2.0f);
        v[kColorSpaceLuminance] = Vector4f(0.22f, 0.707f, 0.071f, 0.0f);
        v[kColorSpaceDielectricSpec] = Vector4f(0.2209163f, 0.2209163f, 0.2209163f, 0.7790837f);
    }
}
} // namespace Nuvra
