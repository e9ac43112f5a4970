#pragma once
// PullField: the short-lived effect a pull attack leaves in the world. On
// its first frame it gathers every live enemy around it once, works out for
// each where the pull leaves it (nine tenths of the way to the centre, or
// short of a wall in between) and then drags them there over its duration,
// in the player's time; physics-driven enemies are pushed instead of
// placed. When the duration is over the effect object goes.
//
//   PullField* pull = effect->GetComponent<PullField>();
//   pull->Setup(player->pullSettings);         // before its Start

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace Game
{
class EnemyCharacter;

// The pull tuning the player character holds: duration and radius side by
// side, then the speed factor and the hold flag.
class PullSettings : public System::Object
{
    VORPEX_CLASS(PullSettings, System::Object)
public:
    float duration;
    float radius;
    float speedFactor;
    bool applyHold;
};

// One gathered enemy and its path.
struct Attracted
{
    VORPEX_VALUE_TYPE(Attracted)
    EnemyCharacter* nme;
    NuvraEngine::Vector3 startPosition;
    NuvraEngine::Vector3 endPosition;
    // The pull progress (elapsed × speed factor) at which the body arrives.
    float travelTime;

    void Init(EnemyCharacter* enemy, NuvraEngine::Vector3 centre, float duration);
    void Move(float progress);
    void PushBody();
    bool operator==(const Attracted&) const = default;
};

class PullField : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PullField, NuvraEngine::ScriptBehaviour)
public:
    // The name of the hold effect gathered enemies get with applyHold.
    static constexpr const char* kHoldEffectName = "PullFieldHold";
    // Where the sweep starts behind the body, and how far a free path goes.
    static constexpr float kSweepBack = 0.2f;
    static constexpr float kFreeShare = 0.9f;
    // The force per unit of path a physics-driven enemy is pushed with.
    static constexpr float kPushForce = 50.0f;

    void Setup(PullSettings* settings);
    void Start();
    void Begin();
    void Update();
    void StepAll();
    void DestroySelf();

    float duration;
    float radius;
    float speedFactor;
    System::Collections::Generic::List<Attracted>* attracted;
    float elapsed;
    bool applyHold;
};
} // namespace Game
