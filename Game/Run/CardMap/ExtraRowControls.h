#pragma once
// ExtraRowPanel and ExtraRowButton: the panel that slides the map's extra
// row in and out, and the toggle that shows it. The map reaches them for
// their busy and open state, their show and hide, and the button's pulse;
// the panel's paging and the button's look come with their own work, until
// then the panel answers from its own flags and the button keeps what it
// was told.
//
//   if (!map->ExtraRowPanel->IsBusy) map->ExtraRowPanel->Show();

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Game
{
class ExtraRowPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ExtraRowPanel, NuvraEngine::ScriptBehaviour)
public:
    // Show and hide the extra row (the slides run on the map).
    void Show() { IsOpen = true; }
    void Hide() { IsOpen = false; }
    void CloseNow() { IsOpen = false; }
    // The midpoint of the panel's second and third anchor points, which an
    // incoming card's offset is measured from.
    NuvraEngine::Vector3 SlideOrigin();

    bool IsBusy;
    bool IsOpen;
    NuvraEngine::GameObject* AnchorB;
    NuvraEngine::GameObject* AnchorC;
};

class ExtraRowButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ExtraRowButton, NuvraEngine::ScriptBehaviour)
public:
    void Show() { IsShown = true; }
    void Pulse() { ++Pulses; }
    void ResetState() { Pulses = 0; }
    // The button's own collider, switched off while a card action targets.
    void SetColliderEnabled(bool enabled);

    bool IsShown;
    int32_t Pulses;
};
} // namespace Game
