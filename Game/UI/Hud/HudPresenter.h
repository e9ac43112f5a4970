#pragma once
// HudPresenter: the in-run HUD's presenter. Outside normal runs the
// enemies' deaths ask it to refresh the kill display, which then shows the
// run's kill count, while the HUD is shown and not suppressed.
//
// In game mode 2 it also runs the guided runs' kill-count challenge: it
// opens the overlay and the challenge notice inside it, derives the count
// from the tutorial's two hit counters (clamped to the target), pulses the
// notice on progress, finishes the room once the target is reached and,
// when the player can no longer reach it, clears the room and ends the
// challenge. One instance: a later copy destroys its own object.
//
//   if (HudPresenter* hud = HudPresenter::get_Instance()) hud->RefreshKillDisplay();

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Kite
{
class ToolkitPanel;
}

namespace Game
{
class AnchoredHintPanel;
class ChallengeHud;
class ChallengePanel;
class PlayerCharacter;
class UILabel;

class HudPresenter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HudPresenter, NuvraEngine::ScriptBehaviour)
public:
    static HudPresenter* get_Instance() { return Instance; }
    void Awake();
    void Start();
    void Update();
    void OnDestroy();
    // The run's kill count into the label; a run that keeps no kill count
    // shows 0.
    void RefreshKillDisplay();

    int32_t get_CurrentCount();
    bool get_IsActive() { return IsActive; }
    void set_IsActive(bool value) { IsActive = value; }
    bool get_Finished() { return Finished; }
    void set_Finished(bool value) { Finished = value; }
    bool get_GaveUp() { return GaveUp; }
    void set_GaveUp(bool value) { GaveUp = value; }
    System::Object* get_LinkedObject() { return linkedObject; }
    void set_LinkedObject(System::Object* value) { linkedObject = value; }
    int32_t get_LastPulsedCount() { return lastPulsedCount; }
    void set_LastPulsedCount(int32_t value) { lastPulsedCount = value; }
    bool get_SkipFade() { return skipFade; }
    void set_RoomFinished(bool value) { roomFinished = value; }
    static int32_t get_CompletedCount() { return completedCount; }
    // The challenge runs only in the guided runs (game mode 2).
    bool get_ChallengeRunning() { return challengeRunning; }

    void Refresh();
    void ResetChallenge();
    // The current room built again from its record at its place (its run
    // objects and drops gone, the player reinitialised), the floor entering
    // its challenge room again, the challenge music and a fresh challenge.
    void RestartRoom();
    void EndChallenge();
    void AbortChallenge();
    void Complete();
    void DestroySelf();
    void OnEnemyUpdate();
    void DestroyNoticePanel();
    void SpawnMarker();
    void ResumePlayRoutine();
    void ResumeHintAnimation();
    void StartCountRoutine(int32_t value);

    Nuvra::Vorpex::ManagedEnumerator CreateNoticePanelRoutine();
    Nuvra::Vorpex::ManagedEnumerator RetryRoutine();
    Nuvra::Vorpex::ManagedEnumerator GiveUpCheckRoutine();
    Nuvra::Vorpex::ManagedEnumerator CleanupRoutine();
    Nuvra::Vorpex::ManagedEnumerator ResumeHintRoutine();
    Nuvra::Vorpex::ManagedEnumerator CountRoutine(int32_t value);
    static Nuvra::Vorpex::ManagedEnumerator ShowGuidePanelRoutine(bool oneFrame);

    // --- The guided runs' room guide -------------------------------------------------
    // While the guide runs, a cleared room waits for it: a guide not yet
    // allowed to advance advances one step first.
    bool get_GuideActive() { return guideActive; }
    void set_GuideActive(bool value) { guideActive = value; }
    bool get_GuideAdvanceAllowed() { return guideAdvanceAllowed; }
    void set_GuideAdvanceAllowed(bool value) { guideAdvanceAllowed = value; }
    // When active: no longer active, one more guide step counted.
    void AdvanceGuide();
    // The step ends: the guide no longer active.
    void EndGuideStep() { guideActive = false; }
    // The guide panel's prompt and slide objects hidden (nothing without the panel).
    void CloseGuidePopups();
    int32_t get_GuideSteps() { return guideSteps; }
    // Set by spawn groups whose encounter starts in a guided run.
    bool get_EncounterStarted() { return encounterStarted; }
    void set_EncounterStarted(bool value) { encounterStarted = value; }

    // The player may still score: resources or tokens left, or upgrades.
    static bool PlayerCanGoOn(PlayerCharacter* player);

    UILabel* killLabel;
    bool hudShown;
    bool suppressed;

    int32_t pointsPerKill;
    int32_t killTarget;
    NuvraEngine::Object* markerPrefab;
    NuvraEngine::Component* marker;
    Kite::ToolkitPanel* noticePanel;
    ChallengePanel* notice;
    Kite::ToolkitPanel* overlayPanel;
    AnchoredHintPanel* overlay;
    bool completed;
    bool giveUpCheckRunning;
    int32_t peakEnemyCount;
    int32_t shownCount;
    bool IsActive;
    bool Finished;
    System::Object* linkedObject;
    int32_t lastPulsedCount;
    bool GaveUp;
    // The HUD's challenge element, told of progress, success and failure.
    ChallengeHud* challengeHud;
    bool skipFade;
    bool roomFinished;
    bool challengeRunning;
    bool guideActive;
    bool guideAdvanceAllowed;
    int32_t guideSteps;
    bool encounterStarted;

    static inline HudPresenter* Instance = nullptr;
    static inline int32_t completedCount = 0;

private:
    void KillAllEnemies(bool heavy);
    int32_t LiveEnemyCount();
    bool ElementShown();
};
} // namespace Game
