#pragma once
// DeveloperViewControls: screenshot and capture aids behind the developer
// console's cheat switch. F1 hides the gameplay roots, F2 hides every UI
// layer (target indicators, the overlay panel, the cursor, the HUD), F3
// shows the second camera in the upper right corner during a run, and
// keypad 7 and 1 grow and shrink that corner view. Four inspector switches
// keep single layers hidden at all times.
//
//   {"script": "Game.DeveloperViewControls", "fields": {"hideCursor": true}}

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class CursorController;

class DeveloperViewControls : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DeveloperViewControls, NuvraEngine::ScriptBehaviour)
public:
    // The UI manager's panel that lies over the game view.
    static constexpr const char* kOverlayPanelName = "Overlay Panel";
    static constexpr int32_t kCursorHidden = 4;
    static constexpr int32_t kCursorRestore = 5;

    void ManagedConstructor() override;
    void Update();
    // The player landed on the next floor: the F1 view of the floor ends.
    void OnPlayerFloorEvent();

    // Serialized, in this order.
    bool hudHidden;
    bool cleanView;
    bool pictureInPicture;
    bool hudHiddenApplied;
    bool uiPanelHiddenByView;
    bool cursorHiddenByView;
    bool hudPanelHiddenByView;
    float pipSize;
    float pipResizeRate;
    bool hideIndicators;
    bool hideUiPanel;
    bool hideCursor;
    bool hideHudPanel;
    bool floorViewActive;
    bool cleanViewApplied;

private:
    void HideAllUi();
    void RestoreAllUi();
    void KeepInspectorLayers();
    void ApplyCornerView();
    void SetRootsActive(bool active);
    void SubscribeFloorArrival(bool subscribe);
    static bool CursorShown(CursorController* cursor);
    static CursorController* Cursor();
};
} // namespace Game
