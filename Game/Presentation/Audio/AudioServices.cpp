// The presentation services answered by the game's audio: every call the
// other subsystems make through SoundFacade and GameAudioManager's static
// members reaches the audio manager's operations and the sound playback
// here. Without a live manager the calls play nothing and the volumes
// answer their neutral values.

#include "Game/Core/GameNames.h"
#include "Game/Presentation/Audio/SoundPlayback.h"
#include "Game/Presentation/Audio/EnemyVoices.h"
#include "Game/Presentation/Audio/SoundTables.h"
#include "Game/Presentation/Audio/VolumeControl.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Kits/EventAudio/Integration/KitWrappers.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
// Turns a manager that is a real pointer but fails the engine's object test into null, so the
// callers below need only a pointer test.
GameAudioManager* LiveManager()
{
    GameAudioManager* manager = GameAudioManager::get_Instance();
    return NuvraEngine::Obj<GameAudioManager>(manager) ? manager : nullptr;
}

// Bridge between the presentation interface and the audio code. Members that need the manager
// fetch it anew on each call and keep no copy, so a manager that appears or goes away between two
// calls is noticed.
class AudioServices final : public PresentationServices
{
public:
    // The services installed before the audio's: the tween and cut-scene
    // members are theirs.
    PresentationServices* m_Others = nullptr;

    // The tween and cut-scene calls are passed on unchanged; without this, installing the audio
    // services would cut them off from their earlier provider.
    void TweenMoveTo(NuvraEngine::GameObject* target, TweenArgs* args) override { Others().TweenMoveTo(target, args); }
    void TweenStopAll(NuvraEngine::GameObject* target) override { Others().TweenStopAll(target); }
    void PlayCutscene(bool skippable, int32_t number) override { Others().PlayCutscene(skippable, number); }
    void PlayCutsceneSubtitles(int32_t number) override { Others().PlayCutsceneSubtitles(number); }
    void StopCutsceneSubtitles() override { Others().StopCutsceneSubtitles(); }
    void OnAudioFocusChanged(bool focus) override
    {
        if (GameAudioManager* manager = LiveManager())
            manager->OnFocusChanged(focus);
    }
    float GetMusicVolume() override
    {
        // With no live manager the answer is 1.0, so the caller needs no special case for missing
        // audio.
        GameAudioManager* manager = LiveManager();
        return manager != nullptr ? manager->volumeControl->GetMusicLevel() : 1.0f;
    }
    void SetMusicVolume(float value) override
    {
        if (GameAudioManager* manager = LiveManager())
            manager->volumeControl->SetMusicLevel(value);
    }
    float GetEffectsVolume() override
    {
        GameAudioManager* manager = LiveManager();
        return manager != nullptr ? manager->volumeControl->GetSfxLevel() : 1.0f;
    }
    void SetEffectsVolume(float value) override
    {
        if (GameAudioManager* manager = LiveManager())
            manager->volumeControl->SetSfxLevel(value);
    }
    float GetDefaultMusicVolume() override
    {
        // Reads the control's stored default, not the level in use that GetMusicVolume reports.
        GameAudioManager* manager = LiveManager();
        return manager != nullptr ? manager->volumeControl->defaultMusicLevel : 1.0f;
    }
    float GetDefaultEffectsVolume() override
    {
        GameAudioManager* manager = LiveManager();
        return manager != nullptr ? manager->volumeControl->defaultSfxLevel : 1.0f;
    }
    void SetMusicMuted(bool value) override
    {
        if (GameAudioManager* manager = LiveManager())
            manager->volumeControl->SetMusicMuted(value);
    }
    void SetEffectsMuted(bool value) override
    {
        if (GameAudioManager* manager = LiveManager())
            manager->volumeControl->SetSfxMuted(value);
    }
    void PlaySound(System::String* name) override
    {
        if (GameAudioManager* manager = LiveManager())
            manager->PlayNamedSound(name);
    }
    void PlaySoundFor(System::String* name, NuvraEngine::Object* asker) override
    {
        if (GameAudioManager* manager = LiveManager())
            manager->PlayNamedSound(name, asker);
    }
    void StopSound(System::String* name) override
    {
        if (GameAudioManager* manager = LiveManager())
            manager->StopNamedSound(name);
    }
    // This call and the three after it go straight to SoundPlayback, with no manager test here.
    System::Object* CreateSoundInstance(SoundEvent* sound) override { return SoundPlayback::CreateInstance(sound); }
    void PlaySoundEvent(SoundEvent* sound, bool asMusic) override { SoundPlayback::Play(sound, asMusic); }
    void StopSoundEvent(SoundEvent* sound) override { SoundPlayback::Stop(sound); }
    void SetSoundEventPaused(SoundEvent* sound, bool paused) override { SoundPlayback::SetPaused(sound, paused); }
    void PlayResultSound(int32_t index) override
    {
        // The result sounds are the variant table's entries, by the same index.
        if (GameAudioManager* manager = LiveManager())
            manager->PlayVariantSound(index, 0.0f);
    }
    void PlayMusic(int32_t track) override
    {
        // The number is resolved through GetTrack first, the same lookup that PlayEndMusic and
        // PlayMusicWithParameter use.
        if (GameAudioManager* manager = LiveManager())
            manager->PlayMusic(manager->GetTrack(track));
    }
    void PlayPopupMusic(int32_t value) override
    {
        if (GameAudioManager* manager = LiveManager())
            manager->PlayPopupTrack(value);
    }
    void PlaySoundWithLevel(System::String* name) override
    {
        if (GameAudioManager* manager = LiveManager())
            SoundPlayback::PlayWithLevel(manager->FindNamedSound(name));
    }
    void SetBossMusic(bool active) override
    {
        if (GameAudioManager* manager = LiveManager())
            manager->SetSpecialMusic(active);
    }
    void PostMusicRequest(bool value) override
    {
        if (GameAudioManager* manager = LiveManager())
        {
            // Nothing is played here; the request is only left on the manager. The separate
            // pending flag is needed because false is a request too. A second post before the
            // first is taken overwrites its value.
            manager->musicRequestPending = true;
            manager->musicRequestValue = value;
        }
    }
    void AnnounceEncounter(System::Collections::Generic::List<EnemyCharacter*>* enemies) override
    {
        // A live manager may have no random sequence, so both are tested; without either the
        // encounter passes with no announcement.
        if (GameAudioManager* manager = LiveManager(); manager != nullptr && manager->randomSequence != nullptr)
            manager->randomSequence->Play(enemies);
    }
    void StopAllMusic() override
    {
        if (GameAudioManager* manager = LiveManager())
            manager->StopAllTracks();
    }
    // The cast drops the fraction towards zero, so 2.9 is passed as 2 and -0.5 as 0.
    void SetGlobalValue(float value) override { SoundPlayback::SetGlobalValue(static_cast<int32_t>(value)); }
    void RefreshMusic() override
    {
        if (GameAudioManager* manager = LiveManager())
            manager->RefreshMusic();
    }
    void StopAllSounds() override { SoundPlayback::StopAll(); }
    void PauseAllSounds(bool pause) override { SoundPlayback::PauseAll(pause); }
    void StopRunSounds() override
    {
        if (GameAudioManager* manager = LiveManager())
        {
            manager->StopAllRoomSounds();
            manager->StopCutsceneSound();
        }
        // Stands outside the manager test, so this stop is made even when no manager is live; the
        // room and cut-scene sounds can only be stopped through one.
        SoundPlayback::StopAll();
    }
    void PlayEndMusic() override
    {
        // The end of a run leaves the level music for the mode-4 track.
        if (GameAudioManager* manager = LiveManager())
            manager->PlayMusic(manager->GetTrack(1));
    }
    void StopMusicAndAmbience() override
    {
        if (GameAudioManager* manager = LiveManager())
        {
            // Goes further than StopAllMusic: the room sounds are stopped as well and the special
            // music is switched off.
            manager->StopAllTracks();
            manager->StopAllRoomSounds();
            manager->SetSpecialMusic(false);
        }
    }
    void StopAmbience() override
    {
        if (GameAudioManager* manager = LiveManager())
            manager->StopAllRoomSounds();
    }
    void PlayNumberedSound(int32_t id, int32_t, float volume) override
    {
        // The unnamed second argument has no effect. PlayResultSound ends in the same manager
        // call, but with a fixed 0 where this passes the caller's volume.
        if (GameAudioManager* manager = LiveManager())
            manager->PlayVariantSound(id, volume);
    }
    bool IsSoundInstanceValid(System::Object* instance) override
    {
        // The cast is not checked at run time, so the caller must pass an EventInstance or null;
        // null counts as not valid.
        auto* event = static_cast<EventAudio::EventInstance*>(instance);
        return event != nullptr && event->isValid();
    }
    bool GetSoundParameter(System::Object* instance, System::String* name, float& value) override
    {
        auto* event = static_cast<EventAudio::EventInstance*>(instance);
        EventAudio::ParameterInstance* parameter = nullptr;
        // The tests run from left to right: getParameter is called only on a real event, and the
        // parameter is used only after a result of 0 and a null test. If one of them fails, value
        // keeps what the caller put in it. True means that both kit calls answered 0.
        if (event == nullptr || event->getParameter(name, parameter) != 0 || parameter == nullptr)
            return false;
        return parameter->getValue(value) == 0;
    }
    void SetSoundParameter(System::Object* instance, System::String* name, float value) override
    {
        // A null instance is ignored. The kit's result goes to CheckResult and not back to the
        // caller, unlike in GetSoundParameter.
        if (auto* event = static_cast<EventAudio::EventInstance*>(instance); event != nullptr)
            SoundPlayback::CheckResult(event->setParameterValue(name, value));
    }
    int32_t GetSoundPlaybackState(System::String* name) override
    {
        GameAudioManager* manager = LiveManager();
        // The name is resolved to a sound before its state is asked for; with no live manager the
        // answer is a fixed 2.
        return manager != nullptr ? SoundPlayback::GetPlaybackState(manager->FindNamedSound(name)) : 2;
    }
    void PlayMusicWithParameter(int32_t track, System::String* parameter, float value) override
    {
        // The value is cut to a whole number as in SetGlobalValue, so 3.7 arrives as 3.
        if (GameAudioManager* manager = LiveManager())
            manager->PlayMusicWithParameter(manager->GetTrack(track), parameter, static_cast<int32_t>(value));
    }

private:
    // While no earlier provider is known, forwarded calls land on a plain PresentationServices
    // object, so forwarding never goes through a null pointer.
    PresentationServices& Others() { return m_Others != nullptr ? *m_Others : m_Neutral; }
    PresentationServices m_Neutral;
};

// Has static storage because InstallServices hands out its address, which must stay valid after
// that call returns.
AudioServices s_AudioServices;
} // namespace

void GameAudioManager::InstallServices()
{
    PresentationServices* previous = SetPresentationServices(&s_AudioServices);
    // On a repeated install the previous services can be this same object. Storing it would make
    // Others() return the object itself, and a call such as TweenStopAll would then recurse
    // without end. The test skips that case and keeps the provider found by the first install.
    if (previous != &s_AudioServices)
        s_AudioServices.m_Others = previous;
}
} // namespace Game
