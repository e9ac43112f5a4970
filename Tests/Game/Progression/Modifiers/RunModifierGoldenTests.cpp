// Each of the twelve run modifiers on the test content's modifier room, in
// the room's order: created, set up (an enemy spawned through the first
// group before the arrival), the player's arrival and the activation a
// frame later (an enemy through the second group), one second of updates
// with a hit on the player half way, the clear, and the end. The trace
// says what each step changed of the player, the HUD and cursor, the
// camera's vortex, the slot table's entry, the resources, the floor's look
// and the gust, the calls the neighbours recorded, the two enemies' marks
// and the kind's statistics. Two runs with one seed give one trace, which
// is compared with the golden list in RunModifierGolden.txt beside this file.
//
// To write the list anew after a change of the modifiers or the room, run
//
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='RunModifierGolden*'
//
// and read its diff before committing it.

#include "Tests/Game/Progression/Modifiers/ModifierArena.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/ImageEffect.h"
#include "Game/Progression/Modifiers/WindModifier.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Room.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/CursorController.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Random.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

class RunModifierGoldenTests : public CoreArenaTest
{
};

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/Progression/Modifiers/RunModifierGolden.txt";
constexpr const char* kNames[] = {"InfiniteCharges", "NoCharges",     "GoldenEnemies", "IcyFloor",
                                  "HeavenOrHell",    "GlitchedRelic", "Vortex",        "ResourceSteal",
                                  "HellOrHell",      "Wind",          "NoUi",          "Chtulhu"};
constexpr int kUpdateFrames = 60;
constexpr int kHitFrame = 30;

std::string FloorLook(ModifierRoomDriver* room)
{
    auto* renderers = room->get_gameObject()->GetComponentsInChildren<NuvraEngine::Renderer>();
    for (int32_t at = 0; at < renderers->GetLength(); ++at)
    {
        if (Utf8((*renderers)[at]->get_gameObject()->get_name()) == "Floor Level 1")
            return Utf8((*renderers)[at]->get_sharedMaterial()->get_name());
    }
    return "none";
}

// What the modifiers can change, in one line.
std::string State(ModifierWorld& world, ModifierRoomDriver* room)
{
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    HudPanel* hud = UiManager::get_Instance()->get_HudPanel();
    GameCamera* camera = EntityRegistry::get_Instance()->get_GameCamera();
    UpgradeSlotTable* table = UpgradeManager::get_Instance()->slotTable;
    auto* wind = dynamic_cast<WindModifier*>(room->get_Modifier());
    std::map<int32_t, int32_t>& resources = world.m_Fakes.m_Run.m_Resources;
    char line[480];
    std::snprintf(line, sizeof line,
                  "player charges %d/%d, infinite %d, heaven or hell %d, sliding %d, extra damage %d, health %d; "
                  "hud hidden %d, effect %d; cursor %d; vortex %d at %.1f; relic %s; resources %d %d %d; "
                  "floor %s; gust %d",
                  player->dashCharges, player->abilityCharges, player->get_ModifierFlag() ? 1 : 0,
                  player->oneHitDeath ? 1 : 0, player->get_IcySliding() ? 1 : 0, player->takesExtraDamage ? 1 : 0,
                  player->get_Health(), hud->get_SectionHidden() ? 1 : 0,
                  NuvraEngine::Object::op_Implicit(hud->modifierEffect) ? 1 : 0,
                  camera->cursorController->get_CursorMode(), camera->fadeEffect->get_enabled() ? 1 : 0,
                  camera->fadeEffect->strength, Utf8(table->get_Current()->id).c_str(), resources[0], resources[2],
                  resources[3], FloorLook(room).c_str(), wind != nullptr && wind->gustActive ? 1 : 0);
    return line;
}

// Traces the state when it changed since the last line, and every neighbour call.
struct Observer
{
    void Look(const char* step)
    {
        for (const std::string& call : TakeNeighbourCalls(*m_World))
            Trace("%s: call %s", step, call.c_str());
        const std::string now = State(*m_World, m_Room);
        if (now != m_Last)
            Trace("%s: %s", step, now.c_str());
        m_Last = now;
    }
    ModifierWorld* m_World;
    ModifierRoomDriver* m_Room;
    std::string m_Last;
};

// The kind the next run's child plays (the child is a fork, so it reads the parent's value).
int32_t s_Kind = 0;

void OneKind(GameArena& arena)
{
    const int32_t kind = s_Kind;
    ModifierWorld world(1);
    NuvraEngine::Random::set_seed(20261220 + kind);
    ModifierRoomDriver* room = world.PlaceRoom(kind);
    Observer observer{&world, room, ""};
    observer.Look("before");
    RunModifier* modifier = room->StartRoom();
    Trace("%s: created %s", kNames[kind], modifier->GetScriptingClass()->m_Name.c_str());
    observer.Look("set up");
    EnemyCharacter* early = SpawnThroughGroup(room->room, 0, "Early");
    room->Arrive();
    Trace("arrive");
    arena.StepFrames(1);
    observer.Look("activated");
    EnemyCharacter* late = SpawnThroughGroup(room->room, 1, "Late");
    for (int frame = 1; frame <= kUpdateFrames; ++frame)
    {
        if (frame == kHitFrame)
            EntityRegistry::get_Instance()->GetPlayer()->TakeHit(1, NewString("Golden Hit"), nullptr);
        arena.StepFrames(1);
        observer.Look("update");
    }
    room->Complete();
    observer.Look("cleared");
    arena.StepFrames(1);
    observer.Look("after the clear");
    room->Destroyed();
    observer.Look("ended");
    Trace("early enemy: %s; late enemy: %s", Marks(early).c_str(), Marks(late).c_str());
    Trace("statistics: %s", Statistics(kNames[kind]).c_str());
}

TEST_F(RunModifierGoldenTests, EveryKindCreatedSetUpActivatedUpdatedClearedAndEndedLeavesTheGoldenTrace)
{
    std::vector<std::string> trace;
    for (s_Kind = 0; s_Kind < 12; ++s_Kind)
    {
        const ArenaRun first = Run(&OneKind, &RegisterModifierTestClasses);
        ASSERT_EQ(first.m_ExitCode, 0) << kNames[s_Kind] << ::testing::PrintToString(first.m_Log);
        EXPECT_TRUE(ScenarioLog(first).empty()) << kNames[s_Kind] << ::testing::PrintToString(ScenarioLog(first));
        const ArenaRun second = Run(&OneKind, &RegisterModifierTestClasses);
        EXPECT_EQ(first.m_Trace, second.m_Trace) << kNames[s_Kind] << ": two runs with one seed told two stories";
        trace.insert(trace.end(), first.m_Trace.begin(), first.m_Trace.end());
    }

    ExpectGoldenList(kGoldenPath,
                     "# The run modifiers' golden trace (\"<frame> <line>\"), one run per kind.\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see RunModifierGoldenTests.cpp.\n",
                     trace);
}
} // namespace
} // namespace Game::Testing
