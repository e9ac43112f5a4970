#pragma once
// The records the player's bolt and thrown weapon are launched from: the
// weapon's tuning and its upgrades. A record's three hit flags go into a
// shot as heavy = flag 2, big shake = flag 3, knock-back = flag 1.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class PushbackSettings;
class SoundEvent;

class BoltWeaponRecord : public System::Object
{
    VORPEX_CLASS(BoltWeaponRecord, System::Object)
public:
    float damage;
    float speed;
    float turnRate;
    bool hitFlag1;
    bool hitFlag2;
    bool hitFlag3;
};

class BoltStunUpgrade : public System::Object
{
    VORPEX_CLASS(BoltStunUpgrade, System::Object)
public:
    float bonusDamage;
    float stunDuration;
    SoundEvent* sound;
};

class BoltExplosionUpgrade : public System::Object
{
    VORPEX_CLASS(BoltExplosionUpgrade, System::Object)
public:
    float bonusDamage;
    float radius;
    SoundEvent* sound;
};

class ThrownWeaponRecord : public System::Object
{
    VORPEX_CLASS(ThrownWeaponRecord, System::Object)
public:
    int32_t damage;
    bool hitFlag1;
    bool hitFlag2;
    bool hitFlag3;
    float range;
    float speed;
    NuvraEngine::GameObject* impactEffect;
};

// The thrown weapon's explosion upgrade keeps the record of the weapon it
// upgrades.
class ThrownExplosionUpgrade : public System::Object
{
    VORPEX_CLASS(ThrownExplosionUpgrade, System::Object)
public:
    bool hitFlag1;
    bool hitFlag2;
    bool hitFlag3;
    PushbackSettings* pushback;
    int32_t explosionDamage;
    float explosionRadius;
    NuvraEngine::GameObject* impactEffect;
    ThrownWeaponRecord* weapon;
};
} // namespace Game
