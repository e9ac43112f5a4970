// The software cursor's modes, one table of stored mode, request and who
// drives the pointer against the stored mode, the image shown and whether
// the display is on (the pad in use by its keys and buttons alone drives no
// pointer); and the system cursor's edge rule.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Player/InputController.h"
#include "Game/UI/Panels/CursorController.h"
#include "Game/UI/Panels/CursorDisplay.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

class CursorControllerTest : public GameContentArenaTest<CursorControllerTest>
{
public:
    static constexpr const char* kBundleName = "cursor-main";
};

struct ModeCase
{
    int m_Stored;
    int m_Request;
    bool m_MouseAlways;
    bool m_Controller;
    // Then a controller takes the pointer and a frame's update runs.
    bool m_ControllerLater;
};

void Modes(GameArena& arena)
{
    arena.StepFrames(2);
    InputController* input = InputController::get_Instance();
    arena.Expect(NuvraEngine::Object::op_Implicit(input), "the main scene's input controller");
    if (!NuvraEngine::Object::op_Implicit(input))
        return;
    const std::vector<ModeCase> cases = {
        {4, 1, true, false, false},  {4, 5, true, false, false}, {2, 5, true, false, false},
        {0, 1, false, false, true}, {0, 3, true, false, false}, {0, 2, false, true, false},
    };
    for (const ModeCase& c : cases)
    {
        // A cursor of the test's own, driven by calls (no engine messages),
        // its display on and showing nothing, away from the pointer.
        GameObject* holder = GameObject::New(NewString("Test Cursor"));
        CursorDisplay* display = holder->AddComponent<CursorDisplay>();
        CursorController* cursor = holder->AddComponent<CursorController>();
        cursor->set_enabled(false);
        cursor->cursorDisplay = display;
        cursor->cursorImage0 = NewString("image0");
        cursor->cursorImage1 = NewString("image1");
        cursor->cursorImage2 = NewString("image2");
        cursor->cursorMode = c.m_Stored;
        input->mouseAlways = c.m_MouseAlways;
        // The kit in use throughout (a key or a button), which alone is no
        // pointer to draw.
        input->gamepadActive = true;
        input->controllerPointerActive = c.m_Controller;
        cursor->lastControllerPointer = c.m_Controller;
        const Vector3 away(99.0f, 99.0f, 99.0f);
        holder->get_transform()->set_position(away);
        cursor->SetCursorMode(c.m_Request);
        const bool placed = holder->get_transform()->get_position() != away;
        std::string line = std::to_string(c.m_Stored) + " then " + std::to_string(c.m_Request) + " (mouse always " +
                           std::to_string(c.m_MouseAlways) + ", controller " + std::to_string(c.m_Controller) +
                           "): stored " + std::to_string(cursor->get_CursorMode()) + ", image " +
                           (display->get_Image() == nullptr ? std::string("none") : Utf8(static_cast<System::String*>(display->get_Image()))) +
                           ", display " + std::to_string(display->get_enabled()) + ", placed " + std::to_string(placed);
        if (c.m_ControllerLater)
        {
            input->controllerPointerActive = true;
            cursor->UpdateCursor();
            line += "; a controller takes the pointer: stored " + std::to_string(cursor->get_CursorMode()) +
                    ", image " + Utf8(static_cast<System::String*>(display->get_Image())) + ", display " +
                    std::to_string(display->get_enabled());
        }
        Trace("%s", line.c_str());
        NuvraEngine::Object::Destroy(holder);
    }
    // Leaving the suspension places the cursor on the pointer the
    // controller drives, in the UI camera's view.
    GameObject* holder = GameObject::New(NewString("Placed Cursor"));
    CursorController* cursor = holder->AddComponent<CursorController>();
    cursor->set_enabled(false);
    cursor->cursorDisplay = holder->AddComponent<CursorDisplay>();
    cursor->cursorMode = CursorController::kSuspended;
    input->controllerPointerActive = true;
    cursor->lastControllerPointer = true;
    input->cursorPosition = Vector2(300.0f, 200.0f);
    cursor->SetCursorMode(CursorController::kResume);
    NuvraEngine::Camera* view = EntityRegistry::get_Instance()->get_UiCameraObject()->GetComponent<NuvraEngine::Camera>();
    const Vector3 onScreen = view->WorldToScreenPoint(holder->get_transform()->get_position());
    Trace("placed at (%.1f, %.1f) for the pointer at (300, 200)", onScreen.x, onScreen.y);
    input->gamepadActive = false;
    input->controllerPointerActive = false;
}

TEST_F(CursorControllerTest, TheStoredModeTheImageAndTheDisplayFollowTheRequestAndWhoDrivesThePointer)
{
    const ArenaRun run = Run(&Modes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Suspended: only 5 leaves it.
        "2 4 then 1 (mouse always 1, controller 0): stored 4, image none, display 1, placed 0",
        // Resumed: placed at the pointer at once, stored as 0 with image 0.
        "2 4 then 5 (mouse always 1, controller 0): stored 0, image image0, display 1, placed 1",
        "2 2 then 5 (mouse always 1, controller 0): stored 0, image image0, display 1, placed 0",
        // Nobody drives the pointer: stored, but not drawn until a controller does.
        "2 0 then 1 (mouse always 0, controller 0): stored 1, image none, display 0, placed 0; "
        "a controller takes the pointer: stored 1, image image1, display 1",
        "2 0 then 3 (mouse always 1, controller 0): stored 3, image none, display 0, placed 0",
        "2 0 then 2 (mouse always 0, controller 1): stored 2, image image2, display 1, placed 0",
        "2 placed at (300.0, 200.0) for the pointer at (300, 200)",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

TEST(CursorControllerRule, TheSystemCursorShowsWithinOnePixelOfTheEdgeOrWhileTheSwitchIsOn)
{
    struct EdgeCase
    {
        Vector2 m_Pointer;
        bool m_Switch;
        bool m_Visible;
    };
    const float width = 1920.0f;
    const float height = 1080.0f;
    const EdgeCase cases[] = {
        {{0.5f, 540.0f}, false, true},    {{1.0f, 1.0f}, false, false},      {{1.0f, 1.0f}, true, true},
        {{1920.0f, 1080.0f}, false, true}, {{1919.0f, 1079.0f}, false, false}, {{960.0f, 1079.5f}, false, true},
    };
    for (const EdgeCase& c : cases)
        EXPECT_EQ(CursorController::SystemCursorVisible(c.m_Pointer, width, height, c.m_Switch), c.m_Visible)
            << c.m_Pointer.x << ", " << c.m_Pointer.y << " switch " << c.m_Switch;
}
} // namespace
} // namespace Game::Testing
