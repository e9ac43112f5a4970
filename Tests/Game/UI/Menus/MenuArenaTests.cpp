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
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/CutsceneDirector.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/World/Pools/ItemPool.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Menus/MenuButtons.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Menus/RecordsPanel.h"
#include "Game/UI/Menus/ResumeRunDialog.h"
#include "Game/Progression/Score/ScoreEntry.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Runtime/Player/ApplicationPlatformServices.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "Kits/Kite/Controls/KiteGrid.h"
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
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

// Each test below runs one scenario function in an arena and compares its trace with the expected
// lines. The scenarios share the helpers that follow, which walk from the title to the menu and on
// to the character screen.
class MenuTest : public GameContentArenaTest<MenuTest>
{
public:
    static constexpr const char* kBundleName = "menus-main";
};

// A null string becomes empty text. The bytes are copied into the returned std::string before the
// temporary conversion result goes away.
std::string Utf8(System::String* text)
{
    return text == nullptr ? std::string() : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}

// Tests before each step, so a condition that already holds costs no frame, and tests once more
// after the last step. A limit of 120 means at most 120 frames and 121 tests. The scenarios ignore
// the result and trace the state afterwards, so a timeout shows up as a wrong line. Some
// conditions also assign captured variables, so `done` must be able to run many times.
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

// Returns "none" while there is no flow or no current state, so it can be polled from the first
// frame on.
std::string StateName()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return flow != nullptr && flow->get_CurrentState() != nullptr ? Utf8(flow->get_CurrentState()->stateName) : "none";
}

// Finds an open panel by name and returns its script of type T, or null when there is no such
// panel. The panel is tested with the engine's own object conversion rather than with a plain
// pointer comparison. The UI manager must already exist.
template <class T>
T* PanelScript(const char* name)
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->FindPanel(NewString(name));
    return NuvraEngine::Object::op_Implicit(panel) ? panel->get_gameObject()->GetComponent<T>() : nullptr;
}

// Runs the call and returns the full class name of the managed exception it raised, or "none" if
// it returned normally. Other C++ exceptions are not caught here and pass through to the caller.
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

// The opener of the headless player, recording instead of printing.
struct RecordingOpener final : Nuvra::ApplicationPlatformServices
{
    // Stores a copy of the text, so the list stays valid after the caller's buffer is gone.
    void OpenPlatformURL(const char* url) override { m_Opened.emplace_back(url); }
    // A fixed answer: the links scenario reads nothing but m_Opened.
    int32_t GetInternetReachability() override { return 0; }
    std::vector<std::string> m_Opened;
};

// From the title to the main menu with its stage's buttons shown.
CharacterStage* OpenMainMenu(GameArena& arena)
{
    // The start button is pressed only after the title has become the flow's state, or after 120
    // frames at the latest.
    StepUntil(arena, [] { return StateName() == FlowNames::kTitleState; }, 120);
    GameObject::Find(NewString(FlowNames::kTitlePanel))->GetComponent<TitleMenu>()->OnStartButton();
    CharacterStage* stage = nullptr;
    StepUntil(arena,
              [&] {
                  // Looked up again at every test, because the stage panel appears some frames
                  // after the button. The null test comes first and guards the access to the
                  // buttons.
                  stage = PanelScript<CharacterStage>(MenuNames::kStagePanel);
                  return stage != nullptr && (*stage->characterButtons)[0]->get_gameObject()->get_activeSelf();
              },
              200);
    // Null means that no stage panel was there at the last test. A stage whose buttons stayed
    // hidden for all 200 frames is still returned.
    return stage;
}

// Chooses a character on the stage and waits for the character screen. Returns null if the screen
// does not appear within 120 frames, and the scenarios then end early with a short trace, which
// fails their comparison.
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
    // The traced values are read without a step in between, so the tab and both pages must change
    // within the call itself.
    screen->ShowTab(1);
    Trace("tab %d, page 1 shown %d, page 0 shown %d", screen->tab, (*screen->tabPages)[1]->shown,
          (*screen->tabPages)[0]->shown);
    arena.StepFrames(60);
    // The handler is called directly with the button's object, which is how it learns the run
    // mode. The button of modeOnePanel leads to run mode 1.
    screen->OnStartButton(screen->widgets->modeOnePanel->button->get_gameObject());
    StepUntil(arena, [] { return StateName() == FlowNames::kLoadingState; }, 900);
    // The default of -1 is no character number, so a choice that was not stored can be told apart
    // from character 0.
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

// Drops everything up to the first space of each line, so the expectations do not depend on the
// frame in which a line was traced. A line without a space is kept whole, because npos + 1 wraps
// to 0.
std::vector<std::string> WithoutFrames(const std::vector<std::string>& trace)
{
    std::vector<std::string> lines;
    for (const std::string& line : trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

// Starts on character 3, the last of the four, so a single step forward must wrap to 0 and a
// single step back must return to 3. The tabs are checked in the same way. The 60 frames between
// the calls let one switch finish before the next is asked for.
void Browse(GameArena& arena)
{
    CharacterStage* stage = OpenMainMenu(arena);
    CharacterSelectPanel* screen = stage != nullptr ? OpenScreen(arena, stage, 3) : nullptr;
    if (screen == nullptr)
        return;
    // The character number is traced right after the call, so it has to change at once, before any
    // transition has played.
    screen->NextCharacter();
    Trace("next from 3: %d", screen->character);
    arena.StepFrames(60);
    screen->PreviousCharacter();
    Trace("previous from 0: %d", screen->character);
    arena.StepFrames(60);
    // Puts the screen on the last tab, so that the next step forward is the wrapping one.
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

// Feeds four ill-formed texts and then a good one to the pop of card 1. The ill-formed ones come
// first because the scale must still be untouched after each of them.
void CardPop(GameArena& arena)
{
    CharacterStage* stage = OpenMainMenu(arena);
    if (stage == nullptr)
        return;
    Kite::KiteTweenScale* tween = (*stage->cardScaleTweens)[1];
    // The scene decides the scale the tween starts with. Printing the difference from it plus 1
    // gives "1.00" for an unchanged tween, whatever that value is.
    const float before = tween->to.x;
    // The first text has no separator and so no second part, which raises the index error. In the
    // others both parts exist but one is not a number: the first, the second, and an empty first.
    // Those raise the format error.
    for (const char* text : {"1.2", "x|15", "1.2|y", "|15"})
        Trace("pop '%s': %s, tween to %.2f", text, RaisedBy([&] { stage->PopCard1(NewString(text)); }).c_str(),
              tween->to.x - before + 1.0f);
    Trace("pop '1.2|15': %s", RaisedBy([&] { stage->PopCard1(NewString("1.2|15")); }).c_str());
    // From "1.2|15" the first number becomes the target scale 1.20. The second gives the duration:
    // 15 comes out as 0.500 s, which is 15/30.
    Trace("tween to %.2f over %.3f s", tween->to.x, tween->duration);
    // The text is the one accepted above, so the exception can only concern the card number.
    Trace("pop card 4: %s", RaisedBy([&] { stage->PopCard(4, NewString("1.2|15")); }).c_str());
}

// Offers the dialog two snapshots with levels outside the game's range, one above and one below,
// and then none at all. In each case the dialog must be gone after three frames with the flow
// still in the title state.
void UnusableSnapshot(GameArena& arena)
{
    StepUntil(arena, [] { return StateName() == FlowNames::kTitleState; }, 120);
    for (int level : {9, 0})
    {
        RunSnapshot* snapshot = Nuvra::Vorpex::New<RunSnapshot>();
        snapshot->level = level;
        // A valid character, so that the level is the only reason to refuse the snapshot.
        snapshot->characterIndex = 0;
        // Stored before the panel is created, because the dialog looks at the stored snapshot when
        // it opens.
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
// A run suspended as the leveling character, continued from the dialog:
// the snapshot's character takes the stage (awake, with its body) and the
// title gives way, as they do for a run started from the character screen.
void ContinuedSnapshot(GameArena& arena)
{
    StepUntil(arena, [] { return StateName() == FlowNames::kTitleState; }, 120);
    RunSnapshot* snapshot = Nuvra::Vorpex::New<RunSnapshot>();
    // A level the game has, unlike those in UnusableSnapshot, so the dialog stays open and can be
    // continued.
    snapshot->level = 1;
    snapshot->characterIndex = 3;
    SaveStore::set_RunSnapshot(snapshot);
    UiManager::get_Instance()->CreatePanel(NewString(FlowNames::kContinueRunPanel));
    arena.StepFrames(3);
    ResumeRunDialog* dialog = PanelScript<ResumeRunDialog>(FlowNames::kContinueRunPanel);
    if (dialog == nullptr)
    {
        Trace("no continue dialog");
        return;
    }
    dialog->Continue();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // The character is tested first, so the body is asked for only once character 3 has been
    // selected. Both are needed before the trace, since the body may arrive later than the
    // selection.
    StepUntil(arena, [&] { return registry->get_SelectedCharacter() == 3 && registry->GetPlayer()->get_BodyTransform() != nullptr; }, 120);
    PlayerCharacter* player = registry->GetPlayer();
    // activeInHierarchy also covers the parents, so a player under an inactive object would read
    // 0. The title counts as shown while Find still returns it.
    Trace("character %d: active %d, body %d, title shown %d", registry->get_SelectedCharacter(),
          player->get_gameObject()->get_activeInHierarchy(), player->get_BodyTransform() != nullptr,
          GameObject::Find(NewString(FlowNames::kTitlePanel)) != nullptr);
}

// What the records screen shows: the two pages with views, the statistics
// rows (id and character) and the page stored in the preferences.
std::string RecordsState(RecordsPanel* records)
{
    std::string rows;
    StatisticsTab* tab = records->statisticsTab;
    // The list does not exist until the statistics page has been shown. In that case the text ends
    // in a bare "rows", as the reopened screen does.
    for (int32_t i = 0; tab->rows != nullptr && i < tab->rows->GetCount(); ++i)
    {
        StatisticsRow* row = (*tab->rows)[i];
        // Only the first statistic of a row is named, for example " kills/0" or "
        // objectivePoints/-1".
        rows += " " + Utf8((*row->statistics)[0]) + "/" + std::to_string(row->character);
    }
    // The default of -9 lies outside the page numbers used here, including -1, so a page that was
    // not stored cannot be mistaken for one that was.
    return "statistics " + std::to_string(tab->content->get_activeSelf()) + " scores " +
           std::to_string(records->tab4->content->get_activeSelf()) + " stored " +
           std::to_string(NuvraEngine::PlayerPrefs::GetInt(NewString(MenuNames::kRecordsPageKey), -9)) + " rows" + rows;
}

// Walks the records screen in order: open, change pages, read the scores, go back, reopen. The
// order matters because the last page shown before going back is the one the reopened screen must
// start on.
void Records(GameArena& arena)
{
    if (OpenMainMenu(arena) == nullptr)
        return;
    arena.StepFrames(20);
    // Added before the screen opens, so that the scores page has two known rows to list.
    ScoreKeeper::get_Instance()->scoreTable->Add(ScoreEntry::Create(NewString("Ada"), 120));
    ScoreKeeper::get_Instance()->scoreTable->Add(ScoreEntry::Create(NewString("Bo"), 80));
    PanelScript<MainMenuPanel>(FlowNames::kMainMenuPanel)->OpenRecords();
    RecordsPanel* records = nullptr;
    StepUntil(arena, [&] { return (records = PanelScript<RecordsPanel>(MenuNames::kRecordsPanel)) != nullptr; }, 30);
    if (records == nullptr)
        return;
    arena.StepFrames(2);
    // The menu is still found by name but is inactive: opening the records hides it instead of
    // destroying it.
    Trace("opened: menu active %d, %s, tab button enabled %d", PanelScript<MainMenuPanel>(FlowNames::kMainMenuPanel)->get_gameObject()->get_activeSelf(),
          RecordsState(records).c_str(), records->statisticsTab->tabButton->get_enabled());
    // Each page waits out the last one's transition guard.
    for (int page : {4, 2, 7, -1, 0, 0})
    {
        arena.StepFrames(40);
        // Pages 2, 7 and -1 have no view of their own. They change the stored number and leave the
        // scores of page 4 on screen. The second 0 checks that showing the same page again does
        // not list its rows twice.
        records->ShowPage(page);
        Trace("page %d: %s", page, RecordsState(records).c_str());
    }
    arena.StepFrames(40);
    // Makes 4 the stored page, which the reopening at the end depends on.
    records->ShowPage(4);
    arena.StepFrames(2);
    EntryListPanel* scores = records->tab4->content->GetComponent<EntryListPanel>();
    // Swaps the two views of the same entries, so the text view must read 1 and the list view 0.
    scores->ShowTextView();
    Trace("scores: %d rows, text '%s', text view %d list view %d", scores->rows->GetCount(),
          Utf8(scores->textLabel->get_text()).c_str(), scores->textView->get_activeSelf(), scores->listView->get_activeSelf());
    arena.StepFrames(40);
    records->Back();
    arena.StepFrames(3);
    MainMenuPanel* menu = PanelScript<MainMenuPanel>(FlowNames::kMainMenuPanel);
    // Two separate flags are traced: the menu's object, which opening the records had switched
    // off, and the root of its contents.
    Trace("back: records %d, menu active %d, menu shown %d", PanelScript<RecordsPanel>(MenuNames::kRecordsPanel) != nullptr,
          menu->get_gameObject()->get_activeSelf(), menu->menuRoot->get_activeSelf());
    // The page shown last is the page the screen opens on.
    arena.StepFrames(40);
    menu->OpenRecords();
    StepUntil(arena, [&] { return (records = PanelScript<RecordsPanel>(MenuNames::kRecordsPanel)) != nullptr; }, 30);
    arena.StepFrames(2);
    // The screen opens directly on page 4, so the statistics page has not been shown and its row
    // list is still missing.
    Trace("reopened: %s", RecordsState(records).c_str());
}

// Goes from the main menu to the settings and back by pressing the panels' own buttons, then tries
// a list of addresses on a link button.
void SettingsAndLinks(GameArena& arena)
{
    if (OpenMainMenu(arena) == nullptr)
        return;
    arena.StepFrames(20);
    MainMenuPanel* menu = PanelScript<MainMenuPanel>(FlowNames::kMainMenuPanel);
    PanelSwitchButton* enter = ChildNamed(menu->get_gameObject(), "Sound")->get_gameObject()->GetComponent<PanelSwitchButton>();
    enter->OnClick();
    arena.StepFrames(2);
    SettingsSwitchPanel* settings = PanelScript<SettingsSwitchPanel>(MenuNames::kSettingsPanel);
    if (settings == nullptr)
        return;
    // The settings are entered from the menu, so the menu side must be the active one. The first
    // navigation target must also lead down to that side, not to the hidden one.
    Trace("settings: switched %d, menu side %d, run side %d, navigation to menu side %d, menu shown %d",
          settings->get_Switched(), settings->firstObject->get_activeSelf(), settings->secondObject->get_activeSelf(),
          (*settings->navigationTargets)[0]->onDown == settings->firstObject, menu->menuRoot->get_activeSelf());
    ChildNamed(settings->get_gameObject(), "Back To Menu")->get_gameObject()->GetComponent<PanelSwitchButton>()->OnClick();
    arena.StepFrames(3);
    Trace("left: settings %d, menu shown %d", PanelScript<SettingsSwitchPanel>(MenuNames::kSettingsPanel) != nullptr,
          menu->menuRoot->get_activeSelf());
    // Only web pages reach the system's opener.
    RecordingOpener opener;
    // The recorder lives on this function's stack, so the previous services have to be put back
    // before the function returns. Keep early returns out of the lines in between.
    Nuvra::ApplicationPlatformServices* previous = Nuvra::SetApplicationPlatformServices(&opener);
    // One button is added to the menu and reused, with a new address before each click.
    UrlButton* link = menu->get_gameObject()->AddComponent<UrlButton>();
    // The first two are web addresses, one with its scheme in capitals. The rest are another
    // scheme, a scheme with nothing after it, a script, a web address behind a stray character,
    // and empty text.
    for (const char* address : {"https://nuvra.example/a", "HTTP://nuvra.example", "file:///etc/passwd", "https://",
                                "javascript:alert(1)", "-https://x", ""})
    {
        link->address = NewString(address);
        link->OnClick();
    }
    Nuvra::SetApplicationPlatformServices(previous);
    for (const std::string& url : opener.m_Opened)
        Trace("opened %s", url.c_str());
}
// Checks several parts of one character screen in sequence, all for character 2. Each block
// changes shared state such as the points, the unlocked skins and the open tab, so moving a block
// changes what the next one finds.
void ScreenRemainders(GameArena& arena)
{
    CharacterStage* stage = OpenMainMenu(arena);
    CharacterSelectPanel* screen = stage != nullptr ? OpenScreen(arena, stage, 2) : nullptr;
    if (screen == nullptr)
        return;
    // Mode 2 is the player's own requirement less the shown points.
    AchievementManager* ranks = AchievementManager::get_Instance();
    PlayerCharacter* player = MenuSupport::PlayerOf(2);
    GameFlowController* flow = GameFlowController::get_Instance();
    // The switch that unlocks everything would hide the locked text, so it is turned off for this
    // block and restored after it.
    const bool unlockAll = flow->unlockAllCharacters;
    flow->unlockAllCharacters = false;
    flow->SetRunModeTwoUnlocked(2, false);
    // With a requirement of 5, 4 points leave 1 and 1 point leaves 4. The pair covers both the
    // singular and the plural wording.
    for (int points : {4, 1})
    {
        (*ranks->shownPoints)[2] = points;
        // The points are written straight into the list, so the panels have to be refreshed by
        // hand before their text is read.
        screen->RefreshModePanels();
        Trace("requirement %d, points %d: '%s', locked %d", player->modeTwoRequirement, points,
              Utf8(screen->widgets->modeTwoPanel->remainingText->get_text()).c_str(),
              screen->widgets->modeTwoPanel->lockedObject->get_activeSelf());
    }
    flow->unlockAllCharacters = unlockAll;
    // The Skins badge: shown for unlocked skins not yet seen, gone for good once the tab showed.
    (*ranks->skinsUnlocked)[2] = false;
    screen->ShowTab(2);
    // The skins page stays hidden behind the locked page that stands for it.
    Trace("skins locked: locked page %d skins only %d, badge %d, skins page %d",
          screen->lockedPage->get_gameObject()->get_activeSelf(), screen->lockedPage->skinsOnly,
          screen->badges->skinsBadge->get_activeSelf(), (*screen->tabPages)[2]->get_gameObject()->get_activeSelf());
    arena.StepFrames(60);
    // Leaves the skins tab before the skins are unlocked, so that the later visit is the one that
    // clears the badge.
    screen->ShowTab(0);
    (*ranks->skinsUnlocked)[2] = true;
    screen->RefreshSkinsBadge();
    // Kept in a variable because the visit to the tab changes the badge before the line is traced.
    const bool before = screen->badges->skinsBadge->get_activeSelf();
    arena.StepFrames(60);
    screen->ShowTab(2);
    // A second refresh after the visit: the badge must stay away and not return with the next
    // update.
    screen->RefreshSkinsBadge();
    Trace("skins unlocked: badge %d, after the tab %d, page shown %d", before, screen->badges->skinsBadge->get_activeSelf(),
          (*screen->tabPages)[2]->get_gameObject()->get_activeSelf());
    // Back does nothing while the main menu is there.
    UiManager::get_Instance()->InstantiatePanel(NewString(FlowNames::kMainMenuPanel), UiManager::get_Instance()->panelRoot);
    arena.StepFrames(60);
    // Both flags must still be 0 afterwards, so the handler has to turn back before it sets either
    // of them.
    screen->OnBackButton();
    Trace("back with the menu: leaving %d, busy %d", screen->leaving, screen->busy);
    // The menu was added only for the check above and is removed before the run is started.
    UiManager::get_Instance()->DestroyPanel(NewString(FlowNames::kMainMenuPanel), 1);
    arena.StepFrames(60);
    // A run in a stored skin other than the first counts, with the skins unlocked only.
    auto skinRuns = [] { return ProgressTracker::GetStatValue(NewString(PlayerCharacter::kSkinRunsStat), 0, -1); };
    // Only the first case meets both conditions, another skin and unlocked skins, and adds 1. Each
    // of the other two breaks one condition and must add 0.
    for (const auto& [skin, skinsOpen] : {std::pair{1, true}, std::pair{0, true}, std::pair{1, false}})
    {
        (*ranks->skinsUnlocked)[2] = skinsOpen;
        SaveStore::SetInt(NewString("Skin2"), skin, false);
        const int32_t before = skinRuns();
        player->RecordSkinRun();
        Trace("skin %d, skins unlocked %d: skin runs +%d", skin, skinsOpen, skinRuns() - before);
    }
    // The character's intro plays before the run, and is marked seen as it starts.
    CharacterIntro* intro = Nuvra::Vorpex::New<CharacterIntro>();
    intro->id = NewString("intro2");
    intro->category = 2;
    intro->cutscene = 3;
    ItemPool* pool = ItemPool::FindInstance();
    // The pool may have no intro list yet, so one is created before the new intro is added.
    if (pool->intros == nullptr)
        pool->intros = Nuvra::Vorpex::New<System::Collections::Generic::List<CharacterIntro*>>();
    pool->intros->Add(intro);
    screen->OnStartButton(screen->widgets->modeOnePanel->button->get_gameObject());
    // The run waits for the intro, so the state is still the character screen here. The seen mark,
    // stored under the intro's id plus "_introSeen", must already be set.
    arena.StepFrames(120);
    Trace("intro playing: state %s, seen %d", StateName().c_str(),
          SaveStore::GetBool(NewString("intro2_introSeen"), false, false));
    // Raises the finish by hand instead of waiting for the clip to end. The screen listens for it
    // and then loads the run.
    CutsceneDirector::RaiseFinished();
    StepUntil(arena, [] { return StateName() == FlowNames::kLoadingState; }, 900);
    Trace("run start: state %s", StateName().c_str());
}

// Compares the stage's buttons with a pad and in touch mode, first around opening and closing the
// options and then with the menu hidden.
void ButtonsByMode(GameArena& arena)
{
    CharacterStage* stage = OpenMainMenu(arena);
    if (stage == nullptr)
        return;
    MainMenuPanel* menu = PanelScript<MainMenuPanel>(FlowNames::kMainMenuPanel);
    InputController* input = InputController::get_Instance();
    // The pad's flag held for every frame (the input controller would clear it without a pad).
    auto step = [&](bool pad, int frames) {
        for (int frame = 0; frame < frames; ++frame)
        {
            input->gamepadActive = pad;
            arena.StepFrames(1);
        }
    };
    auto shown = [&] { return (*stage->characterButtons)[0]->get_gameObject()->get_activeSelf(); };
    for (bool pad : {true, false})
    {
        step(pad, 40);
        // The same call opens the options here and closes them further down. The 40 frames in
        // between let the first change finish.
        menu->ToggleOptions();
        step(pad, 1);
        // Saved while the options are open, because the trace comes after they are closed. With a
        // pad the buttons must be hidden at this point; in touch mode they stay.
        const bool whileOpen = shown();
        step(pad, 40);
        menu->ToggleOptions();
        step(pad, 1);
        Trace("%s: options open %d, buttons while open %d, after closing %d", pad ? "pad" : "touch", menu->optionsOpen,
              whileOpen, shown());
    }
    // Hides the menu and checks both modes one after the other. The buttons must be off after one
    // frame with the pad and still off after 30 frames in touch mode.
    menu->SetMenuShown(false);
    step(true, 1);
    const bool hiddenPad = shown();
    step(false, 30);
    Trace("menu hidden: buttons %d with the pad, %d in touch mode", hiddenPad, shown());
}

// Unlocks cards 1 and 3 while the title is still showing, so the stage finds both waiting when it
// opens and has to reveal them one after the other.
void UnlockOrder(GameArena& arena)
{
    StepUntil(arena, [] { return StateName() == FlowNames::kTitleState; }, 120);
    GameFlowController* flow = GameFlowController::get_Instance();
    const bool unlockAll = flow->unlockAllCharacters;
    flow->unlockAllCharacters = false;
    for (int character : {1, 3})
    {
        flow->SetCharacterUnlocked(character, 1);
        // The keys start with character 1, so character 1 uses entry 0 and character 3 uses entry
        // 2.
        SaveStore::SetBool(NewString(MenuNames::kJustUnlockedKeys[character - 1]), true, false);
    }
    GameObject::Find(NewString(FlowNames::kTitlePanel))->GetComponent<TitleMenu>()->OnStartButton();
    CharacterStage* stage = nullptr;
    // The card shows its back while its turn about y lies between 90 and 270 degrees: 180 is back,
    // 0 and 350 are front. It reads `stage` by reference, so it may be called only once a stage
    // has been found.
    auto facesBack = [&](int card) {
        const float y = (*stage->cards)[card]->get_transform()->get_localEulerAngles().y;
        return y > 90.0f && y < 270.0f;
    };
    // Holds the flag's value from the previous test, so a reveal is traced when it starts and not
    // again in each frame it lasts.
    bool playing = false;
    StepUntil(arena,
              [&] {
                  stage = PanelScript<CharacterStage>(MenuNames::kStagePanel);
                  if (stage == nullptr)
                      return false;
                  // Two lines are expected. At the first start both cards show their backs; at the
                  // second, card 1 has already turned and only card 3 is left.
                  if (stage->unlockPlaying && !playing)
                      Trace("unlock starts: card 1 back %d, card 3 back %d", facesBack(1), facesBack(3));
                  playing = stage->unlockPlaying;
                  // The menu shows the buttons on its own in touch mode: the
                  // reveals are over once both cards face front again.
                  return !playing && !facesBack(1) && !facesBack(3);
              },
              900);
    // The stage is tested before each facesBack call, as it is null if the wait ran out. All three
    // stored flags must read 0: a reveal clears its own, and that of character 2 was not set here.
    Trace("stage ready: card 1 back %d, card 3 back %d, stored flags %d %d %d", stage != nullptr && facesBack(1),
          stage != nullptr && facesBack(3), SaveStore::GetBool(NewString(MenuNames::kJustUnlockedKeys[0]), false, false),
          SaveStore::GetBool(NewString(MenuNames::kJustUnlockedKeys[1]), false, false),
          SaveStore::GetBool(NewString(MenuNames::kJustUnlockedKeys[2]), false, false));
    flow->unlockAllCharacters = unlockAll;
}

// Chooses a character with the console's direct start on and checks that the run loads without the
// character screen in between.
void DirectStart(GameArena& arena)
{
    CharacterStage* stage = OpenMainMenu(arena);
    if (stage == nullptr)
        return;
    // Must be set before the character is chosen, because that choice decides between the screen
    // and the direct start.
    DevConsole::get_Instance()->DirectStart = true;
    stage->ChooseCharacter(1);
    // Once true it stays true, and it is updated at every frame's test, so a screen that is open
    // for only a few frames is noticed as well.
    bool screenSeen = false;
    StepUntil(arena,
              [&] {
                  screenSeen = screenSeen || PanelScript<CharacterSelectPanel>(MenuNames::kCharacterScreenPanel) != nullptr;
                  return StateName() == FlowNames::kLoadingState;
              },
              900);
    Trace("direct start: state %s, character %d, screen seen %d", StateName().c_str(),
          EntityRegistry::get_Instance()->get_SelectedCharacter(), screenSeen);
}
} // namespace

TEST_F(MenuTest, TheCharacterScreenReadsThePlayersRequirementBadgesOnceAndCountsSkinRuns)
{
    const ArenaRun run = Run(&ScreenRemainders);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "requirement 5, points 4: '1 more point unlocks Companion', locked 1",
        "requirement 5, points 1: '4 more points unlock Companion', locked 1",
        "skins locked: locked page 1 skins only 1, badge 0, skins page 0",
        "skins unlocked: badge 1, after the tab 0, page shown 1",
        "back with the menu: leaving 0, busy 0",
        "skin 1, skins unlocked 1: skin runs +1",
        "skin 0, skins unlocked 1: skin runs +0",
        "skin 1, skins unlocked 0: skin runs +0",
        // The main scene's cut-scene director plays the intro (a 2 s clip
        // and its fades): the screen waits for it, and the run loads once
        // the director tells its listeners.
        "intro playing: state Character Screen, seen 1",
        "run start: state Loading",
    };
    // Compares the whole list, so a missing, extra or reordered line fails, not only a changed
    // one. The other tests that compare WithoutFrames work in the same way.
    EXPECT_EQ(WithoutFrames(run.m_Trace), expected);
}

TEST_F(MenuTest, TheStageButtonsFollowTheOptionsWithAPadStayInTouchModeAndHideWithTheMenu)
{
    const ArenaRun run = Run(&ButtonsByMode);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "pad: options open 0, buttons while open 0, after closing 1",
        "touch: options open 0, buttons while open 1, after closing 1",
        "menu hidden: buttons 0 with the pad, 0 in touch mode",
    };
    EXPECT_EQ(WithoutFrames(run.m_Trace), expected);
}

TEST_F(MenuTest, CardsUnlockedTogetherRevealInOrderTheEarlierTurnedFrontFirst)
{
    const ArenaRun run = Run(&UnlockOrder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "unlock starts: card 1 back 1, card 3 back 1",
        "unlock starts: card 1 back 0, card 3 back 1",
        "stage ready: card 1 back 0, card 3 back 0, stored flags 0 0 0",
    };
    EXPECT_EQ(WithoutFrames(run.m_Trace), expected);
}

TEST_F(MenuTest, TheDirectStartSwitchLaunchesTheChosenCharacterWithoutTheScreen)
{
    const ArenaRun run = Run(&DirectStart);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(WithoutFrames(run.m_Trace), std::vector<std::string>{"direct start: state Loading, character 1, screen seen 0"});
}

TEST_F(MenuTest, TheRecordsShowPagesZeroAndFourStoreEveryPageAndReopenOnTheLast)
{
    const ArenaRun run = Run(&Records);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // kills, roomsCleared and floorsCleared one row each; objectivePoints,
    // kept per character, one for every character and one for all (-1).
    // Hidden pages keep their rows; showing page 0 again lists them once.
    const std::string rows = " rows objectivePoints/-1 objectivePoints/0 objectivePoints/1 objectivePoints/2 "
                             "objectivePoints/3 kills/0 roomsCleared/0 floorsCleared/0";
    // The ending `rows` is the same for every page because hiding the statistics does not clear
    // them. Only the reopened screen lacks it.
    const std::vector<std::string> expected = {
        "opened: menu active 0, statistics 1 scores 0 stored 0" + rows + ", tab button enabled 0",
        "page 4: statistics 0 scores 1 stored 4" + rows,
        "page 2: statistics 0 scores 1 stored 2" + rows,
        "page 7: statistics 0 scores 1 stored 7" + rows,
        "page -1: statistics 0 scores 1 stored -1" + rows,
        "page 0: statistics 1 scores 0 stored 0" + rows,
        "page 0: statistics 1 scores 0 stored 0" + rows,
        "scores: 2 rows, text 'Scores: Ada; Bo;', text view 1 list view 0",
        "back: records 0, menu active 1, menu shown 1",
        "reopened: statistics 0 scores 1 stored 4 rows",
    };
    EXPECT_EQ(WithoutFrames(run.m_Trace), expected);
    EXPECT_EQ(ErrorsOtherThanFontAtlas(run), std::vector<std::string>{});
}

TEST_F(MenuTest, TheSettingsSwitchLeadsFromTheMenuAndBackAndLinksOpenOnlyWebPages)
{
    const ArenaRun run = Run(&SettingsAndLinks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "settings: switched 1, menu side 1, run side 0, navigation to menu side 1, menu shown 0",
        "left: settings 0, menu shown 1",
        "opened https://nuvra.example/a",
        "opened HTTP://nuvra.example",
    };
    // Of the seven addresses two appear here. Since the lists must match exactly, this also proves
    // that the other five opened nothing.
    EXPECT_EQ(WithoutFrames(run.m_Trace), expected);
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

TEST_F(MenuTest, AContinuedRunPutsTheSnapshotsCharacterOnStageAndTheTitleAway)
{
    const ArenaRun run = Run(&ContinuedSnapshot);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"character 3: active 1, body 1, title shown 0"};
    EXPECT_EQ(WithoutFrames(run.m_Trace), expected);
}

// The title screen starts its own track as soon as the title is the flow's
// state, and the main menu replaces it with the menu track.
void TitleMusic(GameArena& arena)
{
    // Gives the path of the current music track, or "none" while there is no audio manager or no
    // track, so it can be polled during start-up.
    auto current = [] {
        GameAudioManager* audio = GameAudioManager::get_Instance();
        SoundEvent* track = audio != nullptr ? audio->musicTable->currentTrack : nullptr;
        return track != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(track->path).c_str()) : std::string("none");
    };
    StepUntil(arena, [] { return StateName() == FlowNames::kTitleState; }, 120);
    arena.StepFrames(2);
    Trace("title: music %s", current().c_str());
    GameObject::Find(NewString(FlowNames::kTitlePanel))->GetComponent<TitleMenu>()->OnStartButton();
    // Waits for the track itself and not for the menu. If it does not come within 200 frames, the
    // trace names whatever is playing then, and the test shows it.
    StepUntil(arena, [&] { return current() == "event:/Music/Menu"; }, 200);
    Trace("main menu: music %s, menu shown %d", current().c_str(),
          PanelScript<MainMenuPanel>(FlowNames::kMainMenuPanel) != nullptr);
}

TEST_F(MenuTest, TheTitlePlaysItsTrackAndTheMainMenuItsOwn)
{
    const ArenaRun run = Run(&TitleMusic);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Checked with ASSERT because the next lines read entries 0 and 1 directly.
    ASSERT_EQ(run.m_Trace.size(), 2u) << ::testing::PrintToString(run.m_Trace);
    // Searches inside the line, so the field in front of the text needs no cutting here.
    EXPECT_NE(run.m_Trace[0].find("title: music event:/Music/Title"), std::string::npos) << run.m_Trace[0];
    EXPECT_NE(run.m_Trace[1].find("main menu: music event:/Music/Menu, menu shown 1"), std::string::npos)
        << run.m_Trace[1];
}
} // namespace Game::Testing
