#pragma once
// GameUiController: the in-run UI controller whose mode presets switch the
// HUD's sections. The HUD asks it how many ability slots are unlocked in
// game mode 1 and the popups ask it to hide the extra slots; the presets
// themselves arrive with the in-run screens, so until then the controller
// only keeps that count.
//
//   GameUiController* ui = GameUiController::get_Instance();   // null without one
//   int32_t slots = ui != nullptr ? ui->get_UnlockedSlotCount() : 0;

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class GameUiController : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GameUiController, NuvraEngine::ScriptBehaviour)
public:
    static GameUiController* get_Instance() { return Instance; }
    void Awake() { Instance = this; }
    void OnDestroy()
    {
        if (Instance == this)
            Instance = nullptr;
    }
    int32_t get_UnlockedSlotCount() { return unlockedSlotCount; }
    // The extra HUD slots hidden (true) or shown again (false) around the
    // pausing popups; the presets that do it arrive with the in-run screens.
    static void UpdateSlotVisibility(bool hideExtraSlots) { (void)hideExtraSlots; }

    int32_t unlockedSlotCount;

    static inline GameUiController* Instance = nullptr;
};
} // namespace Game
