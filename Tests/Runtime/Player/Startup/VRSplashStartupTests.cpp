// The VR splash screen at start-up: with a stereo device and a splash
// texture the first scene loads behind the splash, which stays until it has
// been shown for 4.5 seconds (manual clock) and the scene is ready to
// activate; without a texture, or with the null device, the first scene
// loads directly. Each case runs the shell's start-up in a child process.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/EngineEntryPoints.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/VR/VRModule.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Textures/Texture2D.h"

#include "Tests/Runtime/Player/Startup/StartupChild.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace Nuvra::Testing
{
namespace
{
// Starts the player inside death-test children and checks which way the first scene comes in:
// behind a splash or directly. StartWithDevice follows the order of PlayerStartupStart but puts
// the device and the splash texture in place just before EngineLoadApplication, so that the load
// finds both. The tests then read the result through the current VR device and by looking up game
// objects by name. In the splash test the player's time moves through s_Clock.Advance, and frames
// are run after each step before anything is checked. The clock is a process-wide object, so one
// child's time does not reach another's.
ManualPlayerClock s_Clock;

// Takes the place of RegisterPlayerModules as the callback given to SetPlayerStaticModules: the VR
// module is added to the assets and animation modules, not put in their place.
void RegisterModulesWithVR(ModuleCallbackRegistry& registry)
{
    RegisterPlayerModules(registry);
    RegisterVRModule(registry);
}

// The shell's start on the manual clock with the VR module listed; the
// device of the given kind stands in for the one chosen before a real
// graphics device, and the project gets a 200 x 100 splash texture.
void StartWithDevice(const std::string& bundle, int32_t kind, bool splashTexture)
{
    // Clock, console handler and module callback are set before the first entry point, so that the
    // whole start already runs with them.
    SetPlayerClock(&s_Clock);
    SetConsolePrintHandler(PrintToStandardError);
    SetPlayerStaticModules(&RegisterModulesWithVR);
    // The command line is kept by reference: it must outlive the start-up.
    static const char* const argv[] = {"nuvra-player"};
    EngineInitRuntime(1, argv);
    EngineInitApplicationNoGraphics(bundle.c_str());
    // Has to come before the graphics initialisation, which then finds a device in place.
    InstallRecordingDevice();
    EngineInitApplicationGraphics();
    // EngineLoadApplication settles between splash and direct load, so the device and the player
    // setting have to be there before it is called.
    VRDeviceFactory::CreateDevice(kind);
    if (splashTexture)
    {
        // If the object is not made or InitTexture fails, the setting stays as it was, and the
        // splash test reports that through its first check on the splash screen.
        Texture2D* texture = static_cast<Texture2D*>(
            ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        if (texture != nullptr && texture->InitTexture(200, 100, kTexFormatRGBA32, 0, 1, -1, nullptr))
            GetPlayerSettings().m_VirtualRealitySplashScreen =
                Texture2DReference::FromInstanceID(texture->GetInstanceID());
    }
    EngineLoadApplication();
}

// Returns the first game object whose name matches exactly, or null. The comparison is
// case-sensitive and covers the whole name, so the splash's "camera" is not taken for the scene's
// "Camera Rig". With duplicate names the result depends on the order in which the IDs are listed.
GameObject* FindGameObject(const char* name)
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    FindAllObjectIDsOfClass(ClassIDs::GameObject, ids, false);
    for (int32_t id : ids)
        if (GameObject* gameObject = dynamic_pptr_cast<GameObject>(ResolveInstanceId(id)))
            if (std::strcmp(gameObject->GetName(), name) == 0)
                return gameObject;
    return nullptr;
}

// A game object of the sample's first scene.
bool FirstSceneLoaded()
{
    // One known object stands for the whole scene. The splash's own objects have other names, so a
    // splash alone does not count as a loaded scene.
    return FindGameObject("Camera Rig") != nullptr;
}

// The tolerance is absolute, which suits the values compared here, none above 3: 3.000005 passes
// for 3, 3.0001 does not. A NaN compares false and so fails the check.
bool Near(float a, float b)
{
    return std::fabs(a - b) < 1e-5f;
}

// The first frame runs at 0.1 on the clock and starts the load; the shown time is counted from
// there. The advances of 4.0, 0.4 and 0.1 then make 4.0, 4.4 and 4.5 seconds. The load is brought
// to ready before the long advance, so that the display time is what still holds the scene back.
// Changing one advance shifts the later checks with it.
TEST_F(PlayerStartupThreaded, VRSplashHoldsTheFirstSceneForItsTimeAndUntilItIsReady)
{
    // A failed Expect does not stop the child, which is why checks such as those on the camera
    // test for null again. The parent wants both exit code 0 and the line "RESULT ok" from Finish.
    // The whole block is one macro argument: a comma outside parentheses would split it.
    EXPECT_EXIT(
        {
            ChildChecks checks;
            StartWithDevice(*s_Bundle, kVRDeviceStereo, true);
            VRDevice* device = GetCurrentVRDevice();
            checks.Expect(device != nullptr && device->GetSplashScreen() != nullptr, "the stereo device shows a splash");
            checks.Expect(device != nullptr && device->IsRunning(), "showing the splash started the device");
            checks.Expect(!FirstSceneLoaded(), "the first scene is not loaded directly");
            GameObject* camera = FindGameObject("camera");
            GameObject* root = FindGameObject("SplashRootObject");
            checks.Expect(camera != nullptr && camera->QueryComponent<Camera>() != nullptr, "the splash camera exists");
            checks.Expect(camera != nullptr && camera->QueryComponent<Camera>() != nullptr &&
                              camera->QueryComponent<Camera>()->GetBackgroundColor() == ColorRGBA(0, 0, 0, 0),
                          "a splash texture gives a black background");
            checks.Expect(root != nullptr && root->QueryComponent<Transform>()->GetParent() == nullptr,
                          "the root is detached from the camera");

            s_Clock.Advance(0.1);
            EnginePlayerLoop();
            VRSplashScreen* splash = device != nullptr ? device->GetSplashScreen() : nullptr;
            AsyncOperation* load = splash != nullptr ? splash->GetLoadOperation() : nullptr;
            checks.Expect(load != nullptr && !load->GetAllowSceneActivation(),
                          "the first frame starts the load with activation held back");
            // The splash releases its reference when it finishes; the test keeps one.
            if (load != nullptr)
                load->AddRef();
            GameObject* quad = FindGameObject("Quad");
            checks.Expect(quad != nullptr && root != nullptr &&
                              quad->QueryComponent<Transform>()->GetParent() == root->QueryComponent<Transform>(),
                          "the quad hangs under the root");
            if (quad != nullptr)
            {
                const Transform* transform = quad->QueryComponent<Transform>();
                // The expected scale is the vector (200, 100, 1) divided by its length: d is the
                // root of 50001, about 223.609, which gives x about 0.8944 and y about 0.4472,
                // still 2 to 1. The z scale is expected to be 1, not 1 / d.
                const float d = std::sqrt(200.0f * 200.0f + 100.0f * 100.0f + 1.0f);
                checks.Expect(Near(transform->GetLocalPosition().z, 3.0f) &&
                                  Near(transform->GetLocalScale().x, 200.0f / d) &&
                                  Near(transform->GetLocalScale().y, 100.0f / d) && Near(transform->GetLocalScale().z, 1.0f),
                              "the quad sits 3 ahead, shaped like the texture");
                Mesh* mesh = quad->QueryComponent<MeshFilter>()->GetSharedMesh();
                dynamic_array<ColorRGBA> colors(kMemTempAlloc);
                if (mesh != nullptr)
                    mesh->GetColors(colors);
                // The two size conditions make an empty colour array fail, since the loop below
                // would have nothing to visit and leave the flag as it is. One wrong vertex colour
                // is enough to turn it false for good.
                bool grey = mesh != nullptr && mesh->GetVertexCount() == 4 && colors.size() == 4;
                for (const ColorRGBA& color : colors)
                    grey = grey && color == ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f);
                checks.Expect(grey, "the quad is a copy of the built-in quad in half grey");
                Material* material = quad->QueryComponent<MeshRenderer>()->GetMaterial(0).Dereference();
                checks.Expect(material != nullptr && material->GetShader() != nullptr &&
                                  std::strcmp(material->GetShader()->GetName(), "Hidden/Internal-GUITexture") == 0,
                              "the quad's material is on the GUI texture shader");
                // Matched by instance ID, which both the material's texture and the setting's
                // reference can give; another texture of the same size would not pass.
                checks.Expect(material != nullptr && material->GetTexture(GetShaderPropertyId("_MainTex")) != nullptr &&
                                  material->GetTexture(GetShaderPropertyId("_MainTex"))->GetInstanceID() ==
                                      GetPlayerSettings().m_VirtualRealitySplashScreen.GetInstanceID(),
                              "with the splash texture as _MainTex");
            }

            // Ready long before the display time: the splash stays up.
            for (int frame = 0; frame < 20000 && load != nullptr && load->GetProgress() < 0.9f; ++frame)
                EnginePlayerLoop();
            s_Clock.Advance(4.0);
            for (int frame = 0; frame < 20; ++frame)
                EnginePlayerLoop();
            checks.Expect(load != nullptr && load->GetProgress() >= 0.9f, "the load became ready for activation");
            checks.Expect(device->GetSplashScreen() == splash && splash->IsVisible() && splash->GetRoot() == root &&
                              root->IsActive(),
                          "ready before 4.5 seconds, the splash stays visible");
            checks.Expect(!FirstSceneLoaded(), "and the first scene waits");

            s_Clock.Advance(0.4);
            EnginePlayerLoop();
            checks.Expect(device->GetSplashScreen() == splash && splash->IsVisible(), "4.4 seconds are not enough");
            s_Clock.Advance(0.1);
            EnginePlayerLoop();
            checks.Expect(device->GetSplashScreen() != splash || !splash->IsVisible(),
                          "after 4.5 seconds the ready scene hides the splash");
            for (int frame = 0; frame < 20000 && device->GetSplashScreen() != nullptr; ++frame)
                EnginePlayerLoop();
            checks.Expect(device->GetSplashScreen() == nullptr, "the splash finishes once the scene is activated");
            checks.Expect(FirstSceneLoaded(), "the first scene is loaded");
            checks.Expect(FindGameObject("SplashRootObject") == nullptr && FindGameObject("camera") == nullptr,
                          "activating the first scene replaced the splash's objects");
            checks.Expect(load != nullptr && load->IsDone(), "the load is done");
            if (load != nullptr)
                AsyncOperation::Release(load);
            EngineCleanup();
            checks.Finish();
        },
        ::testing::ExitedWithCode(0), "RESULT ok");
}

// Each case takes away one of the two conditions for a splash. No frame is run before the checks,
// so the scene has to be there when StartWithDevice returns. The null device still counts as a
// current device, only one without a splash screen.
TEST_F(PlayerStartupThreaded, WithoutSplashTextureOrWithTheNullDeviceTheFirstSceneLoadsDirectly)
{
    struct Case
    {
        const char* name;
        int32_t kind;
        bool texture;
    };
    for (const Case& c : {Case{"stereo without texture", kVRDeviceStereo, false},
                          Case{"null device with texture", kVRDeviceNone, true}})
    {
        // Both passes fail at the same source line, so the trace is what names the case.
        SCOPED_TRACE(c.name);
        // Each pass starts a child of its own, so the device and the splash setting of the first
        // case do not carry over to the second.
        EXPECT_EXIT(
            {
                ChildChecks checks;
                StartWithDevice(*s_Bundle, c.kind, c.texture);
                VRDevice* device = GetCurrentVRDevice();
                checks.Expect(device != nullptr && device->GetSplashScreen() == nullptr, "no splash");
                checks.Expect(FirstSceneLoaded(), "the first scene is loaded at start-up");
                checks.Expect(FindGameObject("SplashRootObject") == nullptr, "no splash objects");
                EngineCleanup();
                checks.Finish();
            },
            ::testing::ExitedWithCode(0), "RESULT ok");
    }
}
} // namespace
} // namespace Nuvra::Testing
