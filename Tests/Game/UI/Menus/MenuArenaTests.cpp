// The menus in the game's main scene: the walk from the title through the
// main menu and the character screen to a run, the screen's wrapping
// browse and tabs, the stage's card-pop text, and the continue-run dialog
// with a snapshot it cannot use.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/CharacterSelectPanel.h"
#include "Game/UI/Menus/CharacterStage.h"
#include "Game/UI/Menus/MainMenuPanel.h"
#include "Game/UI/Menus/ResumeRunDialog.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Panels/Title/TitleMenu.h"
#include "Game/Presentation/Audio/SoundTables.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundEvent.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <functional>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

class MenuTest : public GameContentArenaTest<MenuTest>
{
public:
    static constexpr const char* kBundleName = "menus-main";
};

std::string Utf8(System::String* text)
{
    return text == nullptr ? std::string() : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}

bool StepUntil(GameArena& arena, const std::function<bool()>& done, int limit)
{
    for (int frame = 0; frame < limit; ++frame)
    {
        if (done())
            return true;
        arena.StepFrames(1);
    }
    return done();
}

std::string StateName()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return flow != nullptr && flow->get_CurrentState() != nullptr ? Utf8(flow->get_CurrentState()->stateName) : "none";
}

template <class T>
T* PanelScript(const char* name)
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->FindPanel(NewString(name));
    return NuvraEngine::Object::op_Implicit(panel) ? panel->get_gameObject()->GetComponent<T>() : nullptr;
}

template <class Call>
std::string RaisedBy(Call call)
{
    try
    {
        call();
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        return raised.GetException()->GetScriptingClass()->FullName();
    }
    return "none";
}

// From the title to the main menu with its stage's buttons shown.
CharacterStage* OpenMainMenu(GameArena& arena)
{
    StepUntil(arena, [] { return StateName() == FlowNames::kTitleState; }, 120);
    GameObject::Find(NewString(FlowNames::kTitlePanel))->GetComponent<TitleMenu>()->OnStartButton();
    CharacterStage* stage = nullptr;
    StepUntil(arena,
              [&] {
                  stage = PanelScript<CharacterStage>(MenuNames::kStagePanel);
                  return stage != nullptr && (*stage->characterButtons)[0]->get_gameObject()->get_activeSelf();
              },
              200);
    return stage;
}

CharacterSelectPanel* OpenScreen(GameArena& arena, CharacterStage* stage, int character)
{
    stage->ChooseCharacter(character);
    CharacterSelectPanel* screen = nullptr;
    StepUntil(arena, [&] { return (screen = PanelScript<CharacterSelectPanel>(MenuNames::kCharacterScreenPanel)) != nullptr; },
              120);
    // Past the screen's own start, the menu's leave tween and the UI's transition guard.
    arena.StepFrames(20);
    return screen;
}

void TitleToRun(GameArena& arena)
{
    CharacterStage* stage = OpenMainMenu(arena);
    if (stage == nullptr)
        return;
    Trace("main menu over the stage: menu %d, state %s", PanelScript<MainMenuPanel>(FlowNames::kMainMenuPanel) != nullptr,
          StateName().c_str());
    CharacterSelectPanel* screen = OpenScreen(arena, stage, 2);
    if (screen == nullptr)
        return;
    Trace("character screen: character %d tab %d, state %s, menu gone %d", screen->character, screen->tab,
          StateName().c_str(), PanelScript<MainMenuPanel>(FlowNames::kMainMenuPanel) == nullptr);
    screen->ShowTab(1);
    Trace("tab %d, page 1 shown %d, page 0 shown %d", screen->tab, (*screen->tabPages)[1]->shown,
          (*screen->tabPages)[0]->shown);
    arena.StepFrames(60);
    screen->OnStartButton(screen->widgets->modeOnePanel->button->get_gameObject());
    StepUntil(arena, [] { return StateName() == FlowNames::kLoadingState; }, 900);
    Trace("run start: state %s, character %d, run mode %d, last character stored %d", StateName().c_str(),
          EntityRegistry::get_Instance()->get_SelectedCharacter(), GameFlowController::get_Instance()->get_RunMode(),
          SaveStore::GetInt(NewString(MenuNames::kLastCharacterKey), -1, false));
}

// The arena's font atlas is 256 texels a side, too small for every size of
// the menus' texts together (the player's is larger); those entries aside,
// the walk logs no error.
std::vector<std::string> ErrorsOtherThanFontAtlas(const ArenaRun& run)
{
    std::vector<std::string> errors;
    for (const std::string& line : ErrorsAfterStartUp(run))
        if (line.find("Failed to update dynamic font") == std::string::npos)
            errors.push_back(line);
    return errors;
}

std::vector<std::string> WithoutFrames(const std::vector<std::string>& trace)
{
    std::vector<std::string> lines;
    for (const std::string& line : trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

void Browse(GameArena& arena)
{
    CharacterStage* stage = OpenMainMenu(arena);
    CharacterSelectPanel* screen = stage != nullptr ? OpenScreen(arena, stage, 3) : nullptr;
    if (screen == nullptr)
        return;
    screen->NextCharacter();
    Trace("next from 3: %d", screen->character);
    arena.StepFrames(60);
    screen->PreviousCharacter();
    Trace("previous from 0: %d", screen->character);
    arena.StepFrames(60);
    screen->ShowTab(3);
    arena.StepFrames(60);
    screen->NextTab();
    Trace("next tab from 3: %d", screen->tab);
    arena.StepFrames(60);
    screen->PreviousTab();
    Trace("previous tab from 0: %d", screen->tab);
    // A tab from outside the four pages is refused where it indexes, with
    // the current tab kept.
    arena.StepFrames(60);
    Trace("tab 7: %s, tab %d", RaisedBy([&] { screen->SwitchTab(7); }).c_str(), screen->tab);
    // A run-mode button of another name starts nothing in the mode's store.
    Trace("button names: %d %d %d %d", CharacterSelectPanel::RunModeOfButton(NewString(MenuNames::kRunModeButtons[0])),
          CharacterSelectPanel::RunModeOfButton(NewString(MenuNames::kRunModeButtons[1])),
          CharacterSelectPanel::RunModeOfButton(NewString(MenuNames::kRunModeButtons[2])),
          CharacterSelectPanel::RunModeOfButton(NewString("Mode One")));
}

void CardPop(GameArena& arena)
{
    CharacterStage* stage = OpenMainMenu(arena);
    if (stage == nullptr)
        return;
    Kite::KiteTweenScale* tween = (*stage->cardScaleTweens)[1];
    const float before = tween->to.x;
    for (const char* text : {"1.2", "x|15", "1.2|y", "|15"})
        Trace("pop '%s': %s, tween to %.2f", text, RaisedBy([&] { stage->PopCard1(NewString(text)); }).c_str(),
              tween->to.x - before + 1.0f);
    Trace("pop '1.2|15': %s", RaisedBy([&] { stage->PopCard1(NewString("1.2|15")); }).c_str());
    Trace("tween to %.2f over %.3f s", tween->to.x, tween->duration);
    Trace("pop card 4: %s", RaisedBy([&] { stage->PopCard(4, NewString("1.2|15")); }).c_str());
}

void UnusableSnapshot(GameArena& arena)
{
    StepUntil(arena, [] { return StateName() == FlowNames::kTitleState; }, 120);
    for (int level : {9, 0})
    {
        RunSnapshot* snapshot = Nuvra::Vorpex::New<RunSnapshot>();
        snapshot->level = level;
        snapshot->characterIndex = 0;
        SaveStore::set_RunSnapshot(snapshot);
        UiManager::get_Instance()->CreatePanel(NewString(FlowNames::kContinueRunPanel));
        arena.StepFrames(3);
        Trace("level %d: dialog %d, snapshot %d, state %s", level,
              PanelScript<ResumeRunDialog>(FlowNames::kContinueRunPanel) != nullptr, SaveStore::get_RunSnapshot() != nullptr,
              StateName().c_str());
    }
    // No snapshot at all: abandoned the same way.
    SaveStore::set_RunSnapshot(nullptr);
    UiManager::get_Instance()->CreatePanel(NewString(FlowNames::kContinueRunPanel));
    arena.StepFrames(3);
    Trace("none: dialog %d, state %s", PanelScript<ResumeRunDialog>(FlowNames::kContinueRunPanel) != nullptr,
          StateName().c_str());
}
} // namespace

// The title screen starts its own track as soon as the title is the flow's
// state, and the main menu replaces it with the menu track.
void TitleMusic(GameArena& arena)
{
    auto current = [] {
        GameAudioManager* audio = GameAudioManager::get_Instance();
        SoundEvent* track = audio != nullptr ? audio->musicTable->currentTrack : nullptr;
        return track != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(track->path).c_str()) : std::string("none");
    };
    StepUntil(arena, [] { return StateName() == FlowNames::kTitleState; }, 120);
    arena.StepFrames(2);
    Trace("title: music %s", current().c_str());
    GameObject::Find(NewString(FlowNames::kTitlePanel))->GetComponent<TitleMenu>()->OnStartButton();
    StepUntil(arena, [&] { return current() == "event:/Music/Menu"; }, 200);
    Trace("main menu: music %s, menu shown %d", current().c_str(),
          PanelScript<MainMenuPanel>(FlowNames::kMainMenuPanel) != nullptr);
}

TEST_F(MenuTest, TheTitlePlaysItsTrackAndTheMainMenuItsOwn)
{
    const ArenaRun run = Run(&TitleMusic);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 2u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_NE(run.m_Trace[0].find("title: music event:/Music/Title"), std::string::npos) << run.m_Trace[0];
    EXPECT_NE(run.m_Trace[1].find("main menu: music event:/Music/Menu, menu shown 1"), std::string::npos)
        << run.m_Trace[1];
}

TEST_F(MenuTest, TheTitleOpensTheMenuWhoseCharacterScreenStartsTheRunOfTheChosenCharacter)
{
    const ArenaRun run = Run(&TitleToRun);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "main menu over the stage: menu 1, state Title",
        "character screen: character 2 tab 0, state Character Screen, menu gone 1",
        "tab 1, page 1 shown 1, page 0 shown 0",
        "run start: state Loading, character 2, run mode 1, last character stored 2",
    };
    EXPECT_EQ(WithoutFrames(run.m_Trace), expected);
    EXPECT_EQ(ErrorsOtherThanFontAtlas(run), std::vector<std::string>{});
}

TEST_F(MenuTest, BrowsingWrapsOverFourCharactersAndFourTabsAndAForeignTabIsRefused)
{
    const ArenaRun run = Run(&Browse);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "next from 3: 0",
        "previous from 0: 3",
        "next tab from 3: 0",
        "previous tab from 0: 3",
        "tab 7: System.IndexOutOfRangeException, tab 3",
        "button names: 0 1 2 -1",
    };
    EXPECT_EQ(WithoutFrames(run.m_Trace), expected);
}

TEST_F(MenuTest, AnIllFormedCardPopTextRaisesBeforeTheCardChanges)
{
    const ArenaRun run = Run(&CardPop);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "pop '1.2': System.IndexOutOfRangeException, tween to 1.00",
        "pop 'x|15': System.FormatException, tween to 1.00",
        "pop '1.2|y': System.FormatException, tween to 1.00",
        "pop '|15': System.FormatException, tween to 1.00",
        "pop '1.2|15': none",
        "tween to 1.20 over 0.500 s",
        "pop card 4: System.IndexOutOfRangeException",
    };
    EXPECT_EQ(WithoutFrames(run.m_Trace), expected);
}

TEST_F(MenuTest, ASnapshotOfALevelTheGameHasNotIsAbandonedLikeNone)
{
    const ArenaRun run = Run(&UnusableSnapshot);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "level 9: dialog 0, snapshot 0, state Title",
        "level 0: dialog 0, snapshot 0, state Title",
        "none: dialog 0, state Title",
    };
    EXPECT_EQ(WithoutFrames(run.m_Trace), expected);
}
} // namespace Game::Testing
