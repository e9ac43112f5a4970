// One scripted stretch of play on a live player, run twice: the hold key
// is pressed until the bar completes (held states and bar values every
// ten frames), the player's power and dash charges are emptied so the
// armed dispenser drops a refill, and an upgrade card is tapped on a small
// tree. Both runs give the same trace, and it is the one written below.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Classes/Headless/ReplayFile.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Pickups/RefillPickup.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Menus/UpgradePanel.h"
#include "Game/World/Hold/DualHoldInput.h"
#include "Game/World/Hold/HoldProgressBar.h"
#include "Game/World/Pickups/RefillDispenser.h"
#include "Game/World/Pools/UpgradeNode.h"
#include "Game/World/Pools/UpgradePool.h"
#include "Game/World/Upgrades/UpgradeChoiceCard.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Support/Game/FakeServices.h"

#include <string>
#include <vector>

namespace Game::Testing::HoldRefillCardScenario
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

class HoldRefillCardScenarioTests : public CoreArenaTest
{
};

// The keyboard's "HoldSecond" key, which the single button reads as both.
constexpr int32_t kHoldKey = 102;

void TraceScenarioLine(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message != nullptr ? message : "";
    for (const char* kept : {"Hold", "Player: the held action", "Refill dispenser", "Upgrade card:"})
        if (text.rfind(kept, 0) == 0)
            Trace("log: %s", text.substr(0, text.find('\n')).c_str());
}

void PressHoldKey(GameArena& arena, bool down)
{
    Nuvra::ReplayEvent key;
    key.m_Kind = Nuvra::ReplayEventKind::kKey;
    key.m_Input.m_Index = kHoldKey;
    key.m_Input.m_Wired = down;
    arena.Feed(key);
}

void PlaysHoldRefillAndCard(GameArena& arena)
{
    FakeServices fakes;
    fakes.m_Progression.m_CharactersToSpawn = 1;
    FakeUpgradeNeighbours neighbours;
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceScenarioLine);
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    StartGameKitWithScriptedPads();
    arena.StepFrames(1);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->abilityCharges = 3;
    player->dashCharges = 2;
    fakes.m_Run.m_Resources[2] = 4;

    // The HUD's pieces: the bar (woken hidden) and the keyboard's button.
    GameObject* barObject = GameObject::New(NewString("Hold Bar"));
    barObject->SetActive(false);
    Kite::KiteProgressBar* progress = barObject->AddComponent<Kite::KiteProgressBar>();
    HoldProgressBar* bar = barObject->AddComponent<HoldProgressBar>();
    bar->bar = progress;
    bar->duration = 1.5f;
    barObject->SetActive(true);
    GameObject* buttonObject = GameObject::New(NewString("Hold Button"));
    buttonObject->SetActive(false);
    DualHoldInput* button = buttonObject->AddComponent<DualHoldInput>();
    button->mode = 2;
    buttonObject->SetActive(true);
    button->isMobile = false;

    // The refill drop, armed from the start but watching counters that are
    // not yet empty.
    PickupSpawner* spawner = GameObject::New(NewString("Pickup Spawner"))->AddComponent<PickupSpawner>();
    GameObject* refillPrefab = GameObject::New(NewString("Refill Prefab"));
    refillPrefab->get_transform()->set_position(NuvraEngine::Vector3(500.0f, 0.0f, 500.0f));
    refillPrefab->AddComponent<RefillPickup>();
    spawner->RefillPickupPrefab = refillPrefab;
    GameObject* dispenserObject = GameObject::New(NewString("Dispenser"));
    dispenserObject->get_transform()->set_position(NuvraEngine::Vector3(2.0f, 1.5f, -3.0f));
    RefillDispenser* dispenser = dispenserObject->AddComponent<RefillDispenser>();
    dispenser->watchCounterA = true;
    dispenser->watchCounterB = true;
    dispenser->Arm();

    // Hold until the bar completes, the HUD ticking it while both are held.
    PressHoldKey(arena, true);
    barObject->SetActive(true);
    for (int frame = 0; frame < 60; ++frame)
    {
        arena.StepFrames(1);
        if (DualHoldInput::get_HeldA() && DualHoldInput::get_HeldB() && barObject->get_activeSelf())
            bar->Tick();
        if (frame % 10 == 0)
            Trace("held %d %d, state %d, bar %.3f shown %d", DualHoldInput::get_HeldA(), DualHoldInput::get_HeldB(),
                  player->get_HoldState(), bar->get_Value(), barObject->get_activeSelf());
    }
    PressHoldKey(arena, false);
    arena.StepFrames(2);
    Trace("released: state %d, actions completed %d, refills out %d", player->get_HoldState(),
          player->heldActionsCompleted, NuvraEngine::Object::op_Implicit(dispenser->spawnedPickup));

    // Run dry: the dispenser drops one refill at half height.
    player->abilityCharges = 0;
    player->dashCharges = 0;
    fakes.m_Run.m_Resources[2] = 0;
    int waited = 0;
    while (!NuvraEngine::Object::op_Implicit(dispenser->spawnedPickup) && waited < 120)
    {
        arena.StepFrames(1);
        ++waited;
    }
    if (NuvraEngine::Object::op_Implicit(dispenser->spawnedPickup))
    {
        const NuvraEngine::Vector3 at = dispenser->spawnedPickup->get_transform()->get_position();
        Trace("refill after %d frames at (%.1f, %.1f, %.1f)", waited, at.x, at.y, at.z);
    }
    else
        Trace("no refill in %d frames", waited);

    // A card taken from a three-node tree: the root's child is blocked and
    // the first pick raises the other root to tier 2.
    Kind3UpgradeCollection* kind3 = MakeKind3("r");
    UpgradeManager* manager = MakeManager(kind3, MakeKind2("a"));
    manager->kind4Upgrades = New<Kind4UpgradeCollection>();
    UpgradeManager::Instance = manager;
    UpgradeChoiceCard::Tree* tree = New<UpgradeChoiceCard::Tree>();
    std::vector<UpgradeEffect*> upgrades;
    const std::vector<std::vector<int32_t>> links = {{}, {0}, {}};
    for (int32_t slot = 0; slot < 3; ++slot)
    {
        UpgradeNode* node = New<UpgradeNode>();
        node->slot = slot;
        for (int32_t link : links[slot])
            node->links->Add(link);
        node->upgradeId = NewString(("r0" + std::to_string(slot + 1)).c_str());
        node->upgrade = kind3->GetIdMap()->Get(node->upgradeId);
        node->upgrade->set_State(slot == 1 ? 2 : 1);
        node->upgrade->set_Rarity(1);
        upgrades.push_back(node->upgrade);
        tree->Add(slot, node);
    }
    UpgradePool* pool = GameObject::New(NewString("Upgrade Pool"))->AddComponent<UpgradePool>();
    pool->kind3Nodes = tree;
    UpgradePanel* panel = GameObject::New(NewString("Choice Panel"))->AddComponent<UpgradePanel>();
    panel->finished = false;
    UpgradeChoiceCard* card = GameObject::New(NewString("Card"))->AddComponent<UpgradeChoiceCard>();
    card->set_Upgrade(upgrades[0]);
    card->set_CardType(3);
    card->set_Collection(kind3);
    card->panel = panel;
    UpgradeChoiceCard::ResetChoiceGuard();
    card->Choose();
    std::string shape;
    for (UpgradeEffect* upgrade : upgrades)
        shape += " " + std::to_string(upgrade->get_State()) + "/" + std::to_string(upgrade->get_Rarity());
    Trace("card taken: states/tiers%s, panel finished %d", shape.c_str(), panel->finished);
}

TEST_F(HoldRefillCardScenarioTests, TheHoldTheRefillAndTheCardTraceTheSameOnEveryRun)
{
    const ArenaRun first = Run(&PlaysHoldRefillAndCard, &RegisterUpgradeTestClasses);
    const ArenaRun second = Run(&PlaysHoldRefillAndCard, &RegisterUpgradeTestClasses);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    ASSERT_EQ(second.m_ExitCode, 0) << ::testing::PrintToString(second.m_Log);
    EXPECT_EQ(first.m_Trace, second.m_Trace);
    // Duration 1.5: the bar gains 1/30 a frame of 1/60 s, so it is full
    // after half a second (the thirtieth step lands a hair short in single
    // precision, the next completes it), completes once and hides while the
    // key stays down. The refill waits the first 0.5 s; with both counters
    // watched and both empty, two drop in that frame.
    const std::vector<std::string> expected = {
        "1 log: Hold: both held",
        "2 held 1 1, state 15, bar 0.033 shown 1",
        "12 held 1 1, state 15, bar 0.366 shown 1",
        "22 held 1 1, state 15, bar 0.700 shown 1",
        "32 log: Hold bar: complete",
        "32 log: Player: the held action completes",
        "32 held 1 1, state 15, bar 0.000 shown 0",
        "42 held 1 1, state 15, bar 0.000 shown 0",
        "52 held 1 1, state 15, bar 0.000 shown 0",
        "61 log: Hold: released",
        "63 released: state 14, actions completed 1, refills out 0",
        "93 log: Refill dispenser: a refill pickup dropped",
        "93 log: Refill dispenser: a refill pickup dropped",
        "94 refill after 31 frames at (2.0, 0.5, -3.0)",
        "94 log: Upgrade card: nothing on offer",
        "94 notice kind 3 r01 1 0",
        "94 log: Upgrade card: taken r01 (type 3)",
        // The root taken, its child blocked, the other root raised to tier 2.
        "94 card taken: states/tiers 3/1 4/1 1/2, panel finished 1",
    };
    EXPECT_EQ(first.m_Trace, expected) << ::testing::PrintToString(first.m_Trace);
}
} // namespace
} // namespace Game::Testing::HoldRefillCardScenario
