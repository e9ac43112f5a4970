#pragma once
// Lights' halos and flares kept by the camera's halo and flare managers:
// the lighting module installs these entries when it starts (the halo and
// flare strengths, the flare fade speed and the fog flares fade with come
// from the scene's render settings) and takes them back at its clean-up.

namespace Nuvra
{
void InstallLightEffectConnection();
void RemoveLightEffectConnection();
} // namespace Nuvra
