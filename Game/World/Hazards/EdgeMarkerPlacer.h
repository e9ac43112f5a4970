#pragma once
// EdgeMarkerPlacer: probes the floor around its object with downward rays
// and puts an edge marker ("World/Hazards/EdgeMarker") wherever a 1 x 1
// square is not fully floored: the drop at a ledge, a gap in a walkway.
// Points under a blocking surface (a wall, a pillar) are not marked.
//
//   placer->PlaceAround(markersRoot);   // its own point and four 2 units out

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EdgeMarkerPlacer : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EdgeMarkerPlacer, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kMarkerPath = "World/Hazards/EdgeMarker";
    static constexpr const char* kMarkerName = "Edge Marker";
    static constexpr float kProbeLength = 20.0f;
    static constexpr float kReach = 2.0f;

    void PlaceAround(NuvraEngine::GameObject* parent);
    void PlaceStep(NuvraEngine::GameObject* parent, NuvraEngine::Vector3 point);
    // One marker at `point` unless the floor covers the whole square
    // around it; the marker, or none.
    NuvraEngine::GameObject* MarkIfEdge(NuvraEngine::GameObject* parent, NuvraEngine::Vector3 point);
};
} // namespace Game
