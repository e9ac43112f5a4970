/*
 * Takes resources from the player on each hit. Activation builds a delegate for OnPlayerDamaged
 * and joins it to the player's damage event; a hit then runs Steal for each listed kind and plays
 * one sound. The delegate stays in damagedHandler so that OnEnd can remove the one that activation
 * added.
 */
#include "Game/Progression/Modifiers/ResourceStealModifier.h"

#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/PlayerEvents.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/World/Tuning/RunTuning.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
namespace
{
// The resource kinds a hit takes from, in order.
constexpr int32_t kStolenKinds[] = {0, 2, 3};
} // namespace

System::String* ResourceStealModifier::GetName() { return Nuvra::Vorpex::NewString("ResourceSteal"); }

void ResourceStealModifier::OnActivate()
{
    PlayerCharacter* player = RequirePlayer();
    // The method is found by name with 0 parameters, so it must stay registered below and take no
    // arguments.
    damagedHandler = static_cast<PlayerEvent*>(Nuvra::Vorpex::NewDelegate(
        PlayerEvent::VorpexClass(), this, Nuvra::ScriptingClassFindMethod(VorpexClass(), "OnPlayerDamaged", 0)));
    // Combine returns the joined delegate instead of changing the old one, so the result has to be
    // stored back.
    player->onDamaged = System::Delegate::Combine(player->onDamaged, damagedHandler);
}

void ResourceStealModifier::OnEnd()
{
    PlayerCharacter* player = Player();
    if (player != nullptr && damagedHandler != nullptr)
        player->onDamaged = System::Delegate::Remove(player->onDamaged, damagedHandler);
    // With the field cleared, a second OnEnd has nothing to remove.
    damagedHandler = nullptr;
}

void ResourceStealModifier::OnPlayerDamaged()
{
    for (int32_t kind : kStolenKinds)
        Steal(kind);
    // Played once per hit, even when no kind had anything to take.
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kStealSound));
}

void ResourceStealModifier::Steal(int32_t kind)
{
    int32_t amount = LevelDatabase::GetResourceAmount(kind);
    // Rounds up: 5 held loses 3, and a single one is lost whole. Without stealHalf the full amount
    // goes.
    if (RequireSettings()->stealHalf)
        amount = static_cast<int32_t>(std::ceil(amount * 0.5));
    // Nothing held, nothing taken (and no feedback for it).
    if (amount <= 0)
        return;
    LevelDatabase::AddResource(kind, -amount, true, 0.0f, 0.0f);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ResourceStealModifier, "Game", "ResourceStealModifier", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(damagedHandler, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnPlayerDamaged)
    VORPEX_METHOD(Steal)
VORPEX_END_CLASS()
