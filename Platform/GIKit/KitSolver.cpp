/*
 * Turns lights and an environment into numbers the kit can output. Incoming reduces each light to
 * a direction and a strength at one point, and the probe and texel paths both build on it.
 * SolveProbes adds those lights to a copy of the environment's harmonics, while SolveTexel
 * evaluates the environment along the normal and adds a cosine term per light. ProjectEnvironment
 * has to fill the environment before either runs. Nothing here keeps state between calls.
 */
#include "Platform/GIKit/KitSolver.h"

#include "Platform/GIKit/KitTextures.h"

#include <algorithm>
#include <cmath>

namespace Nuvra::GIKit
{
namespace
{
// A directional light of colour c adds c × 16π/17 × basis × weight per
// coefficient (SphericalHarmonicsL2::AddDirectionalLight); a radiance of 1
// over a solid angle ω is that light scaled by ω × 17/(16π), which makes a
// constant environment sum to exactly its value in the first coefficient.
constexpr double kPi = 3.14159265358979323846;
constexpr float kRadianceToLight = float(17.0 / (16.0 * kPi));

// The L2 basis over the first basis constant, so a constant term reads back
// unchanged and a direction's terms follow the usual cosine lobe.
constexpr float kEvalBasis0 = 1.0f;
// The ratios come to about 1.732, 3.873, 3.354 and 1.936.
constexpr float kEvalBasis1 = 0.48860252f / 0.2820948f;
constexpr float kEvalBasis2 = 1.0925485f / 0.2820948f;
constexpr float kEvalBasis3 = 0.94617468f / 0.2820948f;
constexpr float kEvalBasis4 = 0.54627424f / 0.2820948f;

// Solid angle of the part of a cube face between the origin corner and
// (x, y), on the unit face [-1, 1]².
double AreaElement(double x, double y)
{
    return std::atan2(x * y, std::sqrt(x * x + y * y + 1.0));
}

// Takes the texel's rectangle as a signed sum of four corner areas. At resolution 1 the corners
// give four times π/6, so a face covers 2π/3 and six faces cover the full 4π.
double TexelSolidAngle(int x, int y, int resolution)
{
    const double step = 2.0 / resolution;
    const double x0 = -1.0 + x * step, x1 = x0 + step;
    const double y0 = -1.0 + y * step, y1 = y0 + step;
    return AreaElement(x0, y0) - AreaElement(x0, y1) - AreaElement(x1, y0) + AreaElement(x1, y1);
}

// The stored angles are full angles, so each is halved before its cosine is compared. With a 60°
// cone and a 30° inner angle, a point 20° off the axis gives (0.940 - 0.866) / (0.966 - 0.866),
// about 0.74.
float SpotFactor(const LightRecord& light, const Vector3f& toLight)
{
    const Vector3f direction(light.m_Direction.x, light.m_Direction.y, light.m_Direction.z);
    const float cosine = -Dot(toLight, direction);
    const float outer = std::cos(light.m_ConeAngle * 0.5f);
    const float inner = std::cos(light.m_InnerAngle * 0.5f);
    if (cosine <= outer)
        return 0.0f;
    // An inner angle as wide as the cone gives a hard edge, and leaving here keeps the division
    // below away from zero.
    if (cosine >= inner || inner <= outer)
        return 1.0f;
    return (cosine - outer) / (inner - outer);
}

// Where the light comes from and how strong it is at position; false when
// it does not reach.
bool Incoming(const LightRecord& light, const Vector3f& position, Vector3f& fromDirection, float& scale)
{
    // Direction is negated because the record stores the way the light travels, while callers want
    // the way back to it. Position and range play no part.
    if (light.m_Kind == kLightDirectional)
    {
        fromDirection = -Normalize(Vector3f(light.m_Direction.x, light.m_Direction.y, light.m_Direction.z));
        scale = 1.0f;
        return true;
    }
    const Vector3f toLight = Vector3f(light.m_Position.x, light.m_Position.y, light.m_Position.z) - position;
    const float distanceSquared = SqrMagnitude(toLight);
    const float rangeSquared = light.m_Range * light.m_Range;
    // A zero range reaches nothing, and a point exactly at the light has no direction to divide
    // out.
    if (rangeSquared <= 0.0f || distanceSquared >= rangeSquared || distanceSquared <= 0.0f)
        return false;
    fromDirection = toLight / std::sqrt(distanceSquared);
    scale = SampleAttenuation(light.m_Attenuation, distanceSquared / rangeSquared);
    if (light.m_Kind == kLightSpot)
        scale *= SpotFactor(light, fromDirection);
    return scale > 0.0f;
}

// With only the first coefficient set to c, the result is c for any normal. The sum is clamped
// because a truncated series can dip below zero on the side facing away from a strong light.
float EvaluateChannel(const SphericalHarmonicsL2& sh, int channel, const Vector3f& n)
{
    const float basis[SphericalHarmonicsL2::kCoefficientsPerChannel] = {
        kEvalBasis0,
        -kEvalBasis1 * n.y,
        kEvalBasis1 * n.z,
        -kEvalBasis1 * n.x,
        kEvalBasis2 * n.x * n.y,
        -kEvalBasis2 * n.y * n.z,
        kEvalBasis3 * (n.z * n.z - 1.0f / 3.0f),
        -kEvalBasis2 * n.x * n.z,
        kEvalBasis4 * (n.x * n.x - n.y * n.y),
    };
    float sum = 0.0f;
    for (int i = 0; i < SphericalHarmonicsL2::kCoefficientsPerChannel; ++i)
        sum += sh.Get(channel, i) * basis[i];
    return std::max(sum, 0.0f);
}
} // namespace

Vector3f CubeTexelDirection(int face, int x, int y, int resolution)
{
    // Samples texel centres: at resolution 8, x = 0 gives s = -0.875. On the four side faces t is
    // negated into y, so row 0 is the top row.
    const float s = (2.0f * (float(x) + 0.5f)) / float(resolution) - 1.0f;
    const float t = (2.0f * (float(y) + 0.5f)) / float(resolution) - 1.0f;
    Vector3f d;
    switch (face)
    {
    case 0: d = Vector3f(1.0f, -t, -s); break;
    case 1: d = Vector3f(-1.0f, -t, s); break;
    case 2: d = Vector3f(s, 1.0f, t); break;
    case 3: d = Vector3f(s, -1.0f, -t); break;
    case 4: d = Vector3f(s, -t, 1.0f); break;
    default: d = Vector3f(-s, -t, -1.0f); break;
    }
    return Normalize(d);
}

// Adds to whatever sh already holds, so callers start from a cleared one; bad input leaves it
// untouched.
void ProjectEnvironment(const float* faces, int resolution, SphericalHarmonicsL2& sh)
{
    if (faces == nullptr || resolution <= 0)
        return;
    for (int face = 0; face < 6; ++face)
    {
        for (int y = 0; y < resolution; ++y)
        {
            for (int x = 0; x < resolution; ++x)
            {
                // Widening face first keeps the whole index in size_t. At resolution 8, face 1,
                // row 2, column 3 starts at float ((8 + 2) × 8 + 3) × 4 = 332.
                const float* texel = faces + ((size_t(face) * resolution + y) * resolution + x) * 4;
                const float weight = float(TexelSolidAngle(x, y, resolution)) * kRadianceToLight;
                sh.AddDirectionalLight(CubeTexelDirection(face, x, y, resolution),
                                       ColorRGBA(texel[0] * weight, texel[1] * weight, texel[2] * weight, 1.0f));
            }
        }
    }
}

float SampleAttenuation(const LightAttenuationTable& table, float x)
{
    // Written as a negated test so that NaN also lands on the first entry.
    if (!(x >= 0.0f))
        return table.m_Values[0];
    if (x >= 1.0f)
        return 0.0f;
    const float position = x * float(LightAttenuationTable::kEntryCount - 1);
    // Capped at 14 so index + 1 stays in the table even if x just under 1 rounds up to position
    // 15. For x = 0.5 the position is 7.5, halfway between entries 7 and 8.
    const int index = std::min(int(position), LightAttenuationTable::kEntryCount - 2);
    const float fraction = position - float(index);
    return table.m_Values[index] + (table.m_Values[index + 1] - table.m_Values[index]) * fraction;
}

void AddLight(const LightRecord& light, const Vector3f& position, SphericalHarmonicsL2& sh)
{
    Vector3f from;
    float scale = 0.0f;
    if (!Incoming(light, position, from, scale))
        return;
    sh.AddDirectionalLight(from, ColorRGBA(light.m_Colour.x * scale, light.m_Colour.y * scale,
                                           light.m_Colour.z * scale, 1.0f));
}

void SolveProbes(const SolveInputs& inputs, const Float4* positions, size_t count, float* coefficients)
{
    for (size_t probe = 0; probe < count; ++probe)
    {
        // A fresh copy per probe keeps one probe's lights out of the next.
        SphericalHarmonicsL2 sh = inputs.m_Environment;
        const Vector3f position(positions[probe].x, positions[probe].y, positions[probe].z);
        for (size_t i = 0; i < inputs.m_LightCount; ++i)
            AddLight(inputs.m_Lights[i], position, sh);
        float* out = coefficients + probe * kProbeCoefficientCount;
        for (int i = 0; i < kProbeCoefficientCount; ++i)
            out[i] = sh.m_Coefficients[i];
    }
}

ColorRGBA SolveTexel(const SolveInputs& inputs, const Vector3f& position, const Vector3f& normal)
{
    ColorRGBA result(EvaluateChannel(inputs.m_Environment, 0, normal), EvaluateChannel(inputs.m_Environment, 1, normal),
                     EvaluateChannel(inputs.m_Environment, 2, normal), 1.0f);
    for (size_t i = 0; i < inputs.m_LightCount; ++i)
    {
        Vector3f from;
        float scale = 0.0f;
        if (!Incoming(inputs.m_Lights[i], position, from, scale))
            continue;
        // Lights behind the surface clamp to zero instead of subtracting light.
        const float lambert = std::max(Dot(normal, from), 0.0f) * scale;
        const Float4& c = inputs.m_Lights[i].m_Colour;
        result.r += c.x * lambert;
        result.g += c.y * lambert;
        result.b += c.z * lambert;
    }
    return result;
}

void EncodeRGBM(const ColorRGBA& colour, uint8_t* texel)
{
    // The floor keeps the multiplier at 1/255 or more, so black does not divide by zero.
    const float largest = std::max({colour.r, colour.g, colour.b, 1e-6f});
    // The multiplier is rounded up so the colour channels never exceed 1.
    const float m = std::min(std::ceil(largest / kRGBMRange * 255.0f) / 255.0f, 1.0f);
    // For a largest channel of 1.01, m is 52/255 and that channel is stored as 253. Above
    // kRGBMRange m stays at 1 and the channels saturate at 255.
    const float scale = 1.0f / (m * kRGBMRange);
    const auto toByte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    texel[0] = toByte(colour.r * scale);
    texel[1] = toByte(colour.g * scale);
    texel[2] = toByte(colour.b * scale);
    texel[3] = toByte(m);
}
} // namespace Nuvra::GIKit
