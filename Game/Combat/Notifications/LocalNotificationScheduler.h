#pragma once
// LocalNotificationScheduler: keeps the game's reminder notifications
// planned a fixed number of hours ahead of the moment it last ran. At start
// it asks for permission (alert, badge, sound) and re-plans: every pending
// local notification is cancelled, then each entry is scheduled in order
// with its localised text. A second scheduler (a scene loaded again) hands
// its parent to the first and removes itself.
//
//   LocalNotificationScheduler::Instance->Reschedule();   // count from now

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
struct NotificationEntry
{
    VORPEX_VALUE_TYPE(NotificationEntry)
    // Localisation key of the alert text.
    System::String* textKey;
    // Delay from scheduling to firing.
    double hours;
};

class LocalNotificationScheduler : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LocalNotificationScheduler, NuvraEngine::ScriptBehaviour)
public:
    // Alert, badge and sound.
    static constexpr int32_t kNotificationTypes = 7;

    void Awake();
    void Start();
    void Reschedule();
    static void Schedule(System::String* textKey, double hours);

    System::Collections::Generic::List<NotificationEntry>* entries;

    static inline LocalNotificationScheduler* Instance = nullptr;
};
} // namespace Game
