/*
 * Scrolls a Kite scroll view while an arrow is held and lets it coast to rest after release.
 * SetPressed records the hold in the arrow's own flag and in a static flag shared by all arrows;
 * Update turns that hold into a speed and hands the view a distance for the frame. Awake looks up
 * the widget and button that Update works on, and Update copes with either being absent. The same
 * Update copies the scroll bar's fade to the arrow.
 */
#include "Game/UI/Screens/ScrollArrowButton.h"

#include "Game/Presentation/GameAudioManager.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/Controls/KiteScrollView.h"
#include "Kits/Kite/ToolkitRect.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
using NuvraEngine::Obj;

void ScrollArrowButton::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // With 0.1 a held arrow reaches full speed in about 10 frames; with 0.01 a released one takes
    // about 100 to stop.
    accelerationFraction = 0.1f;
    decelerationFraction = 0.01f;
}

void ScrollArrowButton::CacheParts()
{
    widget = GetComponentInChildren<Kite::ToolkitRect>();
    button = GetComponentInChildren<Kite::KiteButton>();
}

// A release is ignored as well while another arrow holds the shared flag, so only the holder can
// clear it from here. The flag is static and outlives a single arrow; ResetAnyPressed clears it
// without one.
void ScrollArrowButton::SetPressed(bool value)
{
    // While another arrow is held, this one's press does not count.
    if (anyPressed && !pressed)
        return;
    if (Obj<NuvraEngine::GameObject>(highlight) && highlight->get_activeInHierarchy() != value)
        highlight->SetActive(value);
    pressed = value;
    anyPressed = value;
}

void ScrollArrowButton::Update()
{
    if (Obj<Kite::KiteButton>(button))
    {
        // Stays null for any other movement mode; the arrow then keeps its own alpha.
        Kite::KiteScrollBar* bar = nullptr;
        if (Obj<Kite::KiteScrollView>(scrollView))
        {
            const auto movement = static_cast<Kite::ScrollMovement>(scrollView->movement);
            if (movement == Kite::ScrollMovement::Horizontal)
                bar = scrollView->horizontalScrollBar;
            else if (movement == Kite::ScrollMovement::Vertical)
                bar = scrollView->verticalScrollBar;
        }
        if (Obj<Kite::KiteScrollBar>(bar) && Obj<Kite::ToolkitRect>(widget))
            widget->set_Alpha(bar->get_Alpha());
        const float alpha = Obj<Kite::ToolkitRect>(widget) ? widget->get_Alpha() : 1.0f;
        // The test is for exactly 1, so a bar at 0.99 already disables the button. The setter runs
        // only when the enabled state has to change.
        if (alpha != 1.0f && button->get_IsEnabled())
            button->set_IsEnabled(false);
        else if (alpha == 1.0f && !button->get_IsEnabled())
            button->set_IsEnabled(true);
    }

    // Another arrow's hold ends this one's coasting at once, so the two do not pull on a view
    // together.
    if (anyPressed && !pressed)
    {
        speed = 0.0f;
        return;
    }
    // Per frame, not per second: the ramps count frames.
    if (pressed)
        speed = std::min(speed + accelerationFraction * maximumSpeed, maximumSpeed);
    else
    {
        speed = std::max(speed - decelerationFraction * maximumSpeed, 0.0f);
        // The fractions are not exact in floating point: a last sliver of
        // speed would scroll one frame more than the ramp's frame count.
        if (speed <= kRestFraction * maximumSpeed)
            speed = 0.0f;
    }
    if (speed > 0.0f && Obj<Kite::KiteScrollView>(scrollView))
    {
        // The ramp counts frames, but the distance follows unscaled time and so ignores the time
        // scale: speed 2 over a 0.02 s frame gives 0.04.
        const float step = speed * NuvraEngine::Time::get_unscaledDeltaTime();
        scrollView->Scroll(reverse ? -step : step);
    }
}

void ScrollArrowButton::PlayClickSound() { GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kClickSound)); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ScrollArrowButton, "Game", "ScrollArrowButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(reverse, kFieldPublic)
    VORPEX_FIELD(maximumSpeed, kFieldPublic)
    VORPEX_FIELD(accelerationFraction, kFieldPublic)
    VORPEX_FIELD(decelerationFraction, kFieldPublic)
    VORPEX_FIELD(scrollView, kFieldPublic)
    VORPEX_FIELD(highlight, kFieldPublic)
    VORPEX_FIELD(pressed, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(speed, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(widget, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(button, kFieldPublic | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(SetPressed)
    VORPEX_METHOD(PlayClickSound)
    VORPEX_METHOD(OnPress)
VORPEX_END_CLASS()
