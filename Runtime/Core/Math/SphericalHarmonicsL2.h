#pragma once
// Second-order spherical harmonics of RGB light: nine coefficients per
// colour channel, stored channel-major (red 0-8, green 9-17, blue 18-26).
// Light probes and the ambient probe accumulate lights into it.
//
//   SphericalHarmonicsL2 probe;                     // all zero
//   probe.AddAmbient(ambientColour);
//   probe.AddDirectionalLight(-lightForward, lightColour * intensity);

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"

namespace Nuvra
{
struct SphericalHarmonicsL2
{
    static constexpr const char* kTypeName = "SphericalHarmonicsL2";
    static constexpr int kCoefficientsPerChannel = 9;
    static constexpr int kChannelCount = 3;
    static constexpr int kCoefficientCount = kCoefficientsPerChannel * kChannelCount;

    float m_Coefficients[kCoefficientCount] = {};

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static constexpr const char* kNames[kCoefficientCount] = {
            "sh[ 0]", "sh[ 1]", "sh[ 2]", "sh[ 3]", "sh[ 4]", "sh[ 5]", "sh[ 6]", "sh[ 7]", "sh[ 8]",
            "sh[ 9]", "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]",
            "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]",
        };
        for (int i = 0; i < kCoefficientCount; ++i)
            transfer.Transfer(m_Coefficients[i], kNames[i]);
    }

    // channel 0 red, 1 green, 2 blue.
    float& Get(int channel, int coefficient)
    {
        return m_Coefficients[channel * kCoefficientsPerChannel + coefficient];
    }
    float Get(int channel, int coefficient) const
    {
        return m_Coefficients[channel * kCoefficientsPerChannel + coefficient];
    }

    void Clear();
    void Add(const SphericalHarmonicsL2& other);
    void AddWeighted(const SphericalHarmonicsL2& other, float weight);
    // Adds a constant light: r, g, b to the first coefficient of each channel.
    void AddAmbient(const ColorRGBA& colour);
    // Adds a directional light along the unit vector direction with the
    // given colour (alpha ignored).
    void AddDirectionalLight(const Vector3f& direction, const ColorRGBA& colour);

    bool operator==(const SphericalHarmonicsL2& other) const;
};
} // namespace Nuvra
