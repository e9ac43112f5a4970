// The camera image effects' output: pixels of small frames drawn on the real
// device against a CPU computation of the same shader math.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Presentation/ImageEffectFrames.h"

#include "Game/Core/GameNames.h"
#include "Game/Presentation/ImageEffects/BloomEffect.h"
#include "Game/Presentation/ImageEffects/GlobalFogEffect.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/TextureFormat.h"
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

// Checks the fog and bloom effects by computing the same picture twice, once on the device and
// once in plain C++. An arena body reads back a frame without the effect and gives it to a
// reference function, so any rounding in the input is on both sides. Compare turns the two results
// into counts, the body traces them as text, and the test picks that text apart, which ties the
// wording of the Trace calls to the tests. The frames also go out as a PNG strip.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// A layer nothing of the game's content uses: the probe camera sees only
// the test's plane.
constexpr int32_t kProbeLayer = 29;

class ImageEffectFrameTest : public GameContentArenaTest<ImageEffectFrameTest>
{
public:
    static constexpr const char* kBundleName = "image-effect-frames";
};

// Finds the game's own camera by name; both arena bodies step a frame before they call it and take
// the effects with their shaders and materials from it.
GameObject* MainCamera()
{
    return GameObject::Find(NewString(Names::kCameraObject));
}

Frame ReadTarget(RenderTexture* target)
{
    return ReadFrame(target, kWidth, kHeight);
}

void WriteStrip(const std::string& name, const std::vector<Frame>& frames)
{
    WriteFrameStrip(name, frames, kWidth, kHeight);
}

// How far a frame is from its reference: the largest channel difference in
// 255ths and the pixels beyond the tolerance.
struct Difference
{
    int m_Worst = 0;
    // Counts pixels, not channels: a pixel off in all three adds one.
    int m_Beyond = 0;
};

// Takes each pixel's largest channel gap, rounds it to 255ths and counts it only when above the
// tolerance, so with tolerance 3 a gap of 0.012 (3.06, rounded to 3) passes. Alpha is left out.
// `expected` must be at least as long as `actual`.
Difference Compare(const Frame& actual, const Frame& expected, int tolerance)
{
    Difference difference;
    for (size_t i = 0; i < actual.size(); ++i)
    {
        const float gaps[3] = {actual[i].r - expected[i].r, actual[i].g - expected[i].g,
                               actual[i].b - expected[i].b};
        int worst = 0;
        for (float gap : gaps)
            worst = std::max(worst, static_cast<int>(std::lround(std::fabs(gap) * 255.0f)));
        difference.m_Worst = std::max(difference.m_Worst, worst);
        difference.m_Beyond += worst > tolerance ? 1 : 0;
    }
    return difference;
}

// --- Fog ---------------------------------------------------------------------

// The probe camera's fixed view: at (0, 2, 0) looking at (0, 0, 10) over a
// floor at y = 0 that reaches past the far plane, so every row below the
// horizon is a known depth and the rows above it are the cleared far depth.
constexpr float kCameraHeight = 2.0f;
constexpr float kFieldOfView = 60.0f;
// The nearest floor the view shows, in the bottom row, lies about 2.7 ahead, so the near plane
// cuts none of it away.
constexpr float kNear = 0.5f;
constexpr float kFar = 40.0f;
const Color kFogColour(0.2f, 0.4f, 0.8f, 1.0f);

// One setting of the fog, given to both the effect and FogReference. In the reference, linear mode
// uses m_Start and m_End and ignores m_Density, the exponential modes the reverse; m_Radial and
// m_StartOffset count only with m_Distance, m_FogHeight and m_HeightFade only with m_Height.
struct FogCase
{
    const char* m_Name;
    bool m_Distance, m_Radial, m_Height;
    int m_Mode; // 1 linear, 2 exponential, 3 squared exponential
    float m_Density, m_Start, m_End;
    float m_FogHeight, m_HeightFade, m_StartOffset;
};

// The test expects one trace line for each entry, in this order and starting with its name. A fog
// height of 3 puts the camera, at 2, inside the fog and a height of 1 puts it above, which takes
// the height formula through both of its cases.
const FogCase kFogCases[] = {
    {"linear distance", true, false, false, 1, 0.0f, 2.0f, 30.0f, 1.0f, 1.0f, 0.0f},
    {"radial squared exponential, pushed out by 3", true, true, false, 3, 0.06f, 0.0f, 0.0f, 1.0f, 1.0f, 3.0f},
    {"height only, camera inside the fog", false, false, true, 2, 0.25f, 0.0f, 0.0f, 3.0f, 0.5f, 0.0f},
    {"distance and height, camera above the fog", true, false, true, 2, 0.04f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f},
};

// The fog shader's arithmetic on the CPU: the pixel's view ray from the
// camera's axes, its depth from where the ray meets the floor (or the far
// plane), then the scene-fog factor of the distance and height amounts.
Frame FogReference(const Frame& plain, const FogCase& fog, Vector3 forward, Vector3 right, Vector3 up)
{
    // Half the vertical view, in radians: tan(30 degrees) is about 0.577, and the width follows
    // from the 64 / 48 aspect.
    const float tangent = std::tan(kFieldOfView * 0.5f * 0.017453292f);
    const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
    Frame result(plain.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            // The 0.5 takes the centre of the pixel: x = 0 gives -0.984 and x = 63 gives 0.984.
            // Row y = 0 is the bottom of the view.
            const float u = (x + 0.5f) / kWidth * 2.0f - 1.0f;
            const float v = (y + 0.5f) / kHeight * 2.0f - 1.0f;
            // The ray to the far plane through the pixel.
            const Vector3 ray = (forward + right * (u * tangent * aspect) + up * (v * tangent)) * kFar;
            float depth01 = 1.0f;
            // The ray's part along `forward` is exactly kFar long, so the fraction of the ray up
            // to the floor is also the linear depth: ray.y = -20 meets the floor 2 below at 0.1, a
            // depth of 4. Level and rising rays never meet it and keep the far depth, which also
            // avoids a division by zero.
            if (ray.y < 0.0f)
                depth01 = std::min(1.0f, -kCameraHeight / ray.y);
            const Vector3 offset = ray * depth01;
            const float length = offset.get_magnitude();
            float amount = 0.0f;
            if (fog.m_Distance)
            {
                // Radial fog measures the straight line to the point, otherwise the depth along
                // the view axis, which is the same right across a row of the floor.
                const float reach = fog.m_Radial ? length : depth01 * kFar;
                amount += std::max(reach - std::max(fog.m_StartOffset, 0.0f), 0.0f);
            }
            if (fog.m_Height)
            {
                // Both heights are relative to the top of the fog, negative within it. Camera 2
                // and fog height 3 give -1 for the camera and -3 for a floor point.
                const float fogToPoint = kCameraHeight + offset.y - fog.m_FogHeight;
                const float fogToCamera = kCameraHeight - fog.m_FogHeight;
                const float inside = fogToCamera <= 0.0f ? 1.0f : 0.0f;
                // Only the part of the ray in the fog counts. From above, camera 1 over the fog
                // and floor 1 under it, c1 is 0, g is -1 and the height amount is length * 0.5 * 1
                // / 2, a quarter of the length at fade 1. From inside at fade 0.5, with the floor
                // 3 down, c1 is -4, g is 0 and the amount is the full length.
                const float c1 = inside * (fogToPoint + fogToCamera);
                const float c2 = (1.0f - 2.0f * inside) * fogToPoint;
                const float g = std::min(c2, 0.0f);
                const float height =
                    -length * fog.m_HeightFade * 0.5f * (c1 - g * g / std::fabs(offset.y + 0.00001f));
                amount += std::max(height, 0.0f);
            }
            float factor = 0.0f;
            // With start 2 and end 30 an amount of 16 gives (30 - 16) / 28 = 0.5; the squared mode
            // with density 0.06 and an amount of 10 gives exp(-0.36), about 0.70.
            if (fog.m_Mode == 1)
                factor = (fog.m_End - amount) / (fog.m_End - fog.m_Start);
            else if (fog.m_Mode == 2)
                factor = std::exp(-fog.m_Density * amount);
            else
                factor = std::exp(-(fog.m_Density * amount) * (fog.m_Density * amount));
            // Linear fog leaves the 0 to 1 range on both sides: an amount of 40 gives -0.36, which
            // has to become full fog.
            factor = std::clamp(factor, 0.0f, 1.0f);
            const Color& scene = plain[y * kWidth + x];
            result[y * kWidth + x] = Color(kFogColour.r + (scene.r - kFogColour.r) * factor,
                                           kFogColour.g + (scene.g - kFogColour.g) * factor,
                                           kFogColour.b + (scene.b - kFogColour.b) * factor, 1.0f);
        }
    return result;
}

// A floor of two triangles on the probe layer in the test's own material.
void AddFloor()
{
    GameObject* floor = GameObject::New(NewString("Fog Probe Floor"));
    floor->set_layer(kProbeLayer);
    NuvraEngine::Mesh* mesh = NuvraEngine::Mesh::New();
    // At the far plane the view reaches about 31 to either side, so edges at 200 stay out of the
    // picture and FogReference can treat the floor as endless.
    System::ArrayOf<Vector3>* corners = Nuvra::Vorpex::NewArray<Vector3>(4);
    (*corners)[0] = Vector3(-200.0f, 0.0f, -20.0f);
    (*corners)[1] = Vector3(-200.0f, 0.0f, 200.0f);
    (*corners)[2] = Vector3(200.0f, 0.0f, 200.0f);
    (*corners)[3] = Vector3(200.0f, 0.0f, -20.0f);
    mesh->set_vertices(corners);
    System::ArrayOf<int32_t>* indices = Nuvra::Vorpex::NewArray<int32_t>(6);
    const int32_t order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        (*indices)[i] = order[i];
    mesh->set_triangles(indices);
    mesh->RecalculateBounds();
    floor->AddComponent<NuvraEngine::MeshFilter>()->set_mesh(mesh);
    Material* material = Material::New(NuvraEngine::Shader::Find(NewString("Game/Arena Unlit")));
    material->SetColor(NewString("_Color"), Color(0.9f, 0.6f, 0.3f, 1.0f));
    floor->AddComponent<NuvraEngine::MeshRenderer>()->set_material(material);
}

RenderTexture* s_Target = nullptr;

// Takes one plain frame with the effect off, then for each case sets the fog up, steps, reads the
// frame back and compares it with FogReference over that same plain frame. Camera and floor must
// not move between the cases, or the plain frame no longer fits.
void FoggedFloor(GameArena& arena)
{
    arena.StepFrames(1);
    GlobalFogEffect* shipped = MainCamera()->GetComponent<GlobalFogEffect>();
    arena.Expect(NuvraEngine::Object::op_Implicit(shipped) &&
                     NuvraEngine::Object::op_Implicit(shipped->fogPassShader),
                 "the main camera's fog has its shader");
    AddFloor();
    GameObject* object = GameObject::New(NewString("Fog Probe Camera"));
    Camera* camera = object->AddComponent<Camera>();
    camera->set_cullingMask(1 << kProbeLayer);
    camera->set_clearFlags(NuvraEngine::CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color(0.05f, 0.1f, 0.05f, 1.0f));
    camera->set_fieldOfView(kFieldOfView);
    camera->set_nearClipPlane(kNear);
    camera->set_farClipPlane(kFar);
    camera->set_depth(-10.0f);
    s_Target = RenderTexture::New(kWidth, kHeight, 24);
    camera->set_targetTexture(s_Target);
    NuvraEngine::Transform* transform = object->get_transform();
    transform->set_position(Vector3(0.0f, kCameraHeight, 0.0f));
    // Comes after set_position, since the direction is worked out from where the camera stands.
    transform->LookAt(Vector3(0.0f, 0.0f, 10.0f));
    GlobalFogEffect* fog = object->AddComponent<GlobalFogEffect>();
    // The probe's effect borrows the shader from the main camera, so the pixels compared come from
    // the one the game uses.
    fog->fogPassShader = shipped->fogPassShader;
    fog->set_enabled(false);
    arena.StepFrames(2);
    const Frame plain = ReadTarget(s_Target);
    std::vector<Frame> strip = {plain};

    // Colour, mode, density and range go through the scene's render settings, the rest through the
    // effect's own fields.
    Nuvra::RenderSettings* scene = Nuvra::GetRenderSettings();
    scene->SetFogColor(Nuvra::ColorRGBA(kFogColour.r, kFogColour.g, kFogColour.b, 1.0f));
    for (const FogCase& fogCase : kFogCases)
    {
        scene->SetFogMode(fogCase.m_Mode);
        scene->SetFogDensity(fogCase.m_Density);
        scene->SetLinearFogRange(fogCase.m_Start, fogCase.m_End);
        fog->distanceFogOn = fogCase.m_Distance;
        fog->radialDistance = fogCase.m_Radial;
        fog->heightFogOn = fogCase.m_Height;
        fog->fogHeight = fogCase.m_FogHeight;
        fog->heightFade = fogCase.m_HeightFade;
        fog->fogStartOffset = fogCase.m_StartOffset;
        fog->set_enabled(true);
        // The first frame asks the camera for its depth texture.
        arena.StepFrames(2);
        const Frame fogged = ReadTarget(s_Target);
        const Frame expected =
            FogReference(plain, fogCase, transform->get_forward(), transform->get_right(), transform->get_up());
        const Difference difference = Compare(fogged, expected, 3);
        // How much the fog changed the frame, so a pass that did nothing
        // cannot match by accident.
        const Difference change = Compare(fogged, plain, 0);
        // The test cuts this line at " (worst" and searches it for "more than 40/255", so the
        // wording here and there must change together.
        Trace("%s: beyond 3/255 %d (worst %d), fog moved the frame by up to %s", fogCase.m_Name,
              difference.m_Beyond, difference.m_Worst, change.m_Worst > 40 ? "more than 40/255" : "too little");
        strip.push_back(fogged);
        fog->set_enabled(false);
    }
    WriteStrip("ImageEffectFog.png", strip);
    camera->set_targetTexture(nullptr);
}

TEST_F(ImageEffectFrameTest, FoggedPixelsOfAFloorReachingPastTheFarPlaneMatchTheCpuFog)
{
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &FoggedFloor, 320, 240);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), std::size(kFogCases)) << ::testing::PrintToString(run.m_Trace);
    for (size_t i = 0; i < std::size(kFogCases); ++i)
    {
        const std::string& line = run.m_Trace[i];
        const std::string text = line.substr(line.find(' ') + 1);
        // A passing line reads "linear distance: beyond 3/255 0" up to the cut; the worst
        // difference after it is printed for the reader and not compared.
        EXPECT_EQ(text.substr(0, text.find(" (worst")), std::string(kFogCases[i].m_Name) + ": beyond 3/255 0")
            << line;
        EXPECT_NE(text.find("more than 40/255"), std::string::npos) << line;
    }
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

// --- Bloom passes ------------------------------------------------------------

constexpr int32_t kBlurPass = 4;

// A known image blitted into a temporary: the value of each pixel comes
// from `pattern` (exact 255ths).
template <class Pattern>
RenderTexture* Known(Pattern pattern)
{
    NuvraEngine::Texture2D* image = NuvraEngine::Texture2D::New(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image->SetPixel(x, y, pattern(x, y));
    image->Apply();
    RenderTexture* target = RenderTexture::GetTemporary(kWidth, kHeight, 0);
    NuvraEngine::Graphics::Blit(image, target);
    return target;
}

Color Byte(int r, int g, int b)
{
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

// The bright pass per channel: what is above the threshold.
Frame ThresholdReference(const Frame& image, Color threshold)
{
    Frame result(image.size());
    for (size_t i = 0; i < image.size(); ++i)
        result[i] = Color(std::max(image[i].r - threshold.r, 0.0f), std::max(image[i].g - threshold.g, 0.0f),
                          std::max(image[i].b - threshold.b, 0.0f), 1.0f);
    return result;
}

// The seven-tap blur along (dx, dy) texels, each tap sampled bilinearly
// between the texels it falls between.
Frame BlurReference(const Frame& image, float dx, float dy)
{
    // Indexed by the distance from the centre tap: 0.324 + 2 * (0.232 + 0.0855 + 0.0205) = 1, so
    // an even area keeps its brightness.
    const float weights[4] = {0.324f, 0.232f, 0.0855f, 0.0205f};
    const auto at = [&](int x, int y)
    {
        x = std::clamp(x, 0, kWidth - 1);
        y = std::clamp(y, 0, kHeight - 1);
        return image[y * kWidth + x];
    };
    const auto sample = [&](float x, float y)
    {
        // Whole numbers are texel centres here. floor, unlike a plain cast, also rounds down left
        // of 0: -1.5 gives texel -2 and fraction 0.5.
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - x0, fy = y - y0;
        Color c(0, 0, 0, 0);
        const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
        const Color taps[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
        for (int i = 0; i < 4; ++i)
            c = Color(c.r + taps[i].r * w[i], c.g + taps[i].g * w[i], c.b + taps[i].b * w[i], 1.0f);
        return c;
    };
    Frame result(image.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            Color sum(0, 0, 0, 0);
            for (int k = -3; k <= 3; ++k)
            {
                const Color tap = sample(x + k * dx, y + k * dy);
                const float weight = weights[std::abs(k)];
                sum = Color(sum.r + tap.r * weight, sum.g + tap.g * weight, sum.b + tap.b * weight, 1.0f);
            }
            result[y * kWidth + x] = sum;
        }
    return result;
}

void BloomPasses(GameArena& arena)
{
    arena.StepFrames(1);
    BloomEffect* bloom = MainCamera()->GetComponent<BloomEffect>();
    // Comes before BrightPass and any use of blurFlareMaterial, which need the materials this call
    // prepares.
    arena.Expect(bloom->PrepareResources(), "the main camera's bloom has its materials");

    // A ramp in every channel over and under the colour threshold.
    RenderTexture* ramp = Known([](int x, int y) { return Byte(x * 4, y * 5, (x + y) % 17 * 15); });
    RenderTexture* bright = RenderTexture::GetTemporary(kWidth, kHeight, 0);
    // In 255ths the threshold is 76.5, 127.5 and 25.5. Red starts to pass at x = 20, where 80
    // leaves 3.5, and green at y = 26, where 130 leaves 2.5.
    const Color threshold(0.3f, 0.5f, 0.1f, 1.0f);
    bloom->BrightPass(threshold, ramp, bright);
    const Frame rampPixels = ReadTarget(ramp);
    const Frame brightPixels = ReadTarget(bright);
    Difference difference = Compare(brightPixels, ThresholdReference(rampPixels, threshold), 1);
    Trace("colour threshold: beyond 1/255 %d (worst %d)", difference.m_Beyond, difference.m_Worst);

    // Single lit texels, far enough from the edges that no tap reaches one,
    // blurred along whole and half texels.
    RenderTexture* dots = Known(
        [](int x, int y)
        {
            if ((x == 12 && y == 10) || (x == 40 && y == 30) || (x == 20 && y == 36))
                return Byte(255, 255, 255);
            if (x == 50 && y == 14)
                return Byte(255, 128, 0);
            return Byte(0, 0, 0);
        });
    // The four dots differ in row and column and their blur reaches at most 5 texels, so no two
    // overlap and the changed pixels of each simply add up.
    const Frame dotPixels = ReadTarget(dots);
    std::vector<Frame> strip = {rampPixels, brightPixels, dotPixels};
    RenderTexture* blurred = RenderTexture::GetTemporary(kWidth, kHeight, 0);
    const int32_t offsets = NuvraEngine::Shader::PropertyToID(NewString("_BlurOffsets"));
    const struct
    {
        const char* m_Name;
        float m_X, m_Y;
    } steps[] = {{"one texel across", 1.0f, 0.0f}, {"one texel up", 0.0f, 1.0f}, {"one and a half across", 1.5f, 0.0f}};
    for (const auto& step : steps)
    {
        // The steps are in texels and the shader takes texture coordinates, so 1.5 across becomes
        // 1.5 / 64.
        bloom->blurFlareMaterial->SetVector(
            offsets, NuvraEngine::Vector4(step.m_X / kWidth, step.m_Y / kHeight, 0.0f, 0.0f));
        NuvraEngine::Graphics::Blit(dots, blurred, bloom->blurFlareMaterial, kBlurPass);
        const Frame pixels = ReadTarget(blurred);
        difference = Compare(pixels, BlurReference(dotPixels, step.m_X, step.m_Y), 2);
        // Tolerance 0 counts every pixel the blur changed. The faintest tap still shows: 0.0205 *
        // 255 is about 5, and halved between two texels about 3.
        const Difference spread = Compare(pixels, dotPixels, 0);
        Trace("blur %s: beyond 2/255 %d (worst %d), spread %d", step.m_Name, difference.m_Beyond, difference.m_Worst,
              spread.m_Beyond);
        strip.push_back(pixels);
    }
    WriteStrip("ImageEffectBloomPasses.png", strip);
    RenderTexture::set_active(nullptr);
    for (RenderTexture* texture : {ramp, bright, dots, blurred})
        RenderTexture::ReleaseTemporary(texture);
}

TEST_F(ImageEffectFrameTest, BloomThresholdAndBlurPixelsMatchTheCpuPasses)
{
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &BloomPasses, 320, 240);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // One line for the threshold and one for each of the three blur steps.
    ASSERT_EQ(run.m_Trace.size(), 4u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0].substr(0, run.m_Trace[0].find(" (worst")), "1 colour threshold: beyond 1/255 0");
    // Each of the four dots changes seven texels along a whole-texel step
    // (itself and three each side) and eleven along a step of one and a
    // half (the half-way taps light both texels they fall between).
    const char* spreads[] = {"spread 28", "spread 28", "spread 44"};
    for (size_t i = 1; i < 4; ++i)
    {
        const std::string& line = run.m_Trace[i];
        EXPECT_NE(line.find("beyond 2/255 0 "), std::string::npos) << line;
        EXPECT_NE(line.find(spreads[i - 1]), std::string::npos) << line;
    }
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

} // namespace
} // namespace Game::Testing
