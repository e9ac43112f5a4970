#pragma once
// HudPresenter: the in-run HUD's presenter. Outside normal runs the
// enemies' deaths ask it to refresh the kill display, which then shows the
// run's kill count, while the HUD is shown and not suppressed.
//
//   if (HudPresenter* hud = HudPresenter::get_Instance()) hud->RefreshKillDisplay();

#include "ScriptingAPI/Component.h"

namespace Game
{
class UILabel;

class HudPresenter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HudPresenter, NuvraEngine::ScriptBehaviour)
public:
    static HudPresenter* get_Instance() { return Instance; }
    void Awake() { Instance = this; }
    void OnDestroy()
    {
        if (Instance == this)
            Instance = nullptr;
    }
    // The run's kill count into the label; a run that keeps no kill count
    // shows 0.
    void RefreshKillDisplay();

    UILabel* killLabel;
    bool hudShown;
    bool suppressed;

    static inline HudPresenter* Instance = nullptr;
};
} // namespace Game
