// The saved touch layout in the running arena: the persistence switch
// gates loading and saving, a save loads back (the stored scheme truncated
// and saturated), an incomplete stored object changes nothing, the fixed
// defaults arrive once per save, a reset goes back to the input layer's
// defaults, and the first configuration stays the instance.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/GameNames.h"
#include "Game/Player/Input/TouchControlPlacement.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/SaveStore.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Game/World/TouchControls/TouchControlsConfig.h"
#include "Game/World/TouchControls/TouchLayout.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector2;

struct Rig
{
    InputController* m_Input = nullptr;
    TouchControlsConfig* m_Config = nullptr;
};

// A fresh save, the core with its console (persistence switch set), the
// input layer with its authored zone defaults and bands, and the config.
Rig MakeRig(GameArena& arena, bool freshSave = true)
{
    if (freshSave)
    {
        NuvraEngine::PlayerPrefs::DeleteAll();
        std::filesystem::remove(SaveStore::GetSavePath());
    }
    GameObject::New(NewString("Save Store"))->AddComponent<SaveStore>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    GameObject::Find(NewString(Names::kGameManagerObject))->AddComponent<DebugOverlay>();
    Rig rig;
    rig.m_Input = GameObject::New(NewString("Input"))->AddComponent<InputController>();
    rig.m_Input->defaultZoneVectorA = Vector2(90.0f, 20.0f);
    rig.m_Input->defaultZoneVectorB = Vector2(110.0f, 30.0f);
    rig.m_Input->lowerLayoutTop = 700.0f;
    rig.m_Input->lowerLayoutBottomMin = -700.0f;
    rig.m_Input->lowerLayoutBottomMax = -200.0f;
    rig.m_Input->upperLayoutBottom = -700.0f;
    rig.m_Input->upperLayoutTopMin = 200.0f;
    rig.m_Input->upperLayoutTopMax = 700.0f;
    rig.m_Config = GameObject::New(NewString("Touch Controls Config"))->AddComponent<TouchControlsConfig>();
    arena.StepFrames(1);
    return rig;
}

std::string Describe(TouchLayout* layout)
{
    if (layout == nullptr)
        return "none";
    char text[160];
    std::snprintf(text, sizeof(text), "scheme %d, A (%g, %g), B (%g, %g), blend %g, height %g", layout->controlScheme,
                  layout->zoneVectorA.x, layout->zoneVectorA.y, layout->zoneVectorB.x, layout->zoneVectorB.y,
                  layout->zoneBlend, layout->homeHeight);
    return text;
}

// What the input layer was given: its scheme, its placement record and band.
std::string Applied(InputController* input)
{
    TouchControlPlacement* placement = input->get_ControlPlacement();
    char text[160];
    if (placement == nullptr)
        std::snprintf(text, sizeof(text), "scheme %d, no placement", input->get_InputDeviceKind());
    else
        std::snprintf(text, sizeof(text), "scheme %d, placement (%g, %g) (%g, %g), band %g..%g",
                      input->get_InputDeviceKind(), placement->primaryPosition.x, placement->primaryPosition.y,
                      placement->secondaryPosition.x, placement->secondaryPosition.y, input->GetTouchBand().x,
                      input->GetTouchBand().y);
    return text;
}

TouchLayout* MakeLayout(int32_t scheme, float blend, float height)
{
    TouchLayout* layout = TouchLayout::Make();
    layout->controlScheme = scheme;
    layout->zoneVectorA = Vector2(1.5f, 2.5f);
    layout->zoneVectorB = Vector2(3.5f, 4.5f);
    layout->zoneBlend = blend;
    layout->homeHeight = height;
    return layout;
}

void Persistence(GameArena& arena)
{
    Rig rig = MakeRig(arena);
    // The input layer loaded the layout at its start: nothing stored yet,
    // so its own defaults.
    Trace("at start: %s; input %s", Describe(rig.m_Config->get_CurrentLayout()).c_str(),
          Applied(rig.m_Input).c_str());
    // Switch clear: the input-derived defaults become current, nothing is
    // applied, and a save neither stores nor applies.
    DevConsole::get_Instance()->SaveProgress = false;
    rig.m_Input->set_InputDeviceKind(1);
    rig.m_Config->set_CurrentLayout(MakeLayout(1, 0.5f, -250.0f));
    const std::string untouched = Applied(rig.m_Input);
    rig.m_Config->LoadLayout();
    Trace("clear: loaded %s; input unchanged %d", Describe(rig.m_Config->get_CurrentLayout()).c_str(),
          Applied(rig.m_Input) == untouched);
    TouchLayout* before = rig.m_Config->get_CurrentLayout();
    rig.m_Config->SaveLayout(MakeLayout(1, 0.5f, -250.0f));
    Trace("clear: save kept the layout %d, stored %d; input unchanged %d", rig.m_Config->get_CurrentLayout() == before,
          SaveStore::GetJson(NewString(Names::kTouchLayoutKey)) != nullptr, Applied(rig.m_Input) == untouched);

    // Switch set: a save applies (sticks sent home) and loads back the same.
    DevConsole::get_Instance()->SaveProgress = true;
    rig.m_Config->SaveLayout(MakeLayout(1, 0.5f, -250.0f));
    Trace("saved; input %s", Applied(rig.m_Input).c_str());
    rig.m_Input->set_InputDeviceKind(0);
    rig.m_Config->set_CurrentLayout(nullptr);
    rig.m_Config->LoadLayout();
    Trace("loaded %s; input %s", Describe(rig.m_Config->get_CurrentLayout()).c_str(), Applied(rig.m_Input).c_str());
    Trace("stored %s", Utf8(SaveStore::GetJson(NewString(Names::kTouchLayoutKey))->ToString()).c_str());
}

TEST_F(CoreArenaTest, TheTouchLayoutIsLoadedAndSavedOnlyWithThePersistenceSwitchAndLoadsBackWhatWasSaved)
{
    const ArenaRun run = Run(&Persistence);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 at start: scheme 0, A (90, 20), B (110, 30), blend 0.6, height -300; input scheme 0, placement (90, "
        "20) (110, 30), band -400..700",
        "1 clear: loaded scheme 0, A (90, 20), B (110, 30), blend 0.6, height -300; input unchanged 1",
        "1 clear: save kept the layout 1, stored 0; input unchanged 1",
        "1 saved; input scheme 1, placement (1.5, 2.5) (3.5, 4.5), band -700..450",
        "1 loaded scheme 1, A (1.5, 2.5), B (3.5, 4.5), blend 0.5, height -250; input scheme 1, placement (1.5, "
        "2.5) (3.5, 4.5), band -700..450",
        "1 stored {\"controlScheme\":1,\"zoneAX\":1.5,\"zoneAY\":2.5,\"zoneBX\":3.5,\"zoneBY\":4.5,\"zoneBlend\":0.5,"
        "\"homeHeight\":-250}"};
    EXPECT_EQ(run.m_Trace, expected);
}

// A stored object written by hand: the seven members, one left out or the
// scheme replaced.
void StoreObject(const char* skipped, double scheme)
{
    JsonObjectNode* node = TouchLayout::Make()->ToJson();
    node->Set(NewString(Names::kTouchLayoutMembers[0]), JsonValueNode::FromNumber(scheme));
    if (skipped != nullptr)
        node->Remove(NewString(skipped));
    SaveStore::SetJson(NewString(Names::kTouchLayoutKey), node);
}

void StoredOutsideData(GameArena& arena)
{
    Rig rig = MakeRig(arena);
    // The stored scheme is truncated toward zero and saturates at the int range.
    const double schemes[] = {1.9, -1.9, 1e12, -1e12};
    for (double scheme : schemes)
    {
        StoreObject(nullptr, scheme);
        rig.m_Config->LoadLayout();
        Trace("stored %g loads as %d", scheme, rig.m_Config->get_CurrentLayout()->controlScheme);
    }
    // A member missing: the JSON library's error, the layout kept, nothing applied.
    TouchLayout* kept = MakeLayout(1, 0.5f, -250.0f);
    rig.m_Config->set_CurrentLayout(kept);
    rig.m_Input->set_InputDeviceKind(0);
    StoreObject("homeHeight", 1.0);
    rig.m_Config->LoadLayout();
    Trace("incomplete: kept %d (%s); input %s", rig.m_Config->get_CurrentLayout() == kept,
          Describe(rig.m_Config->get_CurrentLayout()).c_str(), Applied(rig.m_Input).c_str());
}

TEST_F(CoreArenaTest, AStoredTouchLayoutTruncatesAndSaturatesItsSchemeAndAnIncompleteOneChangesNothing)
{
    const ArenaRun run = Run(&StoredOutsideData);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 stored 1.9 loads as 1",
        "1 stored -1.9 loads as -1",
        "1 stored 1e+12 loads as 2147483647",
        "1 stored -1e+12 loads as -2147483648",
        "1 incomplete: kept 1 (scheme 1, A (1.5, 2.5), B (3.5, 4.5), blend 0.5, height -250); input scheme 0, "
        "placement (0, 0) (0, 0), band -700..200"};
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(run.m_Log);
    EXPECT_NE(log[0].find("homeHeight is not a member of this JSON object"), std::string::npos) << log[0];
}

void NewDefaultsAndReset(GameArena& arena)
{
    Rig rig = MakeRig(arena);
    DebugOverlay* overlay = DebugOverlay::get_Instance();
    rig.m_Config->LoadLayout();
    // Without the overlay's switch nothing happens.
    rig.m_Config->ApplyNewDefaultsOnce();
    Trace("switch clear: %s", Describe(rig.m_Config->get_CurrentLayout()).c_str());
    overlay->AlternativeTouchDefaults = true;
    rig.m_Config->ApplyNewDefaultsOnce();
    Trace("first: %s; input %s", Describe(rig.m_Config->get_CurrentLayout()).c_str(), Applied(rig.m_Input).c_str());
    // The player changes the layout; the next entries leave it alone.
    rig.m_Config->SaveLayout(MakeLayout(1, 0.25f, -200.0f));
    rig.m_Config->ApplyNewDefaultsOnce();
    rig.m_Config->ApplyNewDefaultsOnce();
    Trace("later: %s", Describe(rig.m_Config->get_CurrentLayout()).c_str());
    // A reset to the input layer's defaults, also into the save; then to the
    // fixed ones.
    rig.m_Config->ResetLayout(false);
    Trace("reset: %s; input %s", Describe(rig.m_Config->get_CurrentLayout()).c_str(), Applied(rig.m_Input).c_str());
    rig.m_Config->set_CurrentLayout(nullptr);
    rig.m_Config->LoadLayout();
    Trace("reset loads %s", Describe(rig.m_Config->get_CurrentLayout()).c_str());
    rig.m_Config->ResetLayout(true);
    Trace("fixed reset: %s", Describe(rig.m_Config->get_CurrentLayout()).c_str());
}

TEST_F(CoreArenaTest, TheFixedTouchDefaultsArriveOncePerSaveAndAResetReturnsToTheInputLayersDefaults)
{
    const ArenaRun run = Run(&NewDefaultsAndReset);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 switch clear: scheme 0, A (90, 20), B (110, 30), blend 0.6, height -300",
        "1 first: scheme 0, A (102.68, 10), B (102.68, 10), blend 0.804, height -266; input scheme 0, placement "
        "(102.68, 10) (102.68, 10), band -298..700",
        "1 later: scheme 1, A (1.5, 2.5), B (3.5, 4.5), blend 0.25, height -200",
        "1 reset: scheme 0, A (90, 20), B (110, 30), blend 0.6, height -300; input scheme 0, placement (90, 20) "
        "(110, 30), band -400..700",
        "1 reset loads scheme 0, A (90, 20), B (110, 30), blend 0.6, height -300",
        "1 fixed reset: scheme 0, A (102.68, 10), B (102.68, 10), blend 0.804, height -266"};
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(run.m_Log);
}

// Two runs of the application: the first saves a layout and quits, the
// second's input layer finds it at its start.
void SaveAndQuit(GameArena& arena)
{
    Rig rig = MakeRig(arena);
    rig.m_Config->SaveLayout(MakeLayout(1, 0.5f, -250.0f));
    SaveStore::Save();
}

void StartAgain(GameArena& arena)
{
    Rig rig = MakeRig(arena, false);
    Trace("restarted: %s; input %s", Describe(rig.m_Config->get_CurrentLayout()).c_str(),
          Applied(rig.m_Input).c_str());
}

TEST_F(CoreArenaTest, ASavedTouchLayoutIsAppliedWhenTheInputLayerStartsInTheNextRun)
{
    const ArenaRun saved = Run(&SaveAndQuit);
    ASSERT_EQ(saved.m_ExitCode, 0) << ::testing::PrintToString(saved.m_Log);
    const ArenaRun run = Run(&StartAgain);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 restarted: scheme 1, A (1.5, 2.5), B (3.5, 4.5), blend 0.5, height -250; input scheme 1, placement "
        "(1.5, 2.5) (3.5, 4.5), band -700..450"};
    EXPECT_EQ(run.m_Trace, expected);
}

void Singleton(GameArena& arena)
{
    Rig rig = MakeRig(arena);
    GameObject* duplicate = GameObject::New(NewString("Second Config"));
    duplicate->AddComponent<TouchControlsConfig>();
    arena.StepFrames(1);
    Trace("first is the instance %d, duplicate gone %d", TouchControlsConfig::get_Instance() == rig.m_Config,
          !NuvraEngine::Object::op_Implicit(duplicate));
    rig.m_Config->OnApplicationQuit();
    Trace("after quit %d", TouchControlsConfig::get_Instance() == nullptr);
}

TEST_F(CoreArenaTest, ADuplicateTouchConfigurationDestroysItselfAndQuittingLeavesNoInstance)
{
    const ArenaRun run = Run(&Singleton);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"2 first is the instance 1, duplicate gone 1",
                                               "2 after quit 1"};
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
struct Sticks
{
    OnScreenControl* m_Primary = nullptr;
    OnScreenControl* m_Secondary = nullptr;
};

// The two sticks handed to the input layer, homes authored per scheme.
Sticks AttachSticks(GameArena& arena, InputController* input)
{
    Sticks sticks;
    for (const int32_t side : {0, 1})
    {
        GameObject* object = GameObject::New(NewString(side == 0 ? "Movement Stick" : "Aim Stick"));
        OnScreenControl* stick = object->AddComponent<OnScreenControl>();
        stick->side = side;
        stick->homeScheme0 = Vector2(side == 0 ? -800.0f : 800.0f, -500.0f);
        stick->homeScheme1 = Vector2(side == 0 ? -700.0f : 700.0f, -100.0f);
        (side == 0 ? sticks.m_Primary : sticks.m_Secondary) = stick;
    }
    input->PrimaryTouchControls = sticks.m_Primary;
    input->SecondaryTouchControls = sticks.m_Secondary;
    arena.StepFrames(1);
    return sticks;
}

std::string Where(const Sticks& sticks)
{
    char text[160];
    const NuvraEngine::Vector3 a = sticks.m_Primary->get_transform()->get_localPosition();
    const NuvraEngine::Vector3 b = sticks.m_Secondary->get_transform()->get_localPosition();
    std::snprintf(text, sizeof(text), "primary %.0f %.0f state %d, secondary %.0f %.0f state %d", a.x, a.y,
                  sticks.m_Primary->get_State(), b.x, b.y, sticks.m_Secondary->get_State());
    return text;
}

void SticksFollowTheLayout(GameArena& arena)
{
    Rig rig = MakeRig(arena);
    Sticks sticks = AttachSticks(arena, rig.m_Input);
    // A saved scheme-1 layout: both sticks at their scheme-1 homes (the
    // arena's 2732-unit width adds 342 on each side) at the saved height,
    // and sent home.
    rig.m_Config->SaveLayout(MakeLayout(1, 0.5f, -250.0f));
    Trace("scheme 1 saved: %s", Where(sticks).c_str());
    // The player drags both sticks away; a reset to the input layer's
    // defaults puts them at their scheme-0 homes at its height.
    for (OnScreenControl* stick : {sticks.m_Primary, sticks.m_Secondary})
    {
        stick->set_State(OnScreenControl::kActive);
        const float x = stick->side == 0 ? -300.0f : 300.0f;
        stick->get_transform()->set_localPosition(NuvraEngine::Vector3(x, 100.0f, 0));
    }
    rig.m_Config->ResetLayout(false);
    Trace("reset: %s; %s", Where(sticks).c_str(), Describe(rig.m_Config->get_CurrentLayout()).c_str());
    // A load gives them the stored height, which moves them, but leaves
    // their state alone: only a save sends them home.
    rig.m_Config->SaveLayout(MakeLayout(0, 0.5f, -320.0f));
    sticks.m_Primary->set_State(OnScreenControl::kActive);
    sticks.m_Primary->get_transform()->set_localPosition(NuvraEngine::Vector3(-300.0f, 100.0f, 0));
    rig.m_Config->LoadLayout();
    Trace("loaded: %s, homes %g %g", Where(sticks).c_str(), sticks.m_Primary->get_HomePosition().y,
          sticks.m_Secondary->get_HomePosition().y);
}

TEST_F(CoreArenaTest, AppliedLayoutsGiveBothSticksTheirHeightAndAResetPutsThemAtTheirSchemeZeroHomes)
{
    const ArenaRun run = Run(&SticksFollowTheLayout);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 scheme 1 saved: primary -1042 -250 state 3, secondary 1042 -250 state 3",
        "2 reset: primary -1142 -300 state 3, secondary 1142 -300 state 3; scheme 0, A (90, 20), "
        "B (110, 30), blend 0.6, height -300",
        "2 loaded: primary -1142 -320 state 0, secondary 1142 -320 state 3, homes -320 -320"};
    EXPECT_EQ(run.m_Trace, expected);
}

void EnteringTheRun(GameArena& arena)
{
    Rig rig = MakeRig(arena);
    DebugOverlay::get_Instance()->AlternativeTouchDefaults = true;
    GameFlowController* flow = GameFlowController::get_Instance();
    // The menu's boot form of the run state is not the run.
    flow->SetState(RunState::NewBoot());
    Trace("menu: %s", Describe(rig.m_Config->get_CurrentLayout()).c_str());
    flow->SetState(RunState::NewRun());
    Trace("run entered: %s", Describe(rig.m_Config->get_CurrentLayout()).c_str());
    // The player's own layout survives every later entry.
    rig.m_Config->SaveLayout(MakeLayout(1, 0.25f, -200.0f));
    flow->SetState(RunState::NewRun());
    Trace("entered again: %s", Describe(rig.m_Config->get_CurrentLayout()).c_str());
}

TEST_F(CoreArenaTest, EnteringTheRunBringsTheFixedTouchDefaultsOnlyTheFirstTime)
{
    const ArenaRun run = Run(&EnteringTheRun);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 menu: scheme 0, A (90, 20), B (110, 30), blend 0.6, height -300",
        "1 run entered: scheme 0, A (102.68, 10), B (102.68, 10), blend 0.804, height -266",
        "1 entered again: scheme 1, A (1.5, 2.5), B (3.5, 4.5), blend 0.25, height -200"};
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
