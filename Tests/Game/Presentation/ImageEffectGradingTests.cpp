// The camera's contrast, tonemapping, occlusion and film-noise effects in
// the running arena with the game's own shaders: the buffer sizes each frame
// step takes (as the recorded viewports), the clamps stored back, the
// parameters handed to the shaders, the support checks, the unsharp mask's
// call sequence as a golden list, and the camera's presets through the real
// components.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Presentation/ImageEffectCalls.h"
#include "Tests/Game/Presentation/ImageEffectProbes.h"
#include "Tests/Game/Presentation/ImageEffectRig.h"

#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/GameCamera.h"
#include "Game/Presentation/ImageEffects/AmbientOcclusionEffects.h"
#include "Game/Presentation/ImageEffects/BloomEffect.h"
#include "Game/Presentation/ImageEffects/ContrastEffects.h"
#include "Game/Presentation/ImageEffects/FilmNoiseEffects.h"
#include "Game/Presentation/ImageEffects/GlobalFogEffect.h"
#include "Game/Presentation/ImageEffects/TonemappingEffect.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Material.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Platform/TextureFormat.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/Game/GoldenList.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Camera;
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Material;
using NuvraEngine::Object;
using NuvraEngine::RenderTexture;
using NuvraEngine::Shader;

// Drives contrast, tonemapping, occlusion and film-noise effects through single frame steps and
// compares what they did, written out as text, with lists of expected lines. Each scenario
// function runs inside the arena: it gives new effects the shipped shaders, steps a frame so that
// Start runs, changes settings, runs frames through FrameSizes or DeviceCalls, and reports with
// Trace. The matching TEST_F starts the scenario through Run, requires exit code 0 and then
// compares the trace lines in order. Settings, textures and device capabilities carry over from
// step to step within a scenario, so moving, adding or removing a step changes later lines as
// well.
class ImageEffectGradingTest : public GameContentArenaTest<ImageEffectGradingTest>
{
public:
    static constexpr const char* kBundleName = "image-effects-grading";
};

// Counts entries, not occurrences: a message holding the text twice still adds one. The total
// covers the capture's entries so far, so a scenario that wants the lines of a few frames takes
// the count before and after and subtracts.
int CountContaining(const Nuvra::LogCapture& log, const std::string& text)
{
    int count = 0;
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        count += entry.m_Message.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// Reads a shader vector through the colour getter, so x, y, z and w come back as r, g, b and a.
// The values need not be colours: the film grain's _MidGrey comes back with a blue of -4.
Color VectorOf(Material* material, const char* name)
{
    return material->GetColor(NewString(name));
}

// --- Contrast ------------------------------------------------------------------

constexpr const char* kUnsharpGolden = NUVRA_GAME_TEST_SOURCE "/Presentation/ImageEffectUnsharpCalls.txt";

// The two contrast effects share one camera, but each frame step below drives a single effect
// directly. The unsharp lines carry their own prefix, because the test sends them to the golden
// list and the others to the inline list.
void Contrast(GameArena& arena)
{
    Nuvra::LogCapture log;
    FullCapabilities();
    arena.StepFrames(1);
    GameObject* object = QuietCamera("Contrast Camera");
    UnsharpContrastEffect* unsharp = object->AddComponent<UnsharpContrastEffect>();
    // Shaders have to be in place before the next StepFrames, since Start runs there and switches
    // the stretch off when one of its shaders is missing.
    unsharp->maskBlurShader = Shipped<UnsharpContrastEffect>()->maskBlurShader;
    unsharp->sharpenShader = Shipped<UnsharpContrastEffect>()->sharpenShader;
    AutoContrastEffect* stretch = object->AddComponent<AutoContrastEffect>();
    AutoContrastEffect* shipped = Shipped<AutoContrastEffect>();
    stretch->firstPassShader = shipped->firstPassShader;
    stretch->reduceShader = shipped->reduceShader;
    stretch->adaptShader = shipped->adaptShader;
    stretch->applyShader = shipped->applyShader;
    arena.StepFrames(1);
    Trace("both on after Start: %d %d", unsharp->get_enabled(), stretch->get_enabled());

    // The unsharp mask: half, quarter, the two blurs, the composite.
    RenderTexture* source = RenderTexture::GetTemporary(64, 48, 0);
    RenderTexture* destination = RenderTexture::GetTemporary(64, 48, 0);
    // The callback limits the recording to the calls made by this one OnRenderImage. The "unsharp:
    // " prefix is what the test later uses to pick these lines out of the trace.
    for (const std::string& line : DeviceCalls(false, [&] { unsharp->OnRenderImage(source, destination); }))
        Trace("unsharp: %s", line.c_str());
    // The material keeps the value of the last blur drawn, so this shows the second blur only. The
    // quarter of a 64 wide frame is 16, and a spread of 1 gives 1 / 16 = 0.0625 along x and 0
    // along y.
    const Color offsets = VectorOf(unsharp->maskBlurMaterial, "_BlurOffsets");
    Trace("last blur offsets: %g %g (spread %g over the quarter width 16)", offsets.r, offsets.g, unsharp->maskSpread);
    // Unbinds the current target before the temporaries go back to the pool, so neither is left as
    // the active target after its release.
    RenderTexture::set_active(nullptr);
    RenderTexture::ReleaseTemporary(source);
    RenderTexture::ReleaseTemporary(destination);

    // The stretch's reduction chain: the measure at the source's size, the
    // halvings down to one texel, the adapted range, the frame.
    Trace("stretch 1x1: %s", FrameSizes(stretch, 1, 1).c_str());
    // Each halving rounds down but stays at 1 or more: 5x3 goes to 2x1 and then to 1x1. The 1x1
    // source above needs no halving at all, so its list goes straight from the measure to the
    // adapted range.
    Trace("stretch 5x3: %s", FrameSizes(stretch, 5, 3).c_str());
    // Read before the frame because the frame itself changes it. The index tells the two range
    // textures apart, and one frame moves it from 0 to 1.
    const int current = stretch->currentRange;
    FrameSizes(stretch, 4, 4);
    Trace("ping-pong: %d -> %d", current, stretch->currentRange);
    std::string factors;
    // The last pair shows that the rate compounds over time: 1/15 s is two 30ths, a rate of 0.5
    // leaves 0.5 x 0.5 = 0.25 of the way, and so the factor is 0.75. The rate therefore means the
    // same at different frame rates.
    for (const auto& [rate, delta] : {std::pair{0.02f, 0.0f}, std::pair{1.0f, 0.016f}, std::pair{0.02f, 1.0f / 30.0f},
                                      std::pair{0.5f, 1.0f / 15.0f}})
    {
        char text[32];
        // Four decimals keep single-precision noise out of the compared text.
        std::snprintf(text, sizeof text, " %.4f", AutoContrastEffect::AdaptationFactor(rate, delta));
        factors += text;
    }
    Trace("adaptation factors:%s", factors.c_str());
    // Off destroys both range textures; on makes them again.
    RenderTexture* before = (*stretch->rangeTextures)[0];
    stretch->set_enabled(false);
    // The saved pointer stays non-null after the texture is destroyed, so op_Implicit is what
    // tells whether the object still lives. The array slot is checked separately, as clearing the
    // slot and destroying the texture are two different things.
    const bool cleared = (*stretch->rangeTextures)[0] == nullptr && !Object::op_Implicit(before);
    stretch->set_enabled(true);
    Trace("ranges: cleared %d, remade %d", cleared, Object::op_Implicit((*stretch->rangeTextures)[1]));

    // Any shader left unassigned: Start switches the stretch off and no
    // frame step runs.
    GameObject* bare = QuietCamera("Bare Contrast Camera");
    // Gets three of its four shaders; applyShader stays null, which is enough for Start to disable
    // the effect.
    AutoContrastEffect* missing = bare->AddComponent<AutoContrastEffect>();
    missing->firstPassShader = shipped->firstPassShader;
    missing->reduceShader = shipped->reduceShader;
    missing->adaptShader = shipped->adaptShader;
    arena.StepFrames(2);
    Trace("no apply shader: enabled %d", missing->get_enabled());
    RenderTexture::set_active(nullptr);
}

// Sorts the trace into the unsharp calls, held in a golden file, and the remaining lines, compared
// inline. The relative order is kept within each group.
TEST_F(ImageEffectGradingTest, ContrastEffectsReduceToOneTexelClampTheAdaptationAndSharpenInFiveBlits)
{
    const ArenaRun run = Run(&Contrast);
    // Stops here on failure and prints the arena's log, since a scenario that ended early would
    // leave a partial trace and only confusing mismatches below.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> unsharp, rest;
    for (const std::string& line : run.m_Trace)
    {
        // Drops the first word of the trace line and the space after it. If there is no space,
        // find gives npos, npos + 1 wraps to 0 and the whole line is kept.
        const std::string text = line.substr(line.find(' ') + 1);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The prefix is 9 characters long, hence the substr(9).
        if (text.rfind("unsharp: ", 0) == 0)
            unsharp.push_back(text.substr(9));
        else
            rest.push_back(text);
    }
    ExpectGoldenList(kUnsharpGolden,
                     "# The unsharp mask's device calls for a 64 x 48 frame: the half and quarter copies, the\n"
                     "# two blurs of the quarter, the composite into the destination (one ImmediateBegin a blit).\n",
                     unsharp);
    const std::vector<std::string> expected = {
        "both on after Start: 1 1",
        "last blur offsets: 0.0625 0 (spread 1 over the quarter width 16)",
        // Measure, adapt, frame.
        // (the adapted range's target twice: made current to clear it, then
        // drawn into).
        "stretch 1x1: 1x1 1x1 1x1 1x1",
        "stretch 5x3: 5x3 2x1 1x1 1x1 1x1 5x3",
        "ping-pong: 0 -> 1",
        // Clamped up at no time passed, the whole way at rate 1, the rate
        // itself at one 30th of a second.
        "adaptation factors: 0.0100 1.0000 0.0200 0.7500",
        "ranges: cleared 1, remade 1",
        "no apply shader: enabled 0",
    };
    EXPECT_EQ(rest, expected);
    // The stretch without its apply shader is part of this run, so switching it off must not log
    // an error either.
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

// --- Tonemapping ---------------------------------------------------------------

NuvraEngine::AnimationCurve* CurveTo(float lastTime)
{
    // The keys sit at 0, half of lastTime and lastTime. CurveTo(4.0f) gives times 0, 2 and 4 with
    // values 0, 0.7 and 1, and the effect is then expected to pass a range scale of 1 / 4 = 0.25.
    System::ArrayOf<NuvraEngine::Keyframe>* keys = Nuvra::Vorpex::NewArray<NuvraEngine::Keyframe>(3);
    (*keys)[0] = NuvraEngine::Keyframe(0.0f, 0.0f);
    (*keys)[1] = NuvraEngine::Keyframe(lastTime * 0.5f, 0.7f);
    (*keys)[2] = NuvraEngine::Keyframe(lastTime, 1.0f);
    return NuvraEngine::AnimationCurve::New(keys);
}

// One effect goes through every step. The half-float check comes last because it changes the
// device capabilities and leaves the effect disabled, so no frame step could usefully follow it.
void Tonemapping(GameArena& arena)
{
    Nuvra::LogCapture log;
    FullCapabilities();
    arena.StepFrames(1);
    GameObject* object = QuietCamera("Tonemapping Camera");
    TonemappingEffect* tonemap = object->AddComponent<TonemappingEffect>();
    tonemap->tonemapShader = Shipped<TonemappingEffect>()->tonemapShader;
    arena.StepFrames(1);

    // The adaptive chain: the square copy, the halvings (both sides from the
    // width), the stored luminance, the frame.
    tonemap->operatorKind = 5;
    // From 256 there are eight halvings down to 1x1. The second 1x1 in the expected line is the
    // stored luminance, and 64x48 is the frame itself.
    tonemap->adaptiveSize = 256;
    Trace("adaptive 256: %s", FrameSizes(tonemap, 64, 48).c_str());
    tonemap->operatorKind = 6;
    // A side that is not a power of two rounds down at each halving: 200, 100, 50, 25, 12, 6, 3,
    // 1. The chain still ends at one texel.
    tonemap->adaptiveSize = 200;
    Trace("filtered 200: %s", FrameSizes(tonemap, 64, 48).c_str());
    Trace("stored luminance format %d", tonemap->adaptFormat);
    // A side below 2 has no halving: one 1 x 1 level rather than none.
    tonemap->adaptiveSize = 1;
    Trace("adaptive 1: %s", FrameSizes(tonemap, 64, 48).c_str());
    // Put back for the unknown-operator step further down, whose expected sizes start with 200x200
    // 100x100.
    tonemap->adaptiveSize = 200;

    // Exposure is raised to 0.001 and stored; operator 4 halves it.
    tonemap->operatorKind = 4;
    tonemap->exposure = 0.0f;
    // Run for its side effects; the sizes are not wanted. The frame writes the raised exposure
    // back to the field, 0.001, and hands operator 4 half of it, 0.0005.
    FrameSizes(tonemap, 8, 8);
    Trace("exposure 0: stored %g, passed %g", tonemap->exposure,
          FloatOf(tonemap->tonemapMaterial, "_ExposureAdjustment"));
    // Both settings are out of range on purpose. After one adaptive frame the fields themselves
    // read 0.001, so the clamp is stored and not just applied to what the shader gets.
    tonemap->adaptRate = -1.0f;
    tonemap->keyValue = 0.0f;
    tonemap->operatorKind = 5;
    FrameSizes(tonemap, 8, 8);
    Trace("adaptive clamps: rate %g key %g", tonemap->adaptRate, tonemap->keyValue);

    // The response curve's range scale: the last key's time.
    tonemap->operatorKind = 1;
    tonemap->responseCurve = CurveTo(4.0f);
    // The frame bakes the curve into its 256 x 1 texture and sets _RangeScale, both of which are
    // read next.
    FrameSizes(tonemap, 8, 8);
    Trace("curve to 4: scale %g, texture %d x %d", FloatOf(tonemap->tonemapMaterial, "_RangeScale"),
          tonemap->curveTexture->get_width(), tonemap->curveTexture->get_height());
    tonemap->responseCurve = Nuvra::Vorpex::New<NuvraEngine::AnimationCurve>();
    // Called directly, without a frame. A curve with no keys is given two, and the returned scale
    // of 0.5 matches a last key at time 2.
    const float keyless = tonemap->UpdateCurveTexture();
    Trace("keyless curve: scale %g, keys now %d", keyless, tonemap->responseCurve->get_length());
    tonemap->responseCurve = nullptr;
    const float absent = tonemap->UpdateCurveTexture();
    // The length is read only if the update has made a curve. A field still null would show as -1
    // in the trace instead of crashing the arena.
    Trace("no curve object: scale %g, keys now %d", absent,
          tonemap->responseCurve != nullptr ? tonemap->responseCurve->get_length() : -1);

    // An operator outside 0..6: the measurement's first reduction runs, then
    // one error a frame and the frame copied.
    tonemap->operatorKind = 9;
    // Taken before the first of the three frames. One of them runs inside the next Trace and two
    // follow it, so one error a frame gives a difference of 3.
    const int errorsBefore = CountContaining(log, "unknown operator");
    Trace("operator 9: %s", FrameSizes(tonemap, 64, 48).c_str());
    FrameSizes(tonemap, 64, 48);
    FrameSizes(tonemap, 64, 48);
    Trace("operator 9 errors over three frames: %d", CountContaining(log, "unknown operator") - errorsBefore);

    // Off destroys the stored luminance, so the next adaptive frame makes it
    // again.
    RenderTexture* stored = tonemap->adaptedLuminance;
    // Disabling clears the field, so the texture's pointer had to be saved beforehand to ask
    // afterwards whether the object was destroyed.
    tonemap->set_enabled(false);
    Trace("off: luminance gone %d, field cleared %d", !Object::op_Implicit(stored), tonemap->adaptedLuminance == nullptr);
    tonemap->set_enabled(true);
    // True means the texture was just made, false that it was already there. The two calls stand
    // in separate statements because C++ does not fix the order in which a call's arguments are
    // evaluated.
    const bool first = tonemap->EnsureAdaptationTexture();
    const bool second = tonemap->EnsureAdaptationTexture();
    Trace("fresh after off %d, then %d", first, second);

    // A device without half-float render textures: off.
    Nuvra::GetGraphicsCaps()
        .renderTextureFormatSupported[static_cast<int>(NuvraEngine::RenderTextureFormat::ARGBHalf)] = false;
    // Operator 3 is a fixed curve with no adaptation, yet the effect must still switch itself off
    // when the format is missing. The support check happens in the frame step, so a frame has to
    // run before the flag is read.
    tonemap->operatorKind = 3;
    FrameSizes(tonemap, 8, 8);
    Trace("no half floats: enabled %d", tonemap->get_enabled());
    RenderTexture::set_active(nullptr);
}

TEST_F(ImageEffectGradingTest, TonemappingHalvesToOneTexelClampsItsSettingsAndBakesTheCurveRange)
{
    const ArenaRun run = Run(&Tonemapping);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "adaptive 256: 256x256 128x128 64x64 32x32 16x16 8x8 4x4 2x2 1x1 1x1 64x48",
        "filtered 200: 200x200 100x100 50x50 25x25 12x12 6x6 3x3 1x1 1x1 64x48",
        "stored luminance format 13",
        "adaptive 1: 1x1 1x1 1x1 64x48",
        "exposure 0: stored 0.001, passed 0.0005",
        "adaptive clamps: rate 0.001 key 0.001",
        "curve to 4: scale 0.25, texture 256 x 1",
        "keyless curve: scale 0.5, keys now 2",
        "no curve object: scale 0.5, keys now 2",
        "operator 9: 200x200 100x100 1x1 64x48",
        "operator 9 errors over three frames: 3",
        "off: luminance gone 1, field cleared 1",
        "fresh after off 1, then 0",
        "no half floats: enabled 0",
    };
    EXPECT_EQ(Texts(run), expected);
    // The unknown operator's lines are the run's only errors.
    EXPECT_EQ(ErrorsAfterStartUp(run).size(), 3u) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

// --- Occlusion -----------------------------------------------------------------

void Occlusion(GameArena& arena)
{
    FullCapabilities();
    arena.StepFrames(1);
    GameObject* object = QuietCamera("Occlusion Camera");
    AmbientOcclusionEffect* occlusion = object->AddComponent<AmbientOcclusionEffect>();
    occlusion->occlusionShader = Shipped<AmbientOcclusionEffect>()->occlusionShader;
    occlusion->jitterTexture = Shipped<AmbientOcclusionEffect>()->jitterTexture;
    AmbientObscuranceEffect* obscurance = object->AddComponent<AmbientObscuranceEffect>();
    obscurance->obscuranceShader = Shipped<AmbientObscuranceEffect>()->obscuranceShader;
    arena.StepFrames(1);
    Trace("started: occlusion %d supported %d, obscurance %d, camera depth mode %d", occlusion->get_enabled(),
          occlusion->supported, obscurance->get_enabled(),
          static_cast<int>(object->GetComponent<Camera>()->get_depthTextureMode()));
    // Off while the occlusion is measured, and enabled again for its own steps near the end.
    obscurance->set_enabled(false);

    // The divisor is clamped to 1..6 before the division.
    for (int divisor : {0, 9})
    {
        occlusion->downsampleDivisor = divisor;
        // Runs in its own statement because the frame stores the clamped divisor, which Trace then
        // prints. With both in one argument list the divisor might be read before the clamp. For
        // 9, clamped to 6, the term is 60 / 6 by 48 / 6, that is 10x8.
        const std::string sizes = FrameSizes(occlusion, 60, 48);
        Trace("divisor %d runs with %d: %s", divisor, occlusion->downsampleDivisor, sizes.c_str());
    }
    occlusion->downsampleDivisor = 2;
    Trace("1024x768 divisor 2: %s", FrameSizes(occlusion, 1024, 768).c_str());
    // With no width to blur, both blur draws disappear: the half-size term, 32x24, is followed
    // directly by the composite at 64x48.
    occlusion->blurWidth = 0;
    Trace("blur width 0: %s", FrameSizes(occlusion, 64, 48).c_str());
    // Each of these four lies outside its range, and the next frame moves them to 0.2, 4, 0.05 and
    // 0.5 in this order.
    occlusion->attenuation = 0.0f;
    occlusion->strength = 9.0f;
    occlusion->sampleRadius = 0.0f;
    occlusion->minDepth = 1.0f;
    FrameSizes(occlusion, 64, 48);
    // The vector packs radius, minimum depth, the inverse of the attenuation and strength, in that
    // order. The third is 1 / 0.2 = 5, so an attenuation left at 0 would have meant a division by
    // zero.
    const Color parameters = VectorOf(occlusion->occlusionMaterial, "_OcclusionParams");
    Trace("attenuation 0 -> %g, passed %g; radius %g, min depth %g, strength %g", occlusion->attenuation,
          parameters.b, parameters.r, parameters.g, parameters.a);

    // Exactly five passes or off in Start: the game's shaders of one, three,
    // five and eleven passes.
    std::string starts;
    // Only the number of passes is tested, not which shader it is: the obscurance shader has five
    // and leaves the occlusion enabled, while those with one, three and eleven passes turn it off.
    for (Shader* shader : {Shipped<UnsharpContrastEffect>()->maskBlurShader, Shipped<FilmGrainEffect>()->grainShader,
                           Shipped<AmbientObscuranceEffect>()->obscuranceShader,
                           Shipped<TonemappingEffect>()->tonemapShader})
    {
        GameObject* probe = QuietCamera("Pass Count Camera");
        AmbientOcclusionEffect* effect = probe->AddComponent<AmbientOcclusionEffect>();
        effect->occlusionShader = shader;
        // Start runs in this step, after the shader has been assigned. Each shader gets a new
        // camera and effect because Start runs once for a component.
        arena.StepFrames(1);
        starts += " " + std::to_string(Material::New(shader)->get_passCount()) + ":" +
                  std::to_string(effect->get_enabled());
    }
    Trace("passes, enabled after Start:%s", starts.c_str());
    // No shader at all: off in Start, no failure.
    GameObject* bare = QuietCamera("Bare Occlusion Camera");
    AmbientOcclusionEffect* bareEffect = bare->AddComponent<AmbientOcclusionEffect>();
    arena.StepFrames(1);
    Trace("no shader: enabled %d", bareEffect->get_enabled());

    // Obscurance: no blur composites the term as computed; half resolution
    // rounds down and upsamples to the source's size.
    obscurance->set_enabled(true);
    obscurance->blurIterations = 0;
    Trace("obscurance, no blur: %s", FrameSizes(obscurance, 64, 48).c_str());
    obscurance->blurIterations = 1;
    obscurance->downsample = 1;
    // Odd sizes show the rounding: 1023 / 2 is 511 and 767 / 2 is 383. The four draws after the
    // term are at the source's full size.
    Trace("obscurance, half of 1023x767: %s", FrameSizes(obscurance, 1023, 767).c_str());
    RenderTexture::set_active(nullptr);
}

TEST_F(ImageEffectGradingTest, OcclusionClampsItsDivisorSkipsTheBlurAtWidthZeroAndNeedsFivePasses)
{
    const ArenaRun run = Run(&Occlusion);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "started: occlusion 1 supported 1, obscurance 1, camera depth mode 3",
        // The term, the two blurs at the source's size, the composite.
        "divisor 0 runs with 1: 60x48 60x48 60x48 60x48",
        "divisor 9 runs with 6: 10x8 60x48 60x48 60x48",
        "1024x768 divisor 2: 512x384 1024x768 1024x768 1024x768",
        "blur width 0: 32x24 64x48",
        "attenuation 0 -> 0.2, passed 5; radius 0.05, min depth 0.5, strength 4",
        "passes, enabled after Start: 1:0 3:0 5:1 11:0",
        "no shader: enabled 0",
        "obscurance, no blur: 64x48 64x48",
        "obscurance, half of 1023x767: 511x383 1023x767 1023x767 1023x767 1023x767",
    };
    EXPECT_EQ(Texts(run), expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

// --- Film noise ----------------------------------------------------------------

void FilmNoise(GameArena& arena)
{
    Nuvra::LogCapture log;
    FullCapabilities();
    arena.StepFrames(1);
    GameObject* object = QuietCamera("Grain Camera");
    FilmGrainEffect* grain = object->AddComponent<FilmGrainEffect>();
    FilmGrainEffect* shipped = Shipped<FilmGrainEffect>();
    grain->grainShader = shipped->grainShader;
    grain->computeGrainShader = shipped->computeGrainShader;
    grain->grainTexture = shipped->grainTexture;
    arena.StepFrames(1);

    // 64 tiles across 1280: a step of 0.05; up, 0.05 x 16/9 = 0.0889 in
    // single precision, 12 rows, the last past the top.
    RenderTexture* source = RenderTexture::GetTemporary(1280, 720, 0);
    RenderTexture* destination = RenderTexture::GetTemporary(1280, 720, 0);
    int vertices = 0;
    float highest = 0.0f;
    for (const std::string& line : DeviceCalls(true, [&] { grain->OnRenderImage(source, destination); }))
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        // Other device calls are skipped, since sscanf returns 3 only when the name matches and
        // all three coordinates were read.
        if (std::sscanf(line.c_str(), "ImmediateVertex %g %g %g", &x, &y, &z) == 3)
        {
            ++vertices;
            highest = std::max(highest, y);
        }
    }
    // Four vertices make a quad. A step of 0.05 gives 20 columns, and 20 x 12 rows is 240 quads.
    // Eleven rows would end at 0.9778, short of the top, so a twelfth is needed and ends at
    // 1.0667.
    Trace("1280x720 tiles: %d quads, top edge %.4f", vertices / 4, highest);
    RenderTexture::set_active(nullptr);
    RenderTexture::ReleaseTemporary(source);
    RenderTexture::ReleaseTemporary(destination);

    // Softening shrinks the grain buffer by that share of the frame: 1 - 0.5 leaves 640x360 of
    // 1280x720. The cap of 0.99 tested next keeps the factor above zero.
    grain->softening = 0.5f;
    Trace("softening 0.5: %s", FrameSizes(grain, 1280, 720).c_str());
    grain->softening = 2.0f;
    FrameSizes(grain, 64, 48);
    Trace("softening 2 stored as %g", grain->softening);
    grain->softening = 0.0f;
    grain->singleChannel = true;
    grain->singleChannelTiling = 32.0f;
    grain->channelWeights = NuvraEngine::Vector3(0.2f, 0.4f, 0.6f);
    grain->midLevel = 0.25f;
    // In single-channel mode the one tiling value fills all three components and the channel
    // weights are passed as 1, whatever the field holds. The mid-level vector for 0.25 is 0.25, 1
    // / (1 - 0.25) = 1.33333 and -1 / 0.25 = -4.
    FrameSizes(grain, 64, 48);
    const Color tiling = VectorOf(grain->grainMaterial, "_NoiseTiling");
    const Color weights = VectorOf(grain->grainMaterial, "_ChannelWeights");
    const Color mid = VectorOf(grain->grainMaterial, "_MidGrey");
    Trace("single channel: tiling %g %g %g, weights %g %g %g, mid %g %g %g", tiling.r, tiling.g, tiling.b, weights.r,
          weights.g, weights.b, mid.r, mid.g, mid.b);

    // The compute variant needs shader level 50 and compute shaders.
    grain->useComputeVariant = true;
    grain->singleChannel = false;
    FrameSizes(grain, 64, 48);
    Trace("compute asked, none on the device: compute material %d", Object::op_Implicit(grain->computeGrainMaterial));
    // A reference to the shared capabilities, so the writes below are what the effect sees on its
    // next frame.
    Nuvra::GraphicsCaps& caps = Nuvra::GetGraphicsCaps();
    caps.shaderLevel = 50;
    caps.hasComputeShaders = true;
    grain->softening = 0.5f;
    // Kept in a local so that the frame, which creates the compute material, has finished before
    // Trace asks whether that material exists.
    const std::string computeSizes = FrameSizes(grain, 64, 48);
    Trace("compute, softened: %s, compute material %d", computeSizes.c_str(),
          Object::op_Implicit(grain->computeGrainMaterial));
    // Taken away again so that the remaining steps run on a device without compute shaders, as the
    // earlier ones did.
    caps.shaderLevel = 30;
    caps.hasComputeShaders = false;
    grain->useComputeVariant = false;

    // Without a noise texture: copied, one warning every frame.
    grain->grainTexture = nullptr;
    // The baseline for two frames, one run inside the next Trace and one after it. The warning is
    // not held back after the first, so the difference is 2.
    const int before = CountContaining(log, "no grain texture");
    Trace("no grain texture: %s", FrameSizes(grain, 64, 48).c_str());
    FrameSizes(grain, 64, 48);
    Trace("no grain texture warnings over two frames: %d", CountContaining(log, "no grain texture") - before);

    // Noise and scratches.
    GameObject* film = QuietCamera("Scratch Camera");
    NoiseScratchesEffect* scratches = film->AddComponent<NoiseScratchesEffect>();
    NoiseScratchesEffect* original = Shipped<NoiseScratchesEffect>();
    scratches->baseShader = original->baseShader;
    scratches->colourShader = original->colourShader;
    scratches->grainTexture = original->grainTexture;
    scratches->scratchTexture = original->scratchTexture;
    arena.StepFrames(1);
    // The three settings are outside their ranges and are stored back as 1, 50 and 0 by the next
    // frame.
    scratches->scratchRate = 0.0f;
    scratches->grainScale = 100.0f;
    scratches->scratchWobble = -1.0f;
    FrameSizes(scratches, 64, 48);
    Trace("clamped: rate %g, scale %g, wobble %g; timer within 0..2 %d", scratches->scratchRate, scratches->grainScale,
          scratches->scratchWobble, scratches->scratchTimeLeft <= 2.0f);
    scratches->monoGrain = false;
    Material* colour = scratches->GetMaterial();
    // monoGrain is still false here, so this shows that baseOnly wins over the colour choice.
    scratches->baseOnly = true;
    Material* fallback = scratches->GetMaterial();
    Trace("materials: colour is the colour shader's %d; base only gives the base %d",
          colour->get_shader() == original->colourShader, fallback == scratches->baseMaterial);
    scratches->baseOnly = false;

    // Without the scratch texture: copied, one warning until enabled again.
    scratches->scratchTexture = nullptr;
    // Unlike the grain's, this warning is given once and then held back. The first frame warns,
    // the second is silent, and off and on again lets the third warn, so three frames give 2.
    const int warned = CountContaining(log, "needs its grain and scratch textures");
    Trace("no scratch texture: %s", FrameSizes(scratches, 64, 48).c_str());
    FrameSizes(scratches, 64, 48);
    scratches->set_enabled(false);
    scratches->set_enabled(true);
    FrameSizes(scratches, 64, 48);
    Trace("no scratch texture warnings: %d over three frames and one re-enable",
          CountContaining(log, "needs its grain and scratch textures") - warned);
    // A shader missing: one line in Start, then off.
    GameObject* bare = QuietCamera("Bare Scratch Camera");
    NoiseScratchesEffect* bareEffect = bare->AddComponent<NoiseScratchesEffect>();
    bareEffect->baseShader = original->baseShader;
    // Two frames, to show that the line from Start is not repeated. The count after it is a plain
    // total, because no earlier step leaves a shader out.
    arena.StepFrames(2);
    Trace("no colour shader: enabled %d, lines %d", bareEffect->get_enabled(),
          CountContaining(log, "needs its base and colour shaders"));
    RenderTexture::set_active(nullptr);
}

TEST_F(ImageEffectGradingTest, FilmNoiseTilesTheFrameSoftensIntoASmallerBufferAndCopiesWithoutTextures)
{
    const ArenaRun run = Run(&FilmNoise);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1280x720 tiles: 240 quads, top edge 1.0667",
        "softening 0.5: 640x360 1280x720",
        "softening 2 stored as 0.99",
        "single channel: tiling 32 32 32, weights 1 1 1, mid 0.25 1.33333 -4",
        "compute asked, none on the device: compute material 0",
        "compute, softened: 32x24 64x48, compute material 1",
        "no grain texture: 64x48",
        "no grain texture warnings over two frames: 2",
        "clamped: rate 1, scale 50, wobble 0; timer within 0..2 1",
        "materials: colour is the colour shader's 1; base only gives the base 1",
        "no scratch texture: 64x48",
        "no scratch texture warnings: 2 over three frames and one re-enable",
        "no colour shader: enabled 0, lines 1",
    };
    EXPECT_EQ(Texts(run), expected);
    // Missing textures and a missing shader are reported in this run, but those lines must not
    // count as errors.
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

// --- Presets -------------------------------------------------------------------

std::string Groups(PostEffectPreset* p)
{
    // Nineteen numbers of at most 12 characters each, plus the labels, stay well within 512. As %g
    // prints six significant digits, two presets that differ by less than that compare as equal.
    char text[512];
    std::snprintf(text, sizeof text,
                  "ssao %g %g %g %g %g %g tone %g contrast %g %g %g noise %g %g %g %g %g %g colour %g %g %g",
                  p->ssao1, p->ssao2, p->ssao3, p->ssao4, p->ssao5, p->ssao6, p->toneMapping1, p->contrast1,
                  p->contrast2, p->contrast3, p->noise1, p->noise2, p->noise3, p->noise4, p->noise5, p->noise6,
                  p->noiseColor.r, p->noiseColor.g, p->noiseColor.b);
    return text;
}

// Checks the mapping between preset and effects in both directions. No shaders are assigned, as
// only the effects' fields matter here and the scenario calls no frame step of its own on them.
void PresetRoundTrip(GameArena& arena)
{
    FakeServices fakes;
    GameCamera* rig = PresetRig();
    GameObject* cameraObject = rig->get_gameObject();
    // Fills the slots this scenario does not examine with plain ImageEffect components, so the rig
    // has an object behind each of them when a preset is applied or captured.
    for (ImageEffect** slot : {&rig->effectSlot3, &rig->effectSlot4, &rig->effectSlot6, &rig->effectSlot10,
                               &rig->fadeEffect})
        *slot = cameraObject->AddComponent<ImageEffect>();
    rig->bloomEffect = cameraObject->AddComponent<BloomEffect>();
    rig->fogEffect = cameraObject->AddComponent<GlobalFogEffect>();
    AmbientOcclusionEffect* ssao = cameraObject->AddComponent<AmbientOcclusionEffect>();
    TonemappingEffect* tone = cameraObject->AddComponent<TonemappingEffect>();
    UnsharpContrastEffect* contrast = cameraObject->AddComponent<UnsharpContrastEffect>();
    FilmGrainEffect* grain = cameraObject->AddComponent<FilmGrainEffect>();
    // The typed locals are kept next to the rig's fields, so the trace can read each effect's own
    // settings directly.
    rig->ssaoEffect = ssao;
    rig->toneMappingEffect = tone;
    rig->contrastEnhanceEffect = contrast;
    rig->noiseAndGrainsEffect = grain;
    arena.StepFrames(1);

    // Distinct values, integers where the occlusion holds integers.
    PostEffectPreset* preset = Nuvra::Vorpex::New<PostEffectPreset>();
    // The six values go to radius, strength, blur width, divisor, attenuation and minimum depth.
    // As no two are equal, a swapped pair would show up in the trace.
    preset->ssao1 = 0.35f;
    preset->ssao2 = 2.5f;
    preset->ssao3 = 3.0f;
    preset->ssao4 = 4.0f;
    preset->ssao5 = 1.25f;
    preset->ssao6 = 0.02f;
    preset->toneMapping1 = 1.75f;
    preset->contrast1 = 0.45f;
    preset->contrast2 = 0.15f;
    preset->contrast3 = 1.5f;
    // The first five go to strength factor, overall, shadow and highlight amounts and mid level,
    // and the sixth to softening. The colour's red, green and blue become the x, y and z channel
    // weights; alpha has no place there, so Groups does not print it.
    preset->noise1 = 0.3f;
    preset->noise2 = 0.6f;
    preset->noise3 = 0.9f;
    preset->noise4 = 0.7f;
    preset->noise5 = 0.35f;
    preset->noise6 = 0.25f;
    preset->noiseColor = Color(0.5f, 0.75f, 0.25f, 1.0f);
    rig->ApplyPreset(preset);
    Trace("ssao: radius %g strength %g blur %d divisor %d attenuation %g min depth %g", ssao->sampleRadius,
          ssao->strength, ssao->blurWidth, ssao->downsampleDivisor, ssao->attenuation, ssao->minDepth);
    Trace("tone: exposure %g; contrast: %g %g %g", tone->exposure, contrast->sharpenAmount, contrast->sharpenThreshold,
          contrast->maskSpread);
    Trace("grain: %g %g %g %g %g soft %g weights %g %g %g", grain->strengthFactor, grain->overallAmount,
          grain->shadowAmount, grain->highlightAmount, grain->midLevel, grain->softening, grain->channelWeights.x,
          grain->channelWeights.y, grain->channelWeights.z);
    // 3.4 blur rounds to 3.
    preset->ssao3 = 3.4f;
    rig->ApplyPreset(preset);
    Trace("ssao blur 3.4 -> %d", ssao->blurWidth);
    // Back to a whole number before the round trip: the effect stores the blur as an integer, so
    // 3.4 would be captured as 3 and the comparison would fail.
    preset->ssao3 = 3.0f;
    rig->ApplyPreset(preset);
    PostEffectPreset* captured = Nuvra::Vorpex::New<PostEffectPreset>();
    // Captures into a new preset, so matching values can only have come back through the effects.
    rig->CapturePreset(captured);
    Trace("round trip %d", Groups(captured) == Groups(preset));
    // Runs only on a mismatch. The extra line holds both presets, so the failing comparison in the
    // test shows which value differs.
    if (Groups(captured) != Groups(preset))
        Trace("%s / %s", Groups(captured).c_str(), Groups(preset).c_str());
}

TEST_F(CoreArenaTest, PresetsRoundTripEverySsaoToneContrastAndNoiseValueThroughTheRealEffects)
{
    const ArenaRun run = Run(&PresetRoundTrip);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "ssao: radius 0.35 strength 2.5 blur 3 divisor 4 attenuation 1.25 min depth 0.02",
        "tone: exposure 1.75; contrast: 0.45 0.15 1.5",
        "grain: 0.3 0.6 0.9 0.7 0.35 soft 0.25 weights 0.5 0.75 0.25",
        "ssao blur 3.4 -> 3",
        "round trip 1",
    };
    EXPECT_EQ(Texts(run), expected);
}
} // namespace
} // namespace Game::Testing
