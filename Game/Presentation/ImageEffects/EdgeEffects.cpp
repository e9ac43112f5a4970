// Crease shading and edge detection from the camera's depth textures.

#include "Game/Presentation/ImageEffects/EdgeEffects.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Color;
using NuvraEngine::Graphics;
using NuvraEngine::RenderTexture;
using NuvraEngine::Vector4;

namespace
{
// Blur offsets are given in texels of a 512-texel reference.
constexpr float kUnit = 1.0f / 512.0f;

// Makes a managed string and looks the property up on each call, so the effects below repeat the
// lookup for every frame they draw.
int32_t Id(const char* name)
{
    return NuvraEngine::Shader::PropertyToID(Nuvra::Vorpex::NewString(name));
}
} // namespace

// --- Crease shading -------------------------------------------------------------

void CreaseShadingEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    creaseStrength = 0.5f;
    // One pass means one vertical and one horizontal blur; zero or less skips the blur, and the
    // plain half-size copy is composited.
    creaseBlurPasses = 1;
    creaseBlurStep = 1.0f;
}

bool CreaseShadingEffect::PrepareResources()
{
    VerifySupport(true);
    // The current material goes in and the result replaces it, so calling this every frame keeps
    // the three fields in step with their shaders.
    creaseBlurMaterial = AcquireMaterial(creaseBlurShader, creaseBlurMaterial);
    depthCopyMaterial = AcquireMaterial(depthCopyShader, depthCopyMaterial);
    creaseCompositeMaterial = AcquireMaterial(creaseCompositeShader, creaseCompositeMaterial);
    return FinishPrepare();
}

void CreaseShadingEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    // Preparation runs on every frame. When it fails the frame is still copied across, so the
    // destination holds a picture either way.
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    const int32_t width = source->get_width();
    const int32_t height = source->get_height();
    // The cast comes before the division: 1920 / 1080 in integers would give 1 instead of 1.778.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const int32_t offsets = Id("_BlurOffsets");

    RenderTexture* full = RenderTexture::GetTemporary(width, height, 0);
    RenderTexture* half = RenderTexture::GetTemporary(width / 2, height / 2, 0);
    // The first blit runs the depth copy material at full size; the second, without a material,
    // just scales that result down to half size.
    Graphics::Blit(source, full, depthCopyMaterial);
    Graphics::Blit(full, half);
    // Each pass blurs `half` into `vertical` and that into a new `half`. One buffer is owned
    // through `half` at the end of every pass, which is what the release after the loop counts on.
    for (int32_t pass = 0; pass < creaseBlurPasses; ++pass)
    {
        RenderTexture* vertical = RenderTexture::GetTemporary(width / 2, height / 2, 0);
        // Set before the blit that uses it, because both directions share one material and one
        // property. A step of 1 moves 1/512 of the picture's height.
        creaseBlurMaterial->SetVector(offsets, Vector4(0.0f, creaseBlurStep * kUnit, 0.0f, 0.0f));
        Graphics::Blit(half, vertical, creaseBlurMaterial);
        RenderTexture::ReleaseTemporary(half);
        half = RenderTexture::GetTemporary(width / 2, height / 2, 0);
        // Dividing by the aspect makes the sideways step as long on screen as the vertical one. At
        // 1920 x 1080 the vertical step is 1080 / 512 = 2.11 pixels, and the horizontal one is
        // 1920 / 512 / 1.778 = 2.11 pixels.
        creaseBlurMaterial->SetVector(offsets, Vector4(creaseBlurStep * kUnit / aspect, 0.0f, 0.0f, 0.0f));
        Graphics::Blit(vertical, half, creaseBlurMaterial);
        RenderTexture::ReleaseTemporary(vertical);
    }
    // The composite samples both buffers, so they can go back to the pool only after the final
    // blit.
    creaseCompositeMaterial->SetTexture(Id("_DepthFull"), full);
    creaseCompositeMaterial->SetTexture(Id("_DepthBlurred"), half);
    creaseCompositeMaterial->SetFloat(Id("_Intensity"), creaseStrength);
    Graphics::Blit(source, destination, creaseCompositeMaterial);
    RenderTexture::ReleaseTemporary(full);
    RenderTexture::ReleaseTemporary(half);
}

// --- Edge detection ---------------------------------------------------------------

void EdgeDetectEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    edgeMode = 3;
    edgeWeightX = 1.0f;
    edgeWeightY = 1.0f;
    // OnRenderImage passes edgeParamA as the threshold, edgeParamB as the exponent and edgeParamC
    // as the sample distance.
    edgeParamA = 0.2f;
    edgeParamB = 1.0f;
    edgeParamC = 1.0f;
    edgeMix = 0.0f;
    edgeMixColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Equal to the default edgeMode, so a new component does not begin with a mode change.
    lastMode = 3;
}

bool EdgeDetectEffect::PrepareResources()
{
    VerifySupport(true);
    edgeMaterial = AcquireMaterial(edgeShader, edgeMaterial);
    // A change of edgeMode while running is noticed here, on the next frame, and the camera is
    // then asked for the texture the new mode reads.
    if (edgeMode != lastMode)
        ApplyDepthMode();
    lastMode = edgeMode;
    return FinishPrepare();
}

void EdgeDetectEffect::Start()
{
    // The mode may have been set to something other than the constructor's 3. Taking it over here
    // keeps the next PrepareResources from treating it as a change; OnEnable makes its own request
    // to the camera.
    lastMode = edgeMode;
}

void EdgeDetectEffect::OnEnable()
{
    ScreenEffect::OnEnable();
    ApplyDepthMode();
}

// Adds the depth texture the mode needs to the camera's flags. It never removes one: going from
// mode 1 to mode 3 leaves DepthNormals set beside Depth.
void EdgeDetectEffect::ApplyDepthMode()
{
    using NuvraEngine::DepthTextureMode;
    int32_t wanted = 0;
    if (edgeMode == 0 || edgeMode == 1)
        wanted = static_cast<int32_t>(DepthTextureMode::DepthNormals);
    else if (edgeMode == 2 || edgeMode == 3)
        wanted = static_cast<int32_t>(DepthTextureMode::Depth);
    // Mode 4, like any value outside 0 to 3, needs no depth texture, so the camera is left as it
    // is.
    if (wanted == 0)
        return;
    NuvraEngine::Camera* camera = GetComponent<NuvraEngine::Camera>();
    // Combining with the present flags keeps whatever other effects on the same camera have
    // requested.
    camera->set_depthTextureMode(
        static_cast<DepthTextureMode>(static_cast<int32_t>(camera->get_depthTextureMode()) | wanted));
}

void EdgeDetectEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    // The y weight is sent twice, in y and w, and z is fixed at 1. Weights of 0.5 and 2 arrive as
    // (0.5, 2, 1, 2).
    edgeMaterial->SetVector(Id("_Sensitivity"), Vector4(edgeWeightX, edgeWeightY, 1.0f, edgeWeightY));
    edgeMaterial->SetFloat(Id("_BgFade"), edgeMix);
    edgeMaterial->SetFloat(Id("_SampleDistance"), edgeParamC);
    edgeMaterial->SetVector(Id("_BgColor"), Vector4(edgeMixColor.r, edgeMixColor.g, edgeMixColor.b, edgeMixColor.a));
    edgeMaterial->SetFloat(Id("_Exponent"), edgeParamB);
    edgeMaterial->SetFloat(Id("_Threshold"), edgeParamA);
    // The mode is used directly as the pass number, so the order of the shader's passes must match
    // the mode numbers in ApplyDepthMode.
    Graphics::Blit(source, destination, edgeMaterial, edgeMode);
}
} // namespace Game

// The shaders are public fields, while the materials are private and not serialized:
// PrepareResources derives them from the shaders again.
VORPEX_BEGIN_CLASS(Game::CreaseShadingEffect, "Game", "CreaseShadingEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Edge Detection/Crease Shading"))
    VORPEX_FIELD(creaseStrength, kFieldPublic)
    VORPEX_FIELD(creaseBlurPasses, kFieldPublic)
    VORPEX_FIELD(creaseBlurStep, kFieldPublic)
    VORPEX_FIELD(creaseBlurShader, kFieldPublic)
    VORPEX_FIELD(creaseBlurMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(depthCopyShader, kFieldPublic)
    VORPEX_FIELD(depthCopyMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(creaseCompositeShader, kFieldPublic)
    VORPEX_FIELD(creaseCompositeMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EdgeDetectEffect, "Game", "EdgeDetectEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Edge Detection/Edge Detection"))
    VORPEX_FIELD(edgeMode, kFieldPublic)
    VORPEX_FIELD(edgeWeightX, kFieldPublic)
    VORPEX_FIELD(edgeWeightY, kFieldPublic)
    VORPEX_FIELD(edgeParamA, kFieldPublic)
    VORPEX_FIELD(edgeParamB, kFieldPublic)
    VORPEX_FIELD(edgeParamC, kFieldPublic)
    VORPEX_FIELD(edgeMix, kFieldPublic)
    VORPEX_FIELD(edgeMixColor, kFieldPublic)
    VORPEX_FIELD(edgeShader, kFieldPublic)
    VORPEX_FIELD(edgeMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastMode, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD_EX("OnRenderImage", &Self::OnRenderImage, kMethodPublic, NuvraEngine::ImageEffectOpaque)
VORPEX_END_CLASS()
