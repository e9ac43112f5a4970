#include "Content/Sample/Scripts/MenuDemo.h"

#include "Platform/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>

namespace Game
{
void MenuDemo::Start()
{
    if (Kite::KiteTweenScale* pulse = GetComponent<Kite::KiteTweenScale>())
    {
        pulse->ResetToBeginning();
        pulse->PlayForward();
    }
}

void MenuDemo::Update()
{
    const int32_t frame = NuvraEngine::Time::get_frameCount();
    if (clickAtFrame > 0 && frame == clickAtFrame)
        get_gameObject()->SendMessage(Nuvra::Vorpex::NewString("OnClick"));
    if (logEvery <= 0 || frame % logEvery != 0)
        return;
    char line[120];
    std::snprintf(line, sizeof(line), "Menu frame %d tween scale %.2f", frame,
                  get_transform()->get_localScale().x);
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}

void MenuDemo::OnMenuClicked()
{
    char line[120];
    std::snprintf(line, sizeof(line), "Menu button clicked at frame %d", NuvraEngine::Time::get_frameCount());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MenuDemo, "Game", "MenuDemo", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(logEvery, kFieldPublic)
    VORPEX_FIELD(clickAtFrame, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnMenuClicked)
VORPEX_END_CLASS()
