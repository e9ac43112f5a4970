/*
 * Gives enemies that touch a bomb's leftover cloud a periodic hit, or takes that hit away again.
 * Setup must run first: it stores one ready-made hit record and the two durations that the other
 * methods read. Update then counts the cloud's life, while OnTriggerEnter passes the same record
 * to the enemies that enter.
 */
#include "Game/UI/World/LingeringCloud.h"

#include "Game/Combat/Area/AreaHits.h"
#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/Skills/SkillDamage.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;
using NuvraEngine::Object;

namespace
{
constexpr float kCloudInterval = 0.1f;
}

void LingeringCloud::Setup(float cloudDamage, bool firstFlag, bool secondFlag, float duration, float life)
{
    PlayerCharacter* player = RunPlayer();
    // Scaling happens once, here, so later changes to the player's damage do not reach a cloud
    // already placed. Without a live player the raw damage is used.
    const float scaled = Obj<PlayerCharacter>(player) ? player->ScaleOutgoingDamage(cloudDamage) : cloudDamage;
    hit = HitData::Make(false, false, firstFlag, secondFlag, nullptr, nullptr, true, scaled,
                        NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    effectDuration = duration;
    lifetime = life;
}

void LingeringCloud::Update()
{
    if (expired)
        return;
    // The player's time factor stretches the life: at a factor of 0.5, a lifetime of 4 lasts 8
    // seconds of frame time.
    timer += NuvraEngine::Time::get_deltaTime() * PlayerTimeFactor();
    if (timer > lifetime)
        Expire();
}

void LingeringCloud::Expire()
{
    // The flag closes the cloud at once, so an Update or trigger call that still arrives before
    // the object is gone does nothing.
    expired = true;
    Object::Destroy(get_gameObject());
}

void LingeringCloud::OnTriggerEnter(NuvraEngine::Collider* other)
{
    // Solid colliders are ignored. An enemy tagged on both a solid and a trigger collider would
    // otherwise enter twice, and the second entry would cancel the first.
    if (expired || !Object::op_Implicit(other) || !other->get_isTrigger() ||
        !other->CompareTag(NewString(Names::kEnemyTag)))
        return;
    auto* enemy = other->get_gameObject()->GetComponent<EnemyCharacter>();
    if (!Obj<EnemyCharacter>(enemy))
        return;
    // Walking through a cloud twice ends its effect instead of stacking it.
    System::String* name = NewString(kEffectName);
    // The name is the same for all clouds, so entering a second cloud also ends the effect that
    // the first one gave.
    if (enemy->FindTimedEffect(name) != nullptr)
    {
        enemy->EndTimedEffect(name);
        return;
    }
    enemy->RegisterHitEffect(PeriodicHitEffect::New(name, hit, kCloudInterval, effectDuration), false, false);
    GameAudioManager::PlaySound(NewString(kHitSound));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LingeringCloud, "Game", "LingeringCloud", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(lifetime, kFieldPublic)
    VORPEX_FIELD(hit, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(effectDuration, kFieldPublic)
    VORPEX_FIELD(timer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cloudValue, kFieldPublic)
    VORPEX_FIELD(expired, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Setup)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Expire)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(get_CloudValue)
    VORPEX_METHOD(set_CloudValue)
VORPEX_END_CLASS()
