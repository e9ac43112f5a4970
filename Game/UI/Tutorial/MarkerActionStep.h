#pragma once
// MarkerActionStep: the tutorial step that builds its spawn groups from a
// layout text when it opens and completes once the player did both actions
// the controller records for it; it then reveals the controller's object
// and closes. Its confirmation routine (started by name from the scene)
// shows a panel, hides the two sticks, locks play and waits for the UI's
// confirmation.

#include "Game/UI/Tutorial/TutorialStep.h"

namespace NuvraEngine
{
class TextAsset;
}

namespace Game
{
class MarkerActionStep : public TutorialStep
{
    VORPEX_CLASS(MarkerActionStep, TutorialStep)
public:
    static constexpr int32_t kCompletionMusic = 6;
    static constexpr const char* kConfirmPanel = "TutorialConfirm";
    static constexpr const char* kCompletionLog = "Marker action: both actions done";

    void Open() override;
    void OnStepUpdate() override;
    void Restart() override;
    void Close() override;
    void ReleaseInputBlocks() override;
    Nuvra::Vorpex::ManagedEnumerator IntroRoutine() override;

    Nuvra::Vorpex::ManagedEnumerator CompletionRoutine();
    Nuvra::Vorpex::ManagedEnumerator RevealAndClose();
    // An entry point the scene starts by name.
    System::Collections::IEnumerator* ConfirmRoutine() { return ConfirmBody(); }
    bool get_ConfirmPressed() { return ConfirmPressed; }
    void set_ConfirmPressed(bool value) { ConfirmPressed = value; }

    NuvraEngine::TextAsset* MarkerText;
    bool CompletionStarted;
    bool PanelConfirmed;
    bool ConfirmPressed;

private:
    Nuvra::Vorpex::ManagedEnumerator ConfirmBody();
};
} // namespace Game
