#pragma once
// IGIRuntimeHooks: what the renderers and cameras need of the realtime GI
// runtime without linking the lighting library. The GI runtime publishes
// one object when its module starts and takes it out when it cleans up; a
// null answer means "no realtime GI".
//
//   if (IGIRuntimeHooks* gi = GetGIRuntimeHooks())
//       gi->UpdateEmissiveColor(renderer.GetInstanceID(), colour);
//
// Main thread only.

#include <cstdint>

namespace Nuvra
{
struct ColorRGBA;

class IGIRuntimeHooks
{
public:
    virtual ~IGIRuntimeHooks() = default;
    // An animated emissive colour (gamma space) of a renderer with a
    // realtime lightmap; false when the renderer has no GI system.
    virtual bool UpdateEmissiveColor(int32_t rendererInstanceID, const ColorRGBA& color) = 0;
    // After a camera rendered with the GI texture preview enabled.
    virtual void DrawGIPreview() = 0;
};

IGIRuntimeHooks* GetGIRuntimeHooks();
void SetGIRuntimeHooks(IGIRuntimeHooks* hooks);
} // namespace Nuvra
