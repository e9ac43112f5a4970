#pragma once
// Forward per-object lights: the split of one object's ranked lights into
// a main directional light, per-pixel lights (additive passes), up to four
// per-vertex lights and the rest folded into its spherical harmonics, with
// a smooth fade where a light crosses from one kind to the next, and the
// light constants and keywords each pass reads.
//
//   dynamic_array<uint8_t> buffer;
//   const size_t at = AssignForwardLights(buffer, pairs, count, active, node, hasOffScreen, settings);
//   const ForwardLightsBlock& block = GetForwardLightsBlock(buffer, at);
//   SetupForwardBaseLights(block, state);                 // base pass
//   for (int i = 0; i < block.m_PixelLightCount; ++i)     // one additive pass each
//       SetupLightForPass(*block.GetLights()[i], state, fade);
//
// Main thread only.

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Jobs/BlockRange.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Lighting/ObjectLightLists.h"

#include <cstdint>

namespace Nuvra
{
class GfxDevice;
class ShaderKeywordSet;
class ShaderPropertySheet;
class SharedLightData;
struct BuiltinShaderParamValues;

enum ForwardSettingsFlags : uint8_t
{
    kForwardLightmapped = 1 << 0,
    kForwardVertexLitOnly = 1 << 1,
    kForwardNoAddPass = 1 << 2,
    kForwardProbePositions = 1 << 3,
    kForwardProbeTetrahedra = 1 << 4,
};

struct ForwardLightsSettings
{
    uint8_t m_Flags = 0;
    int32_t m_PixelLightCount = 4;
    float m_AmbientSH[27] = {};
};

// Appended to the render loop's buffer once per drawn object, followed by
// the pixel lights' and then the vertex lights' ActiveLight pointers.
struct ForwardLightsBlock
{
    float m_SH[27] = {};
    const ActiveLight* m_MainLight = nullptr;
    int32_t m_PixelLightCount = 0;
    int32_t m_VertexLightCount = 0;
    float m_LastPixelLightFade = 1.0f;
    float m_LastVertexLightFade = 1.0f;

    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
};

// Where the pass's constants go: the device's built-in values, the keyword
// set the pass is chosen with, and a sheet for the light texture (may be null).
struct LightPassState
{
    BuiltinShaderParamValues& m_Values;
    ShaderKeywordSet& m_Keywords;
    ShaderPropertySheet* m_Sheet = nullptr;
};

// Appends one block for the node; answers its offset in the buffer.
size_t AssignForwardLights(dynamic_array<uint8_t>& buffer, const LightIndexImportance* lights, int32_t count,
                           const ActiveLights& active, const VisibleNode& node, bool hasOffScreenLights,
                           const ForwardLightsSettings& settings);
inline const ForwardLightsBlock& GetForwardLightsBlock(const dynamic_array<uint8_t>& buffer, size_t offset)
{
    return *reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset);
}

// Every visible node's block under one set of settings, made on jobs once
// the light lists are done; each job fills a buffer of its own.
struct ForwardLightsBlocks
{
    dynamic_array<uint8_t> m_Buffers[kMaxBlockRangeJobCount];
    // Per visible node: its job's buffer and its block's offset there.
    dynamic_array<uint8_t> m_Buffer{kMemRenderer};
    dynamic_array<size_t> m_Offset{kMemRenderer};

    const ForwardLightsBlock& Get(int32_t node) const
    {
        return GetForwardLightsBlock(m_Buffers[m_Buffer[node]], m_Offset[node]);
    }
};
// The lists must stay alive and unchanged until the fence is done.
JobFence ScheduleForwardLightsBlocks(const CullResults& results, const PerObjectLightLists& lists,
                                     const ForwardLightsSettings& settings, ForwardLightsBlocks& out,
                                     const JobFence& listsDone);

void AddLightToSH(const VisibleNode& node, const SharedLightData& light, float sh[27], float weight);

void SetupForwardBaseLights(const ForwardLightsBlock& block, LightPassState& state);
void SetupVertexLights(int32_t count, const ActiveLight* const* lights, const Matrix4x4f& view, LightPassState& state);
void SetupLightForPass(const SharedLightData& light, LightPassState& state, float multiplier);
// Every light-type keyword off.
void ClearLightKeywords(ShaderKeywordSet& keywords);
void SetLightMatrix(const SharedLightData& light, Matrix4x4f& out);
void SetLightKeywords(const SharedLightData& light, ShaderKeywordSet& keywords);
void SetLightColorAndCookie(const SharedLightData& light, LightPassState& state, float multiplier);
// Limits the device's drawing to the light's screen rectangle (x, y, width,
// height in 0..1 of the viewport), in whole pixels.
void SetLightScissorRect(const float screenRect[4], const RectInt& viewport, bool useWholeViewport,
                         GfxDevice& device);
// Puts back the scissor saved before SetLightScissorRect (none: disabled).
void RestoreScissor(bool hadScissor, const RectInt& savedRect, GfxDevice& device);
} // namespace Nuvra
