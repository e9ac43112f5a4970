#pragma once
// LevelEntry: the reward of one level of a character's level track: a stat
// bonus, extra health, a resource, the activation of one of the player's
// upgrades, or a reward object. Every reward except an object's shows an
// upgrade notice of kind 5.
//
//   entry->Apply(player);   // the track manager's call when the level is raised

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
class Object;
}

namespace System
{
class String;
}

namespace Game
{
class PlayerCharacter;

class LevelEntry : public System::Object
{
    VORPEX_CLASS(LevelEntry, System::Object)
public:
    // The notice kind of a player stat boost.
    static constexpr int32_t kNoticeKind = 5;
    static constexpr const char* kBonusNotice = "trackBonusDamage";
    static constexpr const char* kHealthNotice = "trackBonusHealth";
    static constexpr const char* kResourceNotice = "trackBonusPower";
    // The game state kind in which a health reward also heals.
    static constexpr int32_t kHealingStateKind = 0;

    void ManagedConstructor() override;
    void Apply(PlayerCharacter* player);
    void UnlockUpgrade(PlayerCharacter* player);
    // The text of the reward's payload: the reward object's name for kind
    // 0 (empty without one), else empty.
    System::String* GetPayloadName();

    // Serialized, in this order.
    int32_t displayValue;
    int32_t kind;
    int32_t upgradeType;
    NuvraEngine::Object* rewardObject;
    int32_t amount;
    float amountF;
};
} // namespace Game
