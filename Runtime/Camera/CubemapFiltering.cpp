/*
 * Cross-fades two cube maps into a third, and turns a cube map's mips into a blurred chain, by
 * drawing quads on the graphics device. Both jobs take their materials from a small cache and draw
 * through DrawCubeFace, which changes the active target and the projection, so each job restores
 * the matrices and clears the active target when done. The blur bounces between two textures: odd
 * mips land in work and even ones in source, each read from the next larger mip in the other
 * texture, so mips must be done in rising order. The last step copies the odd mips back into
 * source, or gathers the chain in work and refills source from it.
 */
#include "Runtime/Camera/CubemapFiltering.h"

#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr uint32_t kFilterMaterialHideFlags = 61;
constexpr int32_t kFilterPoint = 0;
constexpr int32_t kFilterTrilinear = 2;
constexpr int32_t kFaceCount = 6;
constexpr int32_t kLastFaceBit = 1 << 5;
// The remap's level for the 1 x 1 mip, and the highest exponent it searches.
constexpr float kSmallestMipLevel = 7.0f;
constexpr int kHighestRemapExponent = 8;

// The values index both kShaderNames and s_Materials, so the order here and the order of the names
// must match.
enum FilterShader
{
    kBlend = 0,
    kBlur = 1,
    kCopy = 2,
    kFilterShaderCount = 3,
};
constexpr const char* kShaderNames[kFilterShaderCount] = {"Hidden/CubeBlend", "Hidden/CubeBlur", "Hidden/CubeCopy"};
// Instance IDs of the materials made on first use. Main thread only.
int32_t s_Materials[kFilterShaderCount] = {};

// Corner directions d0..d3 of each face, faces in the order +X, -X, +Y, -Y, +Z, -Z.
constexpr float kFaceCorners[kFaceCount][4][3] = {
    {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}},     {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}},
    {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},     {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},
    {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}},     {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}},
};

// An id that no longer resolves to an object falls through to a new material. A shader that is not
// found caches nothing, so the next call searches again.
Material* GetFilterMaterial(FilterShader which)
{
    if (Object* cached = s_Materials[which] != 0 ? ResolveInstanceId(s_Materials[which]) : nullptr)
        return static_cast<Material*>(cached);
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kShaderNames[which]) : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateFromShader(shader, kFilterMaterialHideFlags);
    s_Materials[which] = material->GetInstanceID();
    return material;
}

int32_t Id(const char* name)
{
    return GetShaderPropertyId(name);
}

// Quads of one sequence, each a little nearer than the one before.
struct DepthSequence
{
    float m_Depth = kCubeFaceFirstDepth;
    // Answers the current depth and then steps nearer; the third quad of a sequence lies at 1 -
    // 3/65536.
    float Next()
    {
        const float depth = m_Depth;
        m_Depth -= kCubeFaceDepthStep;
        return depth;
    }
};
} // namespace

// Leaves target active and the projection changed, even when the pass cannot be set and nothing is
// drawn. Callers must restore both.
void DrawCubeFace(Material& material, RenderTexture& target, int32_t mip, int32_t face, float depth)
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(&target, mip, face);
    SetupFullscreenOrthoProjection(false, device, -1.0f, 100.0f);
    if (material.SetPass(0, GlobalShaderState::Get(), 0) == nullptr)
        return;
    const float(&corners)[4][3] = kFaceCorners[face];
    const float uvOrder[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Pairs each position with its corner: (0,0) gets d0, (0,1) d3, (1,1) d2 and (1,0) d1. On face
    // +X the direction at (0,0) is therefore (1, 1, 1) and at (0,1) it is (1, -1, 1).
    const int cornerOfVertex[4] = {0, 3, 2, 1};
    device.ImmediateBegin(kPrimitiveQuads, nullptr);
    for (int vertex = 0; vertex < 4; ++vertex)
    {
        const float* d = corners[cornerOfVertex[vertex]];
        device.ImmediateTexCoordAll(d[0], d[1], d[2]);
        device.ImmediateVertex(uvOrder[vertex][0], uvOrder[vertex][1], depth);
    }
    device.ImmediateEnd();
}

// Also answers false for a null target.
bool BlendCubemaps(Texture* a, Texture* b, RenderTexture* target, float t)
{
    Material* material = GetFilterMaterial(kBlend);
    if (material == nullptr || target == nullptr)
        return false;
    material->SetTexture(Id("_TexA"), a);
    material->SetTexture(Id("_TexB"), b);
    material->SetFloat(Id("_value"), std::clamp(t, 0.0f, 1.0f));
    DeviceMatricesScope keep(GetGfxDevice());
    // The halving width counts the mips: 128 gives mips 0 to 7. One depth serves all quads because
    // no two share a mip and face.
    for (int32_t size = target->GetWidth(), mip = 0; size > 0; size >>= 1, ++mip)
    {
        for (int32_t face = 0; face < kFaceCount; ++face)
        {
            material->SetFloat(Id("_Level"), static_cast<float>(mip));
            DrawCubeFace(*material, *target, mip, face, kCubeFaceFirstDepth);
        }
    }
    RenderTexture::SetActive(nullptr);
    return true;
}

float CubeRemapLevel(int32_t mip, int32_t size)
{
    const int32_t side = size >> mip;
    const int32_t lastMip = std::max(0, static_cast<int32_t>(std::bit_width(static_cast<uint32_t>(std::max(size, 1)))) - 1);
    float level = kSmallestMipLevel;
    if (side > 1)
    {
        // For size 128 and mip 3, r is 0.5 and v about 68.6. The largest power of two not above v
        // is 64 (exponent 6), so the level is 5 + 4.6 / 64, about 5.07.
        const double r = mip / 6.0;
        const double v = std::pow(r, 1.9) * 2.0 * size;
        level = 0.0f;
        // Small cube maps give v below 1: no exponent fits, the level stays 0.
        for (int exponent = kHighestRemapExponent; exponent >= 0; --exponent)
        {
            const double low = std::ldexp(1.0, exponent);
            if (low <= v)
            {
                level = static_cast<float>((exponent - 1) + (v - low) / (2.0 * low - low));
                break;
            }
        }
    }
    // Exponent 0 gives levels below 0, and a small cube map has fewer mips than the fixed level 7:
    // size 16 ends at mip 4.
    return std::clamp(level, 0.0f, static_cast<float>(lastMip));
}

int32_t ConvolveCubemap(RenderTexture* source, RenderTexture* work, bool workHoldsPreviousMip, int32_t faceMask,
                        int32_t firstMip, int32_t lastMip, bool final)
{
    Material* blur = GetFilterMaterial(kBlur);
    Material* copy = GetFilterMaterial(kCopy);
    if (source == nullptr || work == nullptr || blur == nullptr || copy == nullptr)
        return -1;
    GfxDevice& device = GetGfxDevice();
    source->SetFilterMode(kFilterPoint);
    work->SetFilterMode(kFilterPoint);
    DeviceMatricesScope keep(device);
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();

    const int32_t size = source->GetWidth();
    const int32_t mainTex = Id("_MainTex");
    const int32_t levelId = Id("_Level");
    DepthSequence depths;
    auto drawFaces = [&](Material& material, RenderTexture& target, int32_t mip) {
        for (int32_t face = 0; face < kFaceCount; ++face)
            if ((faceMask & (1 << face)) != 0)
                DrawCubeFace(material, target, mip, face, depths.Next());
    };
    auto copyMip = [&](RenderTexture& from, RenderTexture& to, int32_t mip, float level) {
        copy->SetTexture(mainTex, &from);
        copy->SetFloat(levelId, level);
        drawFaces(*copy, to, mip);
    };

    bool blurredSmallest = false;
    // One over the side of the mip being written: for size 128, 1/64 at mip 1 and 1/32 at mip 2.
    // The loop starts at mip 1 and doubles this in its header so that skipped mips keep it in
    // step.
    float texel = size >= 2 ? 1.0f / static_cast<float>(size >> 1) : 1.0f;
    for (int32_t mip = 1; (size >> mip) >= 1; ++mip, texel *= 2.0f)
    {
        if (mip > lastMip)
            continue;
        if (mip < firstMip)
        {
            // Resuming at an even firstMip reads the odd mip before it from work. An earlier call
            // left that mip in source, so it is copied over unless the caller says work still has
            // it.
            if (work != source && mip == firstMip - 1 && (mip & 1) != 0 && !workHoldsPreviousMip)
                copyMip(*source, *work, mip, static_cast<float>(mip));
            continue;
        }
        const bool odd = (mip & 1) != 0;
        blur->SetTexture(mainTex, odd ? source : work);
        blur->SetFloat(Id("_Texel"), texel);
        blur->SetFloat(Id("_Scale"), 1.0f);
        blur->SetFloat(Id("_Radius"), 3.0f);
        blur->SetFloat(levelId, static_cast<float>(mip - 1));
        drawFaces(*blur, odd ? *work : *source, mip);
        // Ends up true only if the last mip blurred by this call was the 1 x 1 one.
        blurredSmallest = (size >> mip) == 1;
    }

    int32_t result = 0;
    if (final && blurredSmallest)
    {
        // Gather: W takes the mips the blur left in S.
        for (int32_t mip = 0; (size >> mip) >= 1; ++mip)
            if (mip < firstMip || (mip & 1) == 0)
                copyMip(*source, *work, mip, static_cast<float>(mip));
        // Remap levels are fractional, so the lookups must blend between neighbouring mips.
        work->SetFilterMode(kFilterTrilinear);
        // Remap: each mip of S reads the blurred chain at its glossiness.
        for (int32_t mip = 1; (size >> mip) >= 1; ++mip)
            copyMip(*work, *source, mip, CubeRemapLevel(mip, size));
        // With the faces spread over several calls, the one that includes face 5 counts as the
        // finishing one.
        result = (faceMask & kLastFaceBit) != 0 ? 1 : 0;
    }
    else if (work != source && size >= 2)
    {
        // Brings this call's odd mips home from work, so that source holds the whole range for a
        // later call.
        bool lastWasSmallest = false;
        for (int32_t mip = 1; (size >> mip) >= 1; mip += 2)
        {
            if (mip < firstMip || mip > lastMip)
                continue;
            copyMip(*work, *source, mip, static_cast<float>(mip));
            lastWasSmallest = (size >> mip) == 1;
        }
        result = lastWasSmallest && (faceMask & kLastFaceBit) != 0 ? 1 : 0;
    }

    RenderTexture::SetActive(nullptr);
    // Until a call finishes the chain, source stays point filtered.
    if (result == 1)
        source->SetFilterMode(kFilterTrilinear);
    // Ends the frame only if this call began it; a frame the caller opened stays open.
    if (beganFrame)
        device.EndFrame();
    return result;
}

void ReleaseCubemapFilterMaterials()
{
    for (int32_t& id : s_Materials)
    {
        if (Object* material = id != 0 ? ResolveInstanceId(id) : nullptr)
            DestroySingleObject(material);
        // Cleared even when the id no longer resolves; a later filter call then makes a new
        // material.
        id = 0;
    }
}
} // namespace Nuvra
