#include "Game/Run/Floor/FloorServices.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Game
{
namespace
{
FloorServices s_NeutralFloorServices;
constinit Nuvra::ServiceSlot<FloorServices> s_FloorServices(s_NeutralFloorServices);
} // namespace

FloorServices& GetFloorServices() { return s_FloorServices.Get(); }
FloorServices* SetFloorServices(FloorServices* services) { return s_FloorServices.Install(services); }
} // namespace Game
