#pragma once
// The engine's active colour space: linear when the player settings ask for
// it and the graphics device can do sRGB, else gamma. The player-settings
// manager and the graphics capabilities live far above this library, so
// they are reached through a ColorSpaceSource that the player installs;
// until then the null source answers that no settings are loaded.
//
//   int space = GetActiveColorSpace();        // −1 before the settings load
//   int cached = GetActiveColorSpaceCached(); // the last value computed

#include <cstdint>

namespace Nuvra
{
enum ColorSpace : int32_t
{
    kUninitializedColorSpace = -1,
    kGammaColorSpace = 0,
    kLinearColorSpace = 1,
};

// What the colour space is computed from.
class ColorSpaceSource
{
public:
    virtual ~ColorSpaceSource() = default;
    // False while the player-settings manager is not loaded.
    virtual bool HasPlayerSettings() const = 0;
    // The player setting "m_ActiveColorSpace".
    virtual int32_t GetPlayerActiveColorSpace() const = 0;
    // Whether the graphics device supports sRGB reads and writes.
    virtual bool HasSRGBSupport() const = 0;
};

// Installs the source (not owned; it must outlive its use). Null puts the
// null source back. Answers the source it replaces (null for the null source).
const ColorSpaceSource* SetColorSpaceSource(const ColorSpaceSource* source);

// −1 (and the cached value left alone) while no player settings are loaded;
// otherwise the player's setting when sRGB is supported, else gamma, and the
// result is cached.
int32_t GetActiveColorSpace();
int32_t GetActiveColorSpaceCached();
} // namespace Nuvra
