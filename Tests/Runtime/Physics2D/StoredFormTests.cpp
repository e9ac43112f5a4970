// What each 2D physics class stores, in order: the layout data is read by.

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Runtime/Physics2D/Physics2DTestFixture.h"

namespace Nuvra::Testing
{
namespace
{
// The stored tree's top-level fields as "type name" lines, after its version.
template <class T> std::vector<std::string> TopLevelFields(Object& object, const char* type)
{
    // The cast is unchecked: T must be the object's real class, which the table below ensures by
    // pairing each class ID with its own instantiation.
    const TypeTree tree = GenerateTree(static_cast<T&>(object), type);
    std::vector<std::string> fields;
    for (uint32_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        // Depth 0 is the root and yields the version line; depth 1 holds the fields themselves.
        // Deeper nodes, such as the x and y inside a Vector2f, are passed over, so a change within
        // a field's type goes unnoticed here.
        if (node.GetNode().m_Depth == 1)
            fields.push_back(std::string(node.GetTypeName()) + " " + node.GetFieldName());
        else if (node.GetNode().m_Depth == 0)
            fields.push_back("version " + std::to_string(node.GetNode().m_Version));
    }
    return fields;
}

// The whole list is compared at once, so a field that is added, dropped, renamed, retyped or moved
// fails the test, and so does a changed version.
TEST_F(Physics2DTest, EachClassStoresItsFieldsInOrder)
{
    using Fields = std::vector<std::string>;
    struct Case
    {
        int32_t classID;
        const char* name;
        // The class is a template argument fixed at compile time, so each row carries a pointer to
        // the function made for its class.
        Fields (*describe)(Object&, const char*);
        Fields expected;
    };
    // The names must match the stored ones letter for letter; the material's friction and
    // bounciness, for example, have no m_ prefix.
    const Case cases[] = {
        {ClassIDs::BoxCollider2D, "BoxCollider2D", &TopLevelFields<BoxCollider2D>,
         {"version 2", "PPtr<GameObject> m_GameObject", "UInt8 m_Enabled", "float m_Density",
          "PPtr<PhysicsMaterial2D> m_Material", "bool m_IsTrigger", "bool m_UsedByEffector", "Vector2f m_Offset",
          "Vector2f m_Size"}},
        {ClassIDs::Rigidbody2D, "Rigidbody2D", &TopLevelFields<Rigidbody2D>,
         {"version 2", "PPtr<GameObject> m_GameObject", "bool m_UseAutoMass", "float m_Mass", "float m_LinearDrag",
          "float m_AngularDrag", "float m_GravityScale", "bool m_IsKinematic", "UInt8 m_Interpolate",
          "UInt8 m_SleepingMode", "UInt8 m_CollisionDetection", "int m_Constraints"}},
        {ClassIDs::PhysicsMaterial2D, "PhysicsMaterial2D", &TopLevelFields<PhysicsMaterial2D>,
         {"version 1", "string m_Name", "float friction", "float bounciness"}},
        {ClassIDs::Physics2DSettings, "Physics2DSettings", &TopLevelFields<Physics2DSettings>,
         {"version 2", "Vector2f m_Gravity", "PPtr<PhysicsMaterial2D> m_DefaultMaterial", "int m_VelocityIterations",
          "int m_PositionIterations", "float m_VelocityThreshold", "float m_MaxLinearCorrection",
          "float m_MaxAngularCorrection", "float m_MaxTranslationSpeed", "float m_MaxRotationSpeed",
          "float m_MinPenetrationForPenalty", "float m_BaumgarteScale", "float m_BaumgarteTimeOfImpactScale",
          "float m_TimeToSleep", "float m_LinearSleepTolerance", "float m_AngularSleepTolerance",
          "bool m_QueriesHitTriggers", "bool m_QueriesStartInColliders", "bool m_ChangeStopsCallbacks",
          "vector m_LayerCollisionMatrix"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A freshly produced object is enough, as the layout is compared and not the values. It
        // belongs to no game object, so the loop destroys it itself.
        Object* object = ProduceObject(c.classID, 0, kMemBaseObject, kCreateObjectDefault);
        EXPECT_EQ(c.describe(*object, c.name), c.expected);
        DestroySingleObject(object);
    }
}
} // namespace
} // namespace Nuvra::Testing
