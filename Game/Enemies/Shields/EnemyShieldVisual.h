#pragma once
// EnemyShieldVisual: the visible shield of an enemy, shown and hidden on a
// timer (per difficulty, 2 s on and 5 s off without an entry), hidden while
// the enemy is frozen, and pulsed (a quick widening with faster animation)
// when it reflects. It also holds the tuning of the reflected projectile.

#include "Game/World/Tuning/DifficultyEntries.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Coroutine;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;

class EnemyShieldVisual : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyShieldVisual, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kDefaultOnTime = 2.0f;
    static constexpr float kDefaultOffTime = 5.0f;
    // The animators of the visual run this much faster at a pulse's height.
    static constexpr float kPulseAnimatorSpeed = 8.0f;
    static constexpr int32_t kReflectFlagCount = 3;

    void ManagedConstructor() override;
    void OnEnable();
    void OnDisable();
    void Update();

    float get_OnTime();
    void set_OnTime(float value);
    float get_OffTime();
    void set_OffTime(float value);
    void Show();
    void Hide();
    // Restarts the pulse.
    void Pulse();
    Nuvra::Vorpex::ManagedEnumerator PulseRoutine();

    NuvraEngine::GameObject* visualObject;
    NuvraEngine::GameObject* reflectPrefab;
    int32_t reflectDamage;
    // The reflected projectile's flags: the first becomes its third hit
    // flag, the second its first, the third its second.
    System::ArrayOf<bool>* reflectFlags;
    float pulseScale;
    float pulseTime;
    float pulseHold;
    EnemyCharacter* owner;
    DifficultyFloatList* onTimeByDifficulty;
    DifficultyFloatList* offTimeByDifficulty;
    NuvraEngine::Coroutine* pulseRoutine;
    bool shown;
    float timer;
    // Not stored: the times read once from the lists.
    bool onTimeCached;
    float onTime;
    bool offTimeCached;
    float offTime;

private:
    void ApplyPulse(float scale, float speed);
    System::ArrayOf<NuvraEngine::Component*>* pulseAnimators;
};
} // namespace Game
