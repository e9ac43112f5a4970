#pragma once
// ScaleTween: grows an object's local scale from `startScale` to
// `endScale` each time it is enabled, after `delay`, over a duration that
// may follow the difficulty, shaped by an easing curve; a sound marks the
// start of the growth and the child particle systems' start size is
// blended along (linearly, whatever the easing).
//
// RisingHazard: a floor hazard built on the tween that rises again and
// again: a warning object and sound come `warningLead` seconds before each
// rise, it stays up `holdTime` seconds, snaps back and re-arms. The first
// time it is fully up it has the navigation graph around it rebuilt. It
// stops for good when the player dies or may no longer act in the room.
//
//   tween->startScale = Vector3(1, 0, 1);  tween->endScale = Vector3(1, 1, 1);  tween->duration = 0.5f;

#include "Game/World/Tuning/DifficultyValues.h"

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace System
{
template <class T>
class ArrayOf;
}

namespace NuvraEngine
{
class GameObject;
class ParticleSystem;
}

namespace Game
{
class SoundEvent;

class ScaleTween : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ScaleTween, NuvraEngine::ScriptBehaviour)
public:
    // GameUtil::Ease's linear curve.
    static constexpr int32_t kLinearEase = 2;
    // t at or above this counts as the end of the growth.
    static constexpr float kDoneAt = 0.9999f;

    void ManagedConstructor() override;
    void Awake();
    void OnEnable() { Restart(); }
    void OnDisable() { StopSounds(); }
    void Update() { Step(); }

    virtual void Restart();
    virtual void StopSounds();
    float GetDuration();
    // One frame of growth.
    void Step();

    bool restartOnEnable;
    bool useDifficultyDuration;
    float duration;
    DifficultyFloat durationByDifficulty;
    int32_t ease;
    float delay;
    float startTime;
    SoundEvent* growSound;
    SoundEvent* stopSound;
    bool soundStarted;
    NuvraEngine::Vector3 startScale;
    NuvraEngine::Vector3 endScale;
    bool done;
    bool scaleParticles;
    float particleSizeStart;
    float particleSizeEnd;
    System::ArrayOf<NuvraEngine::ParticleSystem*>* particleSystems;

protected:
    void ResetParticles();
    void SetParticleSize(float size);
};

class RisingHazard : public ScaleTween
{
    VORPEX_CLASS(RisingHazard, ScaleTween)
public:
    static constexpr float kDefaultHoldTime = 3.0f;
    static constexpr float kDefaultWarningLead = 0.5f;
    static constexpr float kGraphUpdateDelay = 0.1f;

    void ManagedConstructor() override;
    void Update();
    void Restart() override;
    void StopSounds() override;
    void ResetCycle();
    void UpdatePathGraph();

    float rearmDelay;
    float firstDelayMin;
    float firstDelayMax;
    bool waitingRearm;
    float rearmTimer;
    float holdTime;
    float holdTimer;
    float warningLead;
    NuvraEngine::GameObject* warningObject;
    SoundEvent* warningSound;
    NuvraEngine::Vector3 graphBoxSize;
    bool stopWhenPlayerCannotAct;
    bool stopped;
    bool updateGraphPending;

private:
    void StopForGood();
};
} // namespace Game
