#pragma once
// The lighting module's forward lighting: per camera render loop the
// per-object light lists (jobs), then per drawn object its forward block,
// written into the device's built-in values and the global keywords.
// Installed at module start-up, removed at clean-up.

namespace Nuvra
{
void InstallForwardLighting();
void RemoveForwardLighting();
} // namespace Nuvra
