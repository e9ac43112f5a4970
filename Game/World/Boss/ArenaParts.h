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

#include "ScriptingAPI/Math/Color.h"

#include <cstdint>
#include <string>

namespace Kite
{
class KiteProgressBar;
class KiteSprite;
} // namespace Kite

namespace Game
{
class ArenaSpawner;
class UILabel;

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
    static constexpr const char* kFinaleLine = "The arena fight is over; the finale begins.";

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

// The arena's heads-up display: the device's time of day, the fight's
// running time, a coordinates readout that reveals itself character by
// character while decoding, and the core's health bar with its colours.
class ArenaDisplay : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ArenaDisplay, NuvraEngine::ScriptBehaviour)
public:
    // The core's object in the arena.
    static constexpr const char* kCoreObjectName = "Summoner Core";
    static constexpr const char* kDestroyedSprite = "Badge";
    static constexpr int32_t kReadoutLength = 9;
    static constexpr float kDecodeRate = 3.0f;
    static constexpr float kOffsetX = 453120160.0f;
    static constexpr float kOffsetZ = 733404540.0f;
    static constexpr const char* kPanelName = "Arena Hud";

    // The display of the arena's HUD panel, the panel opened when it is
    // not (null when the game has no such panel).
    static ArenaDisplay* Open();
    // The arena's own display, else the HUD panel's.
    static ArenaDisplay* Find(NuvraEngine::GameObject* arena);

    // The clock's offset from the device clock; the core by its name.
    void Start();
    void Update();
    void UpdateClocks();
    void UpdateCoordinates();
    void UpdateHealthBar();
    // "12°34'56.789"" from a text of at least six characters.
    static System::String* FormatCoordinate(System::String* text);
    static int32_t RandomDigit();
    // The first `digits` characters of the value's text, then random digits
    // up to the readout's length.
    static std::string Readout(float value, int32_t digits);
    // hh:mm:ss of the seconds, hours modulo 12.
    static std::string ClockText(float seconds);
    // hh:mm:ss:cc, the hundredths last.
    static std::string TimerText(float seconds);

    UILabel* fightTimerLabel;
    UILabel* clockLabel;
    UILabel* coordinatesLabel;
    NuvraEngine::GameObject* coordinatesPanel;
    NuvraEngine::GameObject* healthBarRoot;
    Kite::KiteSprite* statusSprite;
    Kite::KiteProgressBar* healthBar;
    NuvraEngine::Component* halfMarker;
    NuvraEngine::Component* quarterMarker;
    NuvraEngine::Color colourAboveHalf;
    NuvraEngine::Color colourAtHalf;
    NuvraEngine::Color colourAtQuarter;
    // The coordinates readout decodes while set.
    bool decodeActive;
    float decodeDuration;
    int32_t digits;
    float clockOffset;
    float fightTime;
    float decodeTime;
    ArenaCore* core;
};
} // namespace Game
