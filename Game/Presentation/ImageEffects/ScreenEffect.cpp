// The capability checks and material handling every camera image effect
// shares, and the single-shader base.

#include "Game/Presentation/ImageEffects/ScreenEffect.h"

#include "Platform/Vorpex/ClassRegistration.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using NuvraEngine::Material;
using NuvraEngine::Object;
using NuvraEngine::Shader;
using NuvraEngine::SystemInfo;

namespace
{
constexpr int32_t kComputeShaderLevel = 50;
constexpr float kEdgeQuadDepth = 0.1f;

// Calls ToString on the object, so it must not be given a null pointer.
std::string NameOf(Object* object)
{
    return Nuvra::Vorpex::StringToUtf8(object->ToString()).c_str();
}

void LogLine(const std::string& text)
{
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(text.c_str()));
}

void LogWarningLine(const std::string& text)
{
    NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(text.c_str()));
}

// The unsupported-shader line and the probe's line share their first two
// pieces.
constexpr const char* kShaderLineStart = "The shader ";
constexpr const char* kShaderLineMiddle = " on effect ";
constexpr const char* kMissingShaderLine = "Missing shader in ";

// A material the effect makes for itself: kept out of saves and unloads;
// null when it could not be made.
Material* NewEffectMaterial(Shader* shader)
{
    Material* made = Material::New(shader);
    made->set_hideFlags(NuvraEngine::HideFlags::DontSave);
    return Object::op_Implicit(made) ? made : nullptr;
}
} // namespace

void ScreenEffect::ManagedConstructor()
{
    ImageEffect::ManagedConstructor();
    hdrSupported = true;
    computeSupported = false;
    supported = true;
}

// The call is virtual, so a derived effect builds its materials here, ahead of the per-frame
// checks in its OnRenderImage.
void ScreenEffect::Start()
{
    PrepareResources();
}

// Forgets an earlier failure, so an effect that MarkUnsupported switched off is judged afresh once
// it is enabled again.
void ScreenEffect::OnEnable()
{
    supported = true;
}

// A fallback for effects without their own version: it runs no checks and returns the flag as it
// stands.
bool ScreenEffect::PrepareResources()
{
    LogWarningLine("PrepareResources is not overridden by " + NameOf(this) + "; the effect keeps its state.");
    return supported;
}

bool ScreenEffect::VerifySupport()
{
    return VerifySupport(false);
}

// Starts from a clean verdict on every call, which is why effects call it before acquiring
// materials. Missing image effects, render textures or required depth support fail the check; HDR
// and compute support are only recorded for later queries.
bool ScreenEffect::VerifySupport(bool needDepth)
{
    supported = true;
    hdrSupported = SystemInfo::SupportsRenderTextureFormat(NuvraEngine::RenderTextureFormat::ARGBHalf);
    // Both the shader level and the compute capability are required.
    computeSupported = SystemInfo::get_graphicsShaderLevel() >= kComputeShaderLevel &&
                       SystemInfo::get_supportsComputeShaders();
    if (!SystemInfo::get_supportsImageEffects() || !SystemInfo::get_supportsRenderTextures())
    {
        MarkUnsupported();
        return false;
    }
    if (needDepth)
    {
        if (!SystemInfo::SupportsRenderTextureFormat(NuvraEngine::RenderTextureFormat::Depth))
        {
            MarkUnsupported();
            return false;
        }
        // The camera sits on the same object; the class registration below requires one. The depth
        // bit is ORed in so that modes requested by others survive.
        NuvraEngine::Camera* camera = GetComponent<NuvraEngine::Camera>();
        const int32_t mode = static_cast<int32_t>(camera->get_depthTextureMode());
        camera->set_depthTextureMode(static_cast<NuvraEngine::DepthTextureMode>(
            mode | static_cast<int32_t>(NuvraEngine::DepthTextureMode::Depth)));
    }
    return true;
}

// The depth version runs first because it refreshes hdrSupported, which the HDR test then reads.
bool ScreenEffect::VerifySupport(bool needDepth, bool needHdr)
{
    if (!VerifySupport(needDepth))
        return false;
    if (needHdr && !hdrSupported)
    {
        set_enabled(false);
        supported = false;
        return false;
    }
    return true;
}

// Returns a material for a shader the effect cannot do without. It is cheap to call every frame,
// since a material already built from this shader is handed back; a new one is made on first use
// or after the shader has been swapped. An unsupported shader marks the whole effect as
// unsupported.
Material* ScreenEffect::AcquireMaterial(Shader* shader, Material* current)
{
    if (!Object::op_Implicit(shader))
    {
        LogLine(kMissingShaderLine + NameOf(this));
        set_enabled(false);
        return nullptr;
    }
    if (shader->get_isSupported() && Object::op_Implicit(current) &&
        Object::op_Equality(current->get_shader(), shader))
        return current;
    if (!shader->get_isSupported())
    {
        MarkUnsupported();
        LogLine(kShaderLineStart + NameOf(shader) + kShaderLineMiddle + NameOf(this) +
                " is not supported on this device.");
        return nullptr;
    }
    return NewEffectMaterial(shader);
}

// Follows AcquireMaterial but leaves the effect enabled and its flag untouched on failure, so the
// caller has to handle a null result itself.
Material* ScreenEffect::MakeMaterial(Shader* shader, Material* current)
{
    if (!Object::op_Implicit(shader))
    {
        LogLine(kMissingShaderLine + NameOf(this));
        return nullptr;
    }
    if (Object::op_Implicit(current) && Object::op_Equality(current->get_shader(), shader) &&
        shader->get_isSupported())
        return current;
    if (!shader->get_isSupported())
        return nullptr;
    return NewEffectMaterial(shader);
}

bool ScreenEffect::ProbeShader(Shader* shader)
{
    LogLine(kShaderLineStart + NameOf(shader) + kShaderLineMiddle + NameOf(this) + " was probed.");
    if (!shader->get_isSupported())
        MarkUnsupported();
    return false;
}

// Disabling the component stops its frame callbacks, while the cleared flag makes FinishPrepare
// return false in the call already under way.
void ScreenEffect::MarkUnsupported()
{
    set_enabled(false);
    supported = false;
}

void ScreenEffect::WarnDisabled()
{
    LogWarningLine("The image effect " + NameOf(this) +
                   " was switched off: this device does not support it.");
}

bool ScreenEffect::HasComputeSupport()
{
    return computeSupported;
}

// The last step of PrepareResources: turns the flag left by the checks into its result, with a
// warning on failure. OnRenderImage copies the frame through when this is false.
bool ScreenEffect::FinishPrepare()
{
    if (!supported)
        WarnDisabled();
    return supported;
}

// Draws a frame one texel wide around the target with every pass of the material. The matrix is
// restored at the end, but the destination stays the active render target.
void ScreenEffect::DrawEdgeQuads(NuvraEngine::RenderTexture* destination, Material* material)
{
    using NuvraEngine::GL;
    NuvraEngine::RenderTexture::set_active(destination);
    GL::PushMatrix();
    GL::LoadOrtho();
    // LoadOrtho maps the target to 0 to 1 on both axes, so one texel is the reciprocal of the
    // size: at 960 wide it is about 0.00104.
    const float texelX = 1.0f / static_cast<float>(destination->get_width());
    const float texelY = 1.0f / static_cast<float>(destination->get_height());
    struct Strip
    {
        float x0, y0, x1, y1;
    };
    // The strips run the full length of their sides, so each corner texel is covered twice per
    // pass.
    const Strip strips[] = {
        {0.0f, 0.0f, texelX, 1.0f},        // left
        {1.0f - texelX, 0.0f, 1.0f, 1.0f}, // right
        {0.0f, 0.0f, 1.0f, texelY},        // bottom
        {0.0f, 1.0f - texelY, 1.0f, 1.0f}, // top
    };
    for (int32_t pass = 0; pass < material->get_passCount(); ++pass)
    {
        // The pass has to be set before Begin, as it decides how the quads that follow are drawn.
        material->SetPass(pass);
        GL::Begin(GL::QUADS);
        for (const Strip& strip : strips)
        {
            // The v coordinate runs against y: 1 at a strip's lower edge and 0 at its upper one.
            GL::TexCoord2(0.0f, 1.0f);
            GL::Vertex3(strip.x0, strip.y0, kEdgeQuadDepth);
            GL::TexCoord2(1.0f, 1.0f);
            GL::Vertex3(strip.x1, strip.y0, kEdgeQuadDepth);
            GL::TexCoord2(1.0f, 0.0f);
            GL::Vertex3(strip.x1, strip.y1, kEdgeQuadDepth);
            GL::TexCoord2(0.0f, 0.0f);
            GL::Vertex3(strip.x0, strip.y1, kEdgeQuadDepth);
        }
        GL::End();
    }
    GL::PopMatrix();
}

void ShaderEffect::Start()
{
    // The order matters: the shader is tested for existence before it is asked whether it is
    // supported.
    if (!SystemInfo::get_supportsImageEffects() || !Object::op_Implicit(shader) || !shader->get_isSupported())
        set_enabled(false);
}

// The material is made on first use and kept until OnDisable destroys it. The shader must be set
// by then, as it is not checked here.
Material* ShaderEffect::GetMaterial()
{
    if (Object::op_Equality(material, nullptr))
    {
        material = Material::New(shader);
        material->set_hideFlags(NuvraEngine::HideFlags::HideAndDontSave);
    }
    return material;
}

// The material is flagged HideAndDontSave, so the engine does not unload it on its own and it has
// to be destroyed explicitly.
void ShaderEffect::OnDisable()
{
    // The field keeps the destroyed object, which compares equal to null, so
    // the next GetMaterial makes a fresh one.
    if (Object::op_Implicit(material))
        Object::DestroyImmediate(material);
}
} // namespace Game

// The three flags are not serialized because VerifySupport works them out again on the running
// device.
VORPEX_BEGIN_CLASS(Game::ScreenEffect, "Game", "ScreenEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTES(NuvraEngine::RunInEditModeAttribute)
    VORPEX_FIELD(hdrSupported, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(computeSupported, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(supported, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ShaderEffect, "Game", "ShaderEffect", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::RequiredComponentsAttribute, NuvraEngine::TypeOf<NuvraEngine::Camera>())
    VORPEX_CLASS_ATTRIBUTE(NuvraEngine::ComponentMenuPathAttribute, Nuvra::Vorpex::NewString(""))
    VORPEX_FIELD(shader, kFieldPublic)
    VORPEX_FIELD(material, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDisable)
VORPEX_END_CLASS()
