// The UI event camera in the running arena: hit testing through real 3D and
// 2D physics and the toolkit's widgets and panels, notification delivery and
// the deferred selection, and every pointer kind as a scripted input stream
// (touches through the headless shell, keys and axes through the camera's
// replaceable queries) with the notifications it produces.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Player/InputController.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Kits/Kite/Controls/ToolkitTextInput.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/Events/KiteEventSystem.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitRoot.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Runtime/Player/InputManager.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/Physics2D.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Screen.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
// Writes every notification it receives into the trace as
// "<object> <message> [argument]".
class NotificationRecorder : public NuvraEngine::ScriptBehaviour
{
    // Notifications reach this class by method name, so a handler has to exist here with the exact
    // message name and also be listed in the registration block at the end of the file. The class
    // also hosts the static query methods the camera polls and a target for a kit button's click
    // list.
    VORPEX_CLASS(NotificationRecorder, NuvraEngine::ScriptBehaviour)
public:
    // The object's name is copied into a local string first, because the pointers handed to Trace
    // must outlive the call. With an argument the trace reads "Button OnPress true", without one
    // "Button OnClick".
    void Line(const char* message, const char* argument = nullptr)
    {
        const std::string name = Utf8(get_gameObject()->get_name());
        if (argument != nullptr)
            Trace("%s %s %s", name.c_str(), message, argument);
        else
            Trace("%s %s", name.c_str(), message);
    }
    static const char* Flag(bool value) { return value ? "true" : "false"; }
    // A reference that op_Implicit reports as false comes out as "none", so the drag handlers can
    // trace a missing object instead of reading a name from it.
    std::string Name(NuvraEngine::GameObject* go) { return NuvraEngine::Object::op_Implicit(go) ? Utf8(go->get_name()) : "none"; }

    void OnHover(bool value) { Line("OnHover", Flag(value)); }
    void OnPress(bool value)
    {
        // Destroy comes before the trace line, yet the line still appears ("Button OnPress true"
        // in the tear-down test): the object stays readable for the rest of this handler.
        if (value && destroyOnPress)
            NuvraEngine::Object::Destroy(get_gameObject());
        // Dereferences the active camera without a check, so this switch is meant for presses that
        // a live event camera delivers.
        if (value && disableCameraOnPress)
            UICamera::get_ActiveEventCamera()->set_enabled(false);
        // currentTouchID is static camera state that is valid while the notification runs, so it
        // is read here rather than after the frame. A mouse press then traces as "OnPress true
        // pointer -1".
        if (tracePointer)
            Line("OnPress", (std::string(Flag(value)) + " pointer " + std::to_string(UICamera::currentTouchID)).c_str());
        else
            Line("OnPress", Flag(value));
        // A notification from inside a receiver is dropped.
        if (sendFromReceiver)
            UICamera::Notify(get_gameObject(), "OnClick", nullptr);
    }
    void OnSelect(bool value) { Line("OnSelect", Flag(value)); }
    void OnTooltip(bool value) { Line("OnTooltip", Flag(value)); }
    void OnClick() { Line("OnClick"); }
    void OnDoubleClick() { Line("OnDoubleClick"); }
    void OnDragStart() { Line("OnDragStart"); }
    void OnDragEnd() { Line("OnDragEnd"); }
    // Whole-pixel formatting hides the rounding a touch picks up on its way through view points:
    // 45 pixels become about 12.65 points and come back as "45 0".
    void OnDrag(NuvraEngine::Vector2 delta)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%.0f %.0f", delta.x, delta.y);
        Line("OnDrag", text);
    }
    void OnDragOver(NuvraEngine::GameObject* dragged) { Line("OnDragOver", Name(dragged).c_str()); }
    void OnDragOut(NuvraEngine::GameObject* dragged) { Line("OnDragOut", Name(dragged).c_str()); }
    // No expected trace holds this line, not even for the release over Right in
    // LeaveBeforeThreshold, where OnDragOut and OnDragEnd are what arrives. A drop that starts to
    // arrive fails that test.
    void OnDrop(NuvraEngine::GameObject* dragged) { Line("OnDrop", Name(dragged).c_str()); }
    void OnScroll(float value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.2f", value);
        Line("OnScroll", text);
    }
    // The key is written as its number, so expected lines such as "OnKey 273" compare against the
    // numeric code and not a key name.
    void OnKey(NuvraEngine::KeyCode key) { Line("OnKey", std::to_string(static_cast<int32_t>(key)).c_str()); }
    void UpdateAnchors() { Line("UpdateAnchors"); }

    // These four replace the camera's input reads. They are static because the delegates made in
    // MakeQuery carry no target object, and each takes one parameter because the lookup there asks
    // for exactly one.
    static bool ScenarioKeyDown(int32_t key);
    static bool ScenarioKeyUp(int32_t key);
    static bool ScenarioKeyHeld(int32_t key);
    static float ScenarioAxis(System::String* name);

    // Not a camera notification: KitControls adds this method to a button's click list by name, so
    // its line proves that the list ran and not just OnClick.
    void ButtonClicked() { Line("kit button click"); }

    // Switches for single scenarios, set on one recorder after its object is built. The first
    // three change or extend what OnPress does on a press or release; the tear-down ones act on
    // the press alone.
    bool sendFromReceiver;
    bool tracePointer;
    bool destroyOnPress;
    bool disableCameraOnPress;
};

namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;


// The headless root view is 375 x 667 points from the top left on a
// 1334 x 750 pixel screen from the bottom left.
constexpr double kViewWidth = 375.0, kViewHeight = 667.0;

// One touch at a screen pixel position, delivered before the next frame.
void Touch(GameArena& arena, int id, const char* phase, double x, double y)
{
    // Two conversions happen here: scale from pixels to view points, and a flip of y because the
    // two origins are at opposite corners. On the 1334 x 750 screen the centre (667, 375) becomes
    // x = 667 * 375 / 1334 = 187.5 and y = (750 - 375) * 667 / 750 = 333.5.
    const double width = NuvraEngine::Screen::get_width(), height = NuvraEngine::Screen::get_height();
    char line[256];
    std::snprintf(line, sizeof(line), R"({"frame": 0, "event": "touch", "id": %d, "phase": "%s", "x": %.6f, "y": %.6f})",
                  id, phase, x * kViewWidth / width, (height - y) * kViewHeight / height);
    // Going through the replay parser gives the touch the same form as a recorded event, so the
    // scenario exercises the shell's own path and not a shortcut into the camera.
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
        arena.Feed(event);
}

// The mouse straight into the engine's input state, for the next frame.
void Mouse(float x, float y, bool down)
{
    // Position and button are state, not events: they hold until the next call. A drag therefore
    // passes down = true again with every move, and a release needs its own call with false.
    Nuvra::GetInputManager().SetMousePosition(x, y);
    Nuvra::GetInputManager().SetKeyState(Nuvra::kFirstMouseButtonKey, down);
}

// Screen centre, where one world unit of the orthographic cameras is one pixel.
Vector2 Centre()
{
    // World (0, 0) shows at this point, so a target at world x = 200 is found at Centre().x + 200.
    return Vector2(NuvraEngine::Screen::get_width() * 0.5f, NuvraEngine::Screen::get_height() * 0.5f);
}

// Keys and axes the scenario holds, read through the camera's queries.
std::set<int32_t> s_KeysDown, s_KeysUp, s_KeysHeld;
// Analog values for the "Vertical" and "Horizontal" axes. They are file-scope, like the key sets,
// because static query methods have no instance to read from, and they keep their value across
// frames until a scenario changes them.
float s_Vertical = 0.0f, s_Horizontal = 0.0f;

// The arena's own walls stand in the cameras' view: the UI lives on a layer
// of its own.
constexpr int32_t kUiLayer = 5;

// Callers that want other input passes must change the flags on the returned camera: as
// PlatformSettings shows, mouse, keyboard and controller are already off by the time this returns.
// The default mask is 1 << 5 = 32, which is the UI layer alone.
UICamera* MakeEventCamera(const char* name, float depth, UICamera::RaycastMode mode, int32_t cullingMask = 1 << kUiLayer)
{
    GameObject* go = GameObject::New(NewString(name));
    // Ten units in front of the targets, which sit at z 0 to 2, so a smaller z means nearer to the
    // camera.
    go->get_transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
    auto* cam = go->AddComponent<NuvraEngine::Camera>();
    cam->set_orthographic(true);
    // The orthographic size is half the visible height: 375 on a 750 pixel screen shows 750 units
    // over 750 pixels, which gives the scale of one unit per pixel that the scenarios count on.
    cam->set_orthographicSize(NuvraEngine::Screen::get_height() * 0.5f);
    cam->set_depth(depth);
    cam->set_cullingMask(cullingMask);
    UICamera* ui = go->AddComponent<UICamera>();
    ui->eventType = static_cast<int32_t>(mode);
    return ui;
}

// An object with a box collider of size x size centred at world (x, y, z)
// that records its notifications.
GameObject* MakeTarget(const char* name, float x, float y, float size, GameObject* parent = nullptr, float z = 0.0f)
{
    GameObject* go = GameObject::New(NewString(name));
    // Parenting comes before the world position is set, so x, y and z mean the same place with or
    // without a parent.
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    go->get_transform()->set_position(Vector3(x, y, z));
    // Callers that need a different layer override this afterwards, as CameraOrderAndViewport does
    // with layers 8 and 9.
    go->set_layer(kUiLayer);
    // The box is one unit thick around its z, so targets at z 0, 1 and 2 cover -0.5 to 0.5, 0.5 to
    // 1.5 and 1.5 to 2.5: they stack without overlapping and their distance order is unambiguous.
    go->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(size, size, 1.0f));
    go->AddComponent<NotificationRecorder>();
    return go;
}

// The panel stays at its parent's origin. Targets put under it take world positions, so it adds
// grouping and clipping but no offset.
GameObject* MakePanel(const char* name, GameObject* parent = nullptr)
{
    GameObject* go = GameObject::New(NewString(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    go->AddComponent<::Kite::ToolkitPanel>();
    return go;
}

::Kite::ToolkitWidget* AddWidget(GameObject* go, int32_t depth)
{
    // The widget supplies the depth that hit testing sorts by. It is returned so that a caller can
    // disable it at once, as the HolderChild case does.
    auto* widget = go->AddComponent<::Kite::ToolkitWidget>();
    widget->set_Depth(depth);
    return widget;
}

// Builds a delegate of type T over a static method of NotificationRecorder. The null second
// argument is the missing target, and the method is looked up by its registered name with one
// parameter, so renaming a Scenario method means changing the strings in HoldQueries too.
template <class T>
T* MakeQuery(const char* method)
{
    return static_cast<T*>(Nuvra::Vorpex::NewDelegate(
        T::VorpexClass(), nullptr,
        NotificationRecorder::VorpexClass()->FindMethod(method, 1, Nuvra::Vorpex::kFindMethodStaticOnly)));
}

// The camera's key and axis reads come from the scenario from here on.
void HoldQueries()
{
    // The queries are static members of the camera class, so they apply to whichever camera is
    // active and not to one instance. Scenarios that need them call this before the frames whose
    // keys or axes matter.
    UICamera::KeyDownQuery = MakeQuery<UIKeyQuery>("ScenarioKeyDown");
    UICamera::KeyUpQuery = MakeQuery<UIKeyQuery>("ScenarioKeyUp");
    UICamera::KeyHeldQuery = MakeQuery<UIKeyQuery>("ScenarioKeyHeld");
    UICamera::AxisQuery = MakeQuery<UIAxisQuery>("ScenarioAxis");
}

const char* Name(GameObject* go)
{
    // The returned pointer refers to one shared buffer that the next call overwrites. Use it at
    // most once per Trace call, and copy the text if it has to survive another Name call.
    static std::string name;
    name = NuvraEngine::Object::op_Implicit(go) ? Utf8(go->get_name()) : "none";
    return name.c_str();
}

void TraceHit(const char* what, Vector2 position)
{
    // Raycast reports its result through the static hitObject, which is read here just on a hit:
    // on a miss "-" is printed, so a leftover object from an earlier test cannot appear in the
    // trace.
    const bool hit = UICamera::Raycast(position);
    Trace("%s: %s %s", what, hit ? "hit" : "miss", hit ? Name(UICamera::hitObject) : "-");
}

// ---- hit testing ----------------------------------------------------------------

void CameraOrderAndViewport(GameArena& arena)
{
    constexpr int32_t kLayerLow = 8, kLayerHigh = 9;
    // The low camera is created first, so "first registered Depth5" can come from sorting by depth
    // and not from creation order.
    MakeEventCamera("Depth1", 1.0f, UICamera::RaycastMode::UI3D, 1 << kLayerLow);
    UICamera* high = MakeEventCamera("Depth5", 5.0f, UICamera::RaycastMode::UI3D, 1 << kLayerHigh);
    GameObject* low = MakeTarget("LowButton", 0.0f, 0.0f, 100.0f);
    low->set_layer(kLayerLow);
    // At z = 1 this box is farther away than LowButton at z = 0. HighButton still wins, which
    // shows that camera depth decides before distance does; each camera's mask admits its own
    // button's layer alone.
    GameObject* top = MakeTarget("HighButton", 0.0f, 0.0f, 100.0f, nullptr, 1.0f);
    top->set_layer(kLayerHigh);
    arena.StepFrames(2);
    Trace("first registered %s", Name(UICamera::get_List()->operator[](0)->get_gameObject()));
    TraceHit("both cover", Centre());
    Trace("tested on %s", Name(UICamera::currentCamera->get_gameObject()));
    // With its button gone the deeper camera finds nothing, and the search has to carry on to
    // Depth1. currentCamera then names the camera that produced the hit.
    top->SetActive(false);
    arena.StepFrames(1);
    TraceHit("high button gone", Centre());
    Trace("tested on %s", Name(UICamera::currentCamera->get_gameObject()));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    UICamera::hitObject = nullptr;
    // Just x is NaN and y stays valid, so one bad coordinate is enough for a miss.
    TraceHit("nan", Vector2(nan, Centre().y));
    TraceHit("off screen", Vector2(-5.0f, Centre().y));
    // A camera whose viewport covers the right half only is skipped on the left.
    high->get_CachedCamera()->set_rect(NuvraEngine::Rect(0.5f, 0.0f, 0.5f, 1.0f));
    // The high button is brought back so that the deeper camera has something to offer again. The
    // viewport now starts at x = 667 and the point is at 647, so that camera is passed over and
    // LowButton, which spans 617 to 717, takes the hit.
    top->SetActive(true);
    arena.StepFrames(1);
    TraceHit("left of the high viewport", Vector2(Centre().x - 20.0f, Centre().y));
}

void DepthOrderAndClipping(GameArena& arena)
{
    MakeEventCamera("UI", 1.0f, UICamera::RaycastMode::UI3D);
    GameObject* panel = MakePanel("Panel");
    GameObject* clipped = MakePanel("Clipped", panel);
    auto* clip = clipped->GetComponent<::Kite::ToolkitPanel>();
    // Depth and distance are set against each other: Three has the lowest widget depth and is
    // farthest away, TenA is in the middle and TenB is nearest. A hit on TenA thus cannot be
    // explained by distance.
    GameObject* three = MakeTarget("Three", 0.0f, 0.0f, 100.0f, panel, 2.0f);
    AddWidget(three, 3);
    GameObject* tenA = MakeTarget("TenA", 0.0f, 0.0f, 100.0f, clipped, 1.0f);
    AddWidget(tenA, 10);
    GameObject* tenB = MakeTarget("TenB", 0.0f, 0.0f, 100.0f, panel, 0.0f);
    AddWidget(tenB, 10);
    arena.StepFrames(2);
    // Which depth-10 box the physics query lists first decides between them.
    const NuvraEngine::Ray ray = UICamera::get_List()->operator[](0)->get_CachedCamera()->ScreenPointToRay(
        Vector3(Centre().x, Centre().y, 0.0f));
    // Mask -1 takes in all layers, so the arena's own wall shows up in this list too, although the
    // event camera's mask leaves it out.
    System::ArrayOf<NuvraEngine::RaycastHit>* hits = NuvraEngine::Physics::RaycastAll(ray, 1000.0f, -1);
    std::string order;
    for (int32_t i = 0; i < hits->GetLength(); ++i)
    {
        // Name's shared buffer is safe to hold here because nothing calls Name again before the
        // text has been appended.
        const char* name = Name((*hits)[i].get_collider()->get_gameObject());
        if (std::string(name) != "Three")
            order += std::string(order.empty() ? "" : " ") + name;
    }
    // Records the order the tie rests on. If the physics query ever lists TenB first, this line
    // changes along with the next one and shows why the hit moved.
    Trace("physics order of the tens: %s", order.c_str());
    TraceHit("three boxes", Centre());
    // The clipped panel's region lies away from the point: its box is passed over.
    clip->clipping = 1;
    clip->baseClipRegion = NuvraEngine::Vector4(400.0f, 0.0f, 50.0f, 50.0f);
    TraceHit("TenA clipped", Centre());
    // Disabling the widget takes TenB out of the candidates even though its collider is still
    // active, so the hit falls through to Three at depth 3.
    tenB->GetComponent<::Kite::ToolkitWidget>()->set_enabled(false);
    TraceHit("TenB disabled", Centre());
    // No widget at all is depth 0; all child widgets disabled is never a candidate.
    GameObject* bare = MakeTarget("Bare", 300.0f, 0.0f, 100.0f, nullptr, 0.0f);
    GameObject* holder = MakeTarget("Holder", 300.0f, 0.0f, 100.0f, nullptr, 1.0f);
    // The widget sits on a child and not on the collider's own object, so the depth of Holder has
    // to come from its children.
    GameObject* child = GameObject::New(NewString("HolderChild"));
    child->get_transform()->set_parent(holder->get_transform());
    AddWidget(child, 7)->set_enabled(false);
    arena.StepFrames(1);
    // Holder's 2147483647 is the largest 32-bit integer and acts as a marker, not as a top depth:
    // the hit that follows goes to Bare at depth 0.
    Trace("depths bare %d holder %d", ::Kite::KiteTools::CalculateRaycastDepth(bare),
          ::Kite::KiteTools::CalculateRaycastDepth(holder));
    TraceHit("bare and holder", Vector2(Centre().x + 300.0f, Centre().y));
}

void WorldModes(GameArena& arena)
{
    UICamera* world = MakeEventCamera("World", 1.0f, UICamera::RaycastMode::World3D);
    GameObject* body = GameObject::New(NewString("Body"));
    // Kinematic, so that gravity does not move the body, and its child collider with it, during
    // the stepped frames.
    body->AddComponent<NuvraEngine::Rigidbody>()->set_isKinematic(true);
    MakeTarget("Part", 0.0f, 0.0f, 100.0f, body);
    GameObject* panelled = GameObject::New(NewString("PanelBody"));
    panelled->AddComponent<NuvraEngine::Rigidbody>()->set_isKinematic(true);
    // Same build as Body and Part but with a panel between collider and rigidbody. The hit stays
    // on PanelPart, whereas the plain part's hit goes up to Body.
    GameObject* panel = MakePanel("StopPanel", panelled);
    MakeTarget("PanelPart", 300.0f, 0.0f, 100.0f, panel);
    arena.StepFrames(2);
    TraceHit("world part", Centre());
    TraceHit("world part under a panel", Vector2(Centre().x + 300.0f, Centre().y));
    world->eventsGoToColliders = true;
    TraceHit("events to colliders", Centre());
    // Switched off before the 2D camera appears, so the remaining hits can come from Flat alone.
    world->get_gameObject()->SetActive(false);

    MakeEventCamera("Flat", 2.0f, UICamera::RaycastMode::UI2D);
    GameObject* flatPanel = MakePanel("FlatPanel");
    // The 2D counterpart of MakeTarget, without a recorder, since this part asks just which object
    // is hit and sends no notifications.
    auto make2D = [&](const char* name, float x, int32_t depth) {
        GameObject* go = GameObject::New(NewString(name));
        go->set_layer(kUiLayer);
        go->get_transform()->set_parent(flatPanel->get_transform());
        go->get_transform()->set_position(Vector3(x, 0.0f, 0.0f));
        go->AddComponent<NuvraEngine::BoxCollider2D>()->set_size(Vector2(100.0f, 100.0f));
        AddWidget(go, depth);
        return go;
    };
    make2D("Single", -300.0f, 4);
    // The three share one position, and the deepest is created second of the three. A test that
    // simply took the first or the last overlap would return Under or Middle instead of Over.
    make2D("Under", 300.0f, 2);
    make2D("Over", 300.0f, 6);
    make2D("Middle", 300.0f, 4);
    arena.StepFrames(2);
    TraceHit("one 2D collider", Vector2(Centre().x - 300.0f, Centre().y));
    TraceHit("three 2D colliders", Vector2(Centre().x + 300.0f, Centre().y));
    TraceHit("no 2D collider", Centre());
}

// ---- notifications and selection -------------------------------------------------

void NotifyAndSelection(GameArena& arena)
{
    // Before any camera exists a selection only waits.
    GameObject* early = MakeTarget("Early", -300.0f, 0.0f, 100.0f);
    // The request is stored in static camera state, which is why it outlives this moment and still
    // matters once a camera exists.
    UICamera::set_SelectedObject(early);
    arena.StepFrames(1);
    Trace("no camera: selected %s", Name(UICamera::get_SelectedObject()));

    MakeEventCamera("UI", 1.0f, UICamera::RaycastMode::UI3D);
    GameObject* a = MakeTarget("A", 0.0f, 0.0f, 100.0f);
    GameObject* b = MakeTarget("B", 200.0f, 0.0f, 100.0f);
    arena.StepFrames(1);
    // Re-entrant notification: the receiver's own Notify is dropped.
    a->GetComponent<NotificationRecorder>()->sendFromReceiver = true;
    // Calls Notify directly, without a pointer or a frame. The trace shows "A OnPress true" and no
    // "A OnClick", because the inner call arrives while the outer one is still running.
    UICamera::Notify(a, "OnPress", BoxBool(true));
    a->GetComponent<NotificationRecorder>()->sendFromReceiver = false;
    // A missing or inactive target is no error.
    UICamera::Notify(nullptr, "OnClick", nullptr);

    // The pending one from before the camera blocks new requests until a click.
    UICamera::SetSelection(a, UICamera::InputScheme::Touch);
    arena.StepFrames(1);
    Trace("still pending: selected %s", Name(UICamera::get_SelectedObject()));
    // Both statics have to be cleared together: one holds the waiting object and the other says
    // that a change is under way. After this the next SetSelection starts a fresh change that the
    // frame can complete.
    UICamera::mNextSelection = nullptr;
    UICamera::mSelectionPending = false;

    UICamera::SetSelection(a, UICamera::InputScheme::Touch);
    // The second request in a frame replaces the first one's object. B alone receives OnSelect, A
    // receives nothing, and until the frame runs the selection still reads as none.
    UICamera::SetSelection(b, UICamera::InputScheme::Mouse);
    Trace("same frame: selected %s", Name(UICamera::get_SelectedObject()));
    arena.StepFrames(1);
    Trace("next frame: selected %s scheme %d", Name(UICamera::get_SelectedObject()),
          static_cast<int32_t>(UICamera::currentScheme));

    // Negative ids address the fixed mouse records: -1 is mMouse[0] and -3 is mMouse[2]. An id of
    // 0 or more, such as 7 here, is a finger whose record is created on first request and then
    // returned again.
    PointerState* mouse0 = UICamera::GetPointer(-1);
    PointerState* mouse2 = UICamera::GetPointer(-3);
    PointerState* finger = UICamera::GetPointer(7);
    Trace("pointers: mouse0 %d mouse2 %d distinct %d finger began %d policy %d press time %.3f same %d",
          mouse0 == UICamera::mMouse->operator[](0) ? 1 : 0, mouse2 == UICamera::mMouse->operator[](2) ? 1 : 0,
          mouse0 != mouse2 ? 1 : 0, finger->touchBegan ? 1 : 0, finger->clickNotification,
          finger->pressTime - UnscaledClock::GetTime(), UICamera::GetPointer(7) == finger ? 1 : 0);
    UICamera::RemovePointer(7);
    Trace("removed: new record %d", UICamera::GetPointer(7) != finger ? 1 : 0);
    // The comparison just above created a new record for id 7, so it is removed as well and no
    // pointer stays behind for the frames that follow.
    UICamera::RemovePointer(7);

    // B is now both the hit object and the selected one, so the scheme is the sole difference
    // between the three answers: 0 under touch, 1 under mouse and 1 under controller.
    UICamera::hitObject = b;
    UICamera::currentScheme = UICamera::InputScheme::Touch;
    Trace("highlighted under touch %d", UICamera::IsHighlightedObject(b) ? 1 : 0);
    UICamera::currentScheme = UICamera::InputScheme::Mouse;
    Trace("highlighted under mouse %d", UICamera::IsHighlightedObject(b) ? 1 : 0);
    UICamera::currentScheme = UICamera::InputScheme::Controller;
    Trace("highlighted under controller %d", UICamera::IsHighlightedObject(b) ? 1 : 0);

    // A selected text input has the keyboard.
    GameObject* field = MakeTarget("Field", 0.0f, 200.0f, 100.0f);
    field->AddComponent<::Kite::ToolkitTextInput>();
    // The change takes effect during the stepped frame: B loses the selection, Field gains it, and
    // inputHasFocus is read afterwards. Moving on to A, which has no text input, drops the focus
    // again.
    UICamera::set_SelectedObject(field);
    arena.StepFrames(1);
    Trace("field: focus %d", UICamera::inputHasFocus ? 1 : 0);
    UICamera::set_SelectedObject(a);
    arena.StepFrames(1);
    Trace("button: focus %d", UICamera::inputHasFocus ? 1 : 0);
}

// ---- input streams --------------------------------------------------------------

// A new pointer's click time is 0: the stages let the double-click window of
// the start pass first.
constexpr int kSettleFrames = 30;

// A camera over one 200-pixel button at the screen's centre, and a second
// button right of it, touch only.
GameObject* TouchStage(GameObject** right = nullptr)
{
    // The boxes meet at the centre's x + 100: the button covers -100 to 100 and the other 100 to
    // 300. Scenarios use that shared edge to move from one straight onto the other.
    UICamera* ui = MakeEventCamera("UI", 1.0f, UICamera::RaycastMode::UI3D);
    ui->useMouse = false;
    GameObject* button = MakeTarget("Button", 0.0f, 0.0f, 200.0f);
    GameObject* other = MakeTarget("Right", 200.0f, 0.0f, 200.0f);
    if (right != nullptr)
        *right = other;
    return button;
}

void TouchClickAndDrag(GameArena& arena)
{
    TouchStage();
    const Vector2 c = Centre();
    arena.StepFrames(kSettleFrames);
    // Trace lines begin with the number of frames run so far, so this appears as "30 30 pixels":
    // the first 30 is the frame and the second belongs to the text.
    Trace("30 pixels");
    Touch(arena, 1, "began", c.x, c.y);
    arena.StepFrames(1);
    Touch(arena, 1, "moved", c.x + 30.0, c.y);
    arena.StepFrames(1);
    // Released 30 pixels from the start, still over the button: the press ends in OnClick and no
    // drag line appears.
    Touch(arena, 1, "ended", c.x + 30.0, c.y);
    arena.StepFrames(2);
    Trace("45 pixels");
    Touch(arena, 2, "began", c.x, c.y);
    arena.StepFrames(1);
    // 45 pixels is past the touch threshold while still inside the button, so distance alone
    // starts this drag. The release then sends OnDragEnd and OnPress false but no OnClick, and
    // OnSelect is missing because the button is already selected.
    Touch(arena, 2, "moved", c.x + 45.0, c.y);
    arena.StepFrames(1);
    Touch(arena, 2, "ended", c.x + 45.0, c.y);
    arena.StepFrames(2);
}

void LeaveBeforeThreshold(GameArena& arena)
{
    TouchStage();
    const Vector2 c = Centre();
    arena.StepFrames(kSettleFrames);
    // Starts 5 pixels inside the button's right edge. The move of 10 pixels is far less than the
    // 30 that still counted as a click in TouchClickAndDrag, but it ends at +105 over Right, so
    // leaving the object is what starts the drag.
    Touch(arena, 1, "began", c.x + 95.0, c.y);
    arena.StepFrames(1);
    Touch(arena, 1, "moved", c.x + 105.0, c.y);
    arena.StepFrames(1);
    Touch(arena, 1, "ended", c.x + 105.0, c.y);
    arena.StepFrames(2);
}

// The mouse pass needs the game's input layer.
UICamera* MouseStage()
{
    GameObject* input = GameObject::New(NewString("Input"));
    input->AddComponent<InputController>();
    UICamera* ui = MakeEventCamera("UI", 1.0f, UICamera::RaycastMode::UI3D);
    // These are set after MakeEventCamera because a new camera on this platform comes up with the
    // touch pass on and the mouse pass off.
    ui->useTouch = false;
    ui->useMouse = true;
    MakeTarget("Button", 0.0f, 0.0f, 200.0f);
    return ui;
}

void MouseDragAndClicks(GameArena& arena)
{
    MouseStage();
    const Vector2 c = Centre();
    Mouse(c.x, c.y, false);
    // The pointer rests over the button during the wait, so its OnHover true comes in frame 0,
    // ahead of the first scripted step.
    arena.StepFrames(kSettleFrames);
    Trace("press and move 5 then 11");
    Mouse(c.x, c.y, true);
    arena.StepFrames(1);
    // Five pixels already start a drag for the mouse, where a touch tolerates 30. The next move to
    // +11 reports 6, because each OnDrag carries the movement since the previous frame and not the
    // distance from the press.
    Mouse(c.x + 5.0f, c.y, true);
    arena.StepFrames(1);
    Mouse(c.x + 11.0f, c.y, true);
    arena.StepFrames(1);
    Mouse(c.x + 11.0f, c.y, false);
    arena.StepFrames(1);
    // The gap runs from release to next press; from release to release it is one frame more. Gap
    // 18 releases in frames 35 and 54, 19 apart, and gives OnDoubleClick. Gap 24 releases in 85
    // and 110, 25 apart, and gives two plain clicks.
    for (int gap : {18, 24})
    {
        Trace("two clicks %d frames apart", gap);
        Mouse(c.x, c.y, true);
        arena.StepFrames(1);
        Mouse(c.x, c.y, false);
        arena.StepFrames(gap);
        Mouse(c.x, c.y, true);
        arena.StepFrames(1);
        Mouse(c.x, c.y, false);
        // Keeps the pairs apart: the first click of the second pair comes 31 frames after the last
        // click of the first, too late to count as a double click.
        arena.StepFrames(30);
    }
}

void TooltipAndScroll(GameArena& arena)
{
    UICamera* ui = MouseStage();
    HoldQueries();
    const Vector2 c = Centre();
    // 400 pixels left of the centre is outside the button, whose edge is at 100, so the hover that
    // follows starts at a known frame.
    Mouse(c.x - 400.0f, c.y, false);
    arena.StepFrames(1);
    Trace("hover");
    Mouse(c.x, c.y, false);
    // Hovering starts in frame 1 and the tooltip comes in frame 62, so 70 frames leave room for
    // the delay to pass before the press.
    arena.StepFrames(70);
    Trace("press");
    Mouse(c.x, c.y, true);
    arena.StepFrames(1);
    Mouse(c.x, c.y, false);
    arena.StepFrames(1);
    Trace("leave and come back with shift held");
    Mouse(c.x - 400.0f, c.y, false);
    arena.StepFrames(1);
    // 304 stands for shift in this stream. It is held before the pointer returns, and OnTooltip
    // then arrives in the same frame as OnHover, with no delay.
    s_KeysHeld.insert(304);
    Mouse(c.x, c.y, false);
    arena.StepFrames(1);
    s_KeysHeld.clear();
    Trace("scroll");
    s_Vertical = 0.0f;
    // ScenarioAxis answers the name "Scroll" with s_Horizontal, so the 0.5 set below is what
    // arrives as "OnScroll 0.50".
    ui->scrollAxisName = NewString("Scroll");
    s_Horizontal = 0.5f;
    arena.StepFrames(1);
    s_Horizontal = 0.0f;
}

void TouchEdgeStreams(GameArena& arena)
{
    GameObject* right = nullptr;
    TouchStage(&right);
    UICamera* ui = UICamera::get_ActiveEventCamera();
    const Vector2 c = Centre();
    arena.StepFrames(kSettleFrames);
    Trace("multi-touch off");
    ui->allowMultiTouch = false;
    // Both recorders trace the pointer id from here on, since which id a finger gets is the point
    // of the first part. The ids in the trace come from the camera: with multi-touch off finger 5
    // shows as 1, and with it on finger 7 shows as 0.
    GameObject::Find(NewString("Button"))->GetComponent<NotificationRecorder>()->tracePointer = true;
    GameObject::Find(NewString("Right"))->GetComponent<NotificationRecorder>()->tracePointer = true;
    Touch(arena, 5, "began", c.x, c.y);
    arena.StepFrames(1);
    // This finger lands on Right while the first is still down. Its press and release leave no
    // trace line, and finger 5 still ends in a normal click afterwards.
    Touch(arena, 6, "began", c.x + 200.0, c.y);
    arena.StepFrames(1);
    Touch(arena, 6, "ended", c.x + 200.0, c.y);
    arena.StepFrames(1);
    Touch(arena, 5, "ended", c.x, c.y);
    arena.StepFrames(2);
    ui->allowMultiTouch = true;
    Trace("the last finger lifts, mouse pass on");
    ui->useMouse = true;
    // The mouse pass depends on an InputController being present, which TouchStage does not
    // create.
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    Touch(arena, 7, "began", c.x, c.y);
    arena.StepFrames(1);
    Touch(arena, 7, "ended", c.x, c.y);
    // Three frames are needed: the finger lifts in 36, frame 37 runs no mouse pass, and the hover
    // lines come in 38. With fewer the mouse would be switched off again before they could appear.
    arena.StepFrames(3);
    ui->useMouse = false;
    // A press and a release in one frame (a mouse click inside one frame, a
    // virtual click) on an object not selected yet: the deferred selection
    // the press starts must not clear the direct one the click makes.
    Trace("press and release in one frame, on a new object");
    // ProcessPress works on static state that the camera's passes normally fill in, so the
    // pointer, its id, its scheme and the object under it are all set by hand first. currentTouch
    // is cleared again afterwards so that no later code sees this pointer as active.
    PointerState* pointer = UICamera::GetPointer(-1);
    pointer->current = right;
    UICamera::currentTouch = pointer;
    UICamera::currentTouchID = -1;
    UICamera::currentScheme = UICamera::InputScheme::Mouse;
    ui->ProcessPress(true, true);
    UICamera::currentTouch = nullptr;
    // Gives the deferred selection started by the press time to run. Right must still be selected
    // after it, and "41 selected Right" confirms that.
    arena.StepFrames(2);
    Trace("selected %s", Name(UICamera::get_SelectedObject()));
    Trace("again, the press a frame earlier");
    Touch(arena, 10, "began", c.x, c.y);
    arena.StepFrames(1);
    Touch(arena, 10, "ended", c.x, c.y);
    arena.StepFrames(2);
    Trace("selected %s", Name(UICamera::get_SelectedObject()));
    Trace("pause while held");
    Touch(arena, 8, "began", c.x + 200.0, c.y);
    arena.StepFrames(1);
    // Sent directly as a message, so the release happens inside this call. The pressed count is
    // read without another frame in between and must already be 0, and the lines before it contain
    // no OnClick.
    ui->get_gameObject()->SendMessage(NewString("OnApplicationPause"), BoxBool(true),
                                      NuvraEngine::SendMessageOptions::DontRequireReceiver);
    Trace("pressed after pause %d", UICamera::get_PressedCount());
}

void ControllerAxes(GameArena& arena)
{
    UICamera* ui = MakeEventCamera("UI", 1.0f, UICamera::RaycastMode::UI3D);
    ui->useController = true;
    HoldQueries();
    GameObject* button = MakeTarget("Button", 0.0f, 0.0f, 200.0f);
    // Key notifications go to the selected object, so the button is selected first and one frame
    // is run to complete that before any axis moves.
    UICamera::set_SelectedObject(button);
    arena.StepFrames(1);
    Trace("both axes at 0.8");
    s_Vertical = 0.8f;
    s_Horizontal = 0.8f;
    // With both axes held the vertical one alone is reported, as key 273 in frames 1, 17 and 33:
    // one step every 16 frames for as long as the axis stays at 0.8.
    arena.StepFrames(40);
    Trace("horizontal only");
    s_Vertical = 0.0f;
    // Horizontal does not step at once. Its key 275 comes in frame 49, 16 after the vertical step
    // in 33, so both axes share one repeat delay.
    arena.StepFrames(20);
    // A value of -0.7 lasts for 20 frames, longer than the repeat delay, and still produces no
    // key: it is too weak to count as a step.
    s_Horizontal = -0.7f;
    arena.StepFrames(20);
    Trace("submit and cancel");
    // Down and up are separate sets, filled for one frame each, because the camera asks for them
    // separately. Key 13 down gives OnPress true, and its release a frame later gives OnPress
    // false and OnClick.
    s_KeysDown = {13};
    arena.StepFrames(1);
    s_KeysDown = {};
    s_KeysUp = {13};
    arena.StepFrames(1);
    s_KeysUp = {};
    // Key 331 is the cancel input here and reaches the button as "OnKey 27", not under its own
    // number.
    s_KeysDown = {331};
    arena.StepFrames(1);
    s_KeysDown = {};
}

// The toolkit's own controls under the event camera: a button's click list
// runs from a scripted touch, and key navigation moves the selection.
void KitControls(GameArena& arena)
{
    UICamera* ui = MakeEventCamera("UI", 1.0f, UICamera::RaycastMode::UI3D);
    ui->useMouse = false;
    ui->useKeyboard = true;
    HoldQueries();
    GameObject* panel = MakePanel("Panel");
    GameObject* left = MakeTarget("Left", 0.0f, 0.0f, 100.0f, panel);
    GameObject* right = MakeTarget("Right", 200.0f, 0.0f, 100.0f, panel);
    for (GameObject* go : {left, right})
    {
        AddWidget(go, 1);
        // The click list finds its method by name on the recorder, so "ButtonClicked" must match
        // the registered method. On a click the trace shows OnClick first and "kit button click"
        // after it.
        auto* button = go->AddComponent<::Kite::KiteButton>();
        ::Kite::EventDelegate::Add(button->onClick, go->GetComponent<NotificationRecorder>(), NewString("ButtonClicked"));
        go->AddComponent<::Kite::ToolkitKeyNavigation>();
    }
    const Vector2 c = Centre();
    arena.StepFrames(kSettleFrames);
    Trace("touch the left button");
    Touch(arena, 1, "began", c.x, c.y);
    arena.StepFrames(1);
    Touch(arena, 1, "ended", c.x, c.y);
    arena.StepFrames(2);
    Trace("right arrow");
    // The touch left Left selected, so it receives the key. Its navigation component then moves
    // the selection to Right, 200 units to the right, in the same frame.
    s_KeysDown = {275};
    arena.StepFrames(1);
    s_KeysDown = {};
    arena.StepFrames(1);
    Trace("selected %s", Name(UICamera::get_SelectedObject()));
}

// Receivers that destroy the pressed object or disable the camera in the
// middle of a press: the pointer then holds none, and the release sends
// nothing to what is gone.
void ReceiversTearDown(GameArena& arena)
{
    GameObject* right = nullptr;
    GameObject* button = TouchStage(&right);
    const Vector2 c = Centre();
    arena.StepFrames(kSettleFrames);
    // The button goes away during its own press, in frame 30. It never gets OnSelect, and dragging
    // the finger on to Right and lifting it there sends nothing to either object.
    button->GetComponent<NotificationRecorder>()->destroyOnPress = true;
    Touch(arena, 1, "began", c.x, c.y);
    arena.StepFrames(1);
    Touch(arena, 1, "moved", c.x + 200.0, c.y);
    arena.StepFrames(1);
    Touch(arena, 1, "ended", c.x + 200.0, c.y);
    arena.StepFrames(1);
    Trace("pressed %d selected %s", UICamera::get_PressedCount(), Name(UICamera::get_SelectedObject()));
    // The second finger presses Right, whose handler disables the camera. The release a frame
    // later finds no camera to deliver it, so "OnPress false" is missing and the camera list is
    // empty.
    right->GetComponent<NotificationRecorder>()->disableCameraOnPress = true;
    Touch(arena, 2, "began", c.x + 200.0, c.y);
    arena.StepFrames(1);
    Touch(arena, 2, "ended", c.x + 200.0, c.y);
    arena.StepFrames(1);
    Trace("cameras %d active %s", UICamera::get_List()->get_Count(),
          UICamera::get_ActiveEventCamera() != nullptr ? "yes" : "none");
}

// This system reports the phone platform without mouse or keys: a new
// camera keeps the touch pass only, whatever its serialized settings say.
void PlatformSettings(GameArena& arena)
{
    UICamera* ui = MakeEventCamera("UI", 1.0f, UICamera::RaycastMode::UI3D);
    // Read straight after creation and before any frame, so the flags shown are those the camera
    // set while it was being added.
    Trace("platform %d: touch %d mouse %d keyboard %d controller %d",
          static_cast<int32_t>(NuvraEngine::Application::get_platform()), ui->useTouch ? 1 : 0, ui->useMouse ? 1 : 0,
          ui->useKeyboard ? 1 : 0, ui->useController ? 1 : 0);
    arena.StepFrames(1);
}

// Passed to Run next to each scenario. Asking for the recorder's class here registers it along
// with the arena's own scripts, so that AddComponent and the lookup by method name can find it.
void RegisterUiScripts()
{
    RegisterArenaScripts();
    NotificationRecorder::VorpexClass();
}

using UICameraArenaTest = CoreArenaTest;

// The whole trace is compared, so a notification too many fails as surely as a missing one. Here
// the meaning lies in the gaps: neither press is followed by OnSelect or by OnPress false.
TEST_F(UICameraArenaTest, ReceiversMayDestroyThePressedObjectOrDisableTheCamera)
{
    const ArenaRun run = Run(&ReceiversTearDown, &RegisterUiScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "30 Button OnPress true", "33 pressed 0 selected none", "33 Right OnPress true", "35 cameras 0 active none",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

TEST_F(UICameraArenaTest, ThePhonePlatformKeepsTouchOnly)
{
    const ArenaRun run = Run(&PlatformSettings, &RegisterUiScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Frame 0 in front, because the scenario traces before it steps any frame.
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"0 platform 8: touch 1 mouse 0 keyboard 0 controller 0"});
}

TEST_F(UICameraArenaTest, HitTestTriesTheDeepestCameraFirstAndSkipsNaNAndOffViewportPositions)
{
    const ArenaRun run = Run(&CameraOrderAndViewport, &RegisterUiScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 first registered Depth5",
        "2 both cover: hit HighButton",
        "2 tested on Depth5",
        "3 high button gone: hit LowButton",
        "3 tested on Depth1",
        "3 nan: miss -",
        "3 off screen: miss -",
        "4 left of the high viewport: hit LowButton",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

TEST_F(UICameraArenaTest, UI3DTriesCandidatesByDepthThenPhysicsOrderAndPassesOverClippedOnes)
{
    const ArenaRun run = Run(&DepthOrderAndClipping, &RegisterUiScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // "Wall North" belongs to the arena and appears in the first line because that query ignores
    // layers. It is no candidate for the hits below.
    const std::vector<std::string> expected = {
        "2 physics order of the tens: Wall North TenA TenB",
        "2 three boxes: hit TenA",
        "2 TenA clipped: hit TenB",
        "2 TenB disabled: hit Three",
        "3 depths bare 0 holder 2147483647",
        "3 bare and holder: hit Bare",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

TEST_F(UICameraArenaTest, WorldModesRedirectToTheBodyUnlessEventsGoToCollidersAndUI2DSortsOverlaps)
{
    const ArenaRun run = Run(&WorldModes, &RegisterUiScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 world part: hit Body",
        "2 world part under a panel: hit PanelPart",
        "2 events to colliders: hit Part",
        "4 one 2D collider: hit Single",
        "4 three 2D colliders: hit Over",
        "4 no 2D collider: miss -",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

TEST_F(UICameraArenaTest, NotificationsDoNotNestAndSelectionWaitsForTheFrameEnd)
{
    const ArenaRun run = Run(&NotifyAndSelection, &RegisterUiScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The number in front shows when the selection changes. "3 B OnSelect true" comes during the
    // frame after the request in frame 3, and the selected object reads as B from 4 on.
    const std::vector<std::string> expected = {
        "1 no camera: selected none",
        "2 A OnPress true",
        "3 still pending: selected none",
        "3 same frame: selected none",
        "3 B OnSelect true",
        "4 next frame: selected B scheme 1",
        "4 pointers: mouse0 1 mouse2 1 distinct 1 finger began 1 policy 1 press time 0.000 same 1",
        "4 removed: new record 1",
        "4 highlighted under touch 0",
        "4 highlighted under mouse 1",
        "4 highlighted under controller 1",
        "4 B OnSelect false",
        "4 Field OnSelect true",
        "5 field: focus 1",
        "5 Field OnSelect false",
        "5 A OnSelect true",
        "6 button: focus 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

TEST_F(UICameraArenaTest, TouchClicksWithinItsThresholdAndDragsPastItWithoutAClick)
{
    const ArenaRun run = Run(&TouchClickAndDrag, &RegisterUiScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "30 30 pixels",
        "30 Button OnPress true",
        "30 Button OnSelect true",
        "32 Button OnPress false",
        "32 Button OnClick",
        "34 45 pixels",
        "34 Button OnPress true",
        "35 Button OnDragStart",
        "35 Button OnDragOver Button",
        "35 Button OnDrag 45 0",
        "36 Button OnDragOut Button",
        "36 Button OnDragEnd",
        "36 Button OnPress false",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

TEST_F(UICameraArenaTest, LeavingThePressedObjectBeforeTheThresholdStartsADragAtOnce)
{
    const ArenaRun run = Run(&LeaveBeforeThreshold, &RegisterUiScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // OnDrag 10 0 comes last in frame 31: the drag is first announced on the button, then moved
    // over to Right, and the movement follows. OnDragOver and OnDragOut name the dragged object as
    // their argument.
    const std::vector<std::string> expected = {
        "30 Button OnPress true",
        "30 Button OnSelect true",
        "31 Button OnDragStart",
        "31 Button OnDragOver Button",
        "31 Button OnDragOut Button",
        "31 Right OnDragOver Button",
        "31 Button OnDrag 10 0",
        "32 Right OnDragOut Button",
        "32 Button OnDragEnd",
        "32 Button OnPress false",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

TEST_F(UICameraArenaTest, MouseDragsPastFourPixelsAndDoubleClicksOnlyWithinTheWindow)
{
    const ArenaRun run = Run(&MouseDragAndClicks, &RegisterUiScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 Button OnHover true",
        "30 press and move 5 then 11",
        "30 Button OnPress true",
        "30 Button OnSelect true",
        "31 Button OnDragStart",
        "31 Button OnDragOver Button",
        "31 Button OnDrag 5 0",
        "32 Button OnDrag 6 0",
        "33 Button OnDragOut Button",
        "33 Button OnDragEnd",
        "33 Button OnPress false",
        "33 Button OnHover true",
        "34 two clicks 18 frames apart",
        "34 Button OnPress true",
        "35 Button OnPress false",
        "35 Button OnHover true",
        "35 Button OnClick",
        "53 Button OnPress true",
        "54 Button OnPress false",
        "54 Button OnHover true",
        "54 Button OnClick",
        "54 Button OnDoubleClick",
        "84 two clicks 24 frames apart",
        "84 Button OnPress true",
        "85 Button OnPress false",
        "85 Button OnHover true",
        "85 Button OnClick",
        "109 Button OnPress true",
        "110 Button OnPress false",
        "110 Button OnHover true",
        "110 Button OnClick",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

TEST_F(UICameraArenaTest, TooltipShowsAfterItsDelayOrWithShiftAndHidesOnPress)
{
    const ArenaRun run = Run(&TooltipAndScroll, &RegisterUiScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 hover",
        "1 Button OnHover true",
        "62 Button OnTooltip true",
        "71 press",
        "71 Button OnTooltip false",
        "71 Button OnPress true",
        "71 Button OnSelect true",
        "72 Button OnPress false",
        "72 Button OnHover true",
        "72 Button OnClick",
        "73 leave and come back with shift held",
        "73 Button OnHover false",
        "74 Button OnHover true",
        "74 Button OnTooltip true",
        "75 scroll",
        "75 Button OnScroll 0.50",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// Multi-touch off: the second finger is ignored and the first is pointer 1.
// The frame after the last finger lifts runs no mouse pass (the hover lines
// come a frame later). A press and a release in one frame keep the direct
// selection; a pause releases the held finger without a click.
TEST_F(UICameraArenaTest, SingleTouchLastFingerFrameOneFrameClickAndPauseRelease)
{
    const ArenaRun run = Run(&TouchEdgeStreams, &RegisterUiScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "30 multi-touch off",
        "30 Button OnPress true pointer 1",
        "30 Button OnSelect true",
        "33 Button OnPress false pointer 1",
        "33 Button OnClick",
        "35 the last finger lifts, mouse pass on",
        "35 Button OnPress true pointer 0",
        "36 Button OnPress false pointer 0",
        "36 Button OnClick",
        "38 Button OnHover false",
        "38 Button OnHover true",
        "39 press and release in one frame, on a new object",
        "39 Right OnPress true pointer -1",
        "39 Right OnPress false pointer -1",
        "39 Right OnHover true",
        "39 Right OnSelect true",
        "39 Right OnClick",
        "41 selected Right",
        "41 again, the press a frame earlier",
        "41 Button OnPress true pointer 0",
        "41 Right OnSelect false",
        "41 Button OnSelect true",
        "42 Button OnPress false pointer 0",
        "42 Button OnClick",
        "44 selected Button",
        "44 pause while held",
        "44 Right OnPress true pointer 0",
        "44 Button OnSelect false",
        "44 Right OnSelect true",
        "45 Right OnDragStart",
        "45 Right OnDragOver Right",
        "45 Right OnDrag 0 0",
        "45 Right OnDragOut Right",
        "45 Right OnDragEnd",
        "45 Right OnPress false pointer 0",
        "45 pressed after pause 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

TEST_F(UICameraArenaTest, AxesStepEveryQuarterSecondVerticalFirstAndSubmitAndCancelKeys)
{
    const ArenaRun run = Run(&ControllerAxes, &RegisterUiScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The last steps run one frame each from 81: press, release, then cancel in 83.
    const std::vector<std::string> expected = {
        "0 Button OnSelect true",
        "1 both axes at 0.8",
        "1 Button OnKey 273",
        "17 Button OnKey 273",
        "33 Button OnKey 273",
        "41 horizontal only",
        "49 Button OnKey 275",
        "81 submit and cancel",
        "81 Button OnPress true",
        "82 Button OnPress false",
        "82 Button OnClick",
        "83 Button OnKey 27",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

TEST_F(UICameraArenaTest, KitButtonAndKeyNavigationReactToScriptedInput)
{
    const ArenaRun run = Run(&KitControls, &RegisterUiScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "30 touch the left button",
        "30 Left OnPress true",
        "30 Left OnSelect true",
        "31 Left OnPress false",
        "31 Left OnClick",
        "31 Left kit button click",
        "33 right arrow",
        "33 Left OnKey 275",
        "33 Left OnSelect false",
        "33 Right OnSelect true",
        "35 selected Right",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

} // namespace

// The query bodies stand outside the unnamed namespace because they belong to the recorder class,
// and after it because they read the key sets and axis values declared there.
bool NotificationRecorder::ScenarioKeyDown(int32_t key)
{
    return s_KeysDown.count(key) != 0;
}
bool NotificationRecorder::ScenarioKeyUp(int32_t key)
{
    return s_KeysUp.count(key) != 0;
}
bool NotificationRecorder::ScenarioKeyHeld(int32_t key)
{
    return s_KeysHeld.count(key) != 0;
}
// Names are compared exactly, and an unknown axis reads as 0, so anything else the camera polls
// looks like a stick at rest.
float NotificationRecorder::ScenarioAxis(System::String* name)
{
    const std::string axis = Utf8(name);
    if (axis == "Vertical")
        return s_Vertical;
    if (axis == "Horizontal")
        return s_Horizontal;
    if (axis == "Scroll")
        return s_Horizontal;
    return 0.0f;
}
} // namespace Game::Testing

// The registered name differs from the C++ one. The methods listed are the ones reachable by name,
// which covers notifications, the click list and MakeQuery alike: a handler left out here could
// not be found. The helpers Line, Flag and Name are called from C++ alone and need no entry.
VORPEX_BEGIN_CLASS(Game::Testing::NotificationRecorder, "Game", "ArenaNotificationRecorder",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(sendFromReceiver, kFieldPublic)
    VORPEX_FIELD(tracePointer, kFieldPublic)
    VORPEX_FIELD(destroyOnPress, kFieldPublic)
    VORPEX_FIELD(disableCameraOnPress, kFieldPublic)
    VORPEX_METHOD(OnHover)
    VORPEX_METHOD(OnPress)
    VORPEX_METHOD(OnSelect)
    VORPEX_METHOD(OnTooltip)
    VORPEX_METHOD(OnClick)
    VORPEX_METHOD(OnDoubleClick)
    VORPEX_METHOD(OnDragStart)
    VORPEX_METHOD(OnDragEnd)
    VORPEX_METHOD(OnDrag)
    VORPEX_METHOD(OnDragOver)
    VORPEX_METHOD(OnDragOut)
    VORPEX_METHOD(OnDrop)
    VORPEX_METHOD(OnScroll)
    VORPEX_METHOD(OnKey)
    VORPEX_METHOD(UpdateAnchors)
    VORPEX_METHOD(ButtonClicked)
    VORPEX_METHOD(ScenarioKeyDown)
    VORPEX_METHOD(ScenarioKeyUp)
    VORPEX_METHOD(ScenarioKeyHeld)
    VORPEX_METHOD(ScenarioAxis)
VORPEX_END_CLASS()
