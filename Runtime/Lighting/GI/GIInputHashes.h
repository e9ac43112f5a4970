#pragma once
// The content hashes that tell realtime GI what changed between frames
// (environment lighting, materials, lights), the gathering of the lights
// that take part, the ambient colours handed to the environment, and two
// exact-class lookups of loaded objects. All hashes are incremental 128-bit
// SpookyHash V2: hashing a value into h is one call over its bytes seeded
// with h; a fresh hash starts from (0, 0).
//
//   Hash128 environment = ComputeGIEnvironmentHash();   // (0, 0): no environment
//   std::vector<Light*> lights;
//   CollectRealtimeGILights(lights, kLightmappingRealtime);

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Utilities/Hash128.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Nuvra
{
class Light;
class Material;
class MeshRenderer;
struct Matrix4x4f;

// One call of the incremental hash: data hashed into hash.
void ComputeHash128(const void* data, size_t length, Hash128& hash);

// The truncation toward zero of v × 1000 + 0.5.
int32_t QuantizeGIFloat(float value);

Hash128 ComputeGIEnvironmentHash();
Hash128 ComputeGIMaterialHash(const Material* material);
Hash128 HashQuantizedMatrix(const Matrix4x4f& matrix);
Hash128 HashQuantizedVector3(float x, float y, float z);
Hash128 ComputeGILightHash(const Light& light);

// Appends every listed light that is enabled, not stored in a file, in an
// active hierarchy and whose bake mode b has b & mask == b (area lights
// count as baked); answers how many were added.
size_t CollectRealtimeGILights(std::vector<Light*>& lights, int32_t bakeModeMask);

enum GIAmbientColor
{
    kGIAmbientSky = 0,
    kGIAmbientEquator = 1,
    kGIAmbientGround = 2,
};
// The render settings' colour times the ambient intensity (all channels);
// the linear form converts red, green and blue from gamma.
ColorRGBA GetGIAmbientColors(GIAmbientColor which);
ColorRGBA GetGIAmbientColorsLinear(GIAmbientColor which);

// Loaded objects of exactly the class, never loaded on demand.
MeshRenderer* FindMeshRendererByInstanceID(int32_t instanceID);
Light* FindLightByInstanceID(int32_t instanceID);
} // namespace Nuvra
