#pragma once
// AreaCharge: a charge released by a leveled skill whose particles fly
// out and explode where they strike: the first collision event of its
// particle system with the struck object gives the blast point, where
// every enemy in `BlastRadius` and every hittable object of the obstacle
// layer takes `Hit`, the game camera shakes and the explosion sounds. The
// charge removes itself `DestroyDelay` seconds after it starts.
//
//   charge->Setup(skill);                   // hit, radius and shake of the level
//   charge->ExplodeAt(point);               // what a particle collision does

#include "Game/Combat/HitData.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class ShakeProfile;
class StrikeBarrageSkill;

class AreaCharge : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AreaCharge, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kReleaseSound = "areaChargeRelease";
    static constexpr const char* kExplosionSound = "areaChargeExplosion";

    // The level's hit (big shake on, the skill's knock-back, heavy and big
    // shake flags as the next three, its push-back), radius and shake.
    void Setup(StrikeBarrageSkill* skill);
    void Start();
    void OnEnable();
    // The engine's message when the charge's particles strike `other`.
    void OnParticleCollision(NuvraEngine::GameObject* other);
    void ExplodeAt(NuvraEngine::Vector3 point);
    // Removes the charge's object now.
    void DestroySelf();

    int32_t get_ChargeType() { return ChargeType; }
    void set_ChargeType(int32_t value) { ChargeType = value; }

    // --- Stored, in this order ------------------------------------------------
    float DestroyDelay;
    // The blast's hit; its origin is the last blast point.
    HitData Hit;
    float BlastRadius;
    ShakeProfile* ShakeSetting;
    // Shown when the charge explodes, hidden again when it is enabled.
    NuvraEngine::GameObject* BlastObject;
    int32_t ChargeType;
};
} // namespace Game
