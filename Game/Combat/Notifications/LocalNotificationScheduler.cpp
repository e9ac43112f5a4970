/*
 * Turns a list of text keys and hour delays into local notifications, each dated from the moment
 * of planning. Awake settles which object holds the static Instance before Start runs, because
 * Start lets only that object register and plan. Planning clears the port and then rebuilds from
 * the list, so it can be repeated without piling up duplicates.
 */
#include "Game/Combat/Notifications/LocalNotificationScheduler.h"

#include "Game/Core/EngineSeams/NotificationPort.h"
#include "Game/Progression/Stats/ProgressClock.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <string>

namespace Game
{
void LocalNotificationScheduler::Awake()
{
    if (NuvraEngine::Obj<LocalNotificationScheduler>(Instance) && Instance != this)
    {
        // The first scheduler moves into the new scene's hierarchy.
        Instance->get_transform()->set_parent(get_transform()->get_parent());
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    Instance = this;
}

void LocalNotificationScheduler::Start()
{
    // A duplicate that still reaches Start must not cancel and re-plan the holder's notifications.
    if (Instance != this)
        return;
    GetNotificationPort().RegisterForNotifications(kNotificationTypes, true);
    Reschedule();
}

void LocalNotificationScheduler::Reschedule()
{
    // Cancelling comes before the null check, so without a list nothing stays planned.
    GetNotificationPort().CancelAllLocalNotifications();
    if (entries == nullptr)
        return;
    for (int32_t i = 0; i < entries->GetCount(); ++i)
    {
        const NotificationEntry entry = (*entries)[i];
        Schedule(entry.textKey, entry.hours);
    }
    const std::string line = "Reminders planned: " + std::to_string(entries->GetCount());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line.c_str()));
}

void LocalNotificationScheduler::Schedule(System::String* textKey, double hours)
{
    // Milliseconds as the date arithmetic adds them: the delay rounded to a
    // whole millisecond. A delay no date can hold (not a number, beyond
    // about ten thousand years) plans nothing rather than a wrapped date.
    static constexpr double kMaxDelayMs = 3.0e14;
    const double delayMs = std::round(hours * 3600000.0);
    // Written as a negated <= because every comparison with NaN is false, which sends NaN to the
    // return. It must precede the cast below, as converting a double that int64_t cannot hold is
    // undefined. A negative delay within the limit passes and gives a date in the past.
    if (!(std::fabs(delayMs) <= kMaxDelayMs))
        return;
    // Seconds become milliseconds before the sum: at local second 1000, a delay of 1.5 hours gives
    // 1000000 + 5400000 = 6400000.
    const int64_t fireDateMs = GetProgressClock().GetLocalSeconds() * 1000 + static_cast<int64_t>(delayMs);
    GetNotificationPort().ScheduleLocalNotification(fireDateMs, Localization::Get(textKey));
}
} // namespace Game

VORPEX_BEGIN_VALUE_TYPE(Game::NotificationEntry, "Game", "NotificationEntry", NuvraEngine::kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(textKey, kFieldPublic)
    VORPEX_FIELD(hours, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LocalNotificationScheduler, "Game", "LocalNotificationScheduler",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(entries, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Reschedule)
VORPEX_END_CLASS()
