#pragma once
// The texture side of the quality settings: a quality level's texture limit
// becomes the master texture limit (textures reload when it changes) and its
// anisotropic mode the global anisotropic filtering; its upload buffer size
// sizes the ring of a load that waits for streamed pixels. Installed at graphics
// start-up, removed at shutdown.
//
//   InstallQualityTextureOptions();
//   GetQualitySettings().SetCurrentIndex(0, true);   // limit and filtering follow
//   RemoveQualityTextureOptions();

namespace Nuvra
{
void InstallQualityTextureOptions();
void RemoveQualityTextureOptions();
} // namespace Nuvra
