#pragma once
// JoystickAssignmentPrompt: when joysticks that look alike connect, the
// kit cannot tell which is which until each is pressed. The prompt queues
// them and shows a small window asking for a press on the first one; from
// a second after the queue changed, a press identifies it and the next
// comes up; a button skips one. An empty queue closes the window.

#include "ScriptingAPI/Component.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace Joyline
{
class ControllerStatusEventArgs;
}
namespace NuvraEngine
{
class GUIStyle;
}

namespace Game
{
class JoystickAssignmentPrompt : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(JoystickAssignmentPrompt, NuvraEngine::ScriptBehaviour)
public:
    void OnEnable();
    void OnDisable();
    void OnGUI();
    void OnJoystickChanged(Joyline::ControllerStatusEventArgs* args);
    void DrawWindow(int32_t windowId);

    // Clears the queue and queues the joysticks the kit must tell apart.
    void Refresh();
    // A pass's check: from the check time on, the first joystick leaves the
    // queue once a press identifies it.
    void CheckQueue(float now);
    void SkipFirst();
    int32_t GetQueuedCount() const { return queue != nullptr ? queue->GetCount() : 0; }

    System::Collections::Generic::List<int32_t>* queue;
    float nextCheckTime;
    NuvraEngine::GUIStyle* labelStyle;

    static constexpr float kCheckDelay = 1.0f;
    static constexpr float kWindowWidth = 250.0f;
    static constexpr int32_t kFontSize = 15;
    // A press is an axis pushed at least this far or any button.
    static constexpr float kPressThreshold = 0.5f;
};
} // namespace Game
