#pragma once
// The pausing popups: two popup panels that forbid pausing while they are
// active and close themselves through the UI manager. Closing one (its
// disable) allows pausing again, whoever had forbidden it.
//
// HudAlignedPopup lines its `aligned` object up with the HUD's anchor when
// it opens; SlotHidingPopup hides the HUD's extra slots while it is open.

#include "ScriptingAPI/Component.h"

namespace Game
{
class HudAlignedPopup : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HudAlignedPopup, NuvraEngine::ScriptBehaviour)
public:
    void OnEnable();
    void OnDisable();
    // `aligned` takes the HUD anchor's local height, keeping its x and z.
    void AlignToHud();
    void OnCloseButton();

    // Serialized.
    NuvraEngine::GameObject* aligned;
};

class SlotHidingPopup : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SlotHidingPopup, NuvraEngine::ScriptBehaviour)
public:
    void OnEnable();
    void OnDisable();
    void Start();
    void OnCloseButton();
};
} // namespace Game
