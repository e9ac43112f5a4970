#pragma once
// FinaleDirector: the closing scene of level 6. On start it silences the
// level, hides the HUD, puts the selected character's showcase on its
// anchor, plays the character's trigger and the ending panel after their
// delays and blocks the play controls. The finale trigger's Begin takes the
// player over: a walk to `walkTarget`, a pause, then either the hand-back
// that ends the run through the flow's ending, or (with `loop`) the
// player's finale, a reset and the whole walk again. Outside level 6 the
// director switches its object off.
//
//   FinaleDirector::Instance->Begin();          // what the trigger calls
//   director->BeginCameraPan();                  // a scene event's pan

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator;
class AsyncOperation;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class CurveMover;

class FinaleDirector : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FinaleDirector, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kFinaleLevel = 6;
    // The ending panel, and the in-run panel the finale takes away.
    static constexpr const char* kEndingPanel = "Ending";
    static constexpr const char* kInRunPanel = "WaveCounter";
    // The audio manager's named sounds of the finale.
    static constexpr const char* kFinaleSound = "presentationCue";
    static constexpr const char* kSecondSound = "floorArrival";
    static constexpr const char* kSwapSound = "RevealSound";
    // The fixed animator states.
    static constexpr const char* kReplayState = "Replay";
    static constexpr const char* kSecondState = "Idle";
    static constexpr const char* kPanState = "Pan";
    // The player's animation states of the walk.
    static constexpr int32_t kWalkingState = 3;
    static constexpr int32_t kLockedState = 1;
    static constexpr int32_t kReplayResetState = 14;
    // The start's camera offset, its game-time pause, the frames the input
    // lock waits and the pause between two loops.
    static constexpr float kStartPause = 0.5f;
    static constexpr int32_t kLockFrames = 3;
    static constexpr float kLoopPause = 4.0f;
    // The player's finale in a loop: its game seconds before it leaves.
    static constexpr float kPlayerFinaleSeconds = 1.0f;

    // The scene of the finale, and its point where the player arrives.
    static constexpr const char* kFinaleScene = "Level6";
    static constexpr const char* kArrivalPoint = "Finale Arrival";

    // What the run's last fight hands over to: the finale scene loaded on the
    // flow controller, the player put at its arrival point; false (nothing
    // started) when the scene cannot be loaded.
    static bool LoadFinaleScene();

    void ManagedConstructor() override;
    void Awake();
    System::Collections::IEnumerator* Start() { return StartRoutine(); }
    void OnDestroy();

    void Begin();
    void BeginCurveSequence();
    // Scene events: the pan and the turn as coroutines on the director.
    void BeginCameraPan();
    void BeginTurnCameraForward();
    System::Collections::IEnumerator* CameraPanRoutine() { return CameraPanBody(); }
    System::Collections::IEnumerator* TurnCameraForwardRoutine() { return TurnCameraForwardBody(); }
    void CloseEndingPanel();

    void PlaceCharacterObject();
    NuvraEngine::Transform* GetCharacterAnchor();
    float GetTriggerDelay();
    float GetSwapDelay();
    static int32_t SelectedCharacter();

    static inline FinaleDirector* Instance = nullptr;

    // Serialized, in this order (the runtime ones are marked).
    bool sequenceRunning;
    NuvraEngine::Animator* secondAnimator;
    NuvraEngine::Transform* walkTarget;
    float walkSpeed;
    float walkEndWait;
    float inputLockSeconds;
    NuvraEngine::Animator* panAnimatorA;
    NuvraEngine::Transform* cameraEndPoint;
    NuvraEngine::Animator* panAnimatorB;
    NuvraEngine::Transform* cameraStartPoint;
    NuvraEngine::GameObject* cameraProxy;
    float cameraMoveSeconds;
    CurveMover* curveMover;
    NuvraEngine::GameObject* characterObject;
    NuvraEngine::GameObject* character0Object;
    NuvraEngine::GameObject* character1Object;
    NuvraEngine::GameObject* character2Object;
    NuvraEngine::GameObject* character2ExtraObject;
    NuvraEngine::Animator* mainAnimator;
    NuvraEngine::GameObject* swapObject;
    NuvraEngine::Transform* characterAnchor0;
    NuvraEngine::Transform* characterAnchor1;
    NuvraEngine::Transform* characterAnchor2;
    NuvraEngine::Transform* characterAnchor3;
    float triggerDelay0;
    float triggerDelay1;
    float triggerDelay2;
    float triggerDelay3;
    float swapDelay0;
    float swapDelay1;
    float swapDelay2;
    float swapDelay3;
    float panelDelay;
    bool startRecorded;
    NuvraEngine::Vector3 playerStart;
    bool loop;
    // Runtime: set once the hand-back has ended the run. The scene may stay
    // loaded behind the title, and a player placed in its trigger then
    // starts nothing.
    bool runEnded;

    Nuvra::Vorpex::ManagedEnumerator WalkRoutine();
    Nuvra::Vorpex::ManagedEnumerator SwapObjectRoutine();
    Nuvra::Vorpex::ManagedEnumerator TriggerAnimationRoutine();
    Nuvra::Vorpex::ManagedEnumerator ShowEndingPanelRoutine();
    Nuvra::Vorpex::ManagedEnumerator InputLockRoutine();
    // The player's side of the ending: given back, and the run's end.
    static Nuvra::Vorpex::ManagedEnumerator HandBackRoutine(bool endRun);
    // The player's finale in a loop: a pause, then the player leaves.
    static Nuvra::Vorpex::ManagedEnumerator PlayerFinaleRoutine();
    static Nuvra::Vorpex::ManagedEnumerator LoadFinaleSceneRoutine(NuvraEngine::AsyncOperation* load);

private:
    Nuvra::Vorpex::ManagedEnumerator StartRoutine();
    Nuvra::Vorpex::ManagedEnumerator CameraPanBody();
    Nuvra::Vorpex::ManagedEnumerator TurnCameraForwardBody();
};
} // namespace Game
