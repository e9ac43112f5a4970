// The marketing hook in the running arena: its wake-up starts collection
// and tracks the launch with the two context entries, a pause pauses
// collection, a resume starts it again and tracks the resume.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/World/Util/MarketingLifecycleHook.h"
#include "Kits/Social/LocalMarketing.h"
#include "Kits/Social/SocialServices.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Social::MarketingEntry;

class MarketingHookTest : public CoreArenaTest
{
};

// One line per entry the client was given since `from`.
void TraceEntries(size_t& from)
{
    const auto& queue = Nuvra::Social::GetLocalMarketing().GetQueue();
    for (; from < queue.size(); ++from)
    {
        const MarketingEntry& entry = queue[from];
        std::string line = entry.m_Kind == MarketingEntry::Kind::kLifecycleStart   ? "start"
                           : entry.m_Kind == MarketingEntry::Kind::kLifecyclePause ? "pause"
                                                                                   : "action " + entry.m_Action;
        for (const auto& [key, value] : entry.m_Properties)
            line += " " + key + "=" + value;
        Trace("%s", line.c_str());
    }
}

void FeedsTheLifecycle(GameArena& arena)
{
    size_t seen = Nuvra::Social::GetLocalMarketing().GetQueue().size();
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Marketing"));
    MarketingLifecycleHook* hook = object->AddComponent<MarketingLifecycleHook>();
    TraceEntries(seen);
    arena.StepFrames(1);
    hook->OnApplicationPause(true);
    TraceEntries(seen);
    hook->OnApplicationPause(false);
    TraceEntries(seen);
    Trace("collecting %d", Nuvra::Social::GetLocalMarketing().IsCollecting());
}

TEST_F(MarketingHookTest, WakeUpTracksTheLaunchAndAResumeStartsCollectionAgain)
{
    const ArenaRun run = Run(&FeedsTheLifecycle);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 start",
        "0 action launch client=nuvra-game channel=direct",
        "1 pause",
        "1 start",
        "1 action resume client=nuvra-game channel=direct",
        "1 collecting 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}
} // namespace
} // namespace Game::Testing
