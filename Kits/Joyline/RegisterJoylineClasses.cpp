/*
 * Touches the class descriptor of the kit's managed types in one function, so that the script side
 * can find them. Nothing is kept here: the work lies in the VorpexClass() calls, whose results are
 * dropped. The list covers events and delegates, controllers, maps, polling, conflict checks,
 * calibration, saved data and the player objects.
 */
#include "Kits/Joyline/RegisterJoylineClasses.h"
#include "Kits/Joyline/DeviceInfoSource.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitAssignments.h"
#include "Kits/Joyline/KitCalibration.h"
#include "Kits/Joyline/JoylineManager.h"
#include "Kits/Joyline/UserDataStore.h"

namespace Nuvra
{
// Add a line here for a new managed class of the kit, next to its VORPEX_CLASS declaration and
// VORPEX_BEGIN_CLASS block. The call is made for its effect alone. Base classes stand ahead of the
// ones built on them, as KitController does before JoystickController.
void RegisterJoylineClasses()
{
    ::Joyline::ControllerStatusEventArgs::VorpexClass();
    ::Joyline::ControllerStatusHandler::VorpexClass();
    ::Joyline::InputSourceUpdateHandler::VorpexClass();
    ::Joyline::AxisValueCallback::VorpexClass();
    ::Joyline::ButtonValueCallback::VorpexClass();
    // The base of the game's device information.
    ::Joyline::DeviceInfoSource::VorpexClass();
    ::Joyline::KitController::VorpexClass();
    ::Joyline::JoystickController::VorpexClass();
    ::Joyline::CustomController::VorpexClass();
    ::Joyline::ControllerManager::VorpexClass();
    ::Joyline::KitAction::VorpexClass();
    ::Joyline::ControllerMap::VorpexClass();
    ::Joyline::ActionElementMap::VorpexClass();
    ::Joyline::PollingInfo::VorpexClass();
    ::Joyline::KeyboardPoll::VorpexClass();
    ::Joyline::ElementAssignment::VorpexClass();
    ::Joyline::ConflictCheck::VorpexClass();
    ::Joyline::ConflictInfo::VorpexClass();
    ::Joyline::ConflictChecker::VorpexClass();
    ::Joyline::CalibrationAxis::VorpexClass();
    ::Joyline::CalibrationMap::VorpexClass();
    ::Joyline::CalibrationSaveRecord::VorpexClass();
    ::Joyline::ControllerMapSaveRecord::VorpexClass();
    ::Joyline::InputBehavior::VorpexClass();
    ::Joyline::MapCategory::VorpexClass();
    ::Joyline::MapLayout::VorpexClass();
    ::Joyline::PlayerSaveData::VorpexClass();
    ::Joyline::KitPlayer::VorpexClass();
    ::Joyline::PlayerControllers::VorpexClass();
    ::Joyline::PlayerMaps::VorpexClass();
    ::Joyline::JoylineKit::VorpexClass();
    ::Joyline::JoylineManager::VorpexClass();
    ::Joyline::UserDataStore::VorpexClass();
}
} // namespace Nuvra
