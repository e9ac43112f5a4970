// The listener: what it hands the kit, and when.

#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
class AudioListenerTest : public AudioSceneTest
{
protected:
    struct Attributes
    {
        Vector position, velocity, forward, up;
    };
    // Reads back what the kit holds for listener 0, so the tests see what was really handed over.
    // EXPECT is used because gtest's ASSERT macros cannot return from a function with a result.
    Attributes Kit()
    {
        Attributes a;
        EXPECT_EQ(kResultOK, m_Manager->GetFMODSystem()->get3DListenerAttributes(0, &a.position, &a.velocity,
                                                                               &a.forward, &a.up));
        return a;
    }
};

TEST_F(AudioListenerTest, FirstVelocityIsZeroThenMeasuredPerFrame)
{
    GameObject& go = Make("Ears", {});
    go.GetTransform().SetPosition(Vector3f(5, 0, 0));
    go.AddComponentByName("AudioListener", nullptr);
    auto& listener = Get<AudioListener>(go);
    EXPECT_EQ(&listener, m_Manager->GetFirstListener());
    EXPECT_EQ(5.0f, Kit().position.x);
    // There is no earlier position to measure from. Taking the origin instead would turn the
    // placement at x = 5 into a sudden jump in speed.
    EXPECT_EQ(0.0f, Kit().velocity.x);

    // 0.5 units in a step of 0.1 s.
    go.GetTransform().SetPosition(Vector3f(5.5f, 0, 0));
    Frame();
    EXPECT_EQ(AudioManager::kVelocityUpdateNormal, listener.GetVelocityUpdateMode());
    // 0.5 / 0.1 gives 5 units per second.
    EXPECT_FLOAT_EQ(5.0f, Kit().velocity.x);
    EXPECT_EQ(5.5f, Kit().position.x);
    // The fixed step leaves a per-frame listener alone.
    go.GetTransform().SetPosition(Vector3f(9, 0, 0));
    m_Manager->FixedUpdate();
    EXPECT_EQ(5.5f, Kit().position.x);

    // Disabled, it leaves the list.
    listener.SetEnabled(false);
    EXPECT_EQ(nullptr, m_Manager->GetFirstListener());
}

TEST_F(AudioListenerTest, UnderABodyItUpdatesInTheFixedStepOnly)
{
    // The body sits on the parent, so the listener has to look further up than its own object.
    GameObject& parent = Make("Body", {"Rigidbody"});
    GameObject& child = Make("Ears", {"AudioListener"}, &parent.GetTransform());
    auto& listener = Get<AudioListener>(child);
    parent.GetTransform().SetPosition(Vector3f(0, 2, 0));
    Frame();
    EXPECT_EQ(AudioManager::kVelocityUpdateFixed, listener.GetVelocityUpdateMode());
    // The frame settled the mode but did not hand over the move to y = 2; that waits for the fixed
    // step below.
    EXPECT_EQ(0.0f, Kit().position.y);
    m_Manager->FixedUpdate();
    EXPECT_EQ(2.0f, Kit().position.y);

    // The mode is decided once: a body added later changes nothing.
    GameObject& free = Make("Free", {"AudioListener"});
    auto& other = Get<AudioListener>(free);
    // This frame settles the mode while the object still has no body.
    Frame();
    EXPECT_EQ(AudioManager::kVelocityUpdateNormal, other.GetVelocityUpdateMode());
    free.AddComponentByName("Rigidbody", nullptr);
    Frame();
    EXPECT_EQ(AudioManager::kVelocityUpdateNormal, other.GetVelocityUpdateMode());
}

TEST_F(AudioListenerTest, OrientationFollowsTheTransform)
{
    GameObject& go = Make("Ears", {"AudioListener"});
    // A quarter turn about the vertical axis puts local z on world x.
    const float half = static_cast<float>(M_PI / 4.0);
    // The components are x, y, z, w and use half the angle: for 90 degrees the sine and cosine of
    // 45, both about 0.7071.
    go.GetTransform().SetLocalRotation(Quaternionf(0.0f, std::sin(half), 0.0f, std::cos(half)));
    Frame();
    const Attributes a = Kit();
    EXPECT_NEAR(1.0f, a.forward.x, 1e-6f);
    EXPECT_NEAR(0.0f, a.forward.y, 1e-6f);
    EXPECT_NEAR(0.0f, a.forward.z, 1e-6f);
    // Turning about the vertical axis leaves up at (0, 1, 0), so only forward changes.
    EXPECT_NEAR(0.0f, a.up.x, 1e-6f);
    EXPECT_NEAR(1.0f, a.up.y, 1e-6f);
    EXPECT_NEAR(0.0f, a.up.z, 1e-6f);
}
} // namespace
} // namespace Nuvra
