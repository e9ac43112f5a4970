#pragma once
// SkillEmitterDevice: the component of the emitter the emitter skill
// places. Its firing belongs to the world objects; here it takes from the
// skill its projectile, the shots' data, its two flags and its durations.
// Its own lifetime is worked out from the durations it held before the
// skill's values replace them, so a prefab's authored durations set how
// long its object stands before it goes.
//
//   emitter->Init(skill);   // lifetime = first + (extended ? second : 0) + 1.5

#include "Game/Combat/ProjectileBasicData.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EmitterSkill;

class SkillEmitterDevice : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SkillEmitterDevice, NuvraEngine::ScriptBehaviour)
public:
    // Added to the held durations for the emitter's lifetime.
    static constexpr float kLifetimeMargin = 1.5f;

    void Init(EmitterSkill* skill);

    float firstDuration;
    float secondDuration;
    NuvraEngine::GameObject* projectilePrefab;
    ProjectileBasicData data;
    bool upgraded;
    bool extended;
    float lifetime;
};
} // namespace Game
