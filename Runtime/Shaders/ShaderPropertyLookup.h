#pragma once
// Property value lookup: the value of a property id for a draw, from the
// local sheet (a material's or renderer's), then the global sheet, or, for
// a built-in id, from the device's built-in values. Each lookup reports
// where the value came from.
//
//   PropertySource source = kPropertySourceMissing;
//   float value = GetShaderFloat(&material, &global, id, source);

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

namespace Nuvra
{
class ShaderPropertySheet;

// The high 32 bits hold the source code, the low 32 the entry or built-in index.
using PropertySource = uint64_t;
enum PropertySourceCode : uint32_t
{
    kPropertySourceLocal = 0,
    kPropertySourceGlobal = 1,
    kPropertySourceBuiltin = 2,
    kPropertySourceNoProperty = 3,
    kPropertySourceMissingCode = 4,
};
constexpr PropertySource MakePropertySource(uint32_t code, int32_t index)
{
    return (uint64_t{code} << 32) | static_cast<uint32_t>(index);
}
constexpr PropertySource kPropertySourceMissing = MakePropertySource(kPropertySourceMissingCode, -1);
constexpr uint32_t GetPropertySourceCode(PropertySource source)
{
    return static_cast<uint32_t>(source >> 32);
}
constexpr int32_t GetPropertySourceIndex(PropertySource source)
{
    return static_cast<int32_t>(static_cast<uint32_t>(source));
}

struct ShaderTextureValue
{
    TextureID m_TextureID = 0;
    int32_t m_Dimension = kTexDimNone;
};

float GetShaderFloat(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int32_t id,
                     PropertySource& source);
Vector4f GetShaderVector(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int32_t id,
                         PropertySource& source);
Matrix4x4f GetShaderMatrix(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int32_t id,
                           PropertySource& source);
ShaderTextureValue GetShaderTexture(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int32_t id,
                                    int32_t dimension, PropertySource& source);
uint32_t GetShaderBuffer(const ShaderPropertySheet* local, const ShaderPropertySheet* global, int32_t id,
                         PropertySource& source);
} // namespace Nuvra
