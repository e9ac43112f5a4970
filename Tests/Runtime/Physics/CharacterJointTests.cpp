// Character joints: what their fields become on the kit joint, the clamps,
// the connected anchor, old stored data, and the break that sends
// "OnJointBreak" and removes the joint.

#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/PhysicsStep.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace Nuvra::Testing
{
namespace
{
using PhysicsKit::D6Axis;
using PhysicsKit::D6Motion;

// Goes by way of the fraction of a full turn: 30 / 360 = 0.08333, times 2 pi gives 0.5235988.
// Results are compared with EXPECT_FLOAT_EQ, which allows 4 ULPs, so a joint that multiplies in
// another order still passes.
float Radians(float degrees)
{
    return degrees / 360.0f * 2.0f * 3.1415927f;
}

class CharacterJointTest : public PhysicsTest
{
protected:
    // The body is put in place before the joint is added, so the joint is built with its body
    // already at the given position. The returned reference belongs to the game object and dies
    // with the component.
    CharacterJoint& MakeJoint(const char* name, const Vector3f& position)
    {
        GameObject& go = Make(name, {"Rigidbody"});
        go.GetTransform().SetPosition(position);
        EngineString error;
        auto* joint = static_cast<CharacterJoint*>(go.AddComponentByName("CharacterJoint", &error));
        EXPECT_NE(joint, nullptr) << error.c_str();
        return *joint;
    }
};

TEST_F(CharacterJointTest, DefaultsReachTheKitInRadians)
{
    CharacterJoint& joint = MakeJoint("Arm", Vector3f(0, 5, 0));
    PhysicsKit::D6Joint* kit = joint.GetKitJoint();
    ASSERT_NE(kit, nullptr);
    const PhysicsKit::JointAngularLimitPair twist = kit->getTwistLimit();
    // The kit angles are the defaults in degrees turned to radians: -20 gives -0.349066, 70 gives
    // 1.221731, and the 40 of both swing limits gives 0.698132.
    EXPECT_FLOAT_EQ(twist.lower, -0.34906587f);
    EXPECT_FLOAT_EQ(twist.upper, 1.2217306f);
    EXPECT_FLOAT_EQ(twist.contactDistance, 0.2f);
    const PhysicsKit::JointLimitCone cone = kit->getSwingLimit();
    EXPECT_FLOAT_EQ(cone.yAngle, 0.69813174f);
    EXPECT_FLOAT_EQ(cone.zAngle, 0.69813174f);
    EXPECT_FLOAT_EQ(cone.contactDistance, 0.2f);
    // With the three linear axes locked and the three angular ones limited, the body can turn
    // about its anchor but not slide away from it.
    for (D6Axis axis : {D6Axis::X, D6Axis::Y, D6Axis::Z})
        EXPECT_EQ(kit->getMotion(axis), D6Motion::Locked);
    for (D6Axis axis : {D6Axis::Twist, D6Axis::Swing1, D6Axis::Swing2})
        EXPECT_EQ(kit->getMotion(axis), D6Motion::Limited);
    float force = 0, torque = 0;
    kit->getBreakForce(force, torque);
    // This is the largest finite float, passed on unconverted, so the comparison can be exact. A
    // joint left at its defaults does not break under ordinary loads.
    EXPECT_EQ(force, 3.4028235e38f);
    EXPECT_EQ(torque, 3.4028235e38f);
    // The kit joint points back at its component, so code that holds only the kit joint can get to
    // the CharacterJoint.
    EXPECT_EQ(kit->userData, &joint);
    PhysicsKit::RigidActor* actors[2];
    kit->getActors(actors[0], actors[1]);
    // Actor 0 is the joint's own body and actor 1 the connected one. Null in the second place ties
    // the joint to the world.
    EXPECT_EQ(actors[0], Get<Rigidbody>(joint.GetGameObject()).GetActor());
    EXPECT_EQ(actors[1], nullptr);
    EXPECT_EQ(kit->getConstraintFlags() & PhysicsKit::kConstraintCollisionEnabled, 0);
    EXPECT_EQ(kit->getConstraintFlags() & PhysicsKit::kConstraintDisablePreprocessing, 0);
}

// The kit reference is taken once and read after each setter, so the setters have to update the
// existing kit joint. One that rebuilt it would leave this reference dangling.
TEST_F(CharacterJointTest, SettersClampAndReachTheKit)
{
    CharacterJoint& joint = MakeJoint("Arm", Vector3f(0, 5, 0));
    PhysicsKit::D6Joint& kit = *joint.GetKitJoint();

    // Low above high: the two trade places.
    joint.SetLowTwistLimit(SoftJointLimit{30, 0, 0});
    // The first call left 30 below the default high limit of 70, so the pair was still in order. A
    // high limit of 10 falls under the low 30, and the two are stored as 10 and 30.
    joint.SetHighTwistLimit(SoftJointLimit{10, 0, 0});
    EXPECT_EQ(joint.GetLowTwistLimit().limit, 10.0f);
    EXPECT_EQ(joint.GetHighTwistLimit().limit, 30.0f);
    EXPECT_FLOAT_EQ(kit.getTwistLimit().lower, Radians(10));
    EXPECT_FLOAT_EQ(kit.getTwistLimit().upper, Radians(30));
    // Twist beyond 177 degrees either way.
    joint.SetHighTwistLimit(SoftJointLimit{500, 0, 0});
    EXPECT_EQ(joint.GetHighTwistLimit().limit, 177.0f);

    struct SwingCase
    {
        float limit;
        float stored;
        // In radians, while the two fields before it are in degrees.
        float kitAngle;
        D6Motion motion;
    };
    // A limit of 1 is raised to the minimum of 3 and 200 is lowered to 177. Zero is exempt from
    // the minimum: it locks the axis and gives the kit pi / 2 instead of an angle of 0. With the
    // zero row in the middle, the last row also shows a locked axis becoming limited again.
    for (const SwingCase& c : {SwingCase{1, 3, Radians(3), D6Motion::Limited},
                               SwingCase{0, 0, 1.5707964f, D6Motion::Locked},
                               SwingCase{200, 177, Radians(177), D6Motion::Limited}})
    {
        SCOPED_TRACE(c.limit);
        joint.SetSwing1Limit(SoftJointLimit{c.limit, 0, 0});
        EXPECT_EQ(joint.GetSwing1Limit().limit, c.stored);
        EXPECT_FLOAT_EQ(kit.getSwingLimit().yAngle, c.kitAngle);
        EXPECT_EQ(kit.getMotion(D6Axis::Swing1), c.motion);
    }

    // Contact distances: at least 0.2, a bouncy limit 1e-5.
    joint.SetSwing2Limit(SoftJointLimit{40, 0, 20});
    // The cone has one contact distance for both swing axes. Swing 1 still holds 0 from the loop,
    // so this value comes from swing 2: 20 degrees is 0.349 radians, above the 0.2 minimum.
    EXPECT_FLOAT_EQ(kit.getSwingLimit().contactDistance, 0.34906587f);
    joint.SetSwing2Limit(SoftJointLimit{40, 0.5f, 20});
    // With a bounciness above zero the 20 degrees asked for no longer count.
    EXPECT_FLOAT_EQ(kit.getSwingLimit().contactDistance, 1e-5f);
    EXPECT_FLOAT_EQ(kit.getSwingLimit().restitution, 0.5f);
    // Bounciness is held to at most 1 and the contact distance to at least 0. The getters show the
    // corrected values, so the clamp acts on what the joint stores and not just on what the kit
    // receives.
    joint.SetSwing2Limit(SoftJointLimit{40, 7, -3});
    EXPECT_EQ(joint.GetSwing2Limit().bounciness, 1.0f);
    EXPECT_EQ(joint.GetSwing2Limit().contactDistance, 0.0f);

    joint.SetTwistLimitSpring(SoftJointLimitSpring{50, -1});
    // The spring reaches the kit as stiffness without a conversion between degrees and radians.
    EXPECT_FLOAT_EQ(kit.getTwistLimit().stiffness, 50.0f);
    EXPECT_EQ(joint.GetTwistLimitSpring().damper, 0.0f);
    joint.SetProjectionAngle(270);
    EXPECT_EQ(joint.GetProjectionAngle(), 180.0f);
    joint.SetBreakForce(100);
    float force = 0, torque = 0;
    kit.getBreakForce(force, torque);
    EXPECT_EQ(force, 100.0f);
    // Break force and break torque are independent: setting the one leaves the other at its
    // default.
    EXPECT_EQ(torque, 3.4028235e38f);
}

TEST_F(CharacterJointTest, AutoConfiguredConnectedAnchorIsTheWorldAnchorInTheConnectedBodysSpace)
{
    GameObject& other = Make("Torso", {"Rigidbody"});
    other.GetTransform().SetPosition(Vector3f(0, 0, 3));
    // A quarter turn about y.
    other.GetTransform().SetRotation(Quaternionf(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)));
    Rigidbody& torso = Get<Rigidbody>(other);

    CharacterJoint& joint = MakeJoint("Arm", Vector3f(1, 0, 0));
    // The body stands unturned at (1, 0, 0), so this anchor lies at (1, 1, 0) in the world.
    joint.SetAnchor(Vector3f(0, 1, 0));
    // Without a connected body the anchor is held in the world.
    EXPECT_NEAR(joint.GetConnectedAnchor().x, 1.0f, 1e-5f);
    EXPECT_NEAR(joint.GetConnectedAnchor().y, 1.0f, 1e-5f);

    // No anchor is set again here: connecting a body has to recompute the connected anchor by
    // itself.
    joint.SetConnectedBody(&torso);
    // From the torso the world anchor lies at (1, 1, -3). Undoing the quarter turn about y makes
    // that (3, 1, 1), so an anchor that missed the rotation would fail on x and z.
    const Vector3f expected = other.GetTransform().InverseTransformPoint(Vector3f(1, 1, 0));
    const Vector3f anchor = joint.GetConnectedAnchor();
    EXPECT_NEAR(anchor.x, expected.x, 1e-5f);
    EXPECT_NEAR(anchor.y, expected.y, 1e-5f);
    EXPECT_NEAR(anchor.z, expected.z, 1e-5f);
    PhysicsKit::RigidActor* actors[2];
    joint.GetKitJoint()->getActors(actors[0], actors[1]);
    EXPECT_EQ(actors[1], torso.GetActor());
    // Frame 1 sits at that point of the torso.
    const PhysicsKit::Vec3 frame1 = joint.GetKitJoint()->getLocalPose(1).p;
    EXPECT_NEAR(frame1.x, expected.x, 1e-5f);
    EXPECT_NEAR(frame1.z, expected.z, 1e-5f);

    // A body that is its own connected body is dropped by the check.
    joint.SetConnectedBody(&Get<Rigidbody>(joint.GetGameObject()));
    joint.CheckConsistency();
    // Instance ID 0 means that the joint refers to no object.
    EXPECT_EQ(joint.GetConnectedBody().GetInstanceID(), 0);
}

// Version-1 data: four old limit records with springs of their own.
struct OldLimit
{
    static constexpr const char* kTypeName = "SoftJointLimit_Nuvra4";
    // Here each limit has its own spring and damper, while the joint keeps one spring for the
    // twist pair and one for the swing pair. Reading must therefore merge two records into one.
    float limit, bounciness, spring, damper;
    template <class T> void Transfer(T& transfer)
    {
        transfer.Transfer(limit, "limit");
        transfer.Transfer(bounciness, "bounciness");
        transfer.Transfer(spring, "spring");
        transfer.Transfer(damper, "damper");
    }
};
struct StoredOldJoint
{
    bool m_WithSwing2 = true;
    // In each pair the larger spring and the larger damper sit in different records: twist has
    // springs 5 and 8 but dampers 1 and 0.5. Taking both values from one record would fail the
    // test.
    OldLimit m_Low{-30, 0.1f, 5, 1}, m_High{60, 0.2f, 8, 0.5f}, m_Swing1{20, 0, 2, 3}, m_Swing2{25, 0, 4, 1};
    template <class T> void Transfer(T& transfer)
    {
        // The version marks the data as old, which is what makes the joint convert it on reading.
        transfer.SetVersion(1);
        transfer.Transfer(m_Low, "m_LowTwistLimit");
        transfer.Transfer(m_High, "m_HighTwistLimit");
        transfer.Transfer(m_Swing1, "m_Swing1Limit");
        if (m_WithSwing2)
            transfer.Transfer(m_Swing2, "m_Swing2Limit");
    }
};

TEST_F(CharacterJointTest, OldDataSharesTheStifferSpringAndKeepsDefaultsForMissingRecords)
{
    for (bool withSwing2 : {true, false})
    {
        SCOPED_TRACE(withSwing2);
        // A new joint for each pass, so that the values a missing record leaves alone are the
        // defaults and not those read in the pass before.
        CharacterJoint& joint = MakeJoint("Arm", Vector3f());
        StoredOldJoint stored;
        stored.m_WithSwing2 = withSwing2;
        StoredData data = StoreWithTree(stored, "CharacterJoint");
        MemoryCacheReader provider(data.m_Bytes);
        TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, data.m_Tree.Root(), 0, data.m_Bytes.size());
        // The cached reader must be open on the provider before the transfer and is closed after
        // it, while provider and data are still alive.
        reader.GetCachedReader().Open(&provider, 0, data.m_Bytes.size());
        joint.VirtualTransferGuidedRead(reader);
        reader.GetCachedReader().Close();

        // The larger of 5 and 8, from the high limit. The damper below is the larger of 1 and 0.5,
        // from the low limit.
        EXPECT_EQ(joint.GetTwistLimitSpring().spring, 8.0f);
        EXPECT_EQ(joint.GetTwistLimitSpring().damper, 1.0f);
        EXPECT_EQ(joint.GetLowTwistLimit().limit, -30.0f);
        EXPECT_FLOAT_EQ(joint.GetHighTwistLimit().bounciness, 0.2f);
        // Old records have no contact distance, so it comes out as 0.
        EXPECT_EQ(joint.GetHighTwistLimit().contactDistance, 0.0f);
        EXPECT_EQ(joint.GetSwing1Limit().limit, 20.0f);
        // Both swing records give the larger of 2 and 4; without the second one, swing 1's own 2
        // remains. The damper is 3 either way, since swing 1 has the larger one.
        EXPECT_EQ(joint.GetSwingLimitSpring().spring, withSwing2 ? 4.0f : 2.0f);
        EXPECT_EQ(joint.GetSwingLimitSpring().damper, 3.0f);
        // The missing record keeps the joint's own value.
        EXPECT_EQ(joint.GetSwing2Limit().limit, withSwing2 ? 25.0f : 40.0f);
        DestroyObjectChecked(&joint.GetGameObject(), true);
    }
}

// The second pass lets the handler destroy the joint while its break is being reported. The
// removal that follows must cope with a joint already gone, and the message must still be sent
// exactly once.
TEST_F(CharacterJointTest, JointPulledBeyondItsBreakForceSendsOnJointBreakAndGoes)
{
    for (bool handlerDestroysFirst : {false, true})
    {
        SCOPED_TRACE(handlerDestroysFirst);
        ReceivedMessages().clear();
        CharacterJoint& joint = MakeJoint("Lamp", Vector3f(0, 5, 0));
        // The ID is kept because the joint reference dangles after the break, while an ID can
        // still be looked up and then resolves to null.
        const int32_t id = joint.GetInstanceID();
        // The object declares no handled messages, and the break message still has to arrive.
        SetSupportedMessages(joint.GetGameObject(), 0);
        joint.SetBreakForce(2.0f);
        OnJointBreak() = [&](Component&) {
            if (handlerDestroysFirst)
                DestroyObjectChecked(&joint, false);
        };
        for (int i = 0; i < 5 && ResolveInstanceId(id) != nullptr; ++i)
            FixedStepPhysics(0.02f);
        EXPECT_EQ(ResolveInstanceId(id), nullptr);
        ASSERT_EQ(ReceivedMessages().size(), 1u);
        EXPECT_EQ(ReceivedMessages()[0].m_Message, "OnJointBreak");
        EXPECT_EQ(ReceivedMessages()[0].m_Receiver, "Lamp");
        // The weight of the 1 kg body, more or less: well above 2.
        EXPECT_GT(std::stof(ReceivedMessages()[0].m_Argument), 5.0f);
        // The handler captures this pass's joint and loop variable by reference, so it is removed
        // before they go out of scope.
        OnJointBreak() = nullptr;
    }
}

TEST_F(CharacterJointTest, UnbrokenJointHoldsItsBodyAndDeactivationReleasesTheKitJoint)
{
    CharacterJoint& joint = MakeJoint("Lamp", Vector3f(0, 5, 0));
    // The anchor is at (0, 6, 0) in the world, straight above the body, so the body starts in its
    // resting position and should not swing. The 50 steps cover one second, in which a loose body
    // would fall several units.
    joint.SetAnchor(Vector3f(0, 1, 0));
    for (int i = 0; i < 50; ++i)
        FixedStepPhysics(0.02f);
    // Hanging from its anchor one unit above: it stays at 5 (limits hold).
    EXPECT_NEAR(joint.GetGameObject().GetTransform().GetPosition().y, 5.0f, 0.05f);
    EXPECT_TRUE(ReceivedMessages().empty());

    joint.GetGameObject().SetActive(false);
    // Deactivation ends the kit joint's life and activation makes one anew, so a pointer from
    // GetKitJoint must not be kept across either.
    EXPECT_EQ(joint.GetKitJoint(), nullptr);
    joint.GetGameObject().SetActive(true);
    EXPECT_NE(joint.GetKitJoint(), nullptr);
}
} // namespace
} // namespace Nuvra::Testing
