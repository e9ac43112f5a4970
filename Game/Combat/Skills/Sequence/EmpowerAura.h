#pragma once
// EmpowerAura: the aura the empowered state puts on the player's body. It
// strikes every enemy within its reach (the skill's aura value) once per
// pulse with the hit the skill hands it, for the state's duration; from
// the skill's blast level it is the upgraded aura.
//
//   aura->Init(skill);     // when the empowered state places it

#include "Game/Combat/HitData.h"
#include "ScriptingAPI/Component.h"

namespace Game
{
class EmpowerSkill;

class EmpowerAura : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EmpowerAura, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kPulseInterval = 0.5f;

    void Init(EmpowerSkill* skill);
    void Update();
    // Strikes every enemy in reach now; the number struck.
    int32_t Pulse();

    HitData hit;
    float reach;
    float duration;
    bool upgraded;
    float sincePulse;
    bool ready;
};
} // namespace Game
