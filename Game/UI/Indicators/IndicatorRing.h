#pragma once
// IndicatorRing: where an edge indicator sits for a target's offset from
// the screen centre. Targets inside the central box (half width by half
// height, in pixels) show nothing; the others sit on a ring around the
// ring centre that widens from the near radius to the far radius as the
// squared offset grows from the near to the far distance, pointing along
// the offset. Pure arithmetic over the manager's scaled settings, so the
// per-frame placement and its tests share one formula.
//
//   IndicatorPlacement at = manager->GetRing().Place(offsetFromCentre);
//   if (at.m_Shown) widget->set_localPosition(at.m_LocalPosition);

#include "ScriptingAPI/Math/Vectors.h"

namespace Game
{
struct IndicatorPlacement
{
    bool m_Shown = false;
    // Radians, 0 pointing up, growing counter-clockwise.
    float m_Angle = 0.0f;
    float m_Radius = 0.0f;
    // In the indicator root's space: the ring centre plus the ring offset.
    NuvraEngine::Vector3 m_LocalPosition;
};

struct IndicatorRing
{
    // The ring centre in the indicator root's space.
    static constexpr float kCentreX = 1024.0f;
    static constexpr float kCentreY = 768.0f;

    float m_NearRadius = 600.0f;
    float m_FarRadius = 700.0f;
    float m_ScaledHalfWidth = 0.0f;
    float m_ScaledHalfHeight = 0.0f;
    float m_SquaredNearDistance = 0.0f;
    float m_InverseBand = 0.0f;

    // True when the offset (pixels from the screen centre) leaves the
    // central box.
    bool IsOffCentre(float x, float y) const
    {
        return x > m_ScaledHalfWidth || x < -m_ScaledHalfWidth || y > m_ScaledHalfHeight || y < -m_ScaledHalfHeight;
    }
    // The placement for an offset whose z is the projected depth (it
    // counts in the squared length that widens the ring).
    IndicatorPlacement Place(NuvraEngine::Vector3 offset) const;
};

// The point the indicator projects for a target at `target`: a target
// behind the camera's look point (offset x + z below -25) is pulled to 20
// units from the look point in its own horizontal direction, so it never
// projects through the camera plane; its height offset stays.
NuvraEngine::Vector3 IndicatorProjectionPoint(NuvraEngine::Vector3 target, NuvraEngine::Vector3 cameraPosition,
                                              NuvraEngine::Vector3 lookOffset);
} // namespace Game
