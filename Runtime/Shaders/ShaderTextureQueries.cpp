/*
 * Keeps the process-wide answerer of texture questions in a service slot that starts out on a
 * stateless null implementation. Callers go through GetTextureQueries on each use, so they follow
 * whatever was installed last.
 */
#include "Runtime/Shaders/ShaderTextureQueries.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
class NullTextureQueries final : public TextureQueries
{
public:
    // Id 0 and the kTexDimNone of GetDimension form the pair that ShaderTextureProperty::Assign
    // stores without a dimension check.
    TextureID GetTextureID(const Texture&) const override { return 0; }
    TextureID GetSamplingTextureID(const Texture&) const override { return 0; }
    TextureDimension GetDimension(const Texture&) const override { return kTexDimNone; }
    int32_t GetDataWidth(const Texture&) const override { return 0; }
    int32_t GetDataHeight(const Texture&) const override { return 0; }
    int32_t GetDeviceWidth(const Texture&) const override { return 0; }
    int32_t GetDeviceHeight(const Texture&) const override { return 0; }
    // Texel sizes answer 1 although the widths and heights answer 0, so they are not derived from
    // those sizes.
    float GetTexelSizeX(const Texture&) const override { return 1.0f; }
    float GetTexelSizeY(const Texture&) const override { return 1.0f; }
    int32_t GetHDREncoding(const Texture&) const override { return 0; }
    int32_t GetColorSpace(const Texture&) const override { return 0; }
    // With no texture module only unencoded gamma textures exist.
    Vector4f GetTextureHDRDecodeValues(int32_t, int32_t) const override { return Vector4f(1.0f, 0.01f, 0.0f, 0.0f); }
    TextureID GetDefaultTextureID(TextureDimension) const override { return 0; }
};

NullTextureQueries s_NullTextureQueries;
// constinit makes the compiler reject a slot that needs run-time initialisation, so static
// initialisers in other translation units can't find it unconstructed. The slot refers to the null
// object, which therefore has to be declared first.
constinit ServiceSlot<TextureQueries> s_TextureQueries(s_NullTextureQueries);
} // namespace

const TextureQueries& GetTextureQueries()
{
    return s_TextureQueries.Get();
}

TextureQueries* SetTextureQueries(TextureQueries* queries)
{
    return s_TextureQueries.Install(queries);
}
} // namespace Nuvra
