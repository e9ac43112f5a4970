// What the remapping window draws in each GUI pass: the prompt while it is
// closed, and the main window with its six sections and the binding grid
// while it is open. Drawing edits the kit directly only for the mouse flag,
// the none toggle's joystick removal, the invert flag and the picks; every
// other change is queued.

#include "Game/Player/Remap/ControlRemapWindow.h"

#include "Game/Player/Remap/RemapKitAdapter.h"
#include "Game/Player/Remap/RemapLayout.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitCalibration.h"
#include "Kits/Joyline/KitControllers.h"
#include "Kits/Joyline/KitPlayer.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/Platform/Screen.h"

namespace Game::Remap
{
namespace
{
using NuvraEngine::GUI;
using NuvraEngine::GUILayout;
using NuvraEngine::GUILayoutHints;

// The one style name every toggle of the window but the invert toggle uses.
constexpr const char* kToggleStyleName = "toggle";


// Picks the text to show: the descriptive name when there is one, otherwise the plain name.
System::String* Either(System::String* preferred, System::String* fallback)
{
    return IsEmptyText(preferred) ? fallback : preferred;
}

// Players are compared by id, not by pointer. Null equals nothing, not even another null, so no
// toggle is lit while no player is selected.
bool SamePlayer(Joyline::KitPlayer* a, Joyline::KitPlayer* b)
{
    return a != nullptr && b != nullptr && a->get_id() == b->get_id();
}

// The rows of the binding grid.
enum RowKind : int32_t
{
    // Has no case of its own in Qualifies: the default branch accepts any record of the action.
    kButtonRow,
    kWholeAxisRow,
    kPositiveRow,
    kNegativeRow,
};

// Decides in which row a record of the map appears. A split axis with negative contribution fails
// the whole-axis test and the positive test and shows only in the "-" row; a whole axis never
// shows in either half row.
bool Qualifies(Joyline::ActionElementMap* record, int32_t actionId, int32_t rowKind)
{
    if (record->get_actionId() != actionId)
        return false;
    switch (rowKind)
    {
    case kWholeAxisRow:
        // Both tests are needed: a button element bound to an axis action counts as a half,
        // whatever its axis kind says.
        return record->get_elementType() != kButtonElement && record->get_axisType() != kSplitAxis;
    case kPositiveRow:
        return record->get_axisContribution() == kPositivePole && record->get_axisType() != kWholeAxis;
    case kNegativeRow:
        return record->get_axisContribution() == kNegativePole && record->get_axisType() != kWholeAxis;
    default:
        return true;
    }
}
} // namespace

// Stands outside the unnamed namespace, so other source files can link to it.
NuvraEngine::GUILayoutHints* NoExpandWidth()
{
    return GUILayout::Options({GUILayout::ExpandWidth(false)});
}

// Sections that disable the GUI keep the earlier state and hand it back here instead of setting it
// themselves. With kept true and a request queued in this pass the result is still false, so a
// second control can't queue another on top.
void ControlRemapWindow::RestoreEnabled(bool kept) const
{
    // A pass that queued a request stays disabled to its end, whatever a
    // section remembered.
    const bool wanted = kept && !queuedThisPass;
    if (GUI::get_enabled() != wanted)
        GUI::set_enabled(wanted);
}

// Must have run before DrawClosedPrompt, which uses the centred box style. The styles are built
// once from the skin in effect at that time, and a later skin change doesn't reach them.
void ControlRemapWindow::SetUpStyles()
{
    if (stylesReady)
        return;
    NuvraEngine::GUISkin* skin = GUI::get_skin();
    // The window makes its own style objects, so word wrap and alignment are set on these and not
    // on the skin's label and box.
    wrapLabelStyle = NuvraEngine::GUIStyle::New(skin->get_label());
    wrapLabelStyle->set_wordWrap(true);
    centeredBoxStyle = NuvraEngine::GUIStyle::New(skin->get_box());
    centeredBoxStyle->set_alignment(NuvraEngine::TextAnchor::MiddleCenter);
    stylesReady = true;
}

// Looked up again at each call, so the toggles follow the current skin. A skin without the named
// style falls back to its standard toggle.
NuvraEngine::GUIStyle* ControlRemapWindow::ToggleStyle() const
{
    NuvraEngine::GUISkin* skin = GUI::get_skin();
    NuvraEngine::GUIStyle* named = skin->FindStyle(Text(kToggleStyleName));
    return named != nullptr ? named : skin->get_toggle();
}

void ControlRemapWindow::DrawClosedPrompt()
{
    Joyline::KitPlayer* player = RemapKitAdapter::SystemPlayer();
    // Three things can leave this null: no system player, no toggle action name, or no element
    // bound to that action. Each leads to the general text, so the prompt never names a key that
    // does nothing.
    Joyline::ActionElementMap* record =
        player != nullptr && !IsEmptyText(toggleActionName)
            ? player->get_maps()->GetFirstElementMapWithAction(toggleActionName, true)
            : nullptr;
    // With an element named F1 this reads "Press F1 to remap the controls".
    System::String* text = record != nullptr
                               ? JoinText({Text("Press "), record->get_elementIdentifierName(),
                                           Text(" to remap the controls")})
                               : Text("The controls can be remapped");
    GUILayout::BeginArea(CenteredRect(300.0f, 50.0f));
    GUILayout::Box(NuvraEngine::GUIContent::Temporary(text), centeredBoxStyle,
                   GUILayout::Options({GUILayout::ExpandHeight(true), GUILayout::ExpandWidth(true)}));
    GUILayout::EndArea();
}

// The order of the rows carries data: the player row settles selectedPlayer, the controller row
// settles controllerPick, the category row settles currentMap, and the grid reads all three.
// Moving a row up would make it work with the previous pass's picks.
void ControlRemapWindow::DrawMainWindow()
{
    // Sets the state the whole pass starts from; the sections below keep it and restore it around
    // their own changes.
    if (GUI::get_enabled() != mainInteractive)
        GUI::set_enabled(mainInteractive);
    const float width = static_cast<float>(NuvraEngine::Screen::get_width());
    const float height = static_cast<float>(NuvraEngine::Screen::get_height());
    // Centres an area of nine tenths of the screen. At 1920 by 1080 it is 1728 by 972, placed at
    // 96, 54.
    GUILayout::BeginArea(
        NuvraEngine::Rect((width - width * 0.9f) * 0.5f, (height - height * 0.9f) * 0.5f, width * 0.9f, height * 0.9f));
    DrawPlayerRow();
    DrawJoystickRow();
    DrawMouseRow();
    // The three rows inside use selectedPlayer without a null check, so this test has to stay
    // around them.
    if (selectedPlayer != nullptr)
    {
        DrawControllerRow();
        DrawCalibrateButton();
        if (controllerPick.HasPick())
            DrawCategoryRow();
    }
    // The returned position is kept in the member and passed in again next pass; without that the
    // grid would jump back to where it started.
    mainScroll = GUILayout::BeginScrollArea(mainScroll, nullptr);
    DrawBindingGrid();
    GUILayout::EndScrollArea();
    GUILayout::EndArea();
}

void ControlRemapWindow::DrawPlayerRow()
{
    GUILayout::Space(15.0f);
    GUILayout::Label(Text("Players"), nullptr);
    const int32_t count = RemapKitAdapter::PlayerCount();
    if (count == 0)
    {
        // A kit that is not ready has no players either: nothing stays picked.
        selectedPlayer = nullptr;
        // Returns before BeginHorizontal, so no group is left open.
        GUILayout::Label(Text("No players"), nullptr);
        return;
    }
    GUILayout::BeginHorizontal(nullptr);
    for (int32_t index = 0; index < count; ++index)
    {
        Joyline::KitPlayer* player = RemapKitAdapter::PlayerAt(index);
        if (player == nullptr)
            continue;
        // The first player found becomes the default, and its toggle is already lit in this same
        // pass because the comparison comes after.
        if (selectedPlayer == nullptr)
            selectedPlayer = player;
        const bool on = SamePlayer(player, selectedPlayer);
        const bool now = GUILayout::Toggle(on, RemapKitAdapter::PlayerLabel(player), ToggleStyle(), NoExpandWidth());
        // Works as a radio group: clicking the lit player gives now false and is ignored, so a
        // player always stays selected.
        if (now && !on)
        {
            // The category row picks again once the controller is picked.
            selectedPlayer = player;
            controllerPick.Clear();
            // Below zero means no category. DrawCategoryRow tests for that and picks the first
            // category with a map.
            selectedCategoryId = -1;
        }
    }
    GUILayout::EndHorizontal();
}

void ControlRemapWindow::DrawJoystickRow()
{
    // Kept before the row is disabled for a missing player, so that the rows after it get the
    // earlier state back.
    const bool kept = GUI::get_enabled();
    if (selectedPlayer == nullptr)
        GUI::set_enabled(false);
    GUILayout::Space(15.0f);
    GUILayout::Label(Text("Joysticks"), nullptr);
    GUILayout::BeginHorizontal(nullptr);
    // Derived from the kit in each pass and not stored, so the toggle lights up by itself once the
    // player's last joystick is gone.
    const bool none = selectedPlayer == nullptr || !selectedPlayer->get_controllers()->get_hasJoysticks();
    if (GUILayout::Toggle(none, Text("None"), ToggleStyle(), NoExpandWidth()) != none && selectedPlayer != nullptr)
    {
        selectedPlayer->get_controllers()->RemoveControllersOfType(kJoystick);
        // The map picked so far may belong to a joystick just removed, so the pick must not
        // outlive the removal.
        ClearMapPick();
    }
    Joyline::ControllerManager* controllers = RemapKitAdapter::Controllers();
    if (selectedPlayer != nullptr && controllers != nullptr)
    {
        // Lists the joysticks known to the kit, not just the player's own, since an unassigned one
        // must be offered here.
        System::ArrayOf<Joyline::JoystickController*>* joysticks = controllers->get_joysticks();
        for (int32_t i = 0; joysticks != nullptr && i < joysticks->GetLength(); ++i)
        {
            Joyline::JoystickController* joystick = (*joysticks)[i];
            const bool owned = selectedPlayer->get_controllers()->ContainsController(kJoystick, joystick->get_id());
            const bool now = GUILayout::Toggle(owned, joystick->get_name(), ToggleStyle(), NoExpandWidth());
            // The click only queues a request with ids and the wanted state. Ownership is read
            // from the kit, so the toggle shows the old state until the request has been carried
            // out.
            if (now != owned)
                EnqueueRequest(JoystickAssignRequest::Make(selectedPlayer->get_id(), joystick->get_id(), now));
        }
    }
    GUILayout::EndHorizontal();
    RestoreEnabled(kept);
}

void ControlRemapWindow::DrawMouseRow()
{
    const bool kept = GUI::get_enabled();
    if (selectedPlayer == nullptr)
        GUI::set_enabled(false);
    GUILayout::Space(15.0f);
    GUILayout::Label(Text("Mouse"), nullptr);
    GUILayout::BeginHorizontal(nullptr);
    // Without a player this is false, and the null test further down keeps a click from reaching
    // the missing player.
    const bool has = selectedPlayer != nullptr && selectedPlayer->get_controllers()->get_hasMouse();
    const bool now = GUILayout::Toggle(has, Text("Use the mouse"), ToggleStyle(), NoExpandWidth());
    if (now != has && selectedPlayer != nullptr)
    {
        if (now)
        {
            // One player holds the mouse: every other one lets it go.
            for (int32_t index = 0; index < RemapKitAdapter::PlayerCount(); ++index)
            {
                Joyline::KitPlayer* other = RemapKitAdapter::PlayerAt(index);
                if (other != nullptr && !SamePlayer(other, selectedPlayer))
                    other->get_controllers()->set_hasMouse(false);
            }
            // The system player is released by a call of its own, so the rule of one holder
            // doesn't depend on the loop above covering it.
            if (Joyline::KitPlayer* system = Joyline::JoylineKit::get_systemPlayer())
                system->get_controllers()->set_hasMouse(false);
        }
        // Comes after the releases, so the selected player ends up with the mouse even if it is
        // the system player just told to let go. Switching off skips the releases and touches only
        // this player.
        selectedPlayer->get_controllers()->set_hasMouse(now);
    }
    GUILayout::EndHorizontal();
    RestoreEnabled(kept);
}

// Every change of controller should go through here: the current map belongs to the controller
// picked before, and keeping it would let the grid edit the wrong one.
void ControlRemapWindow::PickController(int32_t id, int32_t type)
{
    controllerPick.Set(id, type);
    ClearMapPick();
}

void ControlRemapWindow::DrawControllerRow()
{
    // Runs on the first pass and after a change of player, which clears the pick. The keyboard is
    // the default because it needs no check that the player holds it.
    if (!controllerPick.HasPick())
        PickController(0, kKeyboard);
    GUILayout::Space(15.0f);
    GUILayout::Label(Text("Controller"), nullptr);
    GUILayout::BeginHorizontal(nullptr);
    // Read once before the toggles, so each of them is compared with the pick as it stood when the
    // row began, even if an earlier toggle has just changed it.
    const int32_t type = controllerPick.GetType();
    const bool keyboard = type == kKeyboard;
    if (GUILayout::Toggle(keyboard, Text("Keyboard"), ToggleStyle(), NoExpandWidth()) != keyboard)
        PickController(0, kKeyboard);
    const bool kept = GUI::get_enabled();
    // The mouse can be picked only by the player holding it. The state is restored right after
    // this toggle, so the joysticks that follow are not disabled with it.
    if (!selectedPlayer->get_controllers()->get_hasMouse())
        GUI::set_enabled(false);
    const bool mouse = type == kMouse;
    if (GUILayout::Toggle(mouse, Text("Mouse"), ToggleStyle(), NoExpandWidth()) != mouse)
        PickController(0, kMouse);
    RestoreEnabled(kept);
    System::ArrayOf<Joyline::JoystickController*>* joysticks = selectedPlayer->get_controllers()->get_joysticks();
    for (int32_t i = 0; joysticks != nullptr && i < joysticks->GetLength(); ++i)
    {
        Joyline::JoystickController* joystick = (*joysticks)[i];
        // The type must be compared along with the id: the keyboard and mouse are picked with id
        // 0, and a joystick whose id is 0 would otherwise light up with them.
        const bool on = type == kJoystick && controllerPick.GetId() == joystick->get_id();
        if (GUILayout::Toggle(on, joystick->get_name(), ToggleStyle(), NoExpandWidth()) != on)
            PickController(joystick->get_id(), kJoystick);
    }
    GUILayout::EndHorizontal();
}

void ControlRemapWindow::DrawCalibrateButton()
{
    GUILayout::Space(10.0f);
    GUILayout::BeginHorizontal(nullptr);
    // Looked up anew in each pass from the picked id, so no joystick pointer is held between
    // passes. A null result, for a keyboard or mouse pick too, leads to the disabled button.
    Joyline::JoystickController* joystick =
        controllerPick.HasPick() && controllerPick.GetType() == kJoystick
            ? RemapKitAdapter::PlayerJoystick(selectedPlayer, controllerPick.GetId())
            : nullptr;
    if (joystick != nullptr)
    {
        if (GUILayout::Button(JoinText({Text("Calibrate "), joystick->get_name()}), NoExpandWidth()))
        {
            // A joystick without a calibration map keeps its button, but a click on it queues
            // nothing.
            if (Joyline::CalibrationMap* calibration = joystick->get_calibrationMap())
                EnqueueRequest(AxisCalibrationRequest::Make(selectedPlayer, joystick, calibration));
        }
    }
    else
    {
        const bool kept = GUI::get_enabled();
        GUI::set_enabled(false);
        // Drawn only to hold the place in the layout; its result is ignored.
        GUILayout::Button(Text("Calibrate"), NoExpandWidth());
        RestoreEnabled(kept);
    }
    GUILayout::EndHorizontal();
}

void ControlRemapWindow::DrawCategoryRow()
{
    GUILayout::Space(15.0f);
    GUILayout::Label(Text("Categories"), nullptr);
    GUILayout::BeginHorizontal(nullptr);
    const int32_t type = controllerPick.GetType();
    for (int32_t index = 0; index < RemapKitAdapter::CategoryCount(); ++index)
    {
        Joyline::MapCategory* category = RemapKitAdapter::CategoryAt(index);
        const bool kept = GUI::get_enabled();
        // Asks by controller type alone, while the pick below also uses the controller id. The map
        // picked can therefore still be null, which DrawBindingGrid checks.
        const bool hasMap = selectedPlayer->get_maps()->HasMapInCategory(type, category->get_id());
        if (!hasMap)
            GUI::set_enabled(false);
        // Sets the category and its map together, so that the lit toggle and the grid below always
        // refer to the same category.
        const auto pick = [&] {
            selectedCategoryId = category->get_id();
            currentMap = selectedPlayer->get_maps()->GetFirstMapInCategory(type, controllerPick.GetId(),
                                                                           category->get_id());
        };
        // Picks the first category that has a map. With ids 0, 1 and 2 and maps only in 1 and 2,
        // category 0 is disabled, 1 is picked, and 2 is passed over because the id is no longer
        // negative.
        if (selectedCategoryId < 0 && hasMap)
            pick();
        // Compared after the automatic pick, so the category just chosen is lit at once.
        const bool on = category->get_id() == selectedCategoryId;
        const bool now = GUILayout::Toggle(on, Either(category->get_descriptiveName(), category->get_name()),
                                           ToggleStyle(), NoExpandWidth());
        if (now && !on)
            pick();
        RestoreEnabled(kept);
    }
    GUILayout::EndHorizontal();
}

void ControlRemapWindow::DrawBindingGrid()
{
    // The rows below use the player and the map unchecked, so this is their guard.
    if (selectedPlayer == nullptr || selectedCategoryId < 0 || currentMap == nullptr)
        return;
    const bool kept = GUI::get_enabled();
    GUILayout::Space(15.0f);
    GUILayout::Label(Text("Bindings"), nullptr);
    Joyline::MapCategory* category = Joyline::JoylineKit::GetMapCategory(selectedCategoryId);
    // Map categories and action categories are separate lists joined by name. A map category
    // without an action category of the same name gives a negative id and a grid with no rows.
    const int32_t actionCategory =
        category != nullptr ? Joyline::JoylineKit::GetActionCategoryId(category->get_name()) : -1;
    System::ArrayOf<Joyline::KitAction*>* actions =
        actionCategory >= 0 ? Joyline::JoylineKit::GetActionsInCategory(actionCategory) : nullptr;
    for (int32_t i = 0; actions != nullptr && i < actions->GetLength(); ++i)
        DrawActionRows((*actions)[i]);
    // Matters when a button in the rows has queued a request: the GUI then stays disabled instead
    // of returning to the kept state.
    RestoreEnabled(kept);
}

// Turns one action into its rows. An axis action "Move" gives "Move", "Move +" and "Move -" on a
// joystick or mouse and only the last two on the keyboard; a button action gives one row, and any
// other type gives none.
void ControlRemapWindow::DrawActionRows(Joyline::KitAction* action)
{
    System::String* label = Either(action->get_descriptiveName(), action->get_name());
    if (action->get_type() == kButtonAction)
    {
        DrawGridRow(action, label, kPositivePole, true, kButtonRow);
        return;
    }
    if (action->get_type() != kAxisAction)
        return;
    // Keys are halves of an axis: the keyboard shows no whole-axis row.
    if (controllerPick.GetType() != kKeyboard)
        DrawGridRow(action, label, kPositivePole, true, kWholeAxisRow);
    // The pole and the false for wholeAxis travel with the row into its requests, so a binding
    // added here is made for this half of the axis.
    DrawGridRow(action, JoinText({label, Text(" +")}), kPositivePole, false, kPositiveRow);
    DrawGridRow(action, JoinText({label, Text(" -")}), kNegativePole, false, kNegativeRow);
}

// Draws the label, the add button and then one button for each matching record, so an action bound
// to three elements shows three. Needs a current map, which DrawBindingGrid has checked.
void ControlRemapWindow::DrawGridRow(Joyline::KitAction* action, System::String* label, int32_t pole, bool wholeAxis,
                                     int32_t rowKind)
{
    GUILayout::BeginHorizontal(nullptr);
    // The fixed width lines up the add buttons of all rows, whatever the length of the names.
    GUILayout::Label(label, GUILayout::Options({GUILayout::Width(150.0f)}));
    DrawAddButton(action, pole, wholeAxis);
    System::ArrayOf<Joyline::ActionElementMap*>* records = currentMap->get_elementMaps();
    for (int32_t i = 0; records != nullptr && i < records->GetLength(); ++i)
    {
        Joyline::ActionElementMap* record = (*records)[i];
        if (!Qualifies(record, action->get_id(), rowKind))
            continue;
        DrawElementButton(action, record, pole, wholeAxis);
        // The toggle is offered for whole axes only; in a half row the pole already gives the
        // direction.
        if (rowKind == kWholeAxisRow)
            DrawInvertToggle(record);
    }
    GUILayout::EndHorizontal();
}

void ControlRemapWindow::DrawAddButton(Joyline::KitAction* action, int32_t pole, bool wholeAxis)
{
    // The -1 stands where DrawElementButton passes a record id, as there is no record yet, and the
    // new binding is asked for without inversion.
    if (GUILayout::Button(Text("Add"), NoExpandWidth()))
        EnqueueRequest(ElementBindRequest::Make(selectedPlayer->get_id(), controllerPick.GetId(),
                                                controllerPick.GetType(), currentMap, kAdd, -1, action->get_id(),
                                                pole, action->get_type(), wholeAxis, false));
    GUILayout::Space(10.0f);
}

void ControlRemapWindow::DrawElementButton(Joyline::KitAction* action, Joyline::ActionElementMap* record,
                                           int32_t pole, bool wholeAxis)
{
    // The minimum width keeps the button of a one-letter key wide enough to hit. The click sends
    // the record's id and its present invert flag with an edit request, and the map itself stays
    // unchanged here.
    if (GUILayout::Button(record->get_elementIdentifierName(),
                          GUILayout::Options({GUILayout::ExpandWidth(false), GUILayout::MinWidth(30.0f)})))
        EnqueueRequest(ElementBindRequest::Make(selectedPlayer->get_id(), controllerPick.GetId(),
                                                controllerPick.GetType(), currentMap, kEdit, record->get_id(),
                                                action->get_id(), pole, action->get_type(), wholeAxis,
                                                record->get_invert()));
    GUILayout::Space(4.0f);
}

// Writes straight to the record of the current map, and the next pass reads the flag back from
// there. The change lives in the kit only, until SaveAllMaps or SaveJoystickMaps stores the map.
void ControlRemapWindow::DrawInvertToggle(Joyline::ActionElementMap* record)
{
    const bool invert = record->get_invert();
    const bool now = GUILayout::Toggle(invert, Text("Invert"), GUI::get_skin()->get_toggle(), NoExpandWidth());
    if (now != invert)
        record->set_invert(now);
    GUILayout::Space(10.0f);
}
} // namespace Game::Remap
