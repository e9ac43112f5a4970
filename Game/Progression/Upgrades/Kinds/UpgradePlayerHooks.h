#pragma once
// What the spawning upgrades ask of the player character that the player
// does not offer yet: showing its form attachments and releasing its ready
// state. Each does nothing until the player (or a test's fake) installs
// itself.

namespace Game
{
class PlayerCharacter;

class UpgradePlayerHooks
{
public:
    virtual ~UpgradePlayerHooks() = default;
    // The form's attachment objects shown or hidden.
    virtual void SetAttachmentsShown(PlayerCharacter*, bool) {}
    // The ready state given up (the ready effect upgrade went).
    virtual void ReleaseReadyState(PlayerCharacter*, bool) {}
};
UpgradePlayerHooks& GetUpgradePlayerHooks();
UpgradePlayerHooks* SetUpgradePlayerHooks(UpgradePlayerHooks* hooks);
} // namespace Game
