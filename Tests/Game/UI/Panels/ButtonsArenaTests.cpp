// The whole-game and run buttons, the mode-two panel and the developer menu
// in the game's main scene: the transition guard drops a second click, the
// unauthenticated achievements button, the quit confirmation's cancel, the
// priced resume with a purse that can refuse, the name entry's pattern
// with its length cap and a broken pattern, the top ten, the first-
// completion flag, the developer buttons, info labels and log lists, and
// the keypad free camera. Two rendered scenarios write the mode-two panel
// with a filled top ten and the developer menu beside the test program.

#include "Tests/Game/Core/CoreArena.h"

#include "Classes/Headless/ReplayFile.h"
#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Core/EngineSeams/GameCenterPort.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Orchestration/Scene/TestSceneSetup.h"
#include "Game/Progression/Score/ScoreEntry.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Manager/ConfirmDialog.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/World/Flow/RunLauncher.h"
#include "Game/UI/Station/StationSupport.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/UI/Panels/Buttons/ButtonNames.h"
#include "Game/UI/Panels/Buttons/ButtonSupport.h"
#include "Game/UI/Panels/Buttons/CurrencyPurse.h"
#include "Game/UI/Panels/Buttons/GameButtons.h"
#include "Game/UI/Panels/Buttons/OverviewButtons.h"
#include "Game/UI/Panels/Buttons/RunButtons.h"
#include "Game/UI/Panels/Buttons/UpgradeScreenButtons.h"
#include "Game/UI/Panels/Developer/DeveloperFreeCamera.h"
#include "Game/UI/Panels/Developer/DeveloperLogPanel.h"
#include "Game/UI/Panels/Developer/DeveloperMenuButton.h"
#include "Game/UI/Panels/Developer/DeveloperNames.h"
#include "Game/UI/Panels/ModeTwoPanel.h"
#include "Game/UI/Menus/SceneLoadPanel.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/KiteGrid.h"
#include "Kits/Kite/Controls/ToolkitTextInput.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/QualitySettings.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

// The scenarios below are plain functions that run inside the game and report through Trace and
// Expect. The tests at the end run one scenario each and compare its trace texts with an exact
// list, so a line that is missing, extra or out of order fails.
class ButtonsTest : public GameContentArenaTest<ButtonsTest>
{
public:
    static constexpr const char* kBundleName = "menu-dev-buttons";
};

// Where the two rendered scenarios write their picture. A scenario receives the arena and nothing
// else, so the test has to set this before it starts the run.
std::string s_FramePath;

// The trace's lines without their frame numbers.
std::vector<std::string> TraceTexts(const ArenaRun& run)
{
    std::vector<std::string> lines;
    // Only the part up to the first space goes; a line without a space is kept whole, since npos +
    // 1 wraps to 0.
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

// Answers "none" while there is no flow or no current state, so it can be polled from the first
// frames on.
std::string StateName()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return flow != nullptr && flow->get_CurrentState() != nullptr ? Utf8(flow->get_CurrentState()->stateName) : "none";
}

// Checks the condition before each frame, so one that already holds costs no frame. Reaching the
// limit is not reported here: the scenario goes on, and a state that never came shows up in its
// trace.
void StepUntil(GameArena& arena, const std::function<bool()>& done, int limit)
{
    for (int frame = 0; frame < limit && !done(); ++frame)
        arena.StepFrames(1);
}

// Each scenario that comes here starts from the same place, the title, reached within at most 200
// frames.
void ToTitle(GameArena& arena)
{
    StepUntil(arena, [] { return StateName() == FlowNames::kTitleState; }, 200);
}

// The transition guard of the last click runs out.
void PastTheGuard(GameArena& arena)
{
    // A click inside the guard is dropped, as the second quit click shows. Scenarios wait here
    // before a click that has to count.
    arena.StepFrames(90);
}

UiManager* Ui()
{
    return UiManager::get_Instance();
}

// Null stands both for a panel that is not there and for one without a T, so callers can use a
// null result as "closed". T cannot be deduced from the arguments and has to be named in the call.
template <class T>
T* PanelScript(const char* name)
{
    Kite::ToolkitPanel* panel = Ui()->FindPanel(NewString(name));
    return NuvraEngine::Object::op_Implicit(panel) ? panel->get_gameObject()->GetComponentInChildren<T>(true) : nullptr;
}

// Looks at the object's own active flag and not at its parents. A null or destroyed object counts
// as not shown.
bool Shown(GameObject* object)
{
    return NuvraEngine::Object::op_Implicit(object) && object->get_activeSelf();
}

// The label must exist; only its text may be missing.
std::string Text(UILabel* label)
{
    return Utf8(label->get_text());
}

// Builds a replay line with one key event and feeds what the replay parser makes of it, so the key
// takes the route of recorded input. A key stays down until it is fed again with down false, and
// the callers step at least one frame in between so the game can see the press.
void Key(GameArena& arena, const char* name, bool down)
{
    // Enough for the short key names used here, such as "escape" or "[5]". A much longer name
    // would be cut by snprintf and leave a line that is no longer complete JSON.
    char line[128];
    std::snprintf(line, sizeof line, "{\"frame\": 0, \"event\": \"key\", \"key\": \"%s\", \"down\": %s}", name,
                  down ? "true" : "false");
    arena.Feed(Nuvra::ParseReplayText(line).m_Events[0]);
}

// A game-center stand-in: authenticated or not, its calls in order.
struct GameCenterRecorder : GameCenterPort
{
    bool IsAuthenticated() override { return m_Authenticated; }
    void ShowAchievements() override { m_Calls.push_back("show"); }
    void ResetAllAchievements() override { m_Calls.push_back("reset all"); }
    void ReportAchievement(System::String* identifier, double percent) override
    {
        // The percentage is cut to a whole number, so 100.0 is written as 100.
        m_Calls.push_back("report " + Utf8(identifier) + " " + std::to_string(static_cast<int>(percent)));
    }
    // Returns the calls since the last time it was asked, joined by commas, and forgets them. That
    // is how a scenario tells the calls of one click from those of the next.
    std::string Calls()
    {
        std::string joined;
        for (const std::string& call : m_Calls)
            joined += (joined.empty() ? "" : ", ") + call;
        m_Calls.clear();
        return joined;
    }
    bool m_Authenticated = false;
    std::vector<std::string> m_Calls;
};

// A purse with a balance and a resume cost; it can refuse to pay although it could afford it.
struct PurseStandIn : CurrencyPurse
{
    int32_t get_Balance() override { return m_Balance; }
    bool CanAfford() override { return m_Balance >= m_Cost; }
    // A refusal comes first, whatever the balance. Otherwise a balance equal to the cost is
    // enough: 50 pays 50 and leaves 0. Both ways of failing leave the balance untouched.
    bool TrySpend() override
    {
        if (m_Refuses || m_Balance < m_Cost)
            return false;
        m_Balance -= m_Cost;
        return true;
    }
    int32_t m_Balance = 0;
    int32_t m_Cost = 50;
    // Makes TrySpend fail while CanAfford still says yes, which separates a caller that waits for
    // the payment from one that only looks at the balance.
    bool m_Refuses = false;
};

// --- Menu and run buttons -----------------------------------------------------------------

void MenuAndRunButtons(GameArena& arena)
{
    ToTitle(arena);
    // Two quick clicks on the quit button: the second, inside the first's guard, asks nothing more.
    GameObject* hidden = GameObject::New(NewString("Hidden While Asking"));
    // Made without a prefab, so the scenario fills in the fields it needs before the first click.
    QuitGameButton* quit = GameObject::New(NewString("Quit"))->AddComponent<QuitGameButton>();
    quit->askFirst = true;
    quit->hiddenWhileAsking = hidden;
    // Both clicks come within one frame. If the second got through, the yes button would carry a
    // second binding; the trace expects exactly one.
    quit->OnClick();
    quit->OnClick();
    ConfirmDialog* dialog = PanelScript<ConfirmDialog>(ButtonNames::kConfirmPanel);
    // Expect records the failure, and the return keeps the lines below from reading a dialog that
    // is not there. The trace is then too short, so the comparison fails as well.
    arena.Expect(dialog != nullptr, "the quit button asks");
    if (dialog == nullptr)
        return;
    Trace("two clicks: yes bindings %d, hidden while asking %d, question \"%s\"",
          dialog->yesButton->onClick->GetCount(), Shown(hidden) ? 0 : 1, Text(dialog->messageLabel).c_str());
    PastTheGuard(arena);
    quit->CancelQuit();
    // Two frames for the dialog to go before it is looked up again.
    arena.StepFrames(2);
    Trace("cancel: dialog gone %d, shown again %d", PanelScript<ConfirmDialog>(ButtonNames::kConfirmPanel) == nullptr,
          Shown(hidden));

    // The run's quit: Cancel shows the object hidden while asking again.
    PastTheGuard(arena);
    GameObject* pauseButtons = GameObject::New(NewString("Pause Buttons"));
    QuitRunButton* quitRun = GameObject::New(NewString("Quit Run"))->AddComponent<QuitRunButton>();
    // The same arrangement as for the game's quit, with an object of its own, so that the two
    // buttons cannot hide or show each other's.
    quitRun->hiddenWhileAsking = pauseButtons;
    quitRun->OnClick();
    const bool asked = PanelScript<ConfirmDialog>(ButtonNames::kConfirmPanel) != nullptr;
    Trace("quit run: asked %d, hidden %d", asked, Shown(pauseButtons) ? 0 : 1);
    PastTheGuard(arena);
    quitRun->CancelQuit();
    arena.StepFrames(2);
    // The state name is part of the line because cancelling must not leave the state the question
    // was asked in.
    Trace("quit run cancelled: shown again %d, still on %s", Shown(pauseButtons), StateName().c_str());

    // Not authenticated: disabled look and colours, its own press handling
    // off; its click still opens the view.
    GameCenterRecorder center;
    GameCenterPort* previous = SetGameCenterPort(&center);
    GameObject* achievementsObject = GameObject::New(NewString("Achievements"));
    Kite::KiteButton* button = achievementsObject->AddComponent<Kite::KiteButton>();
    GameObject* art = GameObject::New(NewString("Art"));
    art->get_transform()->set_parent(achievementsObject->get_transform());
    // Two labels serve as the coloured widgets. They sit on child objects of their own, apart from
    // the button.
    Kite::ToolkitWidget* first = art->AddComponent<UILabel>();
    GameObject* text = GameObject::New(NewString("Text"));
    text->get_transform()->set_parent(achievementsObject->get_transform());
    Kite::ToolkitWidget* second = text->AddComponent<UILabel>();
    auto* achievements = achievementsObject->AddComponent<GameCenterAchievementsButton>();
    achievements->button = button;
    achievements->firstWidget = first;
    achievements->secondWidget = second;
    // Two different greys, so the red channel alone tells whether each widget got its own colour:
    // 0.25 for the first and 0.50 for the second.
    achievements->firstColor = NuvraEngine::Color(0.25f, 0.25f, 0.25f, 1.0f);
    achievements->secondColor = NuvraEngine::Color(0.5f, 0.5f, 0.5f, 1.0f);
    // The fields above have to be set before these frames, in which the button looks at the port
    // and applies its disabled look.
    arena.StepFrames(2);
    Trace("unauthenticated: state %d, enabled %d, colours %.2f %.2f", static_cast<int>(button->get_State()),
          button->get_enabled(), first->get_Color().r, second->get_Color().r);
    // Called directly, so the disabled control does not stand in the way. The port still reports
    // no authentication, and the click asks for the view all the same.
    achievements->OnClick();
    Trace("its click: %s", center.Calls().c_str());
    SetGameCenterPort(previous);
}

// --- Mode buttons -------------------------------------------------------------------------

int32_t Stored(const char* key)
{
    // Falls back to -1, a value that no scenario stores. A key that was never written therefore
    // reads differently from one that was cleared to 0.
    return SaveStore::GetInt(NewString(key), -1, false);
}

// The tutorial's stored progress, set to values a clearing must change.
void StoreTutorialProgress()
{
    // Each of these values differs from its cleared form (0 or an empty text), and the two
    // counters differ from each other, so the trace shows exactly which of them a button touched.
    SaveStore::SetIntChecked(NewString(ButtonNames::kTutorialCounterKey), 3, false);
    SaveStore::SetIntChecked(NewString(ButtonNames::kTutorialDoneKey), 1, false);
    SaveStore::SetIntChecked(NewString(ButtonNames::kSecondTutorialCounterKey), 2, false);
    SaveStore::SetString(NewString(ButtonNames::kTutorialTextKey), NewString("step 4"), false);
    SaveStore::SetIntChecked(NewString(ButtonNames::kFurtherTutorialFlagKey), 1, false);
    EntityRegistry::get_Instance()->set_TutorialMarker(5);
}

void TraceTutorialProgress(const char* label)
{
    // The reporter may be absent; the analytics field then reads -1 instead of its flag.
    AnalyticsReporter* reporter = AnalyticsReporter::get_Instance();
    Trace("%s: state %s, game mode %d, counters %d %d, done %d, text \"%s\", further %d, marker %d, analytics %d",
          label, StateName().c_str(), GameFlowController::get_Instance()->get_GameMode(),
          Stored(ButtonNames::kTutorialCounterKey), Stored(ButtonNames::kSecondTutorialCounterKey),
          Stored(ButtonNames::kTutorialDoneKey),
          Utf8(SaveStore::GetString(NewString(ButtonNames::kTutorialTextKey), false)).c_str(),
          Stored(ButtonNames::kFurtherTutorialFlagKey), EntityRegistry::get_Instance()->get_TutorialMarker(),
          NuvraEngine::Object::op_Implicit(reporter) ? reporter->tutorialFlag : -1);
}

// A new object for each button, so nothing carries over from an earlier one. The caller can still
// set fields before stepping a frame.
template <class T>
T* FreshButton(const char* name)
{
    return GameObject::New(NewString(name))->AddComponent<T>();
}

void ModeButtons(GameArena& arena)
{
    ToTitle(arena);
    // Before the tutorial is done the replay button hides itself; after, it stays.
    SaveStore::SetIntChecked(NewString(ButtonNames::kTutorialDoneKey), 0, false);
    // Made while the flag is 0 and given a frame to decide. It is traced only after the flag has
    // turned 1 and another frame has passed, so the trace also shows that a hidden button does not
    // come back by itself.
    TutorialReplayButton* early = FreshButton<TutorialReplayButton>("Replay Early");
    arena.StepFrames(1);
    SaveStore::SetIntChecked(NewString(ButtonNames::kTutorialDoneKey), 1, false);
    TutorialReplayButton* replay = FreshButton<TutorialReplayButton>("Replay");
    arena.StepFrames(1);
    Trace("replay button: before done %d, after done %d", Shown(early->get_gameObject()),
          Shown(replay->get_gameObject()));

    ModeStartButton* start = FreshButton<ModeStartButton>("Start");
    start->startArgument = 1;
    start->OnClick();
    // Read without stepping a frame: the state already changes inside the click.
    Trace("start state 1: %s", StateName().c_str());
    arena.StepFrames(30);

    // Put down first, so the 1 in the trace comes from the click.
    GameFlowController::get_Instance()->modeOneRequested = false;
    FreshButton<ModeOneStartButton>("Mode One")->OnClick();
    Trace("mode one: %s, game mode %d, requested %d", StateName().c_str(),
          GameFlowController::get_Instance()->get_GameMode(), GameFlowController::get_Instance()->modeOneRequested);
    arena.StepFrames(30);

    // The start button's tutorial path clears the done flag, the first
    // counter and the text only; the second counter and further flag stay.
    StoreTutorialProgress();
    // Both fields are set before the click. The trace then shows the first counter, the done flag
    // and the text cleared, while the second counter (2), the further flag (1) and the marker (5)
    // keep what was stored.
    start = FreshButton<ModeStartButton>("Start Again");
    start->resetTutorial = true;
    start->clearTutorialKeys = true;
    start->OnClick();
    TraceTutorialProgress("start button, keys cleared");
    arena.StepFrames(30);

    // Stored afresh because the start button has just cleared part of it; without this the replay
    // button would find some values at 0 already.
    StoreTutorialProgress();
    // Back to 0, so the game mode 2 in the next trace is the replay button's doing.
    GameFlowController::get_Instance()->set_GameMode(0);
    PastTheGuard(arena);
    FreshButton<TutorialReplayButton>("Replay Click")->OnClick();
    // Here everything stored goes back: both counters, the done flag, the text, the further flag
    // and the marker. The analytics flag reads 1, where the start button left 0.
    TraceTutorialProgress("replay");
    arena.StepFrames(30);
}

void PricedResume(GameArena& arena)
{
    // Stands in for the game's services until the scenario returns; its presentation part lists
    // the music calls read below.
    FakeServices fakes;
    ToTitle(arena);
    PurseStandIn purse;
    // Swapped in before the button is made. The purse is a local, so the previous one has to go
    // back before the function ends.
    CurrencyPurse* previous = SetCurrencyPurse(&purse);
    ResumeRunButton* resume = GameObject::New(NewString("Resume"))->AddComponent<ResumeRunButton>();
    arena.StepFrames(1);
    struct Case
    {
        int32_t balance;
        bool refuses;
        int32_t level;
    };
    // Exactly the cost; the purse refusing; a level without level music.
    for (const Case& c : {Case{50, false, 3}, Case{80, true, 3}, Case{50, false, 7}})
    {
        PastTheGuard(arena);
        // Set anew for each case, since a successful resume has taken the money of the one before.
        purse.m_Balance = c.balance;
        purse.m_Refuses = c.refuses;
        GameFlowController::set_CurrentLevel(c.level);
        // Emptied after the guard's frames and right before the click, so the list holds only what
        // this click causes.
        fakes.m_Presentation.m_Calls.clear();
        resume->OnClick();
        // The music is read after sixty frames and not at once, which leaves room for calls that
        // come later than the click.
        arena.StepFrames(60);
        std::string music;
        // Keeps calls that begin with "music" and the exact "stop music"; other presentation calls
        // are passed over, so the expected text does not depend on them.
        for (const std::string& call : fakes.m_Presentation.m_Calls)
            if (call.rfind("music", 0) == 0 || call == "stop music")
                music += (music.empty() ? "" : ", ") + call;
        Trace("balance %d refuses %d level %d: balance after %d, music [%s]", c.balance, c.refuses, c.level,
              purse.m_Balance, music.c_str());
    }
    // A balance below the cost: refused before anything moves.
    PastTheGuard(arena);
    // Below the cost of 50, so the button answers no. It is only asked, not clicked.
    purse.m_Balance = 10;
    Trace("can resume with 10: %d", resume->CanResume());
    // The local purse must no longer be reachable once this function returns.
    SetCurrencyPurse(previous);
}

// --- Upgrade screen opener ----------------------------------------------------------------

// The screen's opening left behind: time running, pausing allowed, the station gone.
void UndoOpening(GameArena& arena)
{
    // Puts the game back by hand instead of through the close button, so the cases do not rely on
    // the button that is tested last. It runs after every case, whether the screen opened or not.
    Ui()->DestroyPanel(NewString(StationSupport::kStationPanel), 1);
    PauseController::set_AllowPause(true);
    NuvraEngine::Time::set_timeScale(1.0f);
    arena.StepFrames(2);
    PastTheGuard(arena);
}

void UpgradeOpener(GameArena& arena)
{
    ToTitle(arena);
    GameFlowController* flow = GameFlowController::get_Instance();
    TutorialController* tutorial = TutorialController::get_Instance();
    // The opener looks at the current room's kind, so a bare room with data of its own is made
    // current. The cases then only change the Kind in that data.
    GameObject* roomObject = GameObject::New(NewString("Opener Room"));
    Room* room = roomObject->AddComponent<Room>();
    room->set_Data(RoomData::New(0));
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    UpgradeScreenButton* button = GameObject::New(NewString("Upgrade Screen"))->AddComponent<UpgradeScreenButton>();
    struct Case
    {
        int32_t mode;
        int32_t roomKind;
        bool tutorialAllows;
        bool playerCanAct;
    };
    // The first case is stopped because the player can act. The second is stopped in room kind 5
    // of mode 2, and the third is the same with the tutorial's permission, which opens it. The
    // fourth needs no permission because the room is of kind 4, and the fifth opens in mode 0.
    for (const Case& c : {Case{0, 0, false, true}, Case{2, 5, false, false}, Case{2, 5, true, false},
                          Case{2, 4, false, false}, Case{0, 0, false, false}})
    {
        flow->set_GameMode(c.mode);
        room->get_Data()->Kind = c.roomKind;
        // The permission is set for each case, as it would otherwise stay as the previous case
        // left it. Without a tutorial controller there is nothing to set.
        if (tutorial != nullptr)
            tutorial->set_ScreenOpenAllowed(c.tutorialAllows);
        button->set_PlayerCanAct(c.playerCanAct);
        button->Press();
        // The opening has this long to take place, so a case that reads "station 0" was turned
        // down and is not merely late.
        arena.StepFrames(60);
        const bool station = Ui()->FindPanel(NewString(StationSupport::kStationPanel)) != nullptr;
        // The three readings belong together: an open screen means time scale 0 and no pausing, a
        // refused one leaves both at 1.
        Trace("mode %d room %d allowed %d can act %d: station %d, time scale %.0f, pause allowed %d", c.mode,
              c.roomKind, c.tutorialAllows, c.playerCanAct, station, NuvraEngine::Time::get_timeScale(),
              PauseController::get_AllowPause());
        UndoOpening(arena);
    }
    flow->set_GameMode(0);
    // The permission goes back to false, so the close part below starts without it.
    if (tutorial != nullptr)
        tutorial->set_ScreenOpenAllowed(false);

    // The close button: the station back to its plain look, the overlay and the menu panel closed.
    button->set_PlayerCanAct(false);
    // Opened once more, because UndoOpening removed the screen after the last case and the close
    // button needs one to close.
    button->Press();
    arena.StepFrames(60);
    // The opening started a guard of its own; the close click has to come after it.
    PastTheGuard(arena);
    UpgradeScreenCloseButton* close =
        GameObject::New(NewString("Close Upgrade Screen"))->AddComponent<UpgradeScreenCloseButton>();
    close->OnClick();
    arena.StepFrames(60);
    // Read before the clean-up, so the running time and the allowed pause are the close button's
    // work.
    Trace("closed: station %d, time scale %.0f, pause allowed %d",
          Ui()->FindPanel(NewString(StationSupport::kStationPanel)) != nullptr, NuvraEngine::Time::get_timeScale(),
          PauseController::get_AllowPause());
    UndoOpening(arena);
}

// --- Overview station and button ---------------------------------------------------------

bool OverviewOpen(const char* name)
{
    Kite::ToolkitPanel* panel = Ui()->FindPanel(NewString(name));
    // A panel that is gone and one that is merely inactive both count as closed.
    return NuvraEngine::Object::op_Implicit(panel) && panel->get_gameObject()->get_activeSelf();
}

// The floor's loading screen, waiting for its tap, shows its ready strip.
bool ReadyStripShown()
{
    Kite::ToolkitPanel* panel = Ui()->FindPanel(NewString("Loading"));
    SceneLoadPanel* loading = NuvraEngine::Object::op_Implicit(panel) ? panel->get_gameObject()->GetComponent<SceneLoadPanel>() : nullptr;
    // Asks for activity in the whole hierarchy. The strip may keep its own flag set while the
    // loading screen around it is hidden, and then it is not on the screen.
    return loading != nullptr && panel->get_gameObject()->get_activeInHierarchy() &&
           NuvraEngine::Object::op_Implicit(loading->readyObject) && loading->readyObject->get_activeInHierarchy();
}

void TraceHub(const char* label, PlayerCharacter* player)
{
    // One line with everything the overview changes in the hub, so each step below can be compared
    // with the untouched state: panel 0, time scale 1, controls free, pausing allowed.
    Trace("%s: panel %d, time scale %.0f, controls locked %d, pause allowed %d, ready strip %d", label,
          OverviewOpen(ButtonNames::kOverviewPanel), NuvraEngine::Time::get_timeScale(), player->get_ControlsLocked(),
          PauseController::get_AllowPause(), ReadyStripShown());
}

void OverviewStationInTheHub(GameArena& arena)
{
    ToTitle(arena);
    RunLauncher::StartRun(true, 1);
    // The hub is the state named "Floor". Up to 900 frames for it, then 30 more before the station
    // is looked up.
    StepUntil(arena, [] { return StateName() == "Floor"; }, 900);
    arena.StepFrames(30);
    GameObject* stationObject = GameObject::Find(NewString("Overview Station"));
    // Without the station the scenario cannot go on, so it stops here and the short trace fails
    // the test.
    arena.Expect(stationObject != nullptr, "the hub holds the overview station");
    if (stationObject == nullptr)
        return;
    OverviewStation* station = stationObject->GetComponent<OverviewStation>();
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();

    // A leave, and a touch at time scale 0, open nothing.
    station->OnTouch(false);
    arena.StepFrames(2);
    TraceHub("left", player);
    NuvraEngine::Time::set_timeScale(0.0f);
    station->OnTouch(true);
    arena.StepFrames(2);
    // Time runs again before the trace is written, so the "time scale 1" in that line is set here.
    // What the line tells is that no panel came.
    NuvraEngine::Time::set_timeScale(1.0f);
    TraceHub("time stopped", player);

    // The touch: the panel pops in, and after its short wait the hub stops.
    station->OnTouch(true);
    // Looked up in the same frame as the touch, so the window is caught at the start of its pop:
    // scale 0.01, and 1.00 after sixty frames. By then the time scale is 0, which must not keep
    // the pop from finishing.
    OverviewPanel* overview = PanelScript<OverviewPanel>(ButtonNames::kOverviewPanel);
    NuvraEngine::Transform* window = overview != nullptr ? overview->window->get_transform() : nullptr;
    // Without a window the scale is traced as -1, which no pop gives.
    const float popScale = window != nullptr ? window->get_localScale().x : -1.0f;
    arena.StepFrames(60);
    Trace("popped in: window scale %.2f, then %.2f", popScale, window != nullptr ? window->get_localScale().x : -1.0f);
    TraceHub("touched", player);
    // Escape closes it; pausing comes back one frame later, so the same
    // Escape does not pause the hub.
    Key(arena, "escape", true);
    // One frame with the key down, and the trace is taken right after it. It has to show the panel
    // gone and time running, but pausing still off.
    arena.StepFrames(1);
    Key(arena, "escape", false);
    TraceHub("escape", player);
    arena.StepFrames(1);
    // One frame later pausing is allowed again, and the hub is not paused: the key press was used
    // up by the panel.
    Trace("next frame: pause allowed %d, paused %d", PauseController::get_AllowPause(), PauseController::get_IsPaused());
    // Standing on it again at once: the station is busy.
    station->OnTouch(true);
    arena.StepFrames(2);
    TraceHub("again while busy", player);
    // The station's busy time has to run out here, since the next touch must really open the panel
    // for a close within the wait to mean something.
    arena.StepFrames(90);

    // The close button, pressed while the pop-in wait runs: the hub is not
    // stopped afterwards.
    station->OnTouch(true);
    arena.StepFrames(2);
    overview = PanelScript<OverviewPanel>(ButtonNames::kOverviewPanel);
    if (overview != nullptr)
        overview->Close();
    // Well past the pop-in wait. A stop that was still pending would show here as time scale 0 and
    // locked controls.
    arena.StepFrames(30);
    TraceHub("closed within the wait", player);
    arena.StepFrames(90);

    // A dead player touches nothing.
    player->isDead = true;
    station->OnTouch(true);
    arena.StepFrames(2);
    TraceHub("dead", player);
    player->isDead = false;
}

void OverviewButtonVariants(GameArena& arena)
{
    ToTitle(arena);
    GameFlowController* flow = GameFlowController::get_Instance();
    // Start: kept in game mode 0 without an open run entry; hidden with one
    // and in the other modes (an open entry counts nowhere in mode 2).
    struct Case
    {
        int32_t mode;
        bool runEntryOpen;
    };
    for (const Case& c : {Case{0, false}, Case{0, true}, Case{1, false}, Case{2, true}})
    {
        // Mode and entry are set before the button exists, because it decides in its first frame
        // whether to stay.
        flow->set_GameMode(c.mode);
        flow->runEntryOpen = c.runEntryOpen;
        // A new button for each case, since a hidden one would say nothing about the next.
        GameObject* object = GameObject::New(NewString("Overview Button"));
        object->AddComponent<OverviewPanelButton>();
        arena.StepFrames(1);
        // Traces the flow's answer beside the raw flag. They differ in the last case, where the
        // flag is set but mode 2 makes the answer 0.
        Trace("mode %d entry %d: entry open %d, button shown %d", c.mode, c.runEntryOpen, flow->IsRunEntryOpen(),
              object->get_activeSelf());
    }
    // Back to the one combination in which the button stays, as the clicks below need a visible
    // button.
    flow->set_GameMode(0);
    flow->runEntryOpen = false;

    // The click: the pointer variant under a controller, the touch variant
    // otherwise, each with the button's flag; the close shows the menus again.
    InputController* input = InputController::get_Instance();
    for (const bool controller : {true, false})
    {
        PastTheGuard(arena);
        input->controllerPointerActive = controller;
        OverviewPanelButton* button = GameObject::New(NewString("Overview Click"))->AddComponent<OverviewPanelButton>();
        // Set on the button before the click and read from the panel afterwards, so the trace
        // shows that it was passed on.
        button->set_PanelFlag(true);
        button->OnClick();
        arena.StepFrames(2);
        // The variant expected for this input. The trace asks for both names, so opening the wrong
        // one, or both, would show.
        const char* name = controller ? ButtonNames::kOverviewPointerPanel : ButtonNames::kOverviewPanel;
        OverviewPanel* overview = PanelScript<OverviewPanel>(name);
        Trace("controller %d: pointer %d, touch %d, flag %d", controller, OverviewOpen(ButtonNames::kOverviewPointerPanel),
              OverviewOpen(ButtonNames::kOverviewPanel), overview != nullptr && overview->get_Flag());
        // The click that opened the panel started a guard; the panel's own click, which closes it,
        // has to wait for its end.
        PastTheGuard(arena);
        if (overview != nullptr)
            overview->OnClick();
        arena.StepFrames(2);
        // PanelScript returns null once the panel has left the UI manager, hence "gone 1".
        Trace("closed: %s gone %d", controller ? "pointer" : "touch", PanelScript<OverviewPanel>(name) == nullptr);
    }
    // Leaves the input on touch, the variant of the last round.
    input->controllerPointerActive = false;
}

void UpgradeNotice(GameArena& arena)
{
    ToTitle(arena);
    GameObject* hud = GameObject::New(NewString("Notice Hud"));
    UpgradeScreenButton* button = hud->AddComponent<UpgradeScreenButton>();
    // Its start closes a running notice: the notices below come after it.
    arena.StepFrames(1);
    // The button was made bare, so its parts are supplied here. The notice object starts inactive,
    // so a "shown" in the trace comes from ShowNotice.
    button->noticeObject = GameObject::New(NewString("Notice"));
    button->noticeObject->SetActive(false);
    button->noticeLabel = GameObject::New(NewString("Notice Text"))->AddComponent<UILabel>();
    button->rewardPrefab = GameObject::New(NewString("Reward"));
    button->rewardParent = GameObject::New(NewString("Reward Parent"));
    struct Case
    {
        float duration;
        bool parent;
    };
    // Duration 0 ends the frame after the notice shows; without a parent no reward.
    for (const Case& c : {Case{0.0f, true}, Case{0.0f, false}, Case{0.5f, true}})
    {
        button->noticeDuration = c.duration;
        // Kept in a local because the field is cleared for the case without a parent. The children
        // are counted on it in all three cases, and it goes back into the field afterwards.
        GameObject* parent = button->rewardParent;
        if (!c.parent)
            button->rewardParent = nullptr;
        // There is no upgrade of this name, and the label shows the key itself.
        UpgradeScreenButton::ShowNotice(button, NewString("no_such_upgrade"), 1);
        std::string frames;
        // Traced frame by frame to catch the exact end. With duration 0 the notice is up in frame
        // 1 and gone in frame 2; with 0.5 it is still running in frame 3.
        for (int frame = 1; frame <= 3; ++frame)
        {
            arena.StepFrames(1);
            frames += " " + std::to_string(frame) + ":" + (Shown(button->noticeObject) ? "shown" : "-") +
                      (button->noticeShown ? "/running" : "");
        }
        // The reward belongs to the end of the notice. That is why the 0.5 case reads "reward 0"
        // although it has a parent: after three frames its notice has not ended.
        Trace("duration %.1f parent %d:%s, reward %d, under parent %d, text \"%s\"", c.duration, c.parent,
              frames.c_str(), NuvraEngine::Object::op_Implicit(button->spawnedReward),
              parent->get_transform()->get_childCount(), Text(button->noticeLabel).c_str());
        button->rewardParent = parent;
        // The last case is still running when the loop gets here and has to be closed by hand. The
        // reward goes too, and the frame after it lets the object leave the parent before the next
        // case counts the children.
        button->CloseNotice();
        button->DestroyReward();
        arena.StepFrames(1);
    }

    // The level tint: 0 and 1 share a colour, -1 and 9 are white.
    GameObject* art = GameObject::New(NewString("Button Art"));
    button->buttonWidget = art->AddComponent<UILabel>();
    std::string tints;
    // Both sides of each edge: -1 and 9 lie outside the table, 0 and 1 share an entry, 2 is the
    // first with another colour and 8 the last one inside.
    for (int32_t level : {-1, 0, 1, 2, 8, 9})
    {
        NuvraEngine::Color colour = UpgradeScreenButton::LevelColour(level);
        // Components are written as whole hundredths, cut and not rounded, so a channel of 1.0
        // reads 100.
        tints += " " + std::to_string(level) + "=" + std::to_string(static_cast<int>(colour.r * 100)) + "/" +
                 std::to_string(static_cast<int>(colour.g * 100)) + "/" + std::to_string(static_cast<int>(colour.b * 100));
    }
    Trace("tints:%s", tints.c_str());
    // Hidden first, so the "shown 1" in the trace is what Colourize does.
    art->SetActive(false);
    GameFlowController::set_CurrentLevel(8);
    button->Colourize();
    // The red of 30 is the first number of the tint listed for level 8 (30/90/85), which shows
    // that Colourize uses the same table.
    Trace("colourized at level 8 in state kind %d: kind %d, shown %d, red %d", ButtonSupport::CurrentStateKind(),
          button->levelKind, Shown(art), static_cast<int>(button->buttonWidget->get_Color().r * 100));
}

// --- Mode-two panel -----------------------------------------------------------------------

void Submit(ModeTwoPanel* panel, const std::string& text)
{
    // Puts the text into the field and submits it at once, without key events. The panel then
    // judges it as it would a typed name.
    panel->nameInput->set_value(NewString(text.c_str()));
    panel->SubmitName();
}

int32_t Rows(ModeTwoPanel* panel)
{
    // Each listed score is one child of the grid.
    return panel->scoreGrid->get_transform()->get_childCount();
}

// Gives a new panel with its entry group showing. An open one is destroyed and gets a frame to go,
// so the lookup at the end cannot find it. Pointers to the earlier panel are no longer valid
// afterwards, which is why callers assign the result again. Null means that the panel did not
// open.
ModeTwoPanel* OpenModeTwo(GameArena& arena)
{
    Ui()->DestroyPanel(NewString(ButtonNames::kModeTwoPanel), 1);
    arena.StepFrames(1);
    Ui()->CreatePanel(NewString(ButtonNames::kModeTwoPanel));
    arena.StepFrames(2);
    return PanelScript<ModeTwoPanel>(ButtonNames::kModeTwoPanel);
}

void AddScores(int count, int first)
{
    ScoreKeeper* keeper = ScoreKeeper::get_Instance();
    for (int i = 0; i < count; ++i)
    {
        // AddEntry takes the name only and records the keeper's current score, so the score has to
        // be set first. With 12 entries from 2000 the scores run 2000, 1900 and so on down to 900.
        keeper->SetScore(static_cast<float>(first - 100 * i));
        ScoreBoard::AddEntry(NewString(("Runner" + std::to_string(i) + "@club").c_str()));
    }
}

void ModeTwoEntry(GameArena& arena)
{
    ToTitle(arena);
    // Turned on before the panel is opened.
    ButtonSupport::SetModeTwoSwitch(true);
    // The scores that were already in the table would change the row counts below.
    ScoreKeeper::get_Instance()->scoreTable->Clear();
    ModeTwoPanel* panel = OpenModeTwo(arena);
    arena.Expect(panel != nullptr, "the mode-two panel opens");
    if (panel == nullptr)
        return;
    Trace("opened: entry %d, scores %d, back option %d", Shown(panel->entryGroup), Shown(panel->scoreGroup),
          panel->backToMenuButton->get_OptionFlag());

    // A text that does not match: only the rejected text and the mark.
    Submit(panel, "no spaces allowed");
    // The table count is part of the line because a rejected name must not be entered in the list.
    Trace("rejected: mark %d, text \"%s\", entry %d, scores %d, table %d", Shown(panel->invalidMark),
          Text(panel->invalidLabel).c_str(), Shown(panel->entryGroup), Shown(panel->scoreGroup),
          ScoreBoard::Entries()->GetCount());

    // Fewer than ten entries: one row each; a name without "@" shows whole.
    AddScores(2, 900);
    // The player's own score, below the 900 and 800 just added. Submitting the name makes it the
    // third entry, hence three rows.
    ScoreKeeper::get_Instance()->SetScore(50.0f);
    Submit(panel, "Ada");
    Trace("three entries: rows %d, name \"%s\", rank \"%s\"", Rows(panel), Text(panel->nameLabel).c_str(),
          Text(panel->rankLabel).c_str());

    // More than ten: ten rows; the player's row recognised before its "@".
    panel = OpenModeTwo(arena);
    ScoreKeeper::get_Instance()->scoreTable->Clear();
    // Twelve entries from 2000 down to 900. The player's 1550 comes after 2000, 1900, 1800, 1700
    // and 1600, so it is sixth of thirteen and within the ten rows.
    AddScores(12, 2000);
    ScoreKeeper::get_Instance()->SetScore(1550.0f);
    Submit(panel, "Ada@guild");
    // The highest score, 2000, belongs to Runner0 and has to be in the first row, its name shown
    // without "@club".
    UILabel* firstRowName = panel->scoreGrid->get_transform()->GetChild(0)->GetComponent<ScoreRow>()->nameLabel;
    Trace("thirteen entries: rows %d, name \"%s\", first row \"%s\", rank \"%s\"", Rows(panel),
          Text(panel->nameLabel).c_str(), Text(firstRowName).c_str(), Text(panel->rankLabel).c_str());

    // Not among the ten shown: the outside-top-ten text stays.
    panel = OpenModeTwo(arena);
    // The table is not cleared this time. Its thirteen entries all lie above 0, so the new one is
    // fourteenth and gets no row.
    ScoreKeeper::get_Instance()->SetScore(0.0f);
    Submit(panel, "Late");
    Trace("outside: rows %d, rank \"%s\"", Rows(panel), Text(panel->rankLabel).c_str());

    // Typed text is capped before the matcher sees it: a pattern that
    // recurses per character takes a 200000-character input.
    panel = OpenModeTwo(arena);
    panel->nameInput->characterLimit = 0;
    // Matches any run of the letter a, so the text still fits after it has been cut to the cap.
    // "Accepted 1" thus says that the matcher came to an end.
    panel->namePattern = NewString("^(a|aa)*$");
    Trace("a long input: accepted %d", panel->IsAcceptedName(NewString(std::string(200000, 'a').c_str())));
    // A pattern that does not compile rejects every name, logged once.
    panel->namePattern = NewString("([a-z");
    Submit(panel, "Ada");
    // A second name with the same pattern. The label must follow it to "Bea", while the test
    // counts a single report in the log.
    Submit(panel, "Bea");
    Trace("broken pattern: mark %d, text \"%s\", scores %d", Shown(panel->invalidMark), Text(panel->invalidLabel).c_str(),
          Shown(panel->scoreGroup));
}

void FirstCompletion(GameArena& arena)
{
    FakeServices fakes;
    ToTitle(arena);
    // A bare component and not the game's panel. No frame is stepped afterwards, so the method is
    // asked on its own.
    ModeTwoPanel* panel = GameObject::New(NewString("Mode Two"))->AddComponent<ModeTwoPanel>();
    GameFlowController* flow = GameFlowController::get_Instance();
    flow->set_GameMode(2);
    flow->deathPauseOverride = true;
    struct Case
    {
        bool flag;
        int32_t finishedRuns;
        bool stored;
    };
    // The flag answers at once (in flow mode 2 too) and leaves the stored
    // answer alone; without it the statistic decides and the answer is stored.
    for (const Case& c : {Case{true, 3, false}, Case{false, 0, false}, Case{false, 3, true}})
    {
        ModeTwoPanel::FirstCompletionFlag = c.flag;
        // The fake answers the statistic with this number: no finished run makes it the first
        // completion, three do not.
        fakes.m_Progression.m_StatValue = c.finishedRuns;
        panel->firstCompletion = c.stored;
        const bool answer = panel->IsFirstCompletion();
        Trace("flag %d, finished runs %d: answer %d, stored %d", c.flag, c.finishedRuns, answer, panel->firstCompletion);
    }
    // The flag belongs to the class and not to this panel, so it would otherwise stay set for
    // later panels.
    ModeTwoPanel::FirstCompletionFlag = false;
    flow->set_GameMode(0);
}

void TopTenFrame(GameArena& arena)
{
    ToTitle(arena);
    ButtonSupport::SetModeTwoSwitch(true);
    ScoreKeeper::get_Instance()->scoreTable->Clear();
    // Eleven scores from 1800 down to 800. The player's 1250 is seventh of twelve, so the picture
    // shows ten rows with the player among them.
    AddScores(11, 1800);
    ModeTwoPanel* panel = OpenModeTwo(arena);
    if (panel == nullptr)
        return;
    ScoreKeeper::get_Instance()->SetScore(1250.0f);
    Submit(panel, "Ada@guild");
    // The rows were made by the submit; the frames let them be laid out before the picture is
    // taken.
    arena.StepFrames(5);
    Trace("rows %d, rank \"%s\"", Rows(panel), Text(panel->rankLabel).c_str());
    // Writes to the path that the test has set. It needs a rendered run.
    arena.CaptureFrame(s_FramePath);
}

// --- Developer menu -----------------------------------------------------------------------

DeveloperMenuButton* DeveloperButton(int32_t kind)
{
    // A button of the given kind with a label on the same object. The kind is set before its first
    // frame, so its start already knows what it is.
    GameObject* object = GameObject::New(NewString(("Kind " + std::to_string(kind)).c_str()));
    UILabel* label = object->AddComponent<UILabel>();
    DeveloperMenuButton* button = object->AddComponent<DeveloperMenuButton>();
    button->buttonKind = kind;
    button->label = label;
    return button;
}

void DeveloperButtons(GameArena& arena)
{
    FakeServices fakes;
    ToTitle(arena);
    DevConsole* console = DevConsole::get_Instance();
    // Console off: a click plays nothing and changes nothing.
    console->CheatsEnabled = false;
    // Starts at a level other than 0, so a cycle that should not have happened would be visible.
    NuvraEngine::QualitySettings::SetQualityLevel(2, true);
    DeveloperMenuButton* quality = DeveloperButton(4);
    arena.StepFrames(2);
    // Emptied after the button's first frames, so that only sounds of the click are counted.
    fakes.m_Presentation.m_Calls.clear();
    quality->OnClick();
    Trace("console off: level %d, sounds %zu", NuvraEngine::QualitySettings::GetQualityLevel(),
          fakes.m_Presentation.m_Calls.size());
    // Level 2 cycles to 0 with its text.
    console->CheatsEnabled = true;
    // The same button and the same call as before; only the console's switch has changed.
    quality->OnClick();
    Trace("quality from 2: level %d, label \"%s\"", NuvraEngine::QualitySettings::GetQualityLevel(),
          Text(quality->label).c_str());

    // The achievement test, authenticated: the first click resets, later ones report from 0.
    GameCenterRecorder center;
    center.m_Authenticated = true;
    GameCenterPort* previous = SetGameCenterPort(&center);
    // Made after the recorder is in place, so its first frames already find an authenticated
    // player.
    DeveloperMenuButton* achievements = DeveloperButton(17);
    arena.StepFrames(2);
    // The counter names the achievement that is reported next. Click 1 only resets and leaves it
    // at 0; click 2 reports achievement_0 at 100 percent and moves it, with the label, to 1.
    for (int click = 1; click <= 2; ++click)
    {
        achievements->OnClick();
        Trace("achievements click %d: %s; counter %d, label \"%s\"", click, center.Calls().c_str(),
              achievements->achievementCounter, Text(achievements->label).c_str());
    }
    SetGameCenterPort(previous);

    // Escape with a back button of the sub-panel: the sub-panel closes, the menu shows.
    DeveloperMenuButton::OpenMenu();
    arena.StepFrames(2);
    DeveloperMenuButton* logs = DeveloperButton(2);
    logs->OnClick();
    arena.StepFrames(3);
    // Kept before the key is pressed. "After 0" alone would also hold if the sub-panel had never
    // opened.
    const bool subOpen = PanelScript<DeveloperLogPanel>(DeveloperNames::kDeveloperSubPanel) != nullptr;
    Key(arena, "escape", true);
    arena.StepFrames(1);
    Key(arena, "escape", false);
    arena.StepFrames(3);
    Kite::ToolkitPanel* menu = Ui()->FindPanel(NewString(DeveloperNames::kDeveloperMenuPanel));
    // The menu must not only exist but be active, since Escape leads back to it and does not close
    // both.
    Trace("escape: sub-panel open before %d, after %d, menu shown %d", subOpen,
          PanelScript<DeveloperLogPanel>(DeveloperNames::kDeveloperSubPanel) != nullptr,
          NuvraEngine::Object::op_Implicit(menu) && menu->get_gameObject()->get_activeSelf());
}

void InfoAndLogs(GameArena& arena)
{
    ToTitle(arena);
    struct Screen
    {
        int32_t width, height;
        float dpi;
    };
    // The diagonal in pixels over the dpi: 1536 by 2048 gives 2560, and 2560 / 264 is 9.7 inches.
    // A dpi of 0 must not be divided by; it gives 0.0 and a text that says so.
    for (const Screen& s : {Screen{1536, 2048, 264.0f}, Screen{1920, 1080, 96.0f}, Screen{800, 600, 0.0f}})
        Trace("diagonal %dx%d at %.0f dpi: %.1f, \"%s\"", s.width, s.height, s.dpi,
              DeveloperInfoLabel::ScreenDiagonalInches(s.width, s.height, s.dpi),
              Utf8(DeveloperInfoLabel::DiagonalText(s.width, s.height, s.dpi)).c_str());
    DeveloperInfoLabel* info = GameObject::New(NewString("Info"))->AddComponent<DeveloperInfoLabel>();
    info->label = info->get_gameObject()->AddComponent<UILabel>();
    // Kind 3 has a text, "Room: none" at the title. Kinds 7 and -1 both fall back to "-".
    for (int32_t kind : {3, 7, -1})
    {
        info->infoKind = kind;
        // Called directly, so the text is there without a frame in between.
        info->Refresh();
        Trace("info %d: \"%s\"", kind, Text(info->label).c_str());
    }
    // Empty overlay lists: no rows, both grids still asked to reposition.
    DebugOverlay::get_Instance()->ClearLog();
    DeveloperLogPanel* panel = GameObject::New(NewString("Logs"))->AddComponent<DeveloperLogPanel>();
    // Goes over the addresses of the two fields, so the loop can put a new grid into each. The
    // grids are disabled and their flag is lowered, so a raised flag afterwards comes from
    // Populate.
    for (Kite::KiteGrid** grid : {&panel->firstGrid, &panel->secondGrid})
    {
        *grid = GameObject::New(NewString("Grid"))->AddComponent<Kite::KiteGrid>();
        (*grid)->set_enabled(false);
        (*grid)->set_RepositionNow(false);
    }
    panel->Populate();
    // Nothing is stepped between Populate and this line, so the flags are read before a grid could
    // act on them.
    Trace("empty lists: rows %d %d, reposition %d %d", panel->firstGrid->get_transform()->get_childCount(),
          panel->secondGrid->get_transform()->get_childCount(), panel->firstGrid->get_RepositionNow(),
          panel->secondGrid->get_RepositionNow());
}

void DeveloperMenuFrame(GameArena& arena)
{
    ToTitle(arena);
    // The developer buttons do nothing while this switch is off, so it is on before the menu
    // opens.
    DevConsole::get_Instance()->CheatsEnabled = true;
    DeveloperMenuButton::OpenMenu();
    // Time for the menu to be laid out before it is looked up and captured.
    arena.StepFrames(5);
    Trace("menu open %d", PanelScript<DeveloperMenuButton>(DeveloperNames::kDeveloperMenuPanel) != nullptr);
    arena.CaptureFrame(s_FramePath);
}

// --- Free camera --------------------------------------------------------------------------

void FreeCamera(GameArena& arena)
{
    ToTitle(arena);
    DeveloperFreeCamera* rig = GameObject::New(NewString("Rig"))->AddComponent<DeveloperFreeCamera>();
    // The rig takes its target during these frames; the player is expected.
    arena.StepFrames(2);
    GameObject* player = EntityRegistry::get_Instance()->GetPlayerObject();
    // No enemies: keypad 5 keeps the player.
    Key(arena, "[5]", true);
    // One frame with the key down and one after its release, so a single press is seen. With
    // nothing to switch to, the index stays 0 and the target the player.
    arena.StepFrames(1);
    Key(arena, "[5]", false);
    arena.StepFrames(1);
    Trace("no enemies: index %d, player kept %d", rig->targetIndex, rig->target == player);
    // Game paused; keypad 2 and 8 together only decrease the tilt.
    NuvraEngine::Time::set_timeScale(0.0f);
    Key(arena, "[2]", true);
    Key(arena, "[8]", true);
    arena.StepFrames(30);
    Key(arena, "[2]", false);
    Key(arena, "[8]", false);
    arena.StepFrames(1);
    Trace("2 and 8 at time scale 0: pitch %.1f", rig->pitch);
    // Height held at 25, scale never below 0.5.
    rig->height = 25.0f;
    Key(arena, "[9]", true);
    Key(arena, "[0]", true);
    // Time is still stopped. The long hold brings the scale down to its floor of 0.50 and keeps
    // pressing against it.
    arena.StepFrames(240);
    Key(arena, "[9]", false);
    Key(arena, "[0]", false);
    arena.StepFrames(1);
    // The last value is read from the transform, which shows that the limited scale reaches the
    // rig itself and not only the field.
    Trace("9 and 0 held: height %.2f, scale %.2f, rig scale %.2f", rig->height, rig->scale,
          rig->get_transform()->get_localScale().x);
    NuvraEngine::Time::set_timeScale(1.0f);
}
} // namespace

TEST_F(ButtonsTest, MenuAndRunButtonsDropASecondClickCancelAndShowTheUnauthenticatedLook)
{
    const ArenaRun run = Run(&MenuAndRunButtons);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Flags are traced as 0 and 1. "Yes bindings 1" is the dropped second click, and "state 3,
    // enabled 0" the disabled button.
    const std::vector<std::string> expected = {
        "two clicks: yes bindings 1, hidden while asking 1, question \"Quit the game?\"",
        "cancel: dialog gone 1, shown again 1",
        "quit run: asked 1, hidden 1",
        "quit run cancelled: shown again 1, still on Title",
        "unauthenticated: state 3, enabled 0, colours 0.25 0.50",
        "its click: show",
    };
    EXPECT_EQ(TraceTexts(run), expected);
}

TEST_F(ButtonsTest, TheModeButtonsStartARunTheTutorialLevelOrTheTutorialAgainWithItsProgressCleared)
{
    const ArenaRun run = Run(&ModeButtons);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The two tutorial lines differ in what is cleared: the start button leaves the second
    // counter, the further flag and the marker, the replay button none of them. Each is one
    // string; the first is only split over two literals without a comma between them.
    const std::vector<std::string> expected = {
        "replay button: before done 0, after done 1",
        "start state 1: Loading",
        "mode one: TutorialLevel, game mode 1, requested 1",
        "start button, keys cleared: state TutorialLevel, game mode 1, counters 0 2, done 0, text \"\", further 1, "
        "marker 5, analytics 0",
        "replay: state TutorialLevel, game mode 2, counters 0 0, done 0, text \"\", further 0, marker 0, analytics 1",
    };
    EXPECT_EQ(TraceTexts(run), expected);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// The whole balance goes because both paying cases hold exactly the cost of 50; the purse takes
// the cost, not all it has. The refused case keeps its 80 and has no music call at all, so the old
// music is not stopped before the payment has succeeded.
TEST_F(ButtonsTest, APricedResumeTakesTheWholeBalanceAndARefusingPurseChangesNothing)
{
    const ArenaRun run = Run(&PricedResume);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "balance 50 refuses 0 level 3: balance after 0, music [stop music, music 3 Resumed 1]",
        "balance 80 refuses 1 level 3: balance after 80, music []",
        "balance 50 refuses 0 level 7: balance after 0, music [stop music]",
        "can resume with 10: 0",
    };
    EXPECT_EQ(TraceTexts(run), expected);
}

TEST_F(ButtonsTest, TheUpgradeScreenOpensOnlyPastItsGuardsAndItsCloseButtonLeavesIt)
{
    const ArenaRun run = Run(&UpgradeOpener);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Read as a table: the first two lines are the refusals, the next three the openings. The last
    // line is the close button's and equals a game in which nothing was opened.
    const std::vector<std::string> expected = {
        "mode 0 room 0 allowed 0 can act 1: station 0, time scale 1, pause allowed 1",
        "mode 2 room 5 allowed 0 can act 0: station 0, time scale 1, pause allowed 1",
        "mode 2 room 5 allowed 1 can act 0: station 1, time scale 0, pause allowed 0",
        "mode 2 room 4 allowed 0 can act 0: station 1, time scale 0, pause allowed 0",
        "mode 0 room 0 allowed 0 can act 0: station 1, time scale 0, pause allowed 0",
        "closed: station 0, time scale 1, pause allowed 1",
    };
    EXPECT_EQ(TraceTexts(run), expected);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

TEST_F(ButtonsTest, TheHubsOverviewStationStopsTheHubAndItsCloseGivesEverythingBack)
{
    const ArenaRun run = Run(&OverviewStationInTheHub);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The lines follow the order of the scenario. Only "touched" shows the hub stopped, and
    // "escape" is the one line where the panel is gone but pausing is still off.
    const std::vector<std::string> expected = {
        // The run started without the loading screen's tap: it still waits.
        "left: panel 0, time scale 1, controls locked 0, pause allowed 1, ready strip 1",
        "time stopped: panel 0, time scale 1, controls locked 0, pause allowed 1, ready strip 1",
        "popped in: window scale 0.01, then 1.00",
        // Under the panel the strip is hidden; the close brings it back.
        "touched: panel 1, time scale 0, controls locked 1, pause allowed 0, ready strip 0",
        "escape: panel 0, time scale 1, controls locked 0, pause allowed 0, ready strip 1",
        "next frame: pause allowed 1, paused 0",
        "again while busy: panel 0, time scale 1, controls locked 0, pause allowed 1, ready strip 1",
        "closed within the wait: panel 0, time scale 1, controls locked 0, pause allowed 1, ready strip 1",
        "dead: panel 0, time scale 1, controls locked 0, pause allowed 1, ready strip 1",
    };
    EXPECT_EQ(TraceTexts(run), expected);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

TEST_F(ButtonsTest, TheOverviewButtonHidesWithAnOpenRunEntryAndOpensTheVariantOfTheInput)
{
    const ArenaRun run = Run(&OverviewButtonVariants);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The first four lines are the visibility cases, the other four the two clicks with their
    // closes. Exactly one variant is open for each input.
    const std::vector<std::string> expected = {
        "mode 0 entry 0: entry open 0, button shown 1",
        "mode 0 entry 1: entry open 1, button shown 0",
        "mode 1 entry 0: entry open 0, button shown 0",
        "mode 2 entry 1: entry open 0, button shown 0",
        "controller 1: pointer 1, touch 0, flag 1",
        "closed: pointer gone 1",
        "controller 0: pointer 0, touch 1, flag 1",
        "closed: touch gone 1",
    };
    EXPECT_EQ(TraceTexts(run), expected);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

TEST_F(ButtonsTest, TheUpgradeNoticeEndsOnTimeWithItsRewardAndTheButtonTintsByLevel)
{
    const ArenaRun run = Run(&UpgradeNotice);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Each frame is written as its number and what was seen, "-" for a hidden notice. The tint
    // line lists red, green and blue in hundredths.
    const std::vector<std::string> expected = {
        "duration 0.0 parent 1: 1:shown/running 2:- 3:-, reward 1, under parent 1, text \"no_such_upgrade\"",
        "duration 0.0 parent 0: 1:shown/running 2:- 3:-, reward 0, under parent 0, text \"no_such_upgrade\"",
        "duration 0.5 parent 1: 1:shown/running 2:shown/running 3:shown/running, reward 0, under parent 0, text "
        "\"no_such_upgrade\"",
        "tints: -1=100/100/100 0=62/78/93 1=62/78/93 2=55/86/55 8=30/90/85 9=100/100/100",
        "colourized at level 8 in state kind 4: kind 8, shown 1, red 30",
    };
    EXPECT_EQ(TraceTexts(run), expected);
}

TEST_F(ButtonsTest, TheNameEntryRejectsCapsAndListsTheTopTen)
{
    const ArenaRun run = Run(&ModeTwoEntry);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Follows the scenario's submits. The rank text depends on being among the ten rows, not on
    // the size of the table: thirteen entries with the player sixth still give the top-ten text.
    const std::vector<std::string> expected = {
        "opened: entry 1, scores 0, back option 1",
        "rejected: mark 1, text \"no spaces allowed\", entry 1, scores 0, table 0",
        "three entries: rows 3, name \"Ada\", rank \"You are in the top ten!\"",
        "thirteen entries: rows 10, name \"Ada\", first row \"Runner0\", rank \"You are in the top ten!\"",
        "outside: rows 10, rank \"Not in the top ten this time.\"",
        "a long input: accepted 1",
        "broken pattern: mark 1, text \"Bea\", scores 0",
    };
    EXPECT_EQ(TraceTexts(run), expected);
    // The broken pattern is reported once, however many names meet it.
    int reports = 0;
    // Counts the log lines that name the broken pattern. Two names were submitted with it, so a
    // report for each submit would give 2.
    for (const std::string& line : ErrorsAfterStartUp(run))
        reports += line.find("the name pattern '([a-z' cannot be used") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1) << ::testing::PrintToString(run.m_Log);
}

TEST_F(ButtonsTest, TheFirstCompletionFlagAnswersAloneEvenInFlowModeTwo)
{
    const ArenaRun run = Run(&FirstCompletion);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Only the first line has an answer that differs from the stored value: the flag answers
    // without storing anything.
    const std::vector<std::string> expected = {
        "flag 1, finished runs 3: answer 1, stored 0",
        "flag 0, finished runs 0: answer 1, stored 1",
        "flag 0, finished runs 3: answer 0, stored 0",
    };
    EXPECT_EQ(TraceTexts(run), expected);
}

TEST_F(ButtonsTest, DeveloperButtonsNeedTheConsoleCycleQualityTestAchievementsAndCloseOnEscape)
{
    const ArenaRun run = Run(&DeveloperButtons);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The sub-panel has to be open before Escape and gone after it, with the menu still there, so
    // one key press closes one level.
    const std::vector<std::string> expected = {
        "console off: level 2, sounds 0",
        "quality from 2: level 0, label \"Quality: low\"",
        "achievements click 1: reset all; counter 0, label \"Achievements: achievement_0\"",
        "achievements click 2: report achievement_0 100; counter 1, label \"Achievements: achievement_1\"",
        "escape: sub-panel open before 1, after 0, menu shown 1",
    };
    EXPECT_EQ(TraceTexts(run), expected);
}

TEST_F(ButtonsTest, InfoLabelsAndEmptyLogListsOfTheDeveloperSubPanel)
{
    const ArenaRun run = Run(&InfoAndLogs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The 1920 by 1080 screen has a diagonal of about 2202.9 pixels, which over 96 dpi gives 22.9.
    const std::vector<std::string> expected = {
        "diagonal 1536x2048 at 264 dpi: 9.7, \"Screen: 9.7 in\"",
        "diagonal 1920x1080 at 96 dpi: 22.9, \"Screen: 22.9 in\"",
        "diagonal 800x600 at 0 dpi: 0.0, \"Screen: size unknown (no dpi)\"",
        "info 3: \"Room: none\"",
        "info 7: \"-\"",
        "info -1: \"-\"",
        "empty lists: rows 0 0, reposition 1 1",
    };
    EXPECT_EQ(TraceTexts(run), expected);
}

TEST_F(ButtonsTest, TheFreeCameraMovesOnUnscaledTimeWithinItsLimits)
{
    const ArenaRun run = Run(&FreeCamera);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Height and scale end exactly on their limits, 25.00 and 0.50, after 240 frames with both
    // keys held.
    const std::vector<std::string> expected = {
        "no enemies: index 0, player kept 1",
        "2 and 8 at time scale 0: pitch -12.5",
        "9 and 0 held: height 25.00, scale 0.50, rig scale 0.50",
    };
    EXPECT_EQ(TraceTexts(run), expected);
}

TEST_F(ButtonsTest, TheModeTwoPanelWithAFilledTopTenRendersToAFrame)
{
    s_FramePath = std::string(NUVRA_GAME_TEST_ROOT) + "/ModeTwoTopTen.png";
    // A picture from an earlier run would satisfy the check at the end, so it is removed first.
    std::remove(s_FramePath.c_str());
    // Started with the bundle's path and a picture size, unlike the runs above, because the
    // scenario captures a frame.
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &TopTenFrame, 960, 540);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(TraceTexts(run), std::vector<std::string>{"rows 10, rank \"You are in the top ten!\""});
    // Opened only to see that the picture was written; what it shows is not compared. A missing
    // file must not be closed, hence the test before fclose.
    FILE* frame = std::fopen(s_FramePath.c_str(), "rb");
    EXPECT_NE(frame, nullptr) << s_FramePath;
    if (frame != nullptr)
        std::fclose(frame);
}

TEST_F(ButtonsTest, TheDeveloperMenuRendersToAFrame)
{
    // Set before the run, like the other picture's path, with a file name of its own so the two do
    // not overwrite each other.
    s_FramePath = std::string(NUVRA_GAME_TEST_ROOT) + "/DeveloperMenu.png";
    std::remove(s_FramePath.c_str());
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &DeveloperMenuFrame, 960, 540);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(TraceTexts(run), std::vector<std::string>{"menu open 1"});
    // This run must also log no error after start-up, which the top-ten picture's test does not
    // ask.
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    FILE* frame = std::fopen(s_FramePath.c_str(), "rb");
    EXPECT_NE(frame, nullptr) << s_FramePath;
    if (frame != nullptr)
        std::fclose(frame);
}
} // namespace Game::Testing
