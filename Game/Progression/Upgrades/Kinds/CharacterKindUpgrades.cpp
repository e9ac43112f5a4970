/*
 * Picks prefabs by character kind and keeps the ready flag and effect object that the player
 * character sets through the accessors. The attachment class only answers lookups and holds an
 * instance reference; it spawns nothing itself. The ready class drops its flag and effect whenever
 * it is acquired or refreshed. Removal also tells the player to leave the ready state, but only if
 * that state was held.
 */
#include "Game/Progression/Upgrades/Kinds/CharacterKindUpgrades.h"

#include "Game/Progression/Upgrades/Kinds/SpawnedObjects.h"
#include "Game/Progression/Upgrades/Kinds/UpgradePlayerHooks.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
NuvraEngine::GameObject* CharacterAttachmentUpgrade::GetAttachmentForKind(int32_t kind)
{
    // Kind 2 gives attachment2, while a kind outside the table, such as 7, gives attachment0.
    return SpawnedObjects::ForKind(attachment0, attachment1, attachment2, attachment3, kind);
}

NuvraEngine::GameObject* CharacterAttachmentUpgrade::GetExtraForKind(int32_t kind)
{
    return SpawnedObjects::ForKind(extra0, extra1, extra2, extra3, kind);
}

void ReadyEffectUpgrade::ManagedConstructor()
{
    UpgradeEffect::ManagedConstructor();
    readySetting = 0.5f;
}

void ReadyEffectUpgrade::OnAcquired(PlayerCharacter*)
{
    ready = false;
    SpawnedObjects::DestroyIfPresent(effectInstance);
}

void ReadyEffectUpgrade::Refresh(PlayerCharacter*)
{
    // A refresh doesn't carry readiness over: the player has to set the flag and the effect
    // instance again afterwards.
    ready = false;
    SpawnedObjects::DestroyIfPresent(effectInstance);
}

void ReadyEffectUpgrade::OnRemoved(PlayerCharacter* owner)
{
    // The default's refresh clears the flag, so it is read first.
    const bool wasReady = ready;
    UpgradeEffect::OnRemoved(owner);
    // The player hook runs last, when the flag is already false and the effect object has been
    // taken down. An upgrade removed while not ready leaves the player untouched.
    if (wasReady)
        GetUpgradePlayerHooks().ReleaseReadyState(owner, false);
}

NuvraEngine::GameObject* ReadyEffectUpgrade::GetForKind(int32_t kind)
{
    return SpawnedObjects::ForKind(effect0, effect1, effect2, effect3, kind);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CharacterAttachmentUpgrade, "Game", "CharacterAttachmentUpgrade",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(attachment0, kFieldPublic)
    VORPEX_FIELD(attachment1, kFieldPublic)
    VORPEX_FIELD(attachment2, kFieldPublic)
    VORPEX_FIELD(attachment3, kFieldPublic)
    VORPEX_FIELD(extra0, kFieldPublic)
    VORPEX_FIELD(extra1, kFieldPublic)
    VORPEX_FIELD(extra2, kFieldPublic)
    VORPEX_FIELD(extra3, kFieldPublic)
    VORPEX_FIELD(attachmentInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(GetAttachmentForKind)
    VORPEX_METHOD(GetExtraForKind)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ReadyEffectUpgrade, "Game", "ReadyEffectUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(readySetting, kFieldPublic)
    VORPEX_FIELD(effect0, kFieldPublic)
    VORPEX_FIELD(effect1, kFieldPublic)
    VORPEX_FIELD(effect2, kFieldPublic)
    VORPEX_FIELD(effect3, kFieldPublic)
    VORPEX_FIELD(ready, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(readyFlagB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(effectInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(GetForKind)
VORPEX_END_CLASS()
