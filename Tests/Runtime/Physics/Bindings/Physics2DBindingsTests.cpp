// The 2D physics from scripts: the queries of Physics2D over a real 2D
// world, the collider setters, and Collision2D as each side sees it.

#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Scripting/ScriptComponentModules.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Physics2D.h"
#include "Tests/Runtime/Physics/Bindings/PhysicsBindingsTestSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <string>

namespace Nuvra::PhysicsBindingTests
{
namespace
{
using NuvraEngine::Physics2D;
using MVector2 = NuvraEngine::Vector2;

// A clock that moves only when the test moves it. All three times read m_Time, and the fixed step
// of 0.02 matches both the inverse of 50 and the amount Step2D adds.
class Clock2D final : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return m_Time; }
    double GetFrameTime() const override { return m_Time; }
    double GetActiveTime() const override { return m_Time; }
    int32_t GetFrameCount() const override { return 0; }
    float GetFixedDeltaTime() const override { return 0.02f; }
    float GetInverseDeltaTime() const override { return 50.0f; }
    double m_Time = 0.0;
};

// Gives each test a 2D world, its settings and a hand-driven clock of its own. These are installed
// as globals, so TearDown has to take each one out again before the next test.
class Physics2DFromScripts : public PhysicsBindingsTest
{
protected:
    void SetUp() override
    {
        PhysicsBindingsTest::SetUp();
        // The previous clock is kept so that TearDown can put it back.
        m_PreviousClock = SetTimeManagerInterface(&m_Clock);
        m_World = new Physics2DManager();
        SetPhysics2DModule(m_World);
        Physics2DSettings::InitializeClass();
        m_Settings = static_cast<Physics2DSettings*>(
            ProduceObject(ClassIDs::Physics2DSettings, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Settings, nullptr);
        // The settings object is entered in the manager table before it is woken.
        SetManagerInTable(kPhysics2DSettingsIndex, m_Settings);
        m_Settings->AwakeAfterLoad(kAwakeDefault);
    }
    void TearDown() override
    {
        // Objects go first, while the world and the settings they were made under still exist.
        // Resolving the ID skips roots that the test has already destroyed.
        for (int32_t id : m_Roots)
            if (Object* root = ResolveInstanceId(id))
                DestroyObjectChecked(root, true);
        m_Roots.clear();
        // The table entry is cleared before the object is destroyed, so the table does not hold a
        // dangling pointer. The module pointer is cleared before the world is deleted for the same
        // reason.
        SetManagerInTable(kPhysics2DSettingsIndex, nullptr);
        DestroySingleObject(m_Settings);
        Physics2DSettings::CleanupClass();
        SetPhysics2DModule(nullptr);
        delete m_World;
        SetTimeManagerInterface(m_PreviousClock);
        PhysicsBindingsTest::TearDown();
    }
    GameObject& MakeBox(const char* name, const Vector2f& position, bool body = false)
    {
        // Both branches spell out the list type because a bare braced list cannot be an operand of
        // the conditional operator. Without a body the box has only its collider.
        GameObject& box = Make(name, body ? std::initializer_list<const char*>{"Rigidbody2D", "BoxCollider2D"}
                                          : std::initializer_list<const char*>{"BoxCollider2D"});
        box.GetTransform().SetPosition(Vector3f(position.x, position.y, 0));
        return box;
    }
    void Step2D()
    {
        // Time moves on before the update, so the world sees the new time in the step it runs.
        m_Clock.m_Time += 0.02;
        m_World->FixedUpdate();
    }

    Clock2D m_Clock;
    TimeManagerInterface* m_PreviousClock = nullptr;
    Physics2DManager* m_World = nullptr;
    Physics2DSettings* m_Settings = nullptr;
};

// Queries that return an array answer an empty one when nothing is hit, those that return a
// collider answer null, and a cast answers a hit that converts to false. With a box in place they
// all lead to the same wrapper object.
TEST_F(Physics2DFromScripts, QueriesAnswerWrappersAndNothingIsNeverNull)
{
    System::ArrayOf<NuvraEngine::Collider2D*>* none = Physics2D::OverlapPointAll(MVector2(0, 0), -1);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetLength(), 0);
    EXPECT_EQ(Physics2D::OverlapPoint(MVector2(0, 0), -1), nullptr);
    EXPECT_FALSE(NuvraEngine::RaycastHit2D::op_Implicit(Physics2D::Linecast(MVector2(-5, 0), MVector2(5, 0), -1)));

    GameObject& box = MakeBox("Box", Vector2f(0, 0));
    Step2D();
    BoxCollider2D& native = Get<BoxCollider2D>(box);
    // Shows that no wrapper exists yet, so the one found after the cast was made by reading the
    // hit.
    ASSERT_EQ(native.GetCachedScriptingObject(), nullptr);
    // The cast makes the wrapper the collider did not have yet.
    const NuvraEngine::RaycastHit2D hit = Physics2D::Linecast(MVector2(-5, 0), MVector2(5, 0), -1);
    ASSERT_TRUE(NuvraEngine::RaycastHit2D::op_Implicit(hit));
    EXPECT_EQ(GetCachedNativePointer(hit.get_collider()), &native);
    EXPECT_EQ(native.GetCachedScriptingObject(), hit.get_collider());
    // The box reaches from -0.5 to 0.5 on x and the line comes from the left, so it enters at
    // -0.5. The tolerance leaves room for the collision margin.
    EXPECT_NEAR(hit.m_Point.x, -0.5f, 0.02f);

    System::ArrayOf<NuvraEngine::Collider2D*>* all = Physics2D::OverlapPointAll(MVector2(0, 0), -1);
    ASSERT_EQ(all->GetLength(), 1);
    // Compares pointers: a second query returns the wrapper that already exists and does not make
    // another.
    EXPECT_EQ((*all)[0], hit.get_collider());
    EXPECT_EQ(Physics2D::OverlapPoint(MVector2(0, 0), -1), hit.get_collider());
    // From x = 2 a radius of 1.6 reaches back to 0.4, inside the box edge at 0.5. A radius of 1
    // stops at 1 and misses.
    EXPECT_EQ(Physics2D::OverlapCircle(MVector2(2, 0), 1.6f, -1), hit.get_collider());
    EXPECT_EQ(Physics2D::OverlapCircle(MVector2(2, 0), 1.0f, -1), nullptr);
    // The circle starts at -5 and touches the box when its centre is near -1, well within the
    // distance of 10.
    const NuvraEngine::RaycastHit2D swept = Physics2D::CircleCast(MVector2(-5, 0), 0.5f, MVector2(1, 0), 10.0f, -1);
    EXPECT_EQ(swept.get_collider(), hit.get_collider());

    // A hit whose collider has gone converts to false.
    DestroyObjectChecked(&native, true);
    EXPECT_FALSE(NuvraEngine::RaycastHit2D::op_Implicit(hit));
}

// Values set through the managed collider are read back from the native one. Once the native
// collider is destroyed the wrapper remains, and each setter raises instead of writing.
TEST_F(Physics2DFromScripts, TheSettersReachTheColliderAndRaiseOnADestroyedOne)
{
    GameObject& box = MakeBox("Box", Vector2f(0, 0));
    auto* managed = Wrap<NuvraEngine::BoxCollider2D>(Get<BoxCollider2D>(box));
    managed->set_isTrigger(true);
    managed->set_offset(MVector2(0.5f, 0.25f));
    managed->set_size(MVector2(2, 3));
    EXPECT_TRUE(Get<BoxCollider2D>(box).GetIsTrigger());
    EXPECT_EQ(Get<BoxCollider2D>(box).GetOffset(), Vector2f(0.5f, 0.25f));
    EXPECT_EQ(Get<BoxCollider2D>(box).GetSize(), Vector2f(2, 3));

    DestroyObjectChecked(&Get<BoxCollider2D>(box), true);
    // One function per setter, so each raises on its own and the first exception does not hide the
    // others.
    const std::function<void()> setters[] = {
        [&] { managed->set_isTrigger(false); },
        [&] { managed->set_offset(MVector2(1, 1)); },
        [&] { managed->set_size(MVector2(1, 1)); },
    };
    for (const auto& set : setters)
    {
        const ScriptingTests::RaisedException raised = ScriptingTests::CatchManaged(set);
        EXPECT_EQ(raised.m_ClassName, "NullReferenceException");
        EXPECT_EQ(raised.m_Message, "");
    }
}

// One contact is reported to both objects. Each report must name the other object, and velocity
// and normal must be turned round between the two.
TEST_F(Physics2DFromScripts, EachSideOfACollisionSeesTheOtherWithOppositeVelocityAndNormal)
{
    struct Seen
    {
        std::string m_Receiver;
        std::string m_Other;
        std::string m_GameObject;
        bool m_HasBody = false;
        bool m_Enabled = false;
        MVector2 m_RelativeVelocity;
        MVector2 m_Normal;
        int32_t m_Contacts = 0;
        bool m_ContactNamesOther = false;
    };
    // Results are copied into plain values inside the handler, so the checks after the loop do not
    // need the collision object any more.
    std::vector<Seen> seen;
    OnCollisionEnter2DHandler() = [&](Object& receiver, const MessageData& data) {
        auto* collision = static_cast<NuvraEngine::Collision2D*>(GetScriptComponentModules().ConvertCollision2D(data));
        ASSERT_NE(collision, nullptr);
        Seen s;
        s.m_Receiver = static_cast<Component&>(receiver).GetGameObject().GetName();
        // Goes from the managed wrapper back to the native collider, whose game object gives the
        // name to compare.
        auto* other = static_cast<Collider2D*>(GetCachedNativePointer(collision->get_collider()));
        s.m_Other = other != nullptr ? other->GetGameObject().GetName() : "<none>";
        auto* gameObject = static_cast<GameObject*>(GetCachedNativePointer(collision->get_gameObject()));
        s.m_GameObject = gameObject != nullptr ? gameObject->GetName() : "<none>";
        s.m_HasBody = collision->get_rigidbody() != nullptr;
        s.m_Enabled = collision->get_enabled();
        s.m_RelativeVelocity = collision->get_relativeVelocity();
        s.m_Contacts = collision->get_contacts()->GetLength();
        // With no contacts the normal stays at its initial value and m_ContactNamesOther stays
        // false, so the checks at the end fail and do not read past an empty array.
        if (s.m_Contacts > 0)
        {
            s.m_Normal = (*collision->get_contacts())[0].m_Normal;
            s.m_ContactNamesOther = (*collision->get_contacts())[0].m_Collider == collision->get_collider();
        }
        seen.push_back(s);
    };
    GameObject& ground = MakeBox("Ground", Vector2f(0, 0));
    SetSupportedMessages(ground, 0);
    // The crate's lower edge is at 0.7 and the ground's upper edge at 0.5. At speed 5 a step
    // covers 5 * 0.02 = 0.1, so the gap of 0.2 closes after about two steps.
    GameObject& crate = MakeBox("Crate", Vector2f(0, 1.2f), true);
    SetSupportedMessages(crate, 0);
    // Without gravity the velocity set below is the only thing that moves the crate.
    Get<Rigidbody2D>(crate).SetGravityScale(0.0f);
    Step2D();
    Get<Rigidbody2D>(crate).GetBody()->SetLinearVelocity(b2Vec2(0, -5));
    // Stops as soon as both sides have reported. The limit of 30 steps ends the loop when a report
    // does not come, and the size check then fails.
    for (int i = 0; i < 30 && seen.size() < 2; ++i)
        Step2D();
    ASSERT_EQ(seen.size(), 2u);
    // The order in which the two sides are told is not assumed: a is the report that the ground
    // received and b the crate's.
    const Seen& a = seen[0].m_Receiver == "Ground" ? seen[0] : seen[1];
    const Seen& b = seen[0].m_Receiver == "Ground" ? seen[1] : seen[0];
    EXPECT_EQ(a.m_Other, "Crate");
    EXPECT_EQ(a.m_GameObject, "Crate");
    EXPECT_TRUE(a.m_HasBody);
    EXPECT_EQ(b.m_Other, "Ground");
    EXPECT_EQ(b.m_GameObject, "Ground");
    // The crate sees the ground, which was made without a Rigidbody2D.
    EXPECT_FALSE(b.m_HasBody);
    // Checked first because two zero velocities would pass the opposite-sign test below. The
    // normal is guarded in the same way.
    EXPECT_NE(a.m_RelativeVelocity.y, 0.0f);
    EXPECT_EQ(a.m_RelativeVelocity.y, -b.m_RelativeVelocity.y);
    ASSERT_GT(a.m_Contacts, 0);
    EXPECT_NE(a.m_Normal.y, 0.0f);
    EXPECT_EQ(a.m_Normal.y, -b.m_Normal.y);
    EXPECT_TRUE(a.m_Enabled && b.m_Enabled);
    EXPECT_TRUE(a.m_ContactNamesOther && b.m_ContactNamesOther);
}
} // namespace
} // namespace Nuvra::PhysicsBindingTests
