// The lobbed homing projectile: a boost age of 0 boosts on the first frame
// without an arc, an arc then a boost into homing, an early boost through
// the custom steering that first turns away, the hard turn rate read from
// the stored difficulty, and a boost speed missing for the difficulty.

#include "Tests/Game/Combat/ShotVariantFixtures.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/World/Projectiles/LobbedHomingProjectile.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

const Vector3 kForward(0.0f, 0.0f, 1.0f);

void Lobs(GameArena& arena)
{
    arena.StepFrames(1);
    ArenaPlayer(kArenaCentre + Vector3(0.0f, 0.0f, -30.0f));
    GameFlowController* flow = GameFlowController::get_Instance();
    flow->difficulty = 0;
    GameObject* target = GameObject::New(Nuvra::Vorpex::NewString("Aim"));
    target->get_transform()->set_position(kArenaCentre + Vector3(12, 1, 12));

    // The prefab's arc: up, over, and the boost at its age to the boost
    // speed of the current difficulty (1 here: 10).
    auto* lob = Launch<LobbedHomingProjectile>("LobbedHoming", kArenaCentre + Vector3(0, 1, 0), kForward, target);
    arena.Expect(lob != nullptr, "the lobbed homing prefab loads");
    if (lob == nullptr)
        return;
    float peak = 1.0f;
    int frames = 0;
    while (!lob->boosted && frames < 200)
    {
        arena.StepFrames(1);
        ++frames;
        peak = std::max(peak, lob->get_transform()->get_position().y);
    }
    Trace("arc: boosted %d after age %.1f, rose %.1f, steering %d, speed %.0f", lob->boosted,
          lob->boostAge, peak - 1.0f, lob->steeringMode, lob->data.GetSpeed());
    const float heightAtBoost = lob->get_transform()->get_position().y;
    arena.StepFrames(5);
    Trace("after the boost: height kept %d", std::fabs(lob->get_transform()->get_position().y - heightAtBoost) < 0.001f);
    lob->Finish();

    // A boost age of 0: boosted on its first frame, before any fall.
    auto* at0 = Launch<LobbedHomingProjectile>("LobbedHoming", kArenaCentre + Vector3(3, 1, 0), kForward, target,
                                               [](LobbedHomingProjectile* s) { s->boostAge = 0.0f; });
    arena.StepFrames(1);
    Trace("boost age 0: boosted %d at age above 0 %d, height %.2f", at0->boosted, at0->get_Age() > 0.0f,
          at0->get_transform()->get_position().y);
    at0->Finish();

    // Boosted early through the custom steering: the turn budget is
    // negative until the age reaches boostAge - 1, so it turns away first.
    auto* early = Launch<LobbedHomingProjectile>("LobbedHoming", kArenaCentre + Vector3(-3, 1, 0), kForward, target,
                                                 [](LobbedHomingProjectile* s) { s->boostAge = 2.0f; });
    arena.StepFrames(1);
    early->steeringMode = Projectile::kSteerCustom;
    // The target stands to its right: a yaw that grows turns toward it.
    float before = early->get_transform()->get_eulerAngles().y;
    std::string turns;
    float lastAge = 0.0f;
    for (int frame = 0; frame < 120 && !early->get_IsFinished(); ++frame)
    {
        arena.StepFrames(1);
        const float now = early->get_transform()->get_eulerAngles().y;
        const float turned = std::remainder(now - before, 360.0f);
        const char way = turned > 0.001f ? '+' : (turned < -0.001f ? '-' : '=');
        // One mark each time the way changes, with the age it changed at.
        if (turns.empty() || turns.back() != way)
        {
            turns += way;
            lastAge = early->get_Age();
        }
        before = now;
        if (early->get_Age() > 1.6f)
            break;
    }
    Trace("early boost: boosted %d, steering %d, turned %s, toward it from near age 1 %d", early->boosted,
          early->steeringMode, turns.c_str(), std::fabs(lastAge - 1.0f) < 0.05f);
    early->Finish();

    // The hard turn rate: only where the stored difficulty is 2, whatever
    // the game mode makes of the difficulty.
    const struct
    {
        int32_t m_Stored;
        int32_t m_Mode;
        bool m_UseHard;
    } rates[] = {{2, 0, true}, {1, 0, true}, {0, 0, true}, {2, 0, false}, {2, 1, true}, {0, 1, true}};
    auto* rated = Launch<LobbedHomingProjectile>("LobbedHoming", kArenaCentre + Vector3(6, 1, 0), kForward, target);
    rated->turnRate = 60.0f;
    rated->hardTurnRate = 90.0f;
    std::string read;
    for (const auto& row : rates)
    {
        flow->difficulty = row.m_Stored;
        flow->set_GameMode(row.m_Mode);
        rated->useHardTurnRate = row.m_UseHard;
        read += (read.empty() ? "" : " ") + std::to_string(static_cast<int>(rated->GetTurnRate()));
    }
    flow->difficulty = 0;
    flow->set_GameMode(0);
    Trace("turn rates: %s", read.c_str());

    // A boost speed without an entry for the difficulty: speed 1.
    rated->boostSpeed.floatByDifficulty->Clear();
    auto* entry = Nuvra::Vorpex::New<DifficultyFloatEntry>();
    entry->difficulty = 2;
    entry->value = 12.0f;
    rated->boostSpeed.floatByDifficulty->Add(entry);
    rated->Boost();
    Trace("boost speed without an entry for the difficulty: %.1f", rated->data.GetSpeed());
    rated->Finish();
}
} // namespace

TEST_F(ShotVariantTest, ALobbedShotArcsThenBoostsIntoHomingWithATurnBudgetGrowingFromItsBoostAge)
{
    const ArenaRun run = Run(&Lobs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> expected = {
        "arc: boosted 1 after age 1.2, rose 1.8, steering 2, speed 10",
        "after the boost: height kept 1",
        "boost age 0: boosted 1 at age above 0 1, height 1.00",
        "early boost: boosted 1, steering 2, turned =-=+, toward it from near age 1 1",
        "turn rates: 90 60 60 60 90 60",
        "boost speed without an entry for the difficulty: 1.0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace Game::Testing
