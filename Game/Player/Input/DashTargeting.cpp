/*
 * Collects ground points for a dash, one step per frame. A press stores the first point; if more
 * than one is expected, it also places the marker, and later frames go to Drag until a release
 * yields both ends of the line. m_Points carries the progress between frames, so Begin must empty
 * it before a new selection.
 */
#include "Game/Player/Input/DashTargeting.h"

namespace Game
{
using NuvraEngine::Vector3;

TargetingFrame DashTargeting::Update(int32_t expectedPoints, bool checkWalkable, const TargetingInput& input)
{
    TargetingFrame frame;
    // Tested before m_Blocked, so a dash that needs no points completes even while blocked.
    if (expectedPoints == 0)
    {
        frame.m_Complete = true;
        return frame;
    }
    if (m_Blocked)
        return frame;
    if (m_TargetPicked)
        // The frame after a used press is a pause: one press, one point.
        m_TargetPicked = false;
    else if (!m_Points.empty())
    {
        if (expectedPoints > 1 && m_Points.size() == 1)
            Drag(input);
    }
    else if (input.m_Press)
    {
        // Set before the walkable check, so a refused press costs the pause frame too.
        m_TargetPicked = true;
        if (checkWalkable && !input.m_PressWalkable)
        {
            frame.m_Refused = true;
            frame.m_RefusedPoint = input.m_PressPoint;
            return frame;
        }
        m_Points.push_back(input.m_PressPoint);
        if (expectedPoints > 1)
        {
            PlaceMarker(input.m_PlayerPosition);
            frame.m_MarkerPlaced = true;
        }
    }
    frame.m_Complete = static_cast<int32_t>(m_Points.size()) == expectedPoints;
    return frame;
}

void DashTargeting::PlaceMarker(Vector3 playerPosition)
{
    const Vector3 first = m_Points.front();
    const Vector3 away = playerPosition - first;
    const Vector3 across(-away.z, 0.0f, away.x);
    // Seeds the drag as far from the point as the player stands on the ground, so a release
    // without dragging is measured by that distance.
    m_DragPoint = first + across;
    m_Marker.m_Exists = true;
    // A player standing on the point gives no direction: the bar keeps its last.
    if (across.get_magnitude() > 0.0f)
    {
        const Vector3 n = across.get_normalized();
        m_Marker.m_Forward = m_MarkerUsesRight ? Vector3(-n.z, 0.0f, n.x) : n;
    }
    m_Marker.m_Position = first - m_Marker.m_Forward * (m_MarkerLength * 0.5f);
    m_Marker.m_Scale = m_MarkerLength;
}

void DashTargeting::Drag(const TargetingInput& input)
{
    if (m_AwaitNewPress)
    {
        if (!input.m_Press)
            return;
        m_AwaitNewPress = false;
    }
    const Vector3 first = m_Points.front();
    if (input.m_PointerDown)
    {
        m_DragPoint = input.m_DragPoint;
        const Vector3 v = m_DragPoint - first;
        if (v.get_magnitude() > kTurnThreshold)
        {
            m_Marker.m_Forward = v.get_normalized();
            m_Marker.m_Position = first - m_Marker.m_Forward * (m_MarkerLength * 0.5f);
        }
        return;
    }
    if (m_RequireMinDrag && (m_DragPoint - first).get_magnitude() < m_MinDragDistance)
    {
        // The first point stays; after the pause, Drag ignores input until a new press.
        m_TargetPicked = true;
        m_AwaitNewPress = true;
        return;
    }
    const Vector3 forward = m_Marker.m_Forward;
    const Vector3 end = first + forward * (m_MarkerLength * 0.5f);
    m_Points.push_back(end);
    // The pressed point becomes the middle: pressed at z 0, forward +z, length 8 gives ends at -4
    // and 4.
    m_Points[0] = end - forward * m_MarkerLength;
    m_Marker.m_Exists = false;
}
} // namespace Game
