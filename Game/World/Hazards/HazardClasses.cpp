/*
 * Registers the room hazard classes with the scripting runtime by asking each one for its class
 * object.
 */
#include "Game/World/Hazards/HazardClasses.h"

#include "Game/World/Hazards/EdgeMarkerPlacer.h"
#include "Game/World/Hazards/HazardZone.h"
#include "Game/World/Hazards/PatrollingHazard.h"
#include "Game/World/Hazards/PeriodicRespawner.h"
#include "Game/World/Hazards/RoamingHazard.h"
#include "Game/World/Hazards/RoomHazard.h"
#include "Game/World/Hazards/ScaleTween.h"
#include "Game/World/Hazards/TimedHazard.h"

namespace Game
{
void RegisterHazardClasses()
{
    // The shared base comes ahead of HazardZone, which derives from it. A hazard class added to
    // this group needs its own call here.
    RoomHazard::VorpexClass();
    HazardZone::VorpexClass();
    TimedHazard::VorpexClass();
    PatrollingHazard::VorpexClass();
    PeriodicRespawner::VorpexClass();
    EffectEmitter::VorpexClass();
    RoamingHazard::VorpexClass();
    HazardEmitter::VorpexClass();
    EdgeMarkerPlacer::VorpexClass();
    ScaleTween::VorpexClass();
    RisingHazard::VorpexClass();
}
} // namespace Game
