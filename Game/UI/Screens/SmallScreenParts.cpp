#include "Game/UI/Screens/SmallScreenParts.h"

#include "Game/UI/Hud/HudVisibility.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

void WidgetStateKeeper::Capture()
{
    widget = GetComponent<Kite::ToolkitWidget>();
    if (!Obj<Kite::ToolkitWidget>(widget))
        return;
    pivot = static_cast<int32_t>(widget->get_Pivot());
    depth = widget->get_Depth();
    localPosition = widget->get_transform()->get_localPosition();
}

void WidgetStateKeeper::Restore()
{
    if (!Obj<Kite::ToolkitWidget>(widget))
        return;
    widget->set_Pivot(static_cast<Kite::Pivot>(pivot));
    widget->set_Depth(depth);
    NuvraEngine::Transform* own = widget->get_transform();
    own->set_localPosition(localPosition);
    own->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
}

void TwoStateSwitch::Apply()
{
    HudVisibility::Show(onObject, state);
    HudVisibility::Show(offObject, !state);
}

void TwoStateSwitch::Update()
{
    GameObject* shown = state ? onObject : offObject;
    if (Obj<GameObject>(shown) && !shown->get_activeSelf())
        Apply();
}

void EndOfFrameWaiter::Begin() { StartCoroutine(WaitForFrameEnd()); }

Nuvra::Vorpex::ManagedEnumerator EndOfFrameWaiter::WaitForFrameEnd()
{
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SharedSwitch, "Game", "SharedSwitch", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(Set)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::WidgetStateKeeper, "Game", "WidgetStateKeeper", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(widget, kFieldPublic)
    VORPEX_FIELD(localPosition, kFieldPublic)
    VORPEX_FIELD(pivot, kFieldPublic)
    VORPEX_FIELD(depth, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Capture)
    VORPEX_METHOD(Restore)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TwoStateSwitch, "Game", "TwoStateSwitch", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(state, kFieldPublic)
    VORPEX_FIELD(offObject, kFieldPublic)
    VORPEX_FIELD(onObject, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Apply)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EndOfFrameWaiter, "Game", "EndOfFrameWaiter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Begin)
VORPEX_END_CLASS()
