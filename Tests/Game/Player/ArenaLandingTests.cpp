// The landing checks over the game's own arena: its floor, its obstacle
// pillar and the open corner with its low-wall rim.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Vector3;

// Runs a fixed list of landing checks and wall searches inside a game arena and compares the lines
// they trace with an expected list. The fixture holds one content bundle for the suite, and the
// test passes its path to the arena run, which calls Landing. Landing puts each point into the
// player's DashTargets, calls a player method, then reads the entry back, because that call may
// have moved it.
class ArenaLandingTests : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_Bundle = new ArenaBundle(NUVRA_GAME_CONTENT, "landing-main"); }
    static void TearDownTestSuite()
    {
        delete s_Bundle;
        s_Bundle = nullptr;
    }
    // A fatal failure here makes GoogleTest skip the test body, so no arena starts on content that
    // was not built.
    void SetUp() override { ASSERT_TRUE(s_Bundle->IsBuilt()) << "the data writer could not build the game's content"; }

    inline static ArenaBundle* s_Bundle = nullptr;
};

void Landing(GameArena& arena)
{
    arena.StepFrames(2);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    InputController* input = player->input;
    // This one object serves all the cases: the loop changes its state through this pointer, and
    // the player sees the change through hoverUpgrade.
    UpgradeEffect* hover = Nuvra::Vorpex::New<PassiveUpgradeEffect>();
    player->hoverUpgrade = hover;
    const float reach = player->GetBodyRadius();
    struct Case
    {
        const char* m_Name;
        Vector3 m_Target;
        int32_t m_Retries;
        bool m_Hover;
    };
    // The pillar cases differ only in retries and the corner cases only in hover, so a changed
    // outcome within a pair has one cause.
    const Case cases[] = {
        {"floor", Vector3(2.0f, 0.0f, -3.0f), 2, false},
        {"pillar, retries 0", Vector3(6.3f, 0.0f, 6.1f), 0, false},
        {"pillar, retries 2", Vector3(6.3f, 0.0f, 6.1f), 2, false},
        {"open corner", Vector3(8.0f, 0.0f, -8.0f), 2, false},
        {"open corner hovering", Vector3(8.0f, 0.0f, -8.0f), 2, true},
    };
    for (const Case& c : cases)
    {
        hover->set_State(c.m_Hover ? 3 : 1);
        // Entry 0 is read back below, so a target left from the previous case would be read
        // instead of this one.
        input->DashTargets->Clear();
        input->DashTargets->Add(c.m_Target);
        const bool accepted = player->ValidateLanding(c.m_Retries);
        const Vector3 t = (*input->DashTargets)[0];
        // Clearing the pillar on one axis is enough. The target (6.3, 6.1) is off by 0.3 and 0.1,
        // both under 0.5, so it starts out not clear.
        const bool clear = std::fabs(t.x - 6.0f) >= 0.5f + reach || std::fabs(t.z - 6.0f) >= 0.5f + reach;
        Trace("%s: %s, clear of the pillar %d", c.m_Name, accepted ? "accepted" : "refused", clear);
    }

    // The searches past walls, from the body near the arena's middle.
    hover->set_State(1);
    struct Search
    {
        const char* m_Name;
        bool m_Path;
        Vector3 m_Point;
    };
    const Search searches[] = {
        // The only crossing lies beyond the east wall, over nothing: the
        // refused candidate stays in the target entry.
        {"line beyond the east wall", false, Vector3(14.0f, 0.0f, 0.0f)},
        // Just past the pillar on the far side, on the floor.
        {"line behind the pillar", false, Vector3(9.0f, 0.0f, 9.0f)},
        // Outside the wall first (nearer the point, refused), then inside it.
        {"path beyond the east wall", true, Vector3(14.0f, 0.0f, 0.0f)},
    };
    for (const Search& search : searches)
    {
        input->DashTargets->Clear();
        input->DashTargets->Add(search.m_Point);
        const bool found = search.m_Path ? player->ProbePathToward(search.m_Point) : player->ProbeLineToward(search.m_Point);
        // Read even when nothing was found: the first search reports none, yet its entry has gone
        // from 14.0 to 11.1.
        const Vector3 t = (*input->DashTargets)[0];
        Trace("%s: %s at %.1f %.1f", search.m_Name, found ? "found" : "none", t.x, t.z);
    }
}

TEST_F(ArenaLandingTests, TheArenasPillarPushesTargetsOutAndItsOpenCornerTakesOnlyAHoveringPlayer)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &Landing);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 floor: accepted, clear of the pillar 1",
        "2 pillar, retries 0: refused, clear of the pillar 0",
        "2 pillar, retries 2: accepted, clear of the pillar 1",
        "2 open corner: refused, clear of the pillar 1",
        "2 open corner hovering: accepted, clear of the pillar 1",
        "2 line beyond the east wall: none at 11.1 0.0",
        "2 line behind the pillar: found at 7.0 7.0",
        "2 path beyond the east wall: found at 8.9 0.0",
    };
    // The whole list is compared, so adding, dropping or reordering a case means changing the
    // expected lines too.
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
