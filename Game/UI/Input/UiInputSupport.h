#pragma once
// What the menu input components share: the toolkit messages they send,
// the panel a control belongs to (which the UI manager asks about before a
// control may react) and the event camera whose switches they read.

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class UICamera;

// The toolkit's hover and click notifications.
inline constexpr const char* kHoverMessage = "OnHover";
inline constexpr const char* kClickMessage = "OnClick";

// The game object of the nearest toolkit panel at or above the object; none
// outside every panel (which the UI manager treats as interactive).
NuvraEngine::GameObject* PanelObjectOf(NuvraEngine::GameObject* go);

// The event camera whose mouse, touch and controller switches stand for
// the event system's: the active one, else none.
UICamera* EventCameraSwitches();
} // namespace Game
