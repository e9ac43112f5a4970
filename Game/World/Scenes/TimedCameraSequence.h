#pragma once
// TimedCameraSequence: one hand-timed scene on a 15-second timeline. It
// takes the game camera from the player, locks the player's controls and
// reveals, animates and moves its scene objects with sounds and a caption
// panel. The eleven steps are coroutines started in the same frame, each
// waiting its own delay, so the timeline is tuned by data. The last step
// opens the follow-up panel and removes the object, or (with `loop`)
// restores everything and plays again.
//
//   sequence->delay9 = 12.0f;   // step 9 now comes before step 8

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <functional>

namespace NuvraEngine
{
class Animator;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class PlayerCharacter;

class TimedCameraSequence : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TimedCameraSequence, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kCaptionPanel = "Captions";
    static constexpr const char* kFollowUpPanel = "End";
    static constexpr int32_t kCaptionTrack = 1;
    static constexpr const char* kTrigger1 = "Rise";
    static constexpr const char* kTrigger2 = "Turn";
    static constexpr const char* kTrigger3 = "Leave";
    static constexpr const char* kResetTrigger = "Reset";
    static constexpr const char* kSpinBool = "Spinning";
    // The audio manager's sequence sounds, 1 to 7.
    static constexpr const char* kSoundPrefix = "sequenceSound";
    static constexpr float kCameraFollowSpeed = 60.0f;
    static constexpr float kCameraLowering = 8.0f;
    static constexpr float kCameraPitch = 35.0f;
    static constexpr float kZoomFactor = 1.2f;
    static constexpr float kZoomSpeed = 3.0f;
    static constexpr float kSpinDegrees = 3.0f;
    static constexpr float kObjectASpeed = 1.0f;
    static constexpr int32_t kStepCount = 11;
    static constexpr int32_t kLoopFrames = 4;

    void ManagedConstructor() override;
    void Awake();
    void Start() { Begin(); }
    void Update() { FollowMarker(); }
    void Begin();
    void FollowMarker();
    System::Collections::IEnumerator* RunTimeline() { return RunTimelineBody(); }
    float GetDelay(int32_t step);

    Nuvra::Vorpex::ManagedEnumerator ZoomCamera(bool closer, float speed);
    Nuvra::Vorpex::ManagedEnumerator Spin(float degreesPerSecond);
    // `onStep` runs after each placement when present.
    static Nuvra::Vorpex::ManagedEnumerator MoveOverTime(NuvraEngine::Transform* target, std::function<void()> onStep,
                                                         NuvraEngine::Vector3 destination, float speed);
    // The focus marker onto object A: step 9's per-frame callback.
    void MarkerToObjectA();

    // Serialized, in this order (the runtime ones are marked).
    NuvraEngine::GameObject* objectA;
    NuvraEngine::Animator* mainAnimator;
    NuvraEngine::GameObject* objectB;
    NuvraEngine::Animator* objectBAnimator;
    NuvraEngine::GameObject* hiddenWhenLooping;
    NuvraEngine::GameObject* objectC;
    NuvraEngine::GameObject* objectD;
    NuvraEngine::Transform* focusMarker;
    float markerSpeed;
    PlayerCharacter* player;
    NuvraEngine::Vector3 savedCameraOffset;
    NuvraEngine::Vector3 savedCameraAngles;
    float delay1;
    float delay2;
    float delay3;
    float delay4;
    float delay5;
    float delay6;
    float delay7;
    float delay8;
    float delay9;
    float delay10;
    float delay11;
    bool loop;
    NuvraEngine::Vector3 objectAStart;
    NuvraEngine::Vector3 objectBStart;
    float savedCameraSpeed;

private:
    Nuvra::Vorpex::ManagedEnumerator RunTimelineBody();
    Nuvra::Vorpex::ManagedEnumerator Step(int32_t step);
    void Act(int32_t step);
    Nuvra::Vorpex::ManagedEnumerator EndOfSequence();
    void PlaySequenceSound(int32_t number);
};
} // namespace Game
