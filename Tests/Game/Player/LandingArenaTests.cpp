// The landing checks over a small course far from the arena's own ground:
// a floor-tagged slab, an untagged slab, a hole marked on the hazard-floor
// layer, a pillar, and two pillars with a gap too narrow for the body.
// Each case sets the input controller's dash target and reads back the
// answer and the corrected target; then the dash's layer switches and the
// push-away against a wall.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/GameNames.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

GameObject* Box(const char* name, Vector3 centre, Vector3 size, int32_t layer, const char* tag)
{
    GameObject* box = GameObject::New(NewString(name));
    box->get_transform()->set_position(centre);
    box->AddComponent<NuvraEngine::BoxCollider>()->set_size(size);
    box->set_layer(layer);
    if (tag != nullptr)
        box->set_tag(NewString(tag));
    return box;
}

void Landing(GameArena& arena)
{
    FakeServices fakes;
    InputController* input = GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    arena.StepFrames(1);
    const float radius = player->GetBodyRadius();
    Trace("body radius %.2f", radius);

    // The course lies at x 100..140, its slabs' tops at height 0.
    const int32_t floorLayer = GameUtil::get_Layer7();
    Box("Floor", Vector3(120.0f, -0.5f, 0.0f), Vector3(40.0f, 1.0f, 10.0f), floorLayer, Names::kFloorTag);
    Box("Untagged", Vector3(120.0f, -0.5f, 20.0f), Vector3(10.0f, 1.0f, 10.0f), floorLayer, nullptr);
    // The hole: no floor below, a hazard-floor marker around it.
    Box("Hole", Vector3(120.0f, 1.0f, -20.0f), Vector3(4.0f, 0.5f, 4.0f), GameUtil::get_Layer5(), nullptr);
    Box("Pillar", Vector3(110.0f, 1.0f, 0.0f), Vector3(1.0f, 2.0f, 1.0f), GameUtil::get_Layer9(), nullptr);
    // Two pillars whose gap is narrower than the body.
    const float gap = radius;
    Box("Left", Vector3(130.0f - gap / 2.0f - 1.0f, 1.0f, 0.0f), Vector3(2.0f, 2.0f, 3.0f), GameUtil::get_Layer6(),
        nullptr);
    Box("Right", Vector3(130.0f + gap / 2.0f + 1.0f, 1.0f, 0.0f), Vector3(2.0f, 2.0f, 3.0f), GameUtil::get_Layer6(),
        nullptr);
    // A wall near a hole point, closer than the full probe sphere's radius
    // but farther than nine tenths of it.
    const float probe = radius * 1.2f;
    Box("NearHole", Vector3(121.0f + probe * 0.95f + 0.5f, 1.0f, -19.0f), Vector3(1.0f, 4.0f, 1.0f),
        GameUtil::get_Layer9(), nullptr);
    Box("NearFloor", Vector3(125.0f + probe * 0.95f + 0.5f, 1.0f, 3.0f), Vector3(1.0f, 4.0f, 1.0f),
        GameUtil::get_Layer9(), nullptr);
    arena.StepFrames(1);

    UpgradeEffect* hover = Nuvra::Vorpex::New<PassiveUpgradeEffect>();
    struct Case
    {
        const char* m_Name;
        Vector3 m_Target;
        int32_t m_Retries;
        bool m_Hover;
    };
    const Case cases[] = {
        {"open floor", Vector3(120.0f, 5.0f, 2.0f), 2, false},
        {"untagged slab", Vector3(120.0f, 0.0f, 20.0f), 2, false},
        {"empty space", Vector3(120.0f, 0.0f, 40.0f), 2, true},
        {"hole without hover", Vector3(120.0f, 0.0f, -20.0f), 2, false},
        {"hole with hover", Vector3(120.0f, 0.0f, -20.0f), 2, true},
        // The same gap to a wall: too little on a floor, enough over a hole.
        {"floor by a wall", Vector3(125.0f, 0.0f, 3.0f), 0, false},
        {"hole by a wall", Vector3(121.0f, 0.0f, -19.0f), 0, true},
        {"pillar, retries 0", Vector3(110.3f, 0.0f, 0.1f), 0, false},
        {"pillar, retries 2", Vector3(110.3f, 0.0f, 0.1f), 2, false},
        // Pushed from one pillar into the other until the retries run out.
        {"narrow gap, retries 2", Vector3(130.1f, 0.0f, 0.0f), 2, false},
    };
    for (const Case& c : cases)
    {
        hover->set_State(c.m_Hover ? 3 : 1);
        player->hoverUpgrade = hover;
        input->DashTargets->Clear();
        input->DashTargets->Add(c.m_Target);
        const bool accepted = player->ValidateLanding(c.m_Retries);
        const Vector3 t = (*input->DashTargets)[0];
        const float bodyY = player->get_BodyTransform()->get_position().y;
        Trace("%s: %s at %.2f %.2f, on the body's height %d", c.m_Name, accepted ? "accepted" : "refused", t.x, t.z,
              std::fabs(t.y - bodyY) < 1e-4f);
    }
    // Pushed out of the pillar: the corrected target lies clear of it.
    input->DashTargets->Clear();
    input->DashTargets->Add(Vector3(110.3f, 0.0f, 0.1f));
    player->hoverUpgrade = nullptr;
    const bool landed = player->ValidateLanding(2);
    const Vector3 out = (*input->DashTargets)[0];
    Trace("out of the pillar: landed %d, clear of it %d", landed,
          std::fabs(out.x - 110.0f) >= 0.5f + radius || std::fabs(out.z) >= 0.5f + radius);

    // Walls count once along a line, obstacles at every crossing.
    const int32_t walls = (1 << GameUtil::get_Layer9()) | (1 << GameUtil::get_Layer6());
    auto* line = PlayerCharacter::RaycastThrough(walls, Vector3(100.0f, 1.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f), 40.0f,
                                                 Vector3(100.0f, 1.0f, 0.0f));
    std::string hits;
    for (int32_t i = 0; i < line->GetCount(); ++i)
        hits += (i ? ", " : "") + Utf8((*line)[i].collider->get_gameObject()->get_name());
    Trace("through the course: %s", hits.c_str());

    // The switches of the dash and of a held request.
    const auto ignored = [](int32_t other) {
        return Nuvra::GetPhysicsManagerPtr()->GetIgnoreLayerCollision(GameUtil::get_Layer16(), other) ? 1 : 0;
    };
    player->SetDashCollisions(false);
    hover->set_State(3);
    player->hoverUpgrade = hover;
    player->SetDashCollisions(true);
    Trace("dash, hovering: walls %d, obstacles %d, hazard floor %d", ignored(GameUtil::get_Layer9()),
          ignored(GameUtil::get_Layer6()), ignored(GameUtil::get_Layer5()));
    player->SetDashCollisions(false);
    player->hoverUpgrade = nullptr;
    player->SetDashCollisions(true);
    Trace("dash: hazard floor %d", ignored(GameUtil::get_Layer5()));
    player->SetDashCollisions(false);
    Trace("dash over: walls %d, hazard floor %d", ignored(GameUtil::get_Layer9()), ignored(GameUtil::get_Layer5()));
    player->PushActionRequest(4);
    Trace("request held: damage sources %d", ignored(GameUtil::get_Layer4()));
    player->RemoveRequest(4);
    Trace("request gone: damage sources %d", ignored(GameUtil::get_Layer4()));

    // A push-away slides the body from the point until a wall stops it; an
    // invulnerable player is not pushed.
    Box("Stop", Vector3(124.0f, 1.0f, 2.0f), Vector3(1.0f, 4.0f, 4.0f), GameUtil::get_Layer9(), nullptr);
    NuvraEngine::Transform* body = player->get_BodyTransform();
    const auto pushedBy = [&](int32_t steps) {
        body->set_position(Vector3(120.0f, body->get_position().y, 2.0f));
        player->PushAway(steps, Vector3(119.0f, 0.0f, 2.0f), 10.0f);
        arena.StepFrames(60);
        return body->get_position().x - 120.0f;
    };
    const float five = pushedBy(5);
    const float many = pushedBy(100);
    player->PushActionRequest(4);
    const float held = pushedBy(5);
    player->RemoveRequest(4);
    Trace("pushed 5 steps: %.1f; 100 steps: short of the wall %d; while invulnerable: %.1f", five,
          many > 2.0f && many < 3.5f - radius, held);
}

// Two crossings of one collider along a line: a convex collider is never
// crossed twice, so the rule is checked on the list itself.
TEST(RayHitData, AWallCountsOnceAlongALineAndAnObstacleAtEveryCrossing)
{
    auto* first = reinterpret_cast<NuvraEngine::Collider*>(0x10);
    auto* second = reinterpret_cast<NuvraEngine::Collider*>(0x20);
    const RayHitData kept[] = {{1.0f, Vector3(), first}};
    EXPECT_FALSE(KeepsRayHit(kept, first, true));
    EXPECT_TRUE(KeepsRayHit(kept, second, true));
    EXPECT_TRUE(KeepsRayHit(kept, first, false));
    EXPECT_LT((RayHitData{1.0f, Vector3(), first}).CompareTo(RayHitData{2.0f, Vector3(), first}), 0);
}

TEST_F(CoreArenaTest, LandingChecksKeepTargetsOnFloorsOutOfWallsAndOverHolesOnlyWhenHovering)
{
    const ArenaRun run = Run(&Landing);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 body radius 0.50",
        "2 open floor: accepted at 120.00 2.00, on the body's height 1",
        "2 untagged slab: refused at 120.00 20.00, on the body's height 1",
        "2 empty space: refused at 120.00 40.00, on the body's height 1",
        "2 hole without hover: refused at 120.00 -20.00, on the body's height 1",
        "2 hole with hover: accepted at 120.00 -20.00, on the body's height 1",
        "2 floor by a wall: refused at 125.00 3.00, on the body's height 1",
        "2 hole by a wall: accepted at 121.00 -19.00, on the body's height 1",
        "2 pillar, retries 0: refused at 110.30 0.10, on the body's height 1",
        "2 pillar, retries 2: accepted at 111.17 0.12, on the body's height 1",
        "2 narrow gap, retries 2: refused at 129.60 0.00, on the body's height 1",
        "2 out of the pillar: landed 1, clear of it 1",
        "2 through the course: Pillar, Left, Right",
        "2 dash, hovering: walls 1, obstacles 1, hazard floor 0",
        "2 dash: hazard floor 1",
        "2 dash over: walls 0, hazard floor 0",
        "2 request held: damage sources 1",
        "2 request gone: damage sources 0",
        // Five fixed steps of 0.02 s at 10 units a second.
        "182 pushed 5 steps: 1.0; 100 steps: short of the wall 1; while invulnerable: 0.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
