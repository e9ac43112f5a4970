// The rig's image effects switched by preset under the debug overlay's
// quality and switches, the level presets, and the fade of one effect.

#include "Game/Player/GameCamera.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Presentation/ImageEffect.h"

#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Lighting/RenderSettings.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <span>

namespace Game
{
using NuvraEngine::Obj;

namespace
{
void Enable(ImageEffect* effect, bool on)
{
    // Obj turns an empty slot into a null-reference error, so a caller that allows empty slots, as
    // SwitchOffPresetEffects does, has to test them itself.
    Obj<ImageEffect>(effect)->set_enabled(on);
}

bool EffectsHeldOff(bool disablePostEffects)
{
    // ApplyPreset, ApplyLevelPreset and the effectSlot6 toggles ask this before they touch an
    // effect; CapturePreset and FadeEffect do not.
    return DebugOverlay::IsVisible() || disablePostEffects;
}

// Each group's values in the order of its effect's settings.
using PresetValue = float PostEffectPreset::*;
// An entry's position is the index handed to SetSetting and GetSetting, so inserting or reordering
// entries changes which setting the later values reach. Applying and capturing share these tables,
// which keeps the two directions matched.
constexpr PresetValue kSsaoValues[] = {&PostEffectPreset::ssao1, &PostEffectPreset::ssao2, &PostEffectPreset::ssao3,
                                       &PostEffectPreset::ssao4, &PostEffectPreset::ssao5, &PostEffectPreset::ssao6};
// Bloom and lens flare live on the same effect: the bloom values take settings 0 to 6 and the
// flare values 7 to 13, so lensFlare1 is setting 7.
constexpr PresetValue kBloomValues[] = {
    &PostEffectPreset::bloom1,     &PostEffectPreset::bloom2,     &PostEffectPreset::bloom3,
    &PostEffectPreset::bloom4,     &PostEffectPreset::bloom5,     &PostEffectPreset::bloom6,
    &PostEffectPreset::bloom7,     &PostEffectPreset::lensFlare1, &PostEffectPreset::lensFlare2,
    &PostEffectPreset::lensFlare3, &PostEffectPreset::lensFlare4, &PostEffectPreset::lensFlare5,
    &PostEffectPreset::lensFlare6, &PostEffectPreset::lensFlare7};
constexpr PresetValue kFogValues[] = {&PostEffectPreset::fog1, &PostEffectPreset::fog2, &PostEffectPreset::fog3};
constexpr bool PostEffectPreset::*kFogSwitches[] = {&PostEffectPreset::fogSwitch1, &PostEffectPreset::fogSwitch2,
                                                    &PostEffectPreset::fogSwitch3};
constexpr PresetValue kToneMappingValues[] = {&PostEffectPreset::toneMapping1};
constexpr PresetValue kContrastValues[] = {&PostEffectPreset::contrast1, &PostEffectPreset::contrast2,
                                           &PostEffectPreset::contrast3};
constexpr PresetValue kNoiseValues[] = {&PostEffectPreset::noise1, &PostEffectPreset::noise2,
                                        &PostEffectPreset::noise3, &PostEffectPreset::noise4,
                                        &PostEffectPreset::noise5, &PostEffectPreset::noise6};

// A missing effect raises a null reference at its group; the groups
// before it stay copied.
void ApplyValues(ImageEffect* effect, PostEffectPreset* preset, std::span<const PresetValue> values)
{
    ImageEffect* target = Obj<ImageEffect>(effect).operator->();
    for (size_t index = 0; index < values.size(); ++index)
        target->SetSetting(static_cast<int32_t>(index), preset->*values[index]);
}

void CaptureValues(ImageEffect* effect, PostEffectPreset* preset, std::span<const PresetValue> values)
{
    ImageEffect* source = Obj<ImageEffect>(effect).operator->();
    for (size_t index = 0; index < values.size(); ++index)
        preset->*values[index] = source->GetSetting(static_cast<int32_t>(index));
}
} // namespace

namespace
{
template <class T>
T ReadAt(System::Collections::Generic::List<T>* list, int32_t index)
{
    // A null list or an index outside it reads as T(), which is 0 or false, so an effect whose
    // settings were never written can still be captured.
    return list != nullptr && index >= 0 && index < list->GetCount() ? (*list)[index] : T();
}

template <class T>
void WriteAt(System::Collections::Generic::List<T>*& list, int32_t index, T value)
{
    // The list is passed by reference, so the one created here is stored in the effect's own
    // field.
    if (list == nullptr)
        list = Nuvra::Vorpex::New<System::Collections::Generic::List<T>>();
    // Pads with default entries until the index exists: writing index 2 to an empty list adds
    // three entries and then sets the last.
    while (list->GetCount() <= index)
        list->Add(T());
    (*list)[index] = value;
}
} // namespace

float ImageEffect::GetSetting(int32_t index)
{
    return ReadAt(settings, index);
}

void ImageEffect::SetSetting(int32_t index, float value)
{
    WriteAt(settings, index, value);
}

bool ImageEffect::GetSwitch(int32_t index)
{
    return ReadAt(switches, index);
}

void ImageEffect::SetSwitch(int32_t index, bool value)
{
    WriteAt(switches, index, value);
}

void ImageEffect::SetPresetColour(NuvraEngine::Color value)
{
    colour = value;
    // The vector repeats red, green and blue without alpha and must change together with the
    // colour; GetPresetColour returns the full colour.
    colourVector = NuvraEngine::Vector3(value.r, value.g, value.b);
}

NuvraEngine::Color ImageEffect::GetPresetColour()
{
    return colour;
}

// Leaves fadeEffect and effectSlot10 alone, unlike the forced switch-off in ApplyPreset, which
// covers them too.
void GameCamera::SwitchOffPresetEffects()
{
    // At start a camera may carry fewer effects than slots: the empty ones
    // have nothing to switch off.
    for (ImageEffect* effect : {effectSlot6, fogEffect, effectSlot4, ssaoEffect, bloomEffect, effectSlot3,
                                toneMappingEffect, noiseAndGrainsEffect, contrastEnhanceEffect})
    {
        if (NuvraEngine::Object::op_Implicit(effect))
            effect->set_enabled(false);
    }
}

void GameCamera::ApplyPreset(PostEffectPreset* preset)
{
    DebugOverlay* overlay = DebugOverlay::get_Instance();
    if (preset == nullptr || overlay == nullptr)
        return;
    if (EffectsHeldOff(disablePostEffects))
    {
        // Latched: once forced off, the effects stay off for the session.
        if (effectsForcedOff)
            return;
        for (ImageEffect* effect : {effectSlot6, fogEffect, effectSlot4, ssaoEffect, bloomEffect, effectSlot3,
                                    effectSlot10, fadeEffect, toneMappingEffect, noiseAndGrainsEffect,
                                    contrastEnhanceEffect})
            Enable(effect, false);
        // Set only after the whole pass, so a pass cut short by an empty slot leaves the latch
        // clear and the next call tries again.
        effectsForcedOff = true;
        return;
    }
    // Reached only when effects are not held off, so a held-off call leaves currentPreset as it
    // was.
    currentPreset = preset;
    const int32_t quality = overlay->get_QualityLevel();
    // An effect needs both the preset's flag and the quality level. Level 0 allows only fog and
    // effectSlot3, each with its own overlay switch; level 1 adds effectSlot4, tone mapping and
    // contrast; level 2 adds effectSlot6, SSAO, bloom and noise. At level 1 a preset with useBloom
    // set therefore still leaves bloom off.
    Enable(effectSlot6, quality >= 2 && preset->useEffectSlot6);
    Enable(fogEffect, preset->useFog && overlay->get_FogEffects());
    Enable(effectSlot4, quality >= 1 && preset->useEffectSlot4);
    Enable(ssaoEffect, quality >= 2 && preset->useSsao);
    Enable(bloomEffect, quality >= 2 && preset->useBloom);
    Enable(effectSlot3, preset->useEffectSlot3 && overlay->get_ExtraEffects());
    Enable(toneMappingEffect, quality >= 1 && preset->useToneMapping);
    Enable(noiseAndGrainsEffect, quality >= 2 && preset->useNoiseAndGrains);
    Enable(contrastEnhanceEffect, quality >= 1 && preset->useContrastEnhance);

    // Values are copied whether or not the effect was enabled above, so a disabled effect's
    // settings still follow the preset.
    ApplyValues(ssaoEffect, preset, kSsaoValues);
    ApplyValues(bloomEffect, preset, kBloomValues);
    Obj<ImageEffect>(bloomEffect)->SetPresetColour(preset->lensFlareColor);
    // The fog colour goes to the global render settings, not to fogEffect, so it changes even when
    // the fog effect is off.
    NuvraEngine::RenderSettings::set_fogColor(preset->fogColor);
    ApplyValues(fogEffect, preset, kFogValues);
    // No Obj check is needed here because ApplyValues has just raised if fogEffect is missing;
    // noiseAndGrainsEffect below relies on the same order.
    for (size_t index = 0; index < std::size(kFogSwitches); ++index)
        fogEffect->SetSwitch(static_cast<int32_t>(index), preset->*kFogSwitches[index]);
    ApplyValues(toneMappingEffect, preset, kToneMappingValues);
    ApplyValues(noiseAndGrainsEffect, preset, kNoiseValues);
    noiseAndGrainsEffect->SetPresetColour(preset->noiseColor);
    ApplyValues(contrastEnhanceEffect, preset, kContrastValues);
}

// Reads the live state back into a preset, the reverse of ApplyPreset. An effect held off by
// quality or an overlay switch is captured as off: with bloom disabled at quality 1, useBloom
// becomes false whatever the applied preset said.
void GameCamera::CapturePreset(PostEffectPreset* target)
{
    const auto on = [](ImageEffect* effect) { return Obj<ImageEffect>(effect)->get_enabled(); };
    target->useEffectSlot6 = on(effectSlot6);
    target->useEffectSlot4 = on(effectSlot4);
    target->useEffectSlot3 = on(effectSlot3);
    target->useNoiseAndGrains = on(noiseAndGrainsEffect);
    target->useSsao = on(ssaoEffect);
    target->useBloom = on(bloomEffect);
    target->useFog = on(fogEffect);
    target->useToneMapping = on(toneMappingEffect);
    target->useContrastEnhance = on(contrastEnhanceEffect);
    CaptureValues(ssaoEffect, target, kSsaoValues);
    CaptureValues(bloomEffect, target, kBloomValues);
    target->lensFlareColor = bloomEffect->GetPresetColour();
    target->fogColor = NuvraEngine::RenderSettings::get_fogColor();
    CaptureValues(fogEffect, target, kFogValues);
    for (size_t index = 0; index < std::size(kFogSwitches); ++index)
        target->*kFogSwitches[index] = fogEffect->GetSwitch(static_cast<int32_t>(index));
    CaptureValues(toneMappingEffect, target, kToneMappingValues);
    CaptureValues(contrastEnhanceEffect, target, kContrastValues);
    CaptureValues(noiseAndGrainsEffect, target, kNoiseValues);
    // The noise effect takes the colour as red, green and blue only.
    const NuvraEngine::Color noise = noiseAndGrainsEffect->GetPresetColour();
    target->noiseColor = NuvraEngine::Color(noise.r, noise.g, noise.b, 1.0f);
}

void GameCamera::ApplyLevelPreset(int32_t level)
{
    // Returns before ApplyPreset is reached, so this path does not trigger the forced switch-off
    // there.
    if (EffectsHeldOff(disablePostEffects))
        return;
    DevConsole* console = DevConsole::get_Instance();
    if (console != nullptr && console->ForceLevel)
        level = console->ForcedLevel;
    PostEffectPreset* const levels[] = {levelPreset1, levelPreset2, levelPreset3,
                                        levelPreset4, levelPreset5, levelPreset6};
    // Levels count from 1 and the array from 0, so level 3 picks levels[2]. A level outside 1 to
    // 6, including one forced by the console, falls back to levelPreset1.
    ApplyPreset(level >= 1 && level <= 6 ? levels[level - 1] : levelPreset1);
}

void GameCamera::ResetWithLevelPreset()
{
    ResetToPlayer();
    ApplyLevelPreset(GameFlowController::get_CurrentLevel());
}

void GameCamera::ResetWithPresetA()
{
    ResetToPlayer();
    ApplyPreset(presetA);
}

void GameCamera::ResetWithPresetE()
{
    ResetToPlayer();
    ApplyPreset(presetE);
}

void GameCamera::ResetWithPresetC()
{
    ResetToPlayer();
    // Level 6 gets the reset without presetC. The test uses the flow controller's level and
    // ignores a level forced by the console.
    if (GameFlowController::get_CurrentLevel() != 6)
        ApplyPreset(presetC);
}

void GameCamera::ApplyPresetD()
{
    ApplyPreset(presetD);
    // Runs even when ApplyPreset returned early, so the cookie does not depend on the effects
    // being allowed.
    ApplyLevelCookie();
}

void GameCamera::EnableEffectSlot6()
{
    if (EffectsHeldOff(disablePostEffects) || !allowEffectSlot6Toggle)
        return;
    // Only quality is checked, not the current preset's flag, so this can switch on an effect that
    // the preset left off. DisableEffectSlot6 needs no quality test.
    if (DebugOverlay::get_Instance()->get_QualityLevel() >= 2)
        Enable(effectSlot6, true);
}

void GameCamera::DisableEffectSlot6()
{
    if (EffectsHeldOff(disablePostEffects) || !allowEffectSlot6Toggle)
        return;
    Enable(effectSlot6, false);
}

void GameCamera::FadeEffect(bool on, float duration)
{
    // Two fades running together would both write the strength every frame, so the earlier one is
    // stopped first.
    if (fadeRoutine != nullptr)
        StopCoroutine(fadeRoutine);
    fadeRoutine = StartCoroutine(FadeEffectRoutine(on, duration));
}

Nuvra::Vorpex::ManagedEnumerator GameCamera::FadeEffectRoutine(bool on, float duration)
{
    ImageEffect* effect = Obj<ImageEffect>(fadeEffect).operator->();
    // Enabled for a fade-out as well, since the effect has to be on while its strength falls.
    effect->set_enabled(true);
    const float endTime = NuvraEngine::Time::get_time() + duration;
    // Starting from the current strength lets a fade that replaces an unfinished one continue
    // without a jump.
    const float from = effect->strength;
    const float to = on ? savedFadeEffectStrength : 0.0f;
    while (NuvraEngine::Time::get_time() < endTime)
    {
        // With a duration of 2 and 1.5 seconds left, t is 1 - 1.5 / 2 = 0.25, so a fade from 0 to
        // 0.8 stands at 0.2. A duration of zero does not enter the loop and so never divides.
        const float t = 1.0f - (endTime - NuvraEngine::Time::get_time()) / duration;
        effect->strength = from + (to - from) * t;
        co_yield nullptr;
    }
    // The last pass through the loop stops short of t = 1, so the exact target is set here; a
    // fade-out then also disables the effect.
    effect->strength = to;
    effect->set_enabled(on);
    fadeRoutine = nullptr;
}
} // namespace Game
