// The rig's presets carry every tuning value into their effects and a
// capture brings them back; weather by level and by the room's one draw;
// the state, damage and critical overlays with their guards; the flash held
// or faded along its ease; and the effect benchmark started by name.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Core/GameNames.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/ImageEffect.h"
#include "Game/Run/Room.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Lighting/RenderSettings.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// The rig on the scene's camera with its eleven effects, each on a child
// object of its own name; the debug overlay hidden at quality 2 with both
// switches on.
GameCamera* MakeEffectRig(FakeServices& fakes, bool withPlayer)
{
    // Set before MakeCore builds the objects. The caller declares the fakes ahead of this call, so
    // they outlive the rig's use in the scenario.
    fakes.m_Progression.m_CharactersToSpawn = withPlayer ? 1 : 0;
    if (withPlayer)
        GameObject::New(NewString("Input"))->AddComponent<InputController>();
    GameObject* core = MakeCore({.m_PersistentRoot = withPlayer, .m_FlowController = withPlayer});
    DebugOverlay* overlay = core->AddComponent<DebugOverlay>();
    DevConsole::get_Instance()->HideOverlay = true;
    DevConsole::get_Instance()->ShowOverlay = false;
    // At quality 2 with both switches on, no flag of a preset is held back, so the scenarios see
    // the preset's own choice of effects.
    overlay->QualityLevel = 2;
    overlay->FogEffects = overlay->ExtraEffects = true;
    GameObject* cameraObject = GameObject::Find(NewString(Names::kCameraObject));
    GameCamera* rig = cameraObject->AddComponent<GameCamera>();
    // Pairs each rig field with the name of the child that will carry its effect. The member
    // pointers let one loop fill fields of a rig that is only known at run time. The benchmark's
    // result lines show the same names, such as Slot 6, so renaming an entry here changes that
    // test's expected text.
    const struct
    {
        ImageEffect* GameCamera::*slot;
        const char* name;
    } effects[] = {{&GameCamera::ssaoEffect, "SSAO"},
                   {&GameCamera::bloomEffect, "Bloom"},
                   {&GameCamera::effectSlot3, "Slot 3"},
                   {&GameCamera::effectSlot4, "Slot 4"},
                   {&GameCamera::fogEffect, "Fog"},
                   {&GameCamera::effectSlot6, "Slot 6"},
                   {&GameCamera::toneMappingEffect, "Tone Mapping"},
                   {&GameCamera::noiseAndGrainsEffect, "Noise"},
                   {&GameCamera::contrastEnhanceEffect, "Contrast"},
                   {&GameCamera::effectSlot10, "Slot 10"},
                   {&GameCamera::fadeEffect, "Fade"}};
    for (const auto& effect : effects)
    {
        GameObject* child = GameObject::New(NewString(effect.name));
        child->get_transform()->set_parent(cameraObject->get_transform());
        rig->*effect.slot = child->AddComponent<ImageEffect>();
    }
    // No frame has been stepped since the rig was added. Callers set their further fields first
    // and then step, because the rig settles some of them on its first frame, such as the second
    // state overlay.
    return rig;
}

// Every float of a preset, in declaration order.
std::vector<float PostEffectPreset::*> PresetFloats()
{
    using P = PostEffectPreset;
    // The order carries meaning: PresetRoundTrip numbers these from 1, and the expected lines
    // follow from it. Six for ssao give 1 to 6, seven for bloom and seven for the lens flare 7 to
    // 20, fog 21 to 23, tone mapping 24, contrast 25 to 27, noise 28 to 33. A float inserted in
    // the middle shifts the numbers after it.
    return {&P::ssao1,      &P::ssao2,      &P::ssao3,      &P::ssao4,      &P::ssao5,      &P::ssao6,
            &P::bloom1,     &P::bloom2,     &P::bloom3,     &P::bloom4,     &P::bloom5,     &P::bloom6,
            &P::bloom7,     &P::lensFlare1, &P::lensFlare2, &P::lensFlare3, &P::lensFlare4, &P::lensFlare5,
            &P::lensFlare6, &P::lensFlare7, &P::fog1,       &P::fog2,       &P::fog3,       &P::toneMapping1,
            &P::contrast1,  &P::contrast2,  &P::contrast3,  &P::noise1,     &P::noise2,     &P::noise3,
            &P::noise4,     &P::noise5,     &P::noise6};
}

// Each value gets a leading space, and an effect without settings gives an empty text. With %g
// whole numbers print without decimals, so 21.0 becomes 21.
std::string Settings(ImageEffect* effect)
{
    std::string text;
    for (int32_t index = 0; effect->settings != nullptr && index < effect->settings->GetCount(); ++index)
    {
        // Long enough for any finite float: the longest form, such as -1.17549e-38, takes 12
        // characters, plus the space and the terminator.
        char value[16];
        std::snprintf(value, sizeof value, " %g", static_cast<double>((*effect->settings)[index]));
        text += value;
    }
    return text;
}

void PresetRoundTrip(GameArena& arena)
{
    FakeServices fakes;
    GameCamera* rig = MakeEffectRig(fakes, false);
    arena.StepFrames(1);
    PostEffectPreset* preset = Nuvra::Vorpex::New<PostEffectPreset>();
    // Bloom, tone mapping and contrast stay off on purpose. Their values still appear in the
    // trace, which shows that a preset writes the settings of an effect it leaves disabled.
    preset->useSsao = preset->useFog = preset->useNoiseAndGrains = true;
    const std::vector<float PostEffectPreset::*> floats = PresetFloats();
    // 33 different whole numbers, so two swapped fields show up in the trace. Floats hold them
    // exactly, which lets the capture be compared with != below.
    for (size_t index = 0; index < floats.size(); ++index)
        preset->*floats[index] = static_cast<float>(index + 1);
    // Only the middle one of three switches is set. The trace 0 1 0 shows that it lands at index 1
    // and does not spill into its neighbours.
    preset->fogSwitch2 = true;
    preset->fogColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
    preset->lensFlareColor = Color(0.9f, 0.8f, 0.7f, 0.6f);
    // The alpha of 0.5 is there to be lost: the effect keeps the colour as a vector of three
    // components, so the capture has no alpha to read and returns 1.00.
    preset->noiseColor = Color(0.25f, 0.5f, 0.75f, 0.5f);
    rig->ApplyPreset(preset);
    Trace("ssao:%s", Settings(rig->ssaoEffect).c_str());
    Trace("bloom:%s", Settings(rig->bloomEffect).c_str());
    Trace("fog:%s, switches %d %d %d", Settings(rig->fogEffect).c_str(), rig->fogEffect->GetSwitch(0),
          rig->fogEffect->GetSwitch(1), rig->fogEffect->GetSwitch(2));
    Trace("tone:%s; contrast:%s; noise:%s", Settings(rig->toneMappingEffect).c_str(),
          Settings(rig->contrastEnhanceEffect).c_str(), Settings(rig->noiseAndGrainsEffect).c_str());
    const Vector3 noise = rig->noiseAndGrainsEffect->colourVector;
    // The fog colour goes to the scene's render settings, not to the fog effect, so it is read
    // from there.
    const Color fog = NuvraEngine::RenderSettings::get_fogColor();
    Trace("noise colour (%.2f %.2f %.2f), scene fog (%.1f %.1f %.1f)", noise.x, noise.y, noise.z, fog.r, fog.g, fog.b);

    // The capture reads the effects back: their enabled states, every value
    // (one changed on the effect by hand), the scene's fog colour and the
    // noise colour with an opaque alpha.
    rig->ssaoEffect->SetSetting(2, 42.0f);
    // The applied preset had bloom off. A captured flag of 1 therefore comes from the effect's
    // enabled state and not from a remembered preset.
    rig->bloomEffect->set_enabled(true);
    PostEffectPreset* captured = Nuvra::Vorpex::New<PostEffectPreset>();
    rig->CapturePreset(captured);
    int differing = 0;
    // Counts the floats that changed on the way through the effects. Setting index 2 of ssao, its
    // third value, went from 3 to 42, so exactly one difference is due.
    for (size_t index = 0; index < floats.size(); ++index)
        differing += captured->*floats[index] != preset->*floats[index] ? 1 : 0;
    // The one intended difference is taken off, which leaves 0. If the change by hand were not
    // captured, the count would be 0 and the trace would show -1.
    Trace("captured: ssao3 %g, other values differing %d", static_cast<double>(captured->ssao3), differing - 1);
    Trace("captured flags: ssao %d bloom %d fog %d noise %d tone %d, fog switch 2 %d", captured->useSsao,
          captured->useBloom, captured->useFog, captured->useNoiseAndGrains, captured->useToneMapping,
          captured->fogSwitch2);
    const Color c = captured->noiseColor;
    const Color flare = captured->lensFlareColor;
    // The flare colour keeps its alpha of 0.6, unlike the noise colour, whose alpha comes back as
    // 1.
    Trace("captured colours: noise (%.2f %.2f %.2f %.2f), fog %d, flare alpha %.1f", c.r, c.g, c.b, c.a,
          captured->fogColor == preset->fogColor, flare.a);
}

TEST_F(CoreArenaTest, APresetCopiesEveryTuningValueIntoItsEffectAndACaptureReadsThemBack)
{
    const ArenaRun run = Run(&PresetRoundTrip);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 ssao: 1 2 3 4 5 6",
        "1 bloom: 7 8 9 10 11 12 13 14 15 16 17 18 19 20",
        "1 fog: 21 22 23, switches 0 1 0",
        "1 tone: 24; contrast: 25 26 27; noise: 28 29 30 31 32 33",
        "1 noise colour (0.25 0.50 0.75), scene fog (0.1 0.2 0.3)",
        "1 captured: ssao3 42, other values differing 0",
        "1 captured flags: ssao 1 bloom 1 fog 1 noise 1 tone 0, fog switch 2 1",
        "1 captured colours: noise (0.25 0.50 0.75 1.00), fog 1, flare alpha 0.6",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

void WeatherAndOverlays(GameArena& arena)
{
    FakeServices fakes;
    GameCamera* rig = MakeEffectRig(fakes, false);
    const auto make = [](const char* name) { return GameObject::New(NewString(name)); };
    // An ordinary object serves as the prefab. It is inactive, so the template itself is not on
    // show, and the copy is recognised by the (Clone) added to its name.
    rig->weatherPrefabLevel2 = make("Rain");
    rig->weatherPrefabLevel2->SetActive(false);
    rig->stateOverlayA = make("State A");
    // stateOverlayB itself is not set here. The rig fills it from one of the two variants by the
    // end of its first frame, and the name traced below tells which: the second.
    rig->stateOverlayVariantFirst = make("State B weak");
    rig->stateOverlayVariantSecond = make("State B");
    rig->damageOverlay = make("Damage");
    rig->criticalOverlay = make("Critical");
    rig->secondaryOverlay = make("Secondary");
    rig->tertiaryOverlay = make("Tertiary");
    rig->extraEffectObject = make("Extra");
    for (GameObject* overlay : {rig->damageOverlay, rig->criticalOverlay, rig->secondaryOverlay,
                                rig->tertiaryOverlay, rig->extraEffectObject})
        overlay->SetActive(false);
    arena.StepFrames(1);
    Trace("second state overlay: %s", Utf8(rig->stateOverlayB->get_name()).c_str());

    // Weather: a room draws once against the chance, then keeps its answer
    // whatever the chance asked later.
    for (float first : {1.0f, 0.0f})
    {
        // A new room for each pass, since a room that has drawn keeps its answer. The first pass
        // asks at 1, 0 and 0.5 and gets yes three times; the second asks at 0, 1 and 0.5 and gets
        // no three times.
        Room* room = make("Room")->AddComponent<Room>();
        std::string draws;
        for (float chance : {first, 1.0f - first, 0.5f})
            draws += room->HasWeather(chance) ? " yes" : " no";
        Trace("first asked at %.0f:%s", first, draws.c_str());
    }
    // Makes the draw of a fresh room certain, so a traced none comes from the level, the lacking
    // prefab or the disabling flag and not from chance.
    rig->weatherChance = 1.0f;
    const auto spawn = [&](int level, const char* what) {
        GameFlowController::set_CurrentLevel(level);
        // Cleared before each spawn, or the copy from an earlier call would be reported as the
        // result of this one. The room is new each time for the same reason: an old one would
        // answer with its earlier draw.
        rig->weatherInstance = nullptr;
        rig->SpawnWeather(make("Fresh Room")->AddComponent<Room>());
        GameObject* weather = rig->weatherInstance;
        // The text built for a found instance is a temporary. It lives until the whole Trace
        // statement has ended, so passing its c_str() here is valid; storing that pointer for
        // later would not be.
        Trace("%s: %s", what,
              weather == nullptr ? "none"
                                 : (Utf8(weather->get_name()) + " under the camera " +
                                    std::to_string(weather->get_transform()->get_parent() == rig->get_transform()))
                                       .c_str());
    };
    spawn(2, "level 2");
    spawn(3, "level 3 without a prefab");
    spawn(7, "level 7");
    // Level 2 gave a copy a moment ago, so the flag is the one thing that can make this spawn come
    // out empty.
    rig->disableWeather = true;
    spawn(2, "disabled");

    const auto shown = [&](const char* what) {
        Trace("%s: damage %d critical %d secondary %d tertiary %d", what, rig->damageOverlay->get_activeSelf(),
              rig->criticalOverlay->get_activeSelf(), rig->secondaryOverlay->get_activeSelf(),
              rig->tertiaryOverlay->get_activeSelf());
    };
    rig->ShowDamageOverlay(true);
    rig->ShowSecondaryOverlay(true);
    rig->ShowTertiaryOverlay(true);
    shown("shown");
    // Damage and critical exclude each other: showing one hides the other, in both directions. The
    // secondary and tertiary overlays keep their state.
    rig->ShowCriticalOverlay(true);
    shown("critical");
    rig->ShowDamageOverlay(true);
    shown("damage again");
    // Hiding damage does not bring the critical overlay back, although it was showing before
    // damage replaced it.
    rig->ShowDamageOverlay(false);
    shown("damage hidden");
    // The visible debug overlay holds back all but the tertiary one; hiding
    // still works.
    DevConsole::get_Instance()->ShowOverlay = true;
    rig->ShowDamageOverlay(true);
    rig->ShowCriticalOverlay(true);
    // The secondary overlay is already showing from the earlier step, so its 1 in the next line
    // means that a visible debug overlay does not hide what is on show. Damage and critical were
    // both off and stay off.
    rig->ShowSecondaryOverlay(true);
    shown("debug overlay visible");
    rig->ShowSecondaryOverlay(false);
    rig->ShowTertiaryOverlay(false);
    // Set after the tertiary overlay has been hidden, so the 0 in the trace is the refused request
    // to show it.
    rig->disableTertiaryOverlay = true;
    rig->ShowTertiaryOverlay(true);
    shown("hidden, tertiary disabled");
    // The debug overlay is still visible at this point, and the extra effect shows nevertheless.
    rig->ShowExtraEffect();
    Trace("extra effect %d", rig->extraEffectObject->get_activeSelf());
}

TEST_F(CoreArenaTest, WeatherFollowsTheLevelAndTheRoomsDrawAndTheOverlaysKeepTheirGuards)
{
    const ArenaRun run = Run(&WeatherAndOverlays);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 second state overlay: State B",
        "1 first asked at 1: yes yes yes",
        "1 first asked at 0: no no no",
        "1 level 2: Rain(Clone) under the camera 1",
        "1 level 3 without a prefab: none",
        "1 level 7: none",
        "1 disabled: none",
        "1 shown: damage 1 critical 0 secondary 1 tertiary 1",
        "1 critical: damage 0 critical 1 secondary 1 tertiary 1",
        "1 damage again: damage 1 critical 0 secondary 1 tertiary 1",
        "1 damage hidden: damage 0 critical 0 secondary 1 tertiary 1",
        "1 debug overlay visible: damage 0 critical 0 secondary 1 tertiary 1",
        "1 hidden, tertiary disabled: damage 0 critical 0 secondary 0 tertiary 0",
        "1 extra effect 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

void Flashes(GameArena& arena)
{
    FakeServices fakes;
    GameCamera* rig = MakeEffectRig(fakes, false);
    GameObject* flash = GameObject::New(NewString("Flash"));
    flash->SetActive(false);
    NuvraEngine::Material* material = NuvraEngine::Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));
    rig->flashObject = flash;
    auto* flashRenderer = flash->AddComponent<NuvraEngine::MeshRenderer>();
    flashRenderer->set_material(material);
    rig->flashRenderer = flashRenderer;
    rig->flashColorProperty = NuvraEngine::Shader::PropertyToID(NewString("_Color"));
    // The alpha of 0.8 is where both kinds of flash start; the expected numbers are fractions of
    // it.
    rig->flashColor = Color(1.0f, 1.0f, 1.0f, 0.8f);
    rig->flashDuration = 0.5f;
    rig->flashEase = 2;
    arena.StepFrames(1);
    // The flash tints the renderer's own copy of its material.
    const auto alpha = [&] { return flashRenderer->get_material()->GetColor(rig->flashColorProperty).a; };
    // With true the flash is held. Ten frames are a third of the half second a fade takes, so a
    // fading flash would already have dropped to 0.53, while this one still reads 0.80.
    rig->Flash(true);
    arena.StepFrames(10);
    Trace("held: shown %d, alpha %.2f", flash->get_activeSelf(), alpha());
    // Faded: linear over half a second of unscaled time, then hidden.
    rig->Flash(false);
    std::string path;
    int frames = 0;
    // The flash ends the loop by hiding its object. The limit of 60, twice the expected 30 frames,
    // keeps a flash that never hides from running the scenario forever; it would show as a wrong
    // count.
    while (flash->get_activeSelf() && frames < 60)
    {
        arena.StepFrames(1);
        ++frames;
        // Samples follow the step, so the third one is taken on frame 30, when the object has just
        // been hidden. It still reads the alpha of frame 29: 0.8 times 1/30 is about 0.027,
        // printed as 0.03.
        if (frames % 10 == 0)
        {
            char value[16];
            std::snprintf(value, sizeof value, " %.2f", static_cast<double>(alpha()));
            path += value;
        }
    }
    Trace("faded:%s, hidden after %d frames", path.c_str(), frames);
    // The object is already hidden by the fade, so the traced 0 shows that the request was
    // refused.
    rig->disableFlash = true;
    rig->Flash(true);
    Trace("disabled: shown %d", flash->get_activeSelf());
}

TEST_F(CoreArenaTest, AFlashHoldsOrFadesAlongItsEaseInUnscaledTimeThenHidesItsObject)
{
    const ArenaRun run = Run(&Flashes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 0.8 down to 0 over 30 frames: a third of the way each 10 frames; the
    // frame that reaches the end hides the object, leaving the last alpha.
    const std::vector<std::string> expected = {"11 held: shown 1, alpha 0.80",
                                               "41 faded: 0.53 0.27 0.03, hidden after 30 frames",
                                               "41 disabled: shown 0"};
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// The benchmark's result lines are plain log lines, which the arena's own
// record leaves out.
std::vector<std::string> s_BenchmarkLines;

// Registered as a plain function pointer, which cannot capture, so the lines go into a variable at
// namespace scope.
void KeepBenchmarkLine(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message != nullptr ? message : "";
    // The search is case sensitive. The result lines contain the phrase in lower case and are
    // kept, while the opening line begins with a capital E and is passed over; the test finds that
    // one in the scenario's log instead.
    if (text.find("effect benchmark") != std::string::npos)
        s_BenchmarkLines.push_back(text.substr(0, text.find('\n')));
}

void Benchmark(GameArena& arena)
{
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&KeepBenchmarkLine);
    FakeServices fakes;
    GameCamera* rig = MakeEffectRig(fakes, true);
    arena.StepFrames(2);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    // The preparation's 0.99 reaches the time scale of 1 at once.
    player->timeScaleEaseRate = 10.0f;
    arena.StepFrames(1);
    // Switched on by hand so that the benchmark has something to switch off; the trace after the
    // start reads fog on 0.
    rig->fogEffect->set_enabled(true);
    Trace("started %d", rig->StartCoroutine(NewString("BenchmarkEffects")) != nullptr);
    // No frame lies between the start and this trace. The lock, the protection from death and the
    // switching off of the fog must therefore happen before the coroutine's first wait.
    Trace("locked %d, no death %d, fog on %d", player->get_ControlsLocked(), DevConsole::get_Instance()->NoDeath,
          rig->fogEffect->get_enabled());
    int frames = 0;
    // The released controls mark the end of the benchmark. The limit of 1000 frames, more than
    // double the expected 450, ends the scenario even if the player is never given back.
    while (player->get_ControlsLocked() && frames < 1000)
    {
        arena.StepFrames(1);
        ++frames;
    }
    // Fog was on before the benchmark and reads 0 here: the run leaves the timed effects off and
    // does not restore their earlier states.
    Trace("unlocked after %d frames; on: fog %d ssao %d bloom %d slot6 %d slot3 %d slot4 %d", frames,
          rig->fogEffect->get_enabled(), rig->ssaoEffect->get_enabled(), rig->bloomEffect->get_enabled(),
          rig->effectSlot6->get_enabled(), rig->effectSlot3->get_enabled(), rig->effectSlot4->get_enabled());
    // Taken off before the loop below, so that nothing logged from here on can append to the
    // vector while it is being walked.
    Nuvra::GetGlobalCallbacks().m_LogMessage.Unregister(&KeepBenchmarkLine);
    for (const std::string& line : s_BenchmarkLines)
        Trace("%s", line.c_str());
}

TEST_F(CoreArenaTest, TheEffectBenchmarkStartedByNameTimesEachEffectAloneAndGivesThePlayerBack)
{
    const ArenaRun run = Run(&Benchmark);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // One second, then per effect five settling frames and 60 counted ones
    // of 1/60 s each.
    const std::vector<std::string> expected = {
        "3 started 1",
        "3 locked 1, no death 1, fog on 0",
        "453 unlocked after 450 frames; on: fog 0 ssao 0 bloom 0 slot6 0 slot3 0 slot4 0",
        "453 Fog effect benchmark: 16.667 ms per frame",
        "453 SSAO effect benchmark: 16.667 ms per frame",
        "453 Bloom effect benchmark: 16.667 ms per frame",
        "453 Slot 6 effect benchmark: 16.667 ms per frame",
        "453 Slot 3 effect benchmark: 16.667 ms per frame",
        "453 Slot 4 effect benchmark: 16.667 ms per frame",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // Unlike in the other tests the log is not empty: the benchmark announces itself at error
    // level, once, on the frame it was started.
    EXPECT_EQ(ScenarioLog(run),
              std::vector<std::string>{"3 error Effect benchmark: timing each camera effect on its own."});
}
} // namespace
} // namespace Game::Testing
