#pragma once
// What property sheets ask of textures: ids, sizes, texel sizes, HDR
// encoding and colour space, the HDR decode values and the engine's default
// texture per dimension. The texture module installs the answers; until it
// does, the null queries answer what an engine without textures has: no
// ids, no sizes, the decode values of an unencoded texture in gamma space.

#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

namespace Nuvra
{
class Texture;

class TextureQueries
{
public:
    virtual ~TextureQueries() = default;
    // The device texture id.
    virtual TextureID GetTextureID(const Texture& texture) const = 0;
    // The id to sample through (a texture that keeps a second device id answers that).
    virtual TextureID GetSamplingTextureID(const Texture& texture) const = 0;
    virtual TextureDimension GetDimension(const Texture& texture) const = 0;
    virtual int32_t GetDataWidth(const Texture& texture) const = 0;
    virtual int32_t GetDataHeight(const Texture& texture) const = 0;
    virtual int32_t GetDeviceWidth(const Texture& texture) const = 0;
    virtual int32_t GetDeviceHeight(const Texture& texture) const = 0;
    virtual float GetTexelSizeX(const Texture& texture) const = 0;
    virtual float GetTexelSizeY(const Texture& texture) const = 0;
    virtual int32_t GetHDREncoding(const Texture& texture) const = 0;
    virtual int32_t GetColorSpace(const Texture& texture) const = 0;
    // The four decode values of an encoding in a colour space; (0, 0) gives (1, 0.01, 0, 0).
    virtual Vector4f GetTextureHDRDecodeValues(int32_t encoding, int32_t colorSpace) const = 0;
    virtual TextureID GetDefaultTextureID(TextureDimension dimension) const = 0;
};

const TextureQueries& GetTextureQueries();
TextureQueries* SetTextureQueries(TextureQueries* queries);
} // namespace Nuvra
