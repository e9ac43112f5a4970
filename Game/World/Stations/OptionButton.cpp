#include "Game/World/Stations/OptionButton.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/World/Stations/InteractionStation.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

void OptionButton::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    colourA = Color(1.0f, 1.0f, 1.0f, 1.0f);
    colourB = Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void OptionButton::Start()
{
    if (!Obj<InteractionStation>(station))
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        GameObject* root = Obj<EntityRegistry>(registry) ? registry->GetCurrentRoomObject() : nullptr;
        if (Obj<GameObject>(root))
            station = root->GetComponentInChildren<InteractionStation>(true);
    }
    Refresh();
    started = true;
}

void OptionButton::OnEnable()
{
    if (started)
        Refresh();
}

void OptionButton::OnClick() { Press(false); }

GameObject* OptionButton::GetPromptObject()
{
    switch (index)
    {
    case 0: return prompt0;
    case 1: return prompt1;
    case 2: return prompt2;
    case 3: return prompt3;
    default: return nullptr;
    }
}

Nuvra::Vorpex::ManagedEnumerator OptionButton::Flash()
{
    GameObject* prompt = GetPromptObject();
    Kite::ToolkitWidget* widget = Obj<GameObject>(prompt) ? prompt->GetComponent<Kite::ToolkitWidget>() : nullptr;
    if (!Obj<Kite::ToolkitWidget>(widget))
        co_return;
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    for (int phase = 0; phase < 2; ++phase)
    {
        for (float t = 0.0f; t <= kFlashPhaseSeconds; t += NuvraEngine::Time::get_unscaledDeltaTime())
        {
            const float along = t / kFlashPhaseSeconds;
            widget->set_Color(phase == 0 ? Color::Lerp(white, red, along) : Color::Lerp(red, white, along));
            co_yield nullptr;
            if (!Obj<Kite::ToolkitWidget>(widget))
                co_return;
        }
    }
    widget->set_Color(white);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::OptionButton, "Game", "OptionButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(station, kFieldPublic)
    VORPEX_FIELD(colourA, kFieldPublic)
    VORPEX_FIELD(colourB, kFieldPublic)
    VORPEX_FIELD(prompt0, kFieldPublic)
    VORPEX_FIELD(prompt1, kFieldPublic)
    VORPEX_FIELD(prompt2, kFieldPublic)
    VORPEX_FIELD(prompt3, kFieldPublic)
    VORPEX_FIELD(started, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(index, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()
