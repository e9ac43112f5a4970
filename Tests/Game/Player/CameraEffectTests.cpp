// The rig's image effects in the running arena: the quality table with the
// overlay's two switches, the level presets' fallback, the latch of the
// forced switch-off while the debug overlay is visible, the state
// overlays' guard, and a fade of no length.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Core/GameNames.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/ImageEffect.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using Nuvra::Vorpex::NewString;

// Sets nine flags. The rig's tenth slot and the fade have no flag here, so they are missing from
// the quality lines even at quality 2 with both switches on. An effect that a line leaves out was
// held back by the quality or the switches, not by the preset.
PostEffectPreset* AllOn()
{
    PostEffectPreset* preset = Nuvra::Vorpex::New<PostEffectPreset>();
    preset->useEffectSlot6 = preset->useEffectSlot4 = preset->useEffectSlot3 = preset->useNoiseAndGrains = true;
    preset->useSsao = preset->useBloom = preset->useFog = preset->useToneMapping = true;
    preset->useContrastEnhance = true;
    return preset;
}

// One rig goes through all stages in turn. The stages that need a hidden debug overlay come first,
// because the forced switch-off at the end happens once and cannot be repeated on the same rig.
void Effects(GameArena& arena)
{
    FakeServices fakes;
    GameObject* core = MakeCore({});
    DebugOverlay* overlay = core->AddComponent<DebugOverlay>();
    DevConsole* console = DevConsole::get_Instance();
    // Hidden from the start, or the first preset would trigger the forced switch-off instead of
    // the quality table. HideOverlay stays true to the end; the last stage makes the overlay
    // visible through ShowOverlay alone.
    console->HideOverlay = true;
    console->ShowOverlay = false;
    GameObject* cameraObject = GameObject::Find(NewString(Names::kCameraObject));
    GameCamera* rig = cameraObject->AddComponent<GameCamera>();
    // Holds the addresses of the rig's fields, not the effects, since the fields are only filled
    // in the loop below. Entry i belongs to names[i], and the 11 in the lambda must match the
    // length of both arrays.
    ImageEffect** slots[] = {&rig->ssaoEffect,        &rig->bloomEffect,          &rig->effectSlot3,
                             &rig->effectSlot4,       &rig->fogEffect,            &rig->effectSlot6,
                             &rig->toneMappingEffect, &rig->noiseAndGrainsEffect, &rig->contrastEnhanceEffect,
                             &rig->effectSlot10,      &rig->fadeEffect};
    const char* names[] = {"ssao", "bloom", "slot3", "slot4", "fog", "slot6", "tone", "noise", "contrast",
                           "slot10", "fade"};
    // Filled before the first frame is stepped, so the rig never runs a frame with an empty effect
    // field.
    for (ImageEffect** slot : slots)
        *slot = cameraObject->AddComponent<ImageEffect>();
    arena.StepFrames(1);
    const auto on = [&](const char* what) {
        std::string list;
        for (size_t index = 0; index < 11; ++index)
            list += (*slots[index])->get_enabled() ? std::string(" ") + names[index] : "";
        Trace("%s:%s", what, list.empty() ? " none" : list.c_str());
    };
    for (ImageEffect** slot : slots)
        (*slot)->set_enabled(false);
    PostEffectPreset* all = AllOn();
    // Nothing is reset between the six passes, so a preset must also switch off what the one
    // before left on. Quality 0 with switches on leaves slot3 and fog running; the next line,
    // quality 1 with switches off, lists slot4, tone and contrast without them.
    for (int quality : {0, 1, 2})
    {
        overlay->QualityLevel = quality;
        for (bool switches : {false, true})
        {
            // The switches move together, so the trace shows their joint result: slot3 and fog are
            // added at each quality.
            overlay->FogEffects = overlay->ExtraEffects = switches;
            rig->ApplyPreset(all);
            on(("quality " + std::to_string(quality) + (switches ? " switches on" : " switches off")).c_str());
        }
    }
    // Levels outside 1 to 6 take the first level's preset.
    rig->levelPreset1 = Nuvra::Vorpex::New<PostEffectPreset>();
    rig->levelPreset6 = Nuvra::Vorpex::New<PostEffectPreset>();
    for (int level : {0, 7, 6})
    {
        rig->ApplyLevelPreset(level);
        // Compared by address, which tells the two presets apart although their contents are
        // equal.
        Trace("level %d: first %d, sixth %d", level, rig->currentPreset == rig->levelPreset1,
              rig->currentPreset == rig->levelPreset6);
    }
    // The state overlays show only with force while the overlay is hidden.
    rig->stateOverlayA = GameObject::New(NewString("State A"));
    rig->stateOverlayB = GameObject::New(NewString("State B"));
    rig->stateOverlayA->SetActive(false);
    rig->stateOverlayB->SetActive(false);
    rig->ShowStateOverlays(true, false);
    Trace("unforced: %d %d", rig->stateOverlayA->get_activeSelf(), rig->stateOverlayB->get_activeSelf());
    rig->ShowStateOverlays(true, true);
    Trace("forced: %d %d", rig->stateOverlayA->get_activeSelf(), rig->stateOverlayB->get_activeSelf());
    // A fade of no length ends on its first frame at the saved strength.
    rig->savedFadeEffectStrength = 0.8f;
    // Starts away from the saved 0.8, so the traced 0.80 must have been written by the fade. No
    // frame is stepped before the trace: the whole fade ends inside the call and leaves no routine
    // behind.
    rig->fadeEffect->strength = 0.1f;
    rig->FadeEffect(true, 0.0f);
    Trace("fade: strength %.2f, enabled %d, running %d", rig->fadeEffect->strength, rig->fadeEffect->get_enabled(),
          rig->fadeRoutine != nullptr);
    // Visible overlay: the first preset switches all eleven off, later ones
    // nothing, also after hiding and showing the overlay again.
    for (ImageEffect** slot : slots)
        (*slot)->set_enabled(true);
    console->ShowOverlay = true;
    rig->ApplyPreset(all);
    on("visible");
    // Fog is the probe for the latch. It stays on through the second preset, so that preset
    // neither switches effects off again nor applies its nine flags.
    rig->fogEffect->set_enabled(true);
    console->ShowOverlay = false;
    console->ShowOverlay = true;
    rig->ApplyPreset(all);
    on("visible again");
}

TEST_F(CoreArenaTest, PresetsFollowTheQualityTableLevelsFallBackAndAVisibleOverlaySwitchesEffectsOffOnce)
{
    const ArenaRun run = Run(&Effects);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading number is the count of frames stepped so far, 1 throughout because the scenario
    // steps a single frame.
    const std::vector<std::string> expected = {
        "1 quality 0 switches off: none",
        "1 quality 0 switches on: slot3 fog",
        "1 quality 1 switches off: slot4 tone contrast",
        "1 quality 1 switches on: slot3 slot4 fog tone contrast",
        "1 quality 2 switches off: ssao bloom slot4 slot6 tone noise contrast",
        "1 quality 2 switches on: ssao bloom slot3 slot4 fog slot6 tone noise contrast",
        "1 level 0: first 1, sixth 0",
        "1 level 7: first 1, sixth 0",
        "1 level 6: first 0, sixth 1",
        "1 unforced: 0 0",
        "1 forced: 1 1",
        "1 fade: strength 0.80, enabled 1, running 0",
        "1 visible: none",
        "1 visible again: fog",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
