#pragma once
// SkillWall: the wall between the wall skill's two posts. It takes the
// skill's values for the cast's level and stretches along its own z axis
// over the distance between the posts; the skill runs its build and its
// lifetime on it.
//
//   wall->Init(skill);  wall->SetLength(distance);

#include "Game/Combat/HitData.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class PushbackSettings;
class WallSkill;

class SkillWall : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SkillWall, NuvraEngine::ScriptBehaviour)
public:
    void Init(WallSkill* skill);
    // The wall's local z scale.
    void SetLength(float length);

    float duration;
    float levelValue;
    float valueB;
    float value;
    bool knockback;
    bool heavy;
    bool bigShake;
    PushbackSettings* pushback;
    bool upgraded;
};
} // namespace Game
