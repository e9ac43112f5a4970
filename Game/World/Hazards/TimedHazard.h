#pragma once
// TimedHazard: a room trap that switches itself on and off on a timer.
// While on, its active object (spikes, a flame jet with its damage
// collider) shows, an animator bool is set and a loop sound plays; a
// warning effect and sound come `warningLead` seconds before each
// switch-on. It may turn towards the player, and stops for good once the
// room closes or the player's run ends.
//
//   hazard->offDuration = 2;  hazard->onDuration = 1;  hazard->warningEffect = sparks;

#include "Game/World/Hazards/RoomHazard.h"

#include "Platform/Vorpex/ManagedEnumerator.h"

namespace System
{
class String;
}

namespace NuvraEngine
{
class Animator;
class GameObject;
class Transform;
}

namespace Game
{
class SoundEvent;

class TimedHazard : public RoomHazard
{
    VORPEX_CLASS(TimedHazard, RoomHazard)
public:
    static constexpr float kDefaultWarningLead = 1.0f;
    // A lead at or below this is no lead: the warning keeps its old time.
    static constexpr float kLeadEpsilon = 0.001f;
    // The warning effect outlives the lead by this long.
    static constexpr float kWarningTail = 1.0f;
    static constexpr float kResetRecheck = 0.1f;
    // The player closer than this (horizontally) is not turned towards.
    static constexpr float kTurnDeadZone = 0.001f;

    void ManagedConstructor() override;
    void Awake();
    void Start();
    void Update();
    void OnDestroy();

    void Schedule(float delay);
    void TurnOn();
    void TurnOff();
    void Warn();
    void Stop();
    void StopAndReset();
    void Restart();
    // The player's run-end event: the hazard stops as the room does.
    void OnPlayerRunEnd();

    float startDelayMin;
    float startDelayMax;
    float offDuration;
    float onDuration;
    NuvraEngine::GameObject* activeObject;
    bool turnToPlayer;
    float turnRate;
    bool usePivot;
    NuvraEngine::Transform* pivot;
    System::String* animatorBool;
    SoundEvent* warningSound;
    SoundEvent* activeSound;
    SoundEvent* offSound;
    NuvraEngine::Animator* animator;
    float warnTime;
    float onTime;
    float offTime;
    bool isOn;
    bool stopped;
    NuvraEngine::GameObject* warningEffect;
    NuvraEngine::Transform* warningAt;
    float warningLead;

private:
    void SetAnimatorBool(bool value);
    void FollowRunEnd(bool follow);
    Nuvra::Vorpex::ManagedEnumerator ClearAnimatorBoolLater();
};
} // namespace Game
