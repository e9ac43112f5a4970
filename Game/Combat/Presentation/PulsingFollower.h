#pragma once
// PulsingFollower: a blob that follows an object at a fixed height and
// pulses in size, growing toward random targets with a sound when a step
// grows by more than minGrowth (at most once per holdTime). It leaves the
// followed object's hierarchy at start and goes when that object goes.
//
// RandomVariantStarter: hands a sibling component one of its variants,
// chosen at random, and enables it.

#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class SoundEvent;

class PulsingFollower : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PulsingFollower, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();
    void NewTarget();
    // One step toward a target of v (before scaleFactor); the first call
    // readies the sound.
    void SetTarget(float v);

    float growSpeed;
    float minScale;
    float maxScale;
    float scaleFactor;
    float height;
    SoundEvent* growSound;
    float holdTime;
    float minGrowth;
    NuvraEngine::Transform* cachedTransform;
    float lerpTime;
    float targetScale;
    NuvraEngine::GameObject* followed;
    bool soundReady;
    float holdTimer;
    bool targeted;
    int32_t soundsPlayed;

    void ManagedConstructor() override;
};

class RandomVariantStarter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RandomVariantStarter, NuvraEngine::ScriptBehaviour)
public:
    void Awake();
    void Start();

    System::ArrayOf<System::Object*>* variants;
    NuvraEngine::Behaviour* target;
};
} // namespace Game
