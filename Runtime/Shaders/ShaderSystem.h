#pragma once
// The shader system's part of graphics start-up and shutdown.
//
//   InitShaderDefaults();   // graphics start-up, once the device exists
//   ...
//   CleanupShaders();       // shutdown, after every object is destroyed
//
// Until the built-in resources file carries the built-in shaders, start-up
// installs an interim answerer of built-in resource requests (the error and
// clear shaders packed from their compiled-in Content texts) when nothing
// answers them yet; shutdown takes it out again.

namespace Nuvra
{
// Installs the interim built-in shaders when no built-in resource query is
// installed, then looks the error shader up so the default parsed shader
// exists before other shaders load. False (logged) when the built-in
// shaders could not be made; shaders then parse without a fallback.
bool InitShaderDefaults();
// Releases the default parsed shader, then the interim built-in shaders.
void CleanupShaders();
} // namespace Nuvra
