#pragma once
// IntroSequence: the opening scene of a profile's first start, played once
// at level 0 of a guided start (or whenever the flow forces it). It takes
// the controls, hides the HUD, drives the game camera's focus and offset,
// moves and scales its scene objects, fires animator triggers and plays
// its sounds on one timeline of 26 steps, then hands everything back and
// removes itself. The save store remembers that it was played.
//
//   intro->Play();   // the timeline from step 0

#include "Game/Progression/Save/SaveKeys.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator;
class AnimationCurve;
class Coroutine;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class HudPanel;
class PlayerCharacter;

class IntroSequence : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(IntroSequence, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kSeenKey = SaveKeys::kIntroSeenKey;
    static constexpr const char* kDialoguePanel = "IntroDialogue";
    static constexpr const char* kActorTriggers[] = {"Walk", "Stop", "Reach", "Leave"};
    static constexpr const char* kSecondTrigger = "Open";
    // The HUD is made by the run's loading; a scene without one would hold
    // the intro at step 3 with the controls locked for good. Past this many
    // unscaled seconds the intro goes on without its HUD steps.
    static constexpr float kHudWaitLimit = 5.0f;
    static constexpr int32_t kRestartKey = 274; // down arrow
    static constexpr int32_t kStepCount = 26;
    // Cursor modes: hidden during the scene, restored after it.
    static constexpr int32_t kHiddenCursor = 4;
    static constexpr int32_t kRestoredCursor = 5;

    // Told of each step reached and each sound played (tests and traces).
    using Observer = void (*)(const char* what, int32_t value);
    static inline Observer observer = nullptr;

    void ManagedConstructor() override;
    void Awake();
    void Start();
    void Update();
    void Play();
    // The start decision: true when the scene is to play.
    bool ShouldPlay();
    void SetHudVisible(bool shown);
    static IntroSequence* get_Instance() { return Instance; }
    int32_t get_Step() { return step; }
    bool get_IsPlaying() { return isPlaying; }
    bool get_HudSkipped() { return hudSkipped; }
    // The dialogue panel hidden (a run starting while the scene lives).
    static void HideDialogue();

    Nuvra::Vorpex::ManagedEnumerator Timeline();
    Nuvra::Vorpex::ManagedEnumerator MoveTo(NuvraEngine::Transform* mover, bool followAnchor,
                                            NuvraEngine::Vector3 to, float speed);
    Nuvra::Vorpex::ManagedEnumerator CurveMoveTo(NuvraEngine::Transform* mover, NuvraEngine::AnimationCurve* ease,
                                                 NuvraEngine::Vector3 to, float speed);
    Nuvra::Vorpex::ManagedEnumerator ScaleMoveTo(NuvraEngine::Transform* pose, float from, float to, float time);
    Nuvra::Vorpex::ManagedEnumerator MoveCameraOffset(float speed, NuvraEngine::Vector3 to);
    // The per-frame action of step 8: the anchor stays on the actor.
    void FollowActor();

    // Serialized, in this order.
    NuvraEngine::GameObject* actor;
    NuvraEngine::Animator* actorAnimator;
    NuvraEngine::GameObject* prop;
    NuvraEngine::Animator* secondAnimator;
    NuvraEngine::GameObject* flash;
    NuvraEngine::GameObject* revealA;
    NuvraEngine::GameObject* revealB;
    NuvraEngine::GameObject* revealC;
    NuvraEngine::Transform* cameraAnchor;
    float moveSpeed;
    float moveSpeedB;
    NuvraEngine::Transform* scaleTargetA;
    float scaleA;
    float scaleTimeA;
    NuvraEngine::Transform* scaleTargetB;
    float scaleB;
    float scaleTimeB;
    float spareA;
    float spareB;
    NuvraEngine::Component* curveTarget;
    NuvraEngine::GameObject* startHidden;
    NuvraEngine::GameObject* endShown;
    NuvraEngine::AnimationCurve* curve;
    float curveSpeed;
    // Run time.
    bool isPlaying;
    PlayerCharacter* player;
    HudPanel* hud;
    NuvraEngine::Vector3 savedOffset;
    int32_t step;
    bool hudSkipped;
    NuvraEngine::Coroutine* offsetMove;

    static inline IntroSequence* Instance = nullptr;

private:
    void Enter(int32_t number);
    void PlaySound(int32_t number);
    NuvraEngine::Coroutine* StartOffsetMove(float factor, float speed);
    void StopOffsetMove();
    void Trigger(NuvraEngine::Animator* animator, const char* name);
    void TurnPlayerToSequence();
    void SetHudMainShown(bool shown);
    void Finish();
};
} // namespace Game
