/*
 * Wraps the base toolkit fixture in a real GLES device, the built-in shaders and the engine draw
 * backend. SetUp builds these in order of need and keeps the previous resource query; TearDown
 * lets the base fixture destroy the scene first, then unwinds the rest with the device last.
 * MakeCamera and MakeRoot are called by a test after SetUp to get a view and a scale.
 */
#include "Tests/Kits/Kite/KiteRenderFixture.h"

#include "Kits/Kite/Render/KiteEngineDrawBackend.h"
#include "Kits/Kite/ToolkitRoot.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"

namespace Nuvra::KiteTests
{
void KiteRenderTest::SetUp()
{
    KiteTest::SetUp();
    ASSERT_TRUE(m_Context.IsValid());
    m_Device = std::make_unique<ScopedDeviceGLES>(3);
    ASSERT_NE(m_Device->Get(), nullptr);
    ASSERT_TRUE(m_Builtins.Load());
    m_PreviousBuiltins = SetBuiltinResourceQuery(&m_Builtins);
    // The engine backend replaces the recording one for the test.
    m_Engine = NewKiteEngineDrawBackend();
    m_Recording = SetKiteDrawBackend(m_Engine);
}

void KiteRenderTest::TearDown()
{
    // Panels release their draw calls as they go, while the engine backend
    // is still installed; then the backend and the camera.
    KiteTest::TearDown();
    // The base TearDown has already reset m_Backend, so null goes in here rather than the pointer
    // kept in m_Recording.
    SetKiteDrawBackend(nullptr);
    DeleteKiteEngineDrawBackend(m_Engine);
    // Looked up by ID, so a camera the test has already destroyed is not destroyed again.
    if (GameObject* camera = PPtr<GameObject>::FromInstanceID(m_Camera).Dereference())
        DestroyGameObjectHierarchy(*camera);
    DestroyDeviceObjects();
    SetBuiltinResourceQuery(m_PreviousBuiltins);
    m_Builtins.Unload();
    m_Device.reset();
}

void KiteRenderTest::MakeCamera(uint8_t red, uint8_t green, uint8_t blue)
{
    GameObject* gameObject = CreateGameObject("UI Camera", "Transform", "Camera", nullptr);
    m_Camera = gameObject->GetInstanceID();
    gameObject->GetTransform().SetPosition(Vector3f(0.0f, 0.0f, -10.0f));
    Camera& camera = *gameObject->QueryComponent<Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1.0f);
    camera.SetNear(0.3f);
    camera.SetFar(100.0f);
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ColorRGBA(red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f));
}

::Kite::ToolkitRoot* KiteRenderTest::MakeRoot(NuvraEngine::GameObject* rootObject)
{
    ::Kite::ToolkitRoot* root = Add<::Kite::ToolkitRoot>(rootObject);
    root->manualHeight = m_Height;
    root->UpdateScale();
    return root;
}
} // namespace Nuvra::KiteTests
