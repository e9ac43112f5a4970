/*
 * Builds the GUI's materials, textures and rectangle mesh on demand and issues the draws that use
 * them. One static record holds instance IDs instead of pointers; the getters that create or load
 * something resolve their ID first and start over when it yields null. A draw fetches its
 * material, sets the material's properties and then runs its passes under a temporary view matrix.
 * The clip rectangle travels separately, through a device matrix, so it has to be set before the
 * draws it should cut.
 */
#include "Runtime/IMGUI/GUIRenderResources.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Nuvra
{
namespace
{
constexpr int32_t kClipTextureSize = 16;
constexpr const char* kClipTextureName = "NuvraGUIClip";
constexpr const char* kClipShaderName = "Internal-GUITextureClip.shader";
constexpr const char* kBlitShaderName = "Internal-GUITextureBlit.shader";
constexpr const char* kTextShaderName = "Internal-GUITextureClipText.shader";
constexpr const char* kBuiltinFontName = "Arial.ttf";
constexpr const char* kDefaultSkinName = "GameSkin/GameSkin.guiskin";
constexpr int32_t kScriptBehaviourClassID = 114;
// The clip texture's transparent one-pixel frame: the clip matrix maps the
// clip rectangle onto the inner pixels, the rest clamps onto the frame.
constexpr float kClipInnerScale = 0.875f;
constexpr float kClipInnerOrigin = 0.0625f;

struct Resources
{
    int32_t m_ClipMaterial = 0;
    int32_t m_BlitMaterial = 0;
    int32_t m_TextMaterial = 0;
    int32_t m_ClipTexture = 0;
    int32_t m_WhiteTexture = 0;
    int32_t m_RectangleMesh = 0;
    int32_t m_BuiltinFont = 0;
    int32_t m_ScriptDefaultFont = 0;
    int32_t m_DefaultSkin = 0;
    // A missing shader is reported once, not at every draw.
    bool m_MissingShaderReported = false;
    Rectf m_ClipRect;
};
Resources s_Resources;

template <class T> T* Resolve(int32_t instanceID)
{
    return instanceID != 0 ? dynamic_pptr_cast<T>(ResolveInstanceId(instanceID)) : nullptr;
}

// Takes the ID by reference and zeroes it even when the object is already gone, so a second call
// does nothing.
void DestroyIfAlive(int32_t& instanceID)
{
    if (Object* object = instanceID != 0 ? ResolveInstanceId(instanceID) : nullptr)
        DestroySingleObject(object);
    instanceID = 0;
}

// A hidden square texture of the GUI with point filtering and clamped
// addressing; alphaAt gives each pixel's alpha (the colour is white).
template <class AlphaAt> Texture2D* MakeTexture(const char* name, int32_t size, TextureFormat format, AlphaAt alphaAt)
{
    Texture2D* texture =
        static_cast<Texture2D*>(ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr || !texture->InitTexture(size, size, format, 0, 1, -1, nullptr))
    {
        ErrorString((std::string("The GUI texture ") + name + " cannot be made.").c_str());
        if (texture != nullptr)
            DestroySingleObject(texture);
        return nullptr;
    }
    texture->SetHideFlags(kGUIResourceHideFlags);
    texture->SetName(name);
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
            texture->SetPixel(0, x, y, ColorRGBA(1.0f, 1.0f, 1.0f, alphaAt(x, y)));
    texture->Apply(false, false);
    texture->SetFilterMode(0);
    texture->SetWrapMode(1);
    return texture;
}

void PrepareClipTexture()
{
    if (Resolve<Texture2D>(s_Resources.m_ClipTexture) != nullptr)
        return;
    Texture2D* texture = MakeTexture(kClipTextureName, kClipTextureSize, kTexFormatAlpha8, [](int32_t x, int32_t y) {
        // Pixels 0 and 15 of each row and column form the frame, which leaves 1 to 14 opaque. With
        // point filtering a lookup gives either 0 or 1 and nothing between, so the clip edge is
        // hard.
        const bool edge = x == 0 || y == 0 || x == kClipTextureSize - 1 || y == kClipTextureSize - 1;
        return edge ? 0.0f : 1.0f;
    });
    if (texture == nullptr)
        return;
    s_Resources.m_ClipTexture = texture->GetInstanceID();
    // Bound as a global property rather than on each material, so one binding serves the three GUI
    // shaders; ReleaseGUIRenderResources has to take it away again.
    GlobalShaderState::Get().GetProperties().SetTexture(GetShaderPropertyId("_GUIClipTexture"), texture);
}

// cached is the field of s_Resources that belongs to this shader, and it is written only on
// success. After a failure the next call therefore searches for the shader again, and the material
// appears once the shader can be found.
Material* GetMaterial(int32_t& cached, const char* shaderName)
{
    if (Material* material = Resolve<Material>(cached))
        return material;
    Shader* shader = dynamic_pptr_cast<Shader>(GetBuiltinResourceQuery().GetResource(ClassIDs::Shader, shaderName));
    if (shader == nullptr)
    {
        if (!s_Resources.m_MissingShaderReported)
            ErrorString((std::string("The built-in GUI shader ") + shaderName + " is missing.").c_str());
        s_Resources.m_MissingShaderReported = true;
        return nullptr;
    }
    Material* material = Material::CreateFromShader(shader, kGUIResourceHideFlags);
    cached = material->GetInstanceID();
    PrepareClipTexture();
    return material;
}

// Every pass of the material over the mesh, with the device's view and
// world matrices put back afterwards.
void DrawWithMaterial(Material& material, Mesh& mesh, const Matrix4x4f& view)
{
    if (!HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    device.SetViewMatrix(view);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The view matrix alone carries the placement of GUI drawing, so a world matrix left by
    // earlier drawing must not shift it.
    device.SetWorldMatrix(identity);
    for (int pass = 0, count = material.GetPassCount(); pass < count; ++pass)
    {
        const Vornish::SubProgram* vertex = material.SetPass(pass, GlobalShaderState::Get(), 0);
        if (vertex == nullptr)
            continue;
        DrawMesh(ChannelsOf(*vertex), mesh, 0);
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

// One mesh serves every textured rectangle: DrawGUITexture clears and refills it for each draw, so
// its contents last only until the next call.
Mesh* GetRectangleMesh()
{
    if (Mesh* mesh = Resolve<Mesh>(s_Resources.m_RectangleMesh))
        return mesh;
    Mesh* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->ResetToDefaults();
    mesh->AwakeAfterLoad(kAwakeInstantiated);
    mesh->SetHideFlags(kGUIResourceHideFlags);
    mesh->SetName("GUI rectangles");
    mesh->MarkDynamic();
    s_Resources.m_RectangleMesh = mesh->GetInstanceID();
    return mesh;
}
} // namespace

ColorRGBA32 GUIColor32(const ColorRGBA& c)
{
    // Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and
    // 1.0 gives 255.5, cut to 255. The clamp comes first because converting a float outside the
    // range of uint8_t is undefined.
    auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return ColorRGBA32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

Material* GetGUIClipMaterial() { return GetMaterial(s_Resources.m_ClipMaterial, kClipShaderName); }
Material* GetGUIBlitMaterial() { return GetMaterial(s_Resources.m_BlitMaterial, kBlitShaderName); }
Material* GetGUITextMaterial() { return GetMaterial(s_Resources.m_TextMaterial, kTextShaderName); }
Texture2D* GetGUIClipTexture() { return Resolve<Texture2D>(s_Resources.m_ClipTexture); }

Texture2D* GetGUIWhiteTexture()
{
    if (Texture2D* texture = Resolve<Texture2D>(s_Resources.m_WhiteTexture))
        return texture;
    Texture2D* texture = MakeTexture("NuvraGUIWhite", 4, kTexFormatRGBA32, [](int32_t, int32_t) { return 1.0f; });
    s_Resources.m_WhiteTexture = texture != nullptr ? texture->GetInstanceID() : 0;
    return texture;
}

void SetGUIClipRect(const Rectf& rect)
{
    // Stored before the device check, so GetGUIClipRect answers the latest rectangle without a
    // device too.
    s_Resources.m_ClipRect = rect;
    if (!HasGfxDevice())
        return;
    const float infinity = std::numeric_limits<float>::infinity();
    Matrix4x4f matrix;
    matrix.SetIdentity();
    const float sx = rect.width > 0.0f ? kClipInnerScale / rect.width : infinity;
    const float sy = rect.height > 0.0f ? kClipInnerScale / rect.height : infinity;
    matrix.Get(0, 0) = sx;
    matrix.Get(1, 1) = sy;
    // The offset puts the rectangle's left edge at the start of the inner pixels. For x = 100 and
    // width = 200, sx is 0.875 / 200 = 0.004375 and the offset is 0.0625 - 0.4375 = -0.375, so 100
    // maps to 0.0625 and 300 to 0.9375, the two ends of the inner pixels.
    matrix.Get(0, 3) = kClipInnerOrigin - rect.x * sx;
    matrix.Get(1, 3) = kClipInnerOrigin - rect.y * sy;
    matrix.Get(2, 2) = 0.0f;
    matrix.Get(2, 3) = 1.0f;
    GetGfxDevice().GetBuiltinParamValues().m_Matrices[FindBuiltinMatrix("_GUIClipTextureMatrix")] = matrix;
}

const Rectf& GetGUIClipRect() { return s_Resources.m_ClipRect; }

void DrawGUITexture(const Rectf& rect, Texture* texture, const ColorRGBA& colour, int32_t borderLeft,
                    int32_t borderRight, int32_t borderTop, int32_t borderBottom)
{
    if (texture == nullptr)
        return;
    Material* material = GetGUIClipMaterial();
    if (material == nullptr)
        return;
    material->SetTexture(GetShaderPropertyId("_MainTex"), texture);

    // Columns and rows of the nine slices; without borders the middle ones
    // collapse and one quad remains. Texture rows run bottom up, GUI rows
    // top down.
    const float tw = static_cast<float>(std::max(texture->GetDataWidth(), 1));
    // The minimum of 1 keeps the border divisions below from dividing by zero.
    const float th = static_cast<float>(std::max(texture->GetDataHeight(), 1));
    const bool sliced = borderLeft != 0 || borderRight != 0 || borderTop != 0 || borderBottom != 0;
    // With a rectangle at x = 10 that is 100 wide, and left and right borders of 4 on a texture 16
    // wide, xs is 10, 14, 106, 110 and us is 0, 0.25, 0.75, 1, so only the middle column
    // stretches.
    const float xs[4] = {rect.x, rect.x + borderLeft, rect.x + rect.width - borderRight, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + borderTop, rect.y + rect.height - borderBottom, rect.y + rect.height};
    const float us[4] = {0.0f, borderLeft / tw, 1.0f - borderRight / tw, 1.0f};
    const float vs[4] = {1.0f, 1.0f - borderTop / th, borderBottom / th, 0.0f};
    // A step of 3 jumps from the first edge straight to the last, so the unsliced case runs both
    // loops once and makes its quad from the outer edges.
    const int step = sliced ? 1 : 3;
    const ColorRGBA32 c = GUIColor32(colour);

    // Sized for the full grid: 9 quads of 4 vertices make 36, two uv floats for each make 72, and
    // 6 indices per quad make 54.
    Vector3f positions[36];
    float uvs[72];
    ColorRGBA32 colours[36];
    uint16_t indices[54];
    uint32_t vertexCount = 0, indexCount = 0;
    for (int row = 0; row < 3; row += step)
        for (int column = 0; column < 3; column += step)
        {
            const int right = column + step, bottom = row + step;
            const float corners[4][2] = {{xs[column], ys[row]}, {xs[right], ys[row]}, {xs[right], ys[bottom]},
                                         {xs[column], ys[bottom]}};
            const float coordinates[4][2] = {{us[column], vs[row]}, {us[right], vs[row]}, {us[right], vs[bottom]},
                                             {us[column], vs[bottom]}};
            const uint16_t base = static_cast<uint16_t>(vertexCount);
            for (int corner = 0; corner < 4; ++corner)
            {
                positions[vertexCount] = Vector3f(corners[corner][0], corners[corner][1], 0.0f);
                uvs[vertexCount * 2] = coordinates[corner][0];
                uvs[vertexCount * 2 + 1] = coordinates[corner][1];
                colours[vertexCount] = c;
                ++vertexCount;
            }
            // The corners run top-left, top-right, bottom-right, bottom-left, and the two
            // triangles share the diagonal from 0 to 2. The second quad has base 4 and gets 4, 5,
            // 6, 4, 6, 7.
            for (uint16_t index : {0, 1, 2, 0, 2, 3})
                indices[indexCount++] = static_cast<uint16_t>(base + index);
        }

    Mesh& mesh = *GetRectangleMesh();
    // The old contents go first: the vertex count can shrink from 36 to 4, and indices of the
    // earlier rectangle would then point past the end.
    mesh.Clear(false);
    mesh.SetVertices(positions, vertexCount);
    mesh.SetUV(0, uvs, 2, vertexCount);
    mesh.SetColors32(colours, vertexCount);
    mesh.SetIndices(indices, indexCount, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit);
    Matrix4x4f identity;
    identity.SetIdentity();
    DrawWithMaterial(*material, mesh, identity);
}

// The origin is applied as a translation in the view matrix, so the mesh keeps its own coordinates
// and can be drawn again at another origin without being rebuilt.
void DrawGUITextMesh(Mesh& mesh, Font* font, Vector2f origin, const ColorRGBA& colour)
{
    Material* material = GetGUITextMaterial();
    if (material == nullptr)
        return;
    material->SetColor(GetShaderPropertyId("_Color"), colour);
    if (font != nullptr)
        material->SetTexture(GetShaderPropertyId("_MainTex"), dynamic_pptr_cast<Texture>(font->m_Texture.Dereference()));
    Matrix4x4f view;
    view.SetTranslate(Vector3f(origin.x, origin.y, 0.0f));
    DrawWithMaterial(*material, mesh, view);
}

Font* GetGUIBuiltinFont()
{
    if (Font* font = Resolve<Font>(s_Resources.m_BuiltinFont))
        return font;
    Font* font = dynamic_pptr_cast<Font>(GetBuiltinResourceQuery().GetResource(ClassIDs::Font, kBuiltinFontName));
    // A miss stores 0, so the next call searches, and logs, again.
    s_Resources.m_BuiltinFont = font != nullptr ? font->GetInstanceID() : 0;
    if (font == nullptr)
        LogString("Couldn't load default font or font material!");
    return font;
}

Object* GetGUIDefaultSkin()
{
    if (Object* skin = Resolve<Object>(s_Resources.m_DefaultSkin))
        return skin;
    // The managed GUI makes a plain skin of its own when there is none, so a
    // missing one is not reported.
    Object* skin = GetBuiltinResourceQuery().FindResource(kScriptBehaviourClassID, kDefaultSkinName);
    s_Resources.m_DefaultSkin = skin != nullptr ? skin->GetInstanceID() : 0;
    return skin;
}

// Only the ID is kept, which does not hold the font alive; once the font is destroyed the getter
// below answers null and callers fall back.
void SetGUIDefaultFont(Font* font) { s_Resources.m_ScriptDefaultFont = font != nullptr ? font->GetInstanceID() : 0; }
Font* GetGUIScriptDefaultFont() { return Resolve<Font>(s_Resources.m_ScriptDefaultFont); }

void ReleaseGUIRenderResources()
{
    DestroyIfAlive(s_Resources.m_ClipMaterial);
    DestroyIfAlive(s_Resources.m_BlitMaterial);
    DestroyIfAlive(s_Resources.m_TextMaterial);
    // The global property has to let go of the texture before the texture is destroyed. The test
    // also needs the cached ID, which DestroyIfAlive sets to 0.
    if (GetGUIClipTexture() != nullptr)
        GlobalShaderState::Get().GetProperties().SetTexture(GetShaderPropertyId("_GUIClipTexture"), nullptr);
    DestroyIfAlive(s_Resources.m_ClipTexture);
    DestroyIfAlive(s_Resources.m_WhiteTexture);
    DestroyIfAlive(s_Resources.m_RectangleMesh);
    // The fonts and the skin are only forgotten, not destroyed, because they were looked up or
    // passed in rather than made here. The reset also empties the clip rectangle and lets a
    // missing shader be reported again.
    s_Resources = Resources();
}
} // namespace Nuvra
