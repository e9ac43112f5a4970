#pragma once
// SecondChanceUpgrade: saves the player from one death, by a last chance of
// `reviveTime` seconds in which a heal brings it back. Used once, then
// again on each new floor when it renews per floor; a resumed run keeps it
// used for the floor it resumed on.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace Game
{
class SecondChanceUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(SecondChanceUpgrade, UpgradeEffect)
public:
    void ManagedConstructor() override;
    void OnAcquired(PlayerCharacter*) override { used = false; }
    bool get_Used() { return used; }
    void set_Used(bool value) { used = value; }
    // A resumed run: used for this floor.
    void SetRestored()
    {
        restored = true;
        used = true;
    }
    void StartFloor();

    int32_t reviveTime;
    int32_t count;
    bool perFloor;
    bool used;
    bool restored;
};
} // namespace Game
