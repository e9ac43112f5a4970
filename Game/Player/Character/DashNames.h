#pragma once
// The sounds and statistics of the player's special actions; one place,
// so the sound table, the statistics screens and the tests read the same
// names.

namespace Game::ActionSounds
{
inline constexpr const char* kRefused = "actionRefused";
inline constexpr const char* kPowerBonus = "actionPowerBonus";
inline constexpr const char* kRoomLocked = "actionRoomLocked";
inline constexpr const char* kAimStart = "abilityAimStart";
inline constexpr const char* kAbilityAimLoop = "abilityAimLoop";
inline constexpr const char* kDashAimLoop = "dashAimLoop";
inline constexpr const char* kAimConfirm = "aimConfirm";
inline constexpr const char* kTargetRefused = "targetRefused";
inline constexpr const char* kDashRefused = "dashRefused";
inline constexpr const char* kDashPower = "dashPower";
inline constexpr const char* kDashEnd = "dashEnd";
inline constexpr const char* kMissile = "dashMissile";
inline constexpr const char* kFrenzyStart = "frenzyStart";
inline constexpr const char* kDecoy = "decoyPlaced";
inline constexpr const char* kDecoyGone = "decoyGone";
inline constexpr const char* kDrop = "decoyDrop";
inline constexpr const char* kLeap = "leapStart";
inline constexpr const char* kFall = "leapFall";
inline constexpr const char* kShock = "slamShock";
inline constexpr const char* kScatter = "slamScatter";
} // namespace Game::ActionSounds

namespace Game::ActionNamesText
{
// The panel of the targeting hint, fetched by name.
inline constexpr const char* kTargetingHintPanel = "TargetingHint";
// The engine buttons of the two actions' key bindings.
inline constexpr const char* kPrimaryActionBinding = "PrimaryAction";
inline constexpr const char* kSecondaryActionBinding = "SecondaryAction";
// The decoy's object name and the message that ends it early.
inline constexpr const char* kDecoyObjectName = "Dash Decoy";
inline constexpr const char* kDecoyExpireMessage = "Expire";
// The tag of projectiles a guarding decoy stops.
inline constexpr const char* kProjectileTag = "Projectile";
} // namespace Game::ActionNamesText

namespace Game::ActionStatistics
{
inline constexpr const char* kFreeDashes = "freeDashes";
inline constexpr const char* kFreeAbilities = "freeAbilities";
inline constexpr const char* kPaidRooms = "roomsWithPaidActions";
inline constexpr const char* kPowerBonusUsed = "powerBonusActions";
inline constexpr const char* kCombatRoomActions = "combatRoomActions";
inline constexpr const char* kRoomLockedTaps = "roomLockedTaps";
inline constexpr const char* kDashes = "dashes";
inline constexpr const char* kSlamKills = "slamKills";
inline constexpr const char* kDecoyBurstKills = "decoyBurstKills";
} // namespace Game::ActionStatistics
