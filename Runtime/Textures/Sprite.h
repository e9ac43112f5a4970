#pragma once
// Sprite: a named piece of a Texture2D drawn as a small mesh. It keeps the
// rectangle it was cut from, the pivot offset, borders and pixels-per-unit
// scale, and its render data: the (possibly packed and rotated) placement in
// the texture and a copy-on-write geometry of positions and texture
// coordinates with 16-bit indices. The texture coordinates are not stored:
// they are computed from the positions on awake and after textures reload.
//
//   Sprite* sprite = ...;                                    // made by its factory
//   sprite->SetRect(Rectf(0, 0, 100, 50));
//   AABB box = sprite->GetBounds(Vector2f(0, 0), false, false);
//   SharedSpriteRenderData& geometry = sprite->GetRenderData().GetGeometry();
//
// Main thread writes only into unshared geometry; the render thread and
// geometry jobs read it through references they hold.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

namespace Nuvra
{
class Texture2D;

// One vertex of a sprite's geometry: 20 bytes. Only the position is
// stored; the first stored form also kept the texture coordinate.
struct SpriteVertex
{
    static constexpr const char* kTypeName = "SpriteVertex";
    static constexpr int kTransferVersion = 2;

    Vector3f m_Position;
    Vector2f m_TexCoord;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kTransferVersion);
        transfer.Transfer(m_Position, "pos", 0x200000);
        if constexpr (TransferFunction::kIsGuidedReader)
        {
            if (transfer.IsStoredVersionAtMost(1))
                transfer.Transfer(m_TexCoord, "uv");
        }
    }
};
static_assert(sizeof(SpriteVertex) == 20);

// The geometry a sprite shares with its draws.
class SharedSpriteRenderData : public ThreadSharedObject
{
public:
    SharedSpriteRenderData() = default;

    dynamic_array<SpriteVertex> m_Vertices{kMemDynamicArray};
    dynamic_array<uint16_t> m_Indices{kMemDynamicArray};

protected:
    ~SharedSpriteRenderData() override = default;
};

// Packing and rotation bits of SpriteRenderData::m_Settings.
constexpr uint32_t kSpritePackingMask = 0x3;
constexpr uint32_t kSpriteNotRectanglePacked = 1;
constexpr uint32_t kSpriteRotationShift = 2;
constexpr uint32_t kSpriteRotationMask = 0xF;

class SpriteRenderData
{
public:
    static constexpr const char* kTypeName = "SpriteRenderData";

    SpriteRenderData();
    ~SpriteRenderData();
    SpriteRenderData(const SpriteRenderData&) = delete;
    SpriteRenderData& operator=(const SpriteRenderData&) = delete;

    // Recomputes the texture coordinates when they are out of date (or
    // forced) and the texture resolves; an unresolved texture leaves them
    // out of date.
    void GenerateUVs(bool forced, const Vector2f& pivot, const Rectf& rect);
    // Copy-on-write: geometry others still hold is copied first.
    void UnshareGeometry();
    // The geometry, an empty one made when there is none.
    SharedSpriteRenderData& GetGeometry();
    // A counted reference for a draw; the caller releases it with kMemSprites.
    SharedSpriteRenderData* AcquireGeometry();
    // Forgets the geometry (the sprite then draws nothing).
    void ClearGeometry();

    uint32_t GetRotation() const { return (m_Settings >> kSpriteRotationShift) & kSpriteRotationMask; }
    bool IsRectanglePacked() const { return (m_Settings & kSpritePackingMask) != kSpriteNotRectanglePacked; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    PPtr<Texture2D> m_Texture;
    PPtr<Texture2D> m_AlphaTexture;
    Rectf m_TextureRect;
    Vector2f m_TextureRectOffset;
    uint32_t m_Settings = 0;
    Vector4f m_UVTransform{1.0f, 0.0f, 1.0f, 0.0f};
    bool m_UVsOutOfDate = true;

private:
    SharedSpriteRenderData* m_Geometry = nullptr;
};

class Sprite : public NamedObject
{
    NUVRA_DECLARE_OBJECT_CLASS(Sprite, NamedObject)
public:
    Sprite(MemLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    SpriteRenderData& GetRenderData() { return m_RD; }
    const SpriteRenderData& GetRenderData() const { return m_RD; }
    // The local box for a renderer offset and its flips: centre and extents,
    // z extent 0.1.
    AABB GetBounds(const Vector2f& offset, bool flipX, bool flipY) const;
    // Position, colour and the first texture coordinate always; normal and
    // tangent when the required mask has them.
    static uint32_t GetVertexChannels(uint32_t requiredChannels);
    // The pivot inside the texture rectangle, (0.5, 0.5) at its centre.
    Vector2f ComputePivot() const;

    const Rectf& GetRect() const { return m_Rect; }
    void SetRect(const Rectf& rect) { m_Rect = rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    void SetOffset(const Vector2f& offset) { m_Offset = offset; }
    const Vector4f& GetBorder() const { return m_Border; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    void SetPixelsToUnits(float pixelsToUnits) { m_PixelsToUnits = pixelsToUnits; }

protected:
    ~Sprite() override;

private:
    // Refuses render data that cannot be drawn safely: the geometry is
    // dropped with an error naming the sprite. Answers whether it was kept.
    bool ValidateRenderData(bool checkTexture);

    Rectf m_Rect;
    Vector2f m_Offset;
    Vector4f m_Border;
    SpriteRenderData m_RD;
    float m_PixelsToUnits = 100.0f;
    uint32_t m_Extrude = 0;
    bool m_IsPolygon = false;
};

// Marks the texture coordinates of every live sprite out of date (after
// textures were reloaded).
void MarkAllSpritesDirty();
} // namespace Nuvra
