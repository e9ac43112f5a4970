// The colour-correction, edge, antialiasing and older-bloom effects in the
// running arena with the game's own shaders: the baked curve tables, the
// lookup strip's conversion and its refusals, the depth-texture bits the
// edge modes ask for, the crease's buffers, the antialiasing modes' blits,
// their materials and what a missing filter does, and the older bloom's
// iterations and device calls.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Presentation/ImageEffectCalls.h"
#include "Tests/Game/Presentation/ImageEffectProbes.h"

#include "Game/Presentation/ImageEffects/AntialiasingEffect.h"
#include "Game/Presentation/ImageEffects/BloomAndFlaresEffect.h"
#include "Game/Presentation/ImageEffects/ColorCorrectionEffects.h"
#include "Game/Presentation/ImageEffects/EdgeEffects.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Textures/Texture.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Platform/TextureFormat.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/Game/GoldenList.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Material;
using NuvraEngine::Object;
using NuvraEngine::RenderTexture;
using NuvraEngine::Texture2D;

class ImageEffectColourEdgeTest : public GameContentArenaTest<ImageEffectColourEdgeTest>
{
public:
    static constexpr const char* kBundleName = "image-effects-colour-edge";
};

int CountContaining(const Nuvra::LogCapture& log, const std::string& text)
{
    int count = 0;
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        count += entry.m_Message.find(text) != std::string::npos ? 1 : 0;
    return count;
}

int DepthMode(GameObject* object)
{
    return static_cast<int>(object->GetComponent<NuvraEngine::Camera>()->get_depthTextureMode());
}

// --- Colour correction -------------------------------------------------------------

void ColourCorrection(GameArena& arena)
{
    Nuvra::LogCapture log;
    FullCapabilities();
    arena.StepFrames(1);
    GameObject* object = QuietCamera("Colour Camera");
    CurvesColorCorrection* curves = object->AddComponent<CurvesColorCorrection>();
    CurvesColorCorrection* shippedCurves = Shipped<CurvesColorCorrection>();
    curves->simpleCurvesShader = shippedCurves->simpleCurvesShader;
    curves->depthCurvesShader = shippedCurves->depthCurvesShader;
    curves->thirdPassShader = shippedCurves->thirdPassShader;
    LookupColorCorrection* lookup = object->AddComponent<LookupColorCorrection>();
    lookup->lookupShader = Shipped<LookupColorCorrection>()->lookupShader;
    arena.StepFrames(1);

    // The default curves bake identity tables: column x holds x/255 in the
    // written rows; row 3 keeps what a fresh texture holds.
    int blits = 0;
    const std::string curvesSizes = FrameSizes(curves, 64, 48, &blits);
    Trace("curves frame: %s, %d blit", curvesSizes.c_str(), blits);
    System::ArrayOf<Color>* fresh =
        Texture2D::New(256, 4, static_cast<int32_t>(NuvraEngine::TextureFormat::RGBA32), false, true)->GetPixels();
    for (Texture2D* table : {curves->curvesTexture, curves->depthCurvesTexture, curves->depthWeightTexture})
    {
        System::ArrayOf<Color>* pixels = table->GetPixels();
        const int rows = table->get_height();
        int wrong = 0, rowThreeChanged = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < 256; ++x)
            {
                const Color& c = (*pixels)[y * 256 + x];
                if (y == 3)
                {
                    const Color& f = (*fresh)[y * 256 + x];
                    rowThreeChanged += c.r != f.r || c.g != f.g || c.b != f.b || c.a != f.a ? 1 : 0;
                    continue;
                }
                const float expected = static_cast<float>(x) / 255.0f;
                wrong += std::fabs(c.r - expected) > 1e-4f || c.g != c.r || c.b != c.r || c.a != 1.0f ? 1 : 0;
            }
        Trace("table %dx%d: %d texels off the identity, %d of row 3 changed", table->get_width(), rows, wrong,
              rowThreeChanged);
    }
    // The third pass costs its temporary and blit even when its colours
    // change nothing.
    curves->thirdPassEnabled = true;
    const std::string thirdSizes = FrameSizes(curves, 64, 48, &blits);
    Trace("third pass, equal colours: %s, %d blits", thirdSizes.c_str(), blits);

    // The lookup's first frame builds the identity table.
    Trace("lookup before a frame: %d", Object::op_Implicit(lookup->lookupTexture));
    FrameSizes(lookup, 64, 48);
    Trace("lookup after a frame: %dx%d, source \"%s\"", lookup->lookupTexture->get_width(),
          lookup->lookupTexture->get_height(), Nuvra::Vorpex::StringToUtf8(lookup->lookupSourceName).c_str());

    // Strips: width = height squared is the shape; the game's strip converts.
    for (const auto& [width, height] : {std::pair{256, 16}, std::pair{64, 8}, std::pair{256, 15}, std::pair{16, 16}})
        Trace("strip shape %dx%d: %d", width, height,
              LookupColorCorrection::IsStripShape(Texture2D::New(width, height)));
    Trace("strip shape of none: %d", LookupColorCorrection::IsStripShape(nullptr));
    NuvraEngine::Texture3D* identity = lookup->lookupTexture;
    lookup->ImportStrip(ContentTexture("Textures/Effects/LookupStrip.png"), NewString("Warm Grade"));
    Trace("strip 256x16: lookup %dx%d, source \"%s\", identity destroyed %d", lookup->lookupTexture->get_width(),
          lookup->lookupTexture->get_height(), Nuvra::Vorpex::StringToUtf8(lookup->lookupSourceName).c_str(),
          !Object::op_Implicit(identity));
    NuvraEngine::Texture3D* converted = lookup->lookupTexture;
    Texture2D* fifteen = Texture2D::New(256, 15);
    fifteen->set_name(NewString("Fifteen Rows"));
    lookup->ImportStrip(fifteen, NewString("Refused"));
    Trace("strip 256x15: warnings %d, source \"%s\", lookup kept %d",
          CountContaining(log, "The texture Fifteen Rows is not a lookup strip"),
          Nuvra::Vorpex::StringToUtf8(lookup->lookupSourceName).c_str(), lookup->lookupTexture == converted);
    lookup->ImportStrip(nullptr, NewString("None"));
    Trace("no strip: errors %d, lookup kept %d", CountContaining(log, "there is no texture to read"),
          lookup->lookupTexture == converted);
}

TEST_F(ImageEffectColourEdgeTest, CurvesBakeIdentityTablesAndTheLookupConvertsOnlyStripsOfItsShape)
{
    const ArenaRun run = Run(&ColourCorrection);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Trace) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "curves frame: 64x48, 1 blit",
        "table 256x4: 0 texels off the identity, 0 of row 3 changed",
        "table 256x4: 0 texels off the identity, 0 of row 3 changed",
        "table 256x1: 0 texels off the identity, 0 of row 3 changed",
        "third pass, equal colours: 64x48 64x48, 2 blits",
        "lookup before a frame: 0",
        "lookup after a frame: 16x16, source \"\"",
        "strip shape 256x16: 1",
        "strip shape 64x8: 1",
        "strip shape 256x15: 0",
        "strip shape 16x16: 0",
        "strip shape of none: 0",
        "strip 256x16: lookup 16x16, source \"Warm Grade\", identity destroyed 1",
        "strip 256x15: warnings 1, source \"\", lookup kept 1",
        // The error leaves the name as it was.
        "no strip: errors 1, lookup kept 1",
    };
    EXPECT_EQ(Texts(run), expected);
}

// --- Edges ----------------------------------------------------------------------------

void Edges(GameArena& arena)
{
    FullCapabilities();
    arena.StepFrames(1);
    GameObject* first = QuietCamera("Edge Camera");
    EdgeDetectEffect* edges = first->AddComponent<EdgeDetectEffect>();
    edges->edgeShader = Shipped<EdgeDetectEffect>()->edgeShader;
    edges->edgeMode = 3;
    GameObject* second = QuietCamera("Luminance Edge Camera");
    second->AddComponent<EdgeDetectEffect>()->set_enabled(false);
    EdgeDetectEffect* luminance = second->GetComponent<EdgeDetectEffect>();
    luminance->edgeShader = edges->edgeShader;
    luminance->edgeMode = 4;
    arena.StepFrames(1);
    Trace("mode 3 enabled: depth mode %d", DepthMode(first));
    edges->edgeMode = 0;
    Trace("mode 0 set, before a frame: %d", DepthMode(first));
    FrameSizes(edges, 64, 48);
    Trace("mode 0 after a frame: %d", DepthMode(first));

    // Added with the default mode 3, it asked for depth at once: start
    // this camera over without it.
    second->GetComponent<NuvraEngine::Camera>()->set_depthTextureMode(NuvraEngine::DepthTextureMode::None);
    luminance->set_enabled(true);
    Trace("mode 4 enabled: depth mode %d", DepthMode(second));
    FrameSizes(luminance, 64, 48);
    Trace("mode 4 after a frame: %d", DepthMode(second));

    // The crease: the pre-pass at full size, the half copy, each blur pass
    // two half-size blits, the composite.
    GameObject* third = QuietCamera("Crease Camera");
    CreaseShadingEffect* crease = third->AddComponent<CreaseShadingEffect>();
    CreaseShadingEffect* shipped = Shipped<CreaseShadingEffect>();
    crease->creaseBlurShader = shipped->creaseBlurShader;
    crease->depthCopyShader = shipped->depthCopyShader;
    crease->creaseCompositeShader = shipped->creaseCompositeShader;
    arena.StepFrames(1);
    for (const int passes : {0, 1, 2})
    {
        crease->creaseBlurPasses = passes;
        int blits = 0;
        const std::string sizes = FrameSizes(crease, 64, 48, &blits);
        Trace("crease %d passes: %s, %d blits", passes, sizes.c_str(), blits);
    }
}

TEST_F(ImageEffectColourEdgeTest, EdgeModesAddTheirDepthBitsAndTheCreaseBlursItsHalfCopyPerPass)
{
    const ArenaRun run = Run(&Edges);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Trace) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Bit 1 depth, bit 2 depth and normals.
        "mode 3 enabled: depth mode 1",
        "mode 0 set, before a frame: 1",
        "mode 0 after a frame: 3",
        "mode 4 enabled: depth mode 0",
        // Only the support check's depth bit.
        "mode 4 after a frame: 1",
        // With no blur pass the composite reads the unblurred half copy.
        "crease 0 passes: 64x48 32x24 64x48, 3 blits",
        "crease 1 passes: 64x48 32x24 32x24 32x24 64x48, 5 blits",
        "crease 2 passes: 64x48 32x24 32x24 32x24 32x24 32x24 64x48, 7 blits",
    };
    EXPECT_EQ(Texts(run), expected);
}

// --- Antialiasing ------------------------------------------------------------------------

AntialiasingEffect* ShippedFilters(GameObject* object)
{
    AntialiasingEffect* effect = object->AddComponent<AntialiasingEffect>();
    AntialiasingEffect* shipped = Shipped<AntialiasingEffect>();
    effect->mode0Shader = shipped->mode0Shader;
    effect->mode1Shader = shipped->mode1Shader;
    effect->mode2Shader = shipped->mode2Shader;
    effect->mode3Shader = shipped->mode3Shader;
    effect->mode4Shader = shipped->mode4Shader;
    effect->mode5Shader = shipped->mode5Shader;
    effect->mode6Shader = shipped->mode6Shader;
    return effect;
}

int AnisoLevel(RenderTexture* texture)
{
    return static_cast<Nuvra::Texture*>(texture->GetNativeObjectPtr())->GetSettings().m_Aniso;
}

void Antialiasing(GameArena& arena)
{
    Nuvra::LogCapture log;
    FullCapabilities();
    arena.StepFrames(1);
    AntialiasingEffect* effect = ShippedFilters(QuietCamera("Antialiasing Camera"));
    arena.StepFrames(1);
    Trace("constructed: mode %d, %g %g %g %g %g, alt passes %d %d", effect->smoothingMode, effect->mode4ParamA,
          effect->mode4ParamB, effect->mode1ParamA, effect->mode1ParamB, effect->mode1ParamC, effect->mode4AltPass,
          effect->mode6AltPass);

    // The material of each mode, from the seven fields.
    Material* const fields[7] = {effect->mode0Material, effect->mode1Material, effect->mode2Material,
                                 effect->mode3Material, effect->mode4Material, effect->mode5Material,
                                 effect->mode6Material};
    std::string served;
    for (int mode = -1; mode <= 7; ++mode)
    {
        effect->smoothingMode = mode;
        Material* material = effect->ActiveModeMaterial();
        const bool inRange = mode >= 0 && mode <= 6;
        served += (inRange ? material == fields[mode] && material != nullptr : material == nullptr) ? "1" : "0";
    }
    Trace("materials of modes -1..7 as expected: %s", served.c_str());

    int blits = 0;
    for (const int mode : {0, 1, 2, 3, 4, 5, 6, 7, 12})
    {
        effect->smoothingMode = mode;
        const std::string sizes = FrameSizes(effect, 64, 48, &blits);
        Trace("mode %d: %s, %d blits", mode, sizes.c_str(), blits);
    }

    // The filter raised for the blit and left at 0 after it, whatever it
    // was before.
    RenderTexture* source = RenderTexture::GetTemporary(64, 48, 0);
    RenderTexture* destination = RenderTexture::GetTemporary(64, 48, 0);
    effect->smoothingMode = 2;
    source->set_anisoLevel(9);
    effect->OnRenderImage(source, destination);
    Trace("mode 2: source anisotropy after the frame %d", AnisoLevel(source));
    RenderTexture::set_active(nullptr);
    RenderTexture::ReleaseTemporary(source);
    RenderTexture::ReleaseTemporary(destination);

    // A filter missing for the selected mode: the missing-shader line, the
    // frame copied, the effect still on.
    effect->smoothingMode = 3;
    effect->mode3Shader = nullptr;
    const int before = CountContaining(log, "Missing shader in");
    const std::string copied = FrameSizes(effect, 64, 48, &blits);
    Trace("mode 3 without its shader: missing-shader lines %d, %s, %d blit, enabled %d",
          CountContaining(log, "Missing shader in") - before, copied.c_str(), blits, effect->get_enabled());

    // No mode-5 filter: unsupported, switched off with the warning, and the
    // frame copied.
    GameObject* other = QuietCamera("Unfiltered Camera");
    AntialiasingEffect* unfiltered = ShippedFilters(other);
    unfiltered->mode5Shader = nullptr;
    const int warnings = CountContaining(log, "was switched off: this device does not support it");
    arena.StepFrames(1);
    Trace("no mode-5 filter after Start: enabled %d, supported %d, warnings %d", unfiltered->get_enabled(),
          unfiltered->supported, CountContaining(log, "was switched off: this device does not support it") - warnings);
    const std::string unfilteredSizes = FrameSizes(unfiltered, 64, 48, &blits);
    Trace("no mode-5 filter, a frame: %s, %d blit", unfilteredSizes.c_str(), blits);
}

TEST_F(ImageEffectColourEdgeTest, AntialiasingModesRunTheirBlitsAndAMissingFilterCopiesTheFrame)
{
    const ArenaRun run = Run(&Antialiasing);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Trace) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "constructed: mode 1, 0.2 18 0.05 0.2 4, alt passes 0 0",
        "materials of modes -1..7 as expected: 111111111",
        "mode 0: 64x48, 1 blits",
        "mode 1: 64x48, 1 blits",
        "mode 2: 64x48, 1 blits",
        "mode 3: 64x48, 1 blits",
        "mode 4: 64x48, 1 blits",
        "mode 5: 64x48, 1 blits",
        // The luminance into a temporary of the frame's size, then the blend.
        "mode 6: 64x48 64x48, 2 blits",
        // Outside the modes: the plain copy.
        "mode 7: 64x48, 1 blits",
        "mode 12: 64x48, 1 blits",
        "mode 2: source anisotropy after the frame 0",
        "mode 3 without its shader: missing-shader lines 1, 64x48, 1 blit, enabled 1",
        "no mode-5 filter after Start: enabled 0, supported 0, warnings 1",
        "no mode-5 filter, a frame: 64x48, 1 blit",
    };
    EXPECT_EQ(Texts(run), expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

// --- Older bloom --------------------------------------------------------------------------

constexpr const char* kLegacyBloomGolden = NUVRA_GAME_TEST_SOURCE "/Presentation/ImageEffectLegacyBloomCalls.txt";

BloomAndFlaresEffect* ShippedLegacyBloom(GameObject* object)
{
    BloomAndFlaresEffect* bloom = object->AddComponent<BloomAndFlaresEffect>();
    BloomAndFlaresEffect* shipped = Shipped<BloomAndFlaresEffect>();
    bloom->flareShader = shipped->flareShader;
    bloom->maskFallbackShader = shipped->maskFallbackShader;
    bloom->oneAxisBlurShader = shipped->oneAxisBlurShader;
    bloom->addShader = shipped->addShader;
    bloom->compositeShader = shipped->compositeShader;
    bloom->streakShader = shipped->streakShader;
    bloom->brightPassShader = shipped->brightPassShader;
    return bloom;
}

void LegacyBloom(GameArena& arena)
{
    FullCapabilities();
    arena.StepFrames(1);
    BloomAndFlaresEffect* bloom = ShippedLegacyBloom(QuietCamera("Older Bloom Camera"));
    arena.StepFrames(1);
    // Two down-samples and the bright pass, two blits an iteration, the
    // composite.
    int blits = 0;
    for (const int repeats : {50, 0, -3})
    {
        bloom->blurRepeats = repeats;
        FrameSizes(bloom, 64, 48, &blits);
        Trace("blurRepeats %d: %d blits, stored %d", repeats, blits, bloom->blurRepeats);
    }
    bloom->blurRepeats = 2;
    RenderTexture* source = RenderTexture::GetTemporary(64, 48, 0);
    RenderTexture* destination = RenderTexture::GetTemporary(64, 48, 0);
    Trace("defaults");
    for (const std::string& line : DeviceCalls(false, [&] { bloom->OnRenderImage(source, destination); }))
        Trace("  %s", line.c_str());
    RenderTexture::set_active(nullptr);
    RenderTexture::ReleaseTemporary(source);
    RenderTexture::ReleaseTemporary(destination);
}

TEST_F(ImageEffectColourEdgeTest, TheOlderBloomRunsEveryAskedIterationAndItsDefaultsAreTheGoldenCalls)
{
    const ArenaRun run = Run(&LegacyBloom);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Trace) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> texts = Texts(run);
    ASSERT_GE(texts.size(), 4u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3),
              (std::vector<std::string>{"blurRepeats 50: 104 blits, stored 50", "blurRepeats 0: 6 blits, stored 1",
                                        "blurRepeats -3: 6 blits, stored 1"}));
    ExpectGoldenList(kLegacyBloomGolden,
                     "# The older bloom's device calls for a 64 x 48 frame at its defaults: targets and\n"
                     "# viewports (the temporaries' sizes), surfaces made, clears, discards and one\n"
                     "# ImmediateBegin a blit.\n",
                     std::vector<std::string>(texts.begin() + 3, texts.end()));
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}
} // namespace
} // namespace Game::Testing
