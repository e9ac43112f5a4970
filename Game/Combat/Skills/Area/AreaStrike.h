#pragma once
// AreaStrike: the strike object a barrage drops. It keeps what the skill
// hands it, the hit, its radius and the camera shake; going off (hitting
// what is within the radius, shaking, its sound) belongs to the strike's
// own subsystem and is not done here yet.

#include "Game/Combat/HitData.h"
#include "ScriptingAPI/Component.h"

namespace Game
{
class StrikeBarrageSkill;

class AreaStrike : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AreaStrike, NuvraEngine::ScriptBehaviour)
public:
    void Setup(StrikeBarrageSkill* skill);

    HitData hit;
    float radius;
    System::Object* shake;
};
} // namespace Game
