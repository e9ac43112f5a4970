#pragma once
// ScrollArrowButton: an arrow beside a toolkit scroll view that scrolls it
// while held. The speed climbs by a fraction of the maximum each frame
// while pressed and falls by another fraction once released; only one
// arrow of the game is held at a time. The arrow fades with the view's
// scroll bar and is disabled while not fully shown.
//
//   arrow->SetPressed(true);   // from the arrow's press; false on release

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class KiteButton;
class KiteScrollView;
class ToolkitRect;
} // namespace Kite

namespace Game
{
class ScrollArrowButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ScrollArrowButton, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kClickSound = "UiConfirm";
    // Below this fraction of the maximum a released arrow is at rest.
    static constexpr float kRestFraction = 1e-4f;

    void ManagedConstructor() override;
    void Awake() { CacheParts(); }
    void Start() {}
    void CacheParts();
    void Update();
    void SetPressed(bool value);
    void PlayClickSound();
    // The toolkit's press notification.
    void OnPress(bool value) { SetPressed(value); }

    static bool get_AnyPressed() { return anyPressed; }
    static void ResetAnyPressed() { anyPressed = false; }

    bool reverse;
    float maximumSpeed;
    float accelerationFraction;
    float decelerationFraction;
    Kite::KiteScrollView* scrollView;
    NuvraEngine::GameObject* highlight;
    bool pressed;
    float speed;
    Kite::ToolkitRect* widget;
    Kite::KiteButton* button;

private:
    static inline bool anyPressed = false;
};
} // namespace Game
