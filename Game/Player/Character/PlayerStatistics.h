#pragma once
// The statistic identifiers, sound names and save key the player's health
// writes; one place, so the statistics screens and the tests read the same
// names.

namespace Game::PlayerStatistics
{
inline constexpr const char* kHealed = "healthHealed";
inline constexpr const char* kCurrentHealth = "currentHealth";
inline constexpr const char* kFullHealth = "fullHealth";
inline constexpr const char* kDamageTaken = "damageTaken";
// Followed by the hit's source text.
inline constexpr const char* kHitsByPrefix = "hitsBy";
inline constexpr const char* kKilledByPrefix = "killedBy";
inline constexpr const char* kLastChanceSurvived = "lastChanceSurvived";
// Countdowns started under id 0 (the marks enemies put on the player).
inline constexpr const char* kMarkedCountdowns = "markedCountdowns";
inline constexpr const char* kTokensSpent = "tokensSpent";
// Followed by the level number, 1 to 6.
inline constexpr const char* kTokensSpentLevelPrefix = "tokensSpentLevel";
// Hits from this source count in no per-source statistic.
inline constexpr const char* kUncountedSource = "Untracked";
// The streaks a hit breaks.
inline constexpr const char* kHitStreaks[5] = {"streakNoHitRooms", "streakNoHitKills", "streakNoHitTime",
                                               "streakNoHitFloors", "streakNoHitShots"};
// The stored health of a run that goes on in the next room.
inline constexpr const char* kStoredHealthKey = "playerStoredHealth";
} // namespace Game::PlayerStatistics

namespace Game::PlayerSounds
{
inline constexpr const char* kHurt = "playerHurt";
inline constexpr const char* kHurtAlternate = "playerHurtAlternate";
inline constexpr const char* kLastChanceStart = "lastChanceStart";
inline constexpr const char* kCountdownTick = "lastChanceTick";
inline constexpr const char* kLastChanceSurvived = "lastChanceSurvived";
} // namespace Game::PlayerSounds
