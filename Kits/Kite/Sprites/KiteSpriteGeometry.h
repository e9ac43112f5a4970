#pragma once
// The quads of the sprite kinds, in a widget's local space: a rectangle is
// left, bottom, right, top; a UV rectangle the same corners in texture
// space. Every quad goes in as four vertices (bottom left, top left, top
// right, bottom right, or a convex fan piece in that winding).

#include "Kits/Kite/KiteList.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace Kite
{
struct SpriteQuadSink
{
    KiteList<NuvraEngine::Vector3>* verts;
    KiteList<NuvraEngine::Vector2>* uvs;
    KiteList<NuvraEngine::Color32>* cols;
    NuvraEngine::Color32 colour;
};

// Borders in local units (left, bottom, right, top) and as UV lengths.
struct SpriteBorder
{
    NuvraEngine::Vector4 local;
    NuvraEngine::Vector4 uv;
};

void AddSimpleQuad(const SpriteQuadSink& sink, NuvraEngine::Vector4 rect, NuvraEngine::Vector4 uvRect);
// Nine cells; borders wider than the rectangle shrink in proportion.
void AddSlicedQuads(const SpriteQuadSink& sink, NuvraEngine::Vector4 rect, NuvraEngine::Vector4 uvRect,
                    SpriteBorder border);
// Tiles of tileSize from the bottom left; the last row and column cut.
void AddTiledQuads(const SpriteQuadSink& sink, NuvraEngine::Vector4 rect, NuvraEngine::Vector4 uvRect,
                   NuvraEngine::Vector2 tileSize);
// The part of the rectangle given by amount (0..1) and direction (the
// sprite's FillDirection values).
void AddFilledQuads(const SpriteQuadSink& sink, NuvraEngine::Vector4 rect, NuvraEngine::Vector4 uvRect,
                    int32_t direction, float amount, bool invert);
} // namespace Kite
