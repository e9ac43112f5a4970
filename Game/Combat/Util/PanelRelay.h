#pragma once
// PanelRelay: lets animation events and button bindings, which call
// parameterless methods of one object, reach two panels of the game UI.
// Each operation forwards one call; a missing panel is a programming error
// and raises the null-reference error.

#include "ScriptingAPI/Component.h"

namespace Game
{
class RelayedPanel;

class PanelRelay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PanelRelay, NuvraEngine::ScriptBehaviour)
public:
    // The first panel's reset step.
    void ResetFirst();
    // The second panel's companion object off or on (nothing when it is gone).
    void HideSecondObject();
    void ShowSecondObject();
    // The toolkit's play operation on the second panel's tween.
    void PlaySecondTween();

    RelayedPanel* firstPanel;
    RelayedPanel* secondPanel;
};
} // namespace Game
