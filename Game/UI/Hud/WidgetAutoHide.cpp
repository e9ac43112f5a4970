/*
 * Looks the widget up once in Awake, then on each Update works out its alpha afresh from the UI
 * manager's busy state and the flag that Hide and Show set.
 */
#include "Game/UI/Hud/WidgetAutoHide.h"

#include "Game/UI/Manager/UiManager.h"
#include "Kits/Kite/ToolkitWidget.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void WidgetAutoHide::Awake() { widget = GetComponent<Kite::ToolkitWidget>(); }

void WidgetAutoHide::Update()
{
    if (!NuvraEngine::Object::op_Implicit(widget))
        return;
    UiManager* ui = UiManager::get_Instance();
    // Without a live UI manager nothing counts as busy, so only the hidden flag can make the
    // widget invisible.
    const bool busy = NuvraEngine::Object::op_Implicit(ui) && ui->get_IsBusy();
    widget->set_Alpha(busy || hidden ? 0.0f : 1.0f);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::WidgetAutoHide, "Game", "WidgetAutoHide", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(widget, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hidden, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Hide)
    VORPEX_METHOD(Show)
VORPEX_END_CLASS()
