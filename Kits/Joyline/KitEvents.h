#pragma once
// The kit's managed callbacks: the three controller-status events (a
// controller connected, about to be disconnected, disconnected), the
// input-source update event that opens every evaluation (custom controllers
// set their values in it), and the value callbacks a custom controller may
// read its elements through instead.
//
//   JoylineKit::add_ControllerConnected(NewDelegate(ControllerStatusHandler::VorpexClass(), this, method));

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Joyline
{
// What a controller-status event tells: the controller's type (2 for a
// joystick), id and name.
class ControllerStatusEventArgs : public System::Object
{
    VORPEX_CLASS(ControllerStatusEventArgs, System::Object)
    int32_t get_controllerType() const { return controllerType; }
    int32_t get_controllerId() const { return controllerId; }
    System::String* get_name() const { return name; }

    int32_t controllerType;
    int32_t controllerId;
    System::String* name;
};

class ControllerStatusHandler : public System::MulticastDelegate
{
    VORPEX_CLASS(ControllerStatusHandler, System::MulticastDelegate)
    void Invoke(ControllerStatusEventArgs* args);
};

class InputSourceUpdateHandler : public System::MulticastDelegate
{
    VORPEX_CLASS(InputSourceUpdateHandler, System::MulticastDelegate)
    void Invoke();
};

// A custom controller's axis value by index.
class AxisValueCallback : public System::MulticastDelegate
{
    VORPEX_CLASS(AxisValueCallback, System::MulticastDelegate)
    float Invoke(int32_t index);
};

// A custom controller's button value by index.
class ButtonValueCallback : public System::MulticastDelegate
{
    VORPEX_CLASS(ButtonValueCallback, System::MulticastDelegate)
    bool Invoke(int32_t index);
};
} // namespace Joyline
