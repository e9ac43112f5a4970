/*
 * Controls the music and effects volume through two VCAs of the event audio system. Init finds
 * both from their id strings and applies the stored levels; until both are found, reading a level
 * gives 0 and setting or muting does nothing. A level that is set is remembered in a field and
 * sent to the fader, while a mute acts on the fader alone and keeps the earlier fader level aside
 * for the unmute.
 */
#include "Game/Presentation/Audio/VolumeControl.h"

#include "Game/Core/GameNames.h"
#include "Game/Presentation/Audio/SoundTables.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Kits/EventAudio/Integration/KitWrappers.h"
#include "Kits/EventAudio/Integration/RuntimeManager.h"
#include "Kits/EventAudio/Integration/RuntimeUtils.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using EventAudio::RuntimeUtils;

namespace
{
constexpr float kLevelThreshold = 0.01f;
}

void VolumeControl::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    musicLevel = 1.0f;
    sfxLevel = 1.0f;
    defaultMusicLevel = 1.0f;
    defaultSfxLevel = 0.75f;
    savedMusicLevel = 1.0f;
    savedSfxLevel = 0.0f;
}

// Gives null if the text does not parse, the studio system is absent or the lookup fails. The
// parsed value goes out through id, which Init keeps in a field.
EventAudio::VCA* VolumeControl::FindVca(System::String* text, EventAudio::ID& id)
{
    if (!RuntimeUtils::CheckResult(RuntimeUtils::ParseID(text, id)))
        return nullptr;
    EventAudio::StudioSystem* studio = EventAudio::RuntimeManager::get_StudioSystem();
    if (studio == nullptr)
        return nullptr;
    EventAudio::VCA* vca = nullptr;
    if (!RuntimeUtils::CheckResult(studio->getVCAByID(id, vca)))
        return nullptr;
    return vca;
}

void VolumeControl::Init()
{
    musicVca = FindVca(musicVcaId, musicVcaGuid);
    if (musicVca != nullptr)
        RuntimeUtils::CheckResult(musicVca->setFaderLevel(musicLevel));
    sfxVca = FindVca(sfxVcaId, sfxVcaGuid);
    if (sfxVca != nullptr)
        RuntimeUtils::CheckResult(sfxVca->setFaderLevel(sfxLevel));
    // One missing VCA switches off both volumes, so code past a loaded check can use either
    // pointer.
    loaded = musicVca != nullptr && sfxVca != nullptr;
}

// A failed read gives 0 too, so the result alone does not tell it from a silent fader.
float VolumeControl::LevelOf(EventAudio::VCA* vca)
{
    float level = 0.0f;
    if (vca == nullptr || !RuntimeUtils::CheckResult(vca->getFaderLevel(level)))
        return 0.0f;
    return level;
}

float VolumeControl::GetMusicLevel() { return loaded ? LevelOf(musicVca) : 0.0f; }
float VolumeControl::GetSfxLevel() { return loaded ? LevelOf(sfxVca) : 0.0f; }

void VolumeControl::SetLevel(EventAudio::VCA* vca, float& stored, float level)
{
    if (!loaded)
        return;
    // A NaN level is no level: keep the stored one rather than silence the fader.
    if (std::isnan(level))
        return;
    stored = std::clamp(level, 0.0f, 1.0f);
    // A fader at 0.50 asked for 0.505 is left alone, as the difference of 0.005 is within the
    // threshold; stored becomes 0.505 all the same.
    if (std::fabs(LevelOf(vca) - stored) <= kLevelThreshold)
        return;
    if (!RuntimeUtils::CheckResult(vca->setFaderLevel(stored)))
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(AudioNames::kFaderFailedLine));
}

void VolumeControl::SetMusicLevel(float level) { SetLevel(musicVca, musicLevel, level); }
void VolumeControl::SetSfxLevel(float level) { SetLevel(sfxVca, sfxLevel, level); }

// The fader itself is the mute state: exactly 0 means muted, even when SetLevel brought it there.
// Returns false when there was nothing to change.
bool VolumeControl::SetMuted(EventAudio::VCA* vca, float& saved, bool mute)
{
    if (!loaded)
        return false;
    const bool muted = LevelOf(vca) == 0.0f;
    if (mute == muted)
        return false;
    if (mute)
    {
        // Read again with its own check, because LevelOf gives 0 on failure and that would replace
        // the saved level with silence.
        float level = 0.0f;
        if (RuntimeUtils::CheckResult(vca->getFaderLevel(level)))
            saved = level;
        RuntimeUtils::CheckResult(vca->setFaderLevel(0.0f));
    }
    else
        RuntimeUtils::CheckResult(vca->setFaderLevel(saved));
    return true;
}

void VolumeControl::SetMusicMuted(bool mute)
{
    // Only an unmute that changed something goes on; if no track is current by then, the audio
    // manager is asked to refresh the music.
    if (!SetMuted(musicVca, savedMusicLevel, mute) || mute)
        return;
    GameAudioManager* manager = GameAudioManager::get_Instance();
    if (manager != nullptr && manager->musicTable != nullptr && manager->musicTable->currentTrack == nullptr)
        manager->RefreshMusic();
}

void VolumeControl::SetSfxMuted(bool mute) { SetMuted(sfxVca, savedSfxLevel, mute); }
} // namespace Game

// The id strings and levels are serialized; the VCAs, their parsed ids, the saved levels and
// loaded are run-time state.
VORPEX_BEGIN_CLASS(Game::VolumeControl, "Game", "VolumeControl", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(liveLevels, kFieldPublic)
    VORPEX_FIELD(musicVcaId, kFieldPublic)
    VORPEX_FIELD(sfxVcaId, kFieldPublic)
    VORPEX_FIELD(musicLevel, kFieldPublic)
    VORPEX_FIELD(sfxLevel, kFieldPublic)
    VORPEX_FIELD(defaultMusicLevel, kFieldPublic)
    VORPEX_FIELD(defaultSfxLevel, kFieldPublic)
    VORPEX_FIELD(musicVcaGuid, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(sfxVcaGuid, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(musicVca, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(sfxVca, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(savedMusicLevel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(savedSfxLevel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(loaded, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Init)
    VORPEX_METHOD(GetMusicLevel)
    VORPEX_METHOD(GetSfxLevel)
    VORPEX_METHOD(SetMusicLevel)
    VORPEX_METHOD(SetSfxLevel)
    VORPEX_METHOD(SetMusicMuted)
    VORPEX_METHOD(SetSfxMuted)
VORPEX_END_CLASS()
