#pragma once
// The game's audio manager: the one persistent scene component of the
// game's sound. It holds the sound tables game code takes its sounds from,
// owns the volume control, chooses the music from the flow state, the level
// and the room, silences the game while the application is inactive, keeps
// the cut-scene sound slot, plays the room sounds and rations random
// ambient sounds. Its static calls are the route every other subsystem
// takes: they go to the presentation services, which the manager's
// InstallServices answers with the manager's operations (the volumes
// answer 1 and nothing sounds while none is installed; tests record them).
//
//   GameAudioManager::set_MusicVolume(0.4f);
//   GameAudioManager::PlaySound(NewString("ui_click"));   // a slot of its tables, by name

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
class String;
}

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyCharacter;
class SoundEvent;
class TweenArgs;
class VolumeControl;
class MusicTable;
class CutsceneSoundTable;
class WorldSoundTable;
class InterfaceSoundTable;
class RoomSoundTable;
class PickupSoundTable;
class VariantSoundTable;
class SequenceSoundTable;
class PanelSoundTable;
class PlayerSoundTables;
class MusicParameterDriver;
class RandomSoundSequence;
class EnemyVoiceTimer;
class AudioDebugOptions;
template <class K, class V>
class OrderedMap;

class PresentationServices
{
public:
    virtual ~PresentationServices() = default;
    virtual void OnAudioFocusChanged(bool) {}
    virtual float GetMusicVolume() { return 1.0f; }
    virtual void SetMusicVolume(float) {}
    virtual float GetEffectsVolume() { return 1.0f; }
    virtual void SetEffectsVolume(float) {}
    // The levels a player who stored none starts with.
    virtual float GetDefaultMusicVolume() { return 1.0f; }
    virtual float GetDefaultEffectsVolume() { return 1.0f; }
    virtual void SetMusicMuted(bool) {}
    virtual void SetEffectsMuted(bool) {}
    // One sound of the game's sound table by name (silent until the sound
    // table exists).
    virtual void PlaySound(System::String*) {}
    // The same, for an object that asks: a name no table holds is reported
    // with the object's name, so the content that names it can be found.
    virtual void PlaySoundFor(System::String* name, NuvraEngine::Object*) { PlaySound(name); }
    // Stops a looping sound of the table by name.
    virtual void StopSound(System::String*) {}
    // The sound facade's calls on one serialized sound: a new playing
    // instance (none until the sound kit is there), play, stop.
    virtual System::Object* CreateSoundInstance(SoundEvent*) { return nullptr; }
    virtual void PlaySoundEvent(SoundEvent*, bool) {}
    virtual void StopSoundEvent(SoundEvent*) {}
    // The sound's playing instance paused (true) or resumed (false).
    virtual void SetSoundEventPaused(SoundEvent*, bool) {}

    // --- Result sounds and the music table -----------------------------------------
    // An entry of the result sound list; a track of the music table made
    // the current music.
    virtual void PlayResultSound(int32_t) {}
    virtual void PlayMusic(int32_t) {}
    // The popup music of the tutorial's triggers, by its value.
    virtual void PlayPopupMusic(int32_t) {}
    // A named slot of the manager's tables played with the current level
    // as its level parameter.
    virtual void PlaySoundWithLevel(System::String*) {}
    // The boss-music state (the special track in combat rooms) on or off.
    virtual void SetBossMusic(bool) {}
    // A music request left for the music's next choice: its flag and value.
    virtual void PostMusicRequest(bool) {}
    // The encounter announcer given a spawn group's enemies.
    virtual void AnnounceEncounter(System::Collections::Generic::List<EnemyCharacter*>*) {}
    // --- The level exit's calls --------------------------------------------------
    virtual void StopAllMusic() {}
    // The sound facade's global parameter value, and the music brought in
    // line with it.
    virtual void SetGlobalValue(float) {}
    virtual void RefreshMusic() {}
    // --- The flow's sequences ------------------------------------------------------
    // Every sound stopped, paused or resumed; the three run sounds stopped;
    // the end track played; music, ambience and music flags stopped; the
    // ambience set alone stopped.
    virtual void StopAllSounds() {}
    virtual void PauseAllSounds(bool) {}
    virtual void StopRunSounds() {}
    virtual void PlayEndMusic() {}
    virtual void StopMusicAndAmbience() {}
    virtual void StopAmbience() {}
    // The cut-scene director plays a cut-scene (skippable or not) and
    // raises its finished event through CutsceneDirector::RaiseFinished.
    virtual void PlayCutscene(bool, int32_t) {}
    // The cut-scene's subtitles started and stopped (nothing until the
    // subtitle display answers them).
    virtual void PlayCutsceneSubtitles(int32_t) {}
    virtual void StopCutsceneSubtitles() {}
    // The playing music event's timeline position in milliseconds; -1 when
    // there is no valid event or the query fails.
    virtual int32_t GetMusicPositionMs() { return 0; }
    // The numbered impact sound at a volume (silent below 0.01 effects
    // volume), and the projectile group's reflection sound.
    virtual void PlayNumberedSound(int32_t, int32_t, float) {}
    virtual void PlayReflectionSound() {}
    // --- One parameter of a playing sound instance -------------------------------
    // Whether the instance still plays an event; a parameter's value read
    // (false when it cannot be) and written. Nothing is valid until the
    // sound kit is there.
    virtual bool IsSoundInstanceValid(System::Object*) { return false; }
    virtual bool GetSoundParameter(System::Object*, System::String*, float&) { return false; }
    virtual void SetSoundParameter(System::Object*, System::String*, float) {}

    // --- The HUD's named sounds and its quit music ---------------------------------
    // The playback state of a named sound: 0 playing, 1 sustaining, 2
    // stopped, 3 starting, 4 stopping (stopped while nothing plays it).
    virtual int32_t GetSoundPlaybackState(System::String*) { return 2; }
    virtual void PlayMusicWithParameter(int32_t, System::String*, float) {}
    // The tween library: an object moved to a position by an argument
    // table, and every tween on an object stopped.
    virtual void TweenMoveTo(NuvraEngine::GameObject*, TweenArgs*) {}
    virtual void TweenStopAll(NuvraEngine::GameObject*) {}
};
PresentationServices& GetPresentationServices();
PresentationServices* SetPresentationServices(PresentationServices* services);

class GameAudioManager : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GameAudioManager, NuvraEngine::ScriptBehaviour)
public:
    using SoundList = System::Collections::Generic::List<SoundEvent*>;
    using SoundMap = OrderedMap<System::String*, SoundEvent*>;

    // The audio manager answers the presentation services (RegisterGameClasses).
    static void InstallServices();
    static GameAudioManager* get_Instance() { return instance; }

    void ManagedConstructor() override;
    void Awake();
    void Start();
    void Update();
    void OnFocusChanged(bool hasFocus);
    // The debug options' frame: the monitor, then with the debug keys on
    // the music line (M), the test play (full stop), the test stop (comma)
    // and the tracked-sound dump.
    void DebugUpdate();

    // --- Music ---------------------------------------------------------------------------
    void RefreshMusic();
    void PlayMusic(SoundEvent* track);
    void PlayMusicWithParameter(SoundEvent* track, System::String* parameterName, int32_t value);
    void StopMusic(SoundEvent* track);
    // Every track stopped; the popup track (12) made current with its value.
    void StopAllTracks();
    void PlayPopupTrack(int32_t value);
    void StopPopupMusic();
    void PauseCurrentMusic();
    void ResumeMusic();
    bool IsMusicPaused();
    // A track of the music table by slot (null outside 0-19).
    SoundEvent* GetTrack(int32_t index);

    // --- The cut-scene sound --------------------------------------------------------------
    void PlayCutsceneSound(SoundEvent* sound);
    void StopCutsceneSoundEvent(SoundEvent* sound);
    void StopCutsceneSound();
    // Milliseconds into the current cut-scene sound; -1 without one, without
    // an instance or when the kit cannot tell.
    int32_t GetCutsceneSoundPosition();
    void SetCutsceneSoundPaused(bool pause);
    bool IsCutsceneSoundPaused();

    // --- Room, variant, ambient and parameter sounds ----------------------------------------
    void PlayRoomSounds(int32_t category, int32_t kind);
    void StopRoomSounds(int32_t category, int32_t kind);
    void StopAllRoomSounds();
    void PlayVariantSound(int32_t index, float value);
    bool ShouldPlayRandomAmbient(SoundEvent* sound);
    void RegisterParameterSound(SoundEvent* sound);
    void PruneParameterSounds();
    void SetSpecialMusic(bool active);
    void SetSpecialMusicSilent(bool silent);
    bool get_SpecialMusicActive() { return specialMusicActive; }
    void ResetMusicRoutine();
    Nuvra::Vorpex::ManagedEnumerator MusicResetRoutine();
    System::Collections::IEnumerator* MusicResetEnumerator() { return MusicResetRoutine(); }

    // --- Named sounds --------------------------------------------------------------------
    // The slot of the manager's tables with that field name; null (and one
    // error per name, naming the asker when there is one) for a name no
    // table holds.
    SoundEvent* FindNamedSound(System::String* name, NuvraEngine::Object* asker = nullptr);
    // Intro sound n, null for an empty slot or a number outside the list.
    SoundEvent* GetIntroSound(int32_t index);
    void PlayNamedSound(System::String* name, NuvraEngine::Object* asker = nullptr);
    void StopNamedSound(System::String* name);

    VolumeControl* volumeControl;
    MusicTable* musicTable;
    CutsceneSoundTable* cutsceneSoundTable;
    WorldSoundTable* worldSoundTable;
    InterfaceSoundTable* interfaceSoundTable;
    RoomSoundTable* roomSoundTable;
    PickupSoundTable* pickupSoundTable;
    SequenceSoundTable* sequenceTable;
    VariantSoundTable* variantTable;
    PlayerSoundTables* playerSoundTables;
    PanelSoundTable* panelSoundTable;
    MusicParameterDriver* musicParameterDriver;
    RandomSoundSequence* randomSequence;
    EnemyVoiceTimer* enemyVoiceTimer;
    AudioDebugOptions* debugOptions;
    SoundList* parameterSounds;
    // The opening scene's sounds by number (slots may be empty).
    SoundList* introSounds;
    bool musicWasMuted;
    bool sfxWasMuted;
    bool musicWasPaused;
    bool cutsceneSoundWasPaused;
    bool allWerePaused;
    bool specialMusicActive;
    bool specialMusicSilent;
    NuvraEngine::Vector2 ambientIntervalRange;
    float nextAmbientTime;
    // The tables' slots by field name, made at wake-up; the names already warned about.
    SoundMap* namedSounds;
    SoundMap* warnedNames;
    // A pending music request: set with its value, read by the music's
    // next choice.
    bool musicRequestPending;
    bool musicRequestValue;

    static GameAudioManager* instance;

private:
    void BuildNameMap();
    // The table's slots under their field names, and its nested tables' slots.
    void AddTableNames(System::Object* table, int32_t depth);
    // The room slot PlayRoomSounds chooses besides slot 0 (-1: none).
    static int32_t RoomSlotFor(int32_t category, int32_t kind);
    SoundEvent* RoomSlot(int32_t index);
    void PlayLevelTrack(int32_t level);
    void LogMusicState();
    // The test play of the full-stop key; false when the frame's debug work ends with it.
    bool DebugTestPlay();

public:
    // Subscribed to the flow controller's AudioFocusChanged.
    static void HandleAudioFocus(bool focus) { GetPresentationServices().OnAudioFocusChanged(focus); }
    static float get_MusicVolume() { return GetPresentationServices().GetMusicVolume(); }
    static void set_MusicVolume(float value) { GetPresentationServices().SetMusicVolume(value); }
    static float get_EffectsVolume() { return GetPresentationServices().GetEffectsVolume(); }
    static void set_EffectsVolume(float value) { GetPresentationServices().SetEffectsVolume(value); }
    static float get_DefaultMusicVolume() { return GetPresentationServices().GetDefaultMusicVolume(); }
    static float get_DefaultEffectsVolume() { return GetPresentationServices().GetDefaultEffectsVolume(); }
    static void set_MusicMuted(bool value) { GetPresentationServices().SetMusicMuted(value); }
    static void set_EffectsMuted(bool value) { GetPresentationServices().SetEffectsMuted(value); }
    static void PlaySound(System::String* name) { GetPresentationServices().PlaySound(name); }
    static void PlaySound(System::String* name, NuvraEngine::Object* asker)
    {
        GetPresentationServices().PlaySoundFor(name, asker);
    }
    static int32_t GetMusicPositionMs() { return GetPresentationServices().GetMusicPositionMs(); }
    static void StopSound(System::String* name) { GetPresentationServices().StopSound(name); }

    // --- Result sounds and the music table -----------------------------------------
    static void PlayResultSound(int32_t index) { GetPresentationServices().PlayResultSound(index); }
    // The track's position in the music table becomes the current music.
    static void PlayMusic(int32_t track) { GetPresentationServices().PlayMusic(track); }
    static void PlayPopupMusic(int32_t value) { GetPresentationServices().PlayPopupMusic(value); }
    static void PlaySoundWithLevel(System::String* name) { GetPresentationServices().PlaySoundWithLevel(name); }
    static void SetBossMusic(bool active) { GetPresentationServices().SetBossMusic(active); }
    static void PostMusicRequest(bool value) { GetPresentationServices().PostMusicRequest(value); }
    static void AnnounceEncounter(System::Collections::Generic::List<EnemyCharacter*>* enemies)
    {
        GetPresentationServices().AnnounceEncounter(enemies);
    }
    // The special track, which the boss music is.
    static constexpr int32_t kBossTrack = 19;
    // The level exit's call.
    static void StopAllMusic() { GetPresentationServices().StopAllMusic(); }
    // --- The flow's sequences ------------------------------------------------------
    static void PlayEndMusic() { GetPresentationServices().PlayEndMusic(); }
    static void StopMusicAndAmbience() { GetPresentationServices().StopMusicAndAmbience(); }
    static void StopAmbience() { GetPresentationServices().StopAmbience(); }
    static void StopRunSounds() { GetPresentationServices().StopRunSounds(); }
    static void PlayNumberedSound(int32_t id, int32_t unused, float volume)
    {
        GetPresentationServices().PlayNumberedSound(id, unused, volume);
    }
    static void PlayReflectionSound() { GetPresentationServices().PlayReflectionSound(); }
    // --- The HUD's named sounds and its quit music ---------------------------------
    static int32_t GetSoundPlaybackState(System::String* name)
    {
        return GetPresentationServices().GetSoundPlaybackState(name);
    }
    static void PlayMusicWithParameter(int32_t track, System::String* parameter, float value)
    {
        GetPresentationServices().PlayMusicWithParameter(track, parameter, value);
    }
};
} // namespace Game
