#pragma once
// SpriteRenderer: draws one Sprite tinted by a colour and optionally
// mirrored on x and y. It has no mesh of its own: every draw copies the
// sprite's geometry into the device's dynamic geometry buffer, transformed
// and tinted on the way; runs of sprites under one pass are written by
// geometry jobs of up to 64 sprites into one chunk per draw.
//
//   renderer->SetSprite(sprite->GetInstanceID());   // bounds and texture properties follow
//   renderer->SetColor(ColorRGBA(1, 0.5f, 0.5f, 1));
//   renderer->SetFlipX(true);
//
// Main thread only; the geometry jobs read sprite geometry through
// references taken before they were scheduled.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Meshes/Renderer.h"

namespace Nuvra
{
class Sprite;
class Material;

// Sprites one geometry job writes and jobs one draw holds.
constexpr uint32_t kSpritesPerJob = 64;
constexpr uint32_t kSpriteJobsPerDraw = 128;
// Vertices one draw may hold (16-bit indices).
constexpr uint32_t kMaxSpriteDrawVertices = 0x7FFF;

class SpriteRenderer : public Renderer
{
    NUVRA_DECLARE_OBJECT_CLASS(SpriteRenderer, Renderer)
public:
    SpriteRenderer(MemLabel label, ObjectCreationMode mode);
    // Registers the sprite curve binding and the rectangle-fit answer.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void ResetWithCallbacks() override;
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;

    void Render(int32_t subMeshIndex, const ChannelAssigns& channels) override;
    bool CanRenderMultiple() const override { return true; }
    void RenderMultiple(const PendingDraw* draws, size_t count, const ChannelAssigns& channels,
                        bool dynamicBatching, bool staticBatching) override;

    void SetSprite(int32_t spriteInstanceID);
    Sprite* GetSprite() const;
    int32_t GetSpriteInstanceID() const { return m_Sprite.GetInstanceID(); }
    // Texture properties from the sprite and the external-alpha keyword on
    // every material.
    void UpdateSpriteProperties();

    const ColorRGBA& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBA& color) { m_Color = color; }
    bool GetFlipX() const { return m_FlipX; }
    bool GetFlipY() const { return m_FlipY; }
    void SetFlipX(bool flip);
    void SetFlipY(bool flip);

protected:
    ~SpriteRenderer() override;

private:
    PPtr<Sprite> m_Sprite;
    ColorRGBA m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_FlipX = false;
    bool m_FlipY = false;
};

// The tint as drawn: red, green and blue from gamma to linear in the linear
// colour space, then each channel clamped, times 255, plus 0.5, truncated.
ColorRGBA32 SpriteDrawColor(const ColorRGBA& color, bool linear);
// The channels a sprite is drawn with for a pass's requested channels.
uint32_t SpriteDrawChannels(uint32_t requested);
// The built-in "Sprites-Default.mat", looked up at the end of the graphics
// start-up; null before that and when it was not found.
Material* GetDefaultSpriteMaterial();
} // namespace Nuvra
