/*
 * Builds the quads of simple, sliced, tiled and filled sprites and appends them to the caller's
 * lists. Every path ends in AddCorners, which grows the three lists by the same amount, so
 * positions, UVs and colours stay in step. Wherever a shape is cut, its texture coordinates are
 * cut at the same fraction, so the image is cropped and not squeezed. Radial fills clip the
 * rectangle's polygon by two lines through the fill's origin and split what is left into
 * four-corner pieces.
 */
#include "Kits/Kite/Sprites/KiteSpriteGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kite
{
namespace
{
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;
using NuvraEngine::Vector4;

constexpr float kPi = 3.14159265358979f;

// A polygon corner with its texture coordinate.
struct Corner
{
    float x, y, u, v;
};

float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

// corners must point to four entries, in the order the quad is to be wound.
void AddCorners(const SpriteQuadSink& sink, const Corner* corners)
{
    Vector3* verts = sink.verts->Extend(4);
    Vector2* uvs = sink.uvs->Extend(4);
    NuvraEngine::Color32* cols = sink.cols->Extend(4);
    for (int i = 0; i < 4; ++i)
    {
        verts[i] = Vector3(corners[i].x, corners[i].y, 0.0f);
        uvs[i] = Vector2(corners[i].u, corners[i].v);
        cols[i] = sink.colour;
    }
}

// Keeps the side of the line through origin along direction that lies to
// its left (keepLeft) or right; corners on the line stay.
std::vector<Corner> ClipByLine(const std::vector<Corner>& polygon, Vector2 origin, Vector2 direction, bool keepLeft)
{
    auto side = [&](const Corner& c) {
        // The cross product is positive to the left of the direction: for a line pointing right
        // from (0, 0), the point (0, 1) gives 1. Negating it lets the rest of the function keep
        // "side >= 0" in both cases.
        const float cross = direction.x * (c.y - origin.y) - direction.y * (c.x - origin.x);
        return keepLeft ? cross : -cross;
    };
    std::vector<Corner> kept;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const Corner& a = polygon[i];
        const Corner& b = polygon[(i + 1) % polygon.size()];
        const float sa = side(a);
        const float sb = side(b);
        if (sa >= 0.0f)
            kept.push_back(a);
        if ((sa >= 0.0f) != (sb >= 0.0f))
        {
            // The distances have different signs here, so the divisor is never zero. With sa 3 and
            // sb -1, t is 0.75 and the new corner lies three quarters of the way from a to b. A
            // corner exactly on the line may be added twice, which adds no area.
            const float t = sa / (sa - sb);
            kept.push_back(Corner{Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.u, b.u, t), Lerp(a.v, b.v, t)});
        }
    }
    return kept;
}

// A convex polygon as fan quads (a last short piece repeats its corner).
void AddPolygon(const SpriteQuadSink& sink, const std::vector<Corner>& polygon)
{
    if (polygon.size() < 3)
        return;
    // Each step uses up two triangles of the fan around corner 0. Five corners give the quads 0,
    // 1, 2, 3 and 0, 3, 4, 4, the second with no area in its last triangle.
    for (size_t k = 1; k + 1 < polygon.size(); k += 2)
    {
        const Corner quad[4] = {polygon[0], polygon[k], polygon[k + 1],
                                k + 2 < polygon.size() ? polygon[k + 2] : polygon[k + 1]};
        AddCorners(sink, quad);
    }
}

// Clockwise from the bottom left. AddSimpleQuad hands these corners on as they are, and clipping
// keeps their order, so all quads share one winding.
std::vector<Corner> RectanglePolygon(Vector4 rect, Vector4 uvRect)
{
    return {{rect.x, rect.y, uvRect.x, uvRect.y},
            {rect.x, rect.w, uvRect.x, uvRect.w},
            {rect.z, rect.w, uvRect.z, uvRect.w},
            {rect.z, rect.y, uvRect.z, uvRect.y}};
}

// 0 degrees points right and 90 points up.
Vector2 Direction(float degrees)
{
    const float radians = degrees * kPi / 180.0f;
    return Vector2(std::cos(radians), std::sin(radians));
}

// The part of the rectangle between the angles `from` and `from + sweep`
// (degrees, counter-clockwise) about origin, in pieces of at most 180.
void AddWedge(const SpriteQuadSink& sink, Vector4 rect, Vector4 uvRect, Vector2 origin, float from, float sweep)
{
    while (sweep > 0.0f)
    {
        // Two half-planes can enclose a wedge of at most 180 degrees; clipping a sweep of 270 in
        // one go would leave just a quarter turn. It is drawn as 180 and then 90.
        const float piece = std::min(sweep, 180.0f);
        std::vector<Corner> polygon = RectanglePolygon(rect, uvRect);
        // The wedge lies to the left of its starting edge and to the right of its closing edge, as
        // angles grow counter-clockwise.
        polygon = ClipByLine(polygon, origin, Direction(from), true);
        polygon = ClipByLine(polygon, origin, Direction(from + piece), false);
        AddPolygon(sink, polygon);
        from += piece;
        sweep -= piece;
    }
}
} // namespace

void AddSimpleQuad(const SpriteQuadSink& sink, Vector4 rect, Vector4 uvRect)
{
    const std::vector<Corner> corners = RectanglePolygon(rect, uvRect);
    AddCorners(sink, corners.data());
}

void AddSlicedQuads(const SpriteQuadSink& sink, Vector4 rect, Vector4 uvRect, SpriteBorder border)
{
    const float width = rect.z - rect.x;
    const float height = rect.w - rect.y;
    Vector4 local = border.local;
    // Borders of 30 and 10 on a width of 20 shrink by 0.5 to 15 and 5, which meet and leave no
    // middle column. The UV borders keep their length, so the corners show their whole image, only
    // smaller.
    if (local.x + local.z > width && local.x + local.z > 0.0f)
    {
        const float shrink = width / (local.x + local.z);
        local.x *= shrink;
        local.z *= shrink;
    }
    if (local.y + local.w > height && local.y + local.w > 0.0f)
    {
        const float shrink = height / (local.y + local.w);
        local.y *= shrink;
        local.w *= shrink;
    }
    // Four cut lines along each axis bound three columns and three rows; cell i lies between lines
    // i and i + 1, with positions and UVs sharing the index.
    const float xs[4] = {rect.x, rect.x + local.x, rect.z - local.z, rect.z};
    const float ys[4] = {rect.y, rect.y + local.y, rect.w - local.w, rect.w};
    const float us[4] = {uvRect.x, uvRect.x + border.uv.x, uvRect.z - border.uv.z, uvRect.z};
    const float vs[4] = {uvRect.y, uvRect.y + border.uv.y, uvRect.w - border.uv.w, uvRect.w};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
        {
            // This drops the column or row of a zero border, and the middle when the borders fill
            // the whole side.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row])
                continue; // an empty cell draws nothing
            AddSimpleQuad(sink, Vector4(xs[column], ys[row], xs[column + 1], ys[row + 1]),
                          Vector4(us[column], vs[row], us[column + 1], vs[row + 1]));
        }
}

void AddTiledQuads(const SpriteQuadSink& sink, Vector4 rect, Vector4 uvRect, Vector2 tileSize)
{
    // A step of zero or less would keep the loops below from reaching their end.
    if (tileSize.x <= 0.0f || tileSize.y <= 0.0f)
        return;
    for (float y = rect.y; y < rect.w; y += tileSize.y)
    {
        const float top = std::min(y + tileSize.y, rect.w);
        const float v = Lerp(uvRect.y, uvRect.w, (top - y) / tileSize.y);
        for (float x = rect.x; x < rect.z; x += tileSize.x)
        {
            // The last tile is cut in position and UV alike: tiles of 40 on a width of 100 end
            // with one 20 wide that shows the left half of the image. The number of quads grows
            // with the widget's area divided by the tile's.
            const float right = std::min(x + tileSize.x, rect.z);
            const float u = Lerp(uvRect.x, uvRect.z, (right - x) / tileSize.x);
            AddSimpleQuad(sink, Vector4(x, y, right, top), Vector4(uvRect.x, uvRect.y, u, v));
        }
    }
}

void AddFilledQuads(const SpriteQuadSink& sink, Vector4 rect, Vector4 uvRect, int32_t direction, float amount,
                    bool invert)
{
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f)
        return;
    switch (direction)
    {
        case 0: // horizontal, from the left (inverted: from the right)
        {
            // t is where the cut lies from the left, not the part drawn: amount 0.25 gives 0 to
            // 0.25, and inverted 0.75 to 1.
            const float t = invert ? 1.0f - amount : amount;
            const float x = Lerp(rect.x, rect.z, t);
            const float u = Lerp(uvRect.x, uvRect.z, t);
            if (invert)
                AddSimpleQuad(sink, Vector4(x, rect.y, rect.z, rect.w), Vector4(u, uvRect.y, uvRect.z, uvRect.w));
            else
                AddSimpleQuad(sink, Vector4(rect.x, rect.y, x, rect.w), Vector4(uvRect.x, uvRect.y, u, uvRect.w));
            return;
        }
        case 1: // vertical, from the bottom (inverted: from the top)
        {
            // The same cut along y, measured from the bottom edge.
            const float t = invert ? 1.0f - amount : amount;
            const float y = Lerp(rect.y, rect.w, t);
            const float v = Lerp(uvRect.y, uvRect.w, t);
            if (invert)
                AddSimpleQuad(sink, Vector4(rect.x, y, rect.z, rect.w), Vector4(uvRect.x, v, uvRect.z, uvRect.w));
            else
                AddSimpleQuad(sink, Vector4(rect.x, rect.y, rect.z, y), Vector4(uvRect.x, uvRect.y, uvRect.z, v));
            return;
        }
        case 2: // about the bottom-left corner, from the top edge clockwise
        {
            // AddWedge sweeps counter-clockwise, so a clockwise fill from the top must start at
            // its far end: amount 0.5 covers 45 to 90 degrees, inverted 0 to 45. These are true
            // angles, so on a rectangle that is not square half the amount is not half the area.
            const float sweep = 90.0f * amount;
            AddWedge(sink, rect, uvRect, Vector2(rect.x, rect.y), invert ? 0.0f : 90.0f - sweep, sweep);
            return;
        }
        case 3: // about the bottom middle, from the left clockwise
        {
            // Amount 0.25 covers 135 to 180 degrees, inverted 0 to 45, which starts from the
            // right.
            const float sweep = 180.0f * amount;
            AddWedge(sink, rect, uvRect, Vector2((rect.x + rect.z) * 0.5f, rect.y), invert ? 0.0f : 180.0f - sweep,
                     sweep);
            return;
        }
        case 4: // about the centre, from the top clockwise
        {
            // Amount 0.75 runs from -180 to 90 degrees, and AddWedge splits it in two. Inverted,
            // it starts at 90 and runs on counter-clockwise.
            const float sweep = 360.0f * amount;
            AddWedge(sink, rect, uvRect, Vector2((rect.x + rect.z) * 0.5f, (rect.y + rect.w) * 0.5f),
                     invert ? 90.0f : 90.0f - sweep, sweep);
            return;
        }
        default:
            // An unknown direction draws the whole sprite for any amount above zero.
            AddSimpleQuad(sink, rect, uvRect);
    }
}
} // namespace Kite
