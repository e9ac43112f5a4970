#pragma once
// The upgrades whose objects differ by character kind and that the player
// character places itself: an attachment spawned when the player sets
// itself up, and an effect shown while the player's ready state holds.
// Their tables read kinds 0..3; any other kind reads the first entry.
//
//   GameObject* prefab = attachment->GetAttachmentForKind(player->characterIndex);

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class CharacterAttachmentUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(CharacterAttachmentUpgrade, UpgradeEffect)
public:
    NuvraEngine::GameObject* GetAttachmentForKind(int32_t kind);
    NuvraEngine::GameObject* GetExtraForKind(int32_t kind);
    NuvraEngine::GameObject* get_Instance() { return attachmentInstance; }
    void set_Instance(NuvraEngine::GameObject* value) { attachmentInstance = value; }

    NuvraEngine::GameObject* attachment0;
    NuvraEngine::GameObject* attachment1;
    NuvraEngine::GameObject* attachment2;
    NuvraEngine::GameObject* attachment3;
    NuvraEngine::GameObject* extra0;
    NuvraEngine::GameObject* extra1;
    NuvraEngine::GameObject* extra2;
    NuvraEngine::GameObject* extra3;
    NuvraEngine::GameObject* attachmentInstance;
};

class ReadyEffectUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(ReadyEffectUpgrade, UpgradeEffect)
public:
    void ManagedConstructor() override;
    // Not ready, and no effect object left.
    void OnAcquired(PlayerCharacter* owner) override;
    void Refresh(PlayerCharacter* owner) override;
    void OnRemoved(PlayerCharacter* owner) override;
    NuvraEngine::GameObject* GetForKind(int32_t kind);
    bool get_Ready() { return ready; }
    void set_Ready(bool value) { ready = value; }
    NuvraEngine::GameObject* get_Instance() { return effectInstance; }
    void set_Instance(NuvraEngine::GameObject* value) { effectInstance = value; }

    float readySetting;
    NuvraEngine::GameObject* effect0;
    NuvraEngine::GameObject* effect1;
    NuvraEngine::GameObject* effect2;
    NuvraEngine::GameObject* effect3;
    bool ready;
    bool readyFlagB;
    NuvraEngine::GameObject* effectInstance;
};
} // namespace Game
