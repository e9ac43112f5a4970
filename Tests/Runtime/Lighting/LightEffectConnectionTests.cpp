// Lights' halos reach the camera's halo manager once the lighting module
// connects them, with the halo strength of the scene's render settings.

#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightEffectEntries.h"
#include "Runtime/Lighting/LightEffectConnection.h"
#include "Tests/Runtime/Lighting/LightingTestFixture.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
TEST_F(LightingTest, ALightsHaloIsAnEntryOfTheHaloManagerWhileItIsDrawn)
{
    SetLightHaloEntries(nullptr);
    InstallLightEffectConnection();
    Light& light = MakeLight("Lamp", Vector3f(1, 2, 3));
    light.SetDrawHalo(true);
    const dynamic_array<HaloEntry>& halos = GetHaloManager().GetHalos();
    ASSERT_EQ(halos.size(), 1u);
    EXPECT_EQ(halos[0].m_Position.x, 1.0f);
    EXPECT_EQ(halos[0].m_Position.z, 3.0f);
    light.SetDrawHalo(false);
    EXPECT_TRUE(GetHaloManager().GetHalos().empty());
    RemoveLightEffectConnection();
    ReleaseHaloManager();
}
} // namespace Nuvra::Testing
