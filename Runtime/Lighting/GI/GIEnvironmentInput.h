#pragma once
// The sky light realtime GI receives: six small float faces (+X, −X, +Y,
// −Y, +Z, −Z, r × r texels each, linear RGB and 1), rendered from the
// skybox, filled from the trilight colours or flat.
//
//   ConvertEnvironmentFace(intensity, image, face, faces, resolution);

#include <cstdint>

namespace Nuvra
{
class ImageRef;
class Material;

// The skybox pass that draws face i of a material with exactly six passes.
int32_t GetSkyFacePass(int32_t face);

// An 8-bit ARGB or float ARGB image of resolution² texels into face of the
// buffer, scaled and linearised; other formats leave the face untouched.
void ConvertEnvironmentFace(float scale, const ImageRef& image, int32_t face, float* faces, int32_t resolution);

// The sky drawn into six r × r faces and converted (scale: the ambient
// intensity); false when the device cannot render.
bool RenderSkyboxEnvironment(Material& skybox, float scale, int32_t resolution, float* faces);
} // namespace Nuvra
