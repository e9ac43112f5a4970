// The 3D physics from scripts: the queries through their managed overloads
// over a real scene, the components' calls, and the records the collision
// and controller messages carry.

#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Scripting/ScriptComponentModules.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "Tests/Runtime/Physics/Bindings/PhysicsBindingsTestSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra::PhysicsBindingTests
{
namespace
{
using NuvraEngine::Physics;
using NuvraEngine::QueryTriggerInteraction;
using NuvraEngine::Ray;
using MVector3 = NuvraEngine::Vector3;
using ManagedHit = NuvraEngine::RaycastHit;

constexpr uint32_t kCollisionEnterExitBit = 0x2;
constexpr uint32_t kControllerColliderHitBit = 0x4000000;

class PhysicsQueriesFromScripts : public PhysicsBindingsTest
{
protected:
    // A static box of size 2 centred at position.
    GameObject& MakeBox(const char* name, const Vector3f& position, uint32_t layer = 0)
    {
        // With size 2 the faces lie one unit from the centre: a box at z = 5 is entered at z = 4
        // by a ray along +z from the origin. The distances expected below follow from this.
        GameObject& box = Make(name, {"BoxCollider"});
        Get<BoxCollider>(box).SetSize(Vector3f(2, 2, 2));
        box.GetTransform().SetPosition(position);
        box.SetLayer(layer);
        return box;
    }
    // A record with recognizable old values. If 42 and (7, 8, 9) are still there after a query,
    // the query did not write those fields.
    static ManagedHit StaleHit(NuvraEngine::Collider* collider)
    {
        ManagedHit hit{};
        hit.m_Point = MVector3(7, 8, 9);
        hit.m_Distance = 42.0f;
        hit.m_Collider = collider;
        return hit;
    }
};

TEST_F(PhysicsQueriesFromScripts, AZeroDirectionQueriesNothingAndOnlyClearsTheCollider)
{
    GameObject& box = MakeBox("Box", Vector3f(0, 0, 5));
    auto* wrapper = Wrap<NuvraEngine::Collider>(Get<BoxCollider>(box));
    MVector3 origin(0, 0, 0);
    // Not exactly zero, but short enough to count as a zero direction. The box lies straight
    // ahead, so a direction that got normalized would hit it.
    MVector3 tiny(0, 0, 1e-6f);
    ManagedHit hit = StaleHit(wrapper);
    // Calls the internal call directly with a used record, to see exactly which fields the native
    // side writes.
    EXPECT_FALSE(Physics::INTERNAL_CALL_Internal_Raycast(origin, tiny, hit, 100.0f, -1,
                                                         QueryTriggerInteraction::UseGlobalSetting));
    // The collider is what tells scripts whether a record holds a hit, so it is cleared while
    // distance and point keep their old values.
    EXPECT_EQ(hit.m_Collider, nullptr);
    EXPECT_EQ(hit.m_Distance, 42.0f);
    EXPECT_EQ(hit.m_Point.x, 7.0f);

    System::ArrayOf<ManagedHit>* none = Physics::RaycastAll(origin, tiny, 100.0f, -1, QueryTriggerInteraction::UseGlobalSetting);
    ASSERT_NE(none, nullptr);
    // Scripts loop over the result without a null check, so no hits means an array of length 0.
    EXPECT_EQ(none->GetLength(), 0);
    // A line from a point to itself is a zero direction too, even inside the box.
    EXPECT_FALSE(Physics::Linecast(MVector3(0, 0, 5), MVector3(0, 0, 5)));
    // A sphere of radius 0.5 with no direction has no path to sweep, so it reports nothing as
    // well.
    EXPECT_FALSE(Physics::SphereCast(Ray(origin, MVector3(0, 0, 0)), 0.5f, 100.0f, -1));
}

TEST_F(PhysicsQueriesFromScripts, AMissReturnsAnEmptyArrayAndLeavesAReusedHitWithANullCollider)
{
    GameObject& box = MakeBox("Box", Vector3f(0, 0, 5));
    ManagedHit hit{};
    ASSERT_TRUE(Physics::Raycast(MVector3(0, 0, 0), MVector3(0, 0, 1), hit, 100.0f, -1));
    // The ray starts at z = 0 and meets the front face at 5 - 1 = 4, so distance and point.z
    // agree.
    EXPECT_NEAR(hit.m_Distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.m_Point.z, 4.0f, 1e-4f);
    // Comparing pointers works because wrapping the same native object again gives the same
    // wrapper.
    EXPECT_EQ(hit.m_Collider, Wrap<NuvraEngine::Collider>(Get<BoxCollider>(box)));

    // The same record reused for a miss: old point and distance, no collider.
    EXPECT_FALSE(Physics::Raycast(MVector3(0, 0, 0), MVector3(0, 1, 0), hit, 100.0f, -1));
    EXPECT_EQ(hit.m_Collider, nullptr);
    EXPECT_NEAR(hit.m_Distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.m_Point.z, 4.0f, 1e-4f);

    System::ArrayOf<ManagedHit>* missed = Physics::RaycastAll(Ray(MVector3(0, 0, 0), MVector3(0, 1, 0)), 100.0f);
    ASSERT_NE(missed, nullptr);
    EXPECT_EQ(missed->GetLength(), 0);
    // The sphere is far from the one box in the scene, so the overlap has nothing to return.
    System::ArrayOf<NuvraEngine::Collider*>* nothing = Physics::OverlapSphere(MVector3(50, 50, 50), 1.0f);
    ASSERT_NE(nothing, nullptr);
    EXPECT_EQ(nothing->GetLength(), 0);
}

TEST_F(PhysicsQueriesFromScripts, TheShortRayFormReachesAnyDistanceAndSkipsLayerTwoWhileOverlapSphereSeesIt)
{
    // The front face is at 5000 - 1 = 4999, which a ray reaches only if the short form sets no
    // small default distance.
    GameObject& far = MakeBox("Far", Vector3f(0, 0, 5000));
    // Stands in the ray's way at z = 10 but on layer 2. A hit on the far box therefore shows that
    // the default mask passed over this one.
    GameObject& ignored = MakeBox("Ignored", Vector3f(0, 0, 10), 2);
    ManagedHit hit{};
    ASSERT_TRUE(Physics::Raycast(Ray(MVector3(0, 0, 0), MVector3(0, 0, 1)), hit));
    EXPECT_EQ(hit.m_Collider, Wrap<NuvraEngine::Collider>(Get<BoxCollider>(far)));
    // The tolerance is wider than elsewhere because floats near 5000 are already about 0.0005
    // apart.
    EXPECT_NEAR(hit.m_Distance, 4999.0f, 1e-2f);

    System::ArrayOf<NuvraEngine::Collider*>* found = Physics::OverlapSphere(MVector3(0, 0, 10), 0.5f);
    ASSERT_EQ(found->GetLength(), 1);
    EXPECT_EQ((*found)[0], Wrap<NuvraEngine::Collider>(Get<BoxCollider>(ignored)));
    // The same sphere with the raycast default mask finds nothing, so the difference lies in the
    // default mask of OverlapSphere and not in the scene.
    EXPECT_EQ(Physics::OverlapSphere(MVector3(0, 0, 10), 0.5f, Physics::kDefaultRaycastLayers)->GetLength(), 0);

    // Every hit of a ray through both, one element each, with its wrapper.
    System::ArrayOf<ManagedHit>* all = Physics::RaycastAll(Ray(MVector3(0, 0, 0), MVector3(0, 0, 1)), 1e6f, -1);
    // The mask -1 has every bit set, so layer 2 is included and both boxes are hit.
    ASSERT_EQ(all->GetLength(), 2);
    // The order of the hits is not checked, just that the two elements name different colliders.
    EXPECT_NE((*all)[0].m_Collider, (*all)[1].m_Collider);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_NE((*all)[i].m_Collider, nullptr);
}

TEST_F(PhysicsQueriesFromScripts, TriggerModesFollowTheSettingNeverOrAlwaysSeeTriggers)
{
    GameObject& zone = MakeBox("Zone", Vector3f(0, 0, 5));
    Get<BoxCollider>(zone).SetIsTrigger(true);
    // Read rather than set, so the first case holds whichever value the manager starts with.
    const bool setting = m_Manager->GetQueriesHitTriggers();
    struct Case
    {
        QueryTriggerInteraction m_Mode;
        bool m_Hits;
    };
    // The global setting decides in the first case alone; the other two modes override it. Each
    // case runs through four kinds of query, since each passes the mode on by its own path.
    for (const Case& c : {Case{QueryTriggerInteraction::UseGlobalSetting, setting},
                          Case{QueryTriggerInteraction::IgnoreTriggers, false},
                          Case{QueryTriggerInteraction::HitTriggers, true}})
    {
        const int mode = static_cast<int>(c.m_Mode);
        EXPECT_EQ(Physics::Raycast(MVector3(0, 0, 0), MVector3(0, 0, 1), 100.0f, -1, c.m_Mode), c.m_Hits) << mode;
        EXPECT_EQ(Physics::Linecast(MVector3(0, 0, 0), MVector3(0, 0, 10), -1, c.m_Mode), c.m_Hits) << mode;
        // The array form has no boolean result, so a hit shows as length 1 and a miss as length 0.
        EXPECT_EQ(Physics::RaycastAll(MVector3(0, 0, 0), MVector3(0, 0, 1), 100.0f, -1, c.m_Mode)->GetLength(),
                  c.m_Hits ? 1 : 0)
            << mode;
        ManagedHit hit{};
        EXPECT_EQ(Physics::SphereCast(MVector3(0, 0, 0), 0.5f, MVector3(0, 0, 1), hit, 100.0f, -1, c.m_Mode), c.m_Hits)
            << mode;
    }
}

TEST_F(PhysicsQueriesFromScripts, AHitWhoseColliderWasDestroyedHasNoBodyOrTransform)
{
    GameObject& crate = MakeBox("Crate", Vector3f(0, 0, 5));
    EngineString error;
    crate.AddComponentByName("Rigidbody", &error);
    ManagedHit hit{};
    ASSERT_TRUE(Physics::Raycast(Ray(MVector3(0, 0, 0), MVector3(0, 0, 1)), hit));
    // The record stores the collider, and body and transform are looked up through it at the time
    // of the call.
    EXPECT_EQ(hit.get_rigidbody(), Wrap<NuvraEngine::Rigidbody>(Get<Rigidbody>(crate)));
    EXPECT_EQ(hit.get_transform(), Wrap<NuvraEngine::Transform>(crate.GetTransform()));

    // Destroys the collider alone. The body and the transform still exist, so the nulls below come
    // from the lost collider and not from lost targets.
    DestroyObjectChecked(&Get<BoxCollider>(crate), true);
    EXPECT_EQ(hit.get_rigidbody(), nullptr);
    EXPECT_EQ(hit.get_transform(), nullptr);
}

TEST_F(PhysicsQueriesFromScripts, AColliderRaycastNamesThatVeryColliderAndADestroyedOneRaisesFirst)
{
    GameObject& box = MakeBox("Box", Vector3f(0, 0, 5));
    auto* collider = Wrap<NuvraEngine::Collider>(Get<BoxCollider>(box));
    ManagedHit hit{};
    // Asks this one collider instead of the scene, so the hit can name no other.
    ASSERT_TRUE(collider->Raycast(Ray(MVector3(0, 0, 0), MVector3(0, 0, 1)), hit, 100.0f));
    EXPECT_EQ(hit.m_Collider, collider);
    EXPECT_NEAR(hit.m_Distance, 4.0f, 1e-4f);

    DestroyObjectChecked(&Get<BoxCollider>(box), true);
    // The collider is null from the start here, so the distance of 42 is what shows that the
    // record was not written.
    ManagedHit untouched = StaleHit(nullptr);
    // The wrapper outlives its native collider, and the call on it has to raise before it starts
    // the query. CatchManaged turns the managed exception into a value the test can inspect.
    const ScriptingTests::RaisedException raised =
        ScriptingTests::CatchManaged([&] { collider->Raycast(Ray(MVector3(0, 0, 0), MVector3(0, 0, 1)), untouched, 100.0f); });
    EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
    EXPECT_EQ(raised.m_Message, "");
    EXPECT_EQ(untouched.m_Distance, 42.0f);
    // A setter and a getter stand for the other members: they raise too instead of ignoring the
    // call or returning a default.
    EXPECT_TRUE(ScriptingTests::CatchManaged([&] { collider->set_isTrigger(true); }).m_WasRaised);
    EXPECT_TRUE(ScriptingTests::CatchManaged([&] { collider->get_bounds(); }).m_WasRaised);
}

class PhysicsComponentsFromScripts : public PhysicsBindingsTest
{
};

TEST_F(PhysicsComponentsFromScripts, PropertiesReachTheNativeComponents)
{
    // Both components share one game object, which is what makes the body the collider's attached
    // body further down.
    GameObject& crate = Make("Crate", {"Rigidbody", "BoxCollider"});
    crate.GetTransform().SetPosition(Vector3f(1, 2, 3));
    auto* body = Wrap<NuvraEngine::Rigidbody>(Get<Rigidbody>(crate));
    auto* box = Wrap<NuvraEngine::BoxCollider>(Get<BoxCollider>(crate));
    body->set_useGravity(false);
    body->set_velocity(MVector3(1, 2, 3));
    // The velocity is read back before the body is made kinematic, so this check does not depend
    // on how a kinematic body treats velocities.
    EXPECT_EQ(body->get_velocity().y, 2.0f);
    body->set_isKinematic(true);
    EXPECT_TRUE(body->get_isKinematic());
    // Reading through the native component as well shows that the wrapper keeps no copy of its
    // own.
    EXPECT_TRUE(Get<Rigidbody>(crate).GetIsKinematic());
    body->set_drag(0.25f);
    EXPECT_EQ(Get<Rigidbody>(crate).GetDrag(), 0.25f);

    box->set_size(MVector3(2, 4, 6));
    box->set_center(MVector3(0, 1, 0));
    EXPECT_EQ(Get<BoxCollider>(crate).GetSize(), Vector3f(2, 4, 6));
    const NuvraEngine::Bounds bounds = box->get_bounds();
    // The bounds are in world space: position y = 2 plus centre offset 1 gives 3. The extent is
    // half the size, so z is 6 / 2 = 3. No step has run, so the bounds must follow the new
    // position, size and centre at once.
    EXPECT_NEAR(bounds.m_Center.y, 3.0f, 1e-4f);
    EXPECT_NEAR(bounds.m_Extent.z, 3.0f, 1e-4f);
    // The very wrapper obtained earlier is expected, not just one for the same body.
    EXPECT_EQ(box->get_attachedRigidbody(), body);
    box->set_isTrigger(true);
    EXPECT_TRUE(box->get_isTrigger());
    box->set_enabled(false);
    EXPECT_FALSE(Get<BoxCollider>(crate).GetEnabled());

    GameObject& ball = Make("Ball", {"SphereCollider"});
    auto* sphere = Wrap<NuvraEngine::SphereCollider>(Get<SphereCollider>(ball));
    sphere->set_radius(2.5f);
    EXPECT_EQ(sphere->get_radius(), 2.5f);
    // The ball has no Rigidbody, so its collider is static and reports null for the body.
    EXPECT_EQ(Wrap<NuvraEngine::Collider>(Get<SphereCollider>(ball))->get_attachedRigidbody(), nullptr);
}

TEST_F(PhysicsComponentsFromScripts, TheThreeArgumentExplosionUsesNoUpwardsModifierAndForceMode)
{
    // The bodies stand 100 units apart while each explosion reaches 10, so none is moved by
    // another's. Gravity is off, so the explosion is the one cause of velocity.
    auto makeBody = [&](const char* name, float x) -> Rigidbody& {
        GameObject& go = Make(name, {"Rigidbody", "SphereCollider"});
        go.GetTransform().SetPosition(Vector3f(x, 0, 0));
        Get<Rigidbody>(go).SetUseGravity(false);
        return Get<Rigidbody>(go);
    };
    Rigidbody& shortForm = makeBody("Short", 0.0f);
    Rigidbody& longForm = makeBody("Long", 100.0f);
    Rigidbody& lifted = makeBody("Lifted", 200.0f);
    // Each explosion is centred one unit to the left of its body: -1 for 0, 99 for 100 and 199 for
    // 200. The three cases therefore differ in the arguments alone, and the push points along +x.
    Wrap<NuvraEngine::Rigidbody>(shortForm)->AddExplosionForce(50.0f, MVector3(-1, 0, 0), 10.0f);
    Wrap<NuvraEngine::Rigidbody>(longForm)->AddExplosionForce(50.0f, MVector3(99, 0, 0), 10.0f, 0.0f,
                                                               NuvraEngine::ForceMode::Force);
    Wrap<NuvraEngine::Rigidbody>(lifted)->AddExplosionForce(50.0f, MVector3(199, 0, 0), 10.0f, 1.0f,
                                                             NuvraEngine::ForceMode::Impulse);
    // A force turns into velocity during a step, so the velocities can be compared only after
    // this.
    Step();
    const Vector3f a = shortForm.GetVelocity();
    const Vector3f b = longForm.GetVelocity();
    // Without this check the comparison below would also pass if neither explosion had any effect.
    EXPECT_GT(a.x, 0.0f);
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    // Another modifier or mode does change the result.
    EXPECT_NE(lifted.GetVelocity().x, a.x);
}

TEST_F(PhysicsComponentsFromScripts, EveryCallOnADestroyedComponentRaisesAnEmptyNullReference)
{
    GameObject& crate = Make("Crate", {"Rigidbody", "CapsuleCollider"});
    auto* body = Wrap<NuvraEngine::Rigidbody>(Get<Rigidbody>(crate));
    auto* capsule = Wrap<NuvraEngine::CapsuleCollider>(Get<CapsuleCollider>(crate));
    // The wrappers were taken before this, so they now refer to native objects that no longer
    // exist. The collider goes before the body it is attached to.
    DestroyObjectChecked(&Get<CapsuleCollider>(crate), true);
    DestroyObjectChecked(&Get<Rigidbody>(crate), true);
    // A mix of actions, setters and getters on both classes, since each binding has to check its
    // own object before using it.
    const std::function<void()> calls[] = {
        [&] { body->AddForce(MVector3(1, 0, 0)); },
        [&] { body->set_velocity(MVector3(1, 0, 0)); },
        [&] { body->MoveRotation(NuvraEngine::Quaternion(0, 0, 0, 1)); },
        [&] { body->IsSleeping(); },
        [&] { capsule->set_height(3.0f); },
        [&] { capsule->get_radius(); },
    };
    for (const auto& call : calls)
    {
        const ScriptingTests::RaisedException raised = ScriptingTests::CatchManaged(call);
        // The class name shows that it is a managed exception scripts can catch, and the empty
        // message that the binding adds no text of its own.
        EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
        EXPECT_EQ(raised.m_Message, "");
    }
}
} // namespace
} // namespace Nuvra::PhysicsBindingTests
