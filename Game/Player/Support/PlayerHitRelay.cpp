/*
 * Moves its object to the player's body position every frame and hands incoming damage to that
 * player. Both Update and ForwardDamage rely on the player that Start looked up once in the
 * registry.
 */
#include "Game/Player/Support/PlayerHitRelay.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void PlayerHitRelay::Start()
{
    // Kept so that Update need not fetch the transform each frame.
    ownTransform = get_transform();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    player = registry != nullptr ? registry->GetPlayer() : nullptr;
}

void PlayerHitRelay::Update()
{
    // Without a player (none registered, or destroyed) the relay stays put.
    if (!player || ownTransform == nullptr || player->get_BodyTransform() == nullptr)
        return;
    ownTransform->set_position(player->get_BodyTransform()->get_position());
}

// Damage that arrives while there is no player is dropped silently. Otherwise the amount is passed
// on unchanged, with kSource as its source.
void PlayerHitRelay::ForwardDamage(int32_t damage)
{
    if (!player)
        return;
    player->TakeHit(damage, Nuvra::Vorpex::NewString(kSource), nullptr);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlayerHitRelay, "Game", "PlayerHitRelay", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ownTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(ForwardDamage)
VORPEX_END_CLASS()
