#pragma once
// DropSettings: the tuning every drop of a kind shares (one asset that many
// drop prefabs point at), so the throw, the fall, the attraction and the
// flight to the player are tuned in one place.
//
//   drop->Settings->FlySpeed = 12.0f;   // every drop on this asset flies faster

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptableObject.h"

namespace Game
{
class DropSettings : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(DropSettings, NuvraEngine::ScriptableObject)
public:
    // Serialized.
    float ScatterMin;
    float ScatterMax;
    float LiftMin;
    float LiftMax;
    float GravityScale;
    bool AttractEnabled;
    // Below this age a drop can be neither collected nor attracted.
    float MinCollectAge;
    // The age at which a drop still in the air counts as resting; also how
    // long the eased gravity takes.
    float SettleTime;
    // Units per second of the flight to the player.
    float FlySpeed;
    float AttractRadius;
    bool EasedGravity;
};
} // namespace Game
