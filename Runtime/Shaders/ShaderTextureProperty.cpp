/*
 * Stores a texture id and dimension in a property slot and logs an error when that dimension
 * conflicts with the declared one.
 */
#include "Runtime/Shaders/ShaderTextureProperty.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"

namespace Nuvra
{
namespace
{
const char* DimensionName(int32_t dimension)
{
    static const char* const kNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    // The dimension value indexes kNames directly, so the table must follow the enum's order up to
    // kTexDimAny.
    return dimension >= 0 && dimension <= kTexDimAny ? kNames[dimension] : "NONE";
}
} // namespace

void ShaderTextureProperty::Assign(ShaderTextureProperty& slot, TextureID texture, int32_t dimension,
                                   int32_t propertyID)
{
    slot.m_TextureID = texture;
    slot.m_Dimension = dimension;
    // Id 0 with no dimension empties the slot, which is not a mismatch whatever dimension the
    // property declares.
    if (texture == 0 && dimension == kTexDimNone)
        return;
    // Assigning a cubemap to a slot declared 2D gets here with the cubemap already stored, so the
    // message reports the conflict without undoing it.
    if (slot.m_DeclaredDimension != kTexDimAny && slot.m_DeclaredDimension != dimension)
    {
        const EngineString message =
            FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                         DimensionName(dimension), DimensionName(slot.m_DeclaredDimension),
                         GetShaderPropertyName(propertyID));
        LogMessage(message.c_str(), 0, "", 0, kLogModeError, 0, 0, 0);
    }
}
} // namespace Nuvra
