// Lights' halos reach the camera's halo manager once the lighting module
// connects them, with the halo strength of the scene's render settings;
// flares that use fog fade with the render settings' fog.

#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightEffectEntries.h"
#include "Runtime/Lighting/LightEffectConnection.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nuvra::Testing
{
TEST_F(LightingTest, ALightsHaloIsAnEntryOfTheHaloManagerWhileItIsDrawn)
{
    // Clears the halo entries used so far, so that the entry counted below can only have come
    // through the connection.
    SetLightHaloEntries(nullptr);
    InstallLightEffectConnection();
    Light& light = MakeLight("Lamp", Vector3f(1, 2, 3));
    light.SetDrawHalo(true);
    const dynamic_array<HaloEntry>& halos = GetHaloManager().GetHalos();
    // Stops the test unless there is exactly one halo, because the next lines index the first
    // element.
    ASSERT_EQ(halos.size(), 1u);
    EXPECT_EQ(halos[0].m_Position.x, 1.0f);
    EXPECT_EQ(halos[0].m_Position.z, 3.0f);
    light.SetDrawHalo(false);
    EXPECT_TRUE(GetHaloManager().GetHalos().empty());
    // The connection goes first, while the manager it leads to still exists.
    RemoveLightEffectConnection();
    ReleaseHaloManager();
}

TEST_F(LightingTest, AFlareThatUsesFogLosesWhatTheRenderSettingsFogTakesAtItsDepth)
{
    RenderSettings::InitializeClass();
    auto* settings =
        static_cast<RenderSettings*>(ProduceObject(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    settings->ResetToDefaults();
    SetManagerInTable(kRenderSettingsIndex, settings);
    // Density 0.1 at depth 10 gives a product of 1, so the connected fog leaves exp(-1), about
    // 0.368.
    settings->SetFogDensity(0.1f);
    // 0.5 and 2.0 give 1 without fog, so once fog applies the result is the fog's factor itself.
    EXPECT_FLOAT_EQ(FlareBrightness(0.5f, 2.0f, true, 10.0f), 1.0f) << "fog off before the connection";
    settings->SetFogEnabled(true);
    EXPECT_FLOAT_EQ(FlareBrightness(0.5f, 2.0f, true, 10.0f), 1.0f) << "unconnected, fog does not reach flares";
    InstallLightEffectConnection();
    EXPECT_FLOAT_EQ(FlareBrightness(0.5f, 2.0f, true, 10.0f), std::exp(-1.0f)) << "1 - (1 - exp(-(0.1 x 10)^2))";
    EXPECT_FLOAT_EQ(FlareBrightness(0.5f, 2.0f, false, 10.0f), 1.0f) << "an asset without fog ignores it";
    settings->SetFogEnabled(false);
    EXPECT_FLOAT_EQ(FlareBrightness(0.5f, 2.0f, true, 10.0f), 1.0f) << "fog switched off";
    RemoveLightEffectConnection();
    // Fog is switched on again after the removal, since with fog off the next check would pass
    // even if flares were still connected.
    settings->SetFogEnabled(true);
    EXPECT_FLOAT_EQ(FlareBrightness(0.5f, 2.0f, true, 10.0f), 1.0f) << "the clean-up takes the fog back";
    // The table lets go of the settings before they are destroyed, so that no lookup finds a dead
    // object.
    SetManagerInTable(kRenderSettingsIndex, nullptr);
    DestroySingleObject(settings);
    RenderSettings::CleanupClass();
}
} // namespace Nuvra::Testing
