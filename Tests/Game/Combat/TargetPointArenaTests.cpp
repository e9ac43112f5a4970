// Target points over the Waypath grid on the arena floor: which remains
// are a usable target and where a point sends an enemy, which anchors
// still stand on the graph, claiming and releasing (pinning the remains),
// the registry's points for level-2 remains and its pruning.

#include "Tests/Game/Combat/RemainsFixtures.h"
#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Combat/Targets/TargetPoint.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

class TargetPointArenaTests : public CoreArenaTest
{
};

const char* YesNo(bool value) { return value ? "yes" : "no"; }

void Targets(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    PlaceArenaGrid();
    arena.StepFrames(1);

    // Each row: remains at (x, 0, z) with their body root at a height.
    const struct
    {
        const char* m_Name;
        float m_X;
        float m_Height;
        bool m_Tracked;
    } rows[] = {
        {"resting", 2.3f, 0.2f, true},   {"low edge", 3.3f, -0.4f, true}, {"high edge", 4.3f, 0.8f, true},
        {"too high", 5.3f, 0.9f, true},  {"untracked", 6.3f, 0.2f, false}, {"beyond the grid", 30.0f, 0.2f, true},
    };
    for (const auto& row : rows)
    {
        EnemyRemains* remains = MakeRemains(row.m_Name, Vector3(row.m_X, 0.0f, 1.3f), row.m_Height,
                                            [&](EnemyRemains* r) { r->body->level2Tracked = row.m_Tracked; });
        TargetPoint* point = TargetPoint::New(remains);
        Trace("%s: valid %s, has target %s, goes to %s, aims at %s", row.m_Name, YesNo(point->IsTargetValid()),
              YesNo(point->HasTarget()), Point(point->GetPosition()).c_str(),
              Utf8(point->GetGameObject()->get_name()).c_str());
    }

    // Gone remains fall back to the anchor, which keeps the remains' name.
    static NuvraEngine::Obj<EnemyRemains> gone;
    gone = MakeRemains("gone", Vector3(-2.3f, 0.0f, -1.3f), 0.2f, [](EnemyRemains*) {});
    static TargetPoint* goneTarget;
    goneTarget = TargetPoint::New(gone.Get());
    NuvraEngine::Object::Destroy(gone->get_gameObject());
    arena.StepFrames(1);
    Trace("gone: valid %s, goes to %s, aims at %s", YesNo(goneTarget->IsTargetValid()),
          Point(goneTarget->GetPosition()).c_str(), Utf8(goneTarget->GetGameObject()->get_name()).c_str());

    // An explicit target wins while it lives.
    GameObject* owner = GameObject::New(Nuvra::Vorpex::NewString("Owner"));
    owner->get_transform()->set_position(Vector3(-4.2f, 0.0f, 2.2f));
    TargetPoint* ownerPoint = TargetPoint::New(owner->get_transform());
    GameObject* chased = GameObject::New(Nuvra::Vorpex::NewString("Chased"));
    chased->get_transform()->set_position(Vector3(1.0f, 2.0f, 3.0f));
    ownerPoint->explicitTarget = chased->get_transform();
    Trace("explicit: has target %s, goes to %s, aims at %s", YesNo(ownerPoint->HasTarget()),
          Point(ownerPoint->GetPosition()).c_str(), Utf8(ownerPoint->GetGameObject()->get_name()).c_str());

    // Anchors: within half a unit of height 0 and near a node.
    const struct
    {
        Vector3 m_At;
    } anchors[] = {{Vector3(1, 0, 1)}, {Vector3(1, 0.5f, 1)}, {Vector3(1, 0.6f, 1)}, {Vector3(1, -0.6f, 1)},
                   {Vector3(12.5f, 0, 1)}, {Vector3(30, 0, 30)}};
    std::string onGraph;
    for (const auto& anchor : anchors)
    {
        ownerPoint->anchor->set_position(anchor.m_At);
        onGraph += " " + Point(anchor.m_At) + " " + YesNo(ownerPoint->IsAnchorOnGraph());
    }
    Trace("anchor on graph:%s", onGraph.c_str());

    // Claiming pins only remains that exist.
    const int32_t before = EnemyRemains::get_PinnedCount();
    ownerPoint->Claim();
    goneTarget->Claim();
    Trace("claim without remains: pinned %d -> %d", before, EnemyRemains::get_PinnedCount());
    EnemyRemains* claimed = MakeRemains("claimed", Vector3(0.3f, 0.0f, 0.3f), 0.2f, [](EnemyRemains*) {});
    TargetPoint* claimedPoint = TargetPoint::New(claimed);
    claimedPoint->Claim();
    claimedPoint->Claim();
    Trace("claimed twice: pinned %s, count %d", YesNo(claimed->get_Pinned()), EnemyRemains::get_PinnedCount());
    claimedPoint->Release();
    Trace("released: pinned %s, count %d", YesNo(claimed->get_Pinned()), EnemyRemains::get_PinnedCount());

    // Pruning keeps a point that is a target or stands on the graph: the
    // owner's anchor was last moved off the grid, the gone remains' anchor
    // still stands on it.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    for (TargetPoint* point : {ownerPoint, claimedPoint, goneTarget})
        registry->get_TargetPoints()->Add(point);
    registry->PruneTargetPoints();
    std::string kept;
    for (int32_t at = 0; at < registry->get_TargetPoints()->GetCount(); ++at)
        kept += " " + Utf8((*registry->get_TargetPoints())[at]->anchor->get_gameObject()->get_name());
    Trace("pruned, kept:%s", kept.c_str());
}

TEST_F(TargetPointArenaTests, RemainsAreATargetOnlyLowAndNearTheGraphAndPointsFallBackToTheirAnchor)
{
    const ArenaRun run = Run(&Targets);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 resting: valid yes, has target yes, goes to (2.30, 0.20, 1.30), aims at Root",
        "1 low edge: valid yes, has target yes, goes to (3.30, -0.40, 1.30), aims at Root",
        "1 high edge: valid yes, has target yes, goes to (4.30, 0.80, 1.30), aims at Root",
        "1 too high: valid no, has target no, goes to (5.30, 0.00, 1.30), aims at too high Target",
        "1 untracked: valid no, has target no, goes to (6.30, 0.00, 1.30), aims at untracked Target",
        "1 beyond the grid: valid no, has target no, goes to (30.00, 0.20, 1.30), aims at beyond the grid Target",
        "2 gone: valid no, goes to (-2.30, 0.00, -1.30), aims at gone Target",
        "2 explicit: has target yes, goes to (1.00, 2.00, 3.00), aims at Chased",
        "2 anchor on graph: (1.00, 0.00, 1.00) yes (1.00, 0.50, 1.00) yes (1.00, 0.60, 1.00) no "
        "(1.00, -0.60, 1.00) no (12.50, 0.00, 1.00) no (30.00, 0.00, 30.00) no",
        "2 claim without remains: pinned 0 -> 0",
        "2 claimed twice: pinned yes, count 1",
        "2 released: pinned no, count 0",
        "2 pruned, kept: claimed Target gone Target",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
