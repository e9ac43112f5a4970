/*
 * Runs the game's sound from one object that outlives scene changes: Awake claims the singleton
 * and fills in missing tables, Start initialises the helpers, and Update ticks them in a fixed
 * order. Music requests end in musicTable->currentTrack, the shared record that the stop, pause,
 * resume and focus code reads; RefreshMusic chooses a track from the flow state and the current
 * room. The cut-scene sound has a similar record of its own. SoundPlayback does the playing, while
 * this class talks to event instances directly for parameters and playback state. Sounds can also
 * be asked for by name, through a map built from the tables' fields.
 */
#include "Game/Presentation/GameAudioManager.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Presentation/Audio/AudioDebugOptions.h"
#include "Game/Presentation/Audio/EnemyVoices.h"
#include "Game/Presentation/Audio/MusicParameterDriver.h"
#include "Game/Presentation/Audio/SoundPlayback.h"
#include "Game/Presentation/Audio/SoundTables.h"
#include "Game/Presentation/Audio/VolumeControl.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/UiManager.h"
#include "Kits/EventAudio/Integration/KitWrappers.h"
#include "Kits/EventAudio/Integration/RuntimeManager.h"
#include "Kits/EventAudio/Integration/RuntimeUtils.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/MetadataFlags.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/ScriptingField.h"
#include "Platform/Vorpex/ScriptingType.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>

namespace Game
{
using EventAudio::EventInstance;
using EventAudio::RuntimeUtils;
using Nuvra::Vorpex::NewString;

GameAudioManager* GameAudioManager::instance = nullptr;

namespace
{
// A level below this counts as silent when a sound is asked for: at 0.005 a music request stops
// the music instead of starting it. The focus code compares with exactly 0 instead.
constexpr float kLevelThreshold = 0.01f;
constexpr int32_t kPopupTrack = 12;
constexpr int32_t kSpecialTrack = 19;
// Level 1 maps to this track and level 6 to 18, which fills the run between the popup track at 12
// and the special track at 19.
constexpr int32_t kFirstLevelTrack = 13;

// Room kind 0's room parameter by the room's sub-kind.
float RoomParameterFor(int32_t subKind)
{
    // The values do not follow the order of the sub-kinds: 1 gives 3 and 2 gives 2.
    switch (subKind)
    {
    case 0: return 1.0f;
    case 1: return 3.0f;
    case 2: return 2.0f;
    default: return 0.0f;
    }
}

void LogTrackWithoutInstance(SoundEvent* track)
{
    System::String* path = SoundPlayback::EventPathOf(track);
    std::string line = std::string(AudioNames::kTrackWithoutInstanceLine) +
                       (path != nullptr ? Nuvra::Vorpex::StringToUtf8(path).c_str() : "");
    NuvraEngine::Debug::LogError(NewString(line.c_str()));
}

template <class T>
T* MadeIfMissing(T* value)
{
    return value != nullptr ? value : Nuvra::Vorpex::New<T>();
}
} // namespace

void GameAudioManager::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    volumeControl = Nuvra::Vorpex::New<VolumeControl>();
    musicTable = Nuvra::Vorpex::New<MusicTable>();
    cutsceneSoundTable = Nuvra::Vorpex::New<CutsceneSoundTable>();
    worldSoundTable = Nuvra::Vorpex::New<WorldSoundTable>();
    interfaceSoundTable = Nuvra::Vorpex::New<InterfaceSoundTable>();
    roomSoundTable = Nuvra::Vorpex::New<RoomSoundTable>();
    pickupSoundTable = Nuvra::Vorpex::New<PickupSoundTable>();
    sequenceTable = Nuvra::Vorpex::New<SequenceSoundTable>();
    variantTable = Nuvra::Vorpex::New<VariantSoundTable>();
    playerSoundTables = Nuvra::Vorpex::New<PlayerSoundTables>();
    panelSoundTable = Nuvra::Vorpex::New<PanelSoundTable>();
    musicParameterDriver = Nuvra::Vorpex::New<MusicParameterDriver>();
    randomSequence = Nuvra::Vorpex::New<RandomSoundSequence>();
    enemyVoiceTimer = Nuvra::Vorpex::New<EnemyVoiceTimer>();
    debugOptions = Nuvra::Vorpex::New<AudioDebugOptions>();
    parameterSounds = Nuvra::Vorpex::New<SoundList>();
    // Awake does not make this list again if scene data leaves it out, so GetIntroSound tests it
    // for null.
    introSounds = Nuvra::Vorpex::New<SoundList>();
    ambientIntervalRange = NuvraEngine::Vector2(1.5f, 2.0f);
}

void GameAudioManager::Awake()
{
    // Only the first living manager goes on to build tables and the name map; a copy returns
    // before touching either.
    if (NuvraEngine::Obj<GameAudioManager>(instance) && instance != this)
    {
        // A later copy hands its place in the hierarchy to the living one.
        instance->get_transform()->set_parent(get_transform()->get_parent());
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    instance = this;
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    // Scene data may leave a record out; the manager's code reads every one.
    volumeControl = MadeIfMissing(volumeControl);
    musicTable = MadeIfMissing(musicTable);
    cutsceneSoundTable = MadeIfMissing(cutsceneSoundTable);
    worldSoundTable = MadeIfMissing(worldSoundTable);
    interfaceSoundTable = MadeIfMissing(interfaceSoundTable);
    roomSoundTable = MadeIfMissing(roomSoundTable);
    pickupSoundTable = MadeIfMissing(pickupSoundTable);
    sequenceTable = MadeIfMissing(sequenceTable);
    variantTable = MadeIfMissing(variantTable);
    playerSoundTables = MadeIfMissing(playerSoundTables);
    panelSoundTable = MadeIfMissing(panelSoundTable);
    debugOptions = MadeIfMissing(debugOptions);
    musicParameterDriver = MadeIfMissing(musicParameterDriver);
    randomSequence = MadeIfMissing(randomSequence);
    enemyVoiceTimer = MadeIfMissing(enemyVoiceTimer);
    parameterSounds = MadeIfMissing(parameterSounds);
    // OnFocusChanged reads SoundPlayback's shared state, and makes this same call before it does.
    SoundPlayback::EnsureState();
    // Comes after the tables are filled in, because the map is built from the objects they hold at
    // this moment. A table replaced later would not be seen by name lookups.
    BuildNameMap();
}

// Music, cut-scene, room and variant sounds are left out of the map, so a name that exists only in
// those tables is reported as unknown.
void GameAudioManager::BuildNameMap()
{
    namedSounds = Nuvra::Vorpex::New<SoundMap>();
    warnedNames = Nuvra::Vorpex::New<SoundMap>();
    // The named tables in declaration order: the first keeps a name two hold.
    System::Object* const tables[] = {worldSoundTable, interfaceSoundTable, pickupSoundTable,
                                      sequenceTable,   playerSoundTables,   panelSoundTable};
    for (System::Object* table : tables)
        AddTableNames(table, 0);
}

// Walks the table's fields by reflection, from its own class up through the base classes, and
// enters each sound under its bare field name. Nested tables add no prefix, so a sound in a nested
// table competes for its name with the sounds of every other table.
void GameAudioManager::AddTableNames(System::Object* table, int32_t depth)
{
    // Tables nest a level or two; the bound keeps a table that holds itself finite.
    constexpr int32_t kMaxTableDepth = 4;
    // The first call passes depth 0, so depths 0 to 4 are read and a fifth nesting ends here.
    // Empty nested tables also end here.
    if (table == nullptr || depth > kMaxTableDepth)
        return;
    Nuvra::Vorpex::ScriptingClass* const soundClass = SoundEvent::VorpexClass();
    for (const Nuvra::Vorpex::ScriptingClass* type = table->GetScriptingClass(); type != nullptr;
         type = type->m_Parent)
    {
        for (const Nuvra::Vorpex::ScriptingField* field : type->m_Fields)
        {
            // A static field is not stored inside the object, so reading it at an offset from
            // table would hit unrelated memory.
            if (field->IsStatic() || field->m_Type == nullptr || field->m_Type->m_Class == nullptr)
                continue;
            const Nuvra::Vorpex::ScriptingClass* fieldClass = field->m_Type->m_Class;
            // A nested table is a plain serializable record; a list or an array is none.
            if (fieldClass->IsValueType() || fieldClass->IsArray() || fieldClass->m_IsGenericInstance ||
                (fieldClass->m_Flags & Nuvra::Vorpex::kTypeAttributeSerializable) == 0)
                continue;
            // Reads the reference stored at the field's byte offset from the start of the object.
            // This holds only because value types were skipped above; their bytes would not be a
            // pointer.
            System::Object* value = *reinterpret_cast<System::Object**>(reinterpret_cast<char*>(table) + field->m_Offset);
            if (fieldClass->DerivesFrom(soundClass))
            {
                System::String* key = NewString(field->m_Name.c_str());
                // An empty slot is entered too, with a null value. Its name then counts as known,
                // and FindNamedSound returns null for it without an error.
                if (!namedSounds->ContainsKey(key))
                    namedSounds->Add(key, static_cast<SoundEvent*>(value));
            }
            else
            {
                AddTableNames(value, depth + 1);
            }
        }
    }
}

void GameAudioManager::Start()
{
    // The voice timer draws its first interval once enemies live (RestartIfUndrawn).
    if (debugOptions->monitorEnabled)
        debugOptions->InitMonitor();
    // No null checks are needed here or in Update, since Awake has made sure these records exist.
    volumeControl->Init();
    musicParameterDriver->Init();
}

void GameAudioManager::Update()
{
    enemyVoiceTimer->Tick();
    PruneParameterSounds();
    // Passes the stored levels through the setters each frame, so a value written straight into
    // the fields reaches them as well.
    if (volumeControl->liveLevels)
    {
        volumeControl->SetMusicLevel(volumeControl->musicLevel);
        volumeControl->SetSfxLevel(volumeControl->sfxLevel);
    }
    DebugUpdate();
    musicParameterDriver->Tick();
    SoundPlayback::PeriodicCleanup();
}

// --- Music ---------------------------------------------------------------------------------

SoundEvent* GameAudioManager::GetTrack(int32_t index) { return musicTable->GetTrack(index); }

void GameAudioManager::PlayLevelTrack(int32_t level)
{
    // Level 3 gives track 13 + 3 - 1 = 15. A level outside 1 to 6 leaves the current music alone.
    if (level >= 1 && level <= 6)
        PlayMusic(GetTrack(kFirstLevelTrack + level - 1));
}

// Can be called repeatedly for the same situation, because PlayMusic ignores a request for the
// track that is already current and not paused. States, rooms and kinds with no branch of their
// own keep whatever is playing.
void GameAudioManager::RefreshMusic()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!NuvraEngine::Obj<GameFlowController>(flow) || flow->get_CurrentState() == nullptr)
        return;
    const int32_t level = GameFlowController::get_CurrentLevel();
    switch (flow->get_CurrentState()->kind)
    {
    case 0:
        PlayMusicWithParameter(GetTrack(0), NewString(AudioNames::kStateParameter), 0);
        break;
    case 1:
    {
        UiManager* ui = UiManager::get_Instance();
        // The menu music here is the same track 0 as in state 0. Moving between the two states
        // therefore lets the track run on and changes only its state parameter, from 0 to the
        // level.
        if (NuvraEngine::Obj<UiManager>(ui) && ui->get_MenuMusicActive())
            PlayMusicWithParameter(GetTrack(0), NewString(AudioNames::kStateParameter), level);
        else
            PlayLevelTrack(level);
        break;
    }
    case 2:
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        Room* room = NuvraEngine::Obj<EntityRegistry>(registry) ? registry->get_CurrentRoom() : nullptr;
        RoomData* data = NuvraEngine::Obj<Room>(room) ? room->get_Data() : nullptr;
        // Without room data there is nothing to choose by, so the current music goes on.
        if (data == nullptr)
            break;
        if (data->Category == 0)
        {
            // The special flags matter only in rooms of category 0. There the silent flag is
            // looked at only while special music is active, and it stops all tracks instead of
            // choosing one.
            if (!specialMusicActive)
                PlayLevelTrack(level);
            else if (specialMusicSilent)
                StopAllTracks();
            else
                PlayMusic(GetTrack(kSpecialTrack));
            break;
        }
        switch (data->Kind)
        {
        case 0:
            if (data->KindFlag)
                PlayMusic(GetTrack(4));
            else
            {
                // The parameter is passed as an integer, which loses nothing because
                // RoomParameterFor returns whole numbers.
                PlayMusicWithParameter(GetTrack(2), NewString(AudioNames::kRoomParameter),
                                       static_cast<int32_t>(RoomParameterFor(data->KindVariant)));
            }
            break;
        case 1:
        case 2: PlayMusic(GetTrack(7)); break;
        case 6: PlayMusic(GetTrack(5)); break;
        case 7:
        case 14: PlayMusic(GetTrack(4)); break;
        case 15: break;
        default:
            // The kinds that get here and pass the test are 3 to 5, 8 to 13 and 16. Kind 15 and
            // numbers outside 0 to 16 change nothing.
            if (data->Kind >= 0 && data->Kind <= 16)
                PlayMusic(GetTrack(3));
            break;
        }
        break;
    }
    case 4: PlayMusic(GetTrack(1)); break;
    default: break;
    }
}

void GameAudioManager::PlayMusic(SoundEvent* track)
{
    if (volumeControl->GetMusicLevel() < kLevelThreshold)
    {
        // This clears the current track as well, so a later ResumeMusic chooses afresh through
        // RefreshMusic instead of resuming a stopped sound.
        StopMusic(musicTable->currentTrack);
        return;
    }
    SoundEvent* current = musicTable->currentTrack;
    const bool currentHasInstance = current != nullptr && current->instance != nullptr;
    const bool currentPaused = SoundPlayback::IsPaused(current);
    // Keeps a repeated request from restarting the music. A paused current track does not stop
    // here: it goes on to be played again.
    if (track == current && !currentPaused)
        return;
    // A paused track is not stopped, it only loses its place as the current one. StopAllTracks
    // reaches such tracks because it goes through the whole table.
    if (currentHasInstance && !currentPaused)
        StopMusic(current);
    // Must follow StopMusic, which sets currentTrack to null.
    musicTable->currentTrack = track;
    SoundPlayback::Play(track, true);
    if (track != nullptr && track->usesGlobalParameter)
    {
        // A track that starts now has missed earlier changes of the global value, so the present
        // value is handed to its instance here.
        EventInstance* trackInstance = SoundPlayback::UsableInstance(track);
        if (trackInstance == nullptr)
            LogTrackWithoutInstance(track);
        else
            RuntimeUtils::CheckResult(trackInstance->setParameterValue(
                NewString(AudioNames::kMainParameter), static_cast<float>(SoundPlayback::globalValue)));
    }
}

void GameAudioManager::PlayMusicWithParameter(SoundEvent* track, System::String* parameterName, int32_t value)
{
    // PlayMusic makes the same test but does not report the outcome. Without this one, a silent
    // level would lead on to the missing-instance error below.
    if (volumeControl->GetMusicLevel() < kLevelThreshold)
    {
        StopMusic(musicTable->currentTrack);
        return;
    }
    PlayMusic(track);
    // Reached even when PlayMusic returned early because the track was already playing. That is
    // how the same track gets a new parameter value without starting over.
    EventInstance* trackInstance = SoundPlayback::UsableInstance(track);
    if (trackInstance == nullptr)
    {
        // An empty track slot is passed over quietly; only a track that holds an event is expected
        // to have an instance.
        if (SoundEvent::HoldsEvent(track))
            LogTrackWithoutInstance(track);
        return;
    }
    RuntimeUtils::CheckResult(trackInstance->setParameterValue(parameterName, static_cast<float>(value)));
}

// Clears the current record whichever track is passed, so the next ResumeMusic goes through
// RefreshMusic.
void GameAudioManager::StopMusic(SoundEvent* track)
{
    SoundPlayback::Stop(track);
    musicTable->currentTrack = nullptr;
}

void GameAudioManager::StopAllTracks()
{
    for (int32_t i = 0; i < MusicTable::kTrackCount; ++i)
        SoundPlayback::Stop(GetTrack(i));
    musicTable->currentTrack = nullptr;
}

void GameAudioManager::PlayPopupTrack(int32_t value)
{
    if (volumeControl->GetMusicLevel() < kLevelThreshold)
    {
        StopMusic(musicTable->currentTrack);
        return;
    }
    // Must be tested before popup becomes the current track, because the question is whether the
    // music it replaces was paused.
    if (SoundPlayback::IsPaused(musicTable->currentTrack))
    {
        if (EventInstance* companion = SoundPlayback::UsableInstance(musicTable->companionTrack))
            companion->setPaused(false);
    }
    SoundEvent* popup = GetTrack(kPopupTrack);
    // A popup track that is already current is not started again, but its parameter is still
    // updated below. No stop is requested here for the track being replaced.
    if (musicTable->currentTrack != popup)
    {
        musicTable->currentTrack = popup;
        SoundPlayback::Play(popup, true);
    }
    if (EventInstance* popupInstance = SoundPlayback::UsableInstance(popup))
        RuntimeUtils::CheckResult(
            popupInstance->setParameterValue(NewString(AudioNames::kPopupParameter), static_cast<float>(value)));
}

void GameAudioManager::StopPopupMusic() { StopMusic(GetTrack(kPopupTrack)); }

void GameAudioManager::PauseCurrentMusic()
{
    if (musicTable->currentTrack != nullptr)
        SoundPlayback::Pause(musicTable->currentTrack);
}

void GameAudioManager::ResumeMusic()
{
    // With no current track there is nothing to resume, so the music is chosen anew from the
    // game's state.
    if (musicTable->currentTrack == nullptr)
        RefreshMusic();
    else
        SoundPlayback::Resume(musicTable->currentTrack);
}

bool GameAudioManager::IsMusicPaused() { return SoundPlayback::IsPaused(musicTable->currentTrack); }

// --- The cut-scene sound -----------------------------------------------------------------

void GameAudioManager::PlayCutsceneSound(SoundEvent* sound)
{
    // Only one cut-scene sound is on record at a time. Asking for the one already there stops it
    // and starts it over, unlike PlayMusic.
    if (cutsceneSoundTable->currentCutsceneSound != nullptr)
        StopCutsceneSoundEvent(cutsceneSoundTable->currentCutsceneSound);
    SoundPlayback::Play(sound, false);
    cutsceneSoundTable->currentCutsceneSound = sound;
}

void GameAudioManager::StopCutsceneSoundEvent(SoundEvent* sound)
{
    if (sound == nullptr)
        return;
    SoundPlayback::Stop(sound);
    cutsceneSoundTable->currentCutsceneSound = nullptr;
}

void GameAudioManager::StopCutsceneSound() { StopCutsceneSoundEvent(cutsceneSoundTable->currentCutsceneSound); }

int32_t GameAudioManager::GetCutsceneSoundPosition()
{
    EventInstance* sound = SoundPlayback::UsableInstance(cutsceneSoundTable->currentCutsceneSound);
    int32_t position = -1;
    // A result other than 0 is a failed call, so -1 covers both a missing instance and a position
    // that could not be read.
    if (sound == nullptr || sound->getTimelinePosition(position) != 0)
        return -1;
    return position;
}

void GameAudioManager::SetCutsceneSoundPaused(bool pause)
{
    SoundPlayback::SetPaused(cutsceneSoundTable->currentCutsceneSound, pause);
}

bool GameAudioManager::IsCutsceneSoundPaused()
{
    SoundEvent* sound = cutsceneSoundTable->currentCutsceneSound;
    // Stricter than IsMusicPaused: a disabled or non-persistent sound is reported as not paused,
    // whatever its instance says.
    return sound != nullptr && !sound->disabled && sound->persistent && SoundPlayback::IsPaused(sound);
}

// --- Room, variant, ambient and parameter sounds ------------------------------------------

int32_t GameAudioManager::RoomSlotFor(int32_t category, int32_t kind)
{
    // These two categories ignore the kind. In the accepted categories below the kind decides:
    // category 3 gives slot 16 for kind 4, slot 10 for kind 6 and slot 7 for kind 9.
    if (category == 1 || category == 2)
        return 7;
    if (category != 3 && category != 5 && category != 6)
        return -1;
    if (kind >= 3 && kind <= 5)
        return 16;
    if (kind == 6)
        return 10;
    if (kind == 7)
        return 13;
    // Once 15 and the numbers outside 0 to 16 are dropped, kinds 0 to 2, 8 to 14 and 16 are left
    // for slot 7.
    if (kind == 15 || kind > 16 || kind < 0)
        return -1;
    return 7;
}

SoundEvent* GameAudioManager::RoomSlot(int32_t index) { return roomSoundTable->GetSlot(index); }

// Slot 0 sounds for every room, even one whose category and kind map to no slot of their own.
void GameAudioManager::PlayRoomSounds(int32_t category, int32_t kind)
{
    if (volumeControl->GetSfxLevel() < kLevelThreshold)
        return;
    SoundPlayback::Play(RoomSlot(0), false);
    if (const int32_t slot = RoomSlotFor(category, kind); slot >= 0)
        SoundPlayback::Play(RoomSlot(slot), false);
}

// Has no level check, so sounds started before the effects were turned down can still be stopped.
// Pass the same category and kind as to PlayRoomSounds, or the room's own sound is not the one
// stopped.
void GameAudioManager::StopRoomSounds(int32_t category, int32_t kind)
{
    SoundPlayback::Stop(RoomSlot(0));
    if (const int32_t slot = RoomSlotFor(category, kind); slot >= 0)
        SoundPlayback::Stop(RoomSlot(slot));
}

void GameAudioManager::StopAllRoomSounds()
{
    for (int32_t i = 0; i < RoomSoundTable::kSlotCount; ++i)
        SoundPlayback::Stop(RoomSlot(i));
}

void GameAudioManager::PlayVariantSound(int32_t index, float value)
{
    // Callers count from 1: index 1 is slot 0, and kSlotCount is the last slot.
    if (volumeControl->GetSfxLevel() < kLevelThreshold || index < 1 || index > VariantSoundTable::kSlotCount)
        return;
    SoundPlayback::PlayWithVariant(variantTable->GetSlot(index - 1), value);
}

// A true answer also takes the turn, so ask only when the sound will be played. The next time is
// shared by all ambient sounds: asked at time 10 with a draw of 1.7, it refuses every sound until
// 11.7 has passed.
bool GameAudioManager::ShouldPlayRandomAmbient(SoundEvent* sound)
{
    if (sound == nullptr || sound->disabled)
        return false;
    const float now = NuvraEngine::Time::get_time();
    if (now <= nextAmbientTime)
        return false;
    nextAmbientTime = now + NuvraEngine::Random::Range(ambientIntervalRange.x, ambientIntervalRange.y);
    return true;
}

// Adding a sound hands its instance to PruneParameterSounds, which releases it once it is no
// longer in state 0.
void GameAudioManager::RegisterParameterSound(SoundEvent* sound) { parameterSounds->Add(sound); }

SoundEvent* GameAudioManager::GetIntroSound(int32_t index)
{
    if (introSounds == nullptr || index < 0 || index >= introSounds->GetCount())
        return nullptr;
    return (*introSounds)[index];
}

// Removes at most one entry per call and returns at once, since removal shifts the later entries
// under the index. Further finished sounds wait for the following frames.
void GameAudioManager::PruneParameterSounds()
{
    for (int32_t i = 0; i < parameterSounds->GetCount(); ++i)
    {
        SoundEvent* sound = (*parameterSounds)[i];
        EventInstance* soundInstance = SoundPlayback::UsableInstance(sound);
        if (soundInstance == nullptr)
        {
            ListRemoveAt(parameterSounds, i);
            return;
        }
        // Preset to a value other than 0, so an instance whose state cannot be read is treated as
        // finished and leaves the list.
        int32_t state = 2;
        soundInstance->getPlaybackState(state);
        if (state != 0)
        {
            RuntimeUtils::CheckResult(soundInstance->release());
            ListRemoveAt(parameterSounds, i);
            return;
        }
    }
}

// Only sets the flags; the music changes at the next RefreshMusic.
void GameAudioManager::SetSpecialMusic(bool active)
{
    specialMusicActive = active;
    specialMusicSilent = false;
}

// Turns special music on even when silent is false, in which case RefreshMusic picks the special
// track, not the level's.
void GameAudioManager::SetSpecialMusicSilent(bool silent)
{
    specialMusicActive = true;
    specialMusicSilent = silent;
}

void GameAudioManager::ResetMusicRoutine() { StartCoroutine(MusicResetEnumerator()); }

Nuvra::Vorpex::ManagedEnumerator GameAudioManager::MusicResetRoutine()
{
    // The flags are cleared before RefreshMusic, which would otherwise choose the special music
    // again in a category 0 room.
    specialMusicActive = false;
    specialMusicSilent = false;
    RefreshMusic();
    co_yield nullptr;
    co_yield nullptr;
    // Comes two yields after the refresh, so a track started by RefreshMusic that uses the global
    // parameter first receives the old value.
    SoundPlayback::SetGlobalValue(0);
}

// --- Focus ---------------------------------------------------------------------------------

void GameAudioManager::OnFocusChanged(bool hasFocus)
{
    EventAudio::StudioSystem* studio = EventAudio::RuntimeManager::get_StudioSystem();
    EventAudio::LowLevelSystem* lowLevel = nullptr;
    if (studio == nullptr || !RuntimeUtils::CheckResult(studio->getLowLevelSystem(lowLevel)) || lowLevel == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString(AudioNames::kNoLowLevelSystemLine));
        return;
    }
    if (debugOptions->logFocusChanges)
        NuvraEngine::Debug::Log(NewString(hasFocus ? AudioNames::kFocusRegainedLine : AudioNames::kFocusLostLine));
    if (!hasFocus)
    {
        // The state is noted before anything is muted or paused; read afterwards, it would show
        // the changes made here instead of the player's own settings.
        musicWasMuted = volumeControl->GetMusicLevel() == 0.0f;
        sfxWasMuted = volumeControl->GetSfxLevel() == 0.0f;
        musicWasPaused = IsMusicPaused();
        cutsceneSoundWasPaused = IsCutsceneSoundPaused();
        SoundPlayback::EnsureState();
        allWerePaused = SoundPlayback::allPaused;
        volumeControl->SetMusicMuted(true);
        volumeControl->SetSfxMuted(true);
        PauseCurrentMusic();
        SetCutsceneSoundPaused(true);
        SoundPlayback::PauseAll(true);
        // Suspending comes last here and resuming comes first on return, so the calls that mute
        // and pause sounds are made while the mixer is running.
        RuntimeUtils::CheckResult(lowLevel->mixerSuspend());
        return;
    }
    RuntimeUtils::CheckResult(lowLevel->mixerResume());
    // Each change is undone only if it was made by losing focus: music that was already muted
    // stays muted. The levels come back before ResumeMusic, which may go through PlayMusic, and
    // that stops the music at a silent level.
    if (!musicWasMuted)
        volumeControl->SetMusicMuted(false);
    if (!sfxWasMuted)
        volumeControl->SetSfxMuted(false);
    if (!musicWasPaused)
        ResumeMusic();
    if (!cutsceneSoundWasPaused)
        SetCutsceneSoundPaused(false);
    if (!allWerePaused)
        SoundPlayback::PauseAll(false);
}

// --- Debug options -------------------------------------------------------------------------

namespace
{
constexpr int32_t kMusicKey = 109;
constexpr int32_t kTestPlayKey = 46;
constexpr int32_t kTestStopKey = 44;

bool KeyDown(int32_t code) { return NuvraEngine::Input::GetKeyDown(static_cast<NuvraEngine::KeyCode>(code)); }

// The parameter's value on the instance as text; the fixed text when the event lacks it.
std::string ParameterText(EventInstance* instance, const char* name)
{
    EventAudio::ParameterInstance* parameter = nullptr;
    float value = 0.0f;
    if (instance == nullptr || instance->getParameter(NewString(name), parameter) != 0 || parameter == nullptr ||
        parameter->getValue(value) != 0)
        return AudioNames::kNoParameterText;
    return std::to_string(value);
}
} // namespace

void GameAudioManager::DebugUpdate()
{
    AudioDebugOptions* options = debugOptions;
    // The monitor has its own switch and runs even when the debug keys are off.
    if (options->monitorEnabled)
        options->UpdateMonitor();
    if (!options->debugKeysEnabled)
        return;
    if (KeyDown(kMusicKey))
        LogMusicState();
    // A false result ends the debug work for this frame, so the stop key is not looked at and a
    // requested dump waits for a later frame.
    if (KeyDown(kTestPlayKey) && !DebugTestPlay())
        return;
    if (KeyDown(kTestStopKey))
        SoundPlayback::Stop(options->testSound);
    if (options->dumpTrackedSounds)
    {
        SoundPlayback::LogTrackedSounds();
        // The option acts as a one-time request: clearing it keeps the list from being logged
        // every frame.
        options->dumpTrackedSounds = false;
    }
}

void GameAudioManager::LogMusicState()
{
    SoundEvent* track = musicTable->currentTrack;
    EventInstance* instance = SoundPlayback::UsableInstance(track);
    System::String* name = SoundPlayback::NameOf(track);
    const float music = volumeControl->GetMusicLevel();
    const float effects = volumeControl->GetSfxLevel();
    // A level is marked as muted only at exactly 0. Parameters that the current track lacks show
    // the fixed text, so one line serves every kind of track.
    std::string line = std::string(AudioNames::kMusicDumpLine) +
                       (name != nullptr ? Nuvra::Vorpex::StringToUtf8(name).c_str() : AudioNames::kNoParameterText) +
                       " music " + std::to_string(music) + (music == 0.0f ? " (muted)" : "") + " effects " +
                       std::to_string(effects) + (effects == 0.0f ? " (muted)" : "") + " " +
                       AudioNames::kStateParameter + "=" + ParameterText(instance, AudioNames::kStateParameter) + " " +
                       AudioNames::kMainParameter + "=" + ParameterText(instance, AudioNames::kMainParameter) + " " +
                       AudioNames::kRoomParameter + "=" + ParameterText(instance, AudioNames::kRoomParameter);
    NuvraEngine::Debug::LogWarning(NewString(line.c_str()));
}

// Checks that the test event has every parameter the options ask for, then plays it. The result
// tells DebugUpdate whether to go on with the frame, not whether a sound started: the path through
// PlayWithValue also returns false.
bool GameAudioManager::DebugTestPlay()
{
    AudioDebugOptions* options = debugOptions;
    struct Lookup
    {
        bool m_Used;
        const char* m_Parameter;
        // The state and main lookups say so when the test event has no instance.
        bool m_LogsWithoutInstance;
    };
    const Lookup lookups[] = {{options->testUsesLevel, AudioNames::kLevelParameter, false},
                              {options->testUsesState, AudioNames::kStateParameter, true},
                              {options->testUsesMain, AudioNames::kMainParameter, true}};
    // The first lookup that fails ends the test, so nothing is played and later parameters are not
    // reported.
    for (const Lookup& lookup : lookups)
    {
        if (!lookup.m_Used)
            continue;
        EventInstance* instance =
            EventAudio::RuntimeManager::CreateInstance(SoundPlayback::EventPathOf(options->testSound));
        if (instance == nullptr)
        {
            if (lookup.m_LogsWithoutInstance)
                NuvraEngine::Debug::LogWarning(NewString(AudioNames::kTestWithoutInstanceLine));
            return false;
        }
        EventAudio::ParameterInstance* parameter = nullptr;
        const bool found = instance->getParameter(NewString(lookup.m_Parameter), parameter) == 0 && parameter != nullptr;
        // The instance was only for the lookup: it is never started.
        RuntimeUtils::CheckResult(instance->release());
        if (!found)
        {
            System::String* name = SoundPlayback::NameOf(options->testSound);
            std::string line = std::string(AudioNames::kParameterMissingLine) +
                               (name != nullptr ? Nuvra::Vorpex::StringToUtf8(name).c_str() : "") + " " +
                               lookup.m_Parameter;
            NuvraEngine::Debug::LogWarning(NewString(line.c_str()));
            return false;
        }
    }
    // Only the main value is passed to the sound. The level and state options just check that
    // their parameters exist.
    if (options->testUsesMain)
    {
        SoundPlayback::PlayWithValue(options->testSound, options->testMainValue);
        return false;
    }
    SoundPlayback::Play(options->testSound, false);
    return true;
}

// --- Named sounds --------------------------------------------------------------------------

SoundEvent* GameAudioManager::FindNamedSound(System::String* name, NuvraEngine::Object* asker)
{
    if (name == nullptr || namedSounds == nullptr)
        return nullptr;
    SoundEvent* slot = nullptr;
    // A known name with an empty slot returns null here, without the error meant for unknown
    // names.
    if (namedSounds->TryGetValue(name, slot))
        return slot;
    // Content that names a sound the tables lack is a content fault: said
    // once per name, and the game goes on silent for it.
    if (!warnedNames->ContainsKey(name))
    {
        // Only the keys of this map matter; the null value makes it serve as a set of names
        // already reported.
        warnedNames->Add(name, nullptr);
        std::string line = std::string(AudioNames::kUnknownSoundLine) + Nuvra::Vorpex::StringToUtf8(name).c_str();
        if (asker != nullptr)
            line += std::string(AudioNames::kUnknownSoundAsker) + Nuvra::Vorpex::StringToUtf8(asker->get_name()).c_str();
        NuvraEngine::Debug::LogError(NewString(line.c_str()));
    }
    return nullptr;
}

void GameAudioManager::PlayNamedSound(System::String* name, NuvraEngine::Object* asker)
{
    if (SoundEvent* slot = FindNamedSound(name, asker))
        SoundPlayback::Play(slot, false);
}

void GameAudioManager::StopNamedSound(System::String* name)
{
    if (SoundEvent* slot = FindNamedSound(name))
        SoundPlayback::Stop(slot);
}
} // namespace Game

// Fields marked as not serialized hold running state and are not kept in scene data. The tables
// and option records are serialized, which is why Awake must be ready for any of them to be
// absent.
VORPEX_BEGIN_CLASS(Game::GameAudioManager, "Game", "GameAudioManager", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(volumeControl, kFieldPublic)
    VORPEX_FIELD(musicTable, kFieldPublic)
    VORPEX_FIELD(cutsceneSoundTable, kFieldPublic)
    VORPEX_FIELD(worldSoundTable, kFieldPublic)
    VORPEX_FIELD(interfaceSoundTable, kFieldPublic)
    VORPEX_FIELD(roomSoundTable, kFieldPublic)
    VORPEX_FIELD(pickupSoundTable, kFieldPublic)
    VORPEX_FIELD(sequenceTable, kFieldPublic)
    VORPEX_FIELD(variantTable, kFieldPublic)
    VORPEX_FIELD(playerSoundTables, kFieldPublic)
    VORPEX_FIELD(panelSoundTable, kFieldPublic)
    VORPEX_FIELD(musicParameterDriver, kFieldPublic)
    VORPEX_FIELD(randomSequence, kFieldPublic)
    VORPEX_FIELD(enemyVoiceTimer, kFieldPublic)
    VORPEX_FIELD(debugOptions, kFieldPublic)
    VORPEX_FIELD(parameterSounds, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(introSounds, kFieldPublic)
    VORPEX_FIELD(musicWasMuted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(sfxWasMuted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(musicWasPaused, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cutsceneSoundWasPaused, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(allWerePaused, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(specialMusicActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(specialMusicSilent, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ambientIntervalRange, kFieldPublic)
    VORPEX_FIELD(nextAmbientTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(namedSounds, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(warnedNames, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(musicRequestPending, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(musicRequestValue, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnFocusChanged)
    VORPEX_METHOD(RefreshMusic)
    VORPEX_METHOD(MusicResetEnumerator)
    VORPEX_METHOD_EX("HandleAudioFocus", &Self::HandleAudioFocus, kMethodPublic)
VORPEX_END_CLASS()
