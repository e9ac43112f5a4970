#pragma once
// TutorialStep: the base of every tutorial step. The controller opens the
// current step, calls it every frame, restarts it after a respawn and
// closes it when the tutorial advances; the base supplies the step panel
// (named after the controller's current step number), the optional end
// panel, locking play around a popup and the step's analytics report.
//
//   class MoveStep : public TutorialStep {
//       Nuvra::Vorpex::ManagedEnumerator IntroRoutine() override
//       { co_yield StartCoroutine(ShowRoutine(true)); set_Busy(false); }
//   };

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class InputController;
class PlayerCharacter;

class TutorialStep : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TutorialStep, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kOpenLog = "Tutorial step open ";
    static constexpr const char* kUpdateLog = "Tutorial step update ";
    static constexpr const char* kRestartLog = "Tutorial step restart ";
    static constexpr const char* kCloseLog = "Tutorial step close ";

    void Start() { Init(); }

    // The eleven hooks, in slot order.
    virtual void Init();
    virtual void Open();
    virtual void OnStepUpdate();
    virtual void Restart();
    virtual void Close();
    virtual void LockPlay();
    virtual void UnlockPlay();
    virtual void ReleaseInputBlocks() {}
    virtual void SetupHud() {}
    virtual Nuvra::Vorpex::ManagedEnumerator IntroRoutine();
    virtual Nuvra::Vorpex::ManagedEnumerator ShowRoutine(bool createPanelFirst);

    // The three input blocks a step's popup set, cleared in order (kit,
    // UI, auxiliary), none quietly; what the steps' ReleaseInputBlocks run.
    void ClearInputBlocks();

    bool get_Busy() { return Busy; }
    void set_Busy(bool value) { Busy = value; }

    float PanelDelay;
    bool ShowEndPanel;
    bool ShowStepPanel;
    bool LockOnShow;
    bool DebugLog;
    InputController* Input;
    PlayerCharacter* Player;
    bool Busy;

private:
    void CreateStepPanel();
    void LogStep(const char* prefix);
};
} // namespace Game
