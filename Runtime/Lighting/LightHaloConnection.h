#pragma once
// Lights' halos drawn by the camera's halo manager: the lighting module
// installs these entries when it starts (the halo strength comes from the
// scene's render settings) and takes them back at its clean-up.

namespace Nuvra
{
void InstallLightHaloConnection();
void RemoveLightHaloConnection();
} // namespace Nuvra
