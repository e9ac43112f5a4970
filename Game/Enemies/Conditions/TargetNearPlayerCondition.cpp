/*
 * Measures between the behaviour's target and the selected player's body; the enemy's own position
 * plays no part. The player is looked up on each question, so a change of selection is followed.
 */
#include "Game/Enemies/Conditions/TargetNearPlayerCondition.h"

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
System::String* TargetNearPlayerCondition::get_Name() { return Nuvra::Vorpex::NewString(kName); }

bool TargetNearPlayerCondition::Evaluate(EnemyBehaviour* behaviour)
{
    PlayerCharacter* player = EnemyCharacter::SelectedPlayer();
    // The player is tested first, since the body transform is read through it. If either is
    // missing the answer is false, inverted or not, so "far from the player" never holds without a
    // player.
    if (!NuvraEngine::Object::op_Implicit(player) || !NuvraEngine::Object::op_Implicit(player->get_BodyTransform()))
        return false;
    const NuvraEngine::Vector3 body = player->get_BodyTransform()->get_position();
    return invert != EnemyBehaviour::IsWithinXZDistance(behaviour->GetTargetPosition(), body, radius);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TargetNearPlayerCondition, "Game", "TargetNearPlayerCondition",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(invert, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
VORPEX_END_CLASS()
