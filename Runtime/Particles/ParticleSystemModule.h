#pragma once
// ParticleSystemModule: the base of the seventeen modules of a particle
// system. Its one stored field is "enabled", followed by alignment to 4
// bytes; each module adds its settings, a construct with its defaults, one
// field list for the six transfer backends and, where it clamps, Validate,
// which the system runs after every transfer of the module.
//
//   template <class TransferFunction> void ForceModule::Transfer(TransferFunction& transfer)
//   {
//       TransferBase(transfer);              // "enabled", align
//       transfer.Transfer(x, "x");
//       ...
//   }

#include "Runtime/Core/Math/Vector2.h"

#include <cstdint>

namespace Nuvra
{
// Meta flag of small vector nodes ("range") in generated type trees.
inline constexpr uint32_t kMetaVectorNode = 0x200000;

// Clamps of stored settings. A NaN from a file fails every comparison, so
// these test for the accepted range and fall back to the bound otherwise.
inline float ClampSetting(float value, float low, float high)
{
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}
inline float AtLeast(float value, float low)
{
    return value >= low ? value : low;
}

// The narrowest speed range the by-speed modules accept.
inline constexpr float kMinSpeedRangeWidth = 0.001f;
// The colour and size by-speed modules lower the range's start to keep it
// open (the rotation module raises its end instead).
inline void KeepSpeedRangeOpenByStart(Vector2f& range)
{
    range.x = range.x < range.y - kMinSpeedRangeWidth ? range.x : range.y - kMinSpeedRangeWidth;
}

class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool enabledAtConstruction = false) : enabled(enabledAtConstruction) {}
    virtual ~ParticleSystemModule() = default;

    bool GetEnabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

    bool enabled;

protected:
    template <class TransferFunction> void TransferBase(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
    }
};
} // namespace Nuvra
