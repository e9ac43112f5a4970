// The camera and screen-space GUI element calls driven through the managed
// API: callbacks fired by name, the camera list and main camera, point
// conversions, the pointer picks against a physics fake, the GUI hit tests
// and the per-frame pointer messages.

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/InternalCalls.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/GUI/GUIElement.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/InternalCallNameList.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
using ScriptingTests::CatchManaged;
using ManagedCamera = NuvraEngine::Camera;

// The callbacks are static and have no fixture to write to, so they share this list. SetUp clears
// it for each test.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

// Two callback targets whose order must show.
class CallbackTarget : public System::Object
{
    // A null camera is recorded under a different text, so a callback fired without its argument
    // fails the comparison of the recorded calls.
    VORPEX_CLASS(CallbackTarget, System::Object)
    static void First(ManagedCamera* camera) { Calls().push_back(camera != nullptr ? "first" : "first null"); }
    static void Second(ManagedCamera*) { Calls().push_back("second"); }
};

// A fixed 200 by 100 display makes pixel results predictable: viewport (0.5, 0.5) is pixel (100,
// 50).
class FixedDisplay final : public CameraDisplaySource
{
public:
    bool GetDisplaySize(int32_t, int32_t& width, int32_t& height) override
    {
        width = 200;
        height = 100;
        return true;
    }
    bool IsDisplayActive(int32_t) override { return true; }
};

// Records the masks and distances it is asked with; hits one object.
class RecordingRaycast final : public IRaycast
{
public:
    // The interface method is const, so the records are mutable. The RaycastHit is left unfilled;
    // GetHitGameObject answers from m_Hit instead.
    bool Raycast(const Vector3f&, const Vector3f& direction, uint32_t layerMask, int32_t, RaycastHit&,
                 float maxDistance) const override
    {
        m_Masks.push_back(layerMask);
        m_Directions.push_back(direction);
        m_Distances.push_back(maxDistance);
        return m_Hit != nullptr;
    }
    GameObject* GetHitGameObject(const RaycastHit&) const override { return m_Hit; }

    GameObject* m_Hit = nullptr;
    mutable std::vector<uint32_t> m_Masks;
    mutable std::vector<Vector3f> m_Directions;
    mutable std::vector<float> m_Distances;
};

// The cast is unchecked: the caller must name the managed type that belongs to the native object.
template <class Managed> Managed* Wrap(Object* native)
{
    return static_cast<Managed*>(GetOrCreateScriptingWrapper(native));
}

class CameraBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The physics interface is only remembered here, not replaced. A test that picks publishes
        // its own fake, and TearDown puts the remembered one back.
        CallbackTarget::VorpexClass();
        Calls().clear();
        m_PreviousDisplay = SetCameraDisplaySource(&m_Display);
        m_PreviousRaycast = GetPhysXRaycast();
        GetGUIElementRegistry().Clear();
    }
    void TearDown() override
    {
        // Objects go first, then the camera manager applies the pending changes, so the next test
        // starts with an empty camera list. The static delegate is reset because it would
        // otherwise carry this test's callbacks over. Restoring the display source keeps the
        // global from pointing at m_Display after the fixture is gone.
        for (GameObject* gameObject : m_Made)
            DestroyGameObjectHierarchy(*gameObject);
        GetCameraRenderManager().ApplyPendingChanges();
        GetGUIElementRegistry().Clear();
        ManagedCamera::onPreCull = nullptr;
        SetPhysXRaycast(m_PreviousRaycast);
        SetCameraDisplaySource(m_PreviousDisplay);
    }

    Camera& MakeCamera(const char* name, float depth = 0.0f)
    {
        // The component names end with a null pointer, which marks the end of the variable
        // argument list.
        GameObject* gameObject = CreateGameObject(name, "Transform", "Camera", "GUILayer", nullptr);
        m_Made.push_back(gameObject);
        Camera& camera = *gameObject->QueryComponent<Camera>();
        camera.SetDepth(depth);
        // Applied after the depth is set, so the camera is listed at its final place when the
        // method returns.
        GetCameraRenderManager().ApplyPendingChanges();
        return camera;
    }
    GameObject& MakeObject(const char* name, uint32_t layer = 0)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        gameObject->SetLayer(layer);
        m_Made.push_back(gameObject);
        return *gameObject;
    }
    GUITexture& MakeElement(const Vector3f& position, const Vector3f& scale, uint32_t layer = 0)
    {
        // Positions and scales are fractions of the screen: position (0.5, 0.5) with scale 1
        // covers it exactly. The element is not hit-tested until the test calls ApplyPending on
        // the registry.
        GameObject* gameObject = CreateGameObject("Element", "Transform", "GUITexture", nullptr);
        m_Made.push_back(gameObject);
        gameObject->SetLayer(layer);
        gameObject->GetTransform().SetPosition(position);
        gameObject->GetTransform().SetLocalScale(scale);
        return *gameObject->QueryComponent<GUITexture>();
    }

    FixedDisplay m_Display;
    CameraDisplaySource* m_PreviousDisplay = nullptr;
    IRaycast* m_PreviousRaycast = nullptr;
    std::vector<GameObject*> m_Made;
};
} // namespace

// Makes both methods known under their names, which the delegate test needs when it looks them up
// with FindMethod.
VORPEX_BEGIN_CLASS(CallbackTarget, "Tests", "CameraCallbackTarget", NuvraEngine::kEngineImageName, kTypeAttributePublic)
    VORPEX_METHOD(First)
    VORPEX_METHOD(Second)
VORPEX_END_CLASS()

TEST(CameraBindingsCompleteness, EveryCameraAndGUIElementCallIsRegistered)
{
    // The expected counts are written out below, so adding or removing a listed call for one of
    // these classes means changing its number here too.
    const auto listed = ScriptingTests::ReadListedInternalCallNames();
    for (const auto& [className, count] : std::vector<std::pair<std::string, size_t>>{
             {"NuvraEngine.Camera", 47}, {"NuvraEngine.GUIElement", 1}, {"NuvraEngine.GUILayer", 1},
             {"NuvraEngine.GUITexture", 6}})
    {
        const auto entry = listed.find(className);
        // Has to be fatal, since the next lines dereference the entry. The count check is not, so
        // a wrong count still lets every name be tested.
        ASSERT_NE(entry, listed.end()) << className;
        EXPECT_EQ(entry->second.size(), count) << className;
        for (const std::string& name : entry->second)
            EXPECT_TRUE(Vorpex::IsInternalCallRegistered(name.c_str())) << "not registered: " << name;
    }
}

TEST_F(CameraBindingsTest, CallbacksFireByNameInCombinationOrderAndNothingHappensWithoutThem)
{
    ManagedCamera* camera = Wrap<ManagedCamera>(&MakeCamera("Callbacks"));
    Vorpex::ScriptingClass* callbackClass = ManagedCamera::CameraCallback::VorpexClass();
    Vorpex::ScriptingClass* cameraClass = ManagedCamera::VorpexClass();
    for (const char* name : {"FireOnPreCull", "FireOnPreRender", "FireOnPostRender"})
    {
        // Looks each method up by name with one parameter. This catches a renamed or unregistered
        // method, which the direct calls below would not notice.
        Vorpex::ScriptingMethod* fire = cameraClass->FindMethod(name, 1, 0);
        ASSERT_NE(fire, nullptr) << name;
    }
    // No delegate is set yet, so all three calls must return without recording anything or
    // raising.
    ManagedCamera::FireOnPreCull(camera);
    ManagedCamera::FireOnPreRender(camera);
    ManagedCamera::FireOnPostRender(camera);
    EXPECT_TRUE(Calls().empty());

    // The null target fits a static method, which has no object to be called on.
    auto* first = Vorpex::NewDelegate(callbackClass, nullptr, CallbackTarget::VorpexClass()->FindMethod("First", 1, 0));
    auto* second =
        Vorpex::NewDelegate(callbackClass, nullptr, CallbackTarget::VorpexClass()->FindMethod("Second", 1, 0));
    // Second is combined ahead of First, the reverse of the order in which they were created and
    // registered, so only the combination order can produce the expected list.
    ManagedCamera::onPreCull =
        static_cast<ManagedCamera::CameraCallback*>(System::Delegate::Combine(second, first));
    ManagedCamera::FireOnPreCull(camera);
    // Only onPreCull is set, so this call adds nothing and the list stays at two entries.
    ManagedCamera::FireOnPreRender(camera);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"second", "first"}));
}

TEST_F(CameraBindingsTest, GetAllCamerasFillsExactlyRefusesShortArraysAndNullsTheRest)
{
    // The camera with the greater depth is made first, so creation order and depth order differ
    // and the check below can tell them apart.
    Camera& back = MakeCamera("Back", 5);
    Camera& front = MakeCamera("Front", -1);
    ASSERT_EQ(ManagedCamera::get_allCamerasCount(), 2);

    auto* exact = Vorpex::NewArray<ManagedCamera*>(2);
    EXPECT_EQ(ManagedCamera::GetAllCameras(exact), 2);
    EXPECT_EQ(GetCachedNativePointer((*exact)[0]), &front) << "ascending depth";
    EXPECT_EQ(GetCachedNativePointer((*exact)[1]), &back);

    // Slot 3 is filled beforehand, so finding it null afterwards proves that the call clears the
    // slots past the two cameras.
    auto* longer = Vorpex::NewArray<ManagedCamera*>(4);
    (*longer)[3] = (*exact)[0];
    EXPECT_EQ(ManagedCamera::GetAllCameras(longer), 2);
    EXPECT_EQ((*longer)[2], nullptr);
    EXPECT_EQ((*longer)[3], nullptr);

    // One slot for two cameras raises an exception instead of filling part of the array. The
    // message is compared letter for letter.
    const auto shorter = CatchManaged([] { ManagedCamera::GetAllCameras(Vorpex::NewArray<ManagedCamera*>(1)); });
    EXPECT_EQ(shorter.m_ClassName, "ArgumentException");
    EXPECT_EQ(shorter.m_Message, "Passed in array to fill with cameras is to small to hold the number of cameras. "
                                 "Use Camera.allCamerasCount to get the needed size.");
    const auto null = CatchManaged([] { ManagedCamera::GetAllCameras(nullptr); });
    EXPECT_EQ(null.m_ClassName, "NullReferenceException");
    EXPECT_EQ(null.m_Message, "(null)");
}

TEST_F(CameraBindingsTest, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera)
{
    Camera& untagged = MakeCamera("Untagged");
    (void)untagged;
    EXPECT_EQ(ManagedCamera::get_main(), nullptr);
    Camera& tagged = MakeCamera("Tagged");
    tagged.GetGameObject().SetTag(5);
    // No pending changes are applied after switching the camera off or on, so the main camera
    // lookup has to follow the enabled state directly.
    tagged.SetEnabled(false);
    EXPECT_EQ(ManagedCamera::get_main(), nullptr) << "a disabled camera is not the main one";
    tagged.SetEnabled(true);
    EXPECT_EQ(GetCachedNativePointer(ManagedCamera::get_main()), &tagged);
}

TEST_F(CameraBindingsTest, ConversionsCopyingAndNullArguments)
{
    Camera& native = MakeCamera("Converts");
    native.GetGameObject().GetTransform().SetPosition(Vector3f(1, 2, 3));
    ManagedCamera* camera = Wrap<ManagedCamera>(&native);

    // The point is the camera's own position, with no depth to divide by, and the result is the
    // zero vector instead of infinities.
    const NuvraEngine::Vector3 own = camera->WorldToScreenPoint(NuvraEngine::Vector3(1, 2, 3));
    EXPECT_EQ(own, NuvraEngine::Vector3(0, 0, 0));
    // Ten units straight ahead on +z projects to the middle of the 200 by 100 display, and z
    // returns the distance of 10.
    const NuvraEngine::Vector3 ahead = camera->WorldToScreenPoint(NuvraEngine::Vector3(1, 2, 13));
    EXPECT_NEAR(ahead.x, 100.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 50.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-3f);

    // The two screen points differ only in z, 0 and 500. Equal rays show that z plays no part in
    // the conversion.
    const NuvraEngine::Ray near = camera->ScreenPointToRay(NuvraEngine::Vector3(40, 30, 0));
    const NuvraEngine::Ray far = camera->ScreenPointToRay(NuvraEngine::Vector3(40, 30, 500));
    EXPECT_EQ(near.m_Origin, far.m_Origin);
    EXPECT_EQ(near.m_Direction, far.m_Direction);

    LogCapture log;
    // A null source is reported through the log and does not raise. The count is asserted first
    // because the next line reads entry 0.
    camera->CopyFrom(nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Camera to copy from must not be null");
    camera->set_targetTexture(nullptr);
    EXPECT_EQ(camera->get_targetTexture(), nullptr);
    // A null shader with an empty tag string is accepted and must not raise.
    EXPECT_FALSE(CatchManaged([&] { camera->RenderWithShader(nullptr, Vorpex::NewString("")); }).m_WasRaised);

    // Destroys the camera component alone. Its game object stays in m_Made and is destroyed by
    // TearDown.
    DestroyObjectChecked(&native, true);
    // The managed wrapper outlives the native camera. Using it raises the same exception class as
    // a null array does in the GetAllCameras test, but with an empty message.
    const auto destroyed = CatchManaged([&] { camera->get_depth(); });
    EXPECT_EQ(destroyed.m_ClassName, "NullReferenceException");
    EXPECT_EQ(destroyed.m_Message, "");
}

TEST_F(CameraBindingsTest, PicksSkipPhysicsForNoDistanceOrDirectionAndUseTheCombinedMask)
{
    RecordingRaycast raycast;
    GameObject& target = MakeObject("Target");
    // The fake hits from the start, so a null result further down cannot be mistaken for an
    // ordinary miss.
    raycast.m_Hit = &target;
    Camera& native = MakeCamera("Picks");
    native.SetCullingMask(0xFF);
    native.SetEventMask(0x3C);
    ManagedCamera* camera = Wrap<ManagedCamera>(&native);
    const NuvraEngine::Ray forward(NuvraEngine::Vector3(0, 0, 0), NuvraEngine::Vector3(0, 0, 1));

    // No physics module published: null.
    SetPhysXRaycast(nullptr);
    EXPECT_EQ(camera->RaycastTry(forward, 10, -1), nullptr);
    EXPECT_EQ(camera->RaycastTry2D(forward, 10, -1), nullptr);

    SetPhysXRaycast(&raycast);
    NuvraEngine::Ray zero;
    NuvraEngine::Ray notANumber;
    // NaN needs its own case: every ordered comparison with it is false, so a test such as "length
    // <= 0" would let it through.
    notANumber.m_Direction = NuvraEngine::Vector3(std::nanf(""), 0, 0);
    EXPECT_EQ(camera->RaycastTry(forward, 0, -1), nullptr);
    EXPECT_EQ(camera->RaycastTry(forward, std::nanf(""), -1), nullptr);
    EXPECT_EQ(camera->RaycastTry(zero, 10, -1), nullptr);
    EXPECT_EQ(camera->RaycastTry(notANumber, 10, -1), nullptr);
    EXPECT_TRUE(raycast.m_Masks.empty()) << "physics is not asked";

    NuvraEngine::Ray unnormalised;
    unnormalised.m_Direction = NuvraEngine::Vector3(0, 0, 4);
    // The layer argument is 0 on purpose: if it took part in the mask, nothing would be left and
    // the mask check below would fail.
    NuvraEngine::GameObject* hit = camera->RaycastTry(unnormalised, 10, 0);
    EXPECT_EQ(GetCachedNativePointer(hit), &target);
    ASSERT_EQ(raycast.m_Masks.size(), 1u);
    // 0xFF & 0x3C is 0x3C, and clearing the bit of value 4 leaves 0x38.
    EXPECT_EQ(raycast.m_Masks[0], 0x38u) << "culling AND event mask without bit 4; the argument is unused";
    // The direction (0, 0, 4) reaches physics at unit length.
    EXPECT_EQ(raycast.m_Directions[0], Vector3f(0, 0, 1));
}

TEST_F(CameraBindingsTest, TheLayerHitTestPrefersGreaterZSkipsLayerTwoAndStopsAtTheViewportEdge)
{
    Camera& native = MakeCamera("Layer");
    GUILayer& layer = *native.GetGameObject().QueryComponent<GUILayer>();
    // Two elements over the whole screen and one on the ignored layer in front.
    GUITexture& back = MakeElement(Vector3f(0.5f, 0.5f, 1), Vector3f(1, 1, 1));
    GUITexture& front = MakeElement(Vector3f(0.5f, 0.5f, 2), Vector3f(1, 1, 1));
    // Its z of 9 is the greatest of all, so it would win the hit test if its layer were not
    // skipped.
    MakeElement(Vector3f(0.5f, 0.5f, 9), Vector3f(1, 1, 1), 2);
    // Past the right edge of the screen: still in the element, out of the viewport.
    GUITexture& wide = MakeElement(Vector3f(1.0f, 0.5f, 0), Vector3f(1, 1, 1));
    // Until this call the new elements are only pending in the registry.
    GetGUIElementRegistry().ApplyPending();
    auto* managedLayer = Wrap<NuvraEngine::GUILayer>(&layer);

    // Pixel (50, 50) is viewport (0.25, 0.5). Both full-screen elements cover it and z 2 beats z
    // 1; the wide element starts at 0.5 and is not involved.
    NuvraEngine::GUIElement* hit = managedLayer->HitTest(NuvraEngine::Vector3(50, 50, 0));
    EXPECT_EQ(GetCachedNativePointer(hit), &front);
    // 200 / 200 = 1.0 lies inside the wide element, which spans 0.5 to 1.5, so the null result
    // comes from the viewport test, whose right edge is exclusive.
    EXPECT_EQ(managedLayer->HitTest(NuvraEngine::Vector3(200, 50, 0)), nullptr) << "viewport x = 1.0";
    (void)back;

    // The element test: one argument and a null camera both test the whole screen.
    auto* managedWide = Wrap<NuvraEngine::GUIElement>(&wide);
    // Pixel x 150 is viewport 0.75, inside the span of 0.5 to 1.5; pixel x 50 is 0.25, outside it.
    EXPECT_TRUE(managedWide->HitTest(NuvraEngine::Vector3(150, 50, 0)));
    EXPECT_FALSE(managedWide->HitTest(NuvraEngine::Vector3(50, 50, 0)));
    EXPECT_TRUE(managedWide->HitTest(NuvraEngine::Vector3(150, 50, 0), nullptr));
}
} // namespace Nuvra::Testing
