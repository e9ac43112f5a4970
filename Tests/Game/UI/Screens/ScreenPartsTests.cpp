// The small screen parts in the arena: the press looks with a gamepad and
// without, the scroll arrows' one-held-at-a-time rule, their ramps and
// their fading with the view's bar, the widget keeper, the two-state
// switch following its state, the flag picker's items and the mover relay;
// and, over the game's content, the parts the menu screens carry.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Player/InputController.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Panels/Settings/FlagPicker.h"
#include "Game/UI/Panels/Settings/SettingsNames.h"
#include "Game/World/Movers/QuadraticPathMover.h"
#include "Game/UI/Screens/ScrollArrowButton.h"
#include "Game/UI/Screens/SmallScreenParts.h"
#include "Game/UI/Screens/StateVisuals.h"
#include "Game/UI/Screens/World/MoverRelay.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/KiteToggle.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/Controls/KiteScrollView.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/Resources.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// The tests on this fixture build their objects by hand, while those on ScreenPartsContentTest
// further down open the game's own panels.
class ScreenPartsTest : public CoreArenaTest
{
};

// Parents the new object at once, so a component added to it later already sits below its parent.
// MakeArrow depends on this, because its arrow has to find its widget and button among its
// children.
GameObject* Child(GameObject* parent, const char* name)
{
    GameObject* child = GameObject::New(NewString(name));
    child->get_transform()->set_parent(parent->get_transform());
    return child;
}

// Drives one StateVisuals by direct calls, first by the pointer's path (OnHover, OnPress) and then
// by the gamepad's (SetHighlighted, SetPressed), and traces which of the three look objects is
// active after each call.
void Looks(GameArena& arena)
{
    GameObject* inputObject = GameObject::New(NewString("Input"));
    // The controller sits on an inactive object and is made the instance by hand. It is here only
    // to hold gamepadActive, which is switched on halfway through.
    inputObject->SetActive(false);
    auto* input = inputObject->AddComponent<InputController>();
    InputController::set_Instance(input);
    GameObject* control = GameObject::New(NewString("Control"));
    auto* visuals = control->AddComponent<StateVisuals>();
    visuals->normalObject = Child(control, "Normal");
    visuals->highlightObject = Child(control, "Highlight");
    visuals->pressedObject = Child(control, "Pressed");
    arena.StepFrames(1);
    // Reads the active flag of each look object itself, so a trace shows at once if two looks are
    // on together or none is.
    auto look = [&](const char* when) {
        Trace("%s: normal %d, highlight %d, pressed %d", when, visuals->normalObject->get_activeSelf(),
              visuals->highlightObject->get_activeSelf(), visuals->pressedObject->get_activeSelf());
    };
    look("start");
    visuals->OnHover(true);
    look("hover");
    visuals->OnPress(true);
    look("press");
    // OnHover(false) has not been called, so the pointer still counts as over the control. The
    // release goes to the normal look all the same, not back to the highlight.
    visuals->OnPress(false);
    look("release over the control");
    // From here on a gamepad is in use. The normal look is showing, and neither the highlight nor
    // the press that follows may replace it.
    input->gamepadActive = true;
    visuals->SetHighlighted(true);
    look("gamepad highlight");
    visuals->SetPressed(true);
    look("gamepad press");
    // The instance is static and would otherwise go on pointing at this run's controller after the
    // body has ended.
    InputController::set_Instance(nullptr);
}

TEST_F(ScreenPartsTest, ReleasingShowsTheNormalLookAndAGamepadChangesNoLook)
{
    const ArenaRun run = Run(&Looks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Each line starts with the frame it was traced in. All of them say 1 because no frame is
    // stepped between the calls: a look changes inside the call, not on the next update.
    const std::vector<std::string> expected = {
        "1 start: normal 1, highlight 0, pressed 0",
        "1 hover: normal 0, highlight 1, pressed 0",
        "1 press: normal 0, highlight 0, pressed 1",
        "1 release over the control: normal 1, highlight 0, pressed 0",
        "1 gamepad highlight: normal 1, highlight 0, pressed 0",
        "1 gamepad press: normal 1, highlight 0, pressed 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

// An arrow with a widget and a button among its children, on a vertical
// view (its bar given or not).
ScrollArrowButton* MakeArrow(const char* name, Kite::KiteScrollView* view, float maximum)
{
    GameObject* object = GameObject::New(NewString(name));
    // The object stays inactive until its children and fields are in place, so the arrow is
    // complete when it is switched on. Its own widget and button fields are not set here; the
    // arrow fills them itself, and Arrows reads them later.
    object->SetActive(false);
    GameObject* face = Child(object, "Face");
    face->AddComponent<Kite::ToolkitWidget>();
    // The button tints a widget of its own: its colour tween would paint
    // over the face's alpha.
    GameObject* tint = Child(face, "Tint");
    tint->AddComponent<Kite::ToolkitWidget>();
    face->AddComponent<Kite::KiteButton>()->tweenTarget = tint;
    auto* arrow = object->AddComponent<ScrollArrowButton>();
    arrow->scrollView = view;
    arrow->maximumSpeed = maximum;
    // The highlight starts hidden, so a highlight of 1 in the trace can only come from the arrow
    // being held.
    arrow->highlight = Child(object, "Highlight");
    arrow->highlight->SetActive(false);
    object->SetActive(true);
    return arrow;
}

// Takes two arrows on one view through press, ramp up, release and ramp down, then checks how the
// first arrow's alpha and button follow the scroll bar. The steps build on each other: the second
// arrow can be held only after the first has let go.
void Arrows(GameArena& arena)
{
    // Whether some arrow is pressed is kept in one static flag shared by all arrows. A value left
    // over from before would make the first press below be refused.
    ScrollArrowButton::ResetAnyPressed();
    GameObject* viewObject = GameObject::New(NewString("View"));
    auto* view = viewObject->AddComponent<Kite::KiteScrollView>();
    view->movement = static_cast<int32_t>(Kite::ScrollMovement::Vertical);
    ScrollArrowButton* up = MakeArrow("Up", view, 1.0f);
    ScrollArrowButton* down = MakeArrow("Down", view, 1.0f);
    down->reverse = true;
    arena.StepFrames(1);

    // Both presses come before any frame runs, so their order decides: up takes the hold, and down
    // is refused with no speed and no highlight.
    up->SetPressed(true);
    down->SetPressed(true);
    arena.StepFrames(3);
    Trace("both pressed: up held %d speed %.2f highlight %d; down held %d speed %.2f highlight %d", up->pressed,
          up->speed, up->highlight->get_activeSelf(), down->pressed, down->speed, down->highlight->get_activeSelf());
    // The speed grows by 0.10 a frame here: 3 frames gave 0.30, and 1.00 is reached after 10. The
    // remaining 3 of the 13 held frames show that it stops at maximumSpeed.
    arena.StepFrames(10);
    Trace("held 13 frames: speed %.2f", up->speed);
    up->SetPressed(false);
    // Counts the frames until the arrow rests. Slowing down takes 100 frames from 1.00, so about
    // 0.01 a frame, ten times slower than speeding up. The limit of 200 ends the loop if the speed
    // never reaches zero, and the count in the trace then fails the test.
    int32_t frames = 0;
    while (up->speed > 0.0f && frames < 200)
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("released: at rest after %d frames, highlight %d, any pressed %d", frames, up->highlight->get_activeSelf(),
          ScrollArrowButton::get_AnyPressed());
    // The same arrow that was refused before is accepted now. Its speed after one frame is +0.10
    // although reverse is set, so the speed field holds the amount and not the direction.
    down->SetPressed(true);
    arena.StepFrames(1);
    Trace("now the other: down held %d speed %.2f", down->pressed, down->speed);
    down->SetPressed(false);

    // Without a bar the arrow keeps its own alpha; with one it follows it,
    // and is disabled while not fully shown.
    up->widget->set_Alpha(0.5f);
    // With no bar on the view the alpha of 0.50 is left alone, but the button is still disabled,
    // since the rule that it needs full alpha holds without a bar too.
    arena.StepFrames(1);
    Trace("no bar: alpha %.2f, enabled %d", up->widget->get_Alpha(), up->button->get_IsEnabled());
    GameObject* barObject = GameObject::New(NewString("Bar"));
    auto* bar = barObject->AddComponent<Kite::KiteScrollBar>();
    // The arrow follows the alpha of the bar's foreground widget, so the bar needs one before it
    // is given to the view.
    bar->foregroundWidget = Child(barObject, "Thumb")->AddComponent<Kite::ToolkitWidget>();
    view->verticalScrollBar = bar;
    // The arrow was left at 0.50, so reading 1.00 after the next frame proves that it copied the
    // bar's alpha, and that the button is enabled again once the arrow is fully shown.
    bar->foregroundWidget->set_Alpha(1.0f);
    arena.StepFrames(1);
    Trace("a shown bar: alpha %.2f, enabled %d", up->widget->get_Alpha(), up->button->get_IsEnabled());
    bar->foregroundWidget->set_Alpha(0.25f);
    arena.StepFrames(1);
    Trace("a fading bar: alpha %.2f, enabled %d", up->widget->get_Alpha(), up->button->get_IsEnabled());
    // Clears the shared flag again, so that nothing pressed here carries over to other users of
    // the arrows.
    ScrollArrowButton::ResetAnyPressed();
}

TEST_F(ScreenPartsTest, OneArrowIsHeldAtATimeItsRampsCountFramesAndItFadesWithTheBar)
{
    const ArenaRun run = Run(&Arrows);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading frames add up from the steps: 1 + 3 = 4, + 10 = 14, + 100 for coming to rest =
    // 114, then one frame for each later line. A change to either ramp therefore shifts every line
    // after it.
    const std::vector<std::string> expected = {
        "4 both pressed: up held 1 speed 0.30 highlight 1; down held 0 speed 0.00 highlight 0",
        "14 held 13 frames: speed 1.00",
        "114 released: at rest after 100 frames, highlight 0, any pressed 0",
        "115 now the other: down held 1 speed 0.10",
        "116 no bar: alpha 0.50, enabled 0",
        "117 a shown bar: alpha 1.00, enabled 1",
        "118 a fading bar: alpha 0.25, enabled 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void KeeperAndSwitch(GameArena& arena)
{
    GameObject* object = GameObject::New(NewString("Widget"));
    // Pivot, depth and position are set while the object is inactive, before the keeper exists.
    // The keeper must have noted them by the time SetActive(true) returns, as the very next lines
    // change them.
    object->SetActive(false);
    auto* widget = object->AddComponent<Kite::ToolkitWidget>();
    widget->set_Pivot(Kite::Pivot::Top);
    widget->set_Depth(4);
    object->get_transform()->set_localPosition(Vector3(10.0f, 20.0f, 0.0f));
    auto* keeper = object->AddComponent<WidgetStateKeeper>();
    object->SetActive(true);
    // Everything the keeper looks after is changed at once, so a value that Restore missed would
    // stand out in the trace.
    widget->set_Pivot(Kite::Pivot::Center);
    widget->set_Depth(9);
    object->get_transform()->set_localPosition(Vector3(-5.0f, 0.0f, 0.0f));
    object->get_transform()->set_localScale(Vector3(2.0f, 2.0f, 2.0f));
    keeper->Restore();
    // Read straight after Restore with no frame in between, which is why the trace line carries
    // frame 0: the restore takes effect within the call.
    const Vector3 at = object->get_transform()->get_localPosition();
    const Vector3 scale = object->get_transform()->get_localScale();
    Trace("restored: pivot top %d, depth %d, at (%.0f, %.0f), scale %.0f %.0f %.0f",
          widget->get_Pivot() == Kite::Pivot::Top, widget->get_Depth(),
          at.x, at.y, scale.x, scale.y, scale.z);

    GameObject* holder = GameObject::New(NewString("Switch"));
    auto* toggle = holder->AddComponent<TwoStateSwitch>();
    toggle->onObject = Child(holder, "On");
    toggle->offObject = Child(holder, "Off");
    // Setting the field does nothing by itself here; the switch acts on it in the frame stepped
    // next.
    toggle->state = true;
    arena.StepFrames(1);
    auto shown = [&](const char* when) {
        Trace("%s: on %d, off %d", when, toggle->onObject->get_activeSelf(), toggle->offObject->get_activeSelf());
    };
    shown("state set");
    toggle->state = false;
    arena.StepFrames(1);
    shown("state cleared");
    // The state stays false while its object is hidden behind the switch's back. One frame later
    // the object is on again, so the switch compares the objects with its state and does not wait
    // for the state to change.
    toggle->offObject->SetActive(false);
    arena.StepFrames(1);
    shown("off object hidden from outside");
}

TEST_F(ScreenPartsTest, TheKeeperPutsItsWidgetBackAndTheSwitchFollowsItsState)
{
    const ArenaRun run = Run(&KeeperAndSwitch);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 restored: pivot top 1, depth 4, at (10, 20), scale 1 1 1",
        "1 state set: on 1, off 0",
        "2 state cleared: on 0, off 1",
        "3 off object hidden from outside: on 0, off 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

// Three flags around a picker: each flies out of the picker's centre to its
// own place and back while the picker closes; the kept flag sits over the
// others, a pressed one over all, and a press while closing is late. One
// flag placed on the centre itself has no way to go and must stay whole.
void FlagItems(GameArena& arena)
{
    // The kept flag is stored before the picker and its items exist, so they find it when they
    // start. It is what puts blue at depth 9, one above the 8 that all three widgets are given.
    SaveStore::SetString(NewString(SettingsNames::kFlagKey), NewString("blue"), true);
    GameObject* panel = GameObject::New(NewString("Picker"));
    auto* picker = panel->AddComponent<FlagPicker>();
    GameObject* centre = Child(panel, "Centre");
    // The flag's code, its home x (y is 10 for all of them) and the item made for it, so that the
    // report can compare each item with its own place.
    struct Flag
    {
        const char* code;
        float x;
        FlagPickerItem* item;
    };
    std::vector<Flag> flags = {{"red", -160.0f, nullptr}, {"blue", 0.0f, nullptr}, {"white", 160.0f, nullptr}};
    for (Flag& flag : flags)
    {
        GameObject* object = Child(panel, flag.code);
        // Inactive while it is wired, since the item needs its widget, code, target and picker
        // before it starts. Its position at that time is the home that it flies out to.
        object->SetActive(false);
        object->get_transform()->set_position(Vector3(flag.x, 10.0f, 0.0f));
        object->AddComponent<Kite::ToolkitWidget>()->set_Depth(8);
        flag.item = object->AddComponent<FlagPickerItem>();
        flag.item->code = NewString(flag.code);
        flag.item->target = centre->get_transform();
        flag.item->speed = 4.0f;
        flag.item->picker = picker;
        object->SetActive(true);
    }
    // "blue" stands on the centre: its way is zero long.
    centre->get_transform()->set_position(Vector3(0.0f, 10.0f, 0.0f));
    // Where each flag stands: on the centre, at its own place, on the way,
    // or lost (a position that is no number).
    auto report = [&](const char* when) {
        std::string line = when;
        for (const Flag& flag : flags)
        {
            // The order of the tests matters. A NaN is the one value unequal to itself and is
            // looked for first, because its distance fails both comparisons below and would read
            // as "on the way". Home comes before centre, so blue, whose home is the centre, is
            // reported as home.
            const Vector3 at = flag.item->get_transform()->get_position();
            const char* where = "on the way";
            if (!(at.x == at.x && at.y == at.y))
                where = "lost";
            else if (Vector3::Distance(at, Vector3(flag.x, 10.0f, 0.0f)) < 0.5f)
                where = flag.x == 0.0f ? "home on the centre" : "home";
            else if (Vector3::Distance(at, Vector3(0.0f, 10.0f, 0.0f)) < 0.5f)
                where = "centre";
            line += std::string(", ") + flag.code + " " + std::to_string(flag.item->widget->get_Depth()) + " " + where;
        }
        Trace("%s", line.c_str());
    };
    arena.StepFrames(1);
    report("started");
    arena.StepFrames(2);
    report("leaving");
    // 90 frames are enough for the whole flight at speed 4; after the first 3 frames red and white
    // were still on the way.
    arena.StepFrames(90);
    report("opened");
    // The press raises white to depth 10, above the kept blue at 9, and starts the closing, all
    // before another frame runs.
    flags[2].item->Choose();
    report("white pressed");
    Trace("chosen %s, closing %d", Nuvra::Vorpex::StringToUtf8(picker->get_ChosenCode()).c_str(),
          picker->get_IsClosing());
    // The picker is already closing, so this press must change nothing: red stays at 8 and does
    // not climb over white.
    flags[0].item->Choose();
    report("red pressed late");
    // Red and white are back at the centre afterwards, and white still has depth 10, so it was
    // drawn on top all the way in.
    arena.StepFrames(90);
    report("closed");

    // The relay hands its wired calls on to the mover.
    GameObject* moving = GameObject::New(NewString("Moving"));
    moving->get_transform()->set_position(Vector3(3.0f, 4.0f, 5.0f));
    auto* mover = moving->AddComponent<QuadraticPathMover>();
    // No frame is stepped after this, so the mover never flies. Only the values that the relay
    // writes into it are looked at.
    mover->waitForBegin = true;
    auto* relay = moving->AddComponent<MoverRelay>();
    relay->mover = mover;
    // Copies the object's present position into the mover's start point, so it has to be called
    // after the position is set.
    relay->RememberPosition();
    // The relay takes a game object, while the mover keeps that object's transform.
    relay->SetTarget(centre);
    Trace("relay: start (%.0f, %.0f, %.0f), target centre %d", mover->startPoint.x, mover->startPoint.y,
          mover->startPoint.z, mover->endTarget == centre->get_transform());
    // A null target is allowed and clears the mover's end target.
    relay->SetTarget(nullptr);
    Trace("relay: target cleared %d", mover->endTarget == nullptr);
}

TEST_F(ScreenPartsTest, FlagItemsFlyOutAndBackAndThePressedOneIsDrawnOverAll)
{
    const ArenaRun run = Run(&FlagItems);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 started, red 8 on the way, blue 9 home on the centre, white 8 on the way",
        "3 leaving, red 8 on the way, blue 9 home on the centre, white 8 on the way",
        "93 opened, red 8 home, blue 9 home on the centre, white 8 home",
        "93 white pressed, red 8 home, blue 9 home on the centre, white 10 home",
        "93 chosen white, closing 1",
        "93 red pressed late, red 8 home, blue 9 home on the centre, white 10 home",
        "183 closed, red 8 centre, blue 9 home on the centre, white 10 centre",
        "183 relay: start (3, 4, 5), target centre 1",
        "183 relay: target cleared 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

class ScreenPartsContentTest : public GameContentArenaTest<ScreenPartsContentTest>
{
public:
    // The base class receives this class as its template argument, which lets it read the name at
    // compile time.
    static constexpr const char* kBundleName = "screen-parts-main";
};

// Returns null when the prefab cannot be loaded, instead of instantiating nothing; the caller has
// to check.
GameObject* Open(const char* prefabName)
{
    auto* prefab = NuvraEngine::Resources::Load<GameObject>(NewString(prefabName));
    return prefab != nullptr ? static_cast<GameObject*>(NuvraEngine::Object::Instantiate(prefab)) : nullptr;
}

// The credits' back button keeps its look through a press: its click puts
// it back before the panel goes. The quiet-aiming toggle of the options
// hands its value to the shared switch, both ways.
void MenuScreenParts(GameArena& arena)
{
    arena.StepFrames(1);
    GameObject* credits = Open("Prefabs/Panel_Credits");
    GameObject* options = Open("Prefabs/Panel_Options");
    if (credits == nullptr || options == nullptr)
    {
        // A failed load leaves this one line in the trace, so the comparison in the test fails
        // with the reason in plain view and no null panel is used.
        Trace("a panel did not load");
        return;
    }
    arena.StepFrames(2);
    GameObject* back = GameObject::Find(NewString("Back Button"));
    auto* keeper = back != nullptr ? back->GetComponent<WidgetStateKeeper>() : nullptr;
    Trace("credits: keeper %d, frame waiter %d", keeper != nullptr,
          credits->GetComponent<EndOfFrameWaiter>() != nullptr);
    if (keeper == nullptr)
        return;
    NuvraEngine::Transform* at = back->get_transform();
    // The place given by the prefab is taken as home before the button is disturbed, so the test
    // does not depend on the layout's numbers.
    const Vector3 home = at->get_localPosition();
    at->set_localScale(Vector3(1.2f, 1.2f, 1.0f));
    at->set_localPosition(Vector3(home.x + 30.0f, home.y, 0.0f));
    keeper->widget->set_Depth(3);
    // The click list's first entry, without the panel's own leaving.
    auto* button = back->GetComponent<Kite::KiteButton>();
    // The checks run from left to right, so a missing button or an empty list gives 0 in the trace
    // rather than a bad access.
    const bool ran = button != nullptr && button->onClick->GetCount() > 0 && (*button->onClick)[0]->Execute();
    const Vector3 scale = at->get_localScale();
    Trace("back clicked %d: depth %d, at home %d, scale %g %g", ran, keeper->widget->get_Depth(),
          Vector3::Distance(at->get_localPosition(), home) < 0.01f, static_cast<double>(scale.x),
          static_cast<double>(scale.y));

    GameObject* toggleObject = GameObject::Find(NewString("Quiet Aiming Toggle"));
    auto* toggle = toggleObject != nullptr ? toggleObject->GetComponent<Kite::KiteToggle>() : nullptr;
    auto* shared = toggleObject != nullptr ? toggleObject->GetComponent<SharedSwitch>() : nullptr;
    if (toggle == nullptr || shared == nullptr)
    {
        Trace("no quiet-aiming toggle with its switch");
        return;
    }
    // The toggle's change list also runs the panel's own option, which
    // needs a player: only the switch's entry runs here, reading the value
    // from the toggle as the list hands it over.
    Kite::EventDelegate* entry = nullptr;
    // Finds the entry by its target and not by its place in the list, so reordering the toggle's
    // entries does not matter.
    for (int32_t i = 0; i < toggle->onChange->GetCount(); ++i)
        if ((*toggle->onChange)[i]->target == shared)
            entry = (*toggle->onChange)[i];
    Trace("options: switch entry %d, switch %d", entry != nullptr, SharedSwitch::Get());
    if (entry == nullptr)
        return;
    // The switch starts at 0, so true comes first to prove a change, and false then proves that
    // the switch can be cleared as well.
    for (bool value : {true, false})
    {
        // A plain write to the field runs none of the toggle's entries; the switch changes only
        // through the Execute that follows.
        toggle->isActive = value;
        const bool ran = entry->Execute();
        Trace("toggle %d: ran %d, switch %d", value, ran, SharedSwitch::Get());
    }
}

TEST_F(ScreenPartsContentTest, TheMenuScreensKeepTheBackButtonsLookAndShareTheQuietAimingSwitch)
{
    const ArenaRun run = Run(&MenuScreenParts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 credits: keeper 1, frame waiter 1",
        "3 back clicked 1: depth 20, at home 1, scale 1 1",
        "3 options: switch entry 1, switch 0",
        "3 toggle 1: ran 1, switch 1",
        "3 toggle 0: ran 1, switch 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
