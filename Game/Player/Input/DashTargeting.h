#pragma once
// Choosing dash targets on the ground: a single point from a press, or a
// line of fixed length that the player places by pressing a point and
// dragging a direction. The frame's pointer arrives already turned into
// ground points; the step keeps the points, the pause after a used press,
// the discarded short drags and the direction marker.

#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <vector>

namespace Game
{
// The direction marker in the world: a bar of the line's length.
struct DashDirectionMarker
{
    bool m_Exists = false;
    NuvraEngine::Vector3 m_Forward = NuvraEngine::Vector3(0.0f, 0.0f, 1.0f);
    NuvraEngine::Vector3 m_Position;
    float m_Scale = 1.0f;
};

// The pointer this frame, as ground points.
struct TargetingInput
{
    bool m_Press = false; // a press began this frame
    NuvraEngine::Vector3 m_PressPoint;
    bool m_PressWalkable = true;
    bool m_PointerDown = false; // the targeting pointer is still held
    NuvraEngine::Vector3 m_DragPoint;
    NuvraEngine::Vector3 m_PlayerPosition;
};

struct TargetingFrame
{
    bool m_Complete = false;
    bool m_Refused = false; // the press's point was refused (sound, HUD marker)
    NuvraEngine::Vector3 m_RefusedPoint;
    bool m_MarkerPlaced = false;
};

struct DashTargeting
{
    // Drags shorter than this are discarded when m_RequireMinDrag is set.
    static constexpr float kTurnThreshold = 0.05f;

    std::vector<NuvraEngine::Vector3> m_Points;
    bool m_TargetPicked = false;
    bool m_AwaitNewPress = false;
    bool m_Blocked = false;
    bool m_RequireMinDrag = true;
    float m_MinDragDistance = 1.0f;
    float m_MarkerLength = 8.0f;
    bool m_MarkerUsesRight = false; // the line ability draws its bar sideways
    NuvraEngine::Vector3 m_DragPoint;
    DashDirectionMarker m_Marker;

    void Begin() { m_Points.clear(); }
    // One frame of the selection; complete once the expected points exist.
    TargetingFrame Update(int32_t expectedPoints, bool checkWalkable, const TargetingInput& input);
    // The bar at the first point, across the line from the player to it.
    void PlaceMarker(NuvraEngine::Vector3 playerPosition);

private:
    void Drag(const TargetingInput& input);
};
} // namespace Game
