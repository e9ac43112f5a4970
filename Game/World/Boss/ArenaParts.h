#pragma once
// The pieces of the summoner's arena the fight's states switch: the core
// the player must break (dormant and locked, woken and opened by the
// states, facing the player while open; at 0 health it ends the fight:
// the minions go, a reward pickup comes and once it is taken the end
// panel opens), the boss body the exposure refills, the hazard emitters
// with their roaming hazards, and the arena display whose readout the
// exposure starts.
//
//   core->TakeHit(hit);     // from the game's hit message
//   core->LockFor(2.0f);

#include "Game/Combat/HitData.h"
#include "Game/World/Hazards/RoamingHazard.h"

#include "Platform/Vorpex/ManagedEnumerator.h"

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class ArenaSpawner;

class ArenaCore : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ArenaCore, NuvraEngine::ScriptBehaviour)
public:
    // The core's tags: dormant it is no target; awake it is a prop to the
    // player's shots, which send a prop the game's hit message.
    static constexpr const char* kDormantTag = "Untagged";
    static constexpr const char* kAwakeTag = "Prop";
    // Its animator's flags.
    static constexpr const char* kAwakeFlag = "Awake";
    static constexpr const char* kHitFlag = "Hit";
    // The reward: the item pickup kind, the seconds before it comes, the
    // poll while it lies there and the wait before the end panel.
    static constexpr int32_t kRewardItemKind = 4;
    static constexpr float kRewardDelay = 3.0f;
    static constexpr float kRewardPoll = 0.5f;
    static constexpr float kPanelDelay = 3.0f;
    // The progress event the fight's end raises.
    static constexpr int32_t kFightWonEvent = 1;
    static constexpr const char* kDestroyedLine = "The arena core is destroyed; its reward lies where it stood.";
    static constexpr const char* kPanelLine = "The arena fight is over; the end panel opens.";

    // The maximum from the starting health, the spawner among the
    // parent's children, dormant and locked.
    void Start();
    // While active: turned to face the player at once.
    void Update();
    // Awaken: the core's model and object on, its animator's awake flag
    // set, its collider solid and its tag the targets' tag.
    void Expose();
    // Activate: open to hits: the active flag and the active effect on,
    // unlocked.
    void Open();
    void SetVulnerable(bool vulnerable) { isLocked = !vulnerable; }
    // Locked for the seconds; nothing while already locked.
    void LockFor(float seconds);
    void TakeDamage(int32_t amount);
    // The game's hit message. Ignored while locked or dead; otherwise the
    // hit reaction, and the core dies once its health is 0 or less. The
    // hit's damage is not taken off here: what lowers the health is the
    // caller's.
    void TakeHit(HitData hit);
    // The spawned minions go, the reward sequence starts.
    void Die();
    int32_t get_MaxHealth() { return maxHealth; }
    void set_MaxHealth(int32_t value) { maxHealth = value; }
    bool get_IsLocked() { return isLocked; }
    void set_IsLocked(bool value) { isLocked = value; }
    NuvraEngine::GameObject* get_Reward() { return reward; }

    NuvraEngine::GameObject* coreModel;
    NuvraEngine::GameObject* activeEffect;
    ArenaSpawner* spawner;
    // Hits left; 0 or less: the core is destroyed.
    int32_t health;
    bool isActive;
    bool isDead;
    NuvraEngine::GameObject* reward;
    int32_t maxHealth;
    bool isLocked;

private:
    void SetAnimatorFlag(const char* flag, bool value);
    Nuvra::Vorpex::ManagedEnumerator HitReaction();
    Nuvra::Vorpex::ManagedEnumerator Unlock(float seconds);
    Nuvra::Vorpex::ManagedEnumerator RewardSequence();
    Nuvra::Vorpex::ManagedEnumerator AfterReward();
};

class BossBody : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(BossBody, NuvraEngine::ScriptBehaviour)
public:
    void Refill() { value = maxValue; }

    float maxValue;
    float value;
};

class ArenaDisplay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ArenaDisplay, NuvraEngine::ScriptBehaviour)
public:
    // The coordinates readout decodes while set.
    bool decodeActive;
};
} // namespace Game
