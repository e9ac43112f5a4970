#pragma once
// The HUD indicators the shot upgrades switch: the four bonus-damage
// indicators (one per character), the attack-boost indicator and the
// last-stand indicator. The HUD's element record does not hold them yet,
// so the null implementation has no HUD; the HUD installs its own.

#include <cstdint>

namespace Game
{
class ShotHudIndicators
{
public:
    virtual ~ShotHudIndicators() = default;
    // Without a HUD the indicator operations change nothing.
    virtual bool HasHud() { return false; }
    virtual void SetBonusIndicator(int32_t, bool) {}
    virtual void SetAttackBoostIndicator(bool) {}
    virtual void SetLastStandIndicator(bool) {}
};
ShotHudIndicators& GetShotHudIndicators();
// Answers the previous one; null restores the null implementation.
ShotHudIndicators* SetShotHudIndicators(ShotHudIndicators* indicators);
} // namespace Game
