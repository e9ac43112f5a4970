/*
 * Keeps a level for each character's track, raises it, and hands the matching LevelEntry to the
 * player. LevelUp is the central path: it counts the level, optionally reports and saves it, then
 * applies the reward if the live player's characterIndex is that track. RestoreSavedLevels replays
 * saved levels through LevelUp, while UnlockTrack writes the level directly. Awake must run first,
 * because it sizes the level lists and builds the track list the lookups use. The same index
 * selects a track, its level, its maximum and its character.
 */
#include "Game/World/TrackLevelManager.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/UI/Manager/UiManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

void LogError(const std::string& text) { NuvraEngine::Debug::LogError(NewString(text.c_str())); }

// Gives -1 when there is no state. That is not kNoRewardStateKind, so UnlockTrack still applies
// rewards in that case.
int32_t CurrentStateKind()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = Obj<GameFlowController>(flow) ? flow->get_CurrentState() : nullptr;
    return state != nullptr ? state->kind : -1;
}

// The entry of a level (1-based) of a track; null, with an error, when the
// track holds fewer entries than levels.
LevelEntry* EntryOf(TrackLevelManager::EntryList* track, int32_t trackIndex, int32_t level)
{
    // Levels count from 1 and entries from 0, so level 3 reads entry 2. The bounds are tested
    // before the list is indexed.
    if (track != nullptr && level >= 1 && level <= track->GetCount() && (*track)[level - 1] != nullptr)
        return (*track)[level - 1];
    LogError("Level track " + std::to_string(trackIndex) + " has no reward for level " + std::to_string(level));
    return nullptr;
}
} // namespace

TrackLevelManager* TrackLevelManager::Instance = nullptr;

void TrackLevelManager::RefreshLevels() { GetWorldServices().RefreshTrackLevels(); }

// The default services return false without writing the four output arguments, so check the result
// before reading them.
bool TrackLevelManager::GetTrackEntry(int32_t character, int32_t index, int32_t& kind, System::String*& payload,
                                      bool& named, int32_t& value)
{
    return GetWorldServices().GetTrackEntry(character, index, kind, payload, named, value);
}

void TrackLevelManager::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    levels = New<System::Collections::Generic::List<int32_t>>();
    unlocked = New<System::Collections::Generic::List<bool>>();
    tracks = New<TrackList>();
    track0 = New<EntryList>();
    track1 = New<EntryList>();
    track2 = New<EntryList>();
    track3 = New<EntryList>();
}

// Tests the stored pointer through Obj, so callers get null instead of an instance that fails the
// test.
TrackLevelManager* TrackLevelManager::get_Instance() { return Obj<TrackLevelManager>(Instance) ? Instance : nullptr; }

void TrackLevelManager::Awake()
{
    // A duplicate leaves before it touches Instance or its own lists. If the stored instance is no
    // longer live, this one takes its place.
    if (get_Instance() != nullptr && Instance != this)
    {
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    Instance = this;
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    trackCount = CharacterKindUtil::GetLastIndex();
    for (int32_t t = 0; t < trackCount; ++t)
    {
        // The lists are topped up and never cleared, so an entry that is already there keeps its
        // value.
        if (levels->GetCount() <= t)
            levels->Add(0);
        if (unlocked->GetCount() <= t)
            unlocked->Add(false);
    }
    BuildTrackList();
}

void TrackLevelManager::OnDestroy()
{
    // A duplicate being destroyed must not clear the slot that the first manager holds.
    if (Instance == this)
        Instance = nullptr;
}

// The order sets the track index, so track0 has to come first. The list holds the pointers as they
// are at this moment; giving a track field another list later needs a new call.
void TrackLevelManager::BuildTrackList()
{
    tracks = New<TrackList>();
    tracks->Add(track0);
    tracks->Add(track1);
    tracks->Add(track2);
    tracks->Add(track3);
}

TrackLevelManager::EntryList* TrackLevelManager::GetTrack(int32_t track)
{
    return tracks != nullptr && track >= 0 && track < tracks->GetCount() ? (*tracks)[track] : nullptr;
}

// Falls back to 0, so without a registry GetCurrentLevel reads the first track.
int32_t TrackLevelManager::GetCurrentCharacterIndex()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return Obj<EntityRegistry>(registry) ? registry->get_SelectedCharacter() : 0;
}

int32_t TrackLevelManager::GetLevel(int32_t track)
{
    return track >= 0 && track < levels->GetCount() ? (*levels)[track] : 0;
}

int32_t TrackLevelManager::GetCurrentLevel() { return GetLevel(GetCurrentCharacterIndex()); }

PlayerCharacter* TrackLevelManager::LivePlayer()
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    return Obj<PlayerCharacter>(player) ? player : nullptr;
}

// The index is the level minus one: level 3 of track 1 is saved as "track1_level2_bought".
// Changing the format would orphan levels already saved.
System::String* TrackLevelManager::SaveKey(int32_t track, int32_t levelIndex)
{
    const std::string key = std::string(kSaveKeyPrefix) + std::to_string(track) + kSaveKeySeparator +
                            std::to_string(levelIndex) + kSaveKeySuffix;
    return NewString(key.c_str());
}

// Returns true when the level was raised, even if no reward was configured or the player is
// another character. The track is checked against the level list and the four maximums before
// either is indexed.
bool TrackLevelManager::LevelUp(int32_t t, bool record)
{
    // A track outside the lists has no level to raise.
    if (t < 0 || t >= levels->GetCount() || t >= kTrackSlots)
    {
        LogError("Level track " + std::to_string(t) + " does not exist");
        return false;
    }
    if ((*levels)[t] >= kMaxLevels[t])
        return false;
    const int32_t level = ++(*levels)[t];
    // A level configured without a reward keeps the level and gives nothing.
    LevelEntry* entry = EntryOf(GetTrack(t), t, level);
    if (record)
    {
        if (entry != nullptr)
        {
            if (AnalyticsReporter* reporter = AnalyticsReporter::get_Instance())
            {
                ReportedTrackEntry reported;
                reported.kind = entry->kind;
                reported.value = entry->amount;
                reported.heldName = Nuvra::Vorpex::StringToUtf8(entry->GetPayloadName()).c_str();
                reporter->ReportTrackLevelUp(level, reported, t);
            }
        }
        // Saved even without an entry, because RestoreSavedLevels stops at the first missing key
        // and a gap would hide the later levels.
        SaveStore::SetIntChecked(SaveKey(t, level - 1), 1, false);
    }
    PlayerCharacter* player = LivePlayer();
    if (entry != nullptr && player != nullptr && player->characterIndex == t)
        entry->Apply(player);
    return true;
}

// Sets the level to 10 directly, with no save key or analytics report. The flag and level are
// written before the state and player checks, so they hold even when no rewards are applied.
void TrackLevelManager::UnlockTrack(System::String* characterKindName)
{
    const int32_t t = CharacterKindUtil::Parse(characterKindName);
    if (t < 0 || t >= levels->GetCount() || t >= unlocked->GetCount())
        return;
    (*unlocked)[t] = true;
    (*levels)[t] = kUnlockedLevel;
    if (CurrentStateKind() == kNoRewardStateKind)
        return;
    PlayerCharacter* player = LivePlayer();
    if (player == nullptr || player->characterIndex != t)
        return;
    // The refresh comes before the loop, so the rewards are added after it.
    player->RefreshProgression();
    EntryList* track = GetTrack(t);
    for (int32_t i = 0; track != nullptr && i < track->GetCount(); ++i)
        if (LevelEntry* entry = (*track)[i])
            entry->Apply(player);
}

// Clears the levels in memory only; the save keys stay, so a later RestoreSavedLevels raises them
// again. The player is refreshed last, when the levels are already 0.
void TrackLevelManager::ResetAll()
{
    for (int32_t t = 0; t < trackCount && t < levels->GetCount(); ++t)
        (*levels)[t] = 0;
    UiManager* ui = UiManager::get_Instance();
    if (Obj<UiManager>(ui))
    {
        ui->ClearAcquiredNotices();
        ui->RaiseNoticesReset();
    }
    if (PlayerCharacter* player = LivePlayer())
        player->RefreshProgression();
}

void TrackLevelManager::RestoreSavedLevels()
{
    for (int32_t t = 0; t < trackCount && t < levels->GetCount() && t < kTrackSlots; ++t)
    {
        // The current level is also the index of the next key. With keys 0 and 1 saved, a track
        // goes from 0 to 2 and stops at the missing key 2. LevelUp still applies rewards here;
        // record is false just to skip the report and the save.
        while ((*levels)[t] < kMaxLevels[t] && SaveStore::GetInt(SaveKey(t, (*levels)[t]), 0, false) == 1)
        {
            // A refused raise leaves the level unchanged, so without this break the same key would
            // be read forever.
            if (!LevelUp(t, false))
                break;
        }
    }
}
} // namespace Game

// The levels, unlock flags, track list and count are not serialized, which is why Awake sets them
// up; the four track lists are the configured data.
VORPEX_BEGIN_CLASS(Game::TrackLevelManager, "Game", "TrackLevelManager", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(levels, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(unlocked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(tracks, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(track0, kFieldPublic)
    VORPEX_FIELD(track1, kFieldPublic)
    VORPEX_FIELD(track2, kFieldPublic)
    VORPEX_FIELD(track3, kFieldPublic)
    VORPEX_FIELD(trackCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(GetTrack)
    VORPEX_METHOD(GetCurrentLevel)
    VORPEX_METHOD(LevelUp)
    VORPEX_METHOD(UnlockTrack)
    VORPEX_METHOD(ResetAll)
VORPEX_END_CLASS()
