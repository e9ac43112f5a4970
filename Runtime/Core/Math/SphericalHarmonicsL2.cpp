/*
 * Accumulates light into one flat array of 27 coefficients. The Add methods sum onto what is
 * already held, so order matters only for float rounding, and Clear starts the sum over.
 * Operations on a whole set walk the array directly, while the light methods reach a channel's
 * coefficients through Get.
 */
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"

namespace Nuvra
{
namespace
{
// The real L2 basis constants, the per-coefficient weights that turn a
// directional light into these coefficients, and the light's overall scale.
constexpr float kBasis0 = 0.2820948f;
constexpr float kBasis1 = 0.48860252f;
constexpr float kBasis2 = 1.0925485f;
constexpr float kBasis3 = 0.94617468f;
constexpr float kBasis4 = 0.54627424f;
constexpr float kLightWeights[SphericalHarmonicsL2::kCoefficientsPerChannel] = {
    0.2820948f,  -0.325735f, 0.325735f,   -0.325735f, 0.2731371f,
    -0.2731371f, 0.0788479f, -0.2731371f, 0.1365685f,
};
constexpr float kDirectionalLightScale = 2.956793f; // 16π/17
} // namespace

void SphericalHarmonicsL2::Clear()
{
    for (float& c : m_Coefficients)
        c = 0.0f;
}

void SphericalHarmonicsL2::Add(const SphericalHarmonicsL2& other)
{
    for (int i = 0; i < kCoefficientCount; ++i)
        m_Coefficients[i] += other.m_Coefficients[i];
}

void SphericalHarmonicsL2::AddWeighted(const SphericalHarmonicsL2& other, float weight)
{
    for (int i = 0; i < kCoefficientCount; ++i)
        m_Coefficients[i] += other.m_Coefficients[i] * weight;
}

void SphericalHarmonicsL2::AddAmbient(const ColorRGBA& colour)
{
    Get(0, 0) += colour.r;
    Get(1, 0) += colour.g;
    Get(2, 0) += colour.b;
}

void SphericalHarmonicsL2::AddDirectionalLight(const Vector3f& d, const ColorRGBA& colour)
{
    // Order and signs pair with kLightWeights entry for entry. Each negated term meets a negative
    // weight, so the signs cancel: for d = (0, 1, 0), entry 1 is -0.4886 * -0.3257, about 0.159,
    // before scale and colour. Changing a sign in one table alone would flip that term.
    const float basis[kCoefficientsPerChannel] = {
        kBasis0,
        -kBasis1 * d.y,
        kBasis1 * d.z,
        -kBasis1 * d.x,
        kBasis2 * d.x * d.y,
        -kBasis2 * d.y * d.z,
        kBasis3 * (d.z * d.z - 1.0f / 3.0f),
        -kBasis2 * d.x * d.z,
        kBasis4 * (d.x * d.x - d.y * d.y),
    };
    const float channels[kChannelCount] = {colour.r, colour.g, colour.b};
    for (int channel = 0; channel < kChannelCount; ++channel)
    {
        const float s = channels[channel] * kDirectionalLightScale;
        for (int i = 0; i < kCoefficientsPerChannel; ++i)
            Get(channel, i) += s * basis[i] * kLightWeights[i];
    }
}

bool SphericalHarmonicsL2::operator==(const SphericalHarmonicsL2& other) const
{
    // Exact float comparison: a NaN coefficient makes a set unequal even to itself.
    for (int i = 0; i < kCoefficientCount; ++i)
        if (m_Coefficients[i] != other.m_Coefficients[i])
            return false;
    return true;
}
} // namespace Nuvra
