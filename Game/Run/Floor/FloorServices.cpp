/*
 * Holds the FloorServices that GetFloorServices answers, a neutral instance until SetFloorServices
 * installs another; even the neutral one refreshes the ambient light when a controller exists,
 * while its other calls keep their empty defaults.
 */
#include "Game/Run/Floor/FloorServices.h"

#include "Game/Run/World/AmbientLightController.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
FloorServices s_NeutralFloorServices;
constinit Nuvra::ServiceSlot<FloorServices> s_FloorServices(s_NeutralFloorServices);
} // namespace

void FloorServices::RefreshAmbientLight()
{
    if (AmbientLightController* controller = AmbientLightController::get_Instance();
        NuvraEngine::Obj<AmbientLightController>(controller))
        controller->Refresh();
}

FloorServices& GetFloorServices() { return s_FloorServices.Get(); }
FloorServices* SetFloorServices(FloorServices* services) { return s_FloorServices.Install(services); }
} // namespace Game
