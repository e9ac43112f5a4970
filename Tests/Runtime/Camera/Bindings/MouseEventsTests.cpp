// Pointer messages to script components, frame by frame: hovering, pressing,
// dragging off, the GUI taking the pointer, cameras drawing into textures,
// two cameras over one point, the event mask, rays parallel to the screen
// and an object destroyed while hovered. The pointer and the primary
// button go through the real input manager; 3D hits come from a fake
// physics ray cast, GUI hits from real GUI elements.

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Camera/Bindings/CameraBindings.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/GUI/SendMouseEvents.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ScriptingTestRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace Nuvra::ScriptingTests
{
void OpenDefaultScriptAssemblies()
{
    // The count passed below must match the number of names in this array.
    const char* names[] = {NuvraEngine::kEngineImageName};
    OpenScriptAssemblies(names, 1);
}

void RefreshEngineClassCache()
{
    // Both captures last until the function returns, so messages logged while the classes are
    // looked up again stay out of the test output.
    LogCapture quietLog;
    ConsoleCapture quietConsole;
    // The release has to come first: the following call then looks the classes up afresh instead
    // of returning those cached before the assemblies were opened.
    ReleaseCommonScriptingClasses();
    GetCommonScriptingClasses();
}
} // namespace Nuvra::ScriptingTests

namespace Nuvra::Testing
{
namespace
{
// Shared by every probe in the scene, so messages to different objects land in one list in the
// order they were sent.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> s_Heard;
    return s_Heard;
}
} // namespace

// Records every pointer message with its game object's name.
class PointerProbe : public NuvraEngine::ScriptBehaviour
{
    // The handlers are named after the messages they receive. Each passes its word to Hear, which
    // adds the object's name, so a press on the crate is recorded as "Crate pressed".
    VORPEX_CLASS(PointerProbe, NuvraEngine::ScriptBehaviour)
    void Hear(const char* what)
    {
        Heard().push_back(std::string(static_cast<GameObject*>(get_gameObject()->m_NativeObject)->GetName()) + " " +
                          what);
    }
    void OnPointerPress() { Hear("pressed"); }
    void OnPointerDrag() { Hear("dragged"); }
    void OnPointerClick() { Hear("clicked"); }
    void OnPointerRelease() { Hear("released"); }
    void OnPointerEnter() { Hear("entered"); }
    void OnPointerOver() { Hear("over"); }
    void OnPointerLeave() { Hear("left"); }
};
} // namespace Nuvra::Testing

// Lists the handlers so that they can be found by name at run time. A handler added to the class
// needs an entry here as well.
VORPEX_BEGIN_CLASS(Nuvra::Testing::PointerProbe, "MouseEventTests", "PointerProbe", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnPointerPress)
    VORPEX_METHOD(OnPointerDrag)
    VORPEX_METHOD(OnPointerClick)
    VORPEX_METHOD(OnPointerRelease)
    VORPEX_METHOD(OnPointerEnter)
    VORPEX_METHOD(OnPointerOver)
    VORPEX_METHOD(OnPointerLeave)
VORPEX_END_CLASS()

namespace Nuvra::Testing
{
namespace
{
using Lines = std::vector<std::string>;
using NuvraEngine::SendMouseEvents;

// Runs once around all tests of the program, not once per test; GoogleTest owns the registered
// instance and deletes it.
class MouseEventsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The order matters: native classes are registered and finished first, then the managed
        // classes and bindings. The runtime starts after that, and the class cache and tables are
        // built last because they need the opened assemblies.
        RegisterEngineClasses();
        RegisterGraphicsClasses();
        RegisterScriptingClasses();
        RegisterPlayerClasses();
        Testing::FinishTestClassRegistration();
        InputManager::InitializeClass();

        NuvraEngine::RegisterScriptingApiClasses();
        InstallPlayerBindings();
        InstallCameraBindings();
        StartScriptingRuntimeForDataFolder("/nonexistent/Data");
        ScriptingTests::OpenDefaultScriptAssemblies();
        ScriptingTests::RefreshEngineClassCache();
        BuildScriptingClassTables();
    }
    void TearDown() override
    {
        // Undone in reverse: the assemblies are closed while the runtime that holds them still
        // exists.
        CloseScriptAssemblies();
        CleanupScriptingRuntime();
    }
};
::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new MouseEventsEnvironment);

// The tests place the pointer at (100, 50), the exact centre of this 200 by 100 display.
class FixedDisplay final : public CameraDisplaySource
{
public:
    bool GetDisplaySize(int32_t, int32_t& width, int32_t& height) override
    {
        width = 200;
        height = 100;
        return true;
    }
    bool IsDisplayActive(int32_t) override { return true; }
};

// Answers each ray cast with the next queued object (then with m_Hit) and
// records what it was asked.
class QueuedRaycast final : public IRaycast
{
public:
    // Each call takes one entry from the queue, and a null entry is a real answer: a miss. With
    // the queue empty, m_Hit answers every call.
    bool Raycast(const Vector3f&, const Vector3f&, uint32_t layerMask, int32_t, RaycastHit&,
                 float maxDistance) const override
    {
        m_Masks.push_back(layerMask);
        m_Distances.push_back(maxDistance);
        m_Last = m_Hit;
        if (!m_Queue.empty())
        {
            m_Last = m_Queue.front();
            m_Queue.pop_front();
        }
        return m_Last != nullptr;
    }
    // Refers to the most recent cast, so it has to be asked before the next one replaces m_Last.
    GameObject* GetHitGameObject(const RaycastHit&) const override { return m_Last; }

    GameObject* m_Hit = nullptr;
    mutable std::deque<GameObject*> m_Queue;
    mutable GameObject* m_Last = nullptr;
    mutable std::vector<uint32_t> m_Masks;
    mutable std::vector<float> m_Distances;
};

class MouseEventsTest : public ScriptingTests::ScriptFrameTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it provides m_GameObject, which becomes the crate.
        ScriptFrameTest::SetUp();
        m_Input = static_cast<InputManager*>(
            ProduceObject(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Input->ResetToDefaults();
        // Published in the manager table so that the dispatch reads the same input manager that
        // Frame changes.
        SetManagerInTable(kInputManagerIndex, m_Input);
        m_PreviousDisplay = SetCameraDisplaySource(&m_Display);
        m_PreviousRaycast = GetPhysXRaycast();
        SetPhysXRaycast(&m_Raycast);
        GetGUIElementRegistry().Clear();
        // The hits are static and would otherwise carry an object from an earlier test into this
        // one.
        ForgetHits();
        m_GameObject->SetName("Crate");
        // The probe is added before the object is activated. The list is cleared last, so nothing
        // heard during set-up counts.
        AddScript(PointerProbe::VorpexClass());
        m_GameObject->SetActive(true);
        Heard().clear();
    }
    void TearDown() override
    {
        // Only objects from m_Made are destroyed here; the crate belongs to the base fixture and
        // goes with its TearDown.
        for (GameObject* gameObject : m_Made)
            DestroyGameObjectHierarchy(*gameObject);
        GetCameraRenderManager().ApplyPendingChanges();
        GetGUIElementRegistry().Clear();
        ForgetHits();
        SetPhysXRaycast(m_PreviousRaycast);
        SetCameraDisplaySource(m_PreviousDisplay);
        // The table entry is cleared before the manager is destroyed, so the table never points at
        // a dead object.
        SetManagerInTable(kInputManagerIndex, nullptr);
        DestroySingleObject(m_Input);
        ScriptFrameTest::TearDown();
    }

    static void ForgetHits()
    {
        // Clears every slot of all three sets: the previous frame's hits, the pressed ones and the
        // current ones. Leaving one set out could produce a stray leave or release message in the
        // next test.
        for (int32_t slot = 0; slot < SendMouseEvents::kHitSlots; ++slot)
        {
            SendMouseEvents::s_PreviousHits[slot] = {};
            SendMouseEvents::s_PressedHits[slot] = {};
            SendMouseEvents::s_FrameHits[slot] = {};
        }
        SendMouseEvents::s_GuiTookMouse = false;
    }

    Camera& MakeCamera(const char* name, float depth = 0.0f, bool withLayer = false)
    {
        // The GUI layer is optional because a camera without one finds no GUI elements, which
        // leaves the physics pick as the single source of hits.
        GameObject* gameObject = withLayer ? CreateGameObject(name, "Transform", "Camera", "GUILayer", nullptr)
                                           : CreateGameObject(name, "Transform", "Camera", nullptr);
        m_Made.push_back(gameObject);
        Camera& camera = *gameObject->QueryComponent<Camera>();
        camera.SetDepth(depth);
        // Applied after the depth is set, so the dispatch meets the cameras in depth order.
        GetCameraRenderManager().ApplyPendingChanges();
        return camera;
    }
    GameObject& MakeTarget(const char* name)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        m_Made.push_back(gameObject);
        // Added before activation, as for the crate, so the object is active with its probe in
        // place.
        AddScript(PointerProbe::VorpexClass(), gameObject);
        gameObject->SetActive(true);
        return *gameObject;
    }

    // One frame's dispatch with the button as given ("down" goes down this
    // frame, "held" stays down, "up" comes or stays up).
    Lines Frame(const char* button, GameObject* hit)
    {
        // The key changes only where the wanted state calls for it. "up" with the button already
        // up does nothing, and "held" from a released state presses it first.
        const bool wasHeld = m_Input->GetMouseButton(0);
        if (std::string(button) == "down" || (std::string(button) == "held" && !wasHeld))
            m_Input->SetKeyState(kFirstMouseButtonKey, true);
        else if (std::string(button) == "up" && wasHeld)
            m_Input->SetKeyState(kFirstMouseButtonKey, false);
        // Replaces the fallback answer for this frame only. Entries still waiting in the queue are
        // used before it.
        m_Raycast.m_Hit = hit;
        Heard().clear();
        // The argument 1 leaves out cameras that draw into a texture, so a test that needs such a
        // camera calls the dispatch itself.
        SendMouseEvents::DoSendMouseEvents(1);
        // Ends the input frame after the dispatch. Without it the button's going down or coming up
        // would still be seen in the next frame, and "pressed" would be sent twice.
        m_Input->ResetInputAfterFrame();
        return Heard();
    }

    InputManager* m_Input = nullptr;
    FixedDisplay m_Display;
    CameraDisplaySource* m_PreviousDisplay = nullptr;
    QueuedRaycast m_Raycast;
    IRaycast* m_PreviousRaycast = nullptr;
    std::vector<GameObject*> m_Made;
};
} // namespace

TEST_F(MouseEventsTest, HoveringPressingAndDraggingOffSendTheMessagesInOrder)
{
    MakeCamera("Eye");
    m_Input->SetMousePosition(100, 50);
    GameObject* crate = m_GameObject;

    // Hover three frames, then leave.
    EXPECT_EQ(Frame("up", crate), (Lines{"Crate entered", "Crate over"}));
    // Entering is announced once; while the object stays the same, only "over" repeats.
    EXPECT_EQ(Frame("up", crate), (Lines{"Crate over"}));
    EXPECT_EQ(Frame("up", crate), (Lines{"Crate over"}));
    // In the frame the pointer leaves, "over" is no longer sent.
    EXPECT_EQ(Frame("up", nullptr), (Lines{"Crate left"}));

    // Press and release over a hovered object.
    EXPECT_EQ(Frame("up", crate), (Lines{"Crate entered", "Crate over"}));
    // The crate is already hovered, so the press brings no second "entered".
    EXPECT_EQ(Frame("down", crate), (Lines{"Crate pressed", "Crate over"}));
    // The click needs the release to happen over the object that was pressed, and it comes before
    // the release message.
    EXPECT_EQ(Frame("up", crate), (Lines{"Crate clicked", "Crate released", "Crate over"}));

    // Press, drag off, release elsewhere: no click.
    EXPECT_EQ(Frame("down", crate), (Lines{"Crate pressed", "Crate over"}));
    // Drag messages follow the pressed object, not the one under the pointer, so the crate still
    // hears them after the pointer has left it.
    EXPECT_EQ(Frame("held", nullptr), (Lines{"Crate dragged", "Crate left"}));
    EXPECT_EQ(Frame("held", nullptr), (Lines{"Crate dragged"}));
    // The release also goes to the pressed object, but with nothing under the pointer there is no
    // click.
    EXPECT_EQ(Frame("up", nullptr), (Lines{"Crate released"}));
}

TEST_F(MouseEventsTest, AFrameTheGUITookEmptiesTheHitsButPressesStillEnd)
{
    MakeCamera("Eye");
    m_Input->SetMousePosition(100, 50);
    GameObject* crate = m_GameObject;
    // Press and hover begin in the same frame here, and the press message comes before "entered".
    EXPECT_EQ(Frame("down", crate), (Lines{"Crate pressed", "Crate entered", "Crate over"}));
    // Drops the cast made by the first frame, so the empty check below speaks for the GUI frame
    // alone.
    m_Raycast.m_Masks.clear();
    SendMouseEvents::SetMouseMoved();
    // The fake would still hit the crate, but the frame counts as one with nothing under the
    // pointer: the drag goes on and the hover ends.
    EXPECT_EQ(Frame("held", crate), (Lines{"Crate dragged", "Crate left"}));
    EXPECT_FALSE(SendMouseEvents::s_GuiTookMouse) << "cleared at the end of the dispatch";
    EXPECT_TRUE(m_Raycast.m_Masks.empty()) << "no camera is asked while the GUI has the pointer";
    // The flag lasts for one dispatch, so it has to be set again for the next frame.
    SendMouseEvents::SetMouseMoved();
    // Without a hit the release cannot be a click, yet the pressed object is still told that the
    // button came up.
    EXPECT_EQ(Frame("up", crate), (Lines{"Crate released"}));
}

TEST_F(MouseEventsTest, TheLaterCameraWinsUnlessItSeesNothingAndDoesNotClearTheView)
{
    GameObject& barrel = MakeTarget("Barrel");
    Camera& early = MakeCamera("Early", 0);
    // Depth 1 puts this camera after the first, so its answer is the later one.
    Camera& late = MakeCamera("Late", 1);
    m_Input->SetMousePosition(100, 50);
    struct Case
    {
        GameObject* early;
        GameObject* late;
        uint32_t lateClearFlags;
        GameObject* expected;
        Camera* camera;
    };
    // The first case has both cameras hitting, and the later one wins. In the others the later
    // camera misses: with clear flags 3 and 4 the crate found by the early camera stays, while
    // with 1 and 2 the hit is emptied.
    for (const Case& c : {Case{m_GameObject, &barrel, 2, &barrel, &late},
                          Case{m_GameObject, nullptr, 3, m_GameObject, &early},
                          Case{m_GameObject, nullptr, 4, m_GameObject, &early},
                          Case{m_GameObject, nullptr, 1, nullptr, nullptr},
                          Case{m_GameObject, nullptr, 2, nullptr, nullptr}})
    {
        late.SetClearFlags(c.lateClearFlags);
        // Each camera asks 3D physics once; 2D has no module here.
        m_Raycast.m_Queue = {c.early, c.late};
        // The null argument is only the fallback; the two queued answers serve the two cameras in
        // depth order, and the queue is empty again before the next case.
        Frame("up", nullptr);
        // Slot 1 holds the 3D physics hit, slot 0 the GUI hit. The frame's hits stay readable
        // after the dispatch.
        const NuvraEngine::HitInfo& hit = SendMouseEvents::s_FrameHits[1];
        EXPECT_EQ(GetCachedNativePointer(hit.target), c.expected) << "clear flags " << c.lateClearFlags;
        EXPECT_EQ(GetCachedNativePointer(hit.camera), c.camera) << "clear flags " << c.lateClearFlags;
    }
}

TEST_F(MouseEventsTest, EventMaskZeroStillGivesGUIHitsButNoPhysicsPick)
{
    Camera& camera = MakeCamera("Eye", 0, true);
    camera.SetEventMask(0);
    GameObject* element = CreateGameObject("Badge", "Transform", "GUITexture", nullptr);
    m_Made.push_back(element);
    // Viewport (0.5, 0.5) puts the badge's centre under the pointer at pixel (100, 50).
    element->GetTransform().SetPosition(Vector3f(0.5f, 0.5f, 0));
    AddScript(PointerProbe::VorpexClass(), element);
    element->SetActive(true);
    // Without this the new element would still be pending and the GUI hit test would not find it.
    GetGUIElementRegistry().ApplyPending();
    m_Input->SetMousePosition(100, 50);

    // The crate is offered as the physics answer but never heard from, so the badge's messages
    // come from the GUI hit alone.
    EXPECT_EQ(Frame("up", m_GameObject), (Lines{"Badge entered", "Badge over"}));
    EXPECT_TRUE(m_Raycast.m_Masks.empty()) << "no physics pick with event mask 0";
    EXPECT_EQ(GetCachedNativePointer(SendMouseEvents::s_FrameHits[0].camera), &camera);
}

TEST_F(MouseEventsTest, ACameraDrawingIntoATextureTakesPartOnlyWhenNotSkipped)
{
    Camera& camera = MakeCamera("Mirror");
    RenderTexture* target = static_cast<RenderTexture*>(
        ProduceObject(ClassIDs::RenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    // The texture has the size of the display, so the pointer is at its centre too and cannot miss
    // the camera's area.
    target->SetWidth(200);
    target->SetHeight(100);
    camera.SetTargetTexture(target);
    GetCameraRenderManager().ApplyPendingChanges();
    m_Input->SetMousePosition(100, 50);
    // Set directly because these dispatches bypass Frame, which always passes 1.
    m_Raycast.m_Hit = m_GameObject;

    SendMouseEvents::DoSendMouseEvents(1);
    EXPECT_TRUE(m_Raycast.m_Masks.empty()) << "skipped with argument 1";
    SendMouseEvents::DoSendMouseEvents(0);
    // One camera makes one 3D cast, so the earlier dispatch added none.
    EXPECT_EQ(m_Raycast.m_Masks.size(), 1u) << "picked through with argument 0";
    EXPECT_EQ(GetCachedNativePointer(SendMouseEvents::s_FrameHits[1].target), m_GameObject);
    // Detached before the texture is destroyed, so the camera is not left pointing at it.
    camera.SetTargetTexture(nullptr);
    DestroySingleObject(target);
}

TEST_F(MouseEventsTest, ARayAlongTheScreenPicksWithoutALimitAndTheMaskIsCombined)
{
    Camera& camera = MakeCamera("Sideways");
    camera.SetCullingMask(0xFF);
    camera.SetEventMask(0x0F);
    // An orthographic camera looking exactly along +x: every ray has z = 0.
    camera.SetOrthographic(true);
    Matrix4x4f worldToCamera;
    worldToCamera.Get(0, 2) = 1.0f;  // camera x = world z
    worldToCamera.Get(1, 1) = 1.0f;  // camera y = world y
    // The camera looks along its own negative z, so a point at world x = 10 gets camera z = -10
    // and lies ahead.
    worldToCamera.Get(2, 0) = -1.0f; // camera z = -world x
    worldToCamera.Get(3, 3) = 1.0f;
    camera.SetWorldToCameraMatrix(worldToCamera);
    m_Input->SetMousePosition(100, 50);
    // A miss is enough here: the test looks at what physics was asked, not at the answer.
    Frame("up", nullptr);
    ASSERT_EQ(m_Raycast.m_Distances.size(), 1u);
    // A ray with z = 0 never gets any deeper into the view, so no finite length can stand for the
    // camera's depth range and the cast goes out without a limit.
    EXPECT_TRUE(std::isinf(m_Raycast.m_Distances[0])) << m_Raycast.m_Distances[0];
    // 0xFF & 0x0F is 0x0F, and clearing the bit of value 4 leaves 0x0B.
    EXPECT_EQ(m_Raycast.m_Masks[0], 0x0Bu);
}

TEST_F(MouseEventsTest, AnObjectDestroyedWhileHoveredGetsNoLeftMessage)
{
    MakeCamera("Eye");
    m_Input->SetMousePosition(100, 50);
    GameObject& barrel = MakeTarget("Barrel");
    EXPECT_EQ(Frame("down", &barrel), (Lines{"Barrel pressed", "Barrel entered", "Barrel over"}));
    // The barrel was the last object made, so this removes exactly its entry. TearDown would
    // otherwise destroy it a second time.
    m_Made.pop_back();
    DestroyGameObjectHierarchy(barrel);
    // The button comes up and the pointer is on another object, yet the barrel gets neither "left"
    // nor "released". The crate gets no click because it was not the one pressed.
    EXPECT_EQ(Frame("up", m_GameObject), (Lines{"Crate entered", "Crate over"}));
    // The pressed slot must read as empty after the release, so no later frame can send messages
    // to the destroyed barrel.
    EXPECT_FALSE(NuvraEngine::HitInfo::op_Implicit(SendMouseEvents::s_PressedHits[1]));
}
} // namespace Nuvra::Testing
