#pragma once
// CursorController: the game's own (software) pointer cursor on the game
// camera rig, and whether the system cursor shows. Callers change the look
// with a mode number; the component follows the pointer every frame.
//
//   rig->cursorController->SetCursorMode(4);   // suspended: only 5 leaves it
//   rig->cursorController->SetCursorMode(5);   // resumed, as mode 0
//
// Modes: 0, 1, 2 show the display with that mode's image; 3 hides it; 4
// suspends it (every later request but 5 is ignored); 5 resumes and is
// stored as 0. While neither the mouse-always switch nor a game controller
// drives the pointer, the requested mode is stored but the display stays
// off, until a controller takes the pointer.

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Camera;
}

namespace Game
{
class CursorDisplay;

class CursorController : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CursorController, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kHidden = 3;
    static constexpr int32_t kSuspended = 4;
    static constexpr int32_t kResume = 5;

    void ManagedConstructor() override;
    void Start() { Begin(); }
    void Update();

    void SetCursorMode(int32_t mode);
    int32_t get_CursorMode() { return cursorMode; }
    bool get_ShowSystemCursor() { return showSystemCursor; }
    void set_ShowSystemCursor(bool show) { showSystemCursor = show; }
    // The system cursor hidden and confined, then the first mode.
    void Begin();
    // Visible within one pixel of the screen's edge, or always while the
    // developer switch is on.
    void UpdateSystemCursor();
    // The rule: a pointer within one pixel of the edge of a screen of that
    // size, or beyond it, or the switch on.
    static bool SystemCursorVisible(NuvraEngine::Vector2 pointer, float width, float height, bool showSystem);
    // Re-applies the mode when the controller's hold on the pointer
    // changed, then places the cursor at the pointer.
    void UpdateCursor();

    // Serialized, in this order.
    CursorDisplay* cursorDisplay;
    System::String* cursorImage0;
    System::String* cursorImage1;
    System::String* cursorImage2;
    bool lastControllerPointer;
    int32_t cursorMode;
    float cursorDepth;
    NuvraEngine::Camera* cursorCamera;
    bool showSystemCursor;
};
} // namespace Game
