/*
 * Records the size of a surface drawn elsewhere, and on destruction drops the device's entry for
 * the texture ID before the base class cleans up.
 */
#include "Runtime/Textures/LowerResBlitTexture.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"

namespace Nuvra
{
void LowerResBlitTexture::CleanupBeforeDestroy()
{
    if (m_TexID != 0)
        if (GfxDevice* device = GetRealGfxDevicePointer())
            device->UnregisterNativeTexture(m_TexID);
    NamedObject::CleanupBeforeDestroy();
}

void LowerResBlitTexture::SetSourceSize(int32_t width, int32_t height, bool flipTexelY)
{
    m_Width = width;
    m_Height = height;
    // A size of zero or less gives 1.0, which avoids dividing by zero; a width of 4 gives 0.25.
    m_TexelSizeX = width > 0 ? 1.0f / static_cast<float>(width) : 1.0f;
    m_TexelSizeY = height > 0 ? 1.0f / static_cast<float>(height) : 1.0f;
    if (flipTexelY)
        m_TexelSizeY = -m_TexelSizeY;
}
} // namespace Nuvra
