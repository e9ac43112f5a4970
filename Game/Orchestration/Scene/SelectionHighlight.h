#pragma once
// SelectionHighlight: the highlight of a selectable menu choice (a
// difficulty button, say). It shows while the choice is selected and a
// game controller is the active input, and goes as soon as the player
// turns to touch or the mouse; the UI manager selects and deselects it.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Behaviour;
class GameObject;
}

namespace Kite
{
class KiteTweener;
}

namespace Game
{
class PointerWidget;

class SelectionHighlight : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SelectionHighlight, NuvraEngine::ScriptBehaviour)
public:
    // Seconds after showing until the highlight's intro tween is stopped.
    static constexpr float kTimedStopSeconds = 1.0f;

    void Awake();
    void Start();
    void Update();
    void set_Selected(bool value);
    bool get_Selected() { return Selected; }
    void Show();
    void Hide();
    void Refresh();

    // Serialized, in this order.
    NuvraEngine::GameObject* StateObject;
    PointerWidget* LinkedPointer;
    NuvraEngine::GameObject* SecondaryObject;
    NuvraEngine::GameObject* MainObject;
    NuvraEngine::GameObject* SecondaryObjectB;
    NuvraEngine::GameObject* FrameObject;
    bool Selected;
    NuvraEngine::Behaviour* SelectionBehaviour;
    Kite::KiteTweener* TimedComponent;
    bool WasGamepad;

    System::Collections::IEnumerator* TimedStopRoutine();

private:
    static bool GamepadActive();
    void FindTimedComponent();
};
} // namespace Game
