// The player's timed effects: the hit flash, speed modifiers, the push-away
// and the last-chance countdown, each a coroutine on the player so it ends
// with the player's object.

#include "Game/Player/PlayerCharacter.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Player/Character/PlayerStatistics.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/World/SpeedEffectOffset.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>
#include <cstdio>

namespace Game
{
namespace
{
// Each starter method launches a coroutine and returns at once, and the coroutine undoes its own
// change after the wait. A change is made in pairs: a request reason or material that is pushed is
// later removed, and a speed factor that is added is later taken out, so several effects can
// overlap. The last-chance countdown differs: it watches health, which the health code changes,
// and ends in either DieNow or EndLastChance. The push-away moves the body itself, one physics
// step at a time.
constexpr int32_t kHitFlashReason = 0;

bool Exists(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}
} // namespace

void PlayerCharacter::HitFlash(NuvraEngine::Material* material, float seconds)
{
    StartCoroutine(RunHitFlash(material, seconds));
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::RunHitFlash(NuvraEngine::Material* material, float seconds)
{
    // The fallback replaces the parameter itself, so the removal after the wait names the same
    // material that was pushed, whatever lastChanceMaterial holds by then.
    if (!Exists(material))
        material = lastChanceMaterial;
    // This request is what protects the player during the flash. StartHitInvulnerability relies on
    // it, so protection and flash last equally long.
    PushActionRequest(kHitFlashReason);
    if (Exists(material))
        PushPriorityMaterial(material, 0.0f);
    co_yield ScreenTimeUtil::WaitConsoleSeconds(seconds);
    RemoveRequest(kHitFlashReason);
    if (Exists(material))
        RemovePriorityMaterial(material);
}

void PlayerCharacter::AddTimedSpeedModifier(float factor, float seconds)
{
    StartCoroutine(RunTimedSpeedModifier(factor, seconds));
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::RunTimedSpeedModifier(float factor, float seconds)
{
    // One effect serves all running modifiers: a second modifier that starts while the first still
    // runs finds it in place and only adds its factor.
    if (!Exists(speedEffect) && Exists(speedEffectPrefab) && Exists(bodyTransform))
    {
        speedEffect = static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(
            speedEffectPrefab, bodyTransform->get_position(), bodyTransform->get_rotation()));
        speedEffect->get_transform()->set_parent(bodyTransform);
        if (SpeedEffectOffset* offset = speedEffect->GetComponent<SpeedEffectOffset>())
            offset->SetOffset(reversalEffectOffset);
    }
    // RemoveSpeedFactor takes the effect away with the last factor.
    AddSpeedFactor(factor);
    co_yield NuvraEngine::WaitForSeconds::New(seconds);
    RemoveSpeedFactor(factor);
}

float PlayerCharacter::GetSpeedModifier()
{
    // Only the first speedFactorCount entries are in use; the array behind them may be longer, so
    // the span must not take its full length.
    return SmallestSpeedFactor(std::span<const float>(speedFactors->GetData(), speedFactorCount));
}

void PlayerCharacter::PushAway(int32_t steps, NuvraEngine::Vector3 from, float speed)
{
    StartCoroutine(RunPushAway(steps, from, speed));
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::RunPushAway(int32_t steps, NuvraEngine::Vector3 from, float speed)
{
    // Tested once, at the start: a push already under way is not stopped by a later death or
    // invulnerability.
    if (isDead || isInvulnerable || !Exists(bodyTransform))
        co_return;
    // Dropping the height keeps the push level, even when its source lies above or below the body.
    NuvraEngine::Vector3 away = bodyTransform->get_position() - from;
    away.y = 0.0f;
    // Pushed from the body's own point: no direction to go.
    if (away.get_sqrMagnitude() < 1e-10f)
        co_return;
    const NuvraEngine::Vector3 direction = away.get_normalized();
    const int32_t mask = (1 << GameUtil::get_Layer5()) | (1 << GameUtil::get_Layer6()) | (1 << GameUtil::get_Layer9());
    const float radius = Exists(controller) ? controller->get_radius() : 0.5f;
    for (int32_t i = 0; i < steps; ++i)
    {
        // The speed is per second: with 10 and a fixed step of 0.02 each pass moves 0.2, so 5
        // steps push the body 1 unit.
        const float step = speed * NuvraEngine::Time::get_fixedDeltaTime();
        NuvraEngine::RaycastHit hit;
        // The cast looks ahead just as far as this step moves, and comes before the move, so an
        // obstacle ends the push with the body still in front of it.
        if (NuvraEngine::Physics::SphereCast(bodyTransform->get_position(), radius, direction, hit, step, mask))
            co_return;
        bodyTransform->set_position(bodyTransform->get_position() + direction * step);
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForFixedUpdate>();
    }
}

void PlayerCharacter::StartLastChanceCountdown(float seconds)
{
    StartCoroutine(RunLastChanceCountdown(seconds));
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::RunLastChanceCountdown(float seconds)
{
    float elapsed = 0.0f;
    // Starting at the rounded-up total keeps the first number silent. With 3 seconds the first
    // frame shows 3 without a tick, and ticks follow for 2 and 1.
    int32_t last = static_cast<int32_t>(std::ceil(seconds));
    // Health above zero also ends the loop, so a heal during the last chance is noticed when the
    // coroutine next resumes.
    while (elapsed < seconds && health <= 0)
    {
        elapsed += NuvraEngine::Time::get_deltaTime();
        // The frame the time runs out decides at once: the label never
        // shows 0 nor ticks for it.
        if (elapsed >= seconds)
            break;
        const int32_t shown = static_cast<int32_t>(std::ceil(seconds - elapsed));
        if (shown != last)
            GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(PlayerSounds::kCountdownTick));
        char text[16];
        std::snprintf(text, sizeof text, "%d", shown);
        GetUiServices().SetLastChanceLabel(Nuvra::Vorpex::NewString(text));
        last = shown;
        co_yield nullptr;
    }
    if (health <= 0)
    {
        // DieNow ends the last chance itself, which makes the next call a no-op. That call matters
        // when DieNow returns early because the player is already dead.
        DieNow();
        EndLastChance();
        co_return;
    }
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(PlayerSounds::kLastChanceSurvived));
    ProgressTracker::AddToStat(Nuvra::Vorpex::NewString(PlayerStatistics::kLastChanceSurvived), 1);
    // ChangeHealth may have ended the last chance in the moment of the heal; the sound and the
    // statistic above are due either way.
    if (lastChanceActive)
        EndLastChance();
}
} // namespace Game

namespace Game
{
void PlayerCharacter::StartAnimStateAfter(int32_t state, bool flag, float seconds)
{
    StartCoroutine(SetAnimStateAfter(state, flag, seconds));
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::SetAnimStateAfter(int32_t state, bool flag, float seconds)
{
    co_yield NuvraEngine::WaitForSeconds::New(seconds);
    SetAnimState(state, flag);
}
} // namespace Game
