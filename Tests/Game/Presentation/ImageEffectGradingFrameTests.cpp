// The contrast, tonemapping, occlusion and film-noise effects drawn by the
// real device over a small probe scene (a bright floor, a flat grey wall, a
// box standing on the floor), each frame written beside the plain one as a
// PNG beside the test binary, and the pixels checked where each effect's
// arithmetic says what they must be.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Presentation/ImageEffectFrames.h"

#include "Game/Core/GameNames.h"
#include "Game/Presentation/ImageEffects/AmbientOcclusionEffects.h"
#include "Game/Presentation/ImageEffects/ContrastEffects.h"
#include "Game/Presentation/ImageEffects/FilmNoiseEffects.h"
#include "Game/Presentation/ImageEffects/TonemappingEffect.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/Renderer.h"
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
using NuvraEngine::Material;
using NuvraEngine::RenderTexture;
using NuvraEngine::Vector3;

constexpr int kWidth = 96;
constexpr int kHeight = 64;
constexpr int32_t kProbeLayer = 29;
const Color kFloor(0.9f, 0.8f, 0.7f, 1.0f);
const Color kWall(0.5f, 0.5f, 0.5f, 1.0f);
const Color kBox(0.6f, 0.3f, 0.2f, 1.0f);

class ImageEffectGradingFrameTest : public GameContentArenaTest<ImageEffectGradingFrameTest>
{
public:
    static constexpr const char* kBundleName = "image-effect-grading-frames";
};

Frame ReadTarget(RenderTexture* target)
{
    return ReadFrame(target, kWidth, kHeight);
}

void WriteStrip(const std::string& name, const std::vector<Frame>& frames)
{
    WriteFrameStrip(name, frames, kWidth, kHeight);
}

// A mesh of quads (four corners each, counter-clockwise seen from outside)
// on the probe layer in the arena's unlit material.
void AddQuads(const char* name, const std::vector<Vector3>& corners, Color colour)
{
    GameObject* object = GameObject::New(NewString(name));
    object->set_layer(kProbeLayer);
    NuvraEngine::Mesh* mesh = NuvraEngine::Mesh::New();
    System::ArrayOf<Vector3>* vertices = Nuvra::Vorpex::NewArray<Vector3>(static_cast<int32_t>(corners.size()));
    for (size_t i = 0; i < corners.size(); ++i)
        (*vertices)[static_cast<int32_t>(i)] = corners[i];
    mesh->set_vertices(vertices);
    const int32_t quads = static_cast<int32_t>(corners.size() / 4);
    System::ArrayOf<int32_t>* indices = Nuvra::Vorpex::NewArray<int32_t>(quads * 6);
    for (int32_t q = 0; q < quads; ++q)
    {
        const int32_t order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i)
            (*indices)[q * 6 + i] = q * 4 + order[i];
    }
    mesh->set_triangles(indices);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    object->AddComponent<NuvraEngine::MeshFilter>()->set_mesh(mesh);
    Material* material = Material::New(NuvraEngine::Shader::Find(NewString("Game/Arena Unlit")));
    material->SetColor(NewString("_Color"), colour);
    object->AddComponent<NuvraEngine::MeshRenderer>()->set_material(material);
}

void AddProbeScene()
{
    AddQuads("Probe Floor", {{-20, 0, -10}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -10}}, kFloor);
    AddQuads("Probe Wall", {{-20, 0, 8}, {-20, 12, 8}, {20, 12, 8}, {20, 0, 8}}, kWall);
    // A unit box on the floor: its front, sides and top.
    const float l = -0.75f, r = 0.75f, n = 2.0f, f = 3.5f, t = 1.2f;
    AddQuads("Probe Box",
             {{l, 0, n}, {l, t, n}, {r, t, n}, {r, 0, n},  // front
              {l, 0, f}, {l, t, f}, {l, t, n}, {l, 0, n},  // left
              {r, 0, n}, {r, t, n}, {r, t, f}, {r, 0, f},  // right
              {l, t, n}, {l, t, f}, {r, t, f}, {r, t, n}}, // top
             kBox);
}

struct Probe
{
    Camera* m_Camera = nullptr;
    RenderTexture* m_Target = nullptr;
};

Probe MakeProbe()
{
    Probe probe;
    GameObject* object = GameObject::New(NewString("Grading Probe Camera"));
    probe.m_Camera = object->AddComponent<Camera>();
    probe.m_Camera->set_cullingMask(1 << kProbeLayer);
    probe.m_Camera->set_clearFlags(NuvraEngine::CameraClearFlags::SolidColor);
    probe.m_Camera->set_backgroundColor(Color(0.1f, 0.1f, 0.15f, 1.0f));
    probe.m_Camera->set_fieldOfView(50.0f);
    probe.m_Camera->set_nearClipPlane(0.3f);
    probe.m_Camera->set_farClipPlane(30.0f);
    probe.m_Camera->set_depth(-10.0f);
    probe.m_Target = RenderTexture::New(kWidth, kHeight, 24);
    probe.m_Camera->set_targetTexture(probe.m_Target);
    object->get_transform()->set_position(Vector3(0.0f, 2.2f, -2.0f));
    object->get_transform()->LookAt(Vector3(0.0f, 0.4f, 4.0f));
    return probe;
}

GameObject* MainCamera()
{
    return GameObject::Find(NewString(Names::kCameraObject));
}

// Colour helpers.
float Luminance(const Color& c)
{
    return c.r * 0.22f + c.g * 0.707f + c.b * 0.071f;
}

float Shoulder(float x)
{
    const float A = 0.15f, B = 0.5f, C = 0.1f, D = 0.2f, E = 0.02f, F = 0.3f;
    return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}

int Bytes(float value)
{
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The pixel a probe looks at, and its neighbourhood's spread.
const Color& At(const Frame& frame, int x, int y)
{
    return frame[y * kWidth + x];
}

float Spread(const Frame& frame, int x0, int y0, int size)
{
    float low = 1.0f, high = 0.0f;
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x)
        {
            low = std::min(low, Luminance(At(frame, x, y)));
            high = std::max(high, Luminance(At(frame, x, y)));
        }
    return high - low;
}

// Where the probe scene's parts are in the frame (row 0 at the bottom):
// open floor low on the left, the wall over the top 28 rows, the box in
// the middle column.
struct Spots
{
    int m_FloorX = 12, m_FloorY = 6;
    int m_WallX = 10, m_WallY = 52;
};

template <class Effect>
Effect* Attach(Probe& probe)
{
    Effect* effect = probe.m_Camera->get_gameObject()->AddComponent<Effect>();
    effect->set_enabled(false);
    return effect;
}

void SevenEffects(GameArena& arena)
{
    arena.StepFrames(1);
    GameObject* main = MainCamera();
    AddProbeScene();
    Probe probe = MakeProbe();
    const Spots spots;
    arena.StepFrames(2);
    const Frame plain = ReadTarget(probe.m_Target);
    Trace("plain: floor %d, wall %d, wall spread %d", Bytes(Luminance(At(plain, spots.m_FloorX, spots.m_FloorY))),
          Bytes(Luminance(At(plain, spots.m_WallX, spots.m_WallY))),
          Bytes(Spread(plain, spots.m_WallX, spots.m_WallY - 4, 8)));

    // Each effect alone, copied from the main camera's so its shaders and
    // textures are the game's own.
    const auto show = [&](ImageEffect* effect, const char* png, int frames)
    {
        effect->set_enabled(true);
        arena.StepFrames(frames);
        const Frame shown = ReadTarget(probe.m_Target);
        effect->set_enabled(false);
        WriteStrip(png, {plain, shown});
        return shown;
    };

    // Tonemapping, the fixed operator with its shoulder: the bright floor is
    // compressed to what the curve gives at exposure 1.
    TonemappingEffect* tone = Attach<TonemappingEffect>(probe);
    tone->tonemapShader = main->GetComponent<TonemappingEffect>()->tonemapShader;
    tone->operatorKind = 3;
    tone->exposure = 1.0f;
    const Frame toned = show(tone, "ImageEffectTonemapping.png", 2);
    const Color floorIn = At(plain, spots.m_FloorX, spots.m_FloorY);
    const Color floorOut = At(toned, spots.m_FloorX, spots.m_FloorY);
    const float expected = Shoulder(floorIn.r * 2.0f) / Shoulder(3.0f);
    Trace("tonemapping: floor red %d -> %d (curve %d), within 3 %d", Bytes(floorIn.r), Bytes(floorOut.r),
          Bytes(expected), std::abs(Bytes(floorOut.r) - Bytes(expected)) <= 3);

    // The unsharp mask leaves flat areas and sharpens the box's edges.
    UnsharpContrastEffect* unsharp = Attach<UnsharpContrastEffect>(probe);
    UnsharpContrastEffect* shippedUnsharp = main->GetComponent<UnsharpContrastEffect>();
    unsharp->maskBlurShader = shippedUnsharp->maskBlurShader;
    unsharp->sharpenShader = shippedUnsharp->sharpenShader;
    unsharp->sharpenAmount = 1.5f;
    unsharp->sharpenThreshold = 0.0f;
    const Frame sharpened = show(unsharp, "ImageEffectUnsharpContrast.png", 2);
    // Far from any edge the frame keeps its value; across the wall's foot
    // the step between wall and floor grows (the mask's overshoot).
    const auto step = [&](const Frame& frame)
    {
        float low = 1.0f, high = 0.0f;
        for (int y = 16; y < 40; ++y)
        {
            low = std::min(low, Luminance(At(frame, spots.m_FloorX, y)));
            high = std::max(high, Luminance(At(frame, spots.m_FloorX, y)));
        }
        return high - low;
    };
    const int flatChange = std::abs(Bytes(Luminance(At(sharpened, 2, 2))) - Bytes(Luminance(At(plain, 2, 2))));
    Trace("unsharp: far corner changed by %d, wall-floor step grown %d", flatChange,
          step(sharpened) > step(plain) + 0.05f);

    // The stretch widens the frame's range: after it adapts, the wall is
    // further from the floor than before.
    AutoContrastEffect* stretch = Attach<AutoContrastEffect>(probe);
    AutoContrastEffect* shippedStretch = main->GetComponent<AutoContrastEffect>();
    stretch->firstPassShader = shippedStretch->firstPassShader;
    stretch->reduceShader = shippedStretch->reduceShader;
    stretch->adaptShader = shippedStretch->adaptShader;
    stretch->applyShader = shippedStretch->applyShader;
    stretch->adaptRate = 1.0f;
    const Frame stretched = show(stretch, "ImageEffectAutoContrast.png", 3);
    const float before = Luminance(At(plain, spots.m_FloorX, spots.m_FloorY)) - Luminance(At(plain, spots.m_WallX, spots.m_WallY));
    const float after =
        Luminance(At(stretched, spots.m_FloorX, spots.m_FloorY)) - Luminance(At(stretched, spots.m_WallX, spots.m_WallY));
    Trace("stretch: floor-wall gap wider %d", after > before + 0.05f);

    // Grain changes the flat wall.
    FilmGrainEffect* grain = Attach<FilmGrainEffect>(probe);
    FilmGrainEffect* shippedGrain = main->GetComponent<FilmGrainEffect>();
    grain->grainShader = shippedGrain->grainShader;
    grain->grainTexture = shippedGrain->grainTexture;
    grain->strengthFactor = 0.5f;
    const Frame grained = show(grain, "ImageEffectFilmGrain.png", 2);
    Trace("grain: wall spread %s", Spread(grained, spots.m_WallX, spots.m_WallY - 4, 8) > 0.03f ? "above 8/255" : "flat");

    NoiseScratchesEffect* scratches = Attach<NoiseScratchesEffect>(probe);
    NoiseScratchesEffect* shippedScratches = main->GetComponent<NoiseScratchesEffect>();
    scratches->baseShader = shippedScratches->baseShader;
    scratches->colourShader = shippedScratches->colourShader;
    scratches->grainTexture = shippedScratches->grainTexture;
    scratches->scratchTexture = shippedScratches->scratchTexture;
    const Frame noisy = show(scratches, "ImageEffectNoiseScratches.png", 2);
    Trace("noise and scratches: wall spread %s",
          Spread(noisy, spots.m_WallX, spots.m_WallY - 4, 8) > 0.03f ? "above 8/255" : "flat");

    // Occlusion darkens where the box meets the floor more than the open
    // floor: the darkening at the box's foot against the open floor's.
    const auto footDarkening = [&](const Frame& shown)
    {
        float foot = 0.0f, open = 0.0f;
        // The box's front foot: the floor row just below the box's bottom
        // edge, found as the first floor-coloured row under the box column.
        const int column = kWidth / 2;
        int boxBottom = -1;
        for (int y = 0; y < kHeight && boxBottom < 0; ++y)
            if (std::fabs(At(plain, column, y).g - kBox.g) < 0.02f)
                boxBottom = y;
        if (boxBottom < 1)
            return std::string("no box in the frame");
        foot = Luminance(At(plain, column, boxBottom - 1)) - Luminance(At(shown, column, boxBottom - 1));
        open = Luminance(At(plain, spots.m_FloorX, spots.m_FloorY)) - Luminance(At(shown, spots.m_FloorX, spots.m_FloorY));
        return std::string(foot > open + 0.02f ? "darker at the box's foot" : "not darker at the foot");
    };
    AmbientOcclusionEffect* occlusion = Attach<AmbientOcclusionEffect>(probe);
    AmbientOcclusionEffect* shippedOcclusion = main->GetComponent<AmbientOcclusionEffect>();
    occlusion->occlusionShader = shippedOcclusion->occlusionShader;
    occlusion->jitterTexture = shippedOcclusion->jitterTexture;
    occlusion->downsampleDivisor = 1;
    occlusion->strength = 3.0f;
    const Frame occluded = show(occlusion, "ImageEffectAmbientOcclusion.png", 3);
    Trace("occlusion: %s", footDarkening(occluded).c_str());

    AmbientObscuranceEffect* obscurance = Attach<AmbientObscuranceEffect>(probe);
    AmbientObscuranceEffect* shippedObscurance = main->GetComponent<AmbientObscuranceEffect>();
    obscurance->obscuranceShader = shippedObscurance->obscuranceShader;
    obscurance->jitterTexture = shippedObscurance->jitterTexture;
    obscurance->intensity = 2.0f;
    obscurance->sampleRadius = 0.6f;
    const Frame obscured = show(obscurance, "ImageEffectAmbientObscurance.png", 3);
    Trace("obscurance: %s", footDarkening(obscured).c_str());
    probe.m_Camera->set_targetTexture(nullptr);

    // The adaptive operator on two flat frames: the first frame after the
    // stored luminance is made takes the measured luminance at once (a
    // flat 0.5 maps as a frame of average 0.5), the next only blends
    // towards its new measure, so a flat 0.25 still maps as though the
    // average were near 0.5.
    tone->operatorKind = 5;
    tone->OnDisable();
    const auto flat = [&](float grey)
    {
        NuvraEngine::Texture2D* image = NuvraEngine::Texture2D::New(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                image->SetPixel(x, y, Color(grey, grey, grey, 1.0f));
        image->Apply();
        RenderTexture* target = RenderTexture::GetTemporary(kWidth, kHeight, 0);
        NuvraEngine::Graphics::Blit(image, target);
        return target;
    };
    // The flat frames hold their greys in 255ths.
    const auto stepped = [](float grey) { return std::round(grey * 255.0f) / 255.0f; };
    const auto reinhard = [&](float grey, float average)
    {
        grey = stepped(grey);
        const float luminance = grey * 0.998f;
        const float scaled = luminance * tone->keyValue / average;
        const float white = tone->whiteLevel * tone->whiteLevel;
        return grey * (scaled * (1.0f + scaled / white) / (1.0f + scaled)) / luminance;
    };
    RenderTexture* output = RenderTexture::GetTemporary(kWidth, kHeight, 0);
    const auto shownFor = [&](float grey)
    {
        RenderTexture* input = flat(grey);
        tone->OnRenderImage(input, output);
        RenderTexture::ReleaseTemporary(input);
        return Bytes(ReadTarget(output)[kWidth * 10 + 10].r);
    };
    // The stored value is the log of the measured luminance (plus 0.001);
    // pass 2 moves it by 0.0125 x the adaptation rate a frame. The chain's
    // buffers are two-channel, so the measure sees red and green only.
    const auto stored = [&](float grey) { return std::log(stepped(grey) * (0.22f + 0.707f) + 0.001f); };
    const float blend = 0.0125f * tone->adaptRate;
    const float kept = std::exp(stored(0.5f) + (stored(0.25f) - stored(0.5f)) * blend);
    const int first = shownFor(0.5f);
    const int second = shownFor(0.25f);
    char adapted[160];
    std::snprintf(adapted, sizeof adapted,
                  " first frame %s, second frame %s (first %d, second %d; at once it would show %d)",
                  std::abs(first - Bytes(reinhard(0.5f, std::exp(stored(0.5f))))) <= 1 ? "measured at once" : "not at once",
                  std::abs(second - Bytes(reinhard(0.25f, kept))) <= 1 ? "blended" : "not blended",
                  first, second, Bytes(reinhard(0.25f, std::exp(stored(0.25f)))));
    Trace("adaptive:%s", adapted);
    RenderTexture::set_active(nullptr);
    RenderTexture::ReleaseTemporary(output);
}

TEST_F(ImageEffectGradingFrameTest, EachEffectChangesTheProbeSceneTheWayItsArithmeticSays)
{
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &SevenEffects, 320, 240);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> texts;
    for (const std::string& line : run.m_Trace)
        texts.push_back(line.substr(line.find(' ') + 1));
    ASSERT_EQ(texts.size(), 9u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_NE(texts[1].find("within 3 1"), std::string::npos) << texts[1];
    EXPECT_EQ(texts[2], "unsharp: far corner changed by 0, wall-floor step grown 1");
    EXPECT_EQ(texts[3], "stretch: floor-wall gap wider 1");
    EXPECT_EQ(texts[4], "grain: wall spread above 8/255");
    EXPECT_EQ(texts[5], "noise and scratches: wall spread above 8/255");
    EXPECT_EQ(texts[6], "occlusion: darker at the box's foot");
    EXPECT_EQ(texts[7], "obscurance: darker at the box's foot");
    // Pass 3 on the first frame (the average taken at once), pass 2 after.
    EXPECT_EQ(texts[8].substr(0, texts[8].find(" (")), "adaptive: first frame measured at once, second frame blended")
        << texts[8];
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}
} // namespace
} // namespace Game::Testing
