#include "Game/World/Stations/StationClasses.h"

#include "Game/World/Stations/InteractionStation.h"
#include "Game/World/Stations/OptionButton.h"

namespace Game
{
void RegisterStationClasses()
{
    InteractionStation::VorpexClass();
    OptionButton::VorpexClass();
}
} // namespace Game
