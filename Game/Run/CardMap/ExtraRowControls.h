#pragma once
// ExtraRowPanel and ExtraRowButton: the panel that slides the map's extra
// row in and out, and the toggle that shows it. The map reaches them for
// their busy and open state, their show and hide, and the button's pulse;
// the panel's paging and the button's look come with their own work, until
// then the panel answers from its own flags and the button keeps what it
// was told.
//
//   if (!map->ExtraRowPanel->IsBusy) map->ExtraRowPanel->Show();

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Kite
{
class ToolkitWidget;
}

namespace Game
{
class RoomCardMap;

// The panel pages through the extra row PageSize cards at a time (the
// arrow keys or its arrow buttons) and fades its widget in and out.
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
    static constexpr const char* kPageSound = "ExtraRowSound";

    // Show and hide the extra row (the slides run on the map).
    void Show() { IsOpen = true; }
    void Hide() { IsOpen = false; }
    void CloseNow() { IsOpen = false; }
    // The midpoint of the panel's second and third anchor points, which an
    // incoming card's offset is measured from.
    NuvraEngine::Vector3 SlideOrigin();

    void Start();
    void Update();
    int32_t get_Scroll() { return Scroll; }
    void set_Scroll(int32_t value) { Scroll = value; }
    int32_t LastVisible() { return Scroll + PageSize - 1; }
    // Both start the page routine when the page exists and no routine runs.
    bool PageBack();
    bool PageForward();
    void PageBackPressed() { PageBack(); }
    void PageForwardPressed() { PageForward(); }
    void UpdateArrows();
    System::Collections::IEnumerator* Fade(bool fadeIn, float duration);
    void FadeOut();

    bool IsBusy;
    bool IsOpen;
    NuvraEngine::GameObject* AnchorB;
    NuvraEngine::GameObject* AnchorC;
    int32_t PageSize;
    float FadeDuration;
    Kite::ToolkitWidget* FadeTarget;
    NuvraEngine::GameObject* BackArrow;
    NuvraEngine::GameObject* ForwardArrow;
    NuvraEngine::GameObject* FirstPageHint;
    RoomCardMap* Map;
    int32_t Scroll;

private:
    int32_t ExtraCount();
    bool CanPage();
    Nuvra::Vorpex::ManagedEnumerator PageRoutine(bool forward);
    Nuvra::Vorpex::ManagedEnumerator HintRoutine(bool wanted);
    Nuvra::Vorpex::ManagedEnumerator FadeRoutine(bool fadeIn, float duration);
};

class ExtraRowButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ExtraRowButton, NuvraEngine::ScriptBehaviour)
public:
    void Show() { IsShown = true; }
    void Pulse() { ++Pulses; }
    void ResetState() { Pulses = 0; }
    // The button's own collider, switched off while a card action targets.
    void SetColliderEnabled(bool enabled);

    bool IsShown;
    int32_t Pulses;
};
} // namespace Game
