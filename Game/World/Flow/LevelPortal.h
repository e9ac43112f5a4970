#pragma once
// LevelPortal: a trigger volume that takes the player over once and walks it
// out along the portal's facing to a point beyond its destination. During
// the 0.6 s walk-out the two player layers ignore each other's collisions;
// a portal disabled (or destroyed) during the walk-out switches them back.
//
//   portal->SetEnabled(true);   // usable; its shown objects appear

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Collider;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class PlayerCharacter;

class LevelPortal : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LevelPortal, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kWalkOutTime = 0.6f;

    void ManagedConstructor() override;
    void Start();
    void OnDisable();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerStay(NuvraEngine::Collider* other);
    void SetEnabled(bool value);
    float GetWalkDistance();
    Nuvra::Vorpex::ManagedEnumerator WalkOut();
    bool get_Busy() { return busy; }
    NuvraEngine::Vector3 get_ExitPoint() { return exitPoint; }

    // Serialized, in this order.
    bool startsEnabled;
    NuvraEngine::Transform* destination;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* shownObjects;
    bool advancesTutorial;
    // Run time.
    NuvraEngine::Transform* ownTransform;
    PlayerCharacter* player;
    bool busy;
    bool isUsable;
    NuvraEngine::Vector3 exitPoint;
    // Set between the layers' switch-off and their switch back on.
    bool layersIgnored;

private:
    void SetLayersIgnored(bool ignored);
    void ShowObjects(bool shown);
};
} // namespace Game
