// Motion blur and the two depths of field on the real device (OpenGL ES on
// Mesa), over a depth ramp: a striped floor reaching from beside the camera
// past its far plane, with a cube moving across it. The motion blur's
// velocity buffer (through its debug view on a half-float target) is checked
// pixel by pixel against the screen motion a CPU pinhole camera gives for
// the same two poses; each effect's frame is checked against the plain frame
// of the same pose and written as a PNG beside the test program.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Presentation/ImageEffectFrames.h"
#include "Tests/Game/Presentation/ImageEffectProbes.h"

#include "Game/Presentation/ImageEffects/CameraMotionBlurEffect.h"
#include "Game/Presentation/ImageEffects/LegacyDepthOfField.h"
#include "Game/Presentation/ImageEffects/LensDepthOfField.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing::MovingCubeFrames
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::RenderTexture;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

class ImageEffectMovingCubeTest : public GameContentArenaTest<ImageEffectMovingCubeTest>
{
public:
    static constexpr const char* kBundleName = "image-effects-moving-cube";
};

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int32_t kProbeLayer = 29;
constexpr float kCameraHeight = 2.0f;
constexpr float kFieldOfView = 60.0f;
constexpr float kNear = 0.5f;
constexpr float kFar = 40.0f;
constexpr float kDegrees = 0.017453292f;
constexpr int32_t kHalfFloat = 2;
constexpr int32_t kFloatTexture = 20;

NuvraEngine::Material* Unlit(const Color& colour)
{
    NuvraEngine::Material* material =
        NuvraEngine::Material::New(NuvraEngine::Shader::Find(NewString("Game/Arena Unlit")));
    material->SetColor(NewString("_Color"), colour);
    return material;
}

GameObject* MeshObject(const char* name, const std::vector<Vector3>& points, const std::vector<int32_t>& order,
                       NuvraEngine::Material* material)
{
    GameObject* object = GameObject::New(NewString(name));
    object->set_layer(kProbeLayer);
    NuvraEngine::Mesh* mesh = NuvraEngine::Mesh::New();
    System::ArrayOf<Vector3>* vertices = Nuvra::Vorpex::NewArray<Vector3>(static_cast<int32_t>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        (*vertices)[static_cast<int32_t>(i)] = points[i];
    System::ArrayOf<int32_t>* indices = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(order.size()));
    for (size_t i = 0; i < order.size(); ++i)
        (*indices)[static_cast<int32_t>(i)] = order[i];
    mesh->set_vertices(vertices);
    mesh->set_triangles(indices);
    mesh->RecalculateBounds();
    object->AddComponent<NuvraEngine::MeshFilter>()->set_mesh(mesh);
    object->AddComponent<NuvraEngine::MeshRenderer>()->set_material(material);
    return object;
}

// Stripes one unit wide, alternating two colours, from beside the camera to
// past the far plane and wider than the view there: every pixel below the
// horizon sees the floor at a depth its row and column give.
void AddStripedFloor()
{
    NuvraEngine::Material* materials[2] = {Unlit(Color(0.9f, 0.6f, 0.3f, 1.0f)), Unlit(Color(0.1f, 0.2f, 0.7f, 1.0f))};
    for (int stripe = -60; stripe < 60; ++stripe)
    {
        const float x = static_cast<float>(stripe);
        MeshObject("Moving Cube Stripe",
                   {Vector3(x, 0.0f, -1.0f), Vector3(x, 0.0f, 200.0f), Vector3(x + 1.0f, 0.0f, 200.0f),
                    Vector3(x + 1.0f, 0.0f, -1.0f)},
                   {0, 1, 2, 0, 2, 3}, materials[(stripe + 60) % 2]);
    }
}

// A unit cube standing on the floor, its faces wound to be seen from outside.
GameObject* AddCube(const Vector3& centre)
{
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    const std::vector<int32_t> faces = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 4, 6, 0, 6, 2,
                                        1, 3, 7, 1, 7, 5, 2, 6, 7, 2, 7, 3, 0, 1, 5, 0, 5, 4};
    GameObject* cube = MeshObject("Moving Cube", corners, faces, Unlit(Color(0.95f, 0.95f, 0.2f, 1.0f)));
    cube->get_transform()->set_position(centre);
    return cube;
}

NuvraEngine::Camera* AddProbeCamera(RenderTexture* target)
{
    GameObject* object = GameObject::New(NewString("Moving Cube Camera"));
    NuvraEngine::Camera* camera = object->AddComponent<NuvraEngine::Camera>();
    camera->set_cullingMask(1 << kProbeLayer);
    camera->set_clearFlags(NuvraEngine::CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color(0.05f, 0.1f, 0.05f, 1.0f));
    camera->set_fieldOfView(kFieldOfView);
    camera->set_nearClipPlane(kNear);
    camera->set_farClipPlane(kFar);
    camera->set_depth(-10.0f);
    camera->set_targetTexture(target);
    Transform* transform = object->get_transform();
    transform->set_position(Vector3(0.3f, kCameraHeight, 0.0f));
    transform->LookAt(Vector3(0.3f, 0.0f, 10.0f));
    return camera;
}

struct Pose
{
    Vector3 position, forward, right, up;
};

Pose PoseOf(Transform* transform)
{
    return {transform->get_position(), transform->get_forward(), transform->get_right(), transform->get_up()};
}

// Where the pixel centre's ray of `pose` ends: on the floor, or on the far
// plane when it misses the floor before it (the cleared depth). `onFloor`
// tells which.
Vector3 RayEnd(const Pose& pose, float u, float v, bool& onFloor)
{
    const float tangent = std::tan(kFieldOfView * 0.5f * kDegrees);
    const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
    // A unit forward component: the ray's parameter is the view depth.
    const Vector3 ray = pose.forward + pose.right * ((2.0f * u - 1.0f) * tangent * aspect) +
                        pose.up * ((2.0f * v - 1.0f) * tangent);
    float depth = ray.y < 0.0f ? -pose.position.y / ray.y : kFar;
    onFloor = depth < kFar;
    depth = std::min(depth, kFar);
    return pose.position + ray * depth;
}

// The point's place in `pose`'s view, in [0, 1] across and up.
void Project(const Pose& pose, const Vector3& point, float& u, float& v)
{
    const float tangent = std::tan(kFieldOfView * 0.5f * kDegrees);
    const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
    const Vector3 offset = point - pose.position;
    const float depth = Vector3::Dot(offset, pose.forward);
    u = 0.5f + 0.5f * Vector3::Dot(offset, pose.right) / (depth * tangent * aspect);
    v = 0.5f + 0.5f * Vector3::Dot(offset, pose.up) / (depth * tangent);
}

Frame ReadFloatFrame(RenderTexture* target)
{
    RenderTexture* previous = RenderTexture::get_active();
    RenderTexture::set_active(target);
    NuvraEngine::Texture2D* copy = NuvraEngine::Texture2D::New(kWidth, kHeight, kFloatTexture, false);
    copy->ReadPixels(NuvraEngine::Rect(0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight)), 0, 0);
    RenderTexture::set_active(previous);
    System::ArrayOf<Color>* pixels = copy->GetPixels();
    Frame frame(static_cast<size_t>(kWidth) * kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i)
        frame[i] = (*pixels)[i];
    Object::DestroyImmediate(copy);
    return frame;
}

// The camera moved between two frames: a step aside and forward and a turn.
// The debug view shows |velocity| / tile size, the velocity being half the
// pixel's screen motion since the previous frame (the blur reaches it both
// ways), clamped to the tile size and cut below parameter A.
void VelocityOverTheRamp(GameArena& arena)
{
    arena.StepFrames(1);
    AddStripedFloor();
    RenderTexture* target = RenderTexture::New(kWidth, kHeight, 24, kHalfFloat);
    NuvraEngine::Camera* camera = AddProbeCamera(target);
    Transform* transform = camera->get_transform();
    CameraMotionBlurEffect* blur = camera->get_gameObject()->AddComponent<CameraMotionBlurEffect>();
    blur->motionShader = Shipped<CameraMotionBlurEffect>()->motionShader;
    blur->debugVelocity = true;
    blur->debugVelocityScale = 1.0f;
    arena.StepFrames(2);
    const Pose before = PoseOf(transform);
    transform->set_position(transform->get_position() + Vector3(0.15f, 0.0f, 0.25f));
    transform->set_rotation(NuvraEngine::Quaternion::Euler(0.0f, 1.5f, 0.0f) * transform->get_rotation());
    const Pose after = PoseOf(transform);
    arena.StepFrames(1);
    const Frame shown = ReadFloatFrame(target);
    // 64 x 48 at a blur length of 8: 8 x 6 tiles of 8.
    const float tileSize = 8.0f;
    Trace("tile size %g, max %g", FloatOf(blur->motionMaterial, "_MaxVelocity"), blur->maxBlurVelocity);

    int compared = 0, floor = 0, far = 0, moving = 0, wrong = 0;
    float worst = 0.0f;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const float u = (x + 0.5f) / kWidth;
            const float v = (y + 0.5f) / kHeight;
            // Pixels whose upper or lower half meets the far plane's edge are left out.
            bool onFloor = false, aboveOnFloor = false, belowOnFloor = false;
            const Vector3 end = RayEnd(after, u, v, onFloor);
            RayEnd(after, u, v + 0.5f / kHeight, aboveOnFloor);
            RayEnd(after, u, v - 0.5f / kHeight, belowOnFloor);
            if (onFloor != aboveOnFloor || onFloor != belowOnFloor)
                continue;
            float previousU = 0.0f, previousV = 0.0f;
            Project(before, end, previousU, previousV);
            float vx = (u - previousU) * kWidth * 0.5f;
            float vy = (v - previousV) * kHeight * 0.5f;
            const float speed = std::sqrt(vx * vx + vy * vy);
            if (speed > tileSize)
            {
                vx *= tileSize / speed;
                vy *= tileSize / speed;
            }
            if (speed < blur->velocityParamA)
                vx = vy = 0.0f;
            const Color& pixel = shown[y * kWidth + x];
            const float gap = std::max(std::fabs(pixel.r * tileSize - std::fabs(vx)),
                                       std::fabs(pixel.g * tileSize - std::fabs(vy)));
            worst = std::max(worst, gap);
            ++compared;
            floor += onFloor ? 1 : 0;
            far += onFloor ? 0 : 1;
            moving += std::fabs(vx) > 0.5f ? 1 : 0;
            wrong += gap > 0.05f ? 1 : 0;
        }
    Trace("compared %s (floor %s, far plane %s), moving over half a pixel %s", compared > 2500 ? "over 2500" : "too few",
          floor > 1500 ? "over 1500" : "too few", far > 500 ? "over 500" : "too few",
          moving > 1000 ? "over 1000" : "too few");
    Trace("pixels off by over 0.05 of a pixel: %d", wrong);
    if (wrong > 0)
        Trace("worst gap %g", worst);
    camera->set_targetTexture(nullptr);
}

TEST_F(ImageEffectMovingCubeTest, TheVelocityPassGivesEachPixelsScreenMotionBetweenTheTwoPoses)
{
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &VelocityOverTheRamp, 320, 240);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "tile size 8, max 8",
        "compared over 2500 (floor over 1500, far plane over 500), moving over half a pixel over 1000",
        "pixels off by over 0.05 of a pixel: 0",
    };
    EXPECT_EQ(Texts(run), expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

// --- The moving cube through each effect -----------------------------------

int Changed(const Frame& a, const Frame& b, const std::vector<int>& pixels, int tolerance)
{
    int changed = 0;
    for (int i : pixels)
    {
        const float gap =
            std::max({std::fabs(a[i].r - b[i].r), std::fabs(a[i].g - b[i].g), std::fabs(a[i].b - b[i].b)});
        changed += std::lround(gap * 255.0f) > tolerance ? 1 : 0;
    }
    return changed;
}

// Pixels of the plain frame in the cube's colour with all eight neighbours
// in it too (its inside, away from its edges), pixels beside its left and
// right edges (within two columns), and pixels of the floor's two colours
// near the horizon (the far rows).
void Regions(const Frame& plain, std::vector<int>& cube, std::vector<int>& edges, std::vector<int>& far)
{
    const auto isCube = [&](int x, int y)
    {
        const Color& c = plain[y * kWidth + x];
        return c.r > 0.8f && c.g > 0.8f && c.b < 0.4f;
    };
    for (int y = 1; y < kHeight - 1; ++y)
        for (int x = 1; x < kWidth - 1; ++x)
        {
            bool inside = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    inside = inside && isCube(x + dx, y + dy);
            if (inside)
                cube.push_back(y * kWidth + x);
            bool beside = false;
            for (int dx = -2; dx <= 2; ++dx)
                beside = beside || (x + dx >= 0 && x + dx < kWidth && isCube(x + dx, y));
            if (beside && !isCube(x, y))
                edges.push_back(y * kWidth + x);
        }
    // The horizon row: the highest with floor in it. The far rows lie just below.
    int horizon = 0;
    for (int y = 0; y < kHeight; ++y)
    {
        const Color& c = plain[y * kWidth + kWidth / 2];
        if (c.g > 0.15f && !isCube(kWidth / 2, y))
            horizon = y;
    }
    for (int y = std::max(horizon - 6, 0); y <= horizon - 1; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!isCube(x, y))
                far.push_back(y * kWidth + x);
}

struct Scene
{
    NuvraEngine::Camera* camera = nullptr;
    GameObject* cube = nullptr;
    RenderTexture* target = nullptr;
};

Scene s_Scene;

Scene MakeScene()
{
    AddStripedFloor();
    Scene scene;
    scene.target = RenderTexture::New(kWidth, kHeight, 24);
    scene.camera = AddProbeCamera(scene.target);
    scene.cube = AddCube(Vector3(-0.5f, 0.75f, 6.0f));
    scene.cube->get_transform()->set_localScale(Vector3(1.5f, 1.5f, 1.5f));
    return scene;
}

// The cube slides across and the camera turns after it.
void MoveOn()
{
    Transform* cube = s_Scene.cube->get_transform();
    cube->set_position(cube->get_position() + Vector3(0.2f, 0.0f, 0.0f));
    Transform* camera = s_Scene.camera->get_transform();
    camera->set_rotation(NuvraEngine::Quaternion::Euler(0.0f, 1.5f, 0.0f) * camera->get_rotation());
}

void MovingCubeThroughEachEffect(GameArena& arena)
{
    arena.StepFrames(1);
    s_Scene = MakeScene();
    GameObject* object = s_Scene.camera->get_gameObject();

    CameraMotionBlurEffect* blur = object->AddComponent<CameraMotionBlurEffect>();
    blur->motionShader = Shipped<CameraMotionBlurEffect>()->motionShader;
    blur->filterKind = 2;
    LensDepthOfField* lens = object->AddComponent<LensDepthOfField>();
    lens->defocusShader = Shipped<LensDepthOfField>()->defocusShader;
    lens->focusTarget = s_Scene.cube->get_transform();
    // Wide enough for the cube's whole depth, front face to back.
    lens->focusRange = 0.2f;
    lens->apertureSize = 20.0f;
    lens->maxBlur = 3.0f;
    LegacyDepthOfField* legacy = object->AddComponent<LegacyDepthOfField>();
    LegacyDepthOfField* shipped = Shipped<LegacyDepthOfField>();
    legacy->defocusBlurShader = shipped->defocusBlurShader;
    legacy->defocusShader = shipped->defocusShader;
    legacy->spriteShader = shipped->spriteShader;
    legacy->spriteTexture = shipped->spriteTexture;
    legacy->focusTarget = s_Scene.cube->get_transform();
    legacy->resolutionMode = 2;
    legacy->spriteTarget = 2;
    legacy->spritesEnabled = true;
    legacy->spriteCutA = 0.3f;
    for (NuvraEngine::Behaviour* effect : std::vector<NuvraEngine::Behaviour*>{blur, lens, legacy})
        effect->set_enabled(false);

    struct Run
    {
        const char* name;
        NuvraEngine::Behaviour* effect;
    };
    for (const Run& run : {Run{"motion blur", blur}, Run{"lens", lens}, Run{"legacy", legacy}})
    {
        // The effect's frame after a move, then the plain frame of the same pose.
        run.effect->set_enabled(true);
        arena.StepFrames(1);
        MoveOn();
        arena.StepFrames(1);
        const Frame shown = ReadFrame(s_Scene.target, kWidth, kHeight);
        run.effect->set_enabled(false);
        arena.StepFrames(1);
        const Frame plain = ReadFrame(s_Scene.target, kWidth, kHeight);
        std::vector<int> cube, edges, far;
        Regions(plain, cube, edges, far);
        const auto share = [&](const std::vector<int>& pixels)
        { return Changed(shown, plain, pixels, 8) * 2 > static_cast<int>(pixels.size()) ? "over half" : "under half"; };
        Trace("%s: cube pixels %s, far pixels %s; cube changed %s, far changed %s", run.name,
              cube.size() > 40 ? "over 40" : "too few", far.size() > 150 ? "over 150" : "too few",
              Changed(shown, plain, cube, 2) == 0 ? "none" : "some", share(far));
        if (run.effect == blur)
            Trace("motion blur: beside the cube's sides changed %s", share(edges));
        std::string file = std::string("ImageEffectMovingCube-") + run.name + ".png";
        std::replace(file.begin(), file.end(), ' ', '-');
        WriteFrameStrip(file, {plain, shown}, kWidth, kHeight);
    }

    // Nothing moved since the last frame: the motion blur leaves the frame as it is.
    blur->set_enabled(true);
    arena.StepFrames(2);
    const Frame still = ReadFrame(s_Scene.target, kWidth, kHeight);
    blur->set_enabled(false);
    arena.StepFrames(1);
    std::vector<int> every(kWidth * kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i)
        every[i] = i;
    Trace("still camera: motion blur changed %d pixels",
          Changed(still, ReadFrame(s_Scene.target, kWidth, kHeight), every, 2));

    // The bokeh sprites add light of their own where bright far texels are.
    legacy->set_enabled(true);
    arena.StepFrames(2);
    const Frame sprites = ReadFrame(s_Scene.target, kWidth, kHeight);
    legacy->spritesEnabled = false;
    arena.StepFrames(2);
    Trace("legacy bokeh sprites changed the frame: %d",
          Changed(sprites, ReadFrame(s_Scene.target, kWidth, kHeight), every, 1) > 0);
    legacy->set_enabled(false);
    s_Scene.camera->set_targetTexture(nullptr);
}

TEST_F(ImageEffectMovingCubeTest, EachEffectBlursTheRampAroundTheMovingCubeAndWritesItsFrame)
{
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &MovingCubeThroughEachEffect, 320, 240);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // The turn smears the far stripes and the cube's sides into the floor beside them; the cube's
        // one colour inside stays. Both depths of field keep the focused cube sharp.
        "motion blur: cube pixels over 40, far pixels over 150; cube changed none, far changed over half",
        "motion blur: beside the cube's sides changed over half",
        "lens: cube pixels over 40, far pixels over 150; cube changed none, far changed over half",
        "legacy: cube pixels over 40, far pixels over 150; cube changed none, far changed over half",
        "still camera: motion blur changed 0 pixels",
        "legacy bokeh sprites changed the frame: 1",
    };
    EXPECT_EQ(Texts(run), expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}
} // namespace Game::Testing::MovingCubeFrames
