#pragma once
// The texture binding a property holds: the bound texture's id and
// dimension, and the dimension the shader declares for the property.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

namespace Nuvra
{
struct ShaderTextureProperty
{
    TextureID m_TextureID = 0;
    int32_t m_Dimension = kTexDimNone;
    int32_t m_DeclaredDimension = kTexDimAny;

    // Stores the id and dimension. When the property declares a dimension
    // other than "any" and the texture's differs, the mismatch is logged;
    // the assignment is kept either way.
    static void Assign(ShaderTextureProperty& slot, TextureID texture, int32_t dimension, int32_t propertyID);
};
} // namespace Nuvra
