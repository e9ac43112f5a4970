/*
 * Calls VorpexClass() on the input data store and on the touch, tilt, controller-mover and
 * joystick-prompt classes, in a fixed order and without using the results. A further class of this
 * group needs its own line in this list.
 */
#include "Game/Player/Input/Maps/InputMapClasses.h"

#include "Game/Player/Input/Devices/ControllerMover.h"
#include "Game/Player/Input/Devices/JoystickAssignmentPrompt.h"
#include "Game/Player/Input/Devices/TouchControllerBridge.h"
#include "Game/Player/Input/Devices/TouchJoystick.h"
#include "Game/Player/Input/Maps/InputDataStore.h"

namespace Game
{
void RegisterInputMapAndDeviceClasses()
{
    InputDataStore::VorpexClass();
    TouchControlBase::VorpexClass();
    TouchJoystick::VorpexClass();
    TouchButton::VorpexClass();
    TouchControlSet::VorpexClass();
    TouchControllerBridge::VorpexClass();
    TiltController::VorpexClass();
    ControllerMoverBase::VorpexClass();
    ControllerMover::VorpexClass();
    ControllerMoverVelocity::VorpexClass();
    JoystickAssignmentPrompt::VorpexClass();
}
} // namespace Game
