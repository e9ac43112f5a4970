/*
 * Turns short fragment bodies into shaders and materials, and hooks them into a camera as image
 * filters. Build packs a shader for each entry of kEffects and keeps the instance IDs in
 * m_Objects; AddTo makes an owner object for each filter and records its material in
 * s_MaterialOfOwner. When the camera runs its chain, RunEffect gets only the owner and finds the
 * material through that map. Teardown goes the other way: filters leave the cameras, then the
 * owners go, then the materials and shaders.
 */
#include "Tools/RenderDemo/DemoImageFilters.h"

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPacker.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"

#include <cmath>
#include <map>
#include <utility>

namespace Nuvra
{
namespace
{
// Shared by every effect: the quad's position and its texture coordinates.
const char* const kVertexGLES = R"(#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
varying highp vec2 xlv_TEXCOORD0;
)";
// The #version line has to come first in the source, so the literal starts with it directly. The
// defines at the end map the older names onto this language level, which lets one fragment body
// compile under both. As in the text above, the FRAGMENT block is left open, and PackEffect closes
// it after adding the body.
const char* const kVertexGLES3 = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 vs_TEXCOORD0;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vs_TEXCOORD0 = in_TEXCOORD0.xy;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _MainTex;
uniform highp vec4 _MainTex_TexelSize;
in highp vec2 vs_TEXCOORD0;
layout(location = 0) out mediump vec4 out_Color;
#define xlv_TEXCOORD0 vs_TEXCOORD0
#define texture2D texture
#define gl_FragColor out_Color
)";

// Each fragment body, written once for both language levels.
struct EffectSource
{
    const char* m_Name;
    // One body for each pass, in drawing order; the number of entries becomes the material's pass
    // count, which RunEffect tests.
    std::vector<const char*> m_PassBodies;
};
// Indexed by DemoImageFilters::Effect, so the order must match the enum. The blur splits a 3 x 3
// box into two passes: each averages a texel with its two neighbours along one axis, so after
// both, nine texels weigh 1/9 each at the cost of six reads instead of nine.
const EffectSource kEffects[DemoImageFilters::kEffectCount] = {
    {"Demo/Invert", {"gl_FragColor = vec4(1.0 - texture2D(_MainTex, xlv_TEXCOORD0).rgb, 1.0);"}},
    {"Demo/Grey",
     {"float g = dot(texture2D(_MainTex, xlv_TEXCOORD0).rgb, vec3(0.299, 0.587, 0.114));"
      " gl_FragColor = vec4(g, g, g, 1.0);"}},
    {"Demo/Blur",
     {"vec2 d = vec2(_MainTex_TexelSize.x, 0.0);"
      " gl_FragColor = (texture2D(_MainTex, xlv_TEXCOORD0 - d) + texture2D(_MainTex, xlv_TEXCOORD0)"
      " + texture2D(_MainTex, xlv_TEXCOORD0 + d)) / 3.0;",
      "vec2 d = vec2(0.0, _MainTex_TexelSize.y);"
      " gl_FragColor = (texture2D(_MainTex, xlv_TEXCOORD0 - d) + texture2D(_MainTex, xlv_TEXCOORD0)"
      " + texture2D(_MainTex, xlv_TEXCOORD0 + d)) / 3.0;"}},
};

// Which effect each owner's filter draws. Main thread only.
std::map<int32_t, Material*> s_MaterialOfOwner;

// Builds the shader text and its program sources side by side, then packs them. The shader is
// produced only after packing succeeds, so on failure the output pointer is left alone and there
// is no object to clean up.
bool PackEffect(const EffectSource& effect, Shader*& shader, std::string& error)
{
    std::map<std::string, std::string> sources;
    std::string text = std::string("Shader \"") + effect.m_Name +
                       "\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" {} } SubShader {";
    for (size_t pass = 0; pass < effect.m_PassBodies.size(); ++pass)
    {
        const std::string body = std::string("void main() { ") + effect.m_PassBodies[pass] + " }\n#endif\n";
        // These names tie the two together: pass 0 stores its source under "p0.gles.glsl" and the
        // text asks for the same name in $PROGRAM. The vertex and fragment programs name one
        // source, whose VERTEX and FRAGMENT blocks separate them.
        const std::string gles = "p" + std::to_string(pass) + ".gles.glsl";
        const std::string gles3 = "p" + std::to_string(pass) + ".gles3.glsl";
        sources[gles] = kVertexGLES + body;
        sources[gles3] = kVertexGLES3 + body;
        text += " Pass { ZTest Always Cull Off ZWrite Off"
                " Program \"vp\" { SubProgram \"gles \" { $PROGRAM(gles, " + gles + ") }"
                " SubProgram \"gles3 \" { $PROGRAM(gles3, " + gles3 + ") } }"
                " Program \"fp\" { SubProgram \"gles \" { $PROGRAM(gles, " + gles + ") }"
                " SubProgram \"gles3 \" { $PROGRAM(gles3, " + gles3 + ") } } }";
    }
    text += " } Fallback Off }";
    ShaderPacker::PackedShader packed;
    if (!ShaderPacker::PackShader(text, sources, packed, error))
        return false;
    shader = static_cast<Shader*>(ProduceObject(ClassIDs::Shader, 0, kMemBaseObject, kCreateObjectDefault));
    shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                              packed.m_DecompressedSize);
    shader->SetScriptText(packed.m_Text.c_str());
    return true;
}

// Called by the camera with the owner given to AddImageFilter. Effects with one pass go straight
// to the destination; the blur takes the longer path because its second pass has to read the
// finished result of its first.
void RunEffect(Behaviour& owner, RenderTexture* source, RenderTexture* destination)
{
    auto found = s_MaterialOfOwner.find(owner.GetInstanceID());
    if (found == s_MaterialOfOwner.end())
        return;
    Material* material = found->second;
    if (material->GetPassCount() == 1)
    {
        Blit(source, destination, material, 0, true, -1, Vector2f(1, 1), Vector2f(0, 0));
        return;
    }
    // The blur: across into a texture of its own, then down into the destination.
    const int32_t width = source != nullptr ? source->GetWidth() : -1;
    const int32_t height = source != nullptr ? source->GetHeight() : -1;
    RenderTexture* across = RenderTextureTempPool::GetTempBuffer(width, height, kDepthFormatNone, kRTFormatDefault, 0,
                                                                 0, 1);
    if (across == nullptr)
        return;
    Blit(source, across, material, 0, true, -1, Vector2f(1, 1), Vector2f(0, 0));
    Blit(across, destination, material, 1, true, -1, Vector2f(1, 1), Vector2f(0, 0));
    // Handed back to the pool only after the second pass has read it.
    RenderTextureTempPool::ReleaseTempBuffer(across);
}
} // namespace

bool DemoImageFilters::Build(std::string& error)
{
    Destroy();
    for (const EffectSource& effect : kEffects)
    {
        Shader* shader = nullptr;
        if (!PackEffect(effect, shader, error))
        {
            error = std::string(effect.m_Name) + ": " + error;
            return false;
        }
        // Each effect adds its shader and then its material, and GetMaterial counts on that order.
        // IDs are stored as soon as the objects exist, so a later effect that fails to pack leaves
        // nothing unrecorded for Destroy.
        m_Objects.push_back(shader->GetInstanceID());
        Material* material = Material::CreateFromShader(shader, 0);
        m_Objects.push_back(material->GetInstanceID());
    }
    return true;
}

Material* DemoImageFilters::GetMaterial(Effect effect) const
{
    // Shader and material alternate in m_Objects, so the materials sit at odd places: kInvert at
    // 1, kGrey at 3, kBlur at 5. The bounds check covers an effect that has not been built.
    const size_t at = static_cast<size_t>(effect) * 2 + 1;
    return at < m_Objects.size() ? static_cast<Material*>(ResolveInstanceId(m_Objects[at])) : nullptr;
}

// Build must have succeeded first, since RunEffect uses the material recorded here as it stands.
// Giving the same effect twice works as two filters, because each has an owner and a map entry of
// its own.
void DemoImageFilters::AddTo(Camera& camera, std::initializer_list<Effect> effects)
{
    for (Effect effect : effects)
    {
        // The owner: a behaviour on a game object of its own that never renders.
        GameObject* holder = CreateGameObject(kEffects[effect].m_Name, "Transform", "Camera", nullptr);
        m_GameObjects.push_back(holder->GetInstanceID());
        Camera* owner = holder->QueryComponent<Camera>();
        owner->SetEnabled(false);
        Material* material = GetMaterial(effect);
        s_MaterialOfOwner[owner->GetInstanceID()] = material;
        camera.AddImageFilter(ImageFilter{owner, &RunEffect, false, false});
        m_Filtered.emplace_back(camera.GetInstanceID(), owner->GetInstanceID());
    }
}

void DemoImageFilters::RemoveFilters()
{
    // The cameras forget the filters before their owners go.
    for (const auto& [cameraID, ownerID] : m_Filtered)
    {
        // Both are looked up again by ID, so a camera or owner destroyed in the meantime is passed
        // over.
        auto* camera = dynamic_cast<Camera*>(ResolveInstanceId(cameraID));
        auto* owner = dynamic_cast<Behaviour*>(ResolveInstanceId(ownerID));
        if (camera != nullptr && owner != nullptr)
            camera->RemoveImageFilter(owner, &RunEffect);
    }
    m_Filtered.clear();
    for (int32_t id : m_GameObjects)
    {
        if (auto* holder = static_cast<GameObject*>(ResolveInstanceId(id)))
        {
            // The map entry is erased while the holder still exists, because its key is read from
            // the holder's camera component.
            s_MaterialOfOwner.erase(holder->QueryComponent<Camera>()->GetInstanceID());
            DestroyGameObjectHierarchy(*holder);
        }
    }
    m_GameObjects.clear();
}

void DemoImageFilters::Destroy()
{
    RemoveFilters();
    // Reverse order destroys each material before the shader it was made from.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        if (Object* object = ResolveInstanceId(*it))
            DestroySingleObject(object);
    m_Objects.clear();
}

// The 8-bit counterpart of the invert body: 40 becomes 215, and applying it twice gives the first
// value back.
void InvertPixel(uint8_t rgb[3])
{
    for (int c = 0; c < 3; ++c)
        rgb[c] = static_cast<uint8_t>(255 - rgb[c]);
}

// Uses the same weights as the grey body and rounds to the nearest value: (40, 220, 90) gives
// 11.96 + 129.14 + 10.26 = 151.36, so all three channels become 151.
void GreyPixel(uint8_t rgb[3])
{
    const float g = (0.299f * rgb[0] + 0.587f * rgb[1] + 0.114f * rgb[2]);
    const uint8_t value = static_cast<uint8_t>(std::lround(std::fmin(g, 255.0f)));
    rgb[0] = rgb[1] = rgb[2] = value;
}
} // namespace Nuvra
