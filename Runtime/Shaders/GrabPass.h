#pragma once
// Grab passes: applying one copies what the current camera has drawn so far
// into a temporary render texture and publishes it as a global texture
// ("_GrabTexture", or the pass's own name), so the passes after it can
// sample the picture behind them. The textures go back to the pool when the
// camera has finished.
//
//   Vornish::ApplyPass(grabPass, ...);         // grabs
//   ReleaseGrabPassTextures();                 // the camera's render is over
//
// Main thread only.

namespace Nuvra
{
class GlobalShaderState;
namespace Vornish
{
class Pass;
}

void ApplyGrabPass(const Vornish::Pass& pass, GlobalShaderState& context);
void ReleaseGrabPassTextures();
} // namespace Nuvra
