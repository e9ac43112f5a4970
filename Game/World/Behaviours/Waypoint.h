#pragma once
// Waypoint: one stop of a WaypointMover's walk, the object whose position
// it is and the seconds of the leg that belongs to it.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class Waypoint : public System::Object
{
    VORPEX_CLASS(Waypoint, System::Object)
public:
    NuvraEngine::GameObject* waypointObject;
    float wait;
};
} // namespace Game
