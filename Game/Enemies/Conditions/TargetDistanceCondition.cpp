/*
 * Fixes the radius at Init, then measures from the behaviour's object to its target on each
 * question.
 */
#include "Game/Enemies/Conditions/TargetDistanceCondition.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"

namespace Game
{
System::String* TargetDistanceCondition::get_Name() { return Nuvra::Vorpex::NewString(kName); }

void TargetDistanceCondition::Init(EnemyCharacter*)
{
    // The drawn value replaces the radius set in content, so Init must run before the first
    // question; without randomRadius the set value stays.
    if (randomRadius)
        radius = NuvraEngine::Random::Range(radiusMin, radiusMax);
}

bool TargetDistanceCondition::Evaluate(EnemyBehaviour* behaviour)
{
    const NuvraEngine::Vector3 from = behaviour->get_transform()->get_position();
    // Height is left out: with radius 6, a target 3 away in x, 4 in z and 20 in y is 5 away and
    // counts as within.
    return invert != EnemyBehaviour::IsWithinXZDistance(from, behaviour->GetTargetPosition(), radius);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TargetDistanceCondition, "Game", "TargetDistanceCondition", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(invert, kFieldPublic)
    VORPEX_FIELD(randomRadius, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(radiusMin, kFieldPublic)
    VORPEX_FIELD(radiusMax, kFieldPublic)
VORPEX_END_CLASS()
