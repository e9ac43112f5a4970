#pragma once
// The save store's fixed texts by role: its file names, its own keys, the
// keys of older releases' index, the settings kept directly in the player
// preferences and the keys a reset keeps.

#include <cstddef>

namespace Game::SaveKeys
{
// Appended to the persistent data path (which has no trailing separator).
inline constexpr const char* kSaveFileName = "/progress.sav";
// Where a file or the data is kept before a path that discards it.
inline constexpr const char* kBackupFileName = "/progress-backup.sav";
// The suspended run's file, and where an unreadable one is moved.
inline constexpr const char* kSnapshotFileName = "/run.snapshot";
inline constexpr const char* kSnapshotBackupFileName = "/run-backup.snapshot";
// The preferences' values a migration takes into the file, in the save's format.
inline constexpr const char* kPreferencesBackupFileName = "/preferences-backup.sav";
// Kept copies are numbered ("progress-backup-2.sav") and never replaced; past
// this many, no further copy is made.
inline constexpr int kMaxKeptCopies = 5;

inline constexpr const char* kVersionKey = "dataVersion";
inline constexpr const char* kLanguageKey = "language";
inline constexpr const char* kDefaultLanguage = "en";

// Older releases kept every value in the player preferences with a JSON
// index of the key names: {"count": n, "key0": ..., "key<n-1>": ...}.
inline constexpr const char* kLegacyIndexKey = "keyIndex";
inline constexpr const char* kLegacyCountKey = "count";
inline constexpr const char* kLegacyKeyPrefix = "key";

// The achievement manager's saved ranks and points, rebuilt by a reset.
inline constexpr const char* kCharacterRecordKey = "characterRecord";
inline constexpr const char* kCharacterRecordEntries[8] = {"rank0",   "rank1",   "points0", "points1",
                                                           "points2", "points3", "spent0",  "spent1"};
// The lifetime statistic a reset sets per character from the objective points.
inline constexpr const char* kObjectivePointsStatistic = "objectivePoints";
inline constexpr int kResetCharacters = 4;

// The achievement manager's ranks and points: one JSON object with
// (prefix + character index) members; reached rewards as bool keys
// (prefix + character-kind name + reward index); the HUD badge's object.
inline constexpr const char* kRankRecordKey = "characterRanks";
inline constexpr const char* kRankPrefix = "rank";
inline constexpr const char* kRankPointsPrefix = "points";
inline constexpr const char* kRewardReachedPrefix = "rewardReached.";
inline constexpr const char* kBadgeKey = "walletBadge";
inline constexpr const char* kBadgeMember = "earned";

inline constexpr const char* kTutorialDoneKey = "tutorialDone";
inline constexpr const char* kSecondTutorialDoneKey = "secondTutorialDone";
// The stored value of the lifetime statistic the game flow's first-run test reads.
inline constexpr const char* kFirstRunsStoredKey = "lifetime.firstRunsDone";
inline constexpr const char* kResetKeptKeys[3] = {kTutorialDoneKey, kSecondTutorialDoneKey, kFirstRunsStoredKey};

// Settings the game keeps in the player preferences; a migration puts them
// back there.
inline constexpr const char* kDirectKeys[33] = {
    "overlayQuality", "overlayFog",      "overlayAuto",      "overlaySecondary", "overlayExtra",
    "overlayChoice",  "musicVolume",     "soundVolume",      "vibration",        "screenShake",
    "aimAssist",      "autoFire",        "damageNumbers",    "showFrameRate",    "controlScheme",
    "stickSize",      "stickOpacity",    "leftHanded",       "brightness",       "resolutionScale",
    "frameRateCap",   "subtitles",       "colourBlindMode",  "cameraZoom",       "touchLayout",
    "inputMapCount",  "inputMap0",       "inputMap1",        "inputMap2",        "inputMap3",
    "inputMap4",      "inputMap5",       "inputMap6",
};

// Log texts.
inline constexpr const char* kReadErrorPrefix = "The save file could not be read: ";
inline constexpr const char* kWriteErrorPrefix = "The save file could not be written: ";
inline constexpr const char* kNewerVersionError = "The saved data was written by a newer version of the game.";
inline constexpr const char* kNewerVersionResetError = "The saved data was reset.";
inline constexpr const char* kJsonErrorFormat = "The saved document \"%s\" could not be read; it is read as absent.";
inline constexpr const char* kNoVersionError = "The save file holds no data version; the store starts fresh.";
inline constexpr const char* kNoFolderError = "there is no persistent data folder";
inline constexpr const char* kNoFreeCopyError = "no further copy is kept beside ";
// Appended to a line that discards or sets aside saved data.
inline constexpr const char* kCopyKeptPrefix = " Nothing is lost: a copy is kept as ";
inline constexpr const char* kNoCopyNote = " No copy could be kept.";
inline constexpr const char* kSnapshotReadErrorPrefix = "The run snapshot could not be read: ";
inline constexpr const char* kSnapshotWriteErrorPrefix = "The run snapshot could not be written: ";
inline constexpr const char* kSnapshotDeleteErrorPrefix = "The run snapshot could not be deleted: ";
inline constexpr const char* kSnapshotDeleteStopped = "The run snapshot's delete was stopped.";
inline constexpr const char* kSnapshotDeleted = "Run snapshot deleted.";
// Set once the opening scene has played for this profile.
inline constexpr const char* kIntroSeenKey = "intro_seen";
} // namespace Game::SaveKeys
