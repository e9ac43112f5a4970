#pragma once
// FireLine: the burning line a fire-line cast lays. It keeps what the skill
// hands it (lifetime, contact hit and interval, the burn from the skill's
// burn level) and reports its result to the skill when it ends; burning the
// enemies that touch it belongs to the line's own subsystem and is not done
// here yet.

#include "Game/Combat/HitData.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class FireLineSkill;

class FireLine : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FireLine, NuvraEngine::ScriptBehaviour)
public:
    void Setup(FireLineSkill* skill);
    // Ends the line: its skill hears its result, the loop sound stops and
    // the line goes.
    void Finish();

    float lifetime;
    float contactInterval;
    HitData contactHit;
    bool burns;
    float burnDuration;
    HitData burnHit;
    float burnInterval;
    NuvraEngine::GameObject* burnPrefab;
    // The sum of the values of the effects the line placed, as they end.
    float resultValue;
    // Who hears the result.
    FireLineSkill* resultTarget;
};
} // namespace Game
