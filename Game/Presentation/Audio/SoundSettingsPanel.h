#pragma once
// The script behind the sound settings' two volume sliders and two mute
// buttons: at start it loads the stored levels and mutes into the sliders
// and the volume control, and every change afterwards goes to the volume
// control and is stored at once in the player preferences. The sliders'
// change lists and the buttons' click lists call its handlers by name.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace System
{
class String;
}

namespace Kite
{
class KiteSlider;
}

namespace Game
{
class VolumeControl;
template <class K, class V>
class OrderedMap;

class SoundSettingsPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SoundSettingsPanel, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    // One of the four stored keys written from the sliders or the mutes.
    void Save(System::String* key);
    void SetMusicMuted(bool mute);
    void SetEffectsMuted(bool mute);
    void OnMusicSliderChanged();
    void OnEffectsSliderChanged();
    void ApplyMusicLevel();
    void ApplyEffectsLevel();
    void ToggleMusicMute();
    void ToggleEffectsMute();
    Nuvra::Vorpex::ManagedEnumerator LoadRoutine();
    System::Collections::IEnumerator* LoadEnumerator() { return LoadRoutine(); }

    Kite::KiteSlider* musicSlider;
    Kite::KiteSlider* effectsSlider;
    VolumeControl* volumeControl;
    bool applyingStored;
    // The four keys by their case of Save, made on the first save.
    OrderedMap<System::String*, int32_t>* saveCases;

private:
    int32_t SaveCaseOf(System::String* key);
};
} // namespace Game
