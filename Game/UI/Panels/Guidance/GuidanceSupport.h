#pragma once
// What the guidance panels share: switching objects that may be gone, the
// menu backdrop, the current player, and a panel removing itself through
// the UI manager by its object's name.

#include <cstdint>

namespace NuvraEngine
{
class Component;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class PlayerCharacter;

namespace Guidance
{
// Each does nothing when the object (or the component's object) is gone.
void SetActive(NuvraEngine::GameObject* object, bool active);
void SetActive(NuvraEngine::Component* component, bool active);
// The UI manager's menu backdrop faded in or out (not instant).
void Backdrop(bool show);
// The registry's live player, or null.
PlayerCharacter* Player();
// The panel holding `component` destroyed by its panel name: the object's
// name less the panel prefix.
void RemoveOwnPanel(NuvraEngine::Component* component);
// The bubble's position and scale tweeners played in a direction; and the
// bubble placed where they end, or rewound to where they start.
void PlayBubble(NuvraEngine::GameObject* bubble, bool forward);
void PlaceBubble(NuvraEngine::GameObject* bubble, bool atEnd);
// The object shown with its animator's bool on and at full speed.
void StartHintAnimation(NuvraEngine::GameObject* animated, const char* parameter);
} // namespace Guidance
} // namespace Game
