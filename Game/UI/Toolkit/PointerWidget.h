#pragma once
// PointerWidget: a menu widget's on-screen pointer (a hand or arrow placed
// at the widget's screen position). Game code only shows and hides it; the
// toolkit screens place and draw it.

#include "ScriptingAPI/Component.h"

namespace Game
{
class PointerWidget : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PointerWidget, NuvraEngine::ScriptBehaviour)
public:
    void SetShown(bool shown) { pointerShown = shown; }
    bool get_Shown() { return pointerShown; }

    bool pointerShown;
};
} // namespace Game
