#pragma once
// The render texture a shadow map draws into: lent by the temporary pool
// under the name "Shadowmap", filtered where the receivers compare with
// filtering, and made on the device before the casters draw. A texture the
// device cannot make goes straight back to the pool.
//
//   RenderTexture* map = AcquireShadowMapTexture(size, format, filterMode);
//   ...                                     // draw the casters, sample it
//   RenderTextureTempPool::ReleaseTempBuffer(map);

#include "Runtime/Lighting/Shadows/ShadowMapSetup.h"

namespace Nuvra
{
class RenderTexture;

// Bilinear (1) for a hardware shadow map the device always filters, or
// that screen-space shadows or a soft light need and the device allows;
// point (0) otherwise.
int32_t ChooseShadowMapFilterMode(int32_t format, bool deviceAlwaysFilters, bool deviceForbidsFiltering,
                                  bool useScreenSpaceShadows, int32_t shadowType);

// Null when the pool refuses the request or the device cannot make it.
RenderTexture* AcquireShadowMapTexture(const ShadowMapSize& size, const ShadowMapFormat& format, int32_t filterMode);
} // namespace Nuvra
