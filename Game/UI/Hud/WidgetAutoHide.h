#pragma once
// WidgetAutoHide: keeps the toolkit widget on its object invisible while
// the UI manager is busy (a panel transition, modal work) or while another
// object asked it to hide, and fully visible otherwise. The alpha is
// written every frame, so it overrides any other fade of that widget.
//
//   guideWidget->GetComponent<WidgetAutoHide>()->Hide();   // until Show()

#include "ScriptingAPI/Component.h"

namespace Kite
{
class ToolkitWidget;
}

namespace Game
{
class WidgetAutoHide : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(WidgetAutoHide, NuvraEngine::ScriptBehaviour)
public:
    void Awake();
    void Update();
    void Hide() { hidden = true; }
    void Show() { hidden = false; }

    Kite::ToolkitWidget* widget;
    bool hidden;
};
} // namespace Game
