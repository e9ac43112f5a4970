#pragma once
// UiPanelTween: shows and hides a panel through the tweens on its own
// object: shown plays them forward (activating the object first), hidden
// plays them back from wherever they are, so a hide midway through a show
// turns round without a jump.
//
//   companion->GetComponent<UiPanelTween>()->SetShown(false);

#include "ScriptingAPI/Component.h"

namespace Game
{
class UiPanelTween : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(UiPanelTween, NuvraEngine::ScriptBehaviour)
public:
    void SetShown(bool value);
    bool get_Shown() { return shown; }

    // Serialized.
    bool shown;
};
} // namespace Game
