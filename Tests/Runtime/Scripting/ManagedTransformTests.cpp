// Transforms from scripts: the hierarchy calls, LookAt, the derived
// Translate and Rotate forms with their handling of Space values, the child
// enumerator, and the rectangle transform's parent warning and
// driven-properties callback.

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/TransformPositions.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nuvra::ScriptingTests
{
namespace
{
using ManagedGameObject = NuvraEngine::GameObject;
using ManagedTransform = NuvraEngine::Transform;
using NuvraEngine::Quaternion;
using NuvraEngine::Space;
using NuvraEngine::Vector3;
using Vorpex::NewString;

// Records the rectangle transforms whose driven properties are re-applied.
class DrivenListener : public System::Object
{
    VORPEX_CLASS(DrivenListener, System::Object)
    static void OnReapply(NuvraEngine::RectTransform* driven)
    {
        Record("reapply " + std::string(Vorpex::StringToUtf8(driven->get_name()).c_str()));
    }
};
VORPEX_BEGIN_CLASS(DrivenListener, "Tests", "DrivenListener", kTestImage, kTypeAttributePublic)
    VORPEX_METHOD(OnReapply)
VORPEX_END_CLASS()

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Exact comparison of each component, for results that must come out of the same arithmetic. q and
// -q, though the same rotation, count as different here.
void ExpectSame(Quaternion a, Quaternion b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(a.w, b.w);
}

class TransformApiTest : public ScriptFrameTest
{
protected:
    void TearDown() override
    {
        for (int32_t id : m_Made)
        {
            // An object the test destroyed itself, or one that went with its parent earlier in
            // this loop, no longer resolves; the cast then gives null and the id is skipped.
            if (auto* gameObject = dynamic_cast<GameObject*>(FindInObjectIDMap(id)))
                DestroyGameObjectHierarchy(*gameObject);
        }
        ScriptFrameTest::TearDown();
    }

    ManagedTransform* Make(const char* name)
    {
        ManagedGameObject* made = ManagedGameObject::New(NewString(name));
        m_Made.push_back(made->GetInstanceID());
        return made->get_transform();
    }
    static std::string NameOf(NuvraEngine::Object* object) { return Vorpex::StringToUtf8(object->get_name()).c_str(); }

    // Ids rather than pointers: a pointer to an object destroyed during the test would dangle,
    // while an id can be looked up again.
    std::vector<int32_t> m_Made;
};

TEST_F(TransformApiTest, HierarchyCallsAndChildBounds)
{
    ManagedTransform* root = Make("Root");
    ManagedTransform* child = Make("Child");
    root->set_position(Vector3(1, 2, 3));
    child->set_position(Vector3(5, 0, 0));
    // Reparenting keeps the world position and recomputes the local one: (5, 0, 0) minus the
    // root's (1, 2, 3) is (4, -2, -3).
    child->set_parent(root);
    EXPECT_EQ(child->get_parent(), root);
    EXPECT_EQ(child->get_root(), root);
    EXPECT_EQ(root->get_childCount(), 1);
    EXPECT_EQ(root->GetChild(0), child);
    ExpectNear(child->get_localPosition(), Vector3(4, -2, -3));

    // The child count is the first index out of bounds: with one child, 0 is valid and 1 raises.
    const RaisedException raised = CatchManaged([&] { root->GetChild(root->get_childCount()); });
    EXPECT_EQ(raised.m_ClassName, "NuvraException");
    EXPECT_EQ(raised.m_Message, "Transform child out of bounds");

    // Back to the root: the world position stays.
    child->set_parent(nullptr);
    EXPECT_EQ(child->get_parent(), nullptr);
    ExpectNear(child->get_position(), Vector3(5, 0, 0));
    ExpectNear(child->get_forward(), Vector3(0, 0, 1), 0.0f);
}

TEST_F(TransformApiTest, LookAtItsOwnPositionChangesNothingAndAlongUpFacesTheDirection)
{
    ManagedTransform* looker = Make("Looker");
    looker->set_rotation(Quaternion::Euler(10, 20, 30));
    const Quaternion before = looker->get_rotation();
    // The direction to its own position is the zero vector, which names no facing, so the rotation
    // must survive component for component.
    looker->LookAt(looker->get_position());
    ExpectSame(looker->get_rotation(), before);

    // The looker is still at the origin, so the direction is straight up and parallel to the up
    // hint. The cross product of the two is zero and fixes no right axis, yet forward must still
    // reach the target direction.
    looker->LookAt(Vector3(0, 5, 0), Vector3(0, 1, 0));
    ExpectNear(looker->get_forward(), Vector3(0, 1, 0));

    // A dead target is ignored.
    ManagedTransform* target = Make("Target");
    // The managed pointer stays non-null after this, so LookAt has to notice the dead target
    // itself.
    NuvraEngine::Object::DestroyImmediate(target->get_gameObject());
    const Quaternion facing = looker->get_rotation();
    looker->LookAt(target);
    ExpectSame(looker->get_rotation(), facing);
}

TEST_F(TransformApiTest, TranslateAndRotateTreatSpaceValuesAsymmetrically)
{
    ManagedTransform* mover = Make("Mover");
    mover->set_rotation(Quaternion::Euler(0, 90, 0));
    mover->Translate(Vector3(1, 0, 0), Space::World);
    EXPECT_EQ(mover->get_position(), Vector3(1, 0, 0));
    mover->Translate(Vector3(1, 0, 0), Space::Self);
    // A turn of 90 degrees about y carries +x to -z, so one unit along the mover's own x adds (0,
    // 0, -1) to (1, 0, 0).
    ExpectNear(mover->get_position(), Vector3(1, 0, -1));
    // Any value other than World translates in self space.
    mover->Translate(Vector3(1, 0, 0), static_cast<Space>(2));
    ExpectNear(mover->get_position(), Vector3(1, 0, -2));

    // ... but rotates in world space.
    ManagedTransform* twoSpace = Make("Two");
    ManagedTransform* world = Make("World");
    ManagedTransform* self = Make("Self");
    // The tilt about x separates the transform's own y axis from the world's; starting unrotated,
    // Self and World would give the same result and the test could not tell them apart.
    for (ManagedTransform* t : {twoSpace, world, self})
        t->set_rotation(Quaternion::Euler(30, 0, 0));
    twoSpace->Rotate(Vector3(0, 45, 0), static_cast<Space>(2));
    world->Rotate(Vector3(0, 45, 0), Space::World);
    self->Rotate(Vector3(0, 45, 0), Space::Self);
    ExpectSame(twoSpace->get_rotation(), world->get_rotation());
    // Turning about the own or the world y axis multiplies the two rotations in opposite order.
    // Only z changes sign between the products, about 0.099 either way (sin 15 times sin 22.5), so
    // the sum is near 0.2, well over the limit.
    EXPECT_GT(std::fabs(self->get_rotation().x - world->get_rotation().x) +
                  std::fabs(self->get_rotation().z - world->get_rotation().z),
              1e-3f);
}

TEST_F(TransformApiTest, RotatingAboutAnAxisInSelfSpaceIsARotationAboutTheWorldAxis)
{
    ManagedTransform* viaRotate = Make("A");
    ManagedTransform* viaInternal = Make("B");
    for (ManagedTransform* t : {viaRotate, viaInternal})
        t->set_rotation(Quaternion::Euler(20, 40, 60));
    const Vector3 axis(0, 0, 1);
    viaRotate->Rotate(axis, 90.0f, Space::Self);
    // 90 degrees as the float the conversion gives: 1.5707963 to the seventh
    // decimal, one step above the float nearest that decimal.
    viaInternal->RotateAroundInternal(viaInternal->TransformDirection(axis), 1.57079637f);
    // Exact equality also pins the conversion of 90 degrees to radians: a float one step off could
    // change the components.
    ExpectSame(viaRotate->get_rotation(), viaInternal->get_rotation());
}

TEST_F(TransformApiTest, TheEnumeratorReadsChildrenAsItGoes)
{
    ManagedTransform* parent = Make("Parent");
    for (const char* name : {"A", "B", "C"})
        Make(name)->set_parent(parent);
    std::vector<std::string> seen;
    ManagedTransform::Enumerator* children = parent->GetEnumerator();
    while (children->MoveNext())
        seen.push_back(NameOf(static_cast<ManagedTransform*>(children->get_Current())));
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));

    // A child added on the way lengthens the walk; one removed shortens it.
    seen.clear();
    children = parent->GetEnumerator();
    // Steps onto A without recording it. D joins while the walk stands there, so the loop below
    // sees B, C and D.
    ASSERT_TRUE(children->MoveNext());
    Make("D")->set_parent(parent);
    while (children->MoveNext())
        seen.push_back(NameOf(static_cast<ManagedTransform*>(children->get_Current())));
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "C", "D"}));
    // Reset returns to the position before the first child, so the next MoveNext stands on A
    // again, now with four children present.
    children->Reset();
    ASSERT_TRUE(children->MoveNext());
    // Highest index first: with C taken out before D, the parent would have three children and
    // GetChild(3) would raise.
    parent->GetChild(3)->set_parent(nullptr);
    parent->GetChild(2)->set_parent(nullptr);
    int remaining = 0;
    while (children->MoveNext())
        ++remaining;
    // A and B are left and the walk already stands on A, which leaves one step.
    EXPECT_EQ(remaining, 1);
}

TEST_F(TransformApiTest, ARectTransformWarnsWhenReparentedAsATransformAndRunsDrivenCallbacks)
{
    GameObject* panel = CreateGameObject("Panel", "RectTransform", nullptr);
    m_Made.push_back(panel->GetInstanceID());
    auto* rect = static_cast<ManagedTransform*>(GetOrCreateScriptingWrapper(panel->QueryTransform()));
    // The wrapper is held as a plain transform but must carry the rectangle class, since the
    // reparenting below goes through the base type's setter.
    ASSERT_EQ(ScriptingObjectClass(rect), NuvraEngine::RectTransform::VorpexClass());
    ManagedTransform* parent = Make("Canvas");

    LogCapture log;
    rect->set_parent(parent);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_LogType, kLogTypeWarning);
    EXPECT_EQ(rect->get_parent(), parent);

    // The engine's re-application reaches the managed subscribers.
    auto* callback = static_cast<NuvraEngine::RectTransform::ReapplyDrivenProperties*>(Vorpex::NewDelegate(
        NuvraEngine::RectTransform::ReapplyDrivenProperties::VorpexClass(), nullptr,
        ScriptingClassFindMethod(DrivenListener::VorpexClass(), "OnReapply", 1)));
    NuvraEngine::RectTransform::add_reapplyDrivenProperties(callback);
    static_cast<RectTransform*>(panel->QueryTransform())->SendReapplyDrivenProperties();
    // The event is static and would keep the callback beyond this test. The second send checks
    // that removal took effect.
    NuvraEngine::RectTransform::remove_reapplyDrivenProperties(callback);
    static_cast<RectTransform*>(panel->QueryTransform())->SendReapplyDrivenProperties();
    EXPECT_EQ(Events(), (std::vector<std::string>{"setup reapply Panel"}));
}

// The position read answers a parented transform's world position (not its
// local one), and the bulk read answers exactly what each single read does,
// stopping with NullReferenceException at a null or destroyed entry after
// writing the entries before it.
TEST_F(TransformApiTest, PositionReadsWalkTheParentsAndStopAtANullOrDestroyedEntry)
{
    ManagedTransform* root = Make("Root");
    ManagedTransform* child = Make("Child");
    ManagedTransform* grandchild = Make("Grandchild");
    root->set_position(Vector3(1, 2, 3));
    root->set_rotation(Quaternion::Euler(0, 90, 0));
    // The child is unrotated in the world and keeps that when parented, so its local rotation
    // undoes the root's turn.
    child->set_parent(root);
    child->set_localPosition(Vector3(5, 0, 0));
    grandchild->set_parent(child);
    grandchild->set_localPosition(Vector3(0, 1, 2));
    // The root's turn carries (5, 0, 0) to (0, 0, -5), and adding (1, 2, 3) gives (1, 2, -2).
    ExpectNear(child->get_position(), Vector3(1, 2, -2));
    // The child's world rotation is still the identity, so the grandchild's offset (0, 1, 2) is
    // added unturned: (1, 2, -2) becomes (1, 3, 0).
    ExpectNear(grandchild->get_position(), Vector3(1, 3, 0));

    ManagedTransform* all[] = {root, child, grandchild};
    Vector3 read[3];
    NuvraEngine::ReadWorldPositions(all, 3, read);
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(read[index], all[index]->get_position()) << index;

    ManagedTransform* destroyed = Make("Destroyed");
    NuvraEngine::Object::DestroyImmediate(destroyed->get_gameObject());
    EXPECT_EQ(CatchManaged([&] { destroyed->get_position(); }).m_ClassName, "NullReferenceException");

    // A value none of these transforms holds, so a write to the entry past the bad one would show.
    const Vector3 untouched(-7, -7, -7);
    for (ManagedTransform* bad : {static_cast<ManagedTransform*>(nullptr), destroyed})
    {
        ManagedTransform* withBad[] = {child, bad, root};
        Vector3 out[] = {untouched, untouched, untouched};
        const RaisedException raised = CatchManaged([&] { NuvraEngine::ReadWorldPositions(withBad, 3, out); });
        EXPECT_EQ(raised.m_ClassName, "NullReferenceException") << (bad == nullptr ? "null" : "destroyed");
        EXPECT_EQ(out[0], child->get_position());
        EXPECT_EQ(out[2], untouched);
    }

    EXPECT_EQ(CatchManaged([&] { NuvraEngine::ReadWorldPositions(all, -1, read); }).m_ClassName, "ArgumentException");
    EXPECT_EQ(CatchManaged([&] { NuvraEngine::ReadWorldPositions(all, 2, nullptr); }).m_ClassName,
              "NullReferenceException");
    // With a count of zero neither array is touched, so null for both is accepted.
    EXPECT_FALSE(CatchManaged([] { NuvraEngine::ReadWorldPositions(nullptr, 0, nullptr); }).m_WasRaised);
}
} // namespace
} // namespace Nuvra::ScriptingTests
