#pragma once
// What the floor state asks of neighbours that are not built yet: the
// camera's map and exit steps, the player's per-floor clear, the map
// panel's backdrop and alpha, the loading screen's continue prompt, the
// level music, the HUD's floor refreshes, the floor routines of room entry
// and the flow's leave-run sequence. Each call does nothing until its
// neighbour installs itself; tests install a recording implementation.

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class FloorServices
{
public:
    virtual ~FloorServices() = default;

    // --- A new floor's per-floor resets ------------------------------------------
    virtual void ClearScoreBonus() {}
    virtual void ReportFloorStart(int32_t /*level*/) {}
    virtual void ResetRegistryFloorLists() {}
    // The persistent ambient light controller applies its colour again.
    virtual void RefreshAmbientLight();
    // The new whole-hour total of play.
    virtual void ReportHoursPlayed(int32_t /*hours*/) {}

    // --- The set-up's panels, camera and loading screen --------------------------
    virtual void SetPanelAlpha(System::String* /*panel*/, float /*alpha*/) {}
    virtual void RefreshPanel(System::String* /*panel*/) {}
    virtual void ShowMapBackdrop() {}
    virtual void NoteMapShown() {}
    virtual void PlayLevelMusic(int32_t /*parameter*/) {}
    virtual void CameraMapView() {}
    virtual void SlidePanelIn() {}
    virtual void DestroyLeftoverFloorObject() {}
    // The loading screen swaps its waiting object for its continue prompt.
    virtual void ShowContinuePrompt() {}
    // The input kit's continue button, pressed this frame.
    virtual bool IsContinuePressed() { return false; }
    // Its labels cleared and its object hidden, with one HUD element.
    virtual void CloseLoadingScreen() {}
    virtual void RefreshPlayerHud() {}
    virtual void StartClearedRoomsRefresh() {}

    // --- Leaving the floor ----------------------------------------------------------
    virtual void CameraExitStep() {}
    virtual void ClearPlayerFloorState() {}
    virtual void NotifyHudLeaving() {}
    virtual void StartLeaveRun() {}
};

FloorServices& GetFloorServices();
// Installs an implementation (null: the neutral one); answers the previous.
FloorServices* SetFloorServices(FloorServices* services);
} // namespace Game
