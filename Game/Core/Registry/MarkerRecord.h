#pragma once
// MarkerRecord: a limited object's companion on the navigation graph: the
// transform of the marker object placed for it, the component it follows,
// and a second object shown with it. The registry keeps one per eligible
// limited object on the levels that use markers, prunes a record once both
// the followed component and the marker are gone, and destroys the
// marker's and the second object's game objects when the run is torn down.
//
//   registry->markerRecords->Add(MarkerRecord::New(limited));

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
class Component;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class MarkerRecord : public System::Object
{
    VORPEX_CLASS(MarkerRecord, System::Object)
public:
    // A record that follows `target`; the marker and the second object are
    // placed by the navigation code.
    static MarkerRecord* New(NuvraEngine::Component* target);
    // The two liveness checks.
    bool IsTargetAlive();
    bool IsMarkerAlive();
    // Destroys the marker's game object and the second object's, where alive.
    void DestroyObjects();

    NuvraEngine::Transform* marker;
    NuvraEngine::Component* target;
    NuvraEngine::Component* secondObject;
};

// One of the registry's four-float area records.
class AreaRecord : public System::Object
{
    VORPEX_CLASS(AreaRecord, System::Object)
public:
    float x;
    float y;
    float width;
    float height;
};
} // namespace Game
