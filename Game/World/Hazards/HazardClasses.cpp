#include "Game/World/Hazards/HazardClasses.h"

#include "Game/World/Hazards/HazardZone.h"
#include "Game/World/Hazards/RoomHazard.h"

namespace Game
{
void RegisterHazardClasses()
{
    RoomHazard::VorpexClass();
    HazardZone::VorpexClass();
}
} // namespace Game
