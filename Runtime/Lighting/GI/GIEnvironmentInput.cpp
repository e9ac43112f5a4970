/*
 * Feeds the realtime GI solver its sky light as six small linear float faces. UpdateEnvironment
 * runs the flow: it compares a hash of the environment inputs with the last one, and on a change
 * has RenderEnvironment fill the buffer and hands the result to the update manager, or clears the
 * environment there. RenderEnvironment either draws the skybox into a temporary target and reads
 * it back face by face, or fills the faces from the ambient colours. Faces that start as images
 * pass through ConvertEnvironmentFace, which also applies the scale.
 */
#include "Runtime/Lighting/GI/GIEnvironmentInput.h"

#include "Platform/GIKit/KitAllocator.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Lighting/GI/GIInputHashes.h"
#include "Runtime/Lighting/GI/HLRTManager.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/Skybox.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"
#include "Runtime/Textures/TextureFormat.h"

#include <cstring>

namespace Nuvra
{
namespace
{
constexpr int32_t kFaceCount = 6;
constexpr int32_t kFloatsPerTexel = 4;

// Faces lie one after another with no padding, four floats per texel: at resolution 4, face 2
// starts at float 2 × 4 × 4 × 4 = 128.
float* FaceTexels(float* faces, int32_t face, int32_t resolution)
{
    return faces + size_t(face) * resolution * resolution * kFloatsPerTexel;
}

void FillFace(float* faces, int32_t face, int32_t resolution, float r, float g, float b)
{
    float* texel = FaceTexels(faces, face, resolution);
    for (int32_t i = 0; i < resolution * resolution; ++i, texel += kFloatsPerTexel)
    {
        texel[0] = r;
        texel[1] = g;
        texel[2] = b;
        texel[3] = 1.0f;
    }
}

// Right, up and back axes of each face's view.
constexpr float kFaceAxes[kFaceCount][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

// The axes become the rows of the view rotation and the translation stays zero, so the sky is seen
// from the origin. The viewing direction is the negated back axis: face 0 has back −X and so looks
// along +X.
Matrix4x4f FaceView(int32_t face)
{
    Matrix4x4f view;
    view.SetIdentity();
    for (int32_t column = 0; column < 3; ++column)
        for (int32_t row = 0; row < 3; ++row)
            view.Get(row, column) = kFaceAxes[face][row][column];
    return view;
}
} // namespace

int32_t GetSkyFacePass(int32_t face)
{
    // The passes run in another order than the faces: +Z and −Z are passes 0 and 1, so face 0 (+X)
    // is pass 2.
    static constexpr int32_t kPasses[kFaceCount] = {2, 3, 4, 5, 0, 1};
    return face >= 0 && face < kFaceCount ? kPasses[face] : 0;
}

void ConvertEnvironmentFace(float scale, const ImageRef& image, int32_t face, float* faces, int32_t resolution)
{
    // Of a larger image the first resolution × resolution texels are used; a smaller one would be
    // read past its end, so the face is left alone.
    if (image.GetWidth() < resolution || image.GetHeight() < resolution)
        return;
    float* texel = FaceTexels(faces, face, resolution);
    const bool linear = GetActiveColorSpaceCached() == kLinearColorSpace;
    for (int32_t y = 0; y < resolution; ++y)
    {
        const uint8_t* row = image.GetRowPtr(y);
        for (int32_t x = 0; x < resolution; ++x, texel += kFloatsPerTexel)
        {
            if (image.GetFormat() == kTexFormatARGB32)
            {
                const uint8_t* argb = row + size_t(x) * 4;
                // Byte 0 is alpha, so colour starts at 1. The scale acts on the gamma value before
                // it is linearised: byte 51 at scale 2 feeds 2 × 51 / 255 = 0.4 into the curve.
                for (int c = 0; c < 3; ++c)
                    texel[c] = GammaToLinearSpace(scale * float(argb[1 + c]) / 255.0f);
            }
            else if (image.GetFormat() == kTexFormatARGBFloat)
            {
                float argb[4];
                std::memcpy(argb, row + size_t(x) * 16, sizeof(argb));
                // In linear colour space the texels hold linear light and go to gamma first; that
                // way the scale acts on gamma values in every branch, and an intensity means the
                // same for both formats.
                for (int c = 0; c < 3; ++c)
                    texel[c] = linear ? GammaToLinearSpace(scale * LinearToGammaSpace(argb[1 + c]))
                                      : GammaToLinearSpace(scale * argb[1 + c]);
            }
            else
            {
                return;
            }
            texel[3] = 1.0f;
        }
    }
}

bool RenderSkyboxEnvironment(Material& skybox, float scale, int32_t resolution, float* faces)
{
    if (!HasGfxDevice() || GetGfxDevice().GetRenderer() == kGfxRendererNull)
        return false;
    GfxDevice& device = GetGfxDevice();
    // Half floats keep a bright sky's range when the device can render them.
    const bool half = GetGraphicsCaps().renderTextureFormatSupported[kRTFormatARGBHalf];
    RenderTexture* target = RenderTextureTempPool::GetTempBuffer(
        resolution, resolution, 2, half ? kRTFormatARGBHalf : kRTFormatARGB32, 0, 0, 1);
    if (target == nullptr)
        return false;
    // The caller may or may not be inside a frame; only a frame begun here is ended here.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    const bool savedInvert = device.GetInvertCulling();
    // The sky sees where the sun stands but none of its light: the solver
    // adds the sun itself, so a sky shader must not paint it in as well.
    BuiltinShaderParamValues& builtins = device.GetBuiltinParamValues();
    const int lightPosIndex = FindBuiltinVector("_WorldSpaceLightPos0");
    const int lightColourIndex = FindBuiltinVector("_LightColor0");
    const Vector4f savedLightPos = lightPosIndex >= 0 ? builtins.m_Vectors[lightPosIndex] : Vector4f();
    const Vector4f savedLightColour = lightColourIndex >= 0 ? builtins.m_Vectors[lightColourIndex] : Vector4f();
    if (lightPosIndex >= 0)
        builtins.m_Vectors[lightPosIndex] = GetSkySunDirection();
    if (lightColourIndex >= 0)
        builtins.m_Vectors[lightColourIndex] = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);

    RenderTexture::SetActive(target, 0, -1, 0);
    device.SetInvertCulling(!savedInvert);
    Matrix4x4f projection;
    // Ninety degrees at aspect 1 makes the six views meet edge to edge around the origin.
    projection.SetPerspective(90.0f, 1.0f, 0.1f, 10.0f);
    device.SetProjectionMatrix(projection);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity);
    const bool sixPasses = skybox.GetPassCount() == kFaceCount;
    // The readback format follows the target's, and both choices are ones ConvertEnvironmentFace
    // accepts.
    OwnedImage image(resolution, resolution, half ? kTexFormatARGBFloat : kTexFormatARGB32);
    bool ok = true;
    // A failed readback ends the loop but not the function, so that the device state below is
    // still restored. Faces already converted stay in the buffer, which the false result marks as
    // incomplete.
    for (int32_t face = 0; face < kFaceCount && ok; ++face)
    {
        device.SetViewMatrix(FaceView(face));
        device.Clear(kGfxClearAll, ColorRGBA(0, 0, 0, 0), 1.0f, 0);
        if (sixPasses)
            DrawSkyFace(skybox, GetSkyFacePass(face));
        else
            DrawSkyMesh(skybox);
        ok = device.ReadbackImage(image, 0, 0, resolution, resolution, 0, 0);
        if (ok)
            ConvertEnvironmentFace(scale, image, face, faces, resolution);
    }
    device.SetInvertCulling(savedInvert);
    if (lightPosIndex >= 0)
        builtins.m_Vectors[lightPosIndex] = savedLightPos;
    if (lightColourIndex >= 0)
        builtins.m_Vectors[lightColourIndex] = savedLightColour;
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
    // The target stops being active before it goes back to the pool, so nothing keeps drawing into
    // a buffer the pool may hand out again.
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    RenderTextureTempPool::ReleaseTempBuffer(target);
    if (beganFrame)
        device.EndFrame();
    return ok;
}

bool EnlightenRuntimeManager::RenderEnvironment(int32_t resolution, float* buffer)
{
    const RenderSettings* settings = GetRenderSettings();
    // A failed allocation in UpdateEnvironment arrives here as a null buffer; the false result
    // makes it clear the environment.
    if (buffer == nullptr || settings == nullptr)
        return false;
    const float intensity = settings->GetAmbientIntensity();
    Material* skybox = settings->GetSkyboxMaterial();
    // Mode 0 without a skybox falls through to the flat fill at the end.
    if (settings->GetAmbientMode() == 0 && skybox != nullptr)
        return RenderSkyboxEnvironment(*skybox, intensity, resolution, buffer);
    if (settings->GetAmbientMode() == 1)
    {
        // Trilight: sky above, ground below, the equator around.
        OwnedImage image(resolution, resolution, kTexFormatARGB32);
        for (int32_t face = 0; face < kFaceCount; ++face)
        {
            const GIAmbientColor which = face == 2 ? kGIAmbientSky : face == 3 ? kGIAmbientGround : kGIAmbientEquator;
            const ColorRGBA colour = GetGIAmbientColors(which);
            const ColorRGBA32 bytes = ColorRGBA32::FromFloats(colour.r, colour.g, colour.b, colour.a);
            for (int32_t y = 0; y < resolution; ++y)
            {
                uint8_t* texel = image.GetRowPtr(y);
                for (int32_t x = 0; x < resolution; ++x, texel += 4)
                {
                    texel[0] = bytes.a;
                    texel[1] = bytes.r;
                    texel[2] = bytes.g;
                    texel[3] = bytes.b;
                }
            }
            // The colours already contain the ambient intensity, so the scale is 1.
            ConvertEnvironmentFace(1.0f, image, face, buffer, resolution);
        }
        return true;
    }
    // This colour is already linear, so it is written as floats directly, without the 8-bit step
    // of the trilight faces.
    const ColorRGBA flat = GetGIAmbientColorsLinear(kGIAmbientSky);
    for (int32_t face = 0; face < kFaceCount; ++face)
        FillFace(buffer, face, resolution, flat.r, flat.g, flat.b);
    return true;
}

void EnlightenRuntimeManager::UpdateEnvironment()
{
    const GISettings& gi = GetGISettings();
    // The zero hash stands for no environment: realtime environment off, or no positive ambient
    // intensity.
    const Hash128 hash = gi.UsesRealtimeEnvironment() ? ComputeGIEnvironmentHash() : Hash128{};
    if (hash == m_LastEnvironmentHash || m_UpdateManager == nullptr)
        return;
    const GIKit::Guid environment{m_EnvironmentGuid.m_Low, m_EnvironmentGuid.m_High};
    if (!(hash == Hash128{}))
    {
        const int32_t r = kEnvironmentResolution;
        // 6 faces × 4 floats × 4 bytes make 96 bytes for each of the r × r texels.
        const int32_t size = r * r * 96;
        if (size != m_EnvironmentBufferSize)
        {
            GIKit::Free(m_EnvironmentBuffer, "GI environment");
            m_EnvironmentBuffer = static_cast<float*>(GIKit::Allocate(size_t(size), 16, "GI environment"));
            // A failed allocation records size 0, so the next change tries to allocate again.
            m_EnvironmentBufferSize = m_EnvironmentBuffer != nullptr ? size : 0;
        }
        if (RenderEnvironment(r, m_EnvironmentBuffer))
            m_UpdateManager->UpdateEnvironment(environment, r, m_EnvironmentBuffer);
        else
            m_UpdateManager->ClearEnvironment(environment);
    }
    else
    {
        m_UpdateManager->ClearEnvironment(environment);
    }
    m_UpdateManager->EnvironmentChanged();
    // Recorded only once the update manager has been told; the early return above leaves the old
    // hash, so a change seen while there is no manager is not lost.
    m_LastEnvironmentHash = hash;
}
} // namespace Nuvra
