#pragma once
// RangeBlastUpgrade: the area blast of the counted shot. Its hit and
// radius are read by the blast shot, and its own shot is the one the
// counted shot fires when only this is owned.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class AttackCountShotUpgrade;

class RangeBlastUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(RangeBlastUpgrade, PassiveUpgradeEffect)
public:
    // The current player's set's counted shot and range blast, for the
    // blast shots; none without a set.
    static AttackCountShotUpgrade* GetCountedShot();
    static RangeBlastUpgrade* GetRangeBlast();
    // Whether either of the two is owned.
    static bool IsEitherActive();

    bool HitFlagA;
    bool HitFlagB;
    bool HitFlagC;
    System::Object* HitPayload;
    int32_t Damage;
    float Radius;
    NuvraEngine::GameObject* ShotPrefab;
};
} // namespace Game
