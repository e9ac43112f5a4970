#pragma once
// NotificationPort: the game's reach to the system's remote notifications
// (registration, the device token, the registration error). This system
// has no notification scheduler, so the null port registers nothing and
// never answers a token or an error; tests install a recording fake.

#include "Platform/Vorpex/ManagedArray.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class NotificationPort
{
public:
    virtual ~NotificationPort() = default;
    // types: alert 1 + badge 2 + sound 4; remote: also for remote notifications.
    virtual void RegisterForNotifications(int32_t types, bool remote) {}
    // Null until the system delivered the token.
    virtual System::ArrayOf<uint8_t>* GetDeviceToken() { return nullptr; }
    // Null or empty while there is no error.
    virtual System::String* GetRegistrationError() { return nullptr; }
};
NotificationPort& GetNotificationPort();
NotificationPort* SetNotificationPort(NotificationPort* port);
} // namespace Game
