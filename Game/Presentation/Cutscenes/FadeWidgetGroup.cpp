/*
 * Hides a set of widgets by zeroing their alpha at wake-up and starts a tween on request to show
 * them. The static instance gives other code a way to the group without a scene reference, so
 * callers must allow for null.
 */
#include "Game/Presentation/Cutscenes/FadeWidgetGroup.h"

#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KitePlayTween.h"
#include "Platform/Vorpex/MetadataFlags.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Platform/Vorpex/ManagedString.h"

#include <string>

namespace Game
{
void FadeWidgetGroup::Awake()
{
    // Set before the widget check, so a group without widgets can still be reached and played.
    instance = this;
    if (widgets == nullptr)
        return;
    for (int32_t i = 0; i < widgets->GetLength(); ++i)
    {
        Kite::ToolkitWidget* widget = (*widgets)[i];
        if (!NuvraEngine::Obj<Kite::ToolkitWidget>(widget))
            continue;
        NuvraEngine::Color colour = widget->get_Color();
        // Only alpha changes; the widget keeps its own red, green and blue for the fade.
        colour.a = 0.0f;
        widget->set_Color(colour);
    }
}

void FadeWidgetGroup::OnDestroy()
{
    // If A wakes, then B, destroying A must leave B registered, so only the current holder clears
    // the pointer.
    if (instance == this)
        instance = nullptr;
}

void FadeWidgetGroup::Play()
{
    if (NuvraEngine::Obj<Kite::KitePlayTween>(playTween))
    {
        // Used for the log line alone; empty slots in the array are counted too.
        const int32_t count = widgets != nullptr ? widgets->GetLength() : 0;
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(
            ("Fade widget group: " + std::to_string(count) + " widgets fade in").c_str()));
        playTween->Play(true);
    }
    else
        NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString("Fade widget group: no play-tween to bring its widgets in"));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::FadeWidgetGroup, "Game", "FadeWidgetGroup", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(widgets, kFieldPublic)
    VORPEX_FIELD(playTween, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Play)
VORPEX_END_CLASS()
