// The active colour space before and after the player settings exist.

#include "Runtime/Core/Math/ColorSpace.h"

#include <gtest/gtest.h>

using namespace Nuvra;

namespace
{
class FakeColorSpaceSource : public ColorSpaceSource
{
public:
    bool HasPlayerSettings() const override { return m_Loaded; }
    int32_t GetPlayerActiveColorSpace() const override { return m_Setting; }
    bool HasSRGBSupport() const override { return m_SRGB; }

    bool m_Loaded = true;
    int32_t m_Setting = kLinearColorSpace;
    bool m_SRGB = true;
};

// Installs a source for one test and puts the null source back.
struct ScopedSource
{
    explicit ScopedSource(const ColorSpaceSource* source) { SetColorSpaceSource(source); }
    ~ScopedSource() { SetColorSpaceSource(nullptr); }
};
} // namespace

TEST(ColorSpace, SettingWinsOnlyWithSRGBSupport)
{
    FakeColorSpaceSource source;
    ScopedSource scoped(&source);
    EXPECT_EQ(kLinearColorSpace, GetActiveColorSpace());
    EXPECT_EQ(kLinearColorSpace, GetActiveColorSpaceCached());

    source.m_SRGB = false;
    EXPECT_EQ(kGammaColorSpace, GetActiveColorSpace());
    EXPECT_EQ(kGammaColorSpace, GetActiveColorSpaceCached());
}

TEST(ColorSpace, BeforeTheSettingsLoadTheAnswerIsMinusOneAndTheCacheStays)
{
    FakeColorSpaceSource source;
    {
        ScopedSource scoped(&source);
        ASSERT_EQ(kLinearColorSpace, GetActiveColorSpace());
    }
    // The null source stands for the managers not existing yet.
    EXPECT_EQ(-1, GetActiveColorSpace());
    EXPECT_EQ(kLinearColorSpace, GetActiveColorSpaceCached());

    source.m_Loaded = false;
    ScopedSource scoped(&source);
    EXPECT_EQ(-1, GetActiveColorSpace());
    EXPECT_EQ(kLinearColorSpace, GetActiveColorSpaceCached());
}
