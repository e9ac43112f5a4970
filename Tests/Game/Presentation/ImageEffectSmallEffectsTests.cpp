// The camera's smaller effects in the running arena with the game's own
// shaders: the buffer sizes each frame step takes (as the recorded
// viewports), the clamps stored back and the parameters handed to the
// shaders, the shared four-tap material's lifetime, and the sun's position
// and colour.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Presentation/ImageEffectCalls.h"
#include "Tests/Game/Presentation/ImageEffectProbes.h"

#include "Game/Core/GameNames.h"
#include "Game/Presentation/ImageEffects/BlurEffects.h"
#include "Game/Presentation/ImageEffects/LensEffects.h"
#include "Game/Presentation/ImageEffects/SingleShaderEffects.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Shaders/Material.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"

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

// Runs the smaller image effects with the main camera's shaders and checks them through recorded
// text. Each scenario function runs through Run inside the arena, calls OnRenderImage by hand
// through FrameSizes and records sizes, stored fields and material values with Trace. Its TEST_F
// then compares the whole trace with a literal list, so an added, dropped or reordered Trace fails
// the test. Steps within a scenario share the same components: fields and material values set
// early stay in force later, and several expected numbers depend on that order.
class ImageEffectSmallTest : public GameContentArenaTest<ImageEffectSmallTest>
{
public:
    static constexpr const char* kBundleName = "image-effects-small";
};

// Reads the four floats of a vector property through the colour getter, so r, g, b, a stand for x,
// y, z, w. Five significant digits hide float noise: 0.000823975 prints as 0.00082397. The longest
// number in that format takes 11 characters, so four of them with punctuation fit well inside the
// 96-byte buffer.
std::string VectorOf(Material* material, const char* name)
{
    const Color value = material->GetColor(NewString(name));
    char text[96];
    std::snprintf(text, sizeof text, "(%.5g, %.5g, %.5g, %.5g)", value.r, value.g, value.b, value.a);
    return text;
}

// --- Single-shader effects -------------------------------------------------------

void SingleShader(GameArena& arena)
{
    FullCapabilities();
    // Shipped dereferences the main camera found by name, so this frame runs before the first
    // lookup.
    arena.StepFrames(1);
    GameObject* object = QuietCamera("Single Shader Camera");
    ColorAccumulationBlurEffect* trails = object->AddComponent<ColorAccumulationBlurEffect>();
    trails->shader = Shipped<ColorAccumulationBlurEffect>()->shader;
    TwirlEffect* twirl = object->AddComponent<TwirlEffect>();
    twirl->shader = Shipped<TwirlEffect>()->shader;
    // The shaders are assigned before this step because Start runs in it. The camera is disabled,
    // so the frame does not render through it and the first frame step of each effect is the
    // explicit one below.
    arena.StepFrames(1);
    Trace("on after Start: %d %d", trails->get_enabled(), twirl->get_enabled());

    // One value above the range, one below and one inside. The frame step writes the clamped
    // amount back to the field, which is why it is read after FrameSizes; the weight is one minus
    // it, so 1 is stored as 0.92 and gives 0.08.
    for (const float amount : {1.0f, -1.0f, 0.5f})
    {
        trails->trailAmount = amount;
        FrameSizes(trails, 64, 48);
        Trace("trail %g: stored %g, weight %g", amount, trails->trailAmount,
              FloatOf(trails->GetMaterial(), "_AccumOrig"));
    }
    // The same size keeps the history: blend and copy out. A new size makes
    // it again from the frame first, so nothing of the old size trails.
    int blits = 0;
    // Kept as a raw pointer to compare identity after the next step and, once the resize has
    // replaced the texture, to ask whether the old object was destroyed.
    RenderTexture* history = trails->historyTexture;
    FrameSizes(trails, 64, 48, &blits);
    Trace("same size: %d blits, history kept %d", blits, trails->historyTexture == history);
    // Held in a local because C++ leaves the order of argument evaluation open: inside the Trace
    // call, the blit count and history size could be read before the step that changes them.
    const std::string resized = FrameSizes(trails, 32, 24, &blits);
    Trace("resized: %s, %d blits, history %dx%d, old one destroyed %d", resized.c_str(), blits,
          trails->historyTexture->get_width(), trails->historyTexture->get_height(), !Object::op_Implicit(history));
    // Smoothing adds two targets: the quarter copy, 1000 / 4 by 600 / 4 = 250x150, and the way
    // back up. With the remade history, the blend and the copy out that makes five.
    trails->extraSmoothing = true;
    Trace("smoothing 1000x600: %s", FrameSizes(trails, 1000, 600).c_str());
    trails->set_enabled(false);
    Trace("off: history destroyed %d", !Object::op_Implicit(trails->historyTexture));

    twirl->swirlCenter = NuvraEngine::Vector2(0.5f, 0.2f);
    // Given in degrees; the shader gets radians, 50 x pi / 180 = 0.87266.
    twirl->swirlAngle = 50.0f;
    twirl->swirlRadius = NuvraEngine::Vector2(0.3f, 0.25f);
    FrameSizes(twirl, 64, 48);
    Trace("twirl: centre and radius %s, angle %.5f", VectorOf(twirl->GetMaterial(), "_CenterRadius").c_str(),
          FloatOf(twirl->GetMaterial(), "_Angle"));
}

TEST_F(ImageEffectSmallTest, SingleShaderEffectsClampTheTrailRemakeTheHistoryOnResizeAndPassTheTwirlInRadians)
{
    const ArenaRun run = Run(&SingleShader);
    // Checked first, with the arena's log as the message, because after a failed run the trace
    // comparison would say little about the cause.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "on after Start: 1 1",
        "trail 1: stored 0.92, weight 0.08",
        "trail -1: stored 0, weight 1",
        "trail 0.5: stored 0.5, weight 0.5",
        "same size: 2 blits, history kept 1",
        "resized: 32x24 32x24 32x24, 3 blits, history 32x24, old one destroyed 1",
        // The history remade at the new size, then through the quarter copy.
        "smoothing 1000x600: 1000x600 250x150 1000x600 1000x600 1000x600",
        "off: history destroyed 1",
        // Not flipped on this device: the centre and the angle as given.
        "twirl: centre and radius (0.5, 0.2, 0.3, 0.25), angle 0.87266",
    };
    EXPECT_EQ(Texts(run), expected);
}

// --- Blurs and fast bloom --------------------------------------------------------------

void Blurs(GameArena& arena)
{
    FullCapabilities();
    arena.StepFrames(1);
    GameObject* object = QuietCamera("Blur Camera");
    FastBlurEffect* blur = object->AddComponent<FastBlurEffect>();
    blur->twoPassBlurShader = Shipped<FastBlurEffect>()->twoPassBlurShader;
    FastBloomEffect* bloom = object->AddComponent<FastBloomEffect>();
    bloom->quickBloomShader = Shipped<FastBloomEffect>()->quickBloomShader;
    GameObject* first = GameObject::New(NewString("First Tap Blur"));
    GameObject* second = GameObject::New(NewString("Second Tap Blur"));
    FourTapBlurEffect* one = first->AddComponent<FourTapBlurEffect>();
    FourTapBlurEffect* two = second->AddComponent<FourTapBlurEffect>();
    one->tapShader = Shipped<FourTapBlurEffect>()->tapShader;
    // Deliberately a different shader from the first instance's, so the shader on the shared
    // material shows which instance built it.
    two->tapShader = Shipped<SepiaToneEffect>()->shader;
    arena.StepFrames(1);

    blur->blurRepeats = 1;
    // The shift halves each side once per step: 64 >> 2 by 48 >> 2 gives 16x12. The copy out stays
    // at 64x48.
    for (const int shift : {0, 2})
    {
        blur->sizeShift = shift;
        Trace("fast blur shift %d: %s", shift, FrameSizes(blur, 64, 48).c_str());
    }
    // Read after the loop, so it shows the widths of the shift 2 run; ending the loop on another
    // shift would change the expected 0.75.
    Trace("blur widths: %s", VectorOf(blur->blurMaterial, "_Parameter").c_str());
    // Setting 0 works at a quarter, 1024 / 4 by 768 / 4 = 256x192, and setting 1 at half, 512x384.
    // The parameters traced below come from the half-size run.
    for (const int resolution : {0, 1})
    {
        bloom->workResolution = resolution;
        Trace("bloom work %d: %s", resolution, FrameSizes(bloom, 1024, 768).c_str());
    }
    Trace("bloom parameters: %s", VectorOf(bloom->bloomMaterial, "_Parameter").c_str());

    Material* shared = one->GetSharedMaterial();
    Trace("one material for both: %d, alive %d", two->GetSharedMaterial() == shared, Object::op_Implicit(shared));
    // Switching off one instance destroys the material although the other is still enabled. The
    // getter therefore has to cope with a dead shared object and build a new one on demand.
    two->set_enabled(false);
    Trace("second off: the shared one destroyed %d", !Object::op_Implicit(shared));
    // Called on the second instance in its own statement, so it is certain to be the builder
    // before the next Trace also asks the first one.
    Material* remade = two->GetSharedMaterial();
    Trace("remade by the second: alive %d, from its own shader %d, the first sees it %d",
          Object::op_Implicit(remade), remade->get_shader() == two->tapShader, one->GetSharedMaterial() == remade);
    // Immediate destruction matters here: the very next getter call must find the material gone
    // and rebuild it, this time from the first instance's shader.
    Object::DestroyImmediate(remade);
    remade = one->GetSharedMaterial();
    Trace("remade by the first: from its shader %d", remade->get_shader() == one->tapShader);
    // With no repeats only the quarter-size copy, 64 / 4 by 48 / 4 = 16x12, and the copy out
    // remain. Each cone repeat adds one more 16x12 target.
    one->coneRepeats = 0;
    Trace("no cone repeats: %s", FrameSizes(one, 64, 48).c_str());
    one->coneRepeats = 2;
    Trace("two cone repeats: %s", FrameSizes(one, 64, 48).c_str());
}

TEST_F(ImageEffectSmallTest, BlursWorkAtTheirFractionsAndTheFourTapMaterialIsOneForAllInstances)
{
    const ArenaRun run = Run(&Blurs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Down-sample, the pass pair, the copy out.
        "fast blur shift 0: 64x48 64x48 64x48 64x48",
        "fast blur shift 2: 16x12 16x12 16x12 64x48",
        // 3 / 4, negated in y.
        "blur widths: (0.75, -0.75, 0, 0)",
        "bloom work 0: 256x192 256x192 256x192 1024x768",
        "bloom work 1: 512x384 512x384 512x384 1024x768",
        "bloom parameters: (1, 0, 0.25, 0.75)",
        "one material for both: 1, alive 1",
        "second off: the shared one destroyed 1",
        "remade by the second: alive 1, from its own shader 1, the first sees it 1",
        "remade by the first: from its shader 1",
        "no cone repeats: 16x12 64x48",
        "two cone repeats: 16x12 16x12 16x12 64x48",
    };
    EXPECT_EQ(Texts(run), expected);
}

// --- Fisheye and sun shafts ----------------------------------------------------------------

void FisheyeAndShafts(GameArena& arena)
{
    FullCapabilities();
    arena.StepFrames(1);
    GameObject* object = QuietCamera("Lens Camera");
    FisheyeEffect* fisheye = object->AddComponent<FisheyeEffect>();
    fisheye->bendShader = Shipped<FisheyeEffect>()->bendShader;
    SunShaftsEffect* shafts = object->AddComponent<SunShaftsEffect>();
    shafts->shaftsShader = Shipped<SunShaftsEffect>()->shaftsShader;
    shafts->clearShader = Shipped<SunShaftsEffect>()->clearShader;
    arena.StepFrames(1);

    fisheye->bendX = 0.0f;
    fisheye->bendY = 0.0f;
    FrameSizes(fisheye, 64, 48);
    Trace("fisheye 0, 0: %s", VectorOf(fisheye->bendMaterial, "_Intensity").c_str());
    // Chosen so that the 2:1 aspect evens out the two axes: both products come to 0.0625. Without
    // the aspect factor the x value would be 0.03125 and the trace would differ.
    fisheye->bendX = 0.2f;
    fisheye->bendY = 0.4f;
    FrameSizes(fisheye, 128, 64);
    Trace("fisheye 0.2, 0.4 on 2:1: %s", VectorOf(fisheye->bendMaterial, "_Intensity").c_str());

    // No anchor: the screen centre at depth 0, counted as in front.
    shafts->useDepth = true;
    // Setting 0 works at a quarter (480x270 here), 1 at half and 2 at full size. The iteration
    // count is still the component's default, which gives two iterations.
    shafts->resolution = 0;
    Trace("shafts resolution 0: %s", FrameSizes(shafts, 1920, 1080).c_str());
    Trace("no anchor: sun %s, colour %s", VectorOf(shafts->shaftsMaterial, "_SunPosition").c_str(),
          VectorOf(shafts->shaftsMaterial, "_SunColor").c_str());
    // The mask selects the Depth flag, leaving out other modes the camera may have. It is read
    // while useDepth is still on.
    Trace("depth bit: %d", static_cast<int>(object->GetComponent<Camera>()->get_depthTextureMode()) & 1);
    shafts->resolution = 2;
    Trace("shafts resolution 2: %s", FrameSizes(shafts, 192, 108).c_str());
    // Comes from the last blur step of the run just above, so it has to be read before the loop
    // below runs the effect with other counts.
    Trace("radius left set: %s", VectorOf(shafts->shaftsMaterial, "_BlurRadius4").c_str());
    // One count below the range and one above. Each iteration costs two half-size targets besides
    // the mask and its border: 1 gives 2 + 2 = 4, and 9, cut to 4, gives 2 + 8 = 10, each followed
    // by the full-size composite.
    for (const int iterations : {0, 9})
    {
        shafts->blurIterations = iterations;
        shafts->resolution = 1;
        // Run before the Trace so that the field read there already holds the clamped count.
        const std::string sizes = FrameSizes(shafts, 64, 48);
        Trace("iterations %d: stored %d, %s", iterations, shafts->blurIterations, sizes.c_str());
    }
    // A light behind the camera adds nothing.
    GameObject* sun = GameObject::New(NewString("Sun Behind"));
    NuvraEngine::Transform* cameraTransform = object->get_transform();
    // Ten units against the view direction from wherever the camera stands, so the case does not
    // depend on its position or rotation. The mirrored point further down gives the depth of 10.
    sun->get_transform()->set_position(cameraTransform->get_position() - cameraTransform->get_forward() * 10.0f);
    shafts->sunAnchor = sun->get_transform();
    FrameSizes(shafts, 64, 48);
    Trace("behind: colour %s", VectorOf(shafts->shaftsMaterial, "_SunColor").c_str());
    sun->get_transform()->set_position(cameraTransform->get_position() + cameraTransform->get_forward() * 10.0f);
    FrameSizes(shafts, 64, 48);
    // The blue channel is the vector's third component, the sun's depth in front of the camera.
    Trace("in front: sun depth %g, colour %s", shafts->shaftsMaterial->GetColor(NewString("_SunPosition")).b,
          VectorOf(shafts->shaftsMaterial, "_SunColor").c_str());
    // Without depth the skybox goes into a full-size temporary first.
    shafts->useDepth = false;
    // The loop above left the count clamped at 4, so it is set again to keep the list short.
    // Resolution is still 1: one full-size skybox target, then four at 32x24 and the composite.
    shafts->blurIterations = 1;
    Trace("skybox mask: %s", FrameSizes(shafts, 64, 48).c_str());
}

TEST_F(ImageEffectSmallTest, FisheyeScalesByTheAspectAndSunShaftsClampTheirStepsAndDarkenBehindTheCamera)
{
    const ArenaRun run = Run(&FisheyeAndShafts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "fisheye 0, 0: (0, 0, 0, 0)",
        // 2 x 0.2 x 0.15625 across, 0.4 x 0.15625 down.
        "fisheye 0.2, 0.4 on 2:1: (0.0625, 0.0625, 0.0625, 0.0625)",
        // The mask, its border, two iterations of two steps, the composite.
        "shafts resolution 0: 480x270 480x270 480x270 480x270 480x270 480x270 1920x1080",
        "no anchor: sun (0.5, 0.5, 0, 0.75), colour (1.15, 1.15, 1.15, 1.15)",
        "depth bit: 1",
        "shafts resolution 2: 192x108 192x108 192x108 192x108 192x108 192x108 192x108",
        // 2.5 x 24 / 768.
        "radius left set: (0.078125, 0.078125, 0, 0)",
        "iterations 0: stored 1, 32x24 32x24 32x24 32x24 64x48",
        "iterations 9: stored 4, 32x24 32x24 32x24 32x24 32x24 32x24 32x24 32x24 32x24 32x24 64x48",
        "behind: colour (0, 0, 0, 0)",
        "in front: sun depth 10, colour (1.15, 1.15, 1.15, 1.15)",
        "skybox mask: 64x48 32x24 32x24 32x24 32x24 64x48",
    };
    EXPECT_EQ(Texts(run), expected);
}

// --- Overlay, tilt shift and vignette -------------------------------------------------------

void OverlayAndLens(GameArena& arena)
{
    FullCapabilities();
    arena.StepFrames(1);
    GameObject* object = QuietCamera("Overlay Camera");
    ScreenOverlayEffect* overlay = object->AddComponent<ScreenOverlayEffect>();
    overlay->overlayShader = Shipped<ScreenOverlayEffect>()->overlayShader;
    overlay->overlayTexture = Shipped<ScreenOverlayEffect>()->overlayTexture;
    TiltShiftEffect* tilt = object->AddComponent<TiltShiftEffect>();
    tilt->tiltShiftShader = Shipped<TiltShiftEffect>()->tiltShiftShader;
    VignetteEffect* vignette = object->AddComponent<VignetteEffect>();
    VignetteEffect* shipped = Shipped<VignetteEffect>();
    vignette->vignetteShader = shipped->vignetteShader;
    vignette->separableBlurShader = shipped->separableBlurShader;
    vignette->fringeShader = shipped->fringeShader;
    arena.StepFrames(1);

    overlay->blendMode = 0;
    overlay->intensity = 0.4f;
    const std::string overlaid = FrameSizes(overlay, 64, 48);
    Trace("overlay: %s, transform %s, intensity %g", overlaid.c_str(),
          VectorOf(overlay->overlayMaterial, "_UV_Transform").c_str(), FloatOf(overlay->overlayMaterial, "_Intensity"));

    tilt->qualityLevel = 2;
    tilt->mode = 1;
    // A negative blur is raised to zero before it reaches the shader. The field is not reset, so
    // the half-size run below uses it too.
    tilt->maxBlur = -3.0f;
    const std::string tilted = FrameSizes(tilt, 64, 48);
    Trace("tilt: %s, blur size %g", tilted.c_str(), FloatOf(tilt->tiltShiftMaterial, "_BlurSize"));
    // Each side is halved once, 1280x720 to 640x360, and a second blit composites at full size;
    // without it the effect took a single blit.
    tilt->downsample = 1;
    Trace("tilt half size: %s", FrameSizes(tilt, 1280, 720).c_str());

    vignette->intensity = 0.0f;
    vignette->edgeBlur = 0.0f;
    // Zero is the edge case for the reciprocal handed to the shader: the smallest normal float
    // stands in for it, so the factor is huge but finite.
    vignette->lumaSensitivity = 0.0f;
    int blits = 0;
    const std::string plain = FrameSizes(vignette, 64, 48, &blits);
    Trace("no prepass: %s, %d blit, luminance factor %g", plain.c_str(), blits,
          FloatOf(vignette->fringeMaterial, "_Luminance"));
    // Ordered comparisons with NaN are false, so the intensity does not count as set and the
    // prepass stays off, leaving the single blit. Edge blur is still zero here and cannot switch
    // it on.
    vignette->intensity = std::nanf("");
    FrameSizes(vignette, 64, 48, &blits);
    Trace("NaN intensity: %d blit", blits);
    // Both the vignette and the edge blur are now on, so the whole chain runs: five half-size
    // targets and two full-size ones make the seven blits. The offsets traced are those of the
    // last blur, which runs across, hence the division by the aspect and the zero in y.
    vignette->intensity = 0.375f;
    vignette->edgeBlur = 1.0f;
    vignette->edgeBlurOffset = 0.75f;
    const std::string blurred = FrameSizes(vignette, 1920, 1080, &blits);
    Trace("edge blur: %s, %d blits, last offsets %s", blurred.c_str(), blits,
          VectorOf(vignette->separableBlurMaterial, "_BlurOffsets").c_str());
}

TEST_F(ImageEffectSmallTest, OverlayKeepsTheIdentityTransformTiltShiftHalvesAndVignetteSkipsItsPrepass)
{
    const ArenaRun run = Run(&OverlayAndLens);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "overlay: 64x48, transform (1, 0, 0, 1), intensity 0.4",
        "tilt: 64x48, blur size 0",
        // The blur at half size, the composite at full size.
        "tilt half size: 640x360 1280x720",
        // 1 / 1.17549435e-38.
        "no prepass: 64x48, 1 blit, luminance factor 8.50706e+37",
        "NaN intensity: 1 blit",
        // The half-size copy, two iterations of two blurs, the vignette, the
        // aberration; the offsets 0.75 / 512 / (16 / 9).
        "edge blur: 960x540 960x540 960x540 960x540 960x540 1920x1080 1920x1080, 7 blits, last offsets "
        "(0.00082397, 0, 0, 0)",
    };
    EXPECT_EQ(Texts(run), expected);
}
} // namespace
} // namespace Game::Testing
