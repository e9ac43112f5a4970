#pragma once
// TargetPoint: a point of the navigation graph that enemies walk to and
// claim: where an enemy died, or where a dead enemy's remains lie. The
// registry pools them; an enemy takes the nearest, claims it (pinning the
// remains against the cap), holds it while HasTarget and gives it back.
//
//   TargetPoint* point = TargetPoint::New(remains);
//   point->Claim();
//   Vector3 goal = point->GetPosition();   // the remains while usable, else the anchor
//
// Every test counts a destroyed object as absent: a point whose remains
// are gone falls back to its anchor.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Component;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class EnemyRemains;

class TargetPoint : public System::Object
{
    VORPEX_CLASS(TargetPoint, System::Object)
public:
    // Appended to the owner's (or the remains') object name for the anchor.
    static constexpr const char* kAnchorSuffix = " Target";
    // The band of heights within which remains can be reached.
    static constexpr float kLowestTarget = -0.4f;
    static constexpr float kHighestTarget = 0.8f;
    // Squared distances to the nearest node of the first graph.
    static constexpr float kTargetNodeReach = 1.0f;
    static constexpr float kAnchorNodeReach = 3.0f;
    static constexpr float kHighestAnchor = 0.5f;

    // For a dying enemy: an anchor snapped onto the graph at the owner's
    // position, beside the owner.
    static TargetPoint* New(NuvraEngine::Component* owner);
    // For registered remains: the anchor at their body root.
    static TargetPoint* New(EnemyRemains* remains);

    void Claim();
    void Release();
    bool IsTargetValid();
    NuvraEngine::Vector3 GetPosition();
    NuvraEngine::GameObject* GetGameObject();
    bool HasTarget();
    bool IsAnchorOnGraph();

    NuvraEngine::Transform* anchor;
    EnemyRemains* remains;
    NuvraEngine::Component* explicitTarget;

private:
    void PlaceAnchor(NuvraEngine::Component* named, NuvraEngine::Vector3 position, NuvraEngine::Transform* parent);
    bool ExplicitTargetAlive();
};
} // namespace Game
