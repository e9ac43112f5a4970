// The antialiasing filters' selection, parameters and blits.

#include "Game/Presentation/ImageEffects/AntialiasingEffect.h"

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
using NuvraEngine::Graphics;
using NuvraEngine::Material;
using NuvraEngine::Object;
using NuvraEngine::RenderTexture;

namespace
{
// The filters read the frame at its own texels: anisotropic sampling is
// raised only for the mode-2 filter's diagonal taps.
constexpr int32_t kMode2Anisotropy = 4;

// Looks the id up on each call and keeps nothing, unlike the cached table of the occlusion
// effects; only the parameters of the selected mode are looked up in a frame.
int32_t Id(const char* name)
{
    return NuvraEngine::Shader::PropertyToID(Nuvra::Vorpex::NewString(name));
}
} // namespace

// Mode 1 is selected by default, and only modes 1 and 4 have numeric parameters; modes 4 and 6
// also have a switch for an alternative pass.
void AntialiasingEffect::ManagedConstructor()
{
    ScreenEffect::ManagedConstructor();
    smoothingMode = 1;
    mode4AltPass = false;
    mode4ParamA = 0.2f;
    mode4ParamB = 18.0f;
    mode1ParamA = 0.05f;
    mode1ParamB = 0.2f;
    mode1ParamC = 4.0f;
    mode6AltPass = false;
}

// Called on every frame by OnRenderImage. Materials are requested for all seven modes, not just
// the selected one, so smoothingMode can change at any time and find its material on the next
// frame. Each current material is passed in and replaced by the result.
bool AntialiasingEffect::PrepareResources()
{
    VerifySupport();
    mode2Material = MakeMaterial(mode2Shader, mode2Material);
    mode3Material = MakeMaterial(mode3Shader, mode3Material);
    mode0Material = MakeMaterial(mode0Shader, mode0Material);
    mode1Material = MakeMaterial(mode1Shader, mode1Material);
    mode4Material = MakeMaterial(mode4Shader, mode4Material);
    mode5Material = MakeMaterial(mode5Shader, mode5Material);
    mode6Material = MakeMaterial(mode6Shader, mode6Material);
    // The mode-5 filter decides whether the effect can run; one that is not
    // assigned counts as unsupported rather than failing every frame.
    if (Object::op_Implicit(mode5Shader) && mode5Shader->get_isSupported())
        return supported;
    // Disabling the component keeps the failure from repeating on later frames. The false result
    // still matters for the current one, as it makes OnRenderImage copy the frame through.
    set_enabled(false);
    supported = false;
    WarnDisabled();
    return false;
}

// Maps the mode to its material and gives null for a number outside 0 to 6, which OnRenderImage
// treats like a material that could not be made.
Material* AntialiasingEffect::ActiveModeMaterial()
{
    switch (smoothingMode)
    {
    case 0: return mode0Material;
    case 1: return mode1Material;
    case 2: return mode2Material;
    case 3: return mode3Material;
    case 4: return mode4Material;
    case 5: return mode5Material;
    case 6: return mode6Material;
    default: return nullptr;
    }
}

// Each path writes the destination, if only as a plain copy, so the image survives an unsupported
// shader or an unknown mode. The parameters are set on the material just before its blit, so edits
// to the fields show on the next frame.
void AntialiasingEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!PrepareResources())
    {
        Graphics::Blit(source, destination);
        return;
    }
    Material* material = ActiveModeMaterial();
    // Covers both an unknown mode and a selected filter without a material. The mode-5 check in
    // PrepareResources says nothing about the other shaders, so this test has to stay.
    if (!Object::op_Implicit(material))
    {
        Graphics::Blit(source, destination);
        return;
    }
    switch (smoothingMode)
    {
    case 1:
        material->SetFloat(Id("_EdgeThresholdMin"), mode1ParamA);
        material->SetFloat(Id("_EdgeThreshold"), mode1ParamB);
        material->SetFloat(Id("_EdgeSharpness"), mode1ParamC);
        Graphics::Blit(source, destination, material);
        break;
    case 2:
        // The level is a property of the source texture, not of the blit, so it must be raised
        // before the draw and put back to 0 after it, or later readers of the same texture would
        // sample it anisotropically.
        source->set_anisoLevel(kMode2Anisotropy);
        Graphics::Blit(source, destination, material);
        source->set_anisoLevel(0);
        break;
    case 4:
        // The mode-4 filter samples without anisotropy, whatever level the source arrived with;
        // mode 6 does the same.
        source->set_anisoLevel(0);
        material->SetFloat(Id("_OffsetScale"), mode4ParamA);
        material->SetFloat(Id("_BlurRadius"), mode4ParamB);
        // Pass 1 is the alternative version of the filter and pass 0 the standard one; both take
        // the two parameters set above.
        Graphics::Blit(source, destination, material, mode4AltPass ? 1 : 0);
        break;
    case 6:
    {
        source->set_anisoLevel(0);
        // Mode 6 works in two steps and needs a full-size temporary in between: pass 0 writes it
        // from the source, then pass 1, or pass 2 with the switch on, reads it and writes the
        // destination.
        RenderTexture* edges = RenderTexture::GetTemporary(source->get_width(), source->get_height(), 0);
        Graphics::Blit(source, edges, material, 0);
        Graphics::Blit(edges, destination, material, mode6AltPass ? 2 : 1);
        // Must follow the second blit, which still reads the texture.
        RenderTexture::ReleaseTemporary(edges);
        break;
    }
    // Modes 0, 3 and 5 arrive here, as their filters need no parameters and no chosen pass.
    // Unknown modes never do, because they have no material and were copied through above.
    default:
        Graphics::Blit(source, destination, material);
        break;
    }
}
} // namespace Game

// The shaders and settings are serialized, the materials are not: PrepareResources makes those
// from the shaders. A new mode needs its shader and material registered here, a line in
// PrepareResources and a case in ActiveModeMaterial.
VORPEX_BEGIN_CLASS(Game::AntialiasingEffect, "Game", "AntialiasingEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute,
                           Nuvra::Vorpex::NewString("Image Effects/Other/Antialiasing"))
    VORPEX_FIELD(smoothingMode, kFieldPublic)
    VORPEX_FIELD(mode4AltPass, kFieldPublic)
    VORPEX_FIELD(mode4ParamA, kFieldPublic)
    VORPEX_FIELD(mode4ParamB, kFieldPublic)
    VORPEX_FIELD(mode1ParamA, kFieldPublic)
    VORPEX_FIELD(mode1ParamB, kFieldPublic)
    VORPEX_FIELD(mode1ParamC, kFieldPublic)
    VORPEX_FIELD(mode6AltPass, kFieldPublic)
    VORPEX_FIELD(mode5Shader, kFieldPublic)
    VORPEX_FIELD(mode5Material, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mode6Shader, kFieldPublic)
    VORPEX_FIELD(mode6Material, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mode4Shader, kFieldPublic)
    VORPEX_FIELD(mode4Material, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mode2Shader, kFieldPublic)
    VORPEX_FIELD(mode2Material, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mode3Shader, kFieldPublic)
    VORPEX_FIELD(mode3Material, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mode0Shader, kFieldPublic)
    VORPEX_FIELD(mode0Material, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(mode1Shader, kFieldPublic)
    VORPEX_FIELD(mode1Material, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnRenderImage)
VORPEX_END_CLASS()
