/*
 * Clears the active render target, draws textured unit quads, binds surfaces and gives out HDR
 * decode vectors, keeping no state of its own between calls. ClearRenderTarget chooses between the
 * device's clear and ClearWithQuad, which draws the clear with a shader pass and puts back the
 * wireframe mode afterwards. SetRenderTargetsDirect uses up the load and store actions waiting on
 * the surfaces it binds. The two HDR functions switch over the same encoding numbers, so a new
 * encoding has to be added to both.
 */
#include "Runtime/Textures/RenderTargetClear.h"

#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr int kClearShaderPassCount = 8;
constexpr float kUnitQuadDepth = 0.1f;
constexpr float kClearQuadDepth = -100.0f;

float SRGBToLinear(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    // The curve between the straight segment and 1: an input of 0.5 gives about 0.214.
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    if (value == 1.0f)
        return 1.0f;
    // HDR inputs may exceed 1 and take a plain power. An input of 2 gives about 4.595, the
    // constant GetTextureHDRDecodeValues returns for encodings 1 and 7, so DecodeHDRIntensity
    // agrees with it at a value of 1.
    return std::pow(value, 2.2f);
}
} // namespace

void ClearRenderTarget(uint32_t clearFlags, const ColorRGBA& color, float depth, int32_t stencil)
{
    GfxDevice& device = GetGfxDevice();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const RectInt viewport = device.GetViewport();
    const bool wholeTarget = viewport.x == 0 && viewport.y == 0 &&
                             viewport.width == device.GetCurrentTargetWidth() &&
                             viewport.height == device.GetCurrentTargetHeight();
    // With a 100x100 viewport on a 200x200 target, a device whose clear ignores the viewport would
    // wipe the pixels outside it, so the quad is drawn instead. The depth and stencil values go to
    // the device's clear alone.
    if ((!caps.clearHonorsViewport && !wholeTarget) || caps.drawAllClears)
        ClearWithQuad(clearFlags, color);
    else
        device.Clear(clearFlags, color, depth, stencil);
}

void ClearWithQuad(uint32_t clearFlags, const ColorRGBA& color)
{
    Shader* shader = Shader::GetClearShader();
    if (shader == nullptr || shader->GetParsedShader() == nullptr)
        return;
    Vornish::SubShader& sub = shader->GetParsedShader()->GetActiveSubShader();
    // The pass index below is the low three bits of the flags, 0 to 7, so exactly eight passes
    // keep it in range.
    if (sub.GetPassCount() != kClearShaderPassCount)
        return;
    GfxDevice& device = GetGfxDevice();
    Shader* errorShader = Shader::GetErrorShader();
    Vornish::ApplyPass(sub.GetPass(static_cast<int>(clearFlags & 7)), 0, nullptr, GlobalShaderState::Get(),
                       errorShader != nullptr ? errorShader->GetParsedShader() : nullptr, shader);
    const bool wireframe = device.GetWireframe();
    // In wireframe the quad would fill just its edges, so the mode is off while drawing and
    // restored after.
    device.SetWireframe(false);
    {
        DeviceMatricesScope keep(device);
        SetupFullscreenOrthoProjection(false, device, -1.0f, 100.0f);
        device.ImmediateBegin(static_cast<int32_t>(kPrimitiveQuads), nullptr);
        device.ImmediateColor(color.r, color.g, color.b, color.a);
        device.ImmediateVertex(0.0f, 0.0f, kClearQuadDepth);
        device.ImmediateVertex(0.0f, 1.0f, kClearQuadDepth);
        device.ImmediateVertex(1.0f, 1.0f, kClearQuadDepth);
        device.ImmediateVertex(1.0f, 0.0f, kClearQuadDepth);
        device.ImmediateEnd();
    }
    device.SetWireframe(wireframe);
}

void DrawUnitQuad(GfxDevice& device, bool flipV, float uMax, float vMax)
{
    // The flip swaps the v of the lower and upper corners: with vMax 0.5, flipV puts 0.5 at the
    // bottom and 0 at the top.
    const float bottom = flipV ? vMax : 0.0f;
    const float top = flipV ? 0.0f : vMax;
    device.ImmediateBegin(static_cast<int32_t>(kPrimitiveQuads), nullptr);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Immediate drawing gives a vertex the current colour and texture coordinate, so these calls
    // must come before the vertex they belong to.
    device.ImmediateTexCoordAll(0.0f, bottom, 0.0f);
    device.ImmediateVertex(0.0f, 0.0f, kUnitQuadDepth);
    device.ImmediateTexCoordAll(0.0f, top, 0.0f);
    device.ImmediateVertex(0.0f, 1.0f, kUnitQuadDepth);
    device.ImmediateTexCoordAll(uMax, top, 0.0f);
    device.ImmediateVertex(1.0f, 1.0f, kUnitQuadDepth);
    device.ImmediateTexCoordAll(uMax, bottom, 0.0f);
    device.ImmediateVertex(1.0f, 0.0f, kUnitQuadDepth);
    device.ImmediateEnd();
}

void SetRenderTargetsDirect(GfxDevice& device, int32_t colorCount, const RenderSurfaceHandle* colorSurfaces,
                            RenderSurfaceHandle depthSurface, int32_t mipLevel, int32_t face, uint32_t flags)
{
    RenderTargetSetup setup;
    // The clamp keeps the loop inside the setup's fixed arrays; a negative count binds no colour
    // surface.
    setup.m_ColorCount = std::clamp(colorCount, 0, kMaxColorRenderTargets);
    for (int32_t i = 0; i < setup.m_ColorCount; ++i)
    {
        setup.m_Color[i] = colorSurfaces[i];
        TakePendingActions(colorSurfaces[i], setup.m_ColorLoadActions[i], setup.m_ColorStoreActions[i]);
    }
    setup.m_Depth = depthSurface;
    TakePendingActions(depthSurface, setup.m_DepthLoadAction, setup.m_DepthStoreAction);
    setup.m_MipLevel = mipLevel;
    setup.m_CubemapFace = face;
    setup.m_Flags = flags;
    device.SetRenderTargets(setup);
}

Vector4f GetTextureHDRDecodeValues(int32_t encoding, bool linearColorSpace)
{
    switch (encoding)
    {
    case 0:
        return Vector4f(1.0f, 0.01f, 0.0f, 0.0f);
    case 1:
    case 7:
        return linearColorSpace ? Vector4f(4.5947938f, 0.01f, 0.0f, 0.0f) : Vector4f(2.0f, 0.01f, 0.0f, 0.0f);
    case 2:
    case 5:
        return linearColorSpace ? Vector4f(34.493244f, 2.2f, 0.0f, 0.0f) : Vector4f(5.0f, 1.0f, 0.0f, 0.0f);
    case 4:
        return Vector4f(2.0f, 0.01f, -1.0f, 0.0f);
    default:
        return Vector4f(1.0f, 0.01f, 0.0f, 0.0f);
    }
}

Vector4f DecodeHDRIntensity(int32_t encoding, bool linearColorSpace, float value)
{
    // The scale already contains the value, unlike in GetTextureHDRDecodeValues. For encoding 2 in
    // gamma space a value of 0.5 gives 5 * 0.5 = 2.5. Encoding 4 and unknown encodings ignore the
    // value.
    switch (encoding)
    {
    case 0:
        return Vector4f(linearColorSpace ? SRGBToLinear(value) : value, 0.01f, 0.0f, 0.0f);
    case 1:
    case 7:
        return Vector4f(linearColorSpace ? SRGBToLinear(2.0f * value) : 2.0f * value, 0.01f, 0.0f, 0.0f);
    case 2:
    case 5:
        return linearColorSpace ? Vector4f(34.493244f * SRGBToLinear(value), 2.2f, 0.0f, 0.0f)
                                : Vector4f(5.0f * value, 1.0f, 0.0f, 0.0f);
    case 4:
        return Vector4f(2.0f, 0.01f, -1.0f, 0.0f);
    default:
        return Vector4f(1.0f, 0.01f, 0.0f, 0.0f);
    }
}
} // namespace Nuvra
