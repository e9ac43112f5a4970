// The RenderSettings internal calls driven through the managed API over the
// current render settings: scripts change fog and ambient light, and the
// shader state follows at once. Uses the binary's scripting runtime.

#include "Platform/Vorpex/InternalCalls.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "ScriptingAPI/Lighting/RenderSettings.h"
#include "Tests/Runtime/Scripting/InternalCallNameList.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
namespace
{
using ManagedRenderSettings = NuvraEngine::RenderSettings;

// The managed calls are static and take no object, so the fixture puts one RenderSettings into the
// manager table for them to find. Tests also keep the direct pointer m_Settings, which lets them
// compare both sides.
class RenderSettingsBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Vector() uses the result of FindBuiltinVector directly as an array index, so the name
        // tables are built before a test looks up a name.
        BuildBuiltinParamTables();
        m_Settings = static_cast<RenderSettings*>(
            ProduceObject(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The tests rely on these defaults without setting them: a fog density of 0.01 and a fog
        // colour whose red is 0.5.
        m_Settings->ResetToDefaults();
        SetManagerInTable(kRenderSettingsIndex, m_Settings);
    }
    void TearDown() override
    {
        // The table slot is emptied before the object is destroyed, so the table does not keep a
        // pointer to a dead object.
        SetManagerInTable(kRenderSettingsIndex, nullptr);
        DestroySingleObject(m_Settings);
    }

    static Vector4f Vector(const char* name)
    {
        return GetGfxDevice().GetBuiltinParamValues().m_Vectors[FindBuiltinVector(name)];
    }

    RenderSettings* m_Settings = nullptr;
};
} // namespace

TEST(RenderSettingsBindingsCompleteness, EveryCallOfTheRenderSettingsClassIsRegistered)
{
    const auto listed = ScriptingTests::ReadListedInternalCallNames();
    const auto calls = listed.find("NuvraEngine.RenderSettings");
    // The iterator is dereferenced below, so a class name that is not in the list has to stop the
    // test here.
    ASSERT_NE(calls, listed.end());
    // The loop below would pass on a shorter list, so the count is pinned as well. Adding or
    // removing a listed call means changing this number.
    EXPECT_EQ(calls->second.size(), 7u);
    for (const std::string& name : calls->second)
        EXPECT_TRUE(Vorpex::IsInternalCallRegistered(name.c_str())) << "not registered: " << name;
}

TEST_F(RenderSettingsBindingsTest, ScriptsChangeFogAndAmbientLightAndTheShaderStateFollows)
{
    ScopedRecordingDevice device;
    m_Settings->SetFogMode(kFogLinear);
    m_Settings->SetLinearFogRange(5.0f, 25.0f);
    m_Settings->SetFogEnabled(true);
    EXPECT_EQ(ManagedRenderSettings::get_fogMode(), kFogLinear);
    EXPECT_EQ(ManagedRenderSettings::get_fogStartDistance(), 5.0f);
    EXPECT_EQ(ManagedRenderSettings::get_fogEndDistance(), 25.0f);
    EXPECT_EQ(ManagedRenderSettings::get_fogDensity(), 0.01f);

    ManagedRenderSettings::set_fogColor(NuvraEngine::Color(0.25f, 0.5f, 0.75f, 1.0f));
    const NuvraEngine::Color fog = ManagedRenderSettings::get_fogColor();
    EXPECT_EQ(fog.b, 0.75f);
    // Gamma colour space (no player settings): the colour as given.
    const Vector4f fogVector = Vector("nuvra_FogColor");
    EXPECT_EQ(fogVector.x, 0.25f);
    EXPECT_EQ(fogVector.z, 0.75f);
    EXPECT_TRUE(GlobalShaderState::Get().m_Keywords.IsEnabled(ShaderKeywordMap::Create("FOG_LINEAR")));

    m_Settings->SetAmbientMode(kAmbientFlat);
    ManagedRenderSettings::set_ambientLight(NuvraEngine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(m_Settings->GetAmbientSkyColor().r, 1.0f);
    EXPECT_EQ(m_Settings->GetAmbientProbeInUse().Get(0, 0), 1.0f) << "the ambient probe follows";
    EXPECT_EQ(m_Settings->GetAmbientProbeInUse().Get(1, 0), 0.0f);
}

TEST_F(RenderSettingsBindingsTest, WithoutASceneTheCallsAnswerZeroAndChangeNothing)
{
    // Just the table slot is emptied and the object stays alive. The last check can therefore read
    // the fog colour through m_Settings and see that the white written above did not reach it: red
    // is still the default 0.5.
    SetManagerInTable(kRenderSettingsIndex, nullptr);
    EXPECT_EQ(ManagedRenderSettings::get_fogMode(), 0);
    EXPECT_EQ(ManagedRenderSettings::get_fogDensity(), 0.0f);
    ManagedRenderSettings::set_fogColor(NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    ManagedRenderSettings::set_ambientLight(NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(m_Settings->GetFogColor().r, 0.5f);
}
} // namespace Nuvra::Testing
