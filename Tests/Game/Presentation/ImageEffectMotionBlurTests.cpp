// Camera motion blur in the running arena on the recording device: how each
// kind bounds the blur length and which buffers and blits it runs, the tile
// grid, the divider's floor, the layer camera, the shader's floor on
// parameter C, and when the previous frame is taken.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Presentation/ImageEffectCalls.h"
#include "Tests/Game/Presentation/ImageEffectProbes.h"

#include "Game/Presentation/ImageEffects/CameraMotionBlurEffect.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;

class ImageEffectMotionBlurTest : public GameContentArenaTest<ImageEffectMotionBlurTest>
{
public:
    static constexpr const char* kBundleName = "image-effects-motion-blur";
};

constexpr const char* kLayerCameraName = "MotionBlur LayerCamera for Motion Camera";

NuvraEngine::Color Direction(CameraMotionBlurEffect* blur)
{
    return blur->motionMaterial->GetColor(NewString("_BlurDirectionPacked"));
}

void Yaw(GameObject* object, float degrees)
{
    NuvraEngine::Transform* transform = object->get_transform();
    transform->set_rotation(NuvraEngine::Quaternion::Euler(0.0f, degrees, 0.0f) * transform->get_rotation());
}

void MotionBlur(GameArena& arena)
{
    FullCapabilities();
    arena.StepFrames(1);
    GameObject* object = QuietCamera("Motion Camera");
    CameraMotionBlurEffect* blur = object->AddComponent<CameraMotionBlurEffect>();
    blur->motionShader = Shipped<CameraMotionBlurEffect>()->motionShader;
    arena.StepFrames(1);
    Trace("depth bit on the camera: %d",
          static_cast<int>(object->GetComponent<NuvraEngine::Camera>()->get_depthTextureMode()) & 1);

    blur->maxBlurVelocity = 1.0f;
    FrameSizes(blur, 64, 48);
    Trace("max 1 after the first frame: %g", blur->maxBlurVelocity);

    // Kind: the bound on 25, the targets and blits of its frame.
    for (int kind = 0; kind <= 4; ++kind)
    {
        blur->filterKind = kind;
        blur->maxBlurVelocity = 25.0f;
        int blits = 0;
        const std::string sizes = FrameSizes(blur, 64, 48, &blits);
        Trace("kind %d: max %g, %d blits into %s", kind, blur->maxBlurVelocity, blits, sizes.c_str());
    }
    // Kind 3 on a device with compute, its shader a stand-in: the compute material's passes, no bound.
    Nuvra::GraphicsCaps& caps = Nuvra::GetGraphicsCaps();
    caps.shaderLevel = 50;
    caps.hasComputeShaders = true;
    blur->computeMotionShader = blur->motionShader;
    blur->filterKind = 3;
    blur->maxBlurVelocity = 25.0f;
    int blits = 0;
    const std::string computeSizes = FrameSizes(blur, 64, 48, &blits);
    Trace("kind 3 with compute: max %g, %d blits into %s, compute material %d", blur->maxBlurVelocity, blits,
          computeSizes.c_str(), Object::op_Implicit(blur->computeMaterial));
    caps.shaderLevel = 30;
    caps.hasComputeShaders = false;

    blur->filterKind = 2;
    blur->maxBlurVelocity = 8.0f;
    Trace("1920x1080, max 8: %s", FrameSizes(blur, 1920, 1080).c_str());
    for (int divider : {2, 0, -3})
    {
        blur->velocityDivider = divider;
        Trace("64x48 divider %d: %s", divider, FrameSizes(blur, 64, 48).c_str());
    }
    blur->velocityDivider = 1;
    blur->velocityParamC = 0.0f;
    FrameSizes(blur, 64, 48);
    Trace("parameter C 0 passed as %g", FloatOf(blur->motionMaterial, "_VelocityParamC"));

    // The layer camera: none without layers; with them made once, hidden, off and not clearing.
    Trace("no layers: layer camera %d", Object::op_Implicit(GameObject::Find(NewString(kLayerCameraName))));
    blur->overrideLayers = NuvraEngine::LayerMask(1 << 8);
    blur->layerReplacementShader = blur->motionShader;
    FrameSizes(blur, 64, 48);
    GameObject* layer = GameObject::Find(NewString(kLayerCameraName));
    arena.StepFrames(1);
    FrameSizes(blur, 64, 48);
    NuvraEngine::Camera* layerCamera = layer->GetComponent<NuvraEngine::Camera>();
    Trace("layers: the same object %d, flags %d, enabled %d, clear flags %d, mask %d",
          GameObject::Find(NewString(kLayerCameraName)) == layer && blur->layerCameraObject == layer,
          static_cast<int>(layer->get_hideFlags()), layerCamera->get_enabled(),
          static_cast<int>(layerCamera->get_clearFlags()), layerCamera->get_cullingMask());
    blur->overrideLayers = NuvraEngine::LayerMask(0);

    // Kind 0's vector: a yaw of 6 degrees between frames at 60 degrees of view and 64 wide is
    // 6 / 60 x 48 = 4.8 on its second component.
    blur->filterKind = 0;
    arena.StepFrames(1);
    FrameSizes(blur, 64, 48);
    Yaw(object, 6.0f);
    arena.StepFrames(1);
    FrameSizes(blur, 64, 48);
    NuvraEngine::Color direction = Direction(blur);
    Trace("yaw 6: vector %.3g %.3g %.3g %.3g", direction.r, direction.g, direction.b, direction.a);
    // Within one engine frame the previous frame is taken once.
    Yaw(object, 3.0f);
    FrameSizes(blur, 64, 48);
    const float sameFrame = Direction(blur).g;
    FrameSizes(blur, 64, 48);
    Trace("the same frame: yaw 3 gives %.3g, again %.3g", sameFrame, Direction(blur).g);
    // Made active again: the previous frame is the current one.
    object->SetActive(false);
    Trace("disabled: layer camera %d, material %d", Object::op_Implicit(GameObject::Find(NewString(kLayerCameraName))),
          blur->motionMaterial != nullptr);
    FrameSizes(blur, 64, 48);
    arena.StepFrames(1);
    object->SetActive(true);
    Yaw(object, 6.0f);
    FrameSizes(blur, 64, 48);
    Trace("active again after a yaw: vector %.3g", Direction(blur).g);
}

TEST_F(ImageEffectMotionBlurTest, KindsBoundTheBlurAndRunTheirBuffersAndThePreviousFrameIsTakenOncePerFrame)
{
    const ArenaRun run = Run(&MotionBlur);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Trace) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "depth bit on the camera: 1",
        "max 1 after the first frame: 2",
        // 64 x 48 at a tile of 10: 7 x 5 tiles; at 25: 3 x 2.
        "kind 0: max 25, 1 blits into 64x48",
        "kind 1: max 25, 2 blits into 64x48 64x48",
        "kind 2: max 10, 4 blits into 64x48 7x5 7x5 64x48",
        "kind 3: max 10, 4 blits into 64x48 7x5 7x5 64x48",
        "kind 4: max 10, 4 blits into 64x48 7x5 7x5 64x48",
        "kind 3 with compute: max 25, 4 blits into 64x48 3x2 3x2 64x48, compute material 1",
        "1920x1080, max 8: 1920x1080 240x135 240x135 1920x1080",
        "64x48 divider 2: 32x24 4x3 4x3 64x48",
        "64x48 divider 0: 64x48 8x6 8x6 64x48",
        "64x48 divider -3: 64x48 8x6 8x6 64x48",
        "parameter C 0 passed as 0.00025",
        "no layers: layer camera 0",
        "layers: the same object 1, flags 52, enabled 0, clear flags 4, mask 256",
        "yaw 6: vector 0 4.8 0 0",
        "the same frame: yaw 3 gives 2.4, again 2.4",
        "disabled: layer camera 0, material 0",
        "active again after a yaw: vector 0",
    };
    EXPECT_EQ(Texts(run), expected);
}
} // namespace
} // namespace Game::Testing
