/*
 * Registers the data classes that hold the tuning of the player's bolt and thrown weapon. They
 * carry fields only: PlayerBoltProjectile::Launch reads BoltWeaponRecord, and its EnableStun and
 * EnableExplosion read the two bolt upgrades. A field added to one of these classes in the header
 * needs its own VORPEX_FIELD line here to be registered like the others.
 */
#include "Game/Combat/Projectiles/PlayerWeaponRecords.h"

#include "Game/Combat/PushbackSettings.h"
#include "Game/Presentation/SoundEvent.h"

#include "ScriptingAPI/Core/GameObject.h"

// The bolt's damage and bonuses are floats, which ScaledPlayerDamage scales and rounds to
// integers; the thrown weapon's damage and explosionDamage are int32_t from the start. The stun
// upgrade's sound may stay null, since PlayerBoltProjectile::ApplyHit tests it before playing; the
// explosion upgrade's sound goes into the bolt's hitSound instead.
VORPEX_BEGIN_CLASS(Game::BoltWeaponRecord, "Game", "BoltWeaponRecord", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(damage, kFieldPublic)
    VORPEX_FIELD(speed, kFieldPublic)
    VORPEX_FIELD(turnRate, kFieldPublic)
    VORPEX_FIELD(hitFlag1, kFieldPublic)
    VORPEX_FIELD(hitFlag2, kFieldPublic)
    VORPEX_FIELD(hitFlag3, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::BoltStunUpgrade, "Game", "BoltStunUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(bonusDamage, kFieldPublic)
    VORPEX_FIELD(stunDuration, kFieldPublic)
    VORPEX_FIELD(sound, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::BoltExplosionUpgrade, "Game", "BoltExplosionUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(bonusDamage, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(sound, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ThrownWeaponRecord, "Game", "ThrownWeaponRecord", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(damage, kFieldPublic)
    VORPEX_FIELD(hitFlag1, kFieldPublic)
    VORPEX_FIELD(hitFlag2, kFieldPublic)
    VORPEX_FIELD(hitFlag3, kFieldPublic)
    VORPEX_FIELD(range, kFieldPublic)
    VORPEX_FIELD(speed, kFieldPublic)
    VORPEX_FIELD(impactEffect, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ThrownExplosionUpgrade, "Game", "ThrownExplosionUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(hitFlag1, kFieldPublic)
    VORPEX_FIELD(hitFlag2, kFieldPublic)
    VORPEX_FIELD(hitFlag3, kFieldPublic)
    VORPEX_FIELD(pushback, kFieldPublic)
    VORPEX_FIELD(explosionDamage, kFieldPublic)
    VORPEX_FIELD(explosionRadius, kFieldPublic)
    VORPEX_FIELD(impactEffect, kFieldPublic)
    VORPEX_FIELD(weapon, kFieldPublic)
VORPEX_END_CLASS()
