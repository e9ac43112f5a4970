// The overcharge character in the running arena: the meter through its two
// stages and the overcharged drain, stage weapons equipped and put away at
// the ground step after the charge, god mode's straight stage 2 with its
// blasts, a stage 1 that waits for the resource while the weapon still
// fires, the glow by remaining health and a cancelled dash; the gauge over
// the head through the stages, and a new sequence's reset.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/Characters/Overcharge/OverchargeCharacter.h"
#include "Game/Player/Characters/Overcharge/OverchargeWeaponSet.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/Items/StageWeapon.h"
#include "Game/UI/Panels/Gauge/OverchargeGaugePanel.h"

#include "Kits/Kite/Sprites/KiteSprite.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Obj.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Material;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

Material* NewMaterial()
{
    return Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));
}

StageWeapon* MakeStageWeapon(const char* name)
{
    StageWeapon* weapon = Nuvra::Vorpex::New<StageWeapon>();
    weapon->gameObject = GameObject::New(NewString(name));
    weapon->materials = Nuvra::Vorpex::New<System::Collections::Generic::List<Material*>>();
    for (int index = 0; index < 4; ++index)
        weapon->materials->Add(NewMaterial());
    return weapon;
}

// Stage 1 fills in 30 frames, stage 2 in 30 more; overcharged, the meter
// of 0.5 drains in 60. Woken only once its fields are set, as a loaded
// prefab is.
PlayerCharacter* AddOvercharge(GameObject* body, int32_t)
{
    body->SetActive(false);
    auto* player = body->AddComponent<OverchargeCharacter>();
    player->timeScaleEaseRate = 10.0f;
    player->stageWeaponSet = Nuvra::Vorpex::New<OverchargeWeaponSet>();
    player->stageWeaponSet->fireInterval = 0.25f;
    player->stageWeaponSet->stage1Value = 1.0f;
    player->stageWeaponSet->stage1Power = 2.0f;
    player->stageWeaponSet->stage2Value = 3.0f;
    player->stageWeaponSet->stage2Power = 4.0f;
    player->stageWeaponSet->stage1Weapon = MakeStageWeapon("Stage 1");
    player->stageWeaponSet->stage2Weapon = MakeStageWeapon("Stage 2");
    player->chargeRate = 1.0f;
    player->drainRate = 0.5f;
    player->stage1Threshold = 0.5f;
    player->stage2Threshold = 1.0f;
    player->tintStage1From = Color(0.0f, 0.0f, 0.0f, 1.0f);
    player->tintStage1To = Color(0.5f, 0.0f, 0.0f, 1.0f);
    player->tintStage2To = Color(1.0f, 0.0f, 0.0f, 1.0f);
    player->overchargeObjects = Nuvra::Vorpex::New<System::Collections::Generic::List<GameObject*>>();
    GameObject* glow = GameObject::New(NewString("Overcharge Glow"));
    glow->SetActive(false);
    player->overchargeObjects->Add(glow);
    body->SetActive(true);
    return player;
}

OverchargeCharacter* MakeOvercharge(FakeServices& fakes)
{
    fakes.m_Progression.m_CharactersToSpawn = 1;
    fakes.m_Progression.m_AddCharacter = &AddOvercharge;
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    return static_cast<OverchargeCharacter*>(EntityRegistry::get_Instance()->GetPlayer());
}

std::string State(FakeServices& fakes, OverchargeCharacter* player, size_t& seenCalls)
{
    std::string calls;
    for (; seenCalls < fakes.m_Progression.m_StageWeaponCalls.size(); ++seenCalls)
        calls += ", " + fakes.m_Progression.m_StageWeaponCalls[seenCalls];
    char line[256];
    std::snprintf(line, sizeof line, "mode %d meter %.3f stage weapons %d%d overcharge objects %d%s",
                  player->get_Mode(), player->get_Meter(),
                  player->stageWeaponSet->stage1Weapon->gameObject->get_activeSelf(),
                  player->stageWeaponSet->stage2Weapon->gameObject->get_activeSelf(),
                  (*player->overchargeObjects)[0]->get_activeSelf(), calls.c_str());
    return line;
}

void MeterStages(GameArena& arena)
{
    FakeServices fakes;
    OverchargeCharacter* player = MakeOvercharge(fakes);
    InputController* input = InputController::get_Instance();
    arena.StepFrames(2);
    size_t seen = 0;
    Trace("ready: %s, owners %d", State(fakes, player, seen).c_str(), fakes.m_Progression.m_ShotOwners);

    // Each case holds the aim for that many frames, then releases it for
    // that many more.
    struct Case
    {
        const char* m_Name;
        int m_Held;
        int m_Released;
    };
    const Case cases[] = {
        {"stage 1", 10, 0},
        {"stage 1 let go", 0, 2},
        {"stage 2", 40, 0},
        {"stage 2 let go", 0, 2},
        {"overcharged", 64, 0},
        {"overcharged let go", 0, 30},
        {"drained", 0, 32},
    };
    for (const Case& c : cases)
    {
        input->AimDirection = Vector3(0.0f, 0.0f, 1.0f);
        arena.StepFrames(c.m_Held);
        input->AimDirection = Vector3();
        arena.StepFrames(c.m_Released);
        Trace("%s: %s", c.m_Name, State(fakes, player, seen).c_str());
    }
    Trace("blast steps: stage %d overcharge %d", fakes.m_Progression.m_BlastSteps[0],
          fakes.m_Progression.m_BlastSteps[2]);

    // God mode: stage 1 is skipped, the tint is full at once, a blast goes
    // off every 0.25 s of charging and the meter runs past stage 2.
    DevConsole::get_Instance()->set_GodMode(true);
    input->AimDirection = Vector3(0.0f, 0.0f, 1.0f);
    arena.StepFrames(2);
    const Color tint = (*player->stageWeaponSet->stage1Weapon->materials)[0]->GetColor(NewString("_Color"));
    Trace("god mode: %s, tint %.2f", State(fakes, player, seen).c_str(), tint.r);
    arena.StepFrames(120);
    Trace("two seconds later: mode %d, meter past stage 2 %d, blasts %d", player->get_Mode(),
          player->get_Meter() > 1.9f, fakes.m_Progression.m_BlastSteps[1]);
    DevConsole::get_Instance()->set_GodMode(false);
    input->AimDirection = Vector3();
    arena.StepFrames(2);

    // Stage 1 waits for the resource of kind 2; the weapon fires anyway.
    player->needsResourceForStage1 = true;
    const int shotsBefore = fakes.m_Progression.m_Shots;
    input->AimDirection = Vector3(0.0f, 0.0f, 1.0f);
    arena.StepFrames(60);
    Trace("without the resource: %s, shots %d", State(fakes, player, seen).c_str(),
          fakes.m_Progression.m_Shots - shotsBefore);
    fakes.m_Run.m_Resources[2] = 1;
    arena.StepFrames(10);
    Trace("with it: mode %d, meter %.3f", player->get_Mode(), player->get_Meter());
}

TEST_F(CoreArenaTest, OverchargeMeterClimbsTwoStagesDrainsWhenOverchargedAndIsLostWhenFiringStops)
{
    const ArenaRun run = Run(&MeterStages);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 ready: mode 0 meter 0.000 stage weapons 00 overcharge objects 0, owners 1",
        // The first held frame asks for stage 1; its ground step is the next.
        "12 stage 1: mode 1 meter 0.150 stage weapons 10 overcharge objects 0, equip Stage 1 1 2",
        "14 stage 1 let go: mode 0 meter 0.000 stage weapons 00 overcharge objects 0, put away Stage 1",
        // Stage 2 from the ground step after the meter reaches 0.5.
        "54 stage 2: mode 2 meter 0.650 stage weapons 01 overcharge objects 0, equip Stage 1 1 2, put away "
        "Stage 1, equip Stage 2 3 4",
        "56 stage 2 let go: mode 0 meter 0.000 stage weapons 00 overcharge objects 0, put away Stage 2",
        // Overcharged: the meter set to 0.5 and two frames drained; held
        // or not, only the empty meter ends the mode.
        "120 overcharged: mode -1 meter 0.483 stage weapons 00 overcharge objects 1, equip Stage 1 1 2, put "
        "away Stage 1, equip Stage 2 3 4, put away Stage 2",
        "150 overcharged let go: mode -1 meter 0.233 stage weapons 00 overcharge objects 1",
        "182 drained: mode 0 meter 0.000 stage weapons 00 overcharge objects 0",
        "182 blast steps: stage 2 overcharge 1",
        // God mode: one frame of stage 2 after the skipped stage 1.
        "184 god mode: mode 2 meter 0.017 stage weapons 01 overcharge objects 0, equip Stage 2 3 4, tint 1.00",
        "304 two seconds later: mode 2, meter past stage 2 1, blasts 8",
        "366 without the resource: mode 1 meter 0.000 stage weapons 10 overcharge objects 0, put away Stage 2, "
        "equip Stage 1 1 2, shots 4",
        "376 with it: mode 1, meter 0.167",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

void GlowAndDash(GameArena& arena)
{
    FakeServices fakes;
    OverchargeCharacter* player = MakeOvercharge(fakes);
    arena.StepFrames(2);
    Material* body = NewMaterial();
    player->savedBodyMaterial = body;
    player->glowLow = Color(0.0f, 0.0f, 0.0f, 1.0f);
    player->glowHalf = Color(0.5f, 0.0f, 0.0f, 1.0f);
    player->glowFull = Color(1.0f, 0.0f, 0.0f, 1.0f);
    player->maxHealth = 4;
    std::string glows;
    for (int32_t health : {4, 3, 1, 0})
    {
        player->health = health;
        player->UpdateGlow();
        char part[32];
        std::snprintf(part, sizeof part, " %d:%.3f", health, body->GetColor(NewString("_EmissionColor")).r);
        glows += part;
    }
    Trace("glow by health:%s", glows.c_str());

    // A dash of 6 at 6 per second, cancelled a little past half-way.
    GameObject* shown = GameObject::New(NewString("Body Mesh"));
    player->bodyRenderer = shown->AddComponent<NuvraEngine::MeshRenderer>();
    player->dashSpeed = 6.0f;
    player->bodyTransform->set_position(Vector3());
    player->set_IsBusy(true);
    player->StartCoroutine(player->DashRoutine(Vector3(), Vector3(6.0f, 0.0f, 0.0f)));
    Trace("dash started, body shown %d", shown->get_activeSelf());
    arena.StepFrames(30);
    const Vector3 half = player->bodyTransform->get_position();
    player->set_IsBusy(false);
    arena.StepFrames(1);
    const Vector3 end = player->bodyTransform->get_position();
    Trace("half-way x %.1f, after the cancel (%.1f, %.1f, %.1f), body shown %d", half.x, end.x, end.y, end.z,
          shown->get_activeSelf());
}

TEST_F(CoreArenaTest, OverchargeGlowHoldsBackOneHealthPointAndACancelledDashEndsOnItsTarget)
{
    const ArenaRun run = Run(&GlowAndDash);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // f = (health - 1) / 4: full health glows at 0.75 of the way.
    const std::vector<std::string> expected = {
        "2 glow by health: 4:0.750 3:0.500 1:0.000 0:0.000",
        "2 dash started, body shown 0",
        "33 half-way x 3.1, after the cancel (6.0, 0.0, 0.0), body shown 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
OverchargeGaugePanel* MakeGauge(FakeServices& fakes)
{
    // A hidden panel, as the UI manager keeps one it made before.
    GameObject* panel = GameObject::New(NewString("Overcharge Gauge"));
    panel->SetActive(false);
    auto* gauge = panel->AddComponent<OverchargeGaugePanel>();
    const auto part = [](const char* name, bool shown) {
        GameObject* object = GameObject::New(NewString(name));
        object->SetActive(shown);
        return object;
    };
    gauge->stage2Marker = part("Stage 2 Marker", false);
    gauge->overchargeMarker = part("Overcharge Marker", false);
    gauge->firstLook = part("First Look", true);
    gauge->secondLook = part("Second Look", false);
    gauge->firstFill = part("First Fill", true)->AddComponent<Kite::KiteSprite>();
    gauge->secondFill = part("Second Fill", true)->AddComponent<Kite::KiteSprite>();
    fakes.m_Ui.m_PanelObject = panel;
    return gauge;
}

std::string Gauge(FakeServices& fakes, OverchargeGaugePanel* gauge, size_t& seenSounds, size_t& seenUi)
{
    std::string calls;
    for (; seenSounds < fakes.m_Presentation.m_Calls.size(); ++seenSounds)
    {
        const std::string& call = fakes.m_Presentation.m_Calls[seenSounds];
        if (call.find("_loop") != std::string::npos || call.find("_ready") != std::string::npos)
            calls += ", " + call;
    }
    for (; seenUi < fakes.m_Ui.m_Calls.size(); ++seenUi)
        calls += ", " + fakes.m_Ui.m_Calls[seenUi];
    char line[320];
    std::snprintf(line, sizeof line, "shown %d fills %.2f %.2f look %d markers %d%d%s",
                  gauge->get_gameObject()->get_activeSelf(), gauge->firstFill->get_FillAmount(),
                  gauge->secondFill->get_FillAmount(), gauge->secondLook->get_activeSelf() ? 2 : 1,
                  gauge->stage2Marker->get_activeSelf(), gauge->overchargeMarker->get_activeSelf(), calls.c_str());
    return line;
}

void GaugeAndReset(GameArena& arena)
{
    FakeServices fakes;
    OverchargeGaugePanel* gauge = MakeGauge(fakes);
    OverchargeCharacter* player = MakeOvercharge(fakes);
    InputController* input = InputController::get_Instance();
    arena.StepFrames(2);
    size_t sounds = 0;
    size_t ui = 0;
    Trace("ready: %s", Gauge(fakes, gauge, sounds, ui).c_str());
    struct Case
    {
        const char* m_Name;
        int m_Held;
        int m_Released;
    };
    // Stage 1 fills in 30 frames, stage 2 in 30 more; overcharged, the
    // meter of 0.5 drains in 60.
    const Case cases[] = {
        {"stage 1", 16, 0},
        {"early stage 2", 20, 0},
        {"stage 2 past a quarter", 10, 0},
        {"overcharged", 20, 0},
        {"drained", 0, 62},
    };
    for (const Case& c : cases)
    {
        input->AimDirection = Vector3(0.0f, 0.0f, 1.0f);
        arena.StepFrames(c.m_Held);
        input->AimDirection = Vector3();
        arena.StepFrames(c.m_Released);
        Trace("%s: mode %d meter %.3f, %s", c.m_Name, player->get_Mode(), player->get_Meter(),
              Gauge(fakes, gauge, sounds, ui).c_str());
    }
    player->get_gameObject()->SetActive(false);
    Trace("disabled: %s", Gauge(fakes, gauge, sounds, ui).c_str());

    // A reward of the last sequence goes with a new one.
    player->set_RefundCharges(true);
    player->maxHealthBonus = 2;
    player->ResetSequenceUpgrades();
    Trace("new sequence: refund %d, max health bonus %d, blast resets %d", player->get_RefundCharges(),
          player->maxHealthBonus, fakes.m_Progression.m_BlastSteps[static_cast<int32_t>(BlastStep::Reset)]);
}

TEST_F(CoreArenaTest, OverchargeGaugeFollowsTheStagesAndANewSequenceDropsTheRefund)
{
    const ArenaRun run = Run(&GaugeAndReset);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The gauge reads the meter at the top of the frame, before the frame's
    // charge. Overcharged, the meter restarts at the stages' difference:
    // the first look comes back with the overcharge marker; an emptied
    // meter hides the panel and ends the loops.
    const std::vector<std::string> expected = {
        "2 ready: shown 0 fills 1.00 1.00 look 1 markers 00",
        "18 stage 1: mode 1 meter 0.250, shown 1 fills 0.47 0.00 look 1 markers 00, stop overcharge_stage1_loop, "
        "stop overcharge_stage2_loop, sound overcharge_stage1_loop, show OverchargeGauge",
        "38 early stage 2: mode 2 meter 0.583, shown 1 fills 1.00 0.13 look 2 markers 00, stop overcharge_stage1_loop, "
        "stop overcharge_stage2_loop, sound overcharge_stage2_loop",
        "48 stage 2 past a quarter: mode 2 meter 0.750, shown 1 fills 1.00 0.47 look 2 markers 10",
        "68 overcharged: mode -1 meter 0.467, shown 1 fills 0.95 0.95 look 1 markers 01, sound overcharge_ready, "
        "stop overcharge_stage1_loop, stop overcharge_stage2_loop",
        "130 drained: mode 0 meter 0.000, shown 0 fills 0.00 0.00 look 1 markers 01, stop overcharge_stage1_loop, "
        "stop overcharge_stage2_loop, hide OverchargeGauge",
        "130 disabled: shown 0 fills 0.00 0.00 look 1 markers 01, close OverchargeGauge 1",
        "130 new sequence: refund 0, max health bonus 0, blast resets 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
