#pragma once
// NotificationPort: the game's reach to the system's notifications: the
// remote half (registration, the device token, the registration error) and
// the local half (reminders planned for a fire date, all of them cancelled
// at once). This system has no notification scheduler, so the null port
// registers and plans nothing and never answers a token or an error; tests
// install a recording fake.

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
    // A local notification showing alertBody at fireDate (local time, in
    // milliseconds since 1970-01-01 00:00); no badge, sound or repeat.
    virtual void ScheduleLocalNotification(int64_t fireDateMs, System::String* alertBody) {}
    // Every pending local notification of the application.
    virtual void CancelAllLocalNotifications() {}
};
NotificationPort& GetNotificationPort();
NotificationPort* SetNotificationPort(NotificationPort* port);
} // namespace Game
