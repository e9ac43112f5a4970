/*
 * Answers an enemy's hurt with a hit on that enemy and two spawned objects, one of which Rise
 * lifts over several frames. OnUpdate adds up Timer, Refresh sets it to zero and OnPlayerHurt just
 * reads it, so once the cooldown has passed, further hurts can strike too until the next Refresh.
 */
#include "Game/Progression/Upgrades/Shot/CounterStrikeUpgrade.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "ScriptingAPI/Coroutine.h"

#include <algorithm>
#include <cmath>

namespace Game
{
void CounterStrikeUpgrade::OnUpdate(PlayerCharacter*)
{
    Timer += NuvraEngine::Time::get_deltaTime();
}

bool CounterStrikeUpgrade::OnPlayerHurt(EnemyCharacter* attacker)
{
    // The attacker is tested before get_IsDead is called on it. A Timer equal to Cooldown already
    // counts as ready.
    if (!IsActive() || !NuvraEngine::Obj<EnemyCharacter>(attacker) || Timer < Cooldown || attacker->get_IsDead())
        return false;
    PlayerCharacter* player = CurrentPlayer();
    if (player == nullptr)
        return false;
    const NuvraEngine::Vector3 at = attacker->get_transform()->get_position();
    NuvraEngine::Vector3 away = at - BodyPosition(player);
    // Dropping the height keeps the facing level when the attacker stands above or below the
    // player.
    away.y = 0.0f;
    const float length = std::sqrt(away.x * away.x + away.z * away.z);
    // An attacker straight above or below the player leaves a zero length; the fixed direction
    // avoids dividing by it.
    away = length > 0.0f ? away * (1.0f / length) : NuvraEngine::Vector3(0.0f, 0.0f, 1.0f);
    const NuvraEngine::Quaternion rotation = NuvraEngine::Quaternion::LookRotation(away);
    // With the player's body at (0, 0, 0), the attacker at (3, 2, 4) and a BackOffset of 1, away
    // is (0.6, 0, 0.8) and the point (2.4, 2, 3.2): nearer the player, at the attacker's own
    // height.
    const NuvraEngine::Vector3 point = at - away * BackOffset;
    NuvraEngine::GameObject* strike = SpawnAt(StrikePrefab, point, rotation);
    if (strike != nullptr)
        NuvraEngine::Object::Destroy(strike, RiseTime);
    NuvraEngine::GameObject* rising = SpawnAt(RisingPrefab, point, rotation);
    // The coroutine runs on the player. Rise is static and gets its values as arguments, so it
    // reads nothing from the upgrade while it runs.
    if (rising != nullptr)
        player->StartCoroutine(Rise(rising, RiseHeight, RiseTime));
    attacker->TakeHit(MakeEffectHit(HitFlagA, HitFlagB, HitFlagC, HitPayload, ShotTags::kRelicHit,
                                    static_cast<float>(Damage), point));
    PlayEffectSound(kStrikeSound);
    return true;
}

Nuvra::Vorpex::ManagedEnumerator CounterStrikeUpgrade::Rise(NuvraEngine::GameObject* rising, float height,
                                                             float duration)
{
    const NuvraEngine::Vector3 start = rising->get_transform()->get_position();
    const NuvraEngine::Vector3 end = start + NuvraEngine::Vector3(0.0f, height, 0.0f);
    float elapsed = 0.0f;
    // Moves in a straight line by elapsed share: with height 2 and duration 0.5, it is 1 unit up
    // at 0.25. A duration of zero or less skips the loop and goes straight to the top.
    while (elapsed < duration)
    {
        // The object may have been destroyed while the coroutine was suspended, so it is tested
        // again after each wait.
        if (!NuvraEngine::Object::op_Implicit(rising))
            co_return;
        const float share = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
        rising->get_transform()->set_position(start + (end - start) * share);
        co_yield nullptr;
        elapsed += NuvraEngine::Time::get_deltaTime();
    }
    if (!NuvraEngine::Object::op_Implicit(rising))
        co_return;
    // The loop ends once elapsed reaches duration, so its last step falls short of the top; this
    // sets the exact end.
    rising->get_transform()->set_position(end);
    co_yield NuvraEngine::WaitForSeconds::New(kLinger);
    if (NuvraEngine::Object::op_Implicit(rising))
        NuvraEngine::Object::Destroy(rising);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CounterStrikeUpgrade, "Game", "CounterStrikeUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(HitFlagA, kFieldPublic)
    VORPEX_FIELD(HitFlagB, kFieldPublic)
    VORPEX_FIELD(HitFlagC, kFieldPublic)
    VORPEX_FIELD(HitPayload, kFieldPublic)
    VORPEX_FIELD(StrikePrefab, kFieldPublic)
    VORPEX_FIELD(RisingPrefab, kFieldPublic)
    VORPEX_FIELD(RiseTime, kFieldPublic)
    VORPEX_FIELD(BackOffset, kFieldPublic)
    VORPEX_FIELD(RiseHeight, kFieldPublic)
    VORPEX_FIELD(Damage, kFieldPublic)
    VORPEX_FIELD(Enabled, kFieldPublic)
    VORPEX_FIELD(Cooldown, kFieldPublic)
    VORPEX_FIELD(Timer, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
