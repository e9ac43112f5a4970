#pragma once
// DeviceInfoSource: the base of what a game tells the kit about the device
// it runs on (its name, model and kind), with a change event and the
// containment test the kit's device rules use. Every query of the base
// answers 0 or the empty text; a game derives and answers what it knows.
//
//   class GameDeviceInfo : public Joyline::DeviceInfoSource
//   { System::String* get_DeviceName() override { return SystemInfo::get_deviceName(); } };
//   DeviceInfoSource::ContainsIgnoreCase(NewString("My Pad"), NewString("pad"));   // true

#include "Platform/Vorpex/ClassRegistration.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Joyline
{
class InputSourceUpdateHandler;

class DeviceInfoSource : public System::Object
{
    VORPEX_CLASS(DeviceInfoSource, System::Object)
public:
    virtual System::String* get_DeviceName();
    virtual System::String* get_DeviceModel();
    virtual int32_t get_DeviceKind() { return 0; }
    virtual int32_t get_VendorId() { return 0; }
    virtual int32_t get_ProductId() { return 0; }
    virtual System::String* get_SystemText();

    // Handlers told when the device's information changes.
    void add_InfoChanged(InputSourceUpdateHandler* handler);
    void remove_InfoChanged(InputSourceUpdateHandler* handler);
    void RaiseInfoChanged();

    // Whether text holds the candidate (or either of two), ordinal and
    // ignoring case; a null text or candidate holds nothing.
    static bool ContainsIgnoreCase(System::String* text, System::String* candidate);
    static bool ContainsIgnoreCase(System::String* text, System::String* first, System::String* second);

    InputSourceUpdateHandler* infoChanged;
};
} // namespace Joyline
