/*
 * Registers the station classes by calling the static VorpexClass of each in turn. The results are
 * dropped, so the calls matter only for what they do inside.
 */
#include "Game/World/Stations/StationClasses.h"

#include "Game/World/Stations/InteractionStation.h"
#include "Game/World/Stations/OfferOption.h"
#include "Game/World/Stations/OfferPayoutRoutine.h"
#include "Game/World/Stations/OptionButton.h"
#include "Game/World/Stations/PaidOption.h"
#include "Game/World/Stations/PaidStation.h"
#include "Game/World/Stations/PedestalScreenTrigger.h"

namespace Game
{
void RegisterStationClasses()
{
    InteractionStation::VorpexClass();
    OptionButton::VorpexClass();
    OfferOption::VorpexClass();
    OfferPayoutRoutine::VorpexClass();
    PaidOption::VorpexClass();
    PaidStation::VorpexClass();
    PedestalScreenTrigger::VorpexClass();
}
} // namespace Game
