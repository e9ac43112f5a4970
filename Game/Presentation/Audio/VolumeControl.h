#pragma once
// VolumeControl: the two group faders (music and effects) the whole game
// is mixed through. It turns the player's levels and mutes into fader
// levels and answers the level queries the sound gates depend on. A
// channel is muted when its fader reads exactly 0; there is no mute flag.
// Until Init has found both faders every query answers 0 and every setter
// is ignored, so effects stay silent and music stopped.
//
//   manager->volumeControl->SetMusicMuted(true);   // saves the level, fader to 0

#include "Kits/EventAudio/Integration/IntegrationTypes.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace EventAudio
{
class VCA;
}

namespace Game
{
class VolumeControl : public System::Object
{
    VORPEX_CLASS(VolumeControl, System::Object)
public:
    void ManagedConstructor() override;
    // Parses both IDs, finds both faders and sets them to the stored levels.
    void Init();
    float GetMusicLevel();
    float GetSfxLevel();
    bool IsMusicMuted() { return GetMusicLevel() == 0.0f; }
    bool IsSfxMuted() { return GetSfxLevel() == 0.0f; }
    // Clamped to 0-1; the fader moves only for a change above 0.01.
    void SetMusicLevel(float level);
    void SetSfxLevel(float level);
    void SetMusicMuted(bool mute);
    void SetSfxMuted(bool mute);

    bool liveLevels;
    System::String* musicVcaId;
    System::String* sfxVcaId;
    float musicLevel;
    float sfxLevel;
    float defaultMusicLevel;
    float defaultSfxLevel;
    EventAudio::ID musicVcaGuid;
    EventAudio::ID sfxVcaGuid;
    EventAudio::VCA* musicVca;
    EventAudio::VCA* sfxVca;
    float savedMusicLevel;
    float savedSfxLevel;
    bool loaded;

private:
    static EventAudio::VCA* FindVca(System::String* text, EventAudio::ID& id);
    static float LevelOf(EventAudio::VCA* vca);
    void SetLevel(EventAudio::VCA* vca, float& stored, float level);
    // False when the call changed nothing.
    bool SetMuted(EventAudio::VCA* vca, float& saved, bool mute);
};
} // namespace Game
