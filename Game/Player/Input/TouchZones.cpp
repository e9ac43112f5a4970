/*
 * Pure geometry for touch input: each function works only on its arguments, so the results depend
 * on no stored state. FirstTappedZone runs the touches of a frame through TouchZone, the clamps
 * keep a control inside its side's area, and the layout functions turn a slider value into band
 * edges. A band travels as a Vector2 with the bottom in x and the top in y.
 */
#include "Game/Player/Input/TouchZones.h"

#include <algorithm>

namespace Game
{
using NuvraEngine::Vector2;

namespace
{
// A slider value outside 0 to 1 is held at the nearer end, so the result stays between from and
// to.
float Lerp01(float from, float to, float t)
{
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

// Bounds that cross (a screen narrower than the margins) keep the lower one.
float ClampTo(float value, float low, float high)
{
    // Taking max last lets low win when the bounds cross; std::clamp is undefined for such bounds.
    return std::max(low, std::min(value, high));
}
} // namespace

// Band and dead band edges belong to no zone: with a dead band of 100, x = 100 gives kNoZone and x
// = 101 gives kRightZone.
int32_t TouchZone(const TouchGeometry& geometry, float x, float y, bool overHud)
{
    if (overHud || y <= geometry.m_BandBottom || y >= geometry.m_BandTop)
        return kNoZone;
    if (x < -geometry.m_DeadBand)
        return kLeftZone;
    if (x > geometry.m_DeadBand)
        return kRightZone;
    return kNoZone;
}

bool InLeftControlArea(const TouchGeometry& geometry, float x, float y)
{
    return x < -geometry.m_ControlAreaInnerX && y < geometry.m_ControlAreaTop;
}

bool InRightControlArea(const TouchGeometry& geometry, float x, float y)
{
    return x > geometry.m_ControlAreaInnerX && y < geometry.m_ControlAreaTop;
}

Vector2 ClampControlHeight(const TouchGeometry& geometry, Vector2 position)
{
    const float half = geometry.m_HalfExtents.y;
    position.y = ClampTo(position.y, geometry.m_ControlMargin - half,
                         std::min(geometry.m_ControlAreaTop, half - geometry.m_ControlMargin));
    return position;
}

// With a half width of 1000, an inner edge of 200 and a margin of 100, x is held from -900 to
// -300. If the bounds cross, the limit at the screen's outer edge wins.
Vector2 ClampLeftControl(const TouchGeometry& geometry, Vector2 position)
{
    position = ClampControlHeight(geometry, position);
    position.x = ClampTo(position.x, geometry.m_ControlMargin - geometry.m_HalfExtents.x,
                         -geometry.m_ControlAreaInnerX - geometry.m_ControlMargin);
    return position;
}

// The same numbers give 300 to 900 here, but crossed bounds keep the inner limit, since that is
// the lower one on this side.
Vector2 ClampRightControl(const TouchGeometry& geometry, Vector2 position)
{
    position = ClampControlHeight(geometry, position);
    position.x = ClampTo(position.x, geometry.m_ControlAreaInnerX + geometry.m_ControlMargin,
                         geometry.m_HalfExtents.x - geometry.m_ControlMargin);
    return position;
}

int32_t FirstTappedZone(const TouchGeometry& geometry, const std::vector<TouchPoint>& touches)
{
    for (const TouchPoint& touch : touches)
    {
        if (!touch.m_Began)
            continue;
        const int32_t zone = TouchZone(geometry, touch.m_Position.x, touch.m_Position.y, touch.m_OverHud);
        // A new touch outside both zones does not end the search; the order of the vector decides
        // between two that hit.
        if (zone != kNoZone)
            return zone;
    }
    return kNoZone;
}

TouchPartition PartitionTouches(const std::vector<TouchPoint>& touches)
{
    TouchPartition partition;
    // Indices are added in ascending order and refer to positions in touches.
    for (int32_t index = 0; index < static_cast<int32_t>(touches.size()); ++index)
        (touches[index].m_Position.x < 0.0f ? partition.m_Left : partition.m_Right).push_back(index);
    return partition;
}

Vector2 LayoutBand(const TouchLayouts& layouts, int32_t layout, float t, Vector2 band)
{
    if (layout == 0)
        return Vector2(Lerp01(layouts.m_LowerBottomMin, layouts.m_LowerBottomMax, t) + layouts.m_LowerBottomOffset,
                       layouts.m_LowerTop);
    if (layout == 1)
        return Vector2(layouts.m_UpperBottom,
                       Lerp01(layouts.m_UpperTopMin, layouts.m_UpperTopMax, t) + layouts.m_UpperTopOffset);
    return band;
}

Vector2 AdjustBand(const TouchLayouts& layouts, int32_t layout, float t, Vector2 band)
{
    if (layout == 0)
        band.x = Lerp01(layouts.m_LowerBottomMin, layouts.m_LowerBottomMax, t);
    else if (layout == 1)
        band.y = Lerp01(layouts.m_UpperTopMin, layouts.m_UpperTopMax, t);
    return band;
}

int32_t ToggledLayout(int32_t layout)
{
    if (layout == 0)
        return 1;
    if (layout == 1)
        return 0;
    return layout;
}
} // namespace Game
