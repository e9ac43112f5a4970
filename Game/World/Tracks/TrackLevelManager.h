#pragma once
// TrackLevelManager: the level track of every playable character kind. It
// holds each track's current level, raises levels (reported to analytics
// and saved), and gives a level's reward to the player when the player is
// of that kind. One manager per process: it survives scene loads, and a
// second one destroys itself on wake.
//
//   TrackLevelManager* tracks = TrackLevelManager::get_Instance();
//   if (tracks != nullptr && tracks->LevelUp(kind, true)) { /* level bought */ }
//
// The game core reaches it through the two statics below, which go through
// the world services (a test counts the refreshes there).

#include "Game/World/Tracks/LevelEntry.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class PlayerCharacter;

class TrackLevelManager : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TrackLevelManager, NuvraEngine::ScriptBehaviour)
public:
    using EntryList = System::Collections::Generic::List<LevelEntry*>;
    using TrackList = System::Collections::Generic::List<EntryList*>;

    static constexpr int32_t kTrackSlots = 4;
    // The highest level of each track.
    static constexpr int32_t kMaxLevels[kTrackSlots] = {12, 12, 12, 12};
    // An unlocked track stands at this level whatever its maximum.
    static constexpr int32_t kUnlockedLevel = 10;
    // The game state kind that keeps an unlock from applying its rewards.
    static constexpr int32_t kNoRewardStateKind = 4;
    // The save key of a bought level: prefix, track, separator, level - 1,
    // suffix.
    static constexpr const char* kSaveKeyPrefix = "track";
    static constexpr const char* kSaveKeySeparator = "_level";
    static constexpr const char* kSaveKeySuffix = "_bought";

    // The game core's calls, through the world services.
    static void RefreshLevels();
    static bool GetTrackEntry(int32_t character, int32_t index, int32_t& kind, System::String*& payload, bool& named,
                              int32_t& value);

    void ManagedConstructor() override;
    void Awake();
    void OnDestroy();

    static TrackLevelManager* get_Instance();
    // The entries of a track; null for a track outside the lists.
    EntryList* GetTrack(int32_t track);
    // The level of the selected character's track (0 outside the lists).
    int32_t GetCurrentLevel();
    static int32_t GetCurrentCharacterIndex();
    int32_t GetLevel(int32_t track);
    bool LevelUp(int32_t track, bool record);
    void UnlockTrack(System::String* characterKindName);
    void ResetAll();
    // Raises every track to the levels the save store holds as bought,
    // without reporting or saving them again; levels already counted are
    // left, so a second refresh gives nothing twice.
    void RestoreSavedLevels();
    void BuildTrackList();
    static System::String* SaveKey(int32_t track, int32_t levelIndex);

    // Serialized, in this order.
    System::Collections::Generic::List<int32_t>* levels;
    System::Collections::Generic::List<bool>* unlocked;
    TrackList* tracks;
    EntryList* track0;
    EntryList* track1;
    EntryList* track2;
    EntryList* track3;
    int32_t trackCount;

    static TrackLevelManager* Instance;

private:
    PlayerCharacter* LivePlayer();
};
} // namespace Game
