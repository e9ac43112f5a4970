#pragma once
// Where lights put their halo and lens-flare entries, and the scene's halo
// and flare strengths those entries take. The halo and flare managers
// install themselves here; until they do, the null entries answer that no
// entry could be made (halo id 0, flare index -1), so lights keep no
// handles.
//
//   int32_t id = GetLightHaloEntries().AddHalo();      // 0: none made
//   GetLightHaloEntries().UpdateHalo(id, position, color, layerMask, size);
//
// Main thread only.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
class LightHaloEntries
{
public:
    virtual ~LightHaloEntries() = default;
    // The new entry's id; 0 when none could be made.
    virtual int32_t AddHalo() { return 0; }
    virtual void UpdateHalo(int32_t id, const Vector3f& position, ColorRGBA32 color, uint32_t layerMask, float size) {}
    virtual void DeleteHalo(int32_t id) {}
    // The scene's halo strength.
    virtual float GetHaloStrength() const { return 0.0f; }
};

class LightFlareEntries
{
public:
    virtual ~LightFlareEntries() = default;
    // The new entry's index; -1 when none could be made.
    virtual int32_t AddFlare() { return -1; }
    virtual void UpdateFlare(int32_t handle, int32_t flareInstanceID, const Vector3f& position, bool directional,
                             const ColorRGBA& color, uint32_t layerMask, uint32_t ignoreMask, float brightness,
                             float fadeSpeed)
    {
    }
    virtual void DeleteFlare(int32_t handle) {}
    // The scene's flare strength and fade speed.
    virtual float GetFlareStrength() const { return 0.0f; }
    virtual float GetFlareFadeSpeed() const { return 0.0f; }
};

LightHaloEntries& GetLightHaloEntries();
LightHaloEntries* SetLightHaloEntries(LightHaloEntries* entries);
LightFlareEntries& GetLightFlareEntries();
LightFlareEntries* SetLightFlareEntries(LightFlareEntries* entries);
} // namespace Nuvra
