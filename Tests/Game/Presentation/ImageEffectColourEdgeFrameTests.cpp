// The colour-correction, edge, antialiasing and older-bloom effects drawn
// by the real device over the arena as the main camera sees it, each frame
// written beside the plain one as a PNG beside the test binary
// ("ImageEffect<Class>.png"), and the pixels checked against what each
// effect's arithmetic gives.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Presentation/ImageEffectFrames.h"
#include "Tests/Game/Presentation/ImageEffectProbes.h"

#include "Game/Presentation/ImageEffects/AntialiasingEffect.h"
#include "Game/Presentation/ImageEffects/BloomAndFlaresEffect.h"
#include "Game/Presentation/ImageEffects/ColorCorrectionEffects.h"
#include "Game/Presentation/ImageEffects/EdgeEffects.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Texture.h"

#include <algorithm>
#include <cmath>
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
using NuvraEngine::Graphics;
using NuvraEngine::RenderTexture;
using NuvraEngine::Texture2D;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

class ImageEffectColourEdgeFrameTest : public GameContentArenaTest<ImageEffectColourEdgeFrameTest>
{
public:
    static constexpr const char* kBundleName = "image-effect-colour-edge-frames";
};

// The device answers linear while installed.
class LinearColourSpace : public Nuvra::ColorSpaceSource
{
public:
    bool HasPlayerSettings() const override { return true; }
    int32_t GetPlayerActiveColorSpace() const override { return Nuvra::kLinearColorSpace; }
    bool HasSRGBSupport() const override { return true; }
};

int Byte(float value)
{
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

float Luminance(const Color& c)
{
    return c.r * 0.22f + c.g * 0.707f + c.b * 0.071f;
}

// Pixels whose channels all lie within `tolerance` bytes of `expected`.
template <class Expected>
int Matching(const Frame& input, const Frame& output, int tolerance, Expected expected)
{
    int count = 0;
    for (size_t i = 0; i < input.size(); ++i)
    {
        const Color want = expected(input[i]);
        count += std::abs(Byte(output[i].r) - Byte(want.r)) <= tolerance &&
                         std::abs(Byte(output[i].g) - Byte(want.g)) <= tolerance &&
                         std::abs(Byte(output[i].b) - Byte(want.b)) <= tolerance
                     ? 1
                     : 0;
    }
    return count;
}

int Differing(const Frame& a, const Frame& b, int tolerance)
{
    return static_cast<int>(a.size()) - Matching(a, b, tolerance, [](const Color& c) { return c; });
}

// How far a pixel's luminance is from its four neighbours' at most: the
// frame's local contrast.
float Contrast(const Frame& frame, int x, int y)
{
    const float centre = Luminance(frame[y * kWidth + x]);
    float most = 0.0f;
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
        most = std::max(most, std::fabs(centre - Luminance(frame[(y + dy) * kWidth + x + dx])));
    return most;
}

// The strip's grade as its 16-level table gives it: each channel alone
// (warmer red, blue held down), stored in bytes, interpolated between the
// table's levels.
float Level(float value)
{
    return std::round(std::clamp(value, 0.0f, 1.0f) * 255.0f) / 255.0f;
}

template <class Grade>
float Interpolated(float x, Grade grade)
{
    const float at = std::clamp(x, 0.0f, 1.0f) * 15.0f;
    const float low = std::floor(std::min(at, 14.0f));
    const float t = at - low;
    return Level(grade(low / 15.0f)) * (1.0f - t) + Level(grade((low + 1.0f) / 15.0f)) * t;
}

Color Warm(const Color& c)
{
    return Color(Interpolated(c.r, [](float v) { return v * 1.06f + 0.04f; }),
                 Interpolated(c.g, [](float v) { return v; }), Interpolated(c.b, [](float v) { return v * 0.85f; }),
                 1.0f);
}

void SevenEffects(GameArena& arena)
{
    arena.StepFrames(1);
    // The pointer-panned backdrop and its lagged lantern move from frame to
    // frame; the edge effects compare a plain frame with a later one, so the
    // scene holds still.
    if (GameObject* backdrop = GameObject::Find(NewString("Pan Backdrop")); backdrop != nullptr)
        backdrop->SetActive(false);
    GameObject* main = MainCamera();
    Camera* camera = main->GetComponent<Camera>();
    RenderTexture* target = RenderTexture::New(kWidth, kHeight, 24);
    camera->set_targetTexture(target);
    arena.StepFrames(2);

    // The colour effects and the filters run on one still frame of the
    // arena, so each output has its exact input.
    RenderTexture* still = RenderTexture::GetTemporary(kWidth, kHeight, 0);
    Graphics::Blit(target, still);
    RenderTexture* output = RenderTexture::GetTemporary(kWidth, kHeight, 0);
    const Frame plain = ReadFrame(still, kWidth, kHeight);
    const int pixels = kWidth * kHeight;
    const auto through = [&](auto* effect)
    {
        effect->OnRenderImage(still, output);
        return ReadFrame(output, kWidth, kHeight);
    };
    int spread = 0;
    for (int y = 1; y < kHeight - 1; ++y)
        for (int x = 1; x < kWidth - 1; ++x)
            spread += Contrast(plain, x, y) > 0.1f ? 1 : 0;
    Trace("plain: edge pixels above 100 %d", spread > 100);

    // Curves: the default tables give the frame back; saturation 0 leaves
    // its luminance in every channel.
    CurvesColorCorrection* curves = main->GetComponent<CurvesColorCorrection>();
    CurvesColorCorrection* fresh = main->AddComponent<CurvesColorCorrection>();
    fresh->set_enabled(false);
    fresh->simpleCurvesShader = curves->simpleCurvesShader;
    fresh->depthCurvesShader = curves->depthCurvesShader;
    fresh->thirdPassShader = curves->thirdPassShader;
    const Frame identity = through(fresh);
    fresh->saturationFactor = 0.0f;
    const Frame grey = through(fresh);
    Trace("curves: default within 1 %d, saturation 0 grey within 2 %d",
          Matching(plain, identity, 1, [](const Color& c) { return c; }) == pixels,
          Matching(plain, grey, 2, [](const Color& c) { return Color(Luminance(c), Luminance(c), Luminance(c)); }) ==
              pixels);
    const Frame showcase = through(curves);
    WriteFrameStrip("ImageEffectCurvesColorCorrection.png", {plain, showcase, grey}, kWidth, kHeight);

    // Lookup: the first frame builds the identity; the strip's grade then
    // maps every pixel, in gamma (pass 0) and around linear space (pass 1).
    LookupColorCorrection* lookup = main->GetComponent<LookupColorCorrection>();
    const Frame looked = through(lookup);
    lookup->ImportStrip(ContentTexture("Textures/Effects/LookupStrip.png"), NewString("Warm"));
    const Frame warm = through(lookup);
    LinearColourSpace linear;
    const Nuvra::ColorSpaceSource* previous = Nuvra::SetColorSpaceSource(&linear);
    const Frame warmLinear = through(lookup);
    Nuvra::SetColorSpaceSource(previous);
    const auto linearWarm = [](const Color& c)
    {
        const Color g = Warm(Color(std::sqrt(c.r), std::sqrt(c.g), std::sqrt(c.b)));
        return Color(g.r * g.r, g.g * g.g, g.b * g.b);
    };
    Trace("lookup: identity within 2 %d, gamma grade within 3 %d, linear grade within 3 %d, linear differs %d",
          Matching(plain, looked, 2, [](const Color& c) { return c; }) == pixels,
          Matching(plain, warm, 3, Warm) == pixels, Matching(plain, warmLinear, 3, linearWarm) == pixels,
          Differing(warm, warmLinear, 3) > pixels / 4);
    WriteFrameStrip("ImageEffectLookupColorCorrection.png", {plain, looked, warm, warmLinear}, kWidth, kHeight);

    // Ramp: each channel through its channel of the shipped sepia ramp.
    RampColorCorrection* ramp = main->GetComponent<RampColorCorrection>();
    const Frame sepia = through(ramp);
    // The generated ramp: red 0.1 + 0.9 x, green 0.04 + 0.8 x, blue 0.55 x.
    const auto ramped = [&](const Color& c)
    { return Color(0.1f + 0.9f * c.r, 0.04f + 0.8f * c.g, 0.55f * c.b); };
    int tinted = 0;
    for (int i = 0; i < pixels; ++i)
        tinted += Byte(sepia[i].r) > Byte(sepia[i].b) ? 1 : 0;
    Trace("ramp: within 2 of the ramp %d, red above blue everywhere %d", Matching(plain, sepia, 2, ramped) == pixels,
          tinted == pixels);
    WriteFrameStrip("ImageEffectRampColorCorrection.png", {plain, sepia}, kWidth, kHeight);

    // Antialiasing: only pixels of the frame's edges change, and they come
    // closer to their neighbours; mode 6 runs passes 0 then 1, or 0 then 2.
    AntialiasingEffect* smoothing = main->GetComponent<AntialiasingEffect>();
    smoothing->PrepareResources();
    const Frame smoothed = through(smoothing);
    int changed = 0, changedOnEdges = 0;
    float before = 0.0f, after = 0.0f;
    for (int y = 1; y < kHeight - 1; ++y)
        for (int x = 1; x < kWidth - 1; ++x)
        {
            const int i = y * kWidth + x;
            if (Byte(Luminance(smoothed[i])) == Byte(Luminance(plain[i])))
                continue;
            ++changed;
            changedOnEdges += Contrast(plain, x, y) > 0.02f ? 1 : 0;
            before += Contrast(plain, x, y);
            after += Contrast(smoothed, x, y);
        }
    Trace("antialiasing mode 1: changed some %d, all on edges %d, contrast there lower %d", changed > 50,
          changed == changedOnEdges, after < before * 0.8f);
    smoothing->smoothingMode = 6;
    RenderTexture* temporary = RenderTexture::GetTemporary(kWidth, kHeight, 0);
    const auto byHand = [&](int second)
    {
        Graphics::Blit(still, temporary, smoothing->mode6Material, 0);
        Graphics::Blit(temporary, output, smoothing->mode6Material, second);
        return ReadFrame(output, kWidth, kHeight);
    };
    const Frame passOne = byHand(1), passTwo = byHand(2);
    const Frame mode6 = through(smoothing);
    smoothing->mode6AltPass = true;
    const Frame mode6Alt = through(smoothing);
    Trace("antialiasing mode 6: plain as passes 0 and 1 %d, alternative as 0 and 2 %d, the two differ %d",
          Differing(mode6, passOne, 0) == 0, Differing(mode6Alt, passTwo, 0) == 0, Differing(passOne, passTwo, 0) > 0);
    RenderTexture::ReleaseTemporary(temporary);
    smoothing->smoothingMode = 1;
    smoothing->mode6AltPass = false;
    WriteFrameStrip("ImageEffectAntialiasingEffect.png", {plain, smoothed, mode6Alt}, kWidth, kHeight);

    // The older bloom without flares: the flare settings and shaders do
    // not reach the output; the bloom only adds light.
    BloomAndFlaresEffect* bloom = main->GetComponent<BloomAndFlaresEffect>();
    bloom->flaresOn = false;
    bloom->PrepareResources();
    const Frame bloomed = through(bloom);
    bloom->flareIntensity = 9.0f;
    bloom->flareMode = 2;
    bloom->flareShader = bloom->brightPassShader;
    bloom->streakShader = bloom->compositeShader;
    const Frame reflared = through(bloom);
    int darker = 0, brighter = 0;
    for (int i = 0; i < pixels; ++i)
    {
        darker += Byte(Luminance(bloomed[i])) < Byte(Luminance(plain[i])) - 1 ? 1 : 0;
        brighter += Byte(Luminance(bloomed[i])) > Byte(Luminance(plain[i])) + 2 ? 1 : 0;
    }
    Trace("older bloom: flare settings change nothing %d, darker pixels %d, brighter some %d",
          Differing(bloomed, reflared, 0) == 0, darker, brighter > pixels / 10);
    WriteFrameStrip("ImageEffectBloomAndFlaresEffect.png", {plain, bloomed}, kWidth, kHeight);
    RenderTexture::ReleaseTemporary(still);
    RenderTexture::ReleaseTemporary(output);

    // The depth effects run as the camera's own: each frame beside a plain
    // one rendered just before it.
    const auto shown = [&](ImageEffect* effect, const char* png)
    {
        arena.StepFrames(1);
        const Frame before = ReadFrame(target, kWidth, kHeight);
        effect->set_enabled(true);
        arena.StepFrames(2);
        const Frame with = ReadFrame(target, kWidth, kHeight);
        effect->set_enabled(false);
        WriteFrameStrip(png, {before, with}, kWidth, kHeight);
        return std::pair{before, with};
    };
    const auto [edgePlain, edged] = shown(main->GetComponent<EdgeDetectEffect>(), "ImageEffectEdgeDetectEffect.png");
    int outlined = 0, kept = 0;
    for (int i = 0; i < pixels; ++i)
    {
        const bool black = Byte(edged[i].r) + Byte(edged[i].g) + Byte(edged[i].b) < 20;
        outlined += black && Byte(Luminance(edgePlain[i])) > 30 ? 1 : 0;
        kept += Differing({edgePlain[i]}, {edged[i]}, 2) == 0 ? 1 : 0;
    }
    Trace("edges: outlined some %d, most of the frame kept %d", outlined > 40, kept > pixels * 8 / 10);
    const auto [creasePlain, creased] =
        shown(main->GetComponent<CreaseShadingEffect>(), "ImageEffectCreaseShadingEffect.png");
    int shaded = 0, lightened = 0;
    for (int i = 0; i < pixels; ++i)
    {
        shaded += Byte(Luminance(creased[i])) < Byte(Luminance(creasePlain[i])) - 8 ? 1 : 0;
        lightened += Byte(Luminance(creased[i])) > Byte(Luminance(creasePlain[i])) + 2 ? 1 : 0;
    }
    Trace("crease: shaded some %d, lightened %d", shaded > 20, lightened);
    camera->set_targetTexture(nullptr);
}

TEST_F(ImageEffectColourEdgeFrameTest, EachEffectChangesTheArenaFrameTheWayItsArithmeticSays)
{
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &SevenEffects, 320, 240);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "plain: edge pixels above 100 1",
        "curves: default within 1 1, saturation 0 grey within 2 1",
        "lookup: identity within 2 1, gamma grade within 3 1, linear grade within 3 1, linear differs 1",
        "ramp: within 2 of the ramp 1, red above blue everywhere 1",
        "antialiasing mode 1: changed some 1, all on edges 1, contrast there lower 1",
        "antialiasing mode 6: plain as passes 0 and 1 1, alternative as 0 and 2 1, the two differ 1",
        "older bloom: flare settings change nothing 1, darker pixels 0, brighter some 1",
        "edges: outlined some 1, most of the frame kept 1",
        "crease: shaded some 1, lightened 0",
    };
    EXPECT_EQ(Texts(run), expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}
} // namespace
} // namespace Game::Testing
