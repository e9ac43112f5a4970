/*
 * Loads sprites, checks their geometry and computes texture coordinates and bounds. Reading fills
 * the render data and validates it without the texture; AwakeAfterLoad validates again with the
 * texture and then generates the coordinates if they are out of date. Geometry is
 * reference-counted and may be held elsewhere, so code that changes it calls UnshareGeometry
 * first.
 */
#include "Runtime/Textures/Sprite.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Textures/Texture2D.h"

#include <cmath>

namespace Nuvra
{
namespace
{
bool IsFiniteRect(const Rectf& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}
} // namespace

SpriteRenderData::SpriteRenderData() : m_Geometry(NUVRA_NEW(SharedSpriteRenderData, kMemSprites)()) {}

// Drops just this object's reference; geometry acquired by others lives on.
SpriteRenderData::~SpriteRenderData()
{
    if (m_Geometry != nullptr)
        m_Geometry->Release(kMemSprites);
}

// Copy-on-write: when others hold the geometry, its arrays are copied and this object's reference
// moves to the copy. The others keep the old arrays unchanged.
void SpriteRenderData::UnshareGeometry()
{
    if (m_Geometry == nullptr || m_Geometry->IsUnique())
        return;
    SharedSpriteRenderData* copy = NUVRA_NEW(SharedSpriteRenderData, kMemSprites)();
    copy->m_Vertices = dynamic_array<SpriteVertex>(m_Geometry->m_Vertices.get_label());
    copy->m_Indices = dynamic_array<uint16_t>(m_Geometry->m_Indices.get_label());
    copy->m_Vertices.assign(m_Geometry->m_Vertices.begin(), m_Geometry->m_Vertices.end());
    copy->m_Indices.assign(m_Geometry->m_Indices.begin(), m_Geometry->m_Indices.end());
    m_Geometry->Release(kMemSprites);
    m_Geometry = copy;
}

SharedSpriteRenderData& SpriteRenderData::GetGeometry()
{
    if (m_Geometry == nullptr)
        m_Geometry = NUVRA_NEW(SharedSpriteRenderData, kMemSprites)();
    return *m_Geometry;
}

// The caller owns the added reference and must release it. Until then the geometry is not unique,
// so the next change here goes to a copy.
SharedSpriteRenderData* SpriteRenderData::AcquireGeometry()
{
    SharedSpriteRenderData& geometry = GetGeometry();
    geometry.AddRef();
    return &geometry;
}

void SpriteRenderData::ClearGeometry()
{
    UnshareGeometry();
    SharedSpriteRenderData& geometry = GetGeometry();
    geometry.m_Vertices.clear();
    geometry.m_Indices.clear();
}

// Maps each vertex position to a texture coordinate by scale and offset, then applies the packing
// rotation. Without a texture it returns with the flag still set, so a later call tries again.
void SpriteRenderData::GenerateUVs(bool forced, const Vector2f& pivot, const Rectf& rect)
{
    if (!m_UVsOutOfDate && !forced)
        return;
    Texture2D* texture = m_Texture.Dereference();
    if (texture == nullptr)
        return;
    UnshareGeometry();
    SharedSpriteRenderData& geometry = GetGeometry();

    const float W = static_cast<float>(texture->GetGLWidth());
    const float H = static_cast<float>(texture->GetGLHeight());
    const float sx = m_UVTransform.x, ox = m_UVTransform.y, sy = m_UVTransform.z, oy = m_UVTransform.w;
    const Rectf& tr = m_TextureRect;
    const Vector2f& off = m_TextureRectOffset;
    const uint32_t rotation = GetRotation();
    if (rotation <= 4 && W > 0.0f && H > 0.0f)
    {
        // Subtracting u from mirrorU reflects it about the middle of the texture rectangle. With
        // off.x 0, tr.width 32, ox 32, rect.width 32, pivot.x 0.5 and W 64, L is 48 and mirrorU is
        // 1, so the edges at 0.25 and 0.75 change places.
        const float L = off.x + tr.width + ox - rect.width * pivot.x;
        const float M = off.y + tr.height + oy - rect.height * pivot.y;
        const float mirrorU = (2.0f * L - tr.width) / W;
        const float mirrorV = (2.0f * M - tr.height) / H;
        for (SpriteVertex& vertex : geometry.m_Vertices)
        {
            const float x = vertex.m_Position.x, y = vertex.m_Position.y;
            const float u = (x * sx + ox) / W;
            const float v = (y * sy + oy) / H;
            switch (rotation)
            {
            case 0:
                vertex.m_TexCoord = Vector2f(u, v);
                break;
            case 1:
                vertex.m_TexCoord = Vector2f(mirrorU - u, v);
                break;
            case 2:
                vertex.m_TexCoord = Vector2f(u, mirrorV - v);
                break;
            case 3:
                vertex.m_TexCoord = Vector2f(mirrorU - u, mirrorV - v);
                break;
            // Rotation 4 swaps the axes: the vertex's y drives u and its x drives v. Higher values
            // never get here and leave the coordinates as they were.
            default:
                vertex.m_TexCoord = Vector2f((y * sx + ox) / W, (x * sy + oy) / H);
                break;
            }
        }
    }
    m_UVsOutOfDate = false;
}

template <class TransferFunction> void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Texture, "texture");
    transfer.Transfer(m_AlphaTexture, "alphaTexture");
    if constexpr (!TransferFunction::kIsRemapper)
    {
        // Reading overwrites the arrays in place, so they must not be shared at that point.
        if constexpr (TransferFunction::kIsReading)
            UnshareGeometry();
        SharedSpriteRenderData& geometry = GetGeometry();
        // New vertices start at zero: their coordinates are made on awake.
        transfer.Transfer(geometry.m_Vertices, "vertices");
        transfer.Transfer(geometry.m_Indices, "indices");
        transfer.Align();
    }
    transfer.Transfer(m_TextureRect, "textureRect");
    transfer.Transfer(m_TextureRectOffset, "textureRectOffset", 0x200000);
    transfer.Transfer(m_Settings, "settingsRaw");
    transfer.Transfer(m_UVTransform, "uvTransform", 0x200000);
}

Sprite::Sprite(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Sprite::~Sprite() = default;

// The offset is measured from the rectangle's centre in pixels, so this comes to 0.5 + offset /
// size: width 64 and offset 16 give 0.75.
Vector2f Sprite::ComputePivot() const
{
    const Rectf& tr = m_RD.m_TextureRect;
    return Vector2f(((tr.x + tr.width * 0.5f + m_Offset.x) - tr.x) / tr.width,
                    ((tr.y + tr.height * 0.5f + m_Offset.y) - tr.y) / tr.height);
}

void Sprite::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (!ValidateRenderData(true))
        return;
    m_RD.GenerateUVs(false, ComputePivot(), m_Rect);
}

// Finds the first problem, reports it and empties the geometry. Empty geometry with a bad
// rectangle still returns false but logs nothing, so a second call does not repeat the message.
bool Sprite::ValidateRenderData(bool checkTexture)
{
    SharedSpriteRenderData& geometry = m_RD.GetGeometry();
    const char* problem = nullptr;
    const size_t vertexCount = geometry.m_Vertices.size();
    for (uint16_t index : geometry.m_Indices)
    {
        // Indices count from 0, so with 4 vertices an index of 4 is already out of range.
        if (index >= vertexCount)
        {
            problem = "an index at or past its vertex count";
            break;
        }
    }
    const Rectf& tr = m_RD.m_TextureRect;
    // The finite test is needed because comparisons with NaN are false and would let it through.
    if (problem == nullptr && (!IsFiniteRect(tr) || tr.x < 0.0f || tr.y < 0.0f || tr.width < 0.0f ||
                               tr.height < 0.0f))
        problem = "a texture rectangle outside its texture";
    if (problem == nullptr && checkTexture)
    {
        if (const Texture2D* texture = m_RD.m_Texture.Dereference())
        {
            if (tr.x + tr.width > static_cast<float>(texture->GetDataWidth()) ||
                tr.y + tr.height > static_cast<float>(texture->GetDataHeight()))
                problem = "a texture rectangle outside its texture";
        }
    }
    if (problem == nullptr)
        return true;
    if (!geometry.m_Vertices.empty() || !geometry.m_Indices.empty())
    {
        ErrorStringObject(FormatString("Sprite '%s' has %s; it is not drawn.", GetName(), problem).c_str(),
                          GetInstanceID());
        m_RD.ClearGeometry();
    }
    return false;
}

// Width 100, m_Offset.x 25 and 100 pixels per unit give -0.75 to 0.25. The flip comes after the
// caller's offset is added, so that is mirrored as well.
AABB Sprite::GetBounds(const Vector2f& offset, bool flipX, bool flipY) const
{
    const float w = m_Rect.width, h = m_Rect.height, p = m_PixelsToUnits;
    float x0 = (-w * 0.5f - m_Offset.x) / p + offset.x;
    float x1 = (w * 0.5f - m_Offset.x) / p + offset.x;
    float y0 = (-h * 0.5f - m_Offset.y) / p + offset.y;
    float y1 = (h * 0.5f - m_Offset.y) / p + offset.y;
    if (flipX)
    {
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY)
    {
        y0 = -y0;
        y1 = -y1;
    }
    // A flip leaves x0 greater than x1, hence the absolute values for the extents.
    return AABB(Vector3f((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0.0f),
                Vector3f(std::fabs(x1 - x0) * 0.5f, std::fabs(y1 - y0) * 0.5f, 0.1f));
}

// Bits 0, 2 and 3 are always set, bits 1 and 7 pass through on request, and the rest are dropped:
// 0x92 becomes 0x8F.
uint32_t Sprite::GetVertexChannels(uint32_t requiredChannels)
{
    return (requiredChannels & 0x82u) | 0x0Du;
}

template <class TransferFunction> void Sprite::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Rect, "m_Rect");
    transfer.Transfer(m_Offset, "m_Offset", 0x200000);
    transfer.Transfer(m_Border, "m_Border", 0x200000);
    transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
    transfer.Transfer(m_Extrude, "m_Extrude");
    transfer.Transfer(m_IsPolygon, "m_IsPolygon");
    transfer.Align();
    transfer.Transfer(m_RD, "m_RD");
    transfer.Align();
    // Checks the indices and the rectangle's own values right after reading; the comparison with
    // the texture's size waits for AwakeAfterLoad.
    if constexpr (TransferFunction::kIsReading && !TransferFunction::kIsRemapper)
        ValidateRenderData(false);
}

// Only sets the flag; the coordinates are rebuilt when GenerateUVs next runs for each sprite.
void MarkAllSpritesDirty()
{
    dynamic_array<Object*> sprites(kMemTempAlloc);
    FindAllObjectsOfClass(ClassIDs::Sprite, sprites, false);
    for (Object* object : sprites)
        static_cast<Sprite*>(object)->GetRenderData().m_UVsOutOfDate = true;
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Sprite)
} // namespace Nuvra
