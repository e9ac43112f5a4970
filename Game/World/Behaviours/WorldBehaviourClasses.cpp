#include "Game/World/Behaviours/WorldBehaviourClasses.h"

#include "Game/Combat/AttackObject.h"
#include "Game/World/Behaviours/KillVolume.h"
#include "Game/World/Behaviours/OriginPin.h"
#include "Game/World/Behaviours/Waypoint.h"
#include "Game/World/Behaviours/WaypointMover.h"

namespace Game
{
void RegisterWorldBehaviourClasses()
{
    AttackObject::VorpexClass();
    Waypoint::VorpexClass();
    WaypointMover::VorpexClass();
    KillVolume::VorpexClass();
    OriginPin::VorpexClass();
}
} // namespace Game
