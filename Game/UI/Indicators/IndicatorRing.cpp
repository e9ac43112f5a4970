/*
 * Turns a target's offset from the screen centre into an angle, a radius and a position on the
 * ring, and moves points behind the look point before they are projected. Both functions depend
 * only on their arguments and the ring's settings, and keep no state.
 */
#include "Game/UI/Indicators/IndicatorRing.h"

#include "ScriptingAPI/Math/Mathf.h"

namespace Game
{
namespace
{
// atan2 measures from the x axis; the ring measures from straight up.
constexpr float kQuarterTurn = 1.5707964f;
// Below this the target lies behind the look point along the view's
// horizontal diagonal.
constexpr float kBehindLimit = -25.0f;
constexpr float kPulledDistance = 20.0f;
} // namespace

IndicatorPlacement IndicatorRing::Place(NuvraEngine::Vector3 offset) const
{
    IndicatorPlacement placement;
    if (!IsOffCentre(offset.x, offset.y))
        return placement;
    placement.m_Shown = true;
    placement.m_Angle = NuvraEngine::Mathf::Atan2(offset.y, offset.x) - kQuarterTurn;
    // With near 896 and far 1792 at scale 1, offset (1300, 0, 0) gives t = 887184 / 2408448, about
    // 0.37, so a radius near 637. Its angle is -pi/2, which places it at about (1661, 768).
    const float t = (offset.get_sqrMagnitude() - m_SquaredNearDistance) * m_InverseBand;
    placement.m_Radius = NuvraEngine::Mathf::Lerp(m_NearRadius, m_FarRadius, NuvraEngine::Mathf::Clamp01(t));
    placement.m_LocalPosition =
        NuvraEngine::Vector3(kCentreX - NuvraEngine::Mathf::Sin(placement.m_Angle) * placement.m_Radius,
                             kCentreY + NuvraEngine::Mathf::Cos(placement.m_Angle) * placement.m_Radius, 0.0f);
    return placement;
}

NuvraEngine::Vector3 IndicatorProjectionPoint(NuvraEngine::Vector3 target, NuvraEngine::Vector3 cameraPosition,
                                              NuvraEngine::Vector3 lookOffset)
{
    NuvraEngine::Vector3 v = target - cameraPosition - lookOffset;
    if (v.x + v.z < kBehindLimit)
    {
        // Only x and z are normalized, so v.y is untouched: (-30, 2, 0) becomes (-20, 2, 0).
        NuvraEngine::Vector2 flat(v.x, v.z);
        flat = flat.get_normalized();
        v.x = flat.x * kPulledDistance;
        v.z = flat.y * kPulledDistance;
    }
    return v + cameraPosition + lookOffset;
}
} // namespace Game
