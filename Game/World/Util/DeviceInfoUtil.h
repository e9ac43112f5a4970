#pragma once
// DeviceInfoUtil: what the game asks about the device it runs on.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
class DeviceInfoUtil : public System::Object
{
    VORPEX_CLASS(DeviceInfoUtil, System::Object)
public:
    // The system's name at the head of its description.
    static constexpr const char* kOsPrefix = "Linux ";

    // The first digit of the system's version: 0 when the version does not
    // start with a digit. One digit only, so a version of 10 reads as 1.
    static float GetOsMajorVersion();
};
} // namespace Game
