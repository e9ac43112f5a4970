// QualitySettings from scripts: the level index is clamped into the levels
// there are, and without the manager the calls answer level 0.

#include "Runtime/Player/QualitySettings.h"
#include "ScriptingAPI/Graphics/QualitySettings.h"
#include "Tests/Runtime/Player/Bindings/PlayerBindingsTestSupport.h"

#include <gtest/gtest.h>

namespace Nuvra::PlayerBindingTests
{
namespace
{
using NuvraEngine::QualitySettings;

TEST(QualitySettingsBindings, SetQualityLevelClampsTheIndexIntoTheLevels)
{
    ScopedManager<Nuvra::QualitySettings> quality{kQualitySettingsIndex};
    quality->ResetToDefaults();
    struct Case
    {
        int32_t m_Index;
        int32_t m_Expected;
    };
    for (const Case& test : {Case{2, 2}, Case{99, 5}, Case{-3, 0}, Case{5, 5}})
    {
        QualitySettings::SetQualityLevel(test.m_Index, false);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), test.m_Expected) << test.m_Index;
        EXPECT_EQ(quality->GetCurrentIndex(), test.m_Expected);
    }
    // The one-argument form applies the expensive changes too; same clamp.
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST(QualitySettingsBindings, WithoutSettingsTheLevelIsZeroAndTheColourSpaceGamma)
{
    QualitySettings::SetQualityLevel(3, true);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::get_activeColorSpace(), 0);
}
} // namespace
} // namespace Nuvra::PlayerBindingTests
