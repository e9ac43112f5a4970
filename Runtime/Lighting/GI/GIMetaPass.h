#pragma once
// The albedo and emission images of a GI system, rendered on the GPU: every
// renderer of the system is drawn with its materials' Meta pass into a
// temporary target whose unit square is the system's UV space, read back,
// dilated (so charts bleed into the empty texels around them) and
// downsampled, and handed over as RGBA bytes.
//
//   dynamic_array<GIMetaRendererEntry> renderers(kMemTempAlloc);
//   renderers.push_back({instanceID, scaleOffset, Vector4f(1, 1, 0, 0)});
//   GIChartMap charts{texelMap, mapWidth, mapHeight};
//   RenderGIAlbedo(2 * w, 2 * h, renderers, rgba, 1, 1, kGIRequestAlbedo, true, &charts);

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector4.h"

#include <cstdint>

namespace Nuvra
{
class GfxDevice;
class Material;

struct GIMetaRendererEntry
{
    int32_t m_RendererInstanceID = 0;
    Vector4f m_ScaleOffset;          // into the system's UV space: x, y scale, x, y offset
    Vector4f m_Unused{1, 1, 0, 0};
};

// Request flags.
constexpr uint32_t kGIRequestAlbedo = 1;
constexpr uint32_t kGIRequestEmission = 2;

// One signed chart index per texel. A map of another size than the image
// is sampled at the matching place, so it never reads outside itself.
struct GIChartMap
{
    const int32_t* m_Indices = nullptr;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

// The index of the last pass with light mode "META" in the material's
// shader (the error shader when it has none), −1 when there is none.
int FindMetaPassIndex(const Material* material);

// Both answer false, leaving output untouched, when nothing could be
// rendered; output holds the final (downsampled) width × height × 4 bytes.
bool RenderGIAlbedo(int32_t width, int32_t height, const dynamic_array<GIMetaRendererEntry>& renderers,
                    uint8_t* output, int32_t downsampleCount, int32_t dilationCount, uint32_t requestFlags,
                    bool postProcess, const GIChartMap* charts);
bool RenderGIEmission(int32_t width, int32_t height, const dynamic_array<GIMetaRendererEntry>& renderers,
                      uint8_t* output, int32_t downsampleCount, int32_t dilationCount, uint32_t requestFlags,
                      bool postProcess, const GIChartMap* charts);

// The post-processing on its own: rgba (width × height texels) dilated
// dilationCount times, then halved downsampleCount times, into output.
void PostProcessGIImage(const uint8_t* rgba, int32_t width, int32_t height, uint8_t* output, int32_t downsampleCount,
                        int32_t dilationCount, const GIChartMap* charts);

// The unit square as the whole view: an orthographic projection of 0..1 in
// x and y (−1..1 in depth), view and world the identity.
void SetGIUnitSquareMatrices(GfxDevice& device);

// Writes the scale-offset into the device's built-in "nuvra_LightmapST" and
// "nuvra_DynamicLightmapST" vectors.
void SetGILightmapScaleOffsets(const Vector4f& scaleOffset);

// Frees the default meta-pass material (engine clean-up).
void ReleaseGIMetaPassMaterial();
} // namespace Nuvra
