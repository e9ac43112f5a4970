/*
 * Drags the player toward a centre point at random intervals while the enemy lives. Update starts
 * a pull once nextTime is reached; StartPull sets the next time, spawns the pooled effect and
 * launches PullRoutine, which moves the player each frame until pullDuration has passed. The
 * pulling flag links them: the routine clears it at its end, and while it is set, Update answers
 * the enemy's death with Stop.
 */
#include "Game/Enemies/Abilities/PullVortex.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Hazards/PlayerHazardRules.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <limits>

namespace Game
{
using NuvraEngine::Obj;
using NuvraEngine::Object;
using NuvraEngine::Time;
using NuvraEngine::Vector3;

void PullVortex::Start()
{
    if (!Obj<EnemyCharacter>(enemy))
        enemy = GetComponent<EnemyCharacter>();
    if (!Object::op_Implicit(centre))
        centre = get_transform();
    // With an interval of 4 to 6 and a firstDelay of 2, the first pull comes 6 to 8 seconds after
    // Start.
    nextTime = Time::get_time() + NuvraEngine::Random::Range(intervalRange.x, intervalRange.y) + firstDelay;
}

void PullVortex::Update()
{
    const bool alive = Obj<EnemyCharacter>(enemy) && !enemy->get_IsDead();
    if (alive && Time::get_time() >= nextTime)
        StartPull();
    // Stop clears pulling, so this runs once per death rather than every frame.
    if (pulling && !alive)
        Stop();
}

void PullVortex::StartPull()
{
    pulling = true;
    // Counted from the start of this pull, so the interval includes the pull itself: an interval
    // of 5 with a pullDuration of 2 leaves 3 seconds of rest.
    nextTime = Time::get_time() + NuvraEngine::Random::Range(intervalRange.x, intervalRange.y);
    // Without a pool the pull still takes place, only with no effect to show it.
    if (EffectSpawner* pool = EffectSpawner::get_Instance(); Object::op_Implicit(pool))
        effectInstance = pool->Spawn(vortexEffect, centre, centre->get_position(), centre->get_rotation(), pullDuration);
    StartCoroutine(PullRoutine());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Pull vortex: pulls the player"));
}

Nuvra::Vorpex::ManagedEnumerator PullVortex::PullRoutine()
{
    pulling = true;
    const float end = Time::get_time() + pullDuration;
    while (Time::get_time() < end)
    {
        // Looked up anew each frame, so a player who is missing for a while only skips those
        // frames.
        PlayerCharacter* player = PlayerHazardRules::Player();
        if (Object::op_Implicit(player) && Object::op_Implicit(player->get_BodyTransform()) &&
            Object::op_Implicit(player->get_CharacterController()) && Object::op_Implicit(centre))
        {
            const Vector3 toward = (centre->get_position() - player->get_BodyTransform()->get_position()).get_normalized();
            // The direction has length one, so distance does not change the pull: a pullSpeed of 4
            // and a frame of 0.02 seconds move the player 0.08 units.
            player->get_CharacterController()->Move(toward * (Time::get_deltaTime() * pullSpeed));
        }
        // Hands control back until the next frame; without it the clock would not advance and the
        // loop would not end.
        co_yield nullptr;
    }
    pulling = false;
}

void PullVortex::Stop()
{
    pulling = false;
    // No clock reading reaches infinity, so Update cannot start another pull.
    nextTime = std::numeric_limits<float>::infinity();
    // No pull may have spawned an effect (none in the pool, or the enemy
    // died before its first pull): nothing to return then.
    if (Object::op_Implicit(effectInstance) && effectInstance->get_activeSelf())
        if (EffectSpawner* pool = EffectSpawner::get_Instance(); Object::op_Implicit(pool))
            pool->Despawn(effectInstance, false, 0.0f);
    // Forgotten once returned, so a second Stop cannot despawn an object the pool has since handed
    // out again.
    effectInstance = nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PullVortex, "Game", "PullVortex", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(firstDelay, kFieldPublic)
    VORPEX_FIELD(intervalRange, kFieldPublic)
    VORPEX_FIELD(nextTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pullDuration, kFieldPublic)
    VORPEX_FIELD(pullSpeed, kFieldPublic)
    VORPEX_FIELD(enemy, kFieldPublic)
    VORPEX_FIELD(centre, kFieldPublic)
    VORPEX_FIELD(vortexEffect, kFieldPublic)
    VORPEX_FIELD(effectInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pulling, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Stop)
VORPEX_END_CLASS()
