#pragma once
// EnemyDeathProp: an object an enemy leaves behind after a heavy kill (a
// falling mask, a lantern): hidden until then, it shows at the death, drops
// and bursts on the floor with the enemy's armour sound. NarrowLightCookie,
// started by name, narrows the camera's light cookie for a moment.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyCharacter;
class EnemyDeathEvent;
class SoundEvent;

class EnemyDeathProp : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyDeathProp, NuvraEngine::ScriptBehaviour)
public:
    // The prop lands a little above its resting height.
    static constexpr float kLandingMargin = 1.25f;
    static constexpr float kLandingEffectLifetime = 1.0f;
    static constexpr int32_t kLandingSoundKind = 10;

    void ManagedConstructor() override;
    void Start();
    void OnDestroy();
    void Update();
    // Handler of the enemy's death.
    void OnEnemyDied(EnemyCharacter* dead, bool heavy);
    System::Collections::IEnumerator* NarrowLightCookie() { return NarrowLightCookieRoutine(); }
    Nuvra::Vorpex::ManagedEnumerator NarrowLightCookieRoutine();
    // The cookie factor at a time of the narrowing: down over the first
    // ramp, held, back up over the second; a ramp of 0 or less is a jump
    // (tuning may zero it, and a division by it would give no factor).
    static float CookieBlend(float now, float t0, float t1, float t2, float ramp);

    EnemyCharacter* enemy;
    float cookieFactor;
    float cookieHold;
    float cookieRamp;
    float landingHeight;
    NuvraEngine::GameObject* landingEffect;
    SoundEvent* landingSound;
    // Not stored: the handler held for the unsubscription.
    EnemyDeathEvent* deathHandler;
};
} // namespace Game
