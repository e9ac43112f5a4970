// The rig's image effects switched by preset under the debug overlay's
// quality and switches, the level presets, and the fade of one effect.

#include "Game/Player/GameCamera.h"

#include "Game/Core/Debug/DebugOverlay.h"
#include "Game/Core/Debug/DevConsole.h"
#include "Game/Core/Flow/GameFlowController.h"
#include "Game/Presentation/ImageEffect.h"

#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
using NuvraEngine::Obj;

namespace
{
void Enable(ImageEffect* effect, bool on)
{
    Obj<ImageEffect>(effect)->set_enabled(on);
}

bool EffectsHeldOff(bool disablePostEffects)
{
    return DebugOverlay::IsVisible() || disablePostEffects;
}
} // namespace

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
        effectsForcedOff = true;
        return;
    }
    currentPreset = preset;
    const int32_t quality = overlay->get_QualityLevel();
    Enable(effectSlot6, quality >= 2 && preset->useEffectSlot6);
    Enable(fogEffect, preset->useFog && overlay->get_FogEffects());
    Enable(effectSlot4, quality >= 1 && preset->useEffectSlot4);
    Enable(ssaoEffect, quality >= 2 && preset->useSsao);
    Enable(bloomEffect, quality >= 2 && preset->useBloom);
    Enable(effectSlot3, preset->useEffectSlot3 && overlay->get_ExtraEffects());
    Enable(toneMappingEffect, quality >= 1 && preset->useToneMapping);
    Enable(noiseAndGrainsEffect, quality >= 2 && preset->useNoiseAndGrains);
    Enable(contrastEnhanceEffect, quality >= 1 && preset->useContrastEnhance);
}

void GameCamera::ApplyLevelPreset(int32_t level)
{
    if (EffectsHeldOff(disablePostEffects))
        return;
    DevConsole* console = DevConsole::get_Instance();
    if (console != nullptr && console->ForceLevel)
        level = console->ForcedLevel;
    PostEffectPreset* const levels[] = {levelPreset1, levelPreset2, levelPreset3,
                                        levelPreset4, levelPreset5, levelPreset6};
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
    if (GameFlowController::get_CurrentLevel() != 6)
        ApplyPreset(presetC);
}

void GameCamera::ApplyPresetD()
{
    ApplyPreset(presetD);
    ApplyLevelCookie();
}

void GameCamera::EnableEffectSlot6()
{
    if (EffectsHeldOff(disablePostEffects) || !allowEffectSlot6Toggle)
        return;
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
    if (fadeRoutine != nullptr)
        StopCoroutine(fadeRoutine);
    fadeRoutine = StartCoroutine(FadeEffectRoutine(on, duration));
}

Nuvra::Vorpex::ManagedEnumerator GameCamera::FadeEffectRoutine(bool on, float duration)
{
    ImageEffect* effect = Obj<ImageEffect>(fadeEffect).operator->();
    effect->set_enabled(true);
    const float endTime = NuvraEngine::Time::get_time() + duration;
    const float from = effect->strength;
    const float to = on ? savedFadeEffectStrength : 0.0f;
    while (NuvraEngine::Time::get_time() < endTime)
    {
        const float t = 1.0f - (endTime - NuvraEngine::Time::get_time()) / duration;
        effect->strength = from + (to - from) * t;
        co_yield nullptr;
    }
    effect->strength = to;
    effect->set_enabled(on);
    fadeRoutine = nullptr;
}
} // namespace Game
