// What each physics class stores, in order, and stored values that are
// not numbers.

#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <limits>

namespace Nuvra::Testing
{
namespace
{
// The stored tree's top-level fields as "type name version" lines.
template <class T>
std::vector<std::string> TopLevelFields(Object& object, const char* type)
{
    // The cast is unchecked, so T must be the object's real class. Each row of the table below has
    // to pair its class ID with the matching instantiation.
    const TypeTree tree = GenerateTree(static_cast<T&>(object), type);
    std::vector<std::string> fields;
    // Nodes come in stored order with the root first, so the version line leads the list. Nodes
    // deeper than 1, such as the parts of a vector, are skipped.
    for (uint32_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        if (node.GetNode().m_Depth == 1)
            fields.push_back(std::string(node.GetTypeName()) + " " + node.GetFieldName());
        else if (node.GetNode().m_Depth == 0)
            fields.push_back("version " + std::to_string(node.GetNode().m_Version));
    }
    return fields;
}

// The whole list is compared, so adding, removing, renaming, retyping or moving a stored field
// fails here until the row is changed with it.
TEST_F(PhysicsTest, EachClassStoresItsFieldsInOrder)
{
    using Fields = std::vector<std::string>;
    // The objects are made on their own, without a game object, since describing the stored form
    // needs only the class itself.
    auto make = [](int32_t classID) { return ProduceObject(classID, 0, kMemBaseObject, kCreateObjectDefault); };
    struct Case
    {
        int32_t classID;
        const char* name;
        // A plain function pointer lets rows for different classes share one array, as each
        // instantiation of the template has the same signature.
        Fields (*describe)(Object&, const char*);
        Fields expected;
    };
    const Case cases[] = {
        {ClassIDs::BoxCollider, "BoxCollider", &TopLevelFields<BoxCollider>,
         {"version 2", "PPtr<GameObject> m_GameObject", "PPtr<PhysicMaterial> m_Material", "bool m_IsTrigger",
          "bool m_Enabled", "Vector3f m_Size", "Vector3f m_Center"}},
        {ClassIDs::CharacterJoint, "CharacterJoint", &TopLevelFields<CharacterJoint>,
         {"version 2", "PPtr<GameObject> m_GameObject", "PPtr<Rigidbody> m_ConnectedBody", "Vector3f m_Anchor",
          "Vector3f m_Axis", "bool m_AutoConfigureConnectedAnchor", "Vector3f m_ConnectedAnchor",
          "Vector3f m_SwingAxis", "SoftJointLimitSpring m_TwistLimitSpring", "SoftJointLimit m_LowTwistLimit",
          "SoftJointLimit m_HighTwistLimit", "SoftJointLimitSpring m_SwingLimitSpring",
          "SoftJointLimit m_Swing1Limit", "SoftJointLimit m_Swing2Limit", "bool m_EnableProjection",
          "float m_ProjectionDistance", "float m_ProjectionAngle", "float m_BreakForce", "float m_BreakTorque",
          "bool m_EnableCollision", "bool m_EnablePreprocessing"}},
        {ClassIDs::MeshCollider, "MeshCollider", &TopLevelFields<MeshCollider>,
         {"version 2", "PPtr<GameObject> m_GameObject", "PPtr<PhysicMaterial> m_Material", "bool m_IsTrigger",
          "bool m_Enabled", "bool m_Convex", "PPtr<Mesh> m_Mesh"}},
        {ClassIDs::Rigidbody, "Rigidbody", &TopLevelFields<Rigidbody>,
         {"version 2", "PPtr<GameObject> m_GameObject", "float m_Mass", "float m_Drag", "float m_AngularDrag",
          "bool m_UseGravity", "bool m_IsKinematic", "UInt8 m_Interpolate", "int m_Constraints",
          "int m_CollisionDetection"}},
        {ClassIDs::CharacterController, "CharacterController", &TopLevelFields<CharacterController>,
         {"version 2", "PPtr<GameObject> m_GameObject", "PPtr<PhysicMaterial> m_Material", "bool m_IsTrigger",
          "bool m_Enabled", "float m_Height", "float m_Radius", "float m_SlopeLimit", "float m_StepOffset",
          "float m_SkinWidth", "float m_MinMoveDistance", "Vector3f m_Center"}},
        {ClassIDs::PhysicsManager, "PhysicsManager", &TopLevelFields<PhysicsManager>,
         {"version 2", "Vector3f m_Gravity", "PPtr<PhysicMaterial> m_DefaultMaterial", "float m_BounceThreshold",
          "float m_SleepThreshold", "float m_DefaultContactOffset", "int m_SolverIterationCount",
          "bool m_QueriesHitTriggers", "bool m_EnableAdaptiveForce", "vector m_LayerCollisionMatrix"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Object* object = make(c.classID);
        // An EXPECT and not an ASSERT, so that a mismatch still reaches the destroy call below and
        // the remaining rows still run.
        EXPECT_EQ(c.describe(*object, c.name), c.expected);
        DestroySingleObject(object);
    }
}

// Stores only a mass and a drag, neither of them finite, so exactly two messages are expected from
// reading it.
struct StoredMass
{
    float m_Mass = std::numeric_limits<float>::quiet_NaN();
    float m_Drag = std::numeric_limits<float>::infinity();
    template <class T> void Transfer(T& transfer)
    {
        // The version a body stores today, so the values are repaired on the normal path and not
        // by a conversion of old data.
        transfer.SetVersion(2);
        transfer.Transfer(m_Mass, "m_Mass");
        transfer.Transfer(m_Drag, "m_Drag");
    }
};

// A load treats bad numbers differently from the setters: they keep the previous value, while here
// a NaN mass has to come out as 1 and an infinite drag as 0, with one message for each.
TEST_F(PhysicsTest, StoredBodyValuesThatAreNotNumbersAreReplaced)
{
    Rigidbody& body = Get<Rigidbody>(Make("Body", {"Rigidbody"}));
    StoredMass stored;
    StoredData data = StoreWithTree(stored, "Rigidbody");
    MemoryCacheReader provider(data.m_Bytes);
    TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, data.m_Tree.Root(), 0, data.m_Bytes.size());
    reader.GetCachedReader().Open(&provider, 0, data.m_Bytes.size());
    ConsoleCapture console;
    // Opened just before the read, so that messages from building the body or the data are not
    // counted.
    LogCapture log;
    body.VirtualTransferGuidedRead(reader);
    reader.GetCachedReader().Close();
    EXPECT_EQ(body.GetStoredMass(), 1.0f);
    EXPECT_EQ(body.GetDrag(), 0.0f);
    EXPECT_EQ(log.Entries().size(), 2u);
    // The stored mass is checked straight after the read, GetMass only once the awake has run on
    // the loaded values.
    body.AwakeAfterLoad(kAwakeDefault);
    EXPECT_EQ(body.GetMass(), 1.0f);
}
// The version is a member so that one struct can write both old and current data. The test fills
// it by position, so the version must stay the first member and the slope the second.
struct StoredSlope
{
    int m_Version = 1;
    float m_SlopeLimit = 0.0f;
    template <class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(m_Version);
        transfer.Transfer(m_SlopeLimit, "m_SlopeLimit");
    }
};

// Data of version 1 has its slope limit capped at 45 degrees on load, while version 2 keeps what
// was stored.
TEST_F(PhysicsTest, OldControllerDataLimitsTheSlopeTo45Degrees)
{
    struct Case
    {
        int version;
        float stored;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In version 1, 60 is cut to 45 and 30 passes unchanged. NaN must give 45 too, which a plain
    // comparison does not ensure, because every ordered comparison with NaN is false. The same 60
    // stored as version 2 stays 60.
    for (const Case& c : {Case{1, 60.0f, 45.0f}, Case{1, 30.0f, 30.0f}, Case{1, nan, 45.0f}, Case{2, 60.0f, 60.0f}})
    {
        SCOPED_TRACE(c.stored);
        // A new controller for each case, so that a limit loaded by one case cannot pass for the
        // result of the next.
        auto& controller = Get<CharacterController>(Make("Walker", {"CharacterController"}));
        StoredSlope stored{c.version, c.stored};
        StoredData data = StoreWithTree(stored, "CharacterController");
        MemoryCacheReader provider(data.m_Bytes);
        TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, data.m_Tree.Root(), 0, data.m_Bytes.size());
        // The guided read takes its bytes through this cached reader, which must be open over the
        // full range first and is closed before the data goes out of scope.
        reader.GetCachedReader().Open(&provider, 0, data.m_Bytes.size());
        controller.VirtualTransferGuidedRead(reader);
        reader.GetCachedReader().Close();
        EXPECT_EQ(controller.GetSlopeLimit(), c.expected);
    }
}
} // namespace
} // namespace Nuvra::Testing
