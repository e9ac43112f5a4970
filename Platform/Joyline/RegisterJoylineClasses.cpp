/*
 * Calls the static VorpexClass of each input kit type it lists, from the event and callback types
 * through controllers, maps and players to JoylineKit and JoylineManager, and discards the
 * results.
 */
#include "Platform/Joyline/RegisterJoylineClasses.h"

#include "Platform/Joyline/JoylineKit.h"
#include "Platform/Joyline/JoylineManager.h"

namespace Nuvra
{
// No list is searched, so a new kit class is covered once a call for it is added. The leading ::
// makes each name resolve from the global namespace rather than from Nuvra.
void RegisterJoylineClasses()
{
    ::Joyline::ControllerStatusEventArgs::VorpexClass();
    ::Joyline::ControllerStatusHandler::VorpexClass();
    ::Joyline::InputSourceUpdateHandler::VorpexClass();
    ::Joyline::AxisValueCallback::VorpexClass();
    ::Joyline::ButtonValueCallback::VorpexClass();
    ::Joyline::KitController::VorpexClass();
    ::Joyline::JoystickController::VorpexClass();
    ::Joyline::CustomController::VorpexClass();
    ::Joyline::ControllerManager::VorpexClass();
    ::Joyline::KitAction::VorpexClass();
    ::Joyline::ControllerMap::VorpexClass();
    ::Joyline::ActionElementMap::VorpexClass();
    ::Joyline::PlayerSaveData::VorpexClass();
    ::Joyline::KitPlayer::VorpexClass();
    ::Joyline::PlayerControllers::VorpexClass();
    ::Joyline::PlayerMaps::VorpexClass();
    ::Joyline::JoylineKit::VorpexClass();
    ::Joyline::JoylineManager::VorpexClass();
}
} // namespace Nuvra
