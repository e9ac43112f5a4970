// The player hands script components with "OnRenderObject" to the camera
// render manager: once the camera services are installed, such a script
// joins the manager's list as it is enabled, is called after each camera
// while its game object is active, and leaves when it is disabled. Other
// module requests still reach the modules installed before. The frame's end
// clears the renderer scene's intermediate renderers.

#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Player/CameraPlayerServices.h"
#include "Runtime/Player/QualitySeams.h"
#include "Runtime/Scripting/ScriptComponentModules.h"
#include "Tests/Runtime/Meshes/IntermediateRendererTestSupport.h"
#include "Tests/Runtime/Player/Bindings/PlayerBindingsTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::PlayerBindingTests
{
using ScriptingTests::Events;
using ScriptingTests::Record;

class RenderObjectProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RenderObjectProbe, NuvraEngine::ScriptBehaviour)
    void OnRenderObject() { Record("OnRenderObject"); }
};
VORPEX_BEGIN_CLASS(RenderObjectProbe, "Tests", "RenderObjectProbe", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(OnRenderObject)
VORPEX_END_CLASS()

namespace
{
class CameraRenderObjectTest : public ScriptingTests::ScriptFrameTest
{
protected:
    void SetUp() override
    {
        ScriptFrameTest::SetUp();
        InstallCameraPlayerServices();
    }
    void TearDown() override
    {
        RemoveCameraPlayerServices();
        ScriptFrameTest::TearDown();
    }
};

TEST_F(CameraRenderObjectTest, ScriptsJoinTheManagerAndAreCalledWhileActive)
{
    Nuvra::ScriptBehaviour* component = AddScript(RenderObjectProbe::VorpexClass());
    ASSERT_NE(component, nullptr);
    Events().clear();
    CameraRenderManager& manager = GetCameraRenderManager();
    manager.RunRenderObjectScripts();
    EXPECT_EQ(Events(), std::vector<std::string>{"setup OnRenderObject"});

    // Neither on an inactive game object nor disabled; back when enabled.
    Events().clear();
    m_GameObject->SetActive(false);
    manager.RunRenderObjectScripts();
    m_GameObject->SetActive(true);
    component->SetEnabled(false);
    manager.RunRenderObjectScripts();
    EXPECT_TRUE(Events().empty());
    component->SetEnabled(true);
    manager.RunRenderObjectScripts();
    EXPECT_EQ(Events(), std::vector<std::string>{"setup OnRenderObject"});

    // The rest still answers as before the camera services came.
    EXPECT_FALSE(GetScriptComponentModules().HasAudioModule());
    EXPECT_FALSE(GetScriptComponentModules().HasAnimationModule());
}

// Removing the services puts the modules back: a script enabled afterwards
// joins no camera list.
TEST_F(CameraRenderObjectTest, RemovingTheServicesRestoresTheModules)
{
    RemoveCameraPlayerServices();
    Nuvra::ScriptBehaviour* component = AddScript(RenderObjectProbe::VorpexClass());
    ASSERT_NE(component, nullptr);
    Events().clear();
    GetCameraRenderManager().RunRenderObjectScripts();
    EXPECT_TRUE(Events().empty());
    InstallCameraPlayerServices();
}

// A quality level's LOD settings reach the engine's manager while the
// services are installed, and nothing once they are removed.
TEST_F(CameraRenderObjectTest, QualityLevelsReachTheLevelOfDetailManager)
{
    LODManager& manager = GetLODManager();
    ASSERT_TRUE(GetQualityLODServices().HasLODManager());
    GetQualityLODServices().SetLODBias(2.5f);
    GetQualityLODServices().SetMaximumLODLevel(1);
    EXPECT_EQ(manager.GetLODBias(), 2.5f);
    EXPECT_EQ(manager.GetMaximumLODLevel(), 1);
    RemoveCameraPlayerServices();
    EXPECT_FALSE(GetQualityLODServices().HasLODManager());
    InstallCameraPlayerServices();
    manager.SetLODBias(1.0f);
    manager.SetMaximumLODLevel(0);
}

TEST_F(CameraRenderObjectTest, TheFrameEndClearsTheScenesIntermediateRenderers)
{
    IntermediateRenderers& list = GetRendererScene().GetIntermediateRenderers();
    list.Add(Testing::BoxIntermediateRenderer::Make(AABB(Vector3f(0, 0, -5), Vector3f(1, 1, 1))), 0);
    list.Add(Testing::BoxIntermediateRenderer::Make(AABB(Vector3f(0, 0, -9), Vector3f(1, 1, 1))), 0);
    CameraLoopNeighbours neighbours;
    neighbours.RendererSceneEndOfFrame();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(Testing::BoxIntermediateRenderer::s_Alive, 0);
}
} // namespace
} // namespace Nuvra::PlayerBindingTests
