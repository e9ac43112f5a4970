// The player's clean start in the running arena: mid-dash it cancels the
// action (the dash's invulnerability, material, layers and busy flag
// undone, the body stopping where it is), shows the body again and has
// the upgrades clear their per-room state; without a running action the
// cancel's own steps are left out.

#include "Tests/Game/Player/DashCourse.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Graphics.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Material;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

bool OnPriorityStack(PlayerCharacter* player, Material* material)
{
    for (int32_t index = 0; player->priorityMaterialStack != nullptr && index < player->priorityMaterialStack->GetCount();
         ++index)
        if ((*player->priorityMaterialStack)[index] == material)
            return true;
    return false;
}

void TraceState(const char* step, PlayerCharacter* player, Material* dash, FakeServices& fakes, size_t from)
{
    Trace("%s: busy %d, invulnerable %d, dash material %d, input blocked %d; %s", step, player->isBusy,
          player->get_IsInvulnerable(), OnPriorityStack(player, dash), player->dashInputBlocked, Joined(fakes.m_Progression.m_Calls, from).c_str());
}

void CleanStarts(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = course.m_Player;
    arena.StepFrames(2);
    player->bonusDashCharges = 5;
    player->RecomputeCharges();
    Material* base = Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));
    Material* dash = Material::New(base);
    player->defaultMaterial = base;
    player->dashMaterial = dash;
    NuvraEngine::GameObject* part = NuvraEngine::GameObject::New(NewString("Body Part"));
    player->bodyParts = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::GameObject*>>();
    player->bodyParts->Add(part);
    part->AddComponent<NuvraEngine::MeshRenderer>()->set_material(base);
    player->FindBodyRenderers();

    // A clean start while idle: nothing of the cancel, so a material the
    // caller pushed stays.
    player->PushPriorityMaterial(dash, 0.0f);
    size_t from = fakes.m_Progression.m_Calls.size();
    player->Reinitialize();
    TraceState("idle", player, dash, fakes, from);

    // Mid-dash across the floor.
    PointAt(course.m_Input, Vector3(0.0f, 0.0f, 10.0f));
    course.m_Input->TriggerSecondaryAction();
    arena.StepFrames(4);
    player->HideBody();
    Trace("hidden %d", !part->get_activeSelf());
    TraceState("dashing", player, dash, fakes, fakes.m_Progression.m_Calls.size());
    from = fakes.m_Progression.m_Calls.size();
    player->Reinitialize();
    TraceState("reinitialised", player, dash, fakes, from);
    const std::string stopped = Where(player);
    arena.StepFrames(10);
    Trace("ten frames on: %s at the cancel, %s now, body shown %d", stopped.c_str(), Where(player).c_str(),
          part->get_activeSelf());
}

TEST_F(CoreArenaTest, TheCleanStartCancelsARunningDashShowsTheBodyAndResetsTheRoomUpgrades)
{
    const ArenaRun run = Run(&CleanStarts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 5u) << ::testing::PrintToString(run.m_Trace);
    // Idle: the material stays, the upgrades still reset.
    EXPECT_EQ(run.m_Trace[0], "2 idle: busy 0, invulnerable 0, dash material 1, input blocked 0; room upgrades reset");
    EXPECT_EQ(run.m_Trace[1], "6 hidden 1");
    EXPECT_EQ(run.m_Trace[2].substr(0, 52), "6 dashing: busy 1, invulnerable 1, dash material 1, ")
        << run.m_Trace[2];
    EXPECT_EQ(run.m_Trace[3],
              "6 reinitialised: busy 0, invulnerable 0, dash material 0, input blocked 0; room upgrades reset");
    const std::string& last = run.m_Trace[4];
    const size_t at = last.find(" at the cancel, ");
    ASSERT_NE(at, std::string::npos) << last;
    const std::string cancelled = last.substr(last.find(": ") + 2, at - last.find(": ") - 2);
    EXPECT_EQ(last.substr(at), " at the cancel, " + cancelled + " now, body shown 1") << last;
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}
// A player disabled once the registry no longer holds the selected
// character (a switch that removed it, a registry torn down mid-run)
// still makes its clean start: the input's unlock finds no live player
// and stays locked rather than raising.
void DisabledWithoutTheSelectedCharacter(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeCourse(fakes);
    PlayerCharacter* player = course.m_Player;
    arena.StepFrames(2);
    EntityRegistry::get_Instance()->set_SelectedCharacter(3);
    const size_t from = fakes.m_Progression.m_Calls.size();
    player->get_gameObject()->SetActive(false);
    Trace("disabled: locked %d, input locked %d; %s", player->get_ControlsLocked(), course.m_Input->get_ControlsLocked(),
          Joined(fakes.m_Progression.m_Calls, from).c_str());
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, APlayerDisabledAfterTheRegistryLostTheSelectedCharacterStillStartsClean)
{
    const ArenaRun run = Run(&DisabledWithoutTheSelectedCharacter);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"2 disabled: locked 1, input locked 1; room upgrades reset"});
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}
} // namespace
} // namespace Game::Testing
