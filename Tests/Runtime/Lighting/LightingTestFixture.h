#pragma once
// The lighting tests' world: the engine's, graphics' and lighting classes
// registered once for the binary and a job system with workers; per test
// the message table, and game objects with lights that are destroyed again
// at the end of the test. Halo and flare entries go to recording fakes.
//
//   TEST_F(LightingTest, Something)
//   {
//       Light& light = MakeLight("Lamp", Vector3f(0, 0, 5));
//       light.SetIntensity(2.0f);
//   }

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightEffectEntries.h"
#include "Runtime/Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::Testing
{
// A cookie texture of any size and dimension (stand-in of the cube-map row).
class TestCookie : public Texture2D
{
    NUVRA_DECLARE_STAND_IN_CLASS(TestCookie, ClassIDs::Cubemap, Texture2D)
public:
    TestCookie(MemLabel label, ObjectCreationMode mode) : Texture2D(label, mode) {}
    TextureDimension GetDimension() const override { return m_Dimension; }
    int32_t GetDataWidth() const override { return m_CookieWidth; }
    int32_t GetDataHeight() const override { return m_CookieHeight; }

    TextureDimension m_Dimension = kTexDim2D;
    int32_t m_CookieWidth = 64;
    int32_t m_CookieHeight = 64;
};

// Counts halo and flare entries as lights add and remove them.
class RecordingLightEntries : public LightHaloEntries, public LightFlareEntries
{
public:
    int32_t AddHalo() override;
    void DeleteHalo(int32_t id) override;
    int32_t AddFlare() override;
    void DeleteFlare(int32_t handle) override;
    float GetHaloStrength() const override { return 0.5f; }

    std::vector<int32_t> m_Halos;
    std::vector<int32_t> m_Flares;
    int32_t m_NextHalo = 1;
    int32_t m_NextFlare = 0;
};

class LightingTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a light, at the position, facing along the rotation.
    Light& MakeLight(const char* name, const Vector3f& position = Vector3f(),
                     const Quaternionf& rotation = Quaternionf::Identity());
    TestCookie& MakeCookie(TextureDimension dimension, int32_t width, int32_t height);

    RecordingLightEntries m_Entries;
    std::vector<int32_t> m_Objects;
};
} // namespace Nuvra::Testing
