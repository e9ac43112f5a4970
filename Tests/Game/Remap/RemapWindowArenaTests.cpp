// The control-remapping window in the running arena over the real input
// kit: whole frames of GUI passes (layout, repaint, and the mouse and key
// events fed before them), with the controls each repaint drew checked:
// their texts, which were enabled and which were on.

#include "Tests/Game/Remap/RemapArena.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitCalibration.h"
#include "Kits/Joyline/KitControllers.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"

#include <cstdio>

namespace Game::Testing
{
namespace
{
using Joyline::JoylineKit;
using Joyline::KitPlayer;
using Nuvra::Vorpex::NewString;

// Each test hands a scenario function and its expected trace to ExpectRun. The number that opens
// an expected line is the count of frames stepped by then, so adding or removing a Frame call in a
// scenario shifts the numbers of all later lines.
class RemapWindowArena : public CoreArenaTest
{
protected:
    // The scenario ran to its end, left exactly these trace lines and
    // logged no error.
    static void ExpectRun(GameArena::Scenario scenario, const std::vector<std::string>& expected)
    {
        // The exit code is asserted first: if the scenario did not finish, the helper returns
        // here, and a half-written trace is not compared as well.
        const ArenaRun run = Run(scenario);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(run.m_Trace, expected);
        EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    }
};

// A window on the scene, opened, after one frame.
Remap::ControlRemapWindow* OpenWindow(RemapArena& remap)
{
    Remap::ControlRemapWindow* window = remap.MakeWindow();
    window->Open();
    // Find and Click work on drawn controls, so one frame has to draw the window before a scenario
    // can use them.
    remap.Frame();
    return window;
}

KitPlayer* Player(int32_t index)
{
    return JoylineKit::GetPlayer(index);
}

// The element names of the player's keyboard map in the first category.
std::string Bindings(KitPlayer* player, int32_t type = 0, int32_t controllerId = 0)
{
    // Category 0 is fixed, while type and controller id choose the device: the defaults read the
    // keyboard, and type 2 with a kit joystick id reads that pad. The pairs come in map order, so
    // the untouched keyboard map gives "Move=right Move=left Fire=space". A missing map gives "no
    // map" rather than an empty text, which would mean a map without bindings.
    Joyline::ControllerMap* map = player->get_maps()->GetFirstMapInCategory(type, controllerId, 0);
    if (map == nullptr)
        return "no map";
    std::string text;
    System::ArrayOf<Joyline::ActionElementMap*>* records = map->get_elementMaps();
    for (int32_t i = 0; i < records->GetLength(); ++i)
        text += (text.empty() ? "" : " ") + Utf8((*records)[i]->get_actionName()) + "=" +
                Utf8((*records)[i]->get_elementIdentifierName());
    return text;
}

void Connect(RemapArena& remap, const char* vendor)
{
    // The event is only fed here; the callers step a frame before they look for the pad in the
    // kit. The vendor is also the text the window shows for the pad, so scenarios click it by that
    // name.
    const std::string line =
        std::string(R"({"frame": 0, "event": "controllerConnect", "profile": "extended", "vendor": ")") + vendor + "\"}";
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
        remap.Arena().Feed(event);
}

// The controller number is the feed's own (0 for the first pad connected), not the kit's joystick
// id. A fed value holds over later frames until another one is fed, so a button fed as 1 stays
// pressed.
void Element(RemapArena& remap, int controller, const char* element, double value)
{
    char line[200];
    std::snprintf(line, sizeof(line),
                  R"({"frame": 0, "event": "controllerElement", "controller": %d, "element": "%s", "value": %g})",
                  controller, element, value);
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
        remap.Arena().Feed(event);
}

// --- The window: first picks, sections, toggling --------------------------------------

void FirstPassAndSections(GameArena& arena)
{
    RemapArena remap(arena);
    Remap::ControlRemapWindow* window = remap.MakeWindow();
    remap.Frame();
    Trace("closed %d", window->get_isOpen() ? 0 : 1);
    // One press: every pass of its frame reads it, the window opens once.
    remap.Key("f1", true);
    remap.Frame();
    remap.Key("f1", false);
    Trace("open %d: %s", window->get_isOpen() ? 1 : 0, remap.Describe().c_str());
    // Steps the release of f1 through before the clicks start. Without the release the key would
    // count as held on.
    remap.Frame();
    // The second player owns neither keyboard nor mouse.
    remap.Click("Second");
    remap.Frame();
    remap.Frame();
    Trace("%s", remap.Describe().c_str());
    // Taking the mouse for the second player takes it from the first.
    remap.Click("Use the mouse");
    remap.Frame();
    // Both flags are read from the kit and not from the drawing, so this checks that ownership
    // moved: "0 1" means the first player lost the mouse.
    Trace("mouse %d %d", Player(0)->get_controllers()->get_hasMouse() ? 1 : 0,
          Player(1)->get_controllers()->get_hasMouse() ? 1 : 0);
}

TEST_F(RemapWindowArena, FirstPassPicksThePlayerKeyboardAndCategoryAndTheMouseGoesToOnePlayer)
{
    // Calibrate is disabled with the keyboard picked. For the second player the keyboard stays
    // picked, but he does not own it: all three categories are disabled, none is on, and the
    // Bindings part is not drawn at all.
    ExpectRun(&FirstPassAndSections, {
        "1 closed 1",
        // The keyboard's axis action shows its two halves only; the
        // category without maps is disabled.
        "2 open 1: Players | Player0 on | Second | Joysticks | None on | Mouse | Use the mouse on | Controller | "
        "Keyboard on | Mouse | Calibrate off | Categories | Default on | Window | Extra off | Bindings | Move + | Add | "
        "right | Move - | Add | left | Fire | Add | space | Jump | Add",
        "5 Players | Player0 | Second on | Joysticks | None on | Mouse | Use the mouse | Controller | Keyboard on | "
        "Mouse off | Calibrate off | Categories | Default off | Window off | Extra off",
        "6 mouse 0 1",
    });
}

void WithoutPlayers(GameArena& arena)
{
    RemapArena remap(arena);
    Remap::ControlRemapWindow* window = remap.MakeWindow();
    // The kit is stopped after the window was made and before it opens, so the window's first
    // drawn frame already finds no players.
    JoylineKit::Stop();
    window->Open();
    remap.Frame();
    Trace("%s", remap.Describe().c_str());
}

TEST_F(RemapWindowArena, WithoutPlayersOnlyTheEmptyLabelAndTwoDisabledSectionsAreDrawn)
{
    ExpectRun(&WithoutPlayers, {
        "1 Players | No players | Joysticks off | None off on | Mouse off | Use the mouse off",
    });
}

void ToggleStoresCloseDoesNot(GameArena& arena)
{
    RemapArena remap(arena);
    Remap::ControlRemapWindow* window = remap.MakeWindow();
    // Deletes the first binding of the first player's keyboard map, so "Move=right Move=left
    // Fire=space" becomes "Move=left Fire=space". The two outcomes after a restart, defaults or
    // stored maps, can then be told apart by text.
    const auto dropFirst = [] {
        Joyline::ControllerMap* map = Player(0)->get_maps()->GetFirstMapInCategory(0, 0, 0);
        map->DeleteElementMap((*map->get_elementMaps())[0]->get_id());
    };
    // Closed by Close: the change is not stored.
    window->Open();
    remap.Frame();
    dropFirst();
    window->Close();
    remap.RestartKit();
    // Making a window is what brings stored maps back, so one is needed here: without it the
    // defaults would show even if Close had stored the change.
    remap.MakeWindow();
    Trace("after Close: %s", Bindings(Player(0)).c_str());
    // Closed by the toggle action: every map is stored, and the next
    // start restores it.
    Remap::ControlRemapWindow* second = remap.MakeWindow();
    second->Open();
    remap.Frame();
    dropFirst();
    remap.Key("f1", true);
    remap.Frame();
    remap.Key("f1", false);
    Trace("open %d", second->get_isOpen() ? 1 : 0);
    // The restarted kit is read twice, before and after a window is made. The defaults in the
    // first reading show that the kit itself restores nothing; no frame lies between the two, so
    // the restoring happens while the window is being made.
    remap.RestartKit();
    Trace("defaults: %s", Bindings(Player(0)).c_str());
    remap.MakeWindow();
    Trace("restored: %s", Bindings(Player(0)).c_str());
}

TEST_F(RemapWindowArena, ClosingByTheToggleActionStoresEveryMapAndCloseStoresNothing)
{
    ExpectRun(&ToggleStoresCloseDoesNot, {
        "1 after Close: Move=right Move=left Fire=space",
        "3 open 0",
        "3 defaults: Move=right Move=left Fire=space",
        "3 restored: Move=left Fire=space",
    });
}

void PickedJoystickLeaves(GameArena& arena)
{
    RemapArena remap(arena);
    Remap::ControlRemapWindow* window = remap.MakeWindow();
    Connect(remap, "Arena Pad");
    remap.Frame();
    // The kit's id is kept as a number, because the joystick has left by the time it is compared
    // with the new pad's id.
    const int32_t pad = JoylineKit::get_controllers()->GetJoystickAt(0)->get_id();
    window->Open();
    remap.Frame();
    // Occurrence 0 is the pad's entry in the Joysticks section, which assigns it to the player or
    // takes it away. Occurrence 1 is its entry in the Controller row, which picks it for editing.
    remap.Click("Arena Pad", 1); // the controller row's
    remap.Frame();
    Trace("picked %d %d grid %s", window->get_controllerPick().GetId() == pad ? 1 : 0,
          window->get_controllerPick().GetType(), window->get_currentMap() != nullptr ? "shown" : "none");
    Joyline::ControllerMap* map = window->get_currentMap();
    // The pad's map starts as Move=leftStickX, Fire=buttonA. Deleting entry 1 leaves only the Move
    // binding, so the kept text differs from the defaults and the last check cannot pass on a map
    // that was merely created anew.
    map->DeleteElementMap((*map->get_elementMaps())[1]->get_id());
    const std::string kept = Bindings(Player(0), 2, pad);
    Element(remap, 0, "buttonA", 0); // the device leaves
    for (const Nuvra::ReplayEvent& event :
         Nuvra::ParseReplayText(R"({"frame": 0, "event": "controllerDisconnect", "controller": 0})").m_Events)
        remap.Arena().Feed(event);
    remap.Frame();
    // The open window starts over: the first player, its keyboard.
    Trace("pick %d type %d", window->get_controllerPick().GetId(), window->get_controllerPick().GetType());
    // The leaving joystick's maps were stored as they were: a pad of the
    // same kind gets them back on connection, whatever its new id.
    window->Close();
    // Close stores nothing, as the toggle scenario shows, so maps that come back after this
    // restart must have been stored when the pad left.
    remap.RestartKit();
    remap.MakeWindow();
    Connect(remap, "Arena Pad");
    remap.Frame();
    const int32_t again = JoylineKit::get_controllers()->GetJoystickAt(0)->get_id();
    // Joystick ids keep counting over a kit restart, so the new pad has another id and its maps
    // must have been found by something other than the id.
    Trace("new id %d, maps %s", again != pad ? 1 : 0, Bindings(Player(0), 2, again) == kept ? "restored" : "lost");
}

TEST_F(RemapWindowArena, DisconnectingThePickedJoystickClearsThePickAndStoresItsMaps)
{
    ExpectRun(&PickedJoystickLeaves, {
        "3 picked 1 2 grid shown",
        "4 pick 0 type 0",
        "5 new id 1, maps restored",
    });
}

void NoneToggle(GameArena& arena)
{
    RemapArena remap(arena);
    Remap::ControlRemapWindow* window = remap.MakeWindow();
    Connect(remap, "Arena Pad");
    remap.Frame();
    window->Open();
    remap.Frame();
    // The first player got the pad without any click when it connected, so he starts with one
    // joystick and None is not on.
    Trace("joysticks %d none %d", Player(0)->get_controllers()->get_joystickCount(), remap.Find("None")->m_On ? 1 : 0);
    remap.Click("None");
    remap.Frame();
    Trace("joysticks %d none %d category %d", Player(0)->get_controllers()->get_joystickCount(),
          remap.Find("None")->m_On ? 1 : 0, window->get_selectedCategoryId());
}

TEST_F(RemapWindowArena, TheNoneToggleRemovesEveryJoystickOfThePickedPlayer)
{
    // The category row picks again once the grid lost its map.
    ExpectRun(&NoneToggle, {"2 joysticks 1 none 0", "3 joysticks 0 none 1 category 0"});
}

// --- The dialog and the request queue -------------------------------------------------

std::string Enabled(RemapArena& remap, const char* text, int occurrence = 0)
{
    const DrawnControl* drawn = remap.Find(text, occurrence);
    return drawn == nullptr ? "absent" : drawn->m_Enabled ? "enabled" : "disabled";
}

void AssignWithConfirmation(GameArena& arena)
{
    RemapArena remap(arena);
    Remap::ControlRemapWindow* window = remap.MakeWindow();
    Connect(remap, "Arena Pad");
    Connect(remap, "Other Pad");
    remap.Frame();
    const auto owners = [] {
        Trace("player0 %d second %d", Player(0)->get_controllers()->get_joystickCount(),
              Player(1)->get_controllers()->get_joystickCount());
    };
    // The kit has given one pad to each player. "Other Pad" is with the second, which is what
    // makes the first player's click below need a confirmation.
    owners();
    window->Open();
    remap.Frame();
    // The second player holds the other pad: giving it to the first asks.
    remap.Click("Other Pad");
    remap.Frame();
    Trace("dialog %d: %s", window->get_dialog()->GetDialogType(), Enabled(remap, "Yes").c_str());
    // One default frame, about 0.017 s, has passed since the dialog opened when this click is
    // handled, so Yes is still disabled and the dialog stays. Click itself still returns true.
    remap.Click("Yes"); // still within the first quarter second
    remap.Frame();
    Trace("still open %d", window->get_dialog()->get_isOpen() ? 1 : 0);
    // Together with the frame before, about 0.267 s have passed, just over the quarter second, so
    // Cancel reacts.
    remap.Frame(0.25);
    remap.Click("Cancel");
    remap.Frame();
    owners();
    // The main window stays disabled for a moment after a dialog closes, so that one click does
    // not serve both. The first Add stands for the whole window here; a step of 0.1 s is enough to
    // enable it again.
    Trace("after closing the main window is %s", Enabled(remap, "Add").c_str());
    remap.Frame(0.1);
    Trace("then %s", Enabled(remap, "Add").c_str());
    remap.Click("Other Pad");
    remap.Frame();
    // The dialog is a new one with a wait of its own, so the quarter second has to pass again
    // before Yes can be clicked.
    remap.Frame(0.3);
    remap.Click("Yes");
    remap.Frame();
    remap.Frame();
    owners();
    // A pad nobody holds is added at once.
    Player(0)->get_controllers()->RemoveController(2, JoylineKit::get_controllers()->GetJoystickAt(0)->get_id());
    // Long enough for the main window to react again after the last dialog; the click on the pad
    // would otherwise be lost.
    remap.Frame(0.2);
    remap.Click("Arena Pad");
    remap.Frame();
    Trace("dialog %d", window->get_dialog()->get_isOpen() ? 1 : 0);
    owners();
}

TEST_F(RemapWindowArena, GivingAHeldJoystickAsksFirstAndTheDialogsButtonsWaitAQuarterSecond)
{
    ExpectRun(&AssignWithConfirmation, {
        "1 player0 1 second 1",
        "3 dialog 1: disabled",
        "4 still open 1",
        "6 player0 1 second 1",
        "6 after closing the main window is disabled",
        "7 then enabled",
        "11 player0 2 second 0",
        "13 dialog 0",
        "13 player0 2 second 0",
    });
}

void QueueOrder(GameArena& arena)
{
    RemapArena remap(arena);
    Remap::ControlRemapWindow* window = OpenWindow(remap);
    // Two clicks in one frame: the first one's request opens its dialog in
    // the pass after the click, and the second lands on a main window that
    // no longer reacts.
    remap.Click("Add", 2); // Fire
    remap.Click("Add", 3); // Jump
    remap.Frame();
    Remap::RemapRequestQueue* queue = window->get_requests();
    // The id is copied now, while the request is queued; after the timeout the queue is empty and
    // has no head to ask.
    const int32_t first = queue->Head()->get_id();
    Trace("queued %d, the dialog answers the head %d", queue->get_Count(),
          window->get_dialog()->get_requestId() == first ? 1 : 0);
    // The whole five seconds pass in one step. The request leaves the queue without a binding,
    // which is why the bindings below are still the defaults.
    remap.Frame(5.0); // the listening times out
    remap.Frame();
    Trace("after it queued %d, dialog %d, %s", queue->get_Count(), window->get_dialog()->get_isOpen() ? 1 : 0,
          Bindings(Player(0)).c_str());
    // Ids keep counting across closing and opening.
    window->Close();
    window->Open();
    remap.Frame();
    remap.Click("Add", 2);
    remap.Frame();
    // The difference is traced and not the id itself, since ids go on counting and their absolute
    // value depends on earlier requests. A result of 1 means that closing and opening neither
    // reset the count nor used up an id.
    Trace("after reopening %d", window->get_dialog()->get_requestId() - first);
}

TEST_F(RemapWindowArena, AClickWhileADialogIsUpIsNotTakenAndRequestIdsCountOverTheRun)
{
    ExpectRun(&QueueOrder, {
        "2 queued 1, the dialog answers the head 1",
        "4 after it queued 0, dialog 0, Move=right Move=left Fire=space",
        "6 after reopening 1",
    });
}

void EditAndRemove(GameArena& arena)
{
    RemapArena remap(arena);
    Remap::ControlRemapWindow* window = OpenWindow(remap);
    // Goes through both dialogs in eight frames: the click on the binding opens the edit dialog,
    // Remove brings up the confirmation, and the answer closes it. The 0.1 s step at the start
    // waits out the block left by a previous dialog, and each 0.3 s step waits out the quarter
    // second in which a new dialog's buttons are disabled.
    const auto removeAnswer = [&](const char* answer) {
        remap.Frame(0.1);
        remap.Click("space");
        remap.Frame();
        remap.Frame(0.3);
        remap.Click("Remove");
        remap.Frame();
        remap.Frame();
        Trace("asks again %d", window->get_dialog()->GetDialogType());
        remap.Frame(0.3);
        remap.Click(answer);
        remap.Frame();
        remap.Frame();
        Trace("%s: %s", answer, Bindings(Player(0)).c_str());
    };
    // Cancel has to be tried first: Yes deletes the binding, and then there would be no "space"
    // left to click.
    removeAnswer("Cancel");
    removeAnswer("Yes");
}

TEST_F(RemapWindowArena, RemoveInTheEditDialogAsksAgainAndCancellingKeepsTheBinding)
{
    ExpectRun(&EditAndRemove, {
        "6 asks again 10",
        "9 Cancel: Move=right Move=left Fire=space",
        "14 asks again 10",
        "17 Yes: Move=right Move=left",
    });
}

// --- Listening ------------------------------------------------------------------------

void ListenTimeout(GameArena& arena)
{
    RemapArena remap(arena);
    Remap::ControlRemapWindow* window = OpenWindow(remap);
    remap.Click("Add", 3); // Jump
    remap.Frame();
    remap.Frame();
    Trace("%s", remap.Find("Waiting 5 s") != nullptr ? "5 first" : remap.Describe().c_str());
    // About 4.917 s have passed since the dialog opened (one default frame and this step), still
    // under five. The next step of 0.1 s makes it about 5.017, and the dialog closes.
    remap.Frame(4.9);
    Trace("open %d", window->get_dialog()->get_isOpen() ? 1 : 0);
    remap.Frame(0.1);
    Trace("open %d: %s", window->get_dialog()->get_isOpen() ? 1 : 0, Bindings(Player(0)).c_str());
}

TEST_F(RemapWindowArena, ListeningWithoutInputIsCancelledInTheFirstPassAfterFiveSeconds)
{
    ExpectRun(&ListenTimeout, {
        "3 5 first",
        "4 open 1",
        "5 open 0: Move=right Move=left Fire=space",
    });
}

// Opens the listening dialog of the grid's add button (after the block a
// closing dialog leaves) and lets its own input block run out.
void Listen(RemapArena& remap, int addButton)
{
    // The steps are tied to the dialog's limits: 0.1 s ends the main window's block, and 0.3 s is
    // more than the quarter second in which the dialog ignores input. Those 0.3 s already count
    // towards the five seconds of listening.
    remap.Frame(0.1);
    remap.Click("Add", addButton);
    remap.Frame();
    remap.Frame(0.3);
}

// Looks at the first player-given binding of the named key in the keyboard map of category 0. A
// key that is not bound gives -1, so it cannot be mistaken for 0, a binding without modifiers.
int32_t Flags(KitPlayer* player, const char* element)
{
    Joyline::ControllerMap* map = player->get_maps()->GetFirstMapInCategory(0, 0, 0);
    System::ArrayOf<Joyline::ActionElementMap*>* records = map->get_elementMaps();
    for (int32_t i = 0; i < records->GetLength(); ++i)
        if (Utf8((*records)[i]->get_elementIdentifierName()) == element)
            return (*records)[i]->get_modifierFlags();
    return -1;
}

void KeyboardListening(GameArena& arena)
{
    RemapArena remap(arena);
    Remap::ControlRemapWindow* window = OpenWindow(remap);
    // A press and release within the first quarter second is not taken.
    remap.Click("Add", 3);
    // Fed with the click that opens the dialog, so j is down in the dialog's first frame. It is
    // released before the 0.3 s step is handled, and so no key is down when the dialog begins to
    // take input.
    remap.Key("j", true);
    remap.Frame();
    remap.Key("j", false);
    remap.Frame(0.3);
    remap.Frame();
    Trace("early press: open %d, %s", window->get_dialog()->get_isOpen() ? 1 : 0, Bindings(Player(0)).c_str());
    // AltGr is never an element; the key with it binds alone.
    remap.Key("alt gr", true);
    remap.Frame();
    Trace("alt gr: open %d", window->get_dialog()->get_isOpen() ? 1 : 0);
    remap.Key("k", true);
    remap.Frame();
    remap.Key("k", false);
    remap.Key("alt gr", false);
    remap.Frame();
    // The flags are 0 although AltGr was down when k was pressed: it is not recorded as a modifier
    // either.
    Trace("k: %s flags %d", Bindings(Player(0)).c_str(), Flags(Player(0), "k"));
    // Two modifiers held keep the dialog listening beyond five seconds.
    Listen(remap, 3);
    remap.Key("left shift", true);
    remap.Key("left ctrl", true);
    // Twelve steps of 0.5 s make 6 s, more than the five-second limit, so the dialog is open only
    // because the held modifiers keep the time from running out.
    remap.Frames(12, 0.5);
    Trace("held: open %d %s", window->get_dialog()->get_isOpen() ? 1 : 0,
          remap.Find("Shift + Control") != nullptr ? "shown" : "not shown");
    remap.Key("left shift", false);
    remap.Key("left ctrl", false);
    // The five seconds start over when the modifiers are released: after 4.9 s the dialog is still
    // open, and 0.2 s later, at 5.1 s, it has closed without a binding.
    remap.Frame(4.9);
    Trace("released: open %d", window->get_dialog()->get_isOpen() ? 1 : 0);
    remap.Frame(0.2);
    Trace("then open %d", window->get_dialog()->get_isOpen() ? 1 : 0);
    // One modifier held over a second is the binding itself.
    Listen(remap, 3);
    remap.Key("left shift", true);
    // The clock moves before the key is handled, so the hold begins at the end of this step. It is
    // 0.6 s long after the next step and 1.1 s after the one that follows, and only then is Shift
    // taken as the binding.
    remap.Frame(0.5);
    Trace("shift: %s", remap.Find("Shift") != nullptr ? "shown" : "not shown");
    remap.Frame(0.6);
    Trace("after 0.6 s open %d", window->get_dialog()->get_isOpen() ? 1 : 0);
    remap.Frame(0.5);
    remap.Key("left shift", false);
    remap.Frame();
    // Shift is now the element itself and not a modifier of another key, so the name is "left
    // shift" and the flags are 0.
    Trace("lone shift: %s flags %d", Bindings(Player(0)).c_str(), Flags(Player(0), "left shift"));
    // Of several keys down at once the kit's first (in key-code order) wins.
    Listen(remap, 2);
    // b is fed before a on purpose: that a gets bound shows that the order of feeding does not
    // decide.
    remap.Key("b", true);
    remap.Key("a", true);
    remap.Frame();
    remap.Key("a", false);
    remap.Key("b", false);
    remap.Frame();
    Trace("a and b: %s", Bindings(Player(0)).c_str());
}

TEST_F(RemapWindowArena, ListeningTakesKeysWithTheirModifiersSkipsAltGrAndEarlyPresses)
{
    ExpectRun(&KeyboardListening, {
        "4 early press: open 1, Move=right Move=left Fire=space",
        "5 alt gr: open 1",
        "7 k: Move=right Move=left Fire=space Jump=k flags 0",
        "22 held: open 1 shown",
        "23 released: open 1",
        "24 then open 0",
        "28 shift: shown",
        "29 after 0.6 s open 1",
        "31 lone shift: Move=right Move=left Fire=space Jump=k Jump=left shift flags 0",
        "36 a and b: Move=right Move=left Fire=space Jump=k Jump=left shift Fire=a",
    });
}

void Conflicts(GameArena& arena)
{
    RemapArena remap(arena);
    Remap::ControlRemapWindow* window = OpenWindow(remap);
    // Puts the keys down in one frame and up in the next, then steps once more so that the
    // outcome, a binding or the conflict question, is in place and drawn when the caller looks.
    const auto pressed = [&](std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            remap.Key(key, true);
        remap.Frame();
        for (const char* key : keys)
            remap.Key(key, false);
        remap.Frame();
        remap.Frame();
    };
    Listen(remap, 2); // Fire, with Shift
    pressed({"left shift", "m"});
    // Flag value 1 is Shift here: the binding is listed as plain m, and the modifier is seen only
    // in the flags.
    Trace("fire: %s flags %d", Bindings(Player(0)).c_str(), Flags(Player(0), "m"));
    Listen(remap, 3); // Jump, the same keys
    pressed({"left shift", "m"});
    const DrawnControl* message = remap.Find("Shift + m is bound to another action already.");
    Trace("conflict %s: %s", message != nullptr ? "shown" : remap.Describe().c_str(),
          remap.Find("Replace") && remap.Find("Add", -1) && remap.Find("Cancel") ? "replace add cancel" : "other");
    remap.Frame(0.3);
    // Replace takes Shift + m away from Fire and gives it to Jump. Fire=space stays, because only
    // the binding in conflict is removed.
    remap.Click("Replace");
    remap.Frame();
    remap.Frame();
    Trace("replaced: %s", Bindings(Player(0)).c_str());
    // The window's own key is protected: only add and cancel.
    Listen(remap, 3);
    // f1 belongs to Toggle in the fixed category, so the conflict is found across categories and
    // not only in the map being edited.
    pressed({"f1"});
    // Pressing the window's own toggle key while the dialog listens binds
    // (here: asks) and leaves the window open.
    Trace("protected %s, replace %s", remap.Find("f1 is bound to an action that cannot be changed.") ? "shown" : "not shown",
          remap.Find("Replace") != nullptr ? "offered" : "not offered");
    Trace("open %d", window->get_isOpen() ? 1 : 0);
}

TEST_F(RemapWindowArena, AConflictShowsTheModifiersFirstAndAProtectedOneOffersOnlyAdd)
{
    ExpectRun(&Conflicts, {
        "7 fire: Move=right Move=left Fire=space Fire=m flags 1",
        "13 conflict shown: replace add cancel",
        "16 replaced: Move=right Move=left Fire=space Jump=m",
        "22 protected shown, replace not offered",
        "22 open 1",
    });
}

// Reads a pad's map, so the type is 2 and the id is the kit's. The range is 0 for a full axis and
// the pole is the side of the action that the element drives; a name that is not bound is reported
// as such instead of giving numbers.
std::string Range(KitPlayer* player, int32_t pad, const char* element)
{
    Joyline::ControllerMap* map = player->get_maps()->GetFirstMapInCategory(2, pad, 0);
    System::ArrayOf<Joyline::ActionElementMap*>* records = map->get_elementMaps();
    for (int32_t i = 0; i < records->GetLength(); ++i)
        if (Utf8((*records)[i]->get_elementIdentifierName()) == element)
            return Utf8((*records)[i]->get_actionName()) + " range " + std::to_string((*records)[i]->get_axisRange()) +
                   " pole " + std::to_string((*records)[i]->get_axisContribution());
    return std::string(element) + " unbound";
}

void AxisRanges(GameArena& arena)
{
    RemapArena remap(arena);
    Remap::ControlRemapWindow* window = remap.MakeWindow();
    Connect(remap, "Arena Pad");
    remap.Frame();
    const int32_t pad = JoylineKit::get_controllers()->GetJoystickAt(0)->get_id();
    window->Open();
    remap.Frame();
    remap.Click("Arena Pad", 1);
    remap.Frame();
    remap.Frame();
    // Listens on one Add button, moves the element and lets it go again. The value is fed back to
    // 0 because it would otherwise hold, and the next dialog would find this element still moved.
    const auto move = [&](int addButton, const char* element, double value) {
        Listen(remap, addButton);
        Element(remap, 0, element, value);
        remap.Frame();
        Element(remap, 0, element, 0.0);
        remap.Frame();
        remap.Frame();
    };
    // A pad also has a row for the whole axis, so the Add buttons shift by one against the
    // keyboard: 0 is Move, 1 is Move +, 2 is Move - and 3 is Fire.
    move(0, "rightStickX", -1.0); // Move, the whole axis
    move(1, "rightStickY", -1.0); // Move, its positive half
    move(3, "buttonB", 1.0);      // Fire (the kit keeps no range for a button)
    Trace("%s; %s; %s", Range(Player(0), pad, "rightStickX").c_str(), Range(Player(0), pad, "rightStickY").c_str(),
          Range(Player(0), pad, "buttonB").c_str());
}

TEST_F(RemapWindowArena, AnAxisGetsTheFullRangeOnAWholeAxisRowAndItsDirectionOnAHalf)
{
    // Both sticks are pushed to -1. On the whole-axis row the direction is dropped and the range
    // is 0; on the Move + row it is kept as range 2, while pole 0 says that this negative push
    // drives the action's positive side.
    ExpectRun(&AxisRanges, {
        "22 Move range 0 pole 0; Move range 2 pole 0; Fire range 0 pole 0",
    });
}

// --- Identification and calibration ---------------------------------------------------

void Identification(GameArena& arena)
{
    RemapArena remap(arena);
    Remap::ControlRemapWindow* alone = remap.MakeWindow();
    // With no joystick there is nothing to ask about, so the call must leave the window closed. It
    // is traced before any frame has run.
    alone->IdentifyAllJoysticks();
    Trace("without joysticks open %d", alone->get_isOpen() ? 1 : 0);
    Connect(remap, "Twin Pad");
    // Two pads with the same vendor cannot be told apart by name, and the kit then reports that
    // identification is needed.
    Connect(remap, "Twin Pad");
    remap.Frame();
    Trace("needed %d", JoylineKit::get_identificationNeeded() ? 1 : 0);
    Remap::ControlRemapWindow* window = remap.MakeWindow();
    remap.Frame();
    // The window opened by itself, with one request for each pad. Skip is enabled in the dialog's
    // first frame, unlike the buttons of the confirmation dialog, which wait a quarter second.
    Trace("open %d queued %d: %s", window->get_isOpen() ? 1 : 0, window->get_requests()->get_Count(),
          Enabled(remap, "Skip").c_str());
    remap.Click("Skip");
    remap.Frame();
    remap.Frame();
    Trace("skipped: queued %d", window->get_requests()->get_Count());
    // The button is not released again, so it is still down when the first second is over and
    // counts then, without a second press.
    Element(remap, 1, "buttonA", 1.0);
    remap.Frame(0.5);
    Trace("early press identified %d", JoylineKit::get_controllers()->GetJoystickAt(1)->get_isIdentified() ? 1 : 0);
    // The two steps make 1.1 s since the press was fed, past the one-second limit; after the 0.5 s
    // step alone it was not yet reached.
    remap.Frame(0.6);
    remap.Frame();
    Trace("after a second identified %d queued %d open %d",
          JoylineKit::get_controllers()->GetJoystickAt(1)->get_isIdentified() ? 1 : 0,
          window->get_requests()->get_Count(), window->get_isOpen() ? 1 : 0);
}

TEST_F(RemapWindowArena, IdentificationSkipsAtOnceAndTakesAPressOnlyAfterTheFirstSecond)
{
    ExpectRun(&Identification, {
        "0 without joysticks open 0",
        "1 needed 1",
        "2 open 1 queued 2: enabled",
        "4 skipped: queued 1",
        "5 early press identified 0",
        "7 after a second identified 1 queued 0 open 1",
    });
}

void Calibration(GameArena& arena)
{
    RemapArena remap(arena);
    Remap::ControlRemapWindow* window = remap.MakeWindow();
    Connect(remap, "Arena Pad");
    remap.Frame();
    Joyline::JoystickController* pad = JoylineKit::get_controllers()->GetJoystickAt(0);
    window->Open();
    remap.Frame();
    remap.Click("Arena Pad", 1);
    remap.Frame();
    remap.Frame();
    remap.Click("Calibrate Arena Pad");
    remap.Frame();
    remap.Frame(0.3);
    Trace("no axis: %s raw %s", remap.Find("Pick an axis to calibrate.") ? "pick text" : "none",
          remap.Find("Raw: 0.00") ? "shown" : "absent");
    // The bindings grid behind the dialog also shows "leftStickX". The dialog is drawn after it,
    // so the last occurrence is the dialog's axis button.
    remap.Click("leftStickX", -1);
    remap.Frame();
    Element(remap, 0, "leftStickX", 0.4);
    remap.Frame();
    remap.Click("Record the range");
    remap.Frame();
    // The axis is read from the pad's own calibration map, so the values traced below show that
    // recording changes the live calibration while the dialog is still open.
    Joyline::CalibrationAxis* axis = pad->get_calibrationMap()->GetAxis(pad->GetCalibrationIndex(0));
    // Recording starts from an empty range at 0 and takes in the current value, so a stick resting
    // at 0.4 gives 0.00 to 0.40. At -0.6 only the minimum moves, and the maximum keeps the 0.40
    // seen before.
    Trace("recording: min %.2f max %.2f", axis->get_min(), axis->get_max());
    Element(remap, 0, "leftStickX", -0.6);
    remap.Frame();
    Trace("widened: min %.2f max %.2f", axis->get_min(), axis->get_max());
    // While recording, only its own button stays enabled. The axis name and Invert are looked up
    // by last occurrence, so that the dialog's controls are meant and not equal texts drawn before
    // them.
    Trace("axes %s zero %s dead zone %s invert %s reset %s done %s recording %s", Enabled(remap, "leftStickX", -1).c_str(),
          Enabled(remap, "Set zero").c_str(), Enabled(remap, "Set dead zone").c_str(), Enabled(remap, "Invert", -1).c_str(),
          Enabled(remap, "Reset").c_str(), Enabled(remap, "Done").c_str(), Enabled(remap, "Record the range").c_str());
}

TEST_F(RemapWindowArena, RecordingResetsTheRangeWidensItEachPassAndDisablesTheOtherControls)
{
    ExpectRun(&Calibration, {
        "6 no axis: pick text raw absent",
        "9 recording: min 0.00 max 0.40",
        "10 widened: min -0.60 max 0.40",
        "10 axes disabled zero disabled dead zone disabled invert disabled reset disabled done disabled recording enabled",
    });
}

// --- Storage ----------------------------------------------------------------------------

// Every map text of every player, in the kit's order.
std::string AllMaps()
{
    std::string text;
    // The texts are joined in order, so a comparison of two results notices a map that was added,
    // lost or moved as well as one that changed.
    for (int32_t p = 0; p < JoylineKit::get_playerCount(); ++p)
    {
        System::ArrayOf<Joyline::ControllerMap*>* maps = Player(p)->get_maps()->get_maps();
        for (int32_t m = 0; m < maps->GetLength(); ++m)
            text += Utf8((*maps)[m]->ToText()) + "\n";
    }
    return text;
}

// The tests' data with the second player under another id.
std::string RenamedPlayerData()
{
    std::string text = kRemapKitData;
    const std::string player = "player 1 Second";
    // The player's line must stand in the data exactly as searched for: if it is not found,
    // replace throws std::out_of_range. The name stays the same, so whatever is restored for
    // player 7 was found by name.
    return text.replace(text.find(player), player.size(), "player 7 Second");
}

void Storage(GameArena& arena)
{
    RemapArena remap(arena);
    Connect(remap, "Arena Pad");
    remap.Frame();
    // Taken before a window exists, so it shows the kit's defaults, against which the restoring
    // with nothing stored is compared.
    const std::string before = AllMaps();
    Remap::ControlRemapWindow* window = remap.MakeWindow();
    Trace("nothing stored: maps %s", AllMaps() == before ? "unchanged" : "changed");
    // One keyboard binding gone, the pad's calibration and the second
    // player's behaviour changed; then stored by the toggle action.
    Joyline::ControllerMap* keys = Player(0)->get_maps()->GetFirstMapInCategory(0, 0, 0);
    // Entry 2 is Fire=space, so the stored keyboard map reads "Move=right Move=left".
    keys->DeleteElementMap((*keys->get_elementMaps())[2]->get_id());
    Joyline::JoystickController* pad = JoylineKit::get_controllers()->GetJoystickAt(0);
    // Copied out now, because the pad variable is pointed at another joystick after the restart.
    const int32_t padId = pad->get_id();
    pad->get_calibrationMap()->GetAxis(pad->GetCalibrationIndex(0))->set_zero(0.25f);
    (*JoylineKit::GetInputBehaviors(1))[0]->set_joystickSensitivity(2.0f);
    window->Open();
    remap.Frame();
    remap.Key("f1", true);
    remap.Frame();
    remap.Key("f1", false);
    // Started again without the pad, the second player under another id.
    for (const Nuvra::ReplayEvent& event :
         Nuvra::ParseReplayText(R"({"frame": 0, "event": "controllerDisconnect", "controller": 0})").m_Events)
        remap.Arena().Feed(event);
    remap.Frame();
    remap.RestartKit(RenamedPlayerData().c_str());
    remap.MakeWindow();
    // Counts the first player's keyboard maps over all categories. Two are expected, the restored
    // one of category 0 and the fixed Toggle map, so a restore that cleared everything first would
    // give 1.
    System::ArrayOf<Joyline::ControllerMap*>* maps = Player(0)->get_maps()->get_maps();
    int32_t keyboardMaps = 0;
    for (int32_t m = 0; m < maps->GetLength(); ++m)
        keyboardMaps += (*maps)[m]->get_controllerType() == 0;
    // The changed sensitivity of 2.0 is found under id 7, while the first player keeps 1.0: the
    // behaviour was stored for one player and not for all.
    Trace("keyboard: %s; keyboard maps %d; second's sensitivity %.1f, first's %.1f", Bindings(Player(0)).c_str(),
          keyboardMaps, (*JoylineKit::GetInputBehaviors(7))[0]->get_joystickSensitivity(),
          (*JoylineKit::GetInputBehaviors(0))[0]->get_joystickSensitivity());
    // A pad of the same kind, under a new kit id, gets the stored calibration.
    Connect(remap, "Arena Pad");
    remap.Frame();
    // Fetched again, since this is the pad of the restarted kit and not the one that was
    // calibrated. A zero of 0.25 can therefore come only from storage.
    pad = JoylineKit::get_controllers()->GetJoystickAt(0);
    Trace("pad id new %d, zero %.2f, maps %s", pad->get_id() != padId ? 1 : 0,
          pad->get_calibrationMap()->GetAxis(pad->GetCalibrationIndex(0))->get_zero(),
          Bindings(Player(0), 2, pad->get_id()).c_str());
}

TEST_F(RemapWindowArena, StoredMapsReplaceOnlyWhatWasStoredUnderKeysOfNamesAndHardware)
{
    ExpectRun(&Storage, {
        "1 nothing stored: maps unchanged",
        // The fixed category's keyboard map stays beside the stored one.
        "4 keyboard: Move=right Move=left; keyboard maps 2; second's sensitivity 2.0, first's 1.0",
        "5 pad id new 1, zero 0.25, maps Move=leftStickX Fire=buttonA",
    });
}
} // namespace
} // namespace Game::Testing
