// Colour grading by baked curves, by a 3D lookup and by a ramp.

#include "Game/Presentation/ImageEffects/ColorCorrectionEffects.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/QualitySettings.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "ScriptingAPI/Platform/TextureFormat.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game
{
using NuvraEngine::AnimationCurve;
using NuvraEngine::Color;
using NuvraEngine::Graphics;
using NuvraEngine::Material;
using NuvraEngine::Object;
using NuvraEngine::RenderTexture;
using NuvraEngine::Texture2D;
using NuvraEngine::Texture3D;
using NuvraEngine::Vector4;

namespace
{
constexpr int32_t kRgba32 = static_cast<int32_t>(NuvraEngine::TextureFormat::RGBA32);
constexpr int32_t kClamp = 1;
// RebuildTextures writes rows 0 to 2, one per colour channel, of both four-row textures.
constexpr int32_t kCurveRows = 4;
// Compared with the active colour space in LookupColorCorrection::OnRenderImage to choose between
// the two pass numbers below.
constexpr int32_t kLinearColourSpace = 1;
constexpr int32_t kGammaPass = 0;
constexpr int32_t kLinearPass = 1;

// Nothing is cached here: every call makes a managed string and asks for its property id again.
int32_t Id(const char* name)
{
    return NuvraEngine::Shader::PropertyToID(Nuvra::Vorpex::NewString(name));
}

// The straight response: keys (0, 0) and (1, 1) with slope 1. Flat ends
// would bake an S-curve that darkens the shadows and lifts the lights of
// every frame the untouched curves grade.
AnimationCurve* IdentityCurve()
{
    // Two keys are enough for a straight line. With both slopes at 1, an input of 0.25 evaluates
    // to 0.25.
    System::ArrayOf<NuvraEngine::Keyframe>* keys = Nuvra::Vorpex::NewArray<NuvraEngine::Keyframe>(2);
    (*keys)[0] = NuvraEngine::Keyframe(0.0f, 0.0f, 1.0f, 1.0f);
    (*keys)[1] = NuvraEngine::Keyframe(1.0f, 1.0f, 1.0f, 1.0f);
    // Each call returns a new curve, so the channels never share one and editing red leaves green
    // and blue alone.
    return AnimationCurve::New(keys);
}

// A lookup texture of the curves: linear, without mip maps, clamped and
// kept out of saves.
Texture2D* CurveTexture(Texture2D* current, int32_t height)
{
    Texture2D* texture = current;
    // A null or destroyed texture is replaced, and a live one is reused. PrepareResources comes
    // through here every frame, so without this test each frame would allocate new textures.
    if (!Object::op_Implicit(texture))
        texture = Texture2D::New(CurvesColorCorrection::CurveTextureWidth, height, kRgba32, false, true);
    texture->set_hideFlags(NuvraEngine::HideFlags::DontSave);
    // Clamping keeps a lookup at the very edge, input 0 or 1, from blending with the texel at the
    // opposite end of the row.
    texture->set_wrapMode(kClamp);
    return texture;
}

// Limits a curve sample to what an RGBA32 texel can hold. A curve may overshoot between its keys
// or have keys outside the range, so a sample of 1.2 is stored as 1 and one of -0.1 as 0.
float Clamped(AnimationCurve* curve, float t)
{
    return std::clamp(curve->Evaluate(t), 0.0f, 1.0f);
}

// Repeats the value in red, green and blue, so a lookup row gives the same response whichever
// colour channel is read. For example, 0.5 becomes (0.5, 0.5, 0.5, 1).
Color Grey(float value)
{
    return Color(value, value, value, 1.0f);
}

// Copies the text into an std::string, so the result outlives the temporary conversion buffer.
// Null gives an empty string, which lets callers join the result without a test of their own.
std::string Utf8(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}
} // namespace

// --- Curves ------------------------------------------------------------------

void CurvesColorCorrection::ManagedConstructor()
{
    // The base constructor runs first, so the defaults below are laid over whatever it sets.
    ScreenEffect::ManagedConstructor();
    redCurve = IdentityCurve();
    greenCurve = IdentityCurve();
    blueCurve = IdentityCurve();
    depthEnabled = false;
    depthCurve = IdentityCurve();
    depthRedCurve = IdentityCurve();
    depthGreenCurve = IdentityCurve();
    depthBlueCurve = IdentityCurve();
    // Together with the identity curves, a factor of 1 is the neutral setting: a new component
    // starts without a grade of its own.
    saturationFactor = 1.0f;
    thirdPassEnabled = false;
    thirdPassColorA = Color(1.0f, 1.0f, 1.0f, 1.0f);
    thirdPassColorB = Color(1.0f, 1.0f, 1.0f, 1.0f);
    curvesMode = 0;
    autoUpdateTextures = true;
    // The textures hold no curves yet, so the first frame that can render has to bake them.
    texturesDirty = true;
}

// Only marks the lookups as stale. The bake itself waits for the first OnRenderImage whose
// PrepareResources succeeds.
void CurvesColorCorrection::Start()
{
    PrepareResources();
    texturesDirty = true;
}

// Runs every frame and also ahead of each bake, so it has to be cheap to repeat: existing
// materials and textures are handed back in and kept where possible. The textures are created here
// but not filled, which is the work of RebuildTextures.
bool CurvesColorCorrection::PrepareResources()
{
    // The flag passed on comes from curvesMode, while the choice of material in OnRenderImage
    // follows depthEnabled. The two are set independently.
    VerifySupport(curvesMode == 1);
    simpleMaterial = AcquireMaterial(simpleCurvesShader, simpleMaterial);
    depthMaterial = AcquireMaterial(depthCurvesShader, depthMaterial);
    thirdPassMaterial = AcquireMaterial(thirdPassShader, thirdPassMaterial);
    curvesTexture = CurveTexture(curvesTexture, kCurveRows);
    depthCurvesTexture = CurveTexture(depthCurvesTexture, kCurveRows);
    // A single row is enough, because the weight is one value per depth and not one per channel.
    depthWeightTexture = CurveTexture(depthWeightTexture, 1);
    return FinishPrepare();
}

// Bakes all seven curves into the three lookup textures. It prepares the resources itself, so
// RefreshTextures can call it outside a frame, before any texture exists. If a main colour curve
// is null, nothing is baked and the textures keep their previous texels.
void CurvesColorCorrection::RebuildTextures()
{
    PrepareResources();
    const bool curves = redCurve != nullptr && greenCurve != nullptr && blueCurve != nullptr;
    // The depth curves are the component's own from its constructor; a
    // save without them bakes the identity for them instead of failing.
    AnimationCurve* depthCurves[4] = {depthCurve, depthRedCurve, depthGreenCurve, depthBlueCurve};
    for (AnimationCurve*& curve : depthCurves)
        if (curve == nullptr)
            curve = IdentityCurve();
    if (curves)
    {
        // 255 steps span the 256 texels from input 0 to input 1, so a texel's column number is the
        // input byte it answers for.
        const float step = 1.0f / 255.0f;
        for (float t = 0.0f; t <= 1.0f; t += step)
        {
            // Turns the input back into its column: t = 0 gives column 0, and t = 0.5 gives
            // floor(127.5) = 127.
            const int32_t x = static_cast<int32_t>(std::floor(t * 255.0f));
            curvesTexture->SetPixel(x, 0, Grey(Clamped(redCurve, t)));
            curvesTexture->SetPixel(x, 1, Grey(Clamped(greenCurve, t)));
            curvesTexture->SetPixel(x, 2, Grey(Clamped(blueCurve, t)));
            // Slot 0 is depthCurve, the weight by depth. Slots 1 to 3 are the second set of red,
            // green and blue curves, in the same row order as the main texture.
            depthWeightTexture->SetPixel(x, 0, Grey(Clamped(depthCurves[0], t)));
            depthCurvesTexture->SetPixel(x, 0, Grey(Clamped(depthCurves[1], t)));
            depthCurvesTexture->SetPixel(x, 1, Grey(Clamped(depthCurves[2], t)));
            depthCurvesTexture->SetPixel(x, 2, Grey(Clamped(depthCurves[3], t)));
        }
    }
    // SetPixel changes only the CPU copy. Apply uploads it, and until then the shaders would go on
    // sampling the old texels.
    curvesTexture->Apply();
    depthCurvesTexture->Apply();
    depthWeightTexture->Apply();
}

// Bakes at once, for callers that have changed a curve after the first frame. OnRenderImage
// rebakes only while texturesDirty is set, so an edited curve shows after this call or once the
// flag is raised again.
void CurvesColorCorrection::RefreshTextures()
{
    RebuildTextures();
}

// Grades the frame in one blit, or in two when the third pass is on. The order matters: resources
// first, then the bake that fills them, then the material bindings, then the blits.
void CurvesColorCorrection::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources())
    {
        // The destination has to be written even without the effect, so the frame is copied
        // unchanged.
        Graphics::Blit(source, destination);
        return;
    }
    // Cleared only after a bake. Frames that left through the copy above keep the flag, and the
    // bake happens once the resources are ready.
    if (texturesDirty)
    {
        RebuildTextures();
        texturesDirty = false;
    }
    if (depthEnabled)
    {
        NuvraEngine::Camera* camera = GetComponent<NuvraEngine::Camera>();
        // The depth bit is added to the existing mode, so modes that other effects requested on
        // this camera stay on.
        camera->set_depthTextureMode(static_cast<NuvraEngine::DepthTextureMode>(
            static_cast<int32_t>(camera->get_depthTextureMode()) |
            static_cast<int32_t>(NuvraEngine::DepthTextureMode::Depth)));
    }
    // Without the third pass the curves write straight to the destination. With it they write to a
    // temporary texture, since the third pass must read their finished result.
    RenderTexture* target = destination;
    if (thirdPassEnabled)
        target = RenderTexture::GetTemporary(source->get_width(), source->get_height(), 0);

    // Both materials take the same colour lookup and saturation. Only the depth material also
    // receives the weight row and the second set of curves.
    Material* curves = depthEnabled ? depthMaterial : simpleMaterial;
    curves->SetTexture(Id("_RgbTex"), curvesTexture);
    if (depthEnabled)
    {
        curves->SetTexture(Id("_ZCurve"), depthWeightTexture);
        curves->SetTexture(Id("_RgbDepthTex"), depthCurvesTexture);
    }
    curves->SetFloat(Id("_Saturation"), saturationFactor);
    Graphics::Blit(source, target, curves);

    if (thirdPassEnabled)
    {
        thirdPassMaterial->SetColor(Id("_SelectColor"), thirdPassColorA);
        thirdPassMaterial->SetColor(Id("_TargetColor"), thirdPassColorB);
        Graphics::Blit(target, destination, thirdPassMaterial);
        // Released only after the blit that reads it. This stays inside the branch because
        // otherwise target is the caller's destination, which is not ours to release.
        RenderTexture::ReleaseTemporary(target);
    }
}

// --- 3D lookup -----------------------------------------------------------------

void LookupColorCorrection::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    lookupSourceName = Nuvra::Vorpex::NewString("");
}

// Missing 3D texture support leads to the warning but is not tested in the return value, so
// OnRenderImage makes that query again for itself.
bool LookupColorCorrection::PrepareResources()
{
    VerifySupport();
    lookupMaterial = AcquireMaterial(lookupShader, lookupMaterial);
    if (!supported || !NuvraEngine::SystemInfo::get_supports3DTextures())
        WarnDisabled();
    return supported;
}

// Drops the material but keeps the lookup texture, so a converted strip survives switching the
// component off and on. The null makes the next PrepareResources start without a material.
void LookupColorCorrection::OnDisable()
{
    if (Object::op_Implicit(lookupMaterial))
        Object::DestroyImmediate(lookupMaterial);
    lookupMaterial = nullptr;
}

// The component owns lookupTexture. It is destroyed here and whenever a new table replaces it, so
// a texture assigned to the public field must not be shared with other users.
void LookupColorCorrection::OnDestroy()
{
    if (Object::op_Implicit(lookupTexture))
        Object::DestroyImmediate(lookupTexture);
    lookupTexture = nullptr;
}

// Fills a 16 x 16 x 16 table in which each entry holds its own coordinates as a colour, so looking
// a colour up returns that colour.
void LookupColorCorrection::BuildIdentityTable()
{
    constexpr int32_t size = IdentitySize;
    // Dividing by size - 1 makes the last entry exactly full: index 15 gives 15/15 = 1, where
    // dividing by 16 would stop at 0.9375.
    constexpr float factor = 1.0f / static_cast<float>(size - 1);
    // 4096 entries with red running fastest, then green, then blue. Entry i = 3, j = 2, k = 1 sits
    // at 3 + 32 + 256 = 291 and holds about (0.2, 0.133, 0.067).
    System::ArrayOf<Color>* colours = Nuvra::Vorpex::NewArray<Color>(size * size * size);
    for (int32_t k = 0; k < size; ++k)
        for (int32_t j = 0; j < size; ++j)
            for (int32_t i = 0; i < size; ++i)
                (*colours)[i + size * j + size * size * k] = Color(i * factor, j * factor, k * factor, 1.0f);
    if (Object::op_Implicit(lookupTexture))
        Object::DestroyImmediate(lookupTexture);
    lookupTexture = Texture3D::New(size, size, size, kRgba32, false);
    lookupTexture->SetPixels(colours);
    lookupTexture->Apply();
    lookupSourceName = Nuvra::Vorpex::NewString("");
}

// Compares the height with the square root of the width, rounded down. A 256 x 16 strip passes,
// since the root of 256 is 16, and a 512 x 16 one fails, since the root rounds down to 22. A null
// or destroyed texture is no strip.
bool LookupColorCorrection::IsStripShape(Texture2D* strip)
{
    if (!Object::op_Implicit(strip))
        return false;
    return strip->get_height() ==
           static_cast<int32_t>(std::floor(std::sqrt(static_cast<float>(strip->get_width()))));
}

// Converts a strip of slices into the 3D lookup and records its name. Both failures return before
// the current lookup is touched, so the old grade stays in use. A missing strip also leaves the
// recorded name, while a wrong shape resets it.
void LookupColorCorrection::ImportStrip(Texture2D* strip, System::String* sourceName)
{
    if (!Object::op_Implicit(strip))
    {
        NuvraEngine::Debug::LogError(
            Nuvra::Vorpex::NewString("Couldn't convert the lookup strip: there is no texture to read."));
        return;
    }
    // The height is the side of the cube: a 256 x 16 strip gives 16 slices of 16 x 16.
    const int32_t dim = strip->get_height();
    if (!IsStripShape(strip))
    {
        const std::string line = "The texture " + Utf8(strip->get_name()) +
                                 " is not a lookup strip: its width must be its height squared.";
        NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(line.c_str()));
        lookupSourceName = Nuvra::Vorpex::NewString("");
        return;
    }
    // For a 16-high strip, i = 3, j = 2, k = 1 goes to table entry 291 and comes from column 3 +
    // 16 = 19 of row 15 - 2 = 13, which is pixel 19 + 13 * 256 = 3347.
    System::ArrayOf<Color>* strips = strip->GetPixels();
    System::ArrayOf<Color>* table = Nuvra::Vorpex::NewArray<Color>(strips->GetLength());
    // The strip holds dim slices side by side, each dim x dim, rows flipped.
    for (int32_t i = 0; i < dim; ++i)
        for (int32_t j = 0; j < dim; ++j)
            for (int32_t k = 0; k < dim; ++k)
                (*table)[i + j * dim + k * dim * dim] = (*strips)[i + k * dim + (dim - 1 - j) * dim * dim];
    if (Object::op_Implicit(lookupTexture))
        Object::DestroyImmediate(lookupTexture);
    // The new texture takes the strip's size, so a lookup need not have the identity's 16 entries
    // a side. OnRenderImage reads the size back from the texture.
    lookupTexture = Texture3D::New(dim, dim, dim, kRgba32, false);
    lookupTexture->SetPixels(table);
    lookupTexture->Apply();
    lookupSourceName = sourceName;
}

void LookupColorCorrection::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources() || !NuvraEngine::SystemInfo::get_supports3DTextures())
    {
        Graphics::Blit(source, destination);
        return;
    }
    // A destroyed lookup counts as none.
    if (!Object::op_Implicit(lookupTexture))
        BuildIdentityTable();
    // The width stands for all three sides, since both builders here make cubes.
    const float size = static_cast<float>(lookupTexture->get_width());
    // Set every frame, because the texture may have been replaced since the last one. Clamping
    // keeps full-bright colours from blending with the dark end of the table.
    lookupTexture->set_wrapMode(kClamp);
    // Scale and offset move a colour from the 0 to 1 range onto texel centres. With size 16 they
    // are 0.9375 and 0.03125, so 0 lands on 0.03125, the centre of the first texel, and 1 on
    // 0.96875, the centre of the last.
    lookupMaterial->SetFloat(Id("_Scale"), (size - 1.0f) / size);
    lookupMaterial->SetFloat(Id("_Offset"), 1.0f / (2.0f * size));
    lookupMaterial->SetTexture(Id("_ClutTex"), lookupTexture);
    // The material has a separate pass for each colour space, and any space other than linear
    // takes the gamma pass.
    const bool linear = NuvraEngine::QualitySettings::get_activeColorSpace() == kLinearColourSpace;
    Graphics::Blit(source, destination, lookupMaterial, linear ? kLinearPass : kGammaPass);
}

// --- Ramp ----------------------------------------------------------------------

void RampColorCorrection::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    // The material comes from the base class. The ramp is bound again every frame, so a texture
    // swapped at run time shows on the next one.
    Material* material = GetMaterial();
    material->SetTexture(Id("_RampTex"), rampTexture);
    Graphics::Blit(source, destination, material);
}
} // namespace Game

// The materials, baked textures and dirty flag are marked as not serialized. They are working
// state that PrepareResources and the first bake restore, while the curves, colours and shaders
// are the settings that persist.
VORPEX_BEGIN_CLASS(Game::CurvesColorCorrection, "Game", "CurvesColorCorrection", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Color Adjustments/Color Correction (Curves, Saturation)"))
    VORPEX_FIELD(redCurve, kFieldPublic)
    VORPEX_FIELD(greenCurve, kFieldPublic)
    VORPEX_FIELD(blueCurve, kFieldPublic)
    VORPEX_FIELD(depthEnabled, kFieldPublic)
    VORPEX_FIELD(depthCurve, kFieldPublic)
    VORPEX_FIELD(depthRedCurve, kFieldPublic)
    VORPEX_FIELD(depthGreenCurve, kFieldPublic)
    VORPEX_FIELD(depthBlueCurve, kFieldPublic)
    VORPEX_FIELD(saturationFactor, kFieldPublic)
    VORPEX_FIELD(thirdPassEnabled, kFieldPublic)
    VORPEX_FIELD(thirdPassColorA, kFieldPublic)
    VORPEX_FIELD(thirdPassColorB, kFieldPublic)
    VORPEX_FIELD(curvesMode, kFieldPublic)
    VORPEX_FIELD(autoUpdateTextures, kFieldPublic)
    VORPEX_FIELD(depthCurvesShader, kFieldPublic)
    VORPEX_FIELD(simpleCurvesShader, kFieldPublic)
    VORPEX_FIELD(thirdPassShader, kFieldPublic)
    VORPEX_FIELD(simpleMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(depthMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(thirdPassMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(curvesTexture, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(depthCurvesTexture, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(depthWeightTexture, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(texturesDirty, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LookupColorCorrection, "Game", "LookupColorCorrection", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Color Adjustments/Color Correction (3D Lookup Texture)"))
    VORPEX_FIELD(lookupShader, kFieldPublic)
    VORPEX_FIELD(lookupMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lookupTexture, kFieldPublic)
    VORPEX_FIELD(lookupSourceName, kFieldPublic)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RampColorCorrection, "Game", "RampColorCorrection", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Color Adjustments/Color Correction (Ramp)"))
    VORPEX_FIELD(rampTexture, kFieldPublic)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()
