/*
 * Picks the filter mode of a shadow map and borrows its texture from the temporary pool, ready to
 * be drawn into. The caller passes the chosen mode on to the acquire call and returns the texture
 * to the pool when done.
 */
#include "Runtime/Lighting/Shadows/ShadowMapTexture.h"

#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"

namespace Nuvra
{
int32_t ChooseShadowMapFilterMode(int32_t format, bool deviceAlwaysFilters, bool deviceForbidsFiltering,
                                  bool useScreenSpaceShadows, int32_t shadowType)
{
    constexpr int32_t kFormatShadowmap = 3;
    if (format != kFormatShadowmap)
        return 0;
    // Tested before the prohibition, so a device that reports both gets 1.
    if (deviceAlwaysFilters)
        return 1;
    const bool wantsFiltering = useScreenSpaceShadows || shadowType == kShadowsSoft;
    return wantsFiltering && !deviceForbidsFiltering ? 1 : 0;
}

RenderTexture* AcquireShadowMapTexture(const ShadowMapSize& size, const ShadowMapFormat& format, int32_t filterMode)
{
    if (format.format < 0)
        return nullptr;
    const uint32_t flags = format.cube ? RenderTextureTempPool::kCube : 0u;
    RenderTexture* texture =
        RenderTextureTempPool::GetTempBuffer(size.width, size.height, 1, format.format, flags, 0, 1);
    if (!texture)
        return nullptr;
    texture->SetName("Shadowmap");
    texture->SetFilterMode(filterMode);
    // A pooled texture may already exist on the device. On failure the loan must be returned here,
    // since the caller only sees null.
    if (!texture->IsCreated() && !texture->Create())
    {
        RenderTextureTempPool::ReleaseTempBuffer(texture);
        return nullptr;
    }
    return texture;
}
} // namespace Nuvra
