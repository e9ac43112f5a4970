/*
 * Draws the GI preview with immediate-mode geometry and three debug materials that are made on
 * first use and kept in g_Materials until they are released. The materials are shared between
 * draws, so a draw sets the properties it needs and only then binds the pass. The texture panel is
 * built in layers (frame, texture, UV wireframe), and a layer is drawn only when the ones below it
 * were. Matrices and viewport are saved before the first change and put back at the end.
 */
#include "Runtime/Lighting/GI/GIDebugDrawing.h"

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Lighting/GI/GIDataFiles.h"
#include "Runtime/Lighting/GI/GIMetaPass.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr int32_t kMeshRendererClassID = 23;
const ColorRGBA kWireColour(0.4902f, 0.6902f, 0.9804f, 0.3725f);
const ColorRGBA kBorderColour(1.0f, 1.0f, 1.0f, 1.0f);
const ColorRGBA kUnscaledBorderColour(0.9490f, 0.7216f, 0.2667f, 1.0f);

// Indexes both kDebugShaderNames and g_Materials, so the order here must match the order of the
// names.
enum DebugMaterial
{
    kTextureUV,
    kUnlitColour,
    kUVsAsPositions,
    kDebugMaterialCount,
};
const char* const kDebugShaderNames[kDebugMaterialCount] = {"Hidden/GIDebug/TextureUV", "Unlit/Color",
                                                            "Hidden/GIDebug/UV1sAsPositions"};
Material* g_Materials[kDebugMaterialCount] = {};

Material* GetDebugMaterial(DebugMaterial which)
{
    // An empty slot is looked up again on each call, so a shader that becomes available later is
    // still picked up; until then callers get null and skip their drawing.
    if (g_Materials[which] == nullptr)
    {
        ScriptMapper* mapper = GetScriptMapper();
        Shader* shader = mapper != nullptr ? mapper->FindShader(kDebugShaderNames[which]) : nullptr;
        if (shader != nullptr)
            g_Materials[which] = Material::CreateFromShader(shader, kGIObjectHideFlags);
    }
    return g_Materials[which];
}

Material* ColourMaterial(const ColorRGBA& colour)
{
    Material* material = GetDebugMaterial(kUnlitColour);
    // The box and the panel's frame share this one material, so a colour holds only until the next
    // call; bind the pass before asking for another.
    if (material != nullptr)
        material->SetColor(GetShaderPropertyId("_Color"), colour);
    return material;
}

Material* TextureMaterial(Texture* texture, int32_t type)
{
    Material* material = GetDebugMaterial(kTextureUV);
    if (material == nullptr)
        return nullptr;
    material->SetTexture(GetShaderPropertyId("_MainTex"), texture);
    material->SetFloat(GetShaderPropertyId("_StaticUV1"), type == 5 || type == 6 ? 1.0f : 0.0f);
    const float decode = type == 2 ? 97.0f : (type == 3 || type == 5 ? 5.0f : -1.0f);
    material->SetColor(GetShaderPropertyId("_Decode_HDR"), ColorRGBA(decode, 1.0f, 0.0f, 0.0f));
    // Only the two RGBM-encoded types are converted, and only in gamma colour space; type 5 shares
    // the decode factor of type 3 but is left unconverted.
    const bool convert = (type == 2 || type == 3) && GetActiveColorSpace() == kGammaColorSpace;
    material->SetFloat(GetShaderPropertyId("_ConvertToLinearSpace"), convert ? 1.0f : 0.0f);
    // The scale and offset are set outside the material and the UV overlay changes them, so the
    // panel puts them back to identity first.
    SetGILightmapScaleOffsets(Vector4f(1, 1, 0, 0));
    return material;
}

// Corner positions double as texture coordinates, so the quad fills whatever viewport is set once
// the unit-square matrices are in place.
void DrawUnitQuad(GfxDevice& device)
{
    device.ImmediateBegin(kPrimitiveQuads, nullptr);
    const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& corner : corners)
    {
        device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    device.ImmediateEnd();
}

// The renderer's place in the UV space the overlay draws.
Vector4f OverlayScaleOffset(int32_t uvMode, const Renderer& renderer)
{
    if (uvMode == 1)
    {
        const LightmapSettings* settings = GetLightmapSettings();
        const EnlightenSceneMapping* mapping = settings != nullptr ? &settings->GetSceneMapping() : nullptr;
        if (mapping != nullptr)
            if (const EnlightenRendererInformation* info = mapping->GetRendererInformation(renderer.GetInstanceID()))
                return mapping->GetRendererLightmapST(&renderer, *info);
        return Vector4f(1, 1, 0, 0);
    }
    // A renderer in a static batch gets identity here instead of its own lightmap scale and
    // offset, as do modes other than 0 and 1.
    if (uvMode == 0 && renderer.GetStaticBatchMeshID() == 0)
        return renderer.GetLightmapST(false);
    return Vector4f(1, 1, 0, 0);
}
} // namespace

void DrawGIDebugBounds(const AABB& bounds)
{
    Material* material = ColourMaterial(kWireColour);
    if (material == nullptr || !HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    // The corners are already in world space, so the world matrix must be identity; view and
    // projection stay as the caller set them.
    device.SetWorldMatrix(identity);
    material->SetPass(0, GlobalShaderState::Get(), 0);

    const Vector3f c = bounds.m_Center;
    const Vector3f e = bounds.m_Extent * 1.01f;
    // Bits 0, 1 and 2 of the index choose the positive side in x, y and z: corner 5 (binary 101)
    // is +x, −y, +z.
    const auto corner = [&](int i) {
        return Vector3f(c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y), c.z + ((i & 4) ? e.z : -e.z));
    };
    device.ImmediateBegin(kPrimitiveLines, nullptr);
    // Every pair of corners that differs in exactly one axis is an edge.
    for (int a = 0; a < 8; ++a)
        for (int axis = 1; axis < 8; axis <<= 1)
            if ((a & axis) == 0)
            {
                // Starting only from corners whose axis bit is clear yields each edge once: 8
                // corners × 3 axes / 2 = 12. Corner 1 links to 3 and 5 but not back to 0.
                const Vector3f from = corner(a), to = corner(a | axis);
                device.ImmediateVertex(from.x, from.y, from.z);
                device.ImmediateVertex(to.x, to.y, to.z);
            }
    device.ImmediateEnd();
    device.SetWorldMatrix(savedWorld);
}

void DrawGIDebugTexture(Texture* texture, int32_t uvMode, Renderer* renderer, int32_t type, float scale)
{
    if (texture == nullptr || !HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    const RectInt savedViewport = device.GetViewport();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();

    int32_t width = texture->GetDataWidth(), height = texture->GetDataHeight();
    if (scale > 0.0f && width > 0 && height > 0)
    {
        const ScreenManager& screen = GetScreenManager();
        const float aspect = float(texture->GetDataHeight()) / float(texture->GetDataWidth());
        // Fits the texture into the screen less a 10-pixel margin, keeping its aspect. A 512 × 256
        // texture on a 1920 × 1080 screen at scale 1 has aspect 0.5 and limits 1910 × 1070, so the
        // height is min(1070, 955) = 955 and the width 955 / 0.5 = 1910.
        const int32_t heightLimit = int32_t((float(screen.GetHeight()) - 10.0f + 0.5f) * scale);
        const int32_t widthLimit = int32_t((float(screen.GetWidth()) - 10.0f + 0.5f) * scale);
        height = std::min(heightLimit, int32_t(float(widthLimit) * aspect));
        width = int32_t(float(height) / aspect);
    }

    SetGIUnitSquareMatrices(device);

    bool drewBoth = false;
    if (Material* border = ColourMaterial(scale > 0.0f ? kBorderColour : kUnscaledBorderColour))
    {
        // One pixel larger than the panel on each side; the panel is drawn over it at 5, 5 and
        // leaves a one-pixel frame.
        device.SetViewport(RectInt{4, 4, width + 2, height + 2});
        border->SetPass(0, GlobalShaderState::Get(), 0);
        DrawUnitQuad(device);
        if (Material* panel = TextureMaterial(texture, type))
        {
            device.SetViewport(RectInt{5, 5, width, height});
            panel->SetPass(0, GlobalShaderState::Get(), 0);
            DrawUnitQuad(device);
            drewBoth = true;
        }
    }

    // The overlay relies on the viewport still being that of the panel, which drewBoth guarantees.
    // The class check is what makes the cast to MeshRenderer below valid.
    if (drewBoth && scale > 0.0f && renderer != nullptr && renderer->GetClassID() == kMeshRendererClassID &&
        uvMode != -1)
    {
        if (Material* overlay = GetDebugMaterial(kUVsAsPositions))
        {
            const Vector4f scaleOffset = OverlayScaleOffset(uvMode, *renderer);
            overlay->SetColor(GetShaderPropertyId("_Color"), kWireColour);
            overlay->SetFloat(GetShaderPropertyId("_StaticUV1"), uvMode == 0 ? 1.0f : 0.0f);
            SetGILightmapScaleOffsets(scaleOffset);
            device.SetWireframe(true);
            MeshRenderer& meshRenderer = static_cast<MeshRenderer&>(*renderer);
            for (int32_t slot = 0; slot < meshRenderer.GetMaterialCount(); ++slot)
            {
                Vornish::SubProgram* vertex = overlay->SetPass(0, GlobalShaderState::Get(), 0);
                const ChannelAssigns channels = vertex != nullptr ? ChannelsOf(*vertex) : ChannelAssigns();
                meshRenderer.Render(meshRenderer.GetSubsetIndex(slot), channels);
            }
            device.SetWireframe(false);
        }
    }

    device.SetViewport(savedViewport);
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void ReleaseGIDebugMaterials()
{
    for (Material*& material : g_Materials)
    {
        if (material != nullptr)
            DestroySingleObject(material);
        // Clearing the slot lets GetDebugMaterial make the material anew instead of handing out a
        // destroyed one.
        material = nullptr;
    }
}
} // namespace Nuvra
