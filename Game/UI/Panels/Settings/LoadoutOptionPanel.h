#pragma once
// A panel with the loadout option's toggle alone. While it is up the game
// is paused and the player's controls are locked; it shows the flag itself
// (the options panel shows it negated).
//
//   ui->GetOrCreatePanel(NewString("LoadoutOption"));   // pauses until it goes

#include "ScriptingAPI/Component.h"

namespace Kite
{
class KiteToggle;
}

namespace Game
{
class LoadoutOptionPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LoadoutOptionPanel, NuvraEngine::ScriptBehaviour)
public:
    // Open runs whenever the panel comes up, Shut whenever it is hidden or
    // removed, so the game never stays paused behind it.
    void OnEnable() { Open(); }
    void OnDisable() { Shut(); }

    void Open();
    void Shut();
    void RefreshToggle();
    void SetPaused(bool paused);
    void ToggleOption();
    void Close();

    // Serialized.
    Kite::KiteToggle* optionToggle;

    // Run time.
    bool refreshing;
};
} // namespace Game
