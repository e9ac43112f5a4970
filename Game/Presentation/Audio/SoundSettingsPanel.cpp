/*
 * Connects the two volume sliders and mute toggles to the volume control and to the saved
 * settings. Start launches the loading of stored values, which moves the sliders first and applies
 * levels and mutes after a yield. From then on, slider and toggle handlers change the volume
 * control and write the result through Save. The applyingStored flag separates the two phases:
 * while it is set, handlers apply values without saving them, or do nothing at all.
 */
#include "Game/Presentation/Audio/SoundSettingsPanel.h"

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Presentation/Audio/SoundPlayback.h"
#include "Game/Presentation/Audio/SoundTables.h"
#include "Game/Presentation/Audio/VolumeControl.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/SaveStore.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
using Nuvra::Vorpex::NewString;

namespace
{
// These values are the indexes of the keys array in SaveCaseOf. Reordering one without the other
// would store a setting under the wrong key, and a new case also needs kKeyCount raised.
enum SaveCase : int32_t
{
    kMusicLevelCase = 0,
    kEffectsLevelCase = 1,
    kMusicMutedCase = 2,
    kEffectsMutedCase = 3,
};
constexpr int32_t kKeyCount = 4;
} // namespace

void SoundSettingsPanel::Start()
{
    GameAudioManager* manager = GameAudioManager::get_Instance();
    // Assigned before the coroutine starts, because LoadRoutine ends at once when it finds no
    // volume control.
    volumeControl = NuvraEngine::Obj<GameAudioManager>(manager) ? manager->volumeControl : nullptr;
    StartCoroutine(LoadEnumerator());
}

int32_t SoundSettingsPanel::SaveCaseOf(System::String* key)
{
    // The map is built on the first lookup and kept for the panel's lifetime. An unknown key gives
    // -1, which Save ignores through its default case.
    if (saveCases == nullptr)
    {
        saveCases = Nuvra::Vorpex::New<OrderedMap<System::String*, int32_t>>();
        const char* const keys[kKeyCount] = {FlowNames::kMusicVolumeKey, FlowNames::kEffectsVolumeKey,
                                             FlowNames::kMusicMutedKey, FlowNames::kEffectsMutedKey};
        for (int32_t index = 0; index < kKeyCount; ++index)
            saveCases->Add(NewString(keys[index]), index);
    }
    int32_t found = -1;
    return saveCases->TryGetValue(key, found) ? found : -1;
}

// Takes only the key and reads the value from its live source: levels from the sliders, mutes from
// the volume control. A caller must therefore apply a mute change before saving it, or the old
// state would be stored.
void SoundSettingsPanel::Save(System::String* key)
{
    if (!NuvraEngine::Application::get_isPlaying() || key == nullptr)
        return;
    switch (SaveCaseOf(key))
    {
    case kMusicLevelCase: SaveStore::SetFloat(key, musicSlider->get_Value(), true); break;
    case kEffectsLevelCase: SaveStore::SetFloat(key, effectsSlider->get_Value(), true); break;
    case kMusicMutedCase: SaveStore::SetInt(key, volumeControl->IsMusicMuted() ? 1 : 0, true); break;
    case kEffectsMutedCase: SaveStore::SetInt(key, volumeControl->IsSfxMuted() ? 1 : 0, true); break;
    default: break;
    }
}

void SoundSettingsPanel::SetMusicMuted(bool mute)
{
    volumeControl->SetMusicMuted(mute);
    // While stored values are being applied, writing them back would be pointless, so saving waits
    // for changes made afterwards.
    if (!applyingStored)
        Save(NewString(FlowNames::kMusicMutedKey));
}

void SoundSettingsPanel::SetEffectsMuted(bool mute)
{
    volumeControl->SetSfxMuted(mute);
    if (!applyingStored)
        Save(NewString(FlowNames::kEffectsMutedKey));
}

// The music mutes before its level moves (the old level is remembered);
// the effects move first (nothing is remembered).
void SoundSettingsPanel::OnMusicSliderChanged()
{
    // LoadRoutine moves the slider itself and applies the level later, so a change reported
    // meanwhile is ignored.
    if (applyingStored)
        return;
    const float value = musicSlider->get_Value();
    // Any position other than 0 also lifts a mute: moving to 0.4 stores mute 0 and level 0.4,
    // moving to 0 stores mute 1 and level 0.
    SetMusicMuted(value == 0.0f);
    Save(NewString(FlowNames::kMusicVolumeKey));
    volumeControl->SetMusicLevel(value);
}

void SoundSettingsPanel::OnEffectsSliderChanged()
{
    if (applyingStored)
        return;
    const float value = effectsSlider->get_Value();
    volumeControl->SetSfxLevel(value);
    SetEffectsMuted(value == 0.0f);
    Save(NewString(FlowNames::kEffectsVolumeKey));
}

void SoundSettingsPanel::ApplyMusicLevel()
{
    const float value = musicSlider->get_Value();
    volumeControl->SetMusicLevel(value);
    // During loading only the level is passed on. The mute must come from its own stored key,
    // since deriving it from the slider would lose a mute saved with a level above 0.
    if (applyingStored)
        return;
    SetMusicMuted(value == 0.0f);
    Save(NewString(FlowNames::kMusicVolumeKey));
}

void SoundSettingsPanel::ApplyEffectsLevel()
{
    const float value = effectsSlider->get_Value();
    volumeControl->SetSfxLevel(value);
    if (applyingStored)
        return;
    SetEffectsMuted(value == 0.0f);
    Save(NewString(FlowNames::kEffectsVolumeKey));
}

namespace
{
void PlayButtonSound()
{
    GameAudioManager* manager = GameAudioManager::get_Instance();
    if (NuvraEngine::Obj<GameAudioManager>(manager) && manager->interfaceSoundTable != nullptr)
        SoundPlayback::Play(manager->interfaceSoundTable->ui_click, false);
}
} // namespace

// A muted channel is un-muted unless its slider stands at 0.
void SoundSettingsPanel::ToggleMusicMute()
{
    // Requested before the mute changes, so the state before the toggle decides whether the click
    // is heard.
    PlayButtonSound();
    // Muted with the slider at 0.6 gives false and un-mutes; muted with the slider at 0 gives true
    // and stays muted; a channel that is not muted always becomes muted.
    const bool mute = volumeControl->IsMusicMuted() ? musicSlider->get_Value() == 0.0f : true;
    volumeControl->SetMusicMuted(mute);
    if (!applyingStored)
        Save(NewString(FlowNames::kMusicMutedKey));
}

void SoundSettingsPanel::ToggleEffectsMute()
{
    PlayButtonSound();
    const bool mute = volumeControl->IsSfxMuted() ? effectsSlider->get_Value() == 0.0f : true;
    volumeControl->SetSfxMuted(mute);
    if (!applyingStored)
        Save(NewString(FlowNames::kEffectsMutedKey));
}

Nuvra::Vorpex::ManagedEnumerator SoundSettingsPanel::LoadRoutine()
{
    if (!NuvraEngine::Application::get_isPlaying() || volumeControl == nullptr)
        co_return;
    // Raised before the sliders move and kept up across the yield, so that slider callbacks
    // arriving in between neither save nor apply anything.
    applyingStored = true;
    musicSlider->set_Value(
        SaveStore::GetFloat(NewString(FlowNames::kMusicVolumeKey), volumeControl->defaultMusicLevel, true));
    effectsSlider->set_Value(
        SaveStore::GetFloat(NewString(FlowNames::kEffectsVolumeKey), volumeControl->defaultSfxLevel, true));
    co_yield nullptr;
    ApplyMusicLevel();
    ApplyEffectsLevel();
    // The mutes follow the levels so that the stored mute has the last word. A missing key reads
    // as 0, and only exactly 1 mutes.
    SetMusicMuted(SaveStore::GetInt(NewString(FlowNames::kMusicMutedKey), 0, true) == 1);
    SetEffectsMuted(SaveStore::GetInt(NewString(FlowNames::kEffectsMutedKey), 0, true) == 1);
    // Lowered last: cleared any earlier, the calls above would save the values they have just
    // loaded.
    applyingStored = false;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SoundSettingsPanel, "Game", "SoundSettingsPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(musicSlider, kFieldPublic)
    VORPEX_FIELD(effectsSlider, kFieldPublic)
    VORPEX_FIELD(volumeControl, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(applyingStored, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(saveCases, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnMusicSliderChanged)
    VORPEX_METHOD(OnEffectsSliderChanged)
    VORPEX_METHOD(ToggleMusicMute)
    VORPEX_METHOD(ToggleEffectsMute)
    VORPEX_METHOD(LoadEnumerator)
VORPEX_END_CLASS()
