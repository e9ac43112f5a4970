#pragma once
// SpriteRendererQuery: what the object model asks of a sprite renderer (a
// component of exactly class SpriteRenderer) when a rectangle transform fits
// itself to the sprite it shows. The sprite module owns sprite renderers and
// sprites; until it installs its answer, and in tests, this seam stands in.
// The null implementation installed by default says "no sprite".
//
//   SpriteFitInfo info;
//   if (GetSpriteRendererQuery().GetSpriteFitInfo(*spriteRenderer, info))
//       size = Vector2f(info.m_RectSize.x / info.m_PixelsPerUnit, info.m_RectSize.y / info.m_PixelsPerUnit);
//
// Main thread only.

#include "Runtime/Core/Math/Vector2.h"

namespace Nuvra
{
class Component;

// The measures of a renderer's sprite that a rectangle fit needs.
struct SpriteFitInfo
{
    // The sprite's rectangle in the texture, in pixels.
    Vector2f m_RectSize;
    float m_PixelsPerUnit = 0.0f;
    // The lower-left corner of the sprite's bounds, computed without flipping.
    Vector2f m_BoundsMin;
};

class SpriteRendererQuery
{
public:
    virtual ~SpriteRendererQuery() = default;

    // Resolves the renderer's sprite reference: false when it names no
    // sprite; otherwise true with the sprite's measures in info.
    virtual bool GetSpriteFitInfo(const Component& spriteRenderer, SpriteFitInfo& info) = 0;
};

// The installed seam; never null (the null implementation when none is set).
SpriteRendererQuery& GetSpriteRendererQuery();
// Installs an implementation (null: the null implementation) and returns the
// one it replaces.
SpriteRendererQuery* SetSpriteRendererQuery(SpriteRendererQuery* implementation);
} // namespace Nuvra
