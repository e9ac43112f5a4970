// The reminder scheduler on the recording notification port and a fixed
// local clock: entries become notifications counted from the last
// re-plan, a second re-plan replaces them, an empty list leaves none, and
// a second scheduler hands its parent to the first and removes itself.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/Notifications/LocalNotificationScheduler.h"
#include "Game/Progression/Stats/ProgressClock.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

namespace Game::Testing
{
namespace
{
class NotificationSchedulerArenaTests : public CoreArenaTest
{
};

struct FixedClock final : ProgressClock
{
    int64_t GetLocalSeconds() override { return m_Seconds; }
    int64_t m_Seconds = 0;
};

FakeNotifications* s_Port = nullptr;
FixedClock* s_Clock = nullptr;

void TracePending(const char* when)
{
    Trace("%s: %zu pending", when, s_Port->m_Pending.size());
    for (const FakeNotifications::Planned& planned : s_Port->m_Pending)
        Trace("  %s after %lld s", planned.m_AlertBody.c_str(),
              static_cast<long long>(planned.m_FireDateMs / 1000 - s_Clock->m_Seconds));
}

void Reminders(GameArena& arena)
{
    s_Port = new FakeNotifications();
    s_Clock = new FixedClock();
    s_Clock->m_Seconds = 1770091506;
    SetNotificationPort(s_Port);
    SetProgressClock(s_Clock);

    NuvraEngine::GameObject* holder = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Reminders"));
    LocalNotificationScheduler* scheduler = holder->AddComponent<LocalNotificationScheduler>();
    scheduler->entries = Nuvra::Vorpex::New<System::Collections::Generic::List<NotificationEntry>>();
    scheduler->entries->Add({Nuvra::Vorpex::NewString("reminder_day"), 24.0});
    scheduler->entries->Add({Nuvra::Vorpex::NewString("reminder_days"), 72.0});
    arena.StepFrames(1);
    Trace("registered: %s", s_Port->m_Registrations.empty() ? "none" : s_Port->m_Registrations.front().c_str());
    TracePending("start");

    // An hour later the reminders count from the new moment, not in addition.
    s_Clock->m_Seconds += 3600;
    scheduler->Reschedule();
    TracePending("re-planned");

    scheduler->entries = Nuvra::Vorpex::New<System::Collections::Generic::List<NotificationEntry>>();
    scheduler->Reschedule();
    TracePending("empty list");

    // A second scheduler in a new parent: the first moves there, the second goes.
    NuvraEngine::GameObject* sceneRoot = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Scene root"));
    NuvraEngine::GameObject* child = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Reminders copy"));
    child->get_transform()->set_parent(sceneRoot->get_transform());
    LocalNotificationScheduler* second = child->AddComponent<LocalNotificationScheduler>();
    arena.StepFrames(1);
    Trace("second alive %d, instance is the first %d, first under the scene root %d",
          NuvraEngine::Obj<LocalNotificationScheduler>(second) ? 1 : 0,
          LocalNotificationScheduler::Instance == scheduler ? 1 : 0,
          holder->get_transform()->get_parent() == sceneRoot->get_transform() ? 1 : 0);
    Trace("registrations: %zu", s_Port->m_Registrations.size());

    SetProgressClock(nullptr);
    SetNotificationPort(nullptr);
}

TEST_F(NotificationSchedulerArenaTests, RemindersAreReplannedFromTheLastRunAndASecondSchedulerHandsOver)
{
    const ArenaRun run = Run(&Reminders);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    // The texts are the keys themselves: the arena's table holds neither.
    const std::vector<std::string> expected = {
        "registered: 7 remote",
        "start: 2 pending",
        "  reminder_day after 86400 s",
        "  reminder_days after 259200 s",
        "re-planned: 2 pending",
        "  reminder_day after 86400 s",
        "  reminder_days after 259200 s",
        "empty list: 0 pending",
        "second alive 0, instance is the first 1, first under the scene root 1",
        "registrations: 1",
    };
    EXPECT_EQ(lines, expected);
}
} // namespace
} // namespace Game::Testing
