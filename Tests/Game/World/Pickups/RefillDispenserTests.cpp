// The refill dispenser with the player out of power and dash charges: the
// first refill 0.5 s after arming and at height 0.5 whatever the
// dispenser's own height, nothing more while it is out, 0.2 s for the next
// once it is gone, 0.5 s again after a disarm, nothing with neither watch
// flag or while the guide may advance, and both watch flags at once.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Pickups/RefillPickup.h"
#include "Game/UI/Hud/HudPresenter.h"
#include "Game/World/Pickups/RefillDispenser.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"
#include "Tests/Support/Game/FakeServices.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

class RefillDispenserTests : public CoreArenaTest
{
};

// Frames until the dispenser has a pickup out (at most limit), as seconds.
float SecondsUntilDrop(GameArena& arena, RefillDispenser* dispenser, int limit)
{
    const float start = NuvraEngine::Time::get_time();
    for (int i = 0; i < limit && !NuvraEngine::Object::op_Implicit(dispenser->spawnedPickup); ++i)
        arena.StepFrames(1);
    if (!NuvraEngine::Object::op_Implicit(dispenser->spawnedPickup))
        return -1.0f;
    return std::round((NuvraEngine::Time::get_time() - start) * 10.0f) / 10.0f;
}

// The pickup taken: gone at the end of the frame.
void Collect(GameArena& arena, RefillDispenser* dispenser)
{
    NuvraEngine::Object::Destroy(dispenser->spawnedPickup);
    arena.StepFrames(1);
}

int CountRefills()
{
    return NuvraEngine::Object::FindObjectsOfType<RefillPickup>()->GetLength() - 1;
}

void Dispenses(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 1;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    arena.StepFrames(1);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->dashCharges = 0;
    player->abilityCharges = 3;
    fakes.m_Run.m_Resources[2] = 0;
    PickupSpawner* spawner = GameObject::New(NewString("Pickup Spawner"))->AddComponent<PickupSpawner>();
    // The prefab is a live object far off; the counts leave it out.
    GameObject* prefab = GameObject::New(NewString("Refill Prefab"));
    prefab->get_transform()->set_position(NuvraEngine::Vector3(500.0f, 0.0f, 500.0f));
    prefab->AddComponent<RefillPickup>();
    spawner->RefillPickupPrefab = prefab;

    GameObject* own = GameObject::New(NewString("Dispenser"));
    own->get_transform()->set_position(NuvraEngine::Vector3(3.0f, 2.5f, -4.0f));
    RefillDispenser* dispenser = own->AddComponent<RefillDispenser>();
    dispenser->watchCounterB = true;
    arena.StepFrames(5);
    Trace("disarmed: %d out", CountRefills());
    dispenser->Arm();
    const float first = SecondsUntilDrop(arena, dispenser, 120);
    const NuvraEngine::Vector3 at = dispenser->spawnedPickup->get_transform()->get_position();
    Trace("first after %.1f s at (%.1f, %.1f, %.1f)", first, at.x, at.y, at.z);
    arena.StepFrames(60);
    Trace("while it is out: %d", CountRefills());
    Collect(arena, dispenser);
    Trace("next after %.1f s", SecondsUntilDrop(arena, dispenser, 120));
    Collect(arena, dispenser);
    dispenser->Disarm();
    dispenser->Arm();
    Trace("re-armed: after %.1f s", SecondsUntilDrop(arena, dispenser, 120));
    Collect(arena, dispenser);

    // The guide may advance: nothing.
    HudPresenter* hud = GameObject::New(NewString("Hud Presenter"))->AddComponent<HudPresenter>();
    hud->set_GuideAdvanceAllowed(true);
    Trace("guide advancing: %.1f", SecondsUntilDrop(arena, dispenser, 60));
    hud->set_GuideAdvanceAllowed(false);
    // A watched counter above zero, or no watch flag at all: nothing.
    player->dashCharges = 1;
    Trace("charges left: %.1f", SecondsUntilDrop(arena, dispenser, 60));
    player->dashCharges = 0;
    dispenser->watchCounterB = false;
    Trace("no watch flag: %.1f", SecondsUntilDrop(arena, dispenser, 60));

    // Both flags with both counters at zero: two refills in one frame, the
    // second replacing the first as the one that is out.
    player->abilityCharges = 0;
    dispenser->watchCounterA = true;
    dispenser->watchCounterB = true;
    const int before = CountRefills();
    Trace("both flags: after %.1f s", SecondsUntilDrop(arena, dispenser, 60));
    arena.StepFrames(1);
    Trace("both flags: %d dropped", CountRefills() - before);
}

TEST_F(RefillDispenserTests, DropsAtHalfHeightAfterItsDelaysOnlyWhileArmedAndWatchingAnEmptyCounter)
{
    const ArenaRun run = Run(&Dispenses);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // -1: nothing dropped in the frames given.
    const std::vector<std::string> expected = {
        "6 disarmed: 0 out",
        "38 first after 0.5 s at (3.0, 0.5, -4.0)",
        "98 while it is out: 1",
        "112 next after 0.2 s",
        "145 re-armed: after 0.5 s",
        "206 guide advancing: -1.0",
        "266 charges left: -1.0",
        "326 no watch flag: -1.0",
        "340 both flags: after 0.2 s",
        "341 both flags: 2 dropped",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Without a pickup spawner nothing can drop: the dispenser tries once and
// disarms instead of trying (and sounding) again every repeat delay.
void DisarmsWithoutAPickup(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 1;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    arena.StepFrames(1);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->dashCharges = 0;
    fakes.m_Run.m_Resources[2] = 0;
    RefillDispenser* dispenser = GameObject::New(NewString("Dispenser"))->AddComponent<RefillDispenser>();
    dispenser->watchCounterB = true;
    dispenser->Arm();
    arena.StepFrames(120);
    int sounds = 0;
    for (const std::string& call : fakes.m_Presentation.m_Calls)
        sounds += call == "sound gameplayRefill" ? 1 : 0;
    Trace("armed %d, sounds %d", dispenser->armed ? 1 : 0, sounds);
}

TEST_F(RefillDispenserTests, DisarmsOnceWhenNoPickupCanDrop)
{
    const ArenaRun run = Run(&DisarmsWithoutAPickup);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"121 armed 0, sounds 1"});
}
} // namespace
} // namespace Game::Testing
