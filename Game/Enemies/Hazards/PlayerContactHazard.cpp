/*
 * Deals its damage on trigger entry, looking up the amount for the difficulty at that moment, and
 * can count down its own lifetime in Update. The two paths share no state.
 */
#include "Game/Enemies/Hazards/PlayerContactHazard.h"

#include "Game/Enemies/Hazards/PlayerHazardRules.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void PlayerContactHazard::Update()
{
    if (!selfDestruct)
        return;
    // Time counts only while selfDestruct is set, so switching it on later starts from the time
    // gathered so far.
    timer += NuvraEngine::Time::get_deltaTime();
    if (timer >= hazardLifetime)
        NuvraEngine::Object::Destroy(get_gameObject());
}

int32_t PlayerContactHazard::GetDamage() { return PlayerHazardRules::DamageOrOne(damageByDifficulty); }

// There is no stay handler: a player who remains inside must leave and enter again to be hit
// again.
void PlayerContactHazard::OnTriggerEnter(NuvraEngine::Collider* other)
{
    // Hurt runs only for the player, and a hit the player does not take stays silent.
    if (PlayerHazardRules::IsPlayer(other) &&
        PlayerHazardRules::Hurt(GetDamage(), Nuvra::Vorpex::NewString(kDamageSource), nullptr))
        SoundFacade::Play(hitSound, false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlayerContactHazard, "Game", "PlayerContactHazard", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(selfDestruct, kFieldPublic)
    VORPEX_FIELD(hazardLifetime, kFieldPublic)
    VORPEX_FIELD(damageByDifficulty, kFieldPublic)
    VORPEX_FIELD(hitSound, kFieldPublic)
    VORPEX_FIELD(timer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(GetDamage)
VORPEX_END_CLASS()
