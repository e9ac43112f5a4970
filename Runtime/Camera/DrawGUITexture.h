#pragma once
// DrawGUITexture: draws a texture into a screen rectangle (y growing
// downwards, as GUI coordinates do), optionally as a nine-slice: borders
// given in pixels keep their size while the middle stretches. The
// immediate-mode GUI, scripts and the screen textures of the GUI layer
// draw through it or its grid helpers.
//
//   DrawGUITexture(Rectf(10, 10, 64, 32), texture, 4, 4, 4, 4, ColorRGBA32(255, 255, 255, 255), nullptr);
//
// Main thread only.

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
class Material;
class Shader;
class Texture;

// One GUI vertex: position (z = 0), packed colour, texture coordinate.
struct GUIVertex
{
    Vector3f m_Position;
    uint32_t m_Color;
    float m_U, m_V;
};
static_assert(sizeof(GUIVertex) == 24);

constexpr uint32_t kGUIGridVertices = 16;
constexpr uint32_t kGUIGridIndices = 54;
constexpr uint32_t kGUIQuadVertices = 4;
constexpr uint32_t kGUIQuadIndices = 6;

// floor(v + 0.5): halves round up on both sides of zero.
float SnapToPixel(float v);
// The 4 x 4 grid of a nine-slice: columns xs, rows ys, texture u and v per
// column and row; vertices row by row.
void BuildGUIGrid(const float xs[4], const float ys[4], const float us[4], const float vs[4], uint32_t color,
                  GUIVertex out[kGUIGridVertices]);
// The 54 indices of the grid's nine cells.
const uint16_t* GetGUIGridIndices();

// The texture scale a GUI material needs for a texture stored padded to a
// larger device size (mipShift: the mip level the texture is drawn at).
Vector2f ComputeGUITextureScale(const Texture& texture, int32_t mipShift);
// The mip level skipped for textures with mip maps (the master texture limit), else 0.
int32_t GetGUITextureMipShift(const Texture& texture);

// The full call; the short forms pass the source rectangle (0, 0, 1, 1).
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int32_t left,
                    int32_t right, int32_t top, int32_t bottom, ColorRGBA32 color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int32_t left, int32_t right, int32_t top,
                    int32_t bottom, ColorRGBA32 color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material);

// The shared GUI material on the built-in "Internal-GUITexture.shader";
// null when the shader is missing.
Material* GetGUITextureMaterial();
Shader* GetGUITextureShader();
void ReleaseGUITextureMaterial();
} // namespace Nuvra
