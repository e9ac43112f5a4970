/*
 * Copies what the current camera has drawn into temporary render textures and publishes each as a
 * global shader texture. ApplyGrabPass takes one of two paths by the pass's property id: a fresh
 * grab for an unnamed pass, or a lookup first for a named one. Both paths keep their textures in
 * file-level state between calls. ReleaseGrabPassTextures empties that state and has to run after
 * each camera's render, since a named texture left in the list would be reused, with the old
 * picture, by the next camera.
 */
#include "Runtime/Shaders/GrabPass.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/VornishShader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"

#include <utility>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int32_t kGrabDepthFormat = 2;
constexpr int32_t kGrabFilterBilinear = 1;

// Main thread only: the textures of the camera being rendered.
RenderTexture* s_SharedGrabTexture = nullptr;
// Pairs of shader property id and texture. An id being in the list means its grab has already been
// done for this camera.
std::vector<std::pair<int32_t, RenderTexture*>> s_NamedGrabTextures;

RenderTexture* NewGrabTexture(const Camera& camera, int32_t width, int32_t height)
{
    const int32_t format = camera.GetUsesHDR() ? kRTFormatDefaultHDR : kRTFormatDefault;
    RenderTexture* texture = RenderTextureTempPool::GetTempBuffer(width, height, kGrabDepthFormat, format, 0, 0, 1);
    if (texture != nullptr)
        texture->SetName("GrabPass Temp");
    return texture;
}

void Grab(const Camera& camera, RenderTexture& texture)
{
    const RectInt rect = FlipRectForRenderTarget(GetGfxDevice(), RoundRectToPixels(camera.GetPixelRect()));
    texture.GrabPixels(rect.x, rect.y, rect.width, rect.height);
}
} // namespace

void ApplyGrabPass(const Vornish::Pass& pass, GlobalShaderState& context)
{
    Camera* camera = GetCameraRenderManager().GetCurrentCamera();
    if (camera == nullptr || !HasGfxDevice())
        return;
    int32_t width = 0, height = 0;
    // An active render texture gives its full size; otherwise the camera's rectangle is rounded to
    // whole pixels, so a width of 1279.6 becomes 1280.1 and is cut to 1280.
    if (const RenderTexture* active = RenderTexture::GetActive())
    {
        width = active->GetWidth();
        height = active->GetHeight();
    }
    else
    {
        const Rectf rect = camera->GetPixelRect();
        width = static_cast<int32_t>(rect.width + 0.5f);
        height = static_cast<int32_t>(rect.height + 0.5f);
    }

    RenderTexture* texture = nullptr;
    int32_t property = pass.m_GrabTextureID;
    // A negative id means that the pass names no texture.
    if (property < 0)
    {
        // Every unnamed grab grabs again, into a texture of its own.
        RenderTextureTempPool::ReleaseTempBuffer(s_SharedGrabTexture);
        s_SharedGrabTexture = NewGrabTexture(*camera, width, height);
        texture = s_SharedGrabTexture;
        if (texture != nullptr)
            Grab(*camera, *texture);
        property = GetShaderPropertyId("_GrabTexture");
    }
    else
    {
        // A named texture is grabbed once per camera render.
        for (const auto& [id, named] : s_NamedGrabTextures)
            if (id == property)
                texture = named;
        if (texture == nullptr)
        {
            texture = NewGrabTexture(*camera, width, height);
            if (texture != nullptr)
            {
                // Only a texture that was really made is listed, so after a failed allocation the
                // next pass with this name tries again.
                s_NamedGrabTextures.emplace_back(property, texture);
                Grab(*camera, *texture);
            }
        }
    }
    if (texture == nullptr)
        return; // no texture: the pass has no effect
    // Runs for reused textures too, so each successful call binds the property in the given
    // context anew.
    texture->SetFilterMode(kGrabFilterBilinear);
    context.GetProperties().SetTextureWithScaleOffset(property, texture, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}

void ReleaseGrabPassTextures()
{
    RenderTextureTempPool::ReleaseTempBuffer(s_SharedGrabTexture);
    // Without this the next unnamed grab would release the same texture a second time.
    s_SharedGrabTexture = nullptr;
    for (const auto& [id, texture] : s_NamedGrabTextures)
        RenderTextureTempPool::ReleaseTempBuffer(texture);
    s_NamedGrabTextures.clear();
}
} // namespace Nuvra
