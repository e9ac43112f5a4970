#pragma once
// RelayedPanel: a game UI panel that animation events and buttons reach
// through a PanelRelay. It has a reset step (its counter back to 0 while
// its switch is on), a companion object shown and hidden with it, and a
// toolkit tween that plays on request.
//
//   relay->firstPanel->ResetStep();   // counter = 0 when resetEnabled

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class KiteTweener;
}

namespace Game
{
class RelayedPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RelayedPanel, NuvraEngine::ScriptBehaviour)
public:
    // counter = 0, only while resetEnabled is set.
    void ResetStep();

    bool resetEnabled;
    int32_t counter;
    // Shown and hidden by the relay; may be missing.
    NuvraEngine::GameObject* companion;
    // The panel's tween, played by the relay.
    Kite::KiteTweener* tween;
};
} // namespace Game
