#pragma once
// What one renderer is lit with: the light probe (interpolated, a stored
// one, or the scene's ambient probe) and its lightmap keywords and
// textures. The render loops call these per renderer while they set up
// draws.
//
//   const bool probes = RendererUsesLightProbes(renderer, settings->HasLightProbeTetrahedra() &&
//                                               settings->HasLightProbePositions(), settings->HasLightProbePositions());
//   SelectRendererProbe(renderer, centre, ambient.m_Coefficients, probes, sh);
//   SetupLightmapKeywordsAndTextures(*settings, index, dynamicIndex, keywords);
//
// Main thread only.

#include "Runtime/Core/Math/SphericalHarmonicsL2.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
class BaseRenderer;
class LightmapSettings;
class ShaderKeywordSet;
class ShaderPropertySheet;

// No static or dynamic lightmap, and probes usable in the renderer's mode.
bool RendererUsesLightProbes(const BaseRenderer& renderer, bool interpolationAvailable, bool probesPresent);
// Mode 2: the stored probe at the renderer's probe index; mode 1: the
// probes interpolated at the anchor (else the bounds centre), updating the
// renderer's cell hint. False in other modes or without lightmap settings.
bool ComputeRendererProbe(BaseRenderer& renderer, const Vector3f& boundsCenter, SphericalHarmonicsL2& out);
// The renderer's probe when it uses one and it can be computed, else a copy
// of the ambient coefficients.
void SelectRendererProbe(BaseRenderer& renderer, const Vector3f& boundsCenter, const SphericalHarmonicsL2& ambient,
                         bool usesProbes, SphericalHarmonicsL2& out);
// The lightmap keywords of the renderer's indices, and its lightmap
// textures bound to the device's built-in lightmap slots.
void SetupLightmapKeywordsAndTextures(const LightmapSettings& settings, uint16_t staticIndex, uint16_t dynamicIndex,
                                      ShaderKeywordSet& keywords);
// "nuvra_Lightmap_HDR" and "nuvra_DynamicLightmap_HDR" of the sheet.
void SetLightmapDecodeValues(const LightmapSettings& settings, ShaderPropertySheet& sheet);
} // namespace Nuvra
