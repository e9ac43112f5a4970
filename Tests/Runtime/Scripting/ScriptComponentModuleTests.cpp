// A script component and the modules it reaches through their seams (the
// camera render manager, cameras' image filters, the audio module's filter,
// the GUI module, the physics modules' collision records and the animation
// module's property bindings), each a fake that records what it was asked.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Objects/BehaviourListNode.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Scripting/ScriptBehaviourPropertyBinding.h"
#include "Runtime/Scripting/ScriptComponentModules.h"
#include "Tests/Runtime/Scripting/EngineStandIns.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra::ScriptingTests
{
namespace
{
using Calls = std::vector<std::string>;

class ModuleProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ModuleProbe, NuvraEngine::ScriptBehaviour)
    void OnRenderObject() { Record("OnRenderObject"); }
    void OnRenderImage(System::Object* source, System::Object* destination)
    {
        Record(source == nullptr && destination == nullptr ? "OnRenderImage" : "OnRenderImage with textures");
    }
    void OnAudioFilterRead(System::ArrayOf<float>*, int32_t) {}
    void OnGUI() {}
    void OnCollisionEnter(System::Object* collision) { Record(collision != nullptr ? "collision record" : "no record"); }
};
VORPEX_BEGIN_CLASS(ModuleProbe, "Tests", "ModuleProbe", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(OnRenderObject)
    VORPEX_METHOD(OnRenderImage)
    VORPEX_METHOD(OnAudioFilterRead)
    VORPEX_METHOD(OnGUI)
    VORPEX_METHOD(OnCollisionEnter)
VORPEX_END_CLASS()

int g_FilterToken = 0;
int g_DSPToken = 0;
int g_GUIStateToken = 0;

class FakeModules final : public ScriptComponentModules, public IMGUIModule
{
public:
    FakeModules() : m_PreviousModules(SetScriptComponentModules(this)), m_PreviousGUI(SetIMGUIModule(this))
    {
        m_RenderObjects.MakeEmptyHead();
        m_GUIList.MakeEmptyHead();
    }
    ~FakeModules() override
    {
        SetScriptComponentModules(m_PreviousModules);
        SetIMGUIModule(m_PreviousGUI);
        m_RenderObjects.ForgetMembers();
        m_GUIList.ForgetMembers();
    }

    void AddRenderObjectCallback(BehaviourListNode& node) override
    {
        node.RemoveFromList();
        node.InsertBefore(*m_RenderObjects.GetNext());
        m_Calls.push_back("render-object list");
    }
    void AddImageFilter(Component& camera, ScriptBehaviour&, bool toLDR, bool opaque) override
    {
        m_Calls.push_back(std::string("image filter on ") + (camera.GetClassID() == ClassIDs::Camera ? "camera" : "?") +
                          (toLDR ? " ldr" : "") + (opaque ? " opaque" : ""));
    }
    void RemoveImageFilter(Component&, ScriptBehaviour&) override { m_Calls.push_back("image filter removed"); }
    bool HasAudioModule() override { return true; }
    void* CreateAudioFilter(ScriptBehaviour&) override
    {
        m_Calls.push_back("audio filter made");
        return &g_FilterToken;
    }
    void DeleteAudioFilter(void* filter) override
    {
        m_Calls.push_back(filter == &g_FilterToken ? "audio filter deleted" : "other filter deleted");
    }
    void* GetAudioFilterDSP(void* filter) override { return filter == &g_FilterToken ? &g_DSPToken : nullptr; }
    void SetDSPBypass(void* dsp, bool bypass) override
    {
        m_Calls.push_back(std::string(dsp == &g_DSPToken ? "dsp " : "? ") + (bypass ? "bypassed" : "running"));
    }
    bool HasAnimationModule() override { return true; }
    void RegisterPropertyBinding(int32_t classID, ScriptBehaviourPropertyBinding* binding, int32_t kind) override
    {
        m_Binding = binding;
        m_Calls.push_back("binding " + std::to_string(classID) + " kind " + std::to_string(kind));
    }
    void UnregisterPropertyBinding(int32_t classID) override
    {
        m_Calls.push_back("unbinding " + std::to_string(classID));
    }
    ScriptingObjectPtr ConvertCollision(const MessageData& data) override
    {
        return data.m_Value == 77 ? ScriptingObjectNew(Turret::VorpexClass()) : nullptr;
    }
    ScriptingObjectPtr ConvertCollision2D(const MessageData&) override { return nullptr; }

    void ClearDevelopmentConsole() override {}
    void* CreateGUIState() override
    {
        m_Calls.push_back("gui state made");
        return &g_GUIStateToken;
    }
    void DestroyGUIState(void* state) override
    {
        m_Calls.push_back(state == &g_GUIStateToken ? "gui state freed" : "other state freed");
    }
    bool CallOnGUI(int32_t layout, void* state, int32_t first, int32_t second, void* method, int32_t) override
    {
        m_Calls.push_back("OnGUI " + std::to_string(layout) + " " + std::to_string(first) + " " +
                          std::to_string(second) + (state == &g_GUIStateToken ? " state" : "") +
                          (method != nullptr ? " method" : ""));
        return true;
    }
    void AddGUIBehaviour(BehaviourListNode& node) override
    {
        node.InsertBefore(m_GUIList);
        m_Calls.push_back("gui list");
    }
    int32_t GetGUITargetDisplays(ScriptingObjectPtr) override { return 6; }

    Calls m_Calls;
    BehaviourListNode m_RenderObjects;
    BehaviourListNode m_GUIList;
    ScriptBehaviourPropertyBinding* m_Binding = nullptr;

private:
    ScriptComponentModules* m_PreviousModules;
    IMGUIModule* m_PreviousGUI;
};

class ScriptComponentModulesTest : public ScriptFrameTest
{
protected:
    void SetUp() override
    {
        ScriptFrameTest::SetUp();
        auto* camera = ProduceStandIn<StandInCamera>();
        m_GameObject->AddComponentInternal(camera);
    }

    FakeModules m_Modules;
};

TEST_F(ScriptComponentModulesTest, EnablingJoinsTheModulesAndDisablingLeavesThem)
{
    Nuvra::ScriptBehaviour* component = AddScript(ModuleProbe::VorpexClass());
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(m_Modules.m_Calls, (Calls{"render-object list", "gui list", "image filter on camera", "audio filter made",
                                        "dsp running"}));
    EXPECT_EQ(component->GetGUITargetDisplays(), 6);
    EXPECT_FALSE(m_Modules.m_RenderObjects.IsEmptyHead());

    m_Modules.m_Calls.clear();
    component->SetEnabled(false);
    EXPECT_EQ(m_Modules.m_Calls, (Calls{"image filter removed", "dsp bypassed"}));
    EXPECT_TRUE(m_Modules.m_RenderObjects.IsEmptyHead());
    EXPECT_TRUE(m_Modules.m_GUIList.IsEmptyHead());

    m_Modules.m_Calls.clear();
    DestroyObjectChecked(component, false);
    EXPECT_EQ(m_Modules.m_Calls, (Calls{"audio filter deleted"}));
}

TEST_F(ScriptComponentModulesTest, TheModulesCallsReachTheScript)
{
    Nuvra::ScriptBehaviour* component = AddScript(ModuleProbe::VorpexClass());
    ASSERT_NE(component, nullptr);
    m_Modules.m_Calls.clear();
    component->CallOnRenderObject();
    component->RenderImageFilter(nullptr, nullptr);
    EXPECT_TRUE(component->DoGUI(3, 4, 5));
    EXPECT_TRUE(component->DoGUI(3, 4, 5));
    m_GameObject->SendMessageAny(kOnCollisionEnter, MessageData{kMessageParameterCollision, 77, nullptr});
    m_GameObject->SendMessageAny(kOnCollisionEnter, MessageData{kMessageParameterCollision, 1, nullptr});
    EXPECT_EQ(Events(), (std::vector<std::string>{"setup OnRenderObject", "setup OnRenderImage",
                                                  "setup collision record", "setup no record"}));
    // The state is made once and freed with the component (after it leaves the modules).
    EXPECT_EQ(m_Modules.m_Calls, (Calls{"gui state made", "OnGUI 3 4 5 state method", "OnGUI 3 4 5 state method"}));
    m_Modules.m_Calls.clear();
    DestroyObjectChecked(component, false);
    EXPECT_EQ(m_Modules.m_Calls,
              (Calls{"image filter removed", "dsp bypassed", "audio filter deleted", "gui state freed"}));
}

TEST_F(ScriptComponentModulesTest, ThePropertyBindingIsRegisteredWithTheAnimationModule)
{
    RegisterScriptBehaviourPropertyBinding();
    ASSERT_NE(m_Modules.m_Binding, nullptr);
    EXPECT_TRUE(m_Modules.m_Binding->GenerateBinding("m_Enabled", false));
    UnregisterScriptBehaviourPropertyBinding();
    EXPECT_EQ(m_Modules.m_Calls, (Calls{"binding 114 kind 24", "unbinding 114"}));
}
} // namespace
} // namespace Nuvra::ScriptingTests
