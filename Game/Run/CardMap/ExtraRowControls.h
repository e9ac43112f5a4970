#pragma once
// ExtraRowPanel, ExtraRowButton and ExtraRowCloser: the panel beside the
// board that shows the map's extra row a page at a time, the on-screen
// toggle that opens it and counts the extra cards worth a visit, and a
// relay that closes the row from another collider.
//
//   if (map->ToggleExtraRow(true)) ...       // the panel's open routine runs
//   map->ExtraRowButton->SetHint(true);      // waits for the button's appearance

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Kite
{
class KiteSprite;
class KiteTweener;
class ToolkitWidget;
} // namespace Kite

namespace NuvraEngine
{
class Animator;
class Collider;
class Renderer;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class RoomCardMap;
class UILabel;

// The panel opens and closes with its animator and a fade, pages through
// the extra row PageSize cards at a time (the arrow keys or its arrow
// buttons), and blocks the map's input while any of its routines runs.
class ExtraRowPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ExtraRowPanel, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kForwardKey = 275;
    static constexpr int32_t kBackKey = 276;
    static constexpr float kForwardWait = 0.35f;
    static constexpr float kBackWait = 0.12f;
    static constexpr float kSlideWait = 0.5f;
    static constexpr float kHintDelay = 0.6f;
    static constexpr float kFadeInDelay = 0.3f;
    // The depth of the button's panel while the row is open, and after.
    static constexpr int32_t kOpenDepth = 8;
    static constexpr int32_t kClosedDepth = 1;
    static constexpr const char* kPageSound = "ExtraRowSound";
    static constexpr const char* kOpenState = "ExtraRowOpen";
    static constexpr const char* kCloseState = "ExtraRowClose";

    void Start();
    void Update();
    bool get_IsBusy() { return IsBusy; }
    void set_IsBusy(bool value) { IsBusy = value; }
    // PanelRoot exists and is active in the hierarchy.
    bool IsOpen();
    int32_t get_Scroll() { return Scroll; }
    void set_Scroll(int32_t value) { Scroll = value; }
    int32_t LastVisible() { return Scroll + PageSize - 1; }
    // The open routine (true) or the close routine (false).
    void Toggle(bool open);
    // Closed at once: no slide, no fade; the extra cards back in place.
    void CloseNow();
    // Both start the page routine when the page exists and no routine runs.
    bool PageBack();
    bool PageForward();
    void PageBackPressed() { PageBack(); }
    void PageForwardPressed() { PageForward(); }
    void SetColliders(bool enabled);
    void UpdateArrows();
    System::Collections::IEnumerator* Fade(bool fadeIn, float duration);
    void FadeOut();
    // The midpoint of the panel's second and third anchor points, which an
    // incoming card's offset is measured from.
    NuvraEngine::Vector3 SlideOrigin();

    int32_t PageSize;
    float FadeDuration;
    Kite::ToolkitWidget* FadeTarget;
    NuvraEngine::GameObject* BackArrow;
    NuvraEngine::GameObject* ForwardArrow;
    NuvraEngine::GameObject* PanelRoot;
    NuvraEngine::Animator* PanelAnimator;
    NuvraEngine::Renderer* PanelRenderer;
    System::Collections::Generic::List<NuvraEngine::Transform*>* Anchors;
    RoomCardMap* Map;
    NuvraEngine::GameObject* FirstPageHint;
    System::ArrayOf<NuvraEngine::Collider*>* Colliders;
    bool IsBusy;
    int32_t Scroll;
    NuvraEngine::GameObject* AnchorB;
    NuvraEngine::GameObject* AnchorC;

private:
    int32_t ExtraCount();
    bool CanPage();
    void PlayState(const char* state);
    void SetButtonPanelDepth(int32_t depth);
    Nuvra::Vorpex::ManagedEnumerator OpenRoutine();
    Nuvra::Vorpex::ManagedEnumerator CloseRoutine();
    Nuvra::Vorpex::ManagedEnumerator PageRoutine(bool forward);
    Nuvra::Vorpex::ManagedEnumerator HintRoutine(bool wanted);
    Nuvra::Vorpex::ManagedEnumerator FadeRoutine(bool fadeIn, float duration);
};

// The toggle stays hidden until the board is dealt, then appears once with
// its tween; it counts the extra cards worth a visit and keeps a hint or a
// pulse asked for during its appearance until the tween ends.
class ExtraRowButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ExtraRowButton, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kOpenSprite = "ExtraRowOpen";
    static constexpr const char* kCardsSprite = "ExtraRowCards";
    static constexpr const char* kEmptySprite = "ExtraRowEmpty";

    void Start();
    void Update();
    void Show();
    void Recount();
    void SetHint(bool shown);
    void Pulse();
    // The button's face is up and its appearance is over.
    bool IsShown();
    bool get_IsOpen() { return IsOpen; }
    void SetOpen(bool open);
    void ResetClosed();
    void OnPress();
    void OnClick() { OnPress(); }
    // The show tween's end: the hint and the pulse asked for meanwhile.
    void OnShowTweenFinished();
    void HidePressEffect();
    // The button's own collider, switched off while a card action targets.
    void SetColliderEnabled(bool enabled);

    Kite::KiteSprite* ButtonSprite;
    Kite::KiteTweener* ShowTween;
    UILabel* CountLabel;
    RoomCardMap* Map;
    bool IsOpen;
    int32_t LastCount;
    int32_t WorthCount;
    bool IsAppearing;
    NuvraEngine::GameObject* HintObject;
    NuvraEngine::GameObject* PulseObject;
    NuvraEngine::GameObject* PressEffect;
    NuvraEngine::GameObject* OpenMarker;
    bool WasShown;
    bool HintPending;
    bool PulsePending;

private:
    // The face that start hides and Show brings up: the sprite's object,
    // or the button's own when it has no sprite.
    NuvraEngine::GameObject* Face();
    void UpdateSprite();
};

// Closes the row from another collider: a click while the button is open
// is passed on as the button's own click.
class ExtraRowCloser : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ExtraRowCloser, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kRelayedMessage = "OnClick";

    void OnPress();
    void OnClick() { OnPress(); }

    ExtraRowButton* Button;
};
} // namespace Game
