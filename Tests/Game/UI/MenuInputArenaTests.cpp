// The menus' input-kit side in the running arena: buttons that answer to a
// kit action and show its glyph, the game's key navigation (Tab order, the
// 45-degree cone, auto-click) and the bridge that feeds the event camera
// from the kit and switches it between mouse and controller. The kit runs
// on the game's own data with scripted pads; keys go into the engine's
// input state; the UI manager is a stand-in whose panels are real objects.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Player/InputController.h"
#include "Game/UI/Input/ActionKeyBinding.h"
#include "Game/UI/Input/NavigationOverride.h"
#include "Game/UI/Input/UiInputBridge.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/World/Controls/ControlGlyph.h"
#include "Kits/Joyline/JoylineDeviceSource.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Kite/Sprites/KiteAtlas.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Player/InputManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Screen.h"

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Game::Testing
{
// Writes the toolkit messages it receives into the trace.
class MenuRecorder : public NuvraEngine::ScriptBehaviour
{
    // Pairs with the registration block at the end of the file, which lists the field and the four
    // message handlers. A handler added here needs an entry there too.
    VORPEX_CLASS(MenuRecorder, NuvraEngine::ScriptBehaviour)
public:
    // Each line starts with the name of the object the recorder sits on, so one trace can tell
    // several buttons apart. The trace puts the frame count in front: a message raised inside a
    // step carries the count from before that step, so a press during the step from 4 to 5 reads
    // "4 KeyOnly press".
    void Line(const char* message) { Trace("%s %s", Utf8(get_gameObject()->get_name()).c_str(), message); }
    void OnPress(bool value) { Line(value ? "press" : "release"); }
    void OnClick() { Line("click"); }
    void OnHover(bool value)
    {
        // The traces are compared line by line, so hover messages stay out unless a scenario asks
        // for them.
        if (traceHover)
            Line(value ? "hover on" : "hover off");
    }
    void OnSelect(bool value) { Line(value ? "selected" : "unselected"); }

    // Set by GamepadTakesOverAndMouseReturns, where gaining and losing the hover is part of the
    // expected result.
    bool traceHover;
};

namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::KeyCode;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// Button numbers of the scripted pad, not action ids. Button 8 raises kConfirmAction and button 7
// raises kCancelAction, so the 7 here has nothing to do with the 7 of kConfirmAction.
constexpr int32_t kPadButtonA = 8, kPadButtonB = 7;
constexpr int32_t kPadLeftStickX = 0;
// The scripted pad's aim stick (the kit's "axis 2" binding of AimHorizontal).
constexpr int32_t kPadAimStickX = 2;
// Key codes as plain integers, because they go unchanged to the engine's key state, to a binding's
// keyCode and to the camera's key queries.
constexpr int32_t kReturn = 13, kEscape = 27, kKeyK = 107;
// Action ids of the game's kit data, used for a binding's action and for a control glyph's
// actionIndex. They must match that data, or the pad buttons above raise nothing the scenarios
// listen to.
constexpr int32_t kConfirmAction = 7, kCancelAction = 16;

// The panels the UI manager would stack, and which of them the player may
// use; a button's panel is interactive unless it is listed.
struct MenuUi : UiServices
{
    // Ordered from the top down: index 0 is the topmost panel.
    std::vector<GameObject*> m_Stack;
    // Holds panel objects, not buttons: blocking a button means inserting the panel above it.
    std::set<GameObject*> m_Blocked;
    // Stays null in these scenarios, so no earlier focus is on offer when the gamepad takes over
    // and the start button has to come from the stacked panels.
    GameObject* m_SavedFocus = nullptr;
    // Requests for a screen transition so far, which ExclusiveWhileSelected writes into its trace.
    int m_Transitions = 0;

    NuvraEngine::GameObject* GetStackedPanel(int32_t fromTop) override
    {
        // An index past the end gives null, so a caller walking down two panels gets them at 0 and
        // 1 and null at 2. An empty stack gives null at once.
        return fromTop < static_cast<int32_t>(m_Stack.size()) ? m_Stack[static_cast<size_t>(fromTop)] : nullptr;
    }
    bool IsPanelInteractive(NuvraEngine::GameObject* panel) override { return m_Blocked.count(panel) == 0; }
    NuvraEngine::GameObject* GetSavedFocus() override { return m_SavedFocus; }
    // Counts the request and grants it in one expression: the counter starts at 0, so the first
    // call compares 1 with 0 and returns true. The argument is ignored.
    bool TryStartScreenTransition(float) override { return ++m_Transitions > 0; }
};

// These pointers are filled by MakeMenu and used by the helpers below, so a scenario has to call
// it before Key-and-pad steps that go through them. MenuContent sets just s_Ui and therefore has
// no scripted pad to press.
MenuUi* s_Ui = nullptr;
Nuvra::Joyline::ScriptedDeviceSource* s_Pads = nullptr;
// The handle Connect returned; each button or axis change has to name it together with s_Pads.
uint64_t s_Pad = 0;
InputController* s_Input = nullptr;
UICamera* s_Camera = nullptr;

// The kit on the game's data with one scripted pad, the event camera, an
// input controller whose device the scenario sets (its own update is off),
// and the UI stand-in.
void MakeMenu(GameArena& arena)
{
    // Static because the scenario goes on using the object through s_Ui after this function has
    // returned. The assignment that follows resets the stack, the blocked set and the transition
    // count, so nothing carries over from an earlier call.
    static MenuUi ui;
    ui = MenuUi();
    s_Ui = &ui;
    SetUiServices(&ui);

    s_Pads = StartGameKitWithScriptedPads();
    s_Pad = s_Pads->Connect("Pad", 6, 10);
    // The pad is connected before this frame and the kit evaluated after it, so the pad is already
    // known when the first scenario step runs.
    arena.StepFrames(1);
    // The kit reports the new pad at its next evaluation.
    Joyline::JoylineKit::GetPlayer(0)->IsActiveThisFrame();

    GameObject* cameraObject = GameObject::New(NewString("UI Camera"));
    auto* camera = cameraObject->AddComponent<NuvraEngine::Camera>();
    camera->set_orthographic(true);
    // The orthographic size is half the visible height, so half the screen height makes one world
    // unit one pixel. At a height of 600 the size is 300 and the view spans 600 units. Button
    // positions such as 100 can then be read as pixels from the centre.
    camera->set_orthographicSize(NuvraEngine::Screen::get_height() * 0.5f);
    s_Camera = cameraObject->AddComponent<UICamera>();

    GameObject* inputObject = GameObject::New(NewString("Input"));
    s_Input = inputObject->AddComponent<InputController>();
    // Woken, so it is the instance, and then left asleep.
    inputObject->SetActive(false);
    // With the one frame above this makes three, which is why the earliest line a scenario can
    // trace after MakeMenu carries the number 3.
    arena.StepFrames(2);
    // Scenarios start with the pad as the device in use. The value stays as set because the
    // controller's object is inactive; a scenario about touch or mouse turns it off itself.
    s_Input->gamepadActive = true;
}

// Sets a state, not a single press: the key stays down over the following frames until the same
// code is set up again.
void Key(int32_t code, bool down)
{
    Nuvra::GetInputManager().SetKeyState(code, down);
}

// Changes the state of the scripted pad, which holds until the next call. The kit has to evaluate,
// normally through a stepped frame, before anything reacts to it.
void PadButton(int32_t button, bool down)
{
    s_Pads->SetButton(s_Pad, button, down);
}

// Makes a bare object with a recorder and no binding or navigation; the scenarios add what they
// examine. Without a parent it stands at the root.
GameObject* MakeButton(const char* name, float x, float y, GameObject* parent = nullptr)
{
    GameObject* go = GameObject::New(NewString(name));
    // The parent comes first and the position after it, so x and y are world coordinates whatever
    // the parent's own position is.
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    go->get_transform()->set_position(Vector3(x, y, 0.0f));
    go->AddComponent<MenuRecorder>();
    return go;
}

// A key code of 0 stands for no key and kNoAction for no action. The fields are filled after the
// component exists, so callers step a frame before they send input, and can still set further
// fields, such as exclusiveWhileSelected, on the returned binding.
ActionKeyBinding* Bind(GameObject* button, int32_t keyCode, int32_t action)
{
    auto* binding = button->AddComponent<ActionKeyBinding>();
    binding->keyCode = keyCode;
    binding->action = action;
    return binding;
}

// The engine's own object test decides, so a null object gives "none" instead of a call through
// null. That is how "without none" and "46 degrees: none" come into the traces.
std::string Name(GameObject* go)
{
    return NuvraEngine::Object::op_Implicit(go) ? Utf8(go->get_name()) : "none";
}

// ---- key binding ------------------------------------------------------------------

void BindingNeedsAKeyOrAnAction(GameArena& arena)
{
    FakeServices fakes;
    MakeMenu(arena);
    // Has neither input, and the expected trace contains no line from it, neither for the key nor
    // for the pad button.
    Bind(MakeButton("Unbound", 0, 0), 0, ActionKeyBinding::kNoAction);
    Bind(MakeButton("KeyOnly", 0, 0), kKeyK, ActionKeyBinding::kNoAction);
    Bind(MakeButton("ActionOnly", 0, 0), 0, kConfirmAction);
    arena.StepFrames(1);
    Trace("k");
    Key(kKeyK, true);
    arena.StepFrames(1);
    // The release gets a frame of its own: the press is traced at 4, the release and the click at
    // 5.
    Key(kKeyK, false);
    arena.StepFrames(1);
    Trace("pad A");
    PadButton(kPadButtonA, true);
    arena.StepFrames(1);
    PadButton(kPadButtonA, false);
    arena.StepFrames(1);
}

// Three buttons share one action. While an exclusive one is selected, neither the other exclusive
// button nor the ordinary one may react.
void ExclusiveWhileSelected(GameArena& arena)
{
    FakeServices fakes;
    MakeMenu(arena);
    GameObject* first = MakeButton("First", 0, 0);
    GameObject* second = MakeButton("Second", 0, 0);
    GameObject* plain = MakeButton("Plain", 0, 0);
    Bind(first, 0, kConfirmAction)->exclusiveWhileSelected = true;
    Bind(second, 0, kConfirmAction)->exclusiveWhileSelected = true;
    Bind(plain, 0, kConfirmAction);
    // The second button is selected, not the first, so the result cannot come from the order in
    // which the bindings were made.
    UICamera::SetSelection(second, UICamera::InputScheme::Controller);
    arena.StepFrames(2);
    PadButton(kPadButtonA, true);
    arena.StepFrames(1);
    PadButton(kPadButtonA, false);
    arena.StepFrames(1);
    // One complete press and release with three bindings on the action must have asked for exactly
    // one transition.
    Trace("transitions %d", s_Ui->m_Transitions);
    // Once the selection moves on, the owner lets go and the plain button answers again.
    UICamera::SetSelection(nullptr, UICamera::InputScheme::Controller);
    // The expected lines show the deselection at 7 and the plain button's press at 9, so these two
    // frames lie between the change and the new press.
    arena.StepFrames(2);
    PadButton(kPadButtonA, true);
    arena.StepFrames(1);
    PadButton(kPadButtonA, false);
    arena.StepFrames(1);
}

// Has glyphs for the A and Y elements but none for B. The confirm action sits on A and finds its
// glyph; the cancel action sits on B and does not, which is what sets off the missing-glyph cases.
Kite::KiteAtlas* GlyphAtlas()
{
    Kite::KiteAtlas* atlas = Kite::KiteAtlas::New();
    // The list is made here before sprites are added to it.
    atlas->sprites = Nuvra::Vorpex::New<System::Collections::Generic::List<Kite::KiteSpriteData*>>();
    atlas->sprites->Add(Kite::KiteSpriteData::New(NewString("pad_A_glyph"), 0, 0, 8, 8));
    atlas->sprites->Add(Kite::KiteSpriteData::New(NewString("pad_Y_glyph"), 8, 0, 8, 8));
    return atlas;
}

// Puts the sprite on a child of the button, so it can be shown and hidden without touching the
// button itself. The caller hooks the returned sprite up to its binding or control glyph.
Kite::KiteSprite* AddGlyph(GameObject* button, Kite::KiteAtlas* atlas)
{
    GameObject* glyph = GameObject::New(NewString("Glyph"));
    glyph->get_transform()->set_parent(button->get_transform());
    auto* sprite = glyph->AddComponent<Kite::KiteSprite>();
    sprite->set_Atlas(atlas);
    sprite->SetDimensions(64, 48);
    return sprite;
}

// Looks at direct children and compares the whole name. The glyph scenario uses it to show that a
// label is reused: the count has to stay at 1 when the pad comes back.
int CountChildren(GameObject* go, const char* name)
{
    int count = 0;
    NuvraEngine::Transform* transform = go->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        count += Utf8(transform->GetChild(i)->get_gameObject()->get_name()) == name ? 1 : 0;
    return count;
}

void GlyphsAndTheirLabel(GameArena& arena)
{
    FakeServices fakes;
    MakeMenu(arena);
    Kite::KiteAtlas* atlas = GlyphAtlas();
    GameObject* confirm = MakeButton("Confirm", 0, 0);
    GameObject* cancel = MakeButton("Cancel", 0, 0);
    ActionKeyBinding* confirmBinding = Bind(confirm, 0, kConfirmAction);
    // Assigned before the first stepped frame, so the binding already has its sprite when it first
    // runs.
    confirmBinding->actionSprite = AddGlyph(confirm, atlas);
    ActionKeyBinding* cancelBinding = Bind(cancel, 0, kCancelAction);
    cancelBinding->actionSprite = AddGlyph(cancel, atlas);
    arena.StepFrames(1);
    auto show = [&](const char* when) {
        for (ActionKeyBinding* binding : {confirmBinding, cancelBinding})
        {
            // Read afresh on each call, because the binding makes the label itself when a glyph is
            // missing. A binding that found its glyph keeps a null label, traced as "none".
            UILabel* label = binding->keyLabel;
            Trace("%s %s: sprite %s shown %d missing %d label %s labels %d", when, Name(binding->get_gameObject()).c_str(),
                  Utf8(binding->actionSprite->get_SpriteName()).c_str(),
                  binding->actionSprite->get_gameObject()->get_activeSelf(), binding->spriteMissing,
                  label != nullptr ? Utf8(label->get_text()).c_str() : "none",
                  CountChildren(binding->get_gameObject(), "Key Label"));
        }
    };
    show("pad");
    // Touch or mouse takes over: the glyphs go; the pad again: they return.
    s_Input->gamepadActive = false;
    // One frame is enough for the glyphs to go, while the return below is given three. The traces
    // accordingly carry 4, 5 and 8.
    arena.StepFrames(1);
    show("touch");
    s_Input->gamepadActive = true;
    arena.StepFrames(3);
    show("pad again");
}

// A control glyph waits for the pad to be the device in use, then shows the
// bound element's glyph, its plain glyph, or the fallback with its name.
void ControlGlyphsFollowThePad(GameArena& arena)
{
    FakeServices fakes;
    MakeMenu(arena);
    Kite::KiteAtlas* atlas = GlyphAtlas();
    Kite::KiteAtlas* plainAtlas = GlyphAtlas();
    // Sets this atlas apart from the other one: with it the cancel action has a plain glyph to
    // fall back on, without it just the general fallback.
    plainAtlas->sprites->Add(Kite::KiteSpriteData::New(NewString("pad_B_plain"), 16, 0, 8, 8));
    // Keeps a name of its own for the trace, since two of the three glyphs show the same action
    // and differ in their atlas alone.
    struct Made
    {
        const char* m_Name;
        Game::ControlGlyph* m_Glyph;
    };
    std::vector<Made> glyphs;
    for (auto [name, action, glyphAtlas] : {std::tuple{"Confirm", kConfirmAction, atlas},
                                            std::tuple{"Cancel", kCancelAction, atlas},
                                            std::tuple{"Cancel plain", kCancelAction, plainAtlas}})
    {
        Kite::KiteSprite* sprite = AddGlyph(MakeButton(name, 0, 0), glyphAtlas);
        // A marker no glyph lookup would produce. As long as the trace shows it, the control glyph
        // has not touched the sprite.
        sprite->set_SpriteName(NewString("as authored"));
        auto* glyph = sprite->get_gameObject()->AddComponent<Game::ControlGlyph>();
        glyph->actionIndex = action;
        glyphs.push_back({name, glyph});
    }
    auto show = [&](const char* when) {
        for (const Made& made : glyphs)
        {
            // Here '' and 'none' mean different things: '' is a label that exists and is empty,
            // 'none' would be no label at all. The expected lines have '' wherever no name is
            // shown.
            UILabel* label = made.m_Glyph->label;
            Trace("%s %s: sprite %s label '%s'", when, made.m_Name,
                  Utf8(made.m_Glyph->sprite->get_SpriteName()).c_str(),
                  label != nullptr ? Utf8(label->get_text()).c_str() : "none");
        }
    };
    // Touch or mouse in use: the glyphs wait.
    s_Input->gamepadActive = false;
    // Two frames pass with the pad idle, and the sprites must still carry the marker afterwards.
    arena.StepFrames(2);
    show("keyboard");
    // The pad pressed (the kit reads it at its next evaluation), and the
    // input layer then turns to it.
    PadButton(kPadButtonA, true);
    arena.StepFrames(1);
    // Makes the kit read the pad while the button is still down. The release comes after it, so
    // the press has been taken in before gamepadActive turns.
    Joyline::JoylineKit::GetPlayer(0)->IsActiveThisFrame();
    PadButton(kPadButtonA, false);
    s_Input->gamepadActive = true;
    arena.StepFrames(1);
    show("pad");

    // With the debug overlay up the glyphs are left alone, even when the
    // device turns.
    auto* console = GameObject::New(NewString("Console"))->AddComponent<Game::DevConsole>();
    Game::DevConsole::Instance = console;
    console->HideOverlay = true;
    console->ShowOverlay = true;
    // By now this sprite shows pad_A_glyph. Putting the marker back makes a rewrite visible while
    // the device is turned off and on again.
    glyphs[0].m_Glyph->sprite->set_SpriteName(NewString("as authored"));
    s_Input->gamepadActive = false;
    arena.StepFrames(1);
    s_Input->gamepadActive = true;
    arena.StepFrames(1);
    Trace("overlay Confirm: sprite %s", Utf8(glyphs[0].m_Glyph->sprite->get_SpriteName()).c_str());
    // The instance is a static pointer, so it is cleared before the scenario ends and does not go
    // on naming this console.
    Game::DevConsole::Instance = nullptr;
}

// ---- key navigation -----------------------------------------------------------------

NavigationOverride* Navigable(GameObject* go)
{
    return go->AddComponent<NavigationOverride>();
}

// Centre has one neighbour at 100 units in each direction. Each row sends one Tab from it, with or
// without Shift, and may take the preferred neighbour away to reveal the second choice.
void TabOrder(GameArena& arena)
{
    FakeServices fakes;
    MakeMenu(arena);
    NavigationOverride* centre = Navigable(MakeButton("Centre", 0, 0));
    GameObject* left = MakeButton("Left", -100, 0);
    GameObject* up = MakeButton("Up", 0, 100);
    GameObject* down = MakeButton("Down", 0, -100);
    GameObject* right = MakeButton("Right", 100, 0);
    for (GameObject* go : {left, up, down, right})
        Navigable(go);
    arena.StepFrames(2);
    struct TabCase
    {
        bool m_Shift;
        GameObject* m_Gone;
    };
    // Shift prefers Left and, with Left gone, goes to Up. Plain Tab prefers Right and, with Right
    // gone, goes to Down.
    const TabCase cases[] = {{true, nullptr}, {false, nullptr}, {true, left}, {false, right}};
    for (const TabCase& row : cases)
    {
        if (row.m_Gone != nullptr)
            row.m_Gone->SetActive(false);
        // Shift goes into the engine's key state and needs the following step to be seen, whereas
        // Tab is handed straight to the component.
        Key(static_cast<int32_t>(KeyCode::LeftShift), row.m_Shift);
        arena.StepFrames(1);
        // The row before moved the selection to a neighbour, so it is brought back to Centre
        // first.
        UICamera::SetSelection(centre->get_gameObject(), UICamera::InputScheme::Controller);
        arena.StepFrames(1);
        centre->OnKey(KeyCode::Tab);
        arena.StepFrames(1);
        Trace("tab shift %d without %s: %s", row.m_Shift, Name(row.m_Gone).c_str(),
              Name(UICamera::get_SelectedObject()).c_str());
        // Every row has to start with all four neighbours: the last one removes Right and needs
        // Left back in place to show that Down is still preferred to it.
        if (row.m_Gone != nullptr)
            row.m_Gone->SetActive(true);
    }
    Key(static_cast<int32_t>(KeyCode::LeftShift), false);
}

void ConeOfFortyFiveDegrees(GameArena& arena)
{
    FakeServices fakes;
    MakeMenu(arena);
    NavigationOverride* centre = Navigable(MakeButton("Centre", 0, 0));
    // Named for the last row; in the rows before it the panel is not in the blocked set.
    GameObject* panel = GameObject::New(NewString("Blocked Panel"));
    panel->AddComponent<Kite::ToolkitPanel>();
    GameObject* candidate = MakeButton("Candidate", 0, 0, panel);
    Navigable(candidate);
    arena.StepFrames(1);
    struct ConeCase
    {
        float m_Degrees;
        bool m_Blocked;
    };
    // The rows at 44, 45 and 46 enclose the upper edge, and -45 and -46 the lower one. The blocked
    // row uses 10 degrees, well inside the cone, so that a "none" there can come from the panel
    // alone.
    const ConeCase cases[] = {{0.0f, false}, {44.0f, false}, {45.0f, false}, {46.0f, false}, {-45.0f, false},
                              {-46.0f, false}, {10.0f, true}};
    constexpr float kPi = 3.14159265f;
    for (const ConeCase& row : cases)
    {
        const float radians = row.m_Degrees * kPi / 180.0f;
        // The candidate moves on a circle of radius 200 around Centre, so the angle changes and
        // the distance does not. At 45 degrees it stands at about (141.4, 141.4).
        candidate->get_transform()->set_position(Vector3(200.0f * std::cos(radians), 200.0f * std::sin(radians), 0.0f));
        // Emptied for each row, so a blocked row does not affect the next one.
        s_Ui->m_Blocked.clear();
        if (row.m_Blocked)
            s_Ui->m_Blocked.insert(panel);
        // GetRight is asked directly, without a key or a frame, which is why all the expected
        // lines carry the number 4.
        Trace("%.0f degrees%s: %s", row.m_Degrees, row.m_Blocked ? " in a blocked panel" : "",
              Name(centre->GetRight()).c_str());
    }
}

// Each row selects Centre, sends its keys within one frame and then watches which object is
// clicked, and how often.
void AutoClick(GameArena& arena)
{
    FakeServices fakes;
    MakeMenu(arena);
    NavigationOverride* centre = Navigable(MakeButton("Centre", 0, 0));
    Navigable(MakeButton("Right", 100, 0));
    Navigable(MakeButton("Down", 0, -100));
    arena.StepFrames(2);
    struct ClickCase
    {
        bool m_AutoClick;
        std::vector<KeyCode> m_Keys;
    };
    const ClickCase cases[] = {
        {false, {KeyCode::RightArrow}},
        {true, {KeyCode::RightArrow}},
        // Two keys in one frame: one click, on the last selection.
        {true, {KeyCode::RightArrow, KeyCode::DownArrow}},
        // A key that moves nothing still clicks the selection.
        {true, {KeyCode::Space}},
    };
    for (const ClickCase& row : cases)
    {
        UICamera::SetSelection(centre->get_gameObject(), UICamera::InputScheme::Controller);
        arena.StepFrames(1);
        Trace("auto %d, %zu keys", row.m_AutoClick, row.m_Keys.size());
        // The same component serves all rows, so the flag is written each time, before the keys
        // arrive.
        centre->autoClick = row.m_AutoClick;
        // Each key goes to Centre, even after an earlier one moved the selection. RightArrow
        // selects Right, DownArrow then leads from Centre to Down, and Down gets the one click.
        for (KeyCode key : row.m_Keys)
            centre->OnKey(key);
        // The click is expected in the first of these frames; the second gives an unwanted extra
        // click the chance to appear in the trace.
        arena.StepFrames(2);
    }
}

// ---- the input bridge -----------------------------------------------------------------

UiInputBridge* MakeBridge()
{
    auto* bridge = GameObject::New(NewString("Bridge"))->AddComponent<UiInputBridge>();
    bridge->mapping->horizontalAction = NewString("MenuCursorHorizontal");
    bridge->mapping->verticalAction = NewString("MenuCursorVertical");
    bridge->mapping->submitAction = NewString("MenuConfirm");
    bridge->mapping->cancelAction = NewString("Cancel");
    // Called by hand after the names are filled in, because the component was added, and so woken,
    // before the mapping had them.
    bridge->Awake();
    return bridge;
}

// Prints three digits per key: went down, is held, went up. A first frame reads 110, a held one
// 010, the release 001 and an idle key 000.
void TraceSubmit(const char* when)
{
    Trace("%s: submit %d%d%d cancel %d%d%d", when, UICamera::QueryKeyDown(kReturn), UICamera::QueryKeyHeld(kReturn),
          UICamera::QueryKeyUp(kReturn), UICamera::QueryKeyDown(kEscape), UICamera::QueryKeyHeld(kEscape),
          UICamera::QueryKeyUp(kEscape));
}

void SubmitFromKeyAndKit(GameArena& arena)
{
    FakeServices fakes;
    MakeMenu(arena);
    MakeBridge();
    GameObject* button = MakeButton("Button", 0, 0);
    arena.StepFrames(1);
    // The submit key needs a selected object to act on; the press, release and click lines come
    // from this button.
    UICamera::SetSelection(button, UICamera::InputScheme::Controller);
    arena.StepFrames(1);
    Key(kReturn, true);
    arena.StepFrames(1);
    TraceSubmit("return down");
    arena.StepFrames(1);
    TraceSubmit("return held");
    Key(kReturn, false);
    arena.StepFrames(1);
    TraceSubmit("return up");
    PadButton(kPadButtonA, true);
    arena.StepFrames(1);
    TraceSubmit("pad A down");
    arena.StepFrames(1);
    TraceSubmit("pad A held");
    PadButton(kPadButtonA, false);
    arena.StepFrames(1);
    TraceSubmit("pad A up");
    // Cancel has to show 110 while submit stays at 000. The selected button must add no line of
    // its own, since cancel does not press it.
    PadButton(kPadButtonB, true);
    arena.StepFrames(1);
    TraceSubmit("pad B down");
    PadButton(kPadButtonB, false);
    arena.StepFrames(1);
}

void AxesAddUp(GameArena& arena)
{
    FakeServices fakes;
    MakeMenu(arena);
    MakeBridge();
    arena.StepFrames(1);
    System::String* horizontal = NewString("Horizontal");
    // Comes through the bridge unchanged: the trace expects exactly 0.500.
    s_Pads->SetAxis(s_Pad, kPadLeftStickX, 0.5f);
    arena.StepFrames(1);
    Trace("stick: %.3f", UICamera::QueryAxis(horizontal));
    Key(static_cast<int32_t>(KeyCode::RightArrow), true);
    // Several frames give the engine's keyboard axis time to move away from 0. Its exact value is
    // left open; the trace states just that it is positive.
    arena.StepFrames(10);
    // Read in the same frame as the combined axis, so the two can be compared. With the keyboard
    // at 1 the sum would have to be 1.5, so a result cut off at 1 would fail.
    const float keyboard = NuvraEngine::Input::GetAxis(horizontal);
    const float both = UICamera::QueryAxis(horizontal);
    Trace("keyboard alone above 0: %d, stick and keyboard: %s", keyboard > 0.0f,
          std::fabs(both - (0.5f + keyboard)) < 1e-6f ? "the sum" : "not the sum");
    // The bridge was given names for the two cursor axes and no other, so neither the stick nor
    // the arrow key may leak into this one.
    Trace("an unmapped axis: %.3f", UICamera::QueryAxis(NewString("Mouse ScrollWheel")));
    Key(static_cast<int32_t>(KeyCode::RightArrow), false);
}

void GamepadTakesOverAndMouseReturns(GameArena& arena)
{
    FakeServices fakes;
    MakeMenu(arena);
    Trace("before the bridge: mouse %d touch %d controller %d", s_Camera->useMouse, s_Camera->useTouch, s_Camera->useController);
    s_Input->gamepadActive = false;
    MakeBridge();
    GameObject* top = GameObject::New(NewString("Top"));
    GameObject* lower = GameObject::New(NewString("Lower"));
    for (GameObject* panel : {top, lower})
        panel->AddComponent<Kite::ToolkitPanel>();
    // Top comes first and is therefore the topmost panel, whose start button must win over the one
    // in Lower.
    s_Ui->m_Stack = {top, lower};
    GameObject* topFirst = MakeButton("TopFirst", 0, 100, top);
    GameObject* topStart = MakeButton("TopStart", 0, 0, top);
    GameObject* lowerStart = MakeButton("LowerStart", 0, -100, lower);
    for (GameObject* go : {topFirst, topStart, lowerStart})
    {
        // Set after enabling, so the base's own take-over at enable does not run.
        auto* navigation = go->AddComponent<Kite::ToolkitKeyNavigation>();
        // TopFirst is made first and stands highest but is no start button. Selecting it would
        // mean that order or position decided; selecting LowerStart, that the stack was ignored.
        navigation->startsSelected = go != topFirst;
        go->GetComponent<MenuRecorder>()->traceHover = true;
    }
    arena.StepFrames(2);
    Trace("mouse %d touch %d controller %d", s_Camera->useMouse, s_Camera->useTouch, s_Camera->useController);
    s_Input->gamepadActive = true;
    arena.StepFrames(2);
    Trace("gamepad: mouse %d touch %d controller %d selected %s", s_Camera->useMouse, s_Camera->useTouch,
          s_Camera->useController, Name(UICamera::get_SelectedObject()).c_str());
    s_Input->gamepadActive = false;
    // The mouse taking over ends the hover on TopStart. The expected trace has no "unselected"
    // line for it.
    arena.StepFrames(1);
    Trace("mouse: mouse %d touch %d controller %d", s_Camera->useMouse, s_Camera->useTouch, s_Camera->useController);
}

// Who owns the on-screen pointer, as the software cursor reads it: a pad
// button in use takes it not, the aim stick beyond half does, a mouse
// twitch under half a pixel leaves it and a real move gives it back.
void PointerTakeover(GameArena& arena)
{
    FakeServices fakes;
    MakeMenu(arena);
    // The controller's object is inactive, so its Update is called by hand. It comes after the
    // frame, so it sees the pad and mouse values set just before the step.
    auto step = [&](const char* what) {
        arena.StepFrames(1);
        s_Input->Update();
        Trace("%s: kit in use %d, pointer %d", what, s_Input->gamepadActive, s_Input->controllerPointerActive);
    };
    // Placing the mouse already counts as a move: MakeMenu left gamepadActive on, and the first
    // line expects it off.
    Nuvra::GetInputManager().SetMousePosition(100.0f, 100.0f);
    step("mouse placed");
    PadButton(kPadButtonA, true);
    step("a button held");
    // The button is let go as the stick moves to 0.4, under the half mark, so the pad stays in use
    // while the pointer is not taken.
    PadButton(kPadButtonA, false);
    s_Pads->SetAxis(s_Pad, kPadAimStickX, 0.4f);
    step("aim stick at 0.4");
    s_Pads->SetAxis(s_Pad, kPadAimStickX, 0.8f);
    step("aim stick at 0.8");
    s_Pads->SetAxis(s_Pad, kPadAimStickX, 0.0f);
    Nuvra::GetInputManager().SetMousePosition(100.3f, 100.0f);
    step("mouse by 0.3");
    // From 100.3 to 140 is a move of 39.7 pixels, well over the half pixel. It takes back both the
    // pointer and the device in use.
    Nuvra::GetInputManager().SetMousePosition(140.0f, 100.0f);
    step("mouse by 40");
}

// ---- the game's own content ----------------------------------------------------------

// The game's menu content in its main scene: the bridge on the UI camera,
// the button prefabs and the key-navigation test panel.
void MenuContent(GameArena& arena)
{
    FakeServices fakes;
    static MenuUi ui;
    ui = MenuUi();
    s_Ui = &ui;
    SetUiServices(&ui);
    arena.StepFrames(2);
    Trace("bridge maps submit %s cancel %s axes %s %s", Utf8(UiInputBridge::submitAction).c_str(),
          Utf8(UiInputBridge::cancelAction).c_str(), Utf8(UiInputBridge::horizontalAction).c_str(),
          Utf8(UiInputBridge::verticalAction).c_str());

    auto* buttons = NuvraEngine::Resources::Load<GameObject>(NewString("UI/MenuButtons"));
    // Works on an instance, so switching it off below leaves the loaded prefab as it is.
    auto* confirm = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(buttons));
    ActionKeyBinding* binding = confirm->GetComponent<ActionKeyBinding>();
    Trace("confirm button: key %d action %d glyph %s in an atlas of %d", binding->keyCode, binding->action,
          Utf8(binding->actionSprite->get_SpriteName()).c_str(),
          binding->actionSprite->get_Atlas()->GetSpriteNames()->GetCount());
    // The button answers to Return and the confirm action; inactive, it takes no part in the
    // navigation that follows.
    confirm->SetActive(false);

    auto* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("UI/KeyNavigationTestPanel"));
    auto* panel = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(prefab));
    NuvraEngine::Transform* grid = panel->get_transform();
    // The recorders are added before the gamepad is turned on, so the first selection, Top Left,
    // is already in the trace.
    for (int32_t i = 0; i < grid->get_childCount(); ++i)
        grid->GetChild(i)->get_gameObject()->AddComponent<MenuRecorder>();
    ui.m_Stack = {panel};
    InputController::get_Instance()->gamepadActive = true;
    arena.StepFrames(2);
    Trace("gamepad: selected %s", Name(UICamera::get_SelectedObject()).c_str());
    // Around the grid; the bottom right clicks where its keys lead.
    for (KeyCode key : {KeyCode::RightArrow, KeyCode::DownArrow, KeyCode::LeftArrow})
    {
        // Taken from the current selection each time, because the key has to leave from where the
        // last one arrived: Top Left, Top Right, Bottom Right, then Bottom Left.
        auto* navigation = UICamera::get_SelectedObject()->GetComponent<NavigationOverride>();
        navigation->OnKey(key);
        arena.StepFrames(1);
        Trace("key %d: selected %s", static_cast<int32_t>(key), Name(UICamera::get_SelectedObject()).c_str());
    }
}

// Runs against built game content, not an empty arena. The base takes this class as its template
// argument and so can read the bundle name from it.
class MenuContentArenaTest : public GameContentArenaTest<MenuContentArenaTest>
{
public:
    static constexpr const char* kBundleName = "menu-main";
};

TEST_F(MenuContentArenaTest, TheGamesButtonsAndNavigationPanelWorkUnderItsBridge)
{
    const ArenaRun run = Run(&MenuContent);
    // Stops the test here, since the trace of a run that failed is not worth comparing. The log is
    // printed as the reason.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 bridge maps submit MenuConfirm cancel Cancel axes MenuCursorHorizontal MenuCursorVertical",
        "2 confirm button: key 13 action 7 glyph pad_A_glyph in an atlas of 7",
        "2 Top Left selected",
        "4 gamepad: selected Top Left",
        "4 Top Left unselected",
        "4 Top Right selected",
        "5 key 275: selected Top Right",
        "5 Top Right unselected",
        "5 Bottom Right selected",
        "6 key 274: selected Bottom Right",
        "6 Bottom Right unselected",
        "6 Bottom Left selected",
        "6 Bottom Left click",
        "7 key 276: selected Bottom Left",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // A matching trace is not enough: anything left in the scenario's log fails the test too.
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// Adds the recorder's class to the scripts the arena registers anyway. RunMenu passes this
// function along with each scenario.
void RegisterMenuScripts()
{
    RegisterArenaScripts();
    MenuRecorder::VorpexClass();
}

class MenuInputArenaTest : public CoreArenaTest
{
protected:
    // Checks the exit code and the log without stopping, so the caller still compares the trace,
    // and a failure shows how far the scenario got.
    static ArenaRun RunMenu(GameArena::Scenario scenario)
    {
        ArenaRun run = Run(scenario, &RegisterMenuScripts);
        EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
        return run;
    }
};

TEST_F(MenuInputArenaTest, ABindingReactsToItsKeyOrItsActionAndWithNeitherDoesNothing)
{
    const std::vector<std::string> expected = {
        "4 k", "4 KeyOnly press", "5 KeyOnly release", "5 KeyOnly click",
        "6 pad A", "6 ActionOnly press", "7 ActionOnly release", "7 ActionOnly click",
    };
    EXPECT_EQ(RunMenu(&BindingNeedsAKeyOrAnAction).m_Trace, expected);
}

// The deselection of Second at 7 separates the two halves: before it just Second may react, after
// it just Plain.
TEST_F(MenuInputArenaTest, OfTwoExclusiveButtonsOnOneActionOnlyTheSelectedReacts)
{
    const std::vector<std::string> expected = {
        "3 Second selected", "5 Second press", "6 Second release", "6 Second click", "7 transitions 1",
        "7 Second unselected", "9 Plain press", "10 Plain release", "10 Plain click",
    };
    EXPECT_EQ(RunMenu(&ExclusiveWhileSelected).m_Trace, expected);
}

TEST_F(MenuInputArenaTest, AMissingGlyphShowsThePlainOneWithTheElementNameOnOneLabelAndGlyphsFollowTheDevice)
{
    // The atlas has no pad_B_plain, yet the binding sets that name and marks the sprite as
    // missing, with the element's name on a label. Hiding affects the sprite's object alone: the
    // name and the label text stay.
    const std::vector<std::string> expected = {
        "4 pad Confirm: sprite pad_A_glyph shown 1 missing 0 label none labels 0",
        "4 pad Cancel: sprite pad_B_plain shown 1 missing 1 label buttonB labels 1",
        "5 touch Confirm: sprite pad_A_glyph shown 0 missing 0 label none labels 0",
        "5 touch Cancel: sprite pad_B_plain shown 0 missing 1 label buttonB labels 1",
        "8 pad again Confirm: sprite pad_A_glyph shown 1 missing 0 label none labels 0",
        "8 pad again Cancel: sprite pad_B_plain shown 1 missing 1 label buttonB labels 1",
    };
    EXPECT_EQ(RunMenu(&GlyphsAndTheirLabel).m_Trace, expected);
}

TEST_F(MenuInputArenaTest, AControlGlyphShowsTheGlyphThePlainGlyphOrTheFallbackWithTheNameOnceThePadIsInUse)
{
    // With the same atlas as in the key binding test, a control glyph ends at pad_fallback and
    // names the element. Where the atlas does have pad_B_plain, it shows that and leaves the label
    // empty.
    const std::vector<std::string> expected = {
        "5 keyboard Confirm: sprite as authored label ''",
        "5 keyboard Cancel: sprite as authored label ''",
        "5 keyboard Cancel plain: sprite as authored label ''",
        "7 pad Confirm: sprite pad_A_glyph label ''",
        "7 pad Cancel: sprite pad_fallback label 'buttonB'",
        "7 pad Cancel plain: sprite pad_B_plain label ''",
        "9 overlay Confirm: sprite as authored",
    };
    EXPECT_EQ(RunMenu(&ControlGlyphsFollowThePad).m_Trace, expected);
}

TEST_F(MenuInputArenaTest, TabMovesRightFirstAndWithShiftLeftFirst)
{
    const std::vector<std::string> expected = {
        "8 tab shift 1 without none: Left",
        "11 tab shift 0 without none: Right",
        "14 tab shift 1 without Left: Up",
        "17 tab shift 0 without Right: Down",
    };
    const ArenaRun run = RunMenu(&TabOrder);
    // The selection messages of the recorders are mixed in with the trace, so just the result
    // lines are kept. The frame count in front of "tab" supplies the leading space the search
    // needs.
    std::vector<std::string> tabs;
    for (const std::string& line : run.m_Trace)
        if (line.find(" tab ") != std::string::npos)
            tabs.push_back(line);
    EXPECT_EQ(tabs, expected);
}

TEST_F(MenuInputArenaTest, ACandidateAtFortyFiveDegreesIsTakenAndAtFortySixItIsNot)
{
    const std::vector<std::string> expected = {
        "4 0 degrees: Candidate",   "4 44 degrees: Candidate", "4 45 degrees: Candidate",
        "4 46 degrees: none",       "4 -45 degrees: Candidate", "4 -46 degrees: none",
        "4 10 degrees in a blocked panel: none",
    };
    EXPECT_EQ(RunMenu(&ConeOfFortyFiveDegrees).m_Trace, expected);
}

TEST_F(MenuInputArenaTest, AutoClickClicksTheLastSelectionOnceAtTheEndOfTheFrame)
{
    const ArenaRun run = RunMenu(&AutoClick);
    // Drops both "selected" and "unselected" lines, since one contains the other, and leaves the
    // row headings and the clicks.
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        if (line.find("selected") == std::string::npos)
            lines.push_back(line);
    const std::vector<std::string> expected = {
        "6 auto 0, 1 keys",
        "9 auto 1, 1 keys", "9 Right click",
        "12 auto 1, 2 keys", "12 Down click",
        "15 auto 1, 1 keys", "15 Centre click",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(MenuInputArenaTest, ReturnAndTheKitsSubmitActionEachCountAsTheSubmitKey)
{
    // The button's own messages come during a step and the query line after it, hence "5 Button
    // press" ahead of "6 return down". The kit's action has to give the same digits and the same
    // messages as the key.
    const std::vector<std::string> expected = {
        "4 Button selected",
        "5 Button press", "6 return down: submit 110 cancel 000",
        "7 return held: submit 010 cancel 000",
        "7 Button release", "7 Button click", "8 return up: submit 001 cancel 000",
        "8 Button press", "9 pad A down: submit 110 cancel 000",
        "10 pad A held: submit 010 cancel 000",
        "10 Button release", "10 Button click", "11 pad A up: submit 001 cancel 000",
        "12 pad B down: submit 000 cancel 110",
    };
    EXPECT_EQ(RunMenu(&SubmitFromKeyAndKit).m_Trace, expected);
}

TEST_F(MenuInputArenaTest, TheStickAndTheKeyboardAxisAddUp)
{
    const std::vector<std::string> expected = {
        "5 stick: 0.500",
        "15 keyboard alone above 0: 1, stick and keyboard: the sum",
        "15 an unmapped axis: 0.000",
    };
    EXPECT_EQ(RunMenu(&AxesAddUp).m_Trace, expected);
}

TEST_F(MenuInputArenaTest, OnlyThePadsPointerAxesTakeThePointerAndTheMouseMovingGivesItBack)
{
    // The two flags change apart from each other: a held button or a stick at 0.4 puts the kit in
    // use without moving the pointer over.
    const std::vector<std::string> expected = {
        "4 mouse placed: kit in use 0, pointer 0",
        "5 a button held: kit in use 1, pointer 0",
        "6 aim stick at 0.4: kit in use 1, pointer 0",
        "7 aim stick at 0.8: kit in use 1, pointer 1",
        "8 mouse by 0.3: kit in use 1, pointer 1",
        "9 mouse by 40: kit in use 0, pointer 0",
    };
    EXPECT_EQ(RunMenu(&PointerTakeover).m_Trace, expected);
}

TEST_F(MenuInputArenaTest, TheFirstGamepadInputSelectsTheTopPanelsStartAndTheMouseTakesItBack)
{
    const std::vector<std::string> expected = {
        // The headless platform starts the camera on touch alone; with the
        // gamepad idle the bridge turns mouse and touch on.
        "3 before the bridge: mouse 0 touch 1 controller 0",
        "5 mouse 1 touch 1 controller 0",
        "5 TopStart hover on",
        "5 TopStart selected",
        "7 gamepad: mouse 0 touch 0 controller 1 selected TopStart",
        "7 TopStart hover off",
        "8 mouse: mouse 1 touch 1 controller 0",
    };
    EXPECT_EQ(RunMenu(&GamepadTakesOverAndMouseReturns).m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

// Makes the field and the handlers known to the runtime by name. Line is left out because it is
// called from the handlers here and is not a message.
VORPEX_BEGIN_CLASS(Game::Testing::MenuRecorder, "Game", "ArenaMenuRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(traceHover, kFieldPublic)
    VORPEX_METHOD(OnPress)
    VORPEX_METHOD(OnClick)
    VORPEX_METHOD(OnHover)
    VORPEX_METHOD(OnSelect)
VORPEX_END_CLASS()
