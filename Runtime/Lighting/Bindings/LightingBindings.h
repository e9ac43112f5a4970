#pragma once
// The internal-call bindings of the lighting module: the natives of
// NuvraEngine.Light, NuvraEngine.RenderSettings, NuvraEngine.Projector and
// NuvraEngine.LightmapSettings.
//
//   InstallLightingBindings();      // before the scripting runtime starts
//
// Main thread only.

namespace Nuvra
{
// Adds the module's registrar to the bridge's list (once per process).
void InstallLightingBindings();
void RegisterLightBindings();
void RegisterRenderSettingsBindings();
void RegisterProjectorBindings();
void RegisterLightmapSettingsBindings();
} // namespace Nuvra
