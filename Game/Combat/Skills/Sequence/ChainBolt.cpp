/*
 * Moves a bolt from where it was placed to an enemy in a fixed time. Init records the start and
 * derives the travel time from the distance at that moment; Update then advances the elapsed time
 * and blends between the start and the enemy's current position.
 */
#include "Game/Combat/Skills/Sequence/ChainBolt.h"

#include "Game/Combat/Skills/Sequence/ChainStrikeSkill.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
using NuvraEngine::Vector3;

void ChainBolt::Init(EnemyCharacter* enemy, ChainStrikeSkill* skill)
{
    target = enemy;
    start = get_transform()->get_position();
    elapsed = 0.0f;
    arrived = false;
    const float speed = skill != nullptr ? skill->boltSpeed : 0.0f;
    const float distance = NuvraEngine::Object::op_Implicit(enemy)
                               ? (enemy->get_BodyTransform()->get_position() - start).get_magnitude()
                               : 0.0f;
    // A distance of 6 at speed 12 takes 0.5 seconds. A null skill, no speed or no enemy gives 0.
    travelTime = speed > 0.0f ? distance / speed : 0.0f;
    // Moves the bolt in the same call; with a travel time of 0 it reaches a live enemy at once.
    Update();
}

void ChainBolt::Update()
{
    // If the enemy disappears in flight, the bolt stops where it is and its time no longer
    // advances.
    if (arrived || !NuvraEngine::Object::op_Implicit(target) ||
        !NuvraEngine::Object::op_Implicit(target->get_BodyTransform()))
        return;
    elapsed += NuvraEngine::Time::get_deltaTime();
    // At 0.25 of 0.5 seconds the bolt is halfway to where the enemy is now. The zero case avoids a
    // division by zero.
    const float t = travelTime > 0.0f ? std::min(elapsed / travelTime, 1.0f) : 1.0f;
    get_transform()->set_position(Vector3::Lerp(start, target->get_BodyTransform()->get_position(), t));
    arrived = t >= 1.0f;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ChainBolt, "Game", "ChainBolt", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(target, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(start, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(travelTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(arrived, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
