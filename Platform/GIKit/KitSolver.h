#pragma once
// The kit's solver: direct light and environment only, no bounce. A probe
// gets the environment cube projected into second-order spherical
// harmonics plus every realtime light seen from the probe's position; a
// system texel gets its albedo lit by the same terms over its normal.
//
//   SolveInputs inputs;
//   ProjectEnvironment(faces, 8, inputs.m_Environment);
//   inputs.m_Lights = lights.data(); inputs.m_LightCount = lights.size();
//   SolveProbes(inputs, positions, count, coefficients);

#include "Platform/GIKit/KitLights.h"
#include "Platform/GIKit/KitTypes.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstddef>

namespace Nuvra::GIKit
{
struct SolveInputs
{
    SphericalHarmonicsL2 m_Environment; // already projected
    const LightRecord* m_Lights = nullptr;
    size_t m_LightCount = 0;
};

// Adds the cube's radiance to sh. The faces are +X, −X, +Y, −Y, +Z, −Z,
// each resolution² texels row by row of four floats (red, green, blue, 1).
// A constant radiance c gives the first coefficient c in each channel, as
// a constant ambient light does.
void ProjectEnvironment(const float* faces, int resolution, SphericalHarmonicsL2& sh);
// Unit direction through the centre of texel (x, y) of a face.
Vector3f CubeTexelDirection(int face, int x, int y, int resolution);

// The light arriving at position from one light, as a directional light
// from where it comes (nothing when the position lies outside its reach).
void AddLight(const LightRecord& light, const Vector3f& position, SphericalHarmonicsL2& sh);

// 27 floats per probe (red, green, blue, 9 each); positions are 16 bytes
// apart.
void SolveProbes(const SolveInputs& inputs, const Float4* positions, size_t count, float* coefficients);

// Irradiance on a surface at position facing normal.
ColorRGBA SolveTexel(const SolveInputs& inputs, const Vector3f& position, const Vector3f& normal);

// The falloff of a light at squared distance over squared range x (0..1).
float SampleAttenuation(const LightAttenuationTable& table, float x);

// RGBA bytes of a colour, RGBM-encoded over kRGBMRange.
void EncodeRGBM(const ColorRGBA& colour, uint8_t* texel);
} // namespace Nuvra::GIKit
