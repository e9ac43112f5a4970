/*
 * Draws a texture as a pixel-aligned nine-slice grid in the camera's pixel space. SetTexture
 * records the texture's size and mip shift and rebuilds the owned material from them;
 * RenderGUIElement compares those records with the live texture and goes through SetTexture again
 * when they differ. The placement comes from GetScreenRect and the colour travels in the vertices,
 * so moving or resizing the element needs no new material. The material is held by instance ID,
 * and an ID that no longer resolves counts as no material.
 */
#include "Runtime/Camera/GUITexture.h"

#include "Runtime/Camera/DrawGUITexture.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/VertexData.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/Texture.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Used both to build the vertex declaration and to draw the chunk, so it has to agree with the
// fields of GUIVertex.
constexpr uint32_t kGUIChannels = 0x0D;
} // namespace

GUITexture::GUITexture(MemLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}

GUITexture::~GUITexture() = default;

void GUITexture::CleanupClass()
{
    ReleaseGUITextureMaterial();
}

// The material belongs to this component and goes with it. Resolving by ID means one that was
// already destroyed is skipped, and zeroing the ID keeps later calls from looking it up.
void GUITexture::CleanupBeforeDestroy()
{
    if (Object* material = m_Material != 0 ? ResolveInstanceId(m_Material) : nullptr)
        DestroySingleObject(material);
    m_Material = 0;
    Super::CleanupBeforeDestroy();
}

void GUITexture::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Color = ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f);
    m_PixelInset = Rectf();
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
}

void GUITexture::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Loading fills m_Texture directly, so the texture is passed through SetTexture once to fill
    // the cached sizes and create the material, neither of which is serialized.
    if (Texture* texture = GetTexture())
        SetTexture(texture);
}

Texture* GUITexture::GetTexture() const
{
    return m_Texture.Dereference();
}

Material* GUITexture::GetMaterial() const
{
    // The cast is unchecked because m_Material is only ever 0 or the ID of a material that
    // RebuildMaterial created.
    return m_Material != 0 ? static_cast<Material*>(ResolveInstanceId(m_Material)) : nullptr;
}

void GUITexture::SetTexture(Texture* texture)
{
    m_Texture = texture;
    // The cached values must be set before RebuildMaterial, which computes the texture scale from
    // the mip shift. With a null texture they keep their old values, and RenderGUIElement draws
    // nothing.
    if (texture != nullptr)
    {
        m_CachedWidth = texture->GetDataWidth();
        m_CachedHeight = texture->GetDataHeight();
        m_CachedMipShift = GetGUITextureMipShift(*texture);
    }
    RebuildMaterial();
}

void GUITexture::SetColor(const ColorRGBA& color)
{
    m_Color = color;
    RebuildMaterial();
}

void GUITexture::SetBorders(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    m_LeftBorder = left;
    m_RightBorder = right;
    m_TopBorder = top;
    m_BottomBorder = bottom;
}

void GUITexture::RebuildMaterial()
{
    Texture* texture = GetTexture();
    if (texture == nullptr)
        return;
    if (Object* old = m_Material != 0 ? ResolveInstanceId(m_Material) : nullptr)
        DestroySingleObject(old);
    // Cleared before the shader lookup, so a missing shader leaves no ID of a destroyed material
    // behind.
    m_Material = 0;
    Shader* shader = GetGUITextureShader();
    if (shader == nullptr)
        return;
    Material* material = Material::CreateFromShader(shader, GetHideFlags());
    m_Material = material->GetInstanceID();
    const int32_t mainTex = GetShaderPropertyId("_MainTex");
    material->SetTexture(mainTex, texture);
    material->SetTextureScaleAndOffset(mainTex, ComputeGUITextureScale(*texture, m_CachedMipShift),
                                       Vector2f(0.0f, 0.0f));
}

// The transform works in fractions of the camera rectangle and the inset adds pixels. In an 800 by
// 600 rectangle, position 0.5, 0.5 with scale 0 and inset (-32, -32, 64, 64) gives left 368,
// bottom 268 and size 64 by 64. With an x scale of 0.5, left becomes 168 and width 464, which is
// 400 from the scale plus 64 from the inset. The rectangle's own x and y are not added, so the
// result is relative to it.
Rectf GUITexture::GetScreenRect(const Rectf& rect)
{
    const Transform& transform = GetGameObject().GetTransform();
    const Vector3f p = transform.GetPosition();
    const Vector3f s = transform.GetLocalScale();
    const float left = (p.x - s.x / 2) * rect.width + m_PixelInset.x;
    const float bottom = (p.y - s.y / 2) * rect.height + m_PixelInset.y;
    const float width = (p.x + s.x / 2) * rect.width + m_PixelInset.x + m_PixelInset.width - left;
    const float height = (p.y + s.y / 2) * rect.height + m_PixelInset.y + m_PixelInset.height - bottom;
    return Rectf(left, bottom, width, height);
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect)
{
    Texture* texture = GetTexture();
    if (texture == nullptr)
        return;
    // The texture's size or mip shift can change without a SetTexture call here, which would leave
    // the material with an outdated texture scale.
    if (texture->GetDataWidth() != m_CachedWidth || texture->GetDataHeight() != m_CachedHeight ||
        GetGUITextureMipShift(*texture) != m_CachedMipShift)
        SetTexture(texture);
    Material* material = GetMaterial();
    if (material == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    // One unit is one pixel with the origin at the bottom left, so the values from GetScreenRect
    // serve as vertex positions unchanged.
    device.SetProjectionMatrix(Matrix4x4f().SetOrtho(0, cameraRect.width, 0, cameraRect.height, -1, 100));
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);

    const Rectf r = GetScreenRect(cameraRect);
    // The edges are snapped rather than the size, so the width and height follow from the two
    // snapped positions.
    const float left = SnapToPixel(r.x), right = SnapToPixel(r.x + r.width);
    const float bottom = SnapToPixel(r.y), top = SnapToPixel(r.y + r.height);
    const float w = static_cast<float>(texture->GetDataWidth()), h = static_cast<float>(texture->GetDataHeight());
    // The two middle values on each axis separate the borders from the stretched centre. For a
    // texture 64 wide with left and right borders of 16, drawn from 100 to 300, xs is 100, 116,
    // 284, 300 and us is 0, 0.25, 0.75, 1: the borders keep one texel per pixel while the middle
    // 32 texels cover 168 pixels. With borders of 0 the outer cells have no width and the centre
    // fills the rectangle.
    const float xs[4] = {left, left + m_LeftBorder, right - m_RightBorder, right};
    const float ys[4] = {bottom, bottom + m_BottomBorder, top - m_TopBorder, top};
    const float us[4] = {0.0f, m_LeftBorder / w, 1.0f - m_RightBorder / w, 1.0f};
    const float vs[4] = {0.0f, m_BottomBorder / h, 1.0f - m_TopBorder / h, 1.0f};
    const uint32_t color = ColorRGBA32::FromFloats(m_Color.r, m_Color.g, m_Color.b, m_Color.a).GetUInt32();

    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    // When no chunk is available only the drawing is skipped; the saved matrices are still put
    // back below.
    if (vbo.GetChunk(sizeof(GUIVertex), kGUIGridVertices, kGUIGridIndices, kPrimitiveTriangles, chunk))
    {
        BuildGUIGrid(xs, ys, us, vs, color, static_cast<GUIVertex*>(chunk.m_VertexMemory));
        std::memcpy(chunk.m_IndexMemory, GetGUIGridIndices(), kGUIGridIndices * sizeof(uint16_t));
        // The chunk is filled once and released before the loop, then every pass draws the same
        // vertices.
        vbo.ReleaseChunk(chunk, kGUIGridVertices, kGUIGridIndices);
        VertexChannelsLayout layout{};
        BuildSingleStreamChannels(kGUIChannels, kDefaultChannelFormats, layout.m_Channels);
        VertexDeclaration* declaration = device.GetVertexDeclaration(layout);
        for (int pass = 0; pass < material->GetPassCount(); ++pass)
        {
            device.GetFrameStats().AddSetPassCall();
            if (material->SetPass(pass, GlobalShaderState::Get(), 0) != nullptr)
                vbo.DrawChunk(chunk, declaration, kGUIChannels, nullptr, 0);
        }
    }
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

template <class TransferFunction> void GUITexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(GUITexture)
} // namespace Nuvra
