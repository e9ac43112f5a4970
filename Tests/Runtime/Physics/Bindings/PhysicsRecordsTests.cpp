// The records scripts receive with the physics messages: Collision, as each
// side of a pair sees it, and ControllerColliderHit; and the controller's
// moves from scripts.

#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Physics/Bindings/PhysicsBindings.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsStep.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Scripting/ScriptComponentModules.h"
#include "Runtime/Scripting/ScriptingClassLookup.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "Tests/Runtime/Physics/Bindings/PhysicsBindingsTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra::PhysicsBindingTests
{
namespace
{
using MVector3 = NuvraEngine::Vector3;

// Goes into the mask given to SetSupportedMessages, so that the object is sent the collision
// message its handler waits for.
constexpr uint32_t kCollisionEnterExitBit = 0x2;

// What a receiver read from its Collision, copied out at once.
struct Seen
{
    // Strings and numbers are copied while the handler runs, so the checks after the step do not
    // rely on the managed record or on objects still being alive.
    std::string m_Receiver;
    std::string m_OtherCollider; // the game object of m_Collider
    std::string m_GameObject;    // get_gameObject
    bool m_HasBody = false;
    MVector3 m_RelativeVelocity;
    MVector3 m_Alias;
    MVector3 m_Impulse;
    // Starts at ones, so that the zeros expected later must have come from the getter.
    MVector3 m_Zero{1, 1, 1};
    MVector3 m_FirstNormal;
    int32_t m_ContactCount = 0;
    // The two IDs come from the first contact and stay 0 when there is none.
    int32_t m_ThisID = 0;
    int32_t m_OtherID = 0;
    // Counted by walking the enumerator, to be compared with the array's length.
    int32_t m_Enumerated = 0;
    bool m_ModuleRecordMatches = false;
};

// Gives a readable marker instead of dereferencing null when the wrapper has no native object
// behind it.
std::string NameOf(NuvraEngine::GameObject* gameObject)
{
    auto* native = static_cast<GameObject*>(GetCachedNativePointer(gameObject));
    return native != nullptr ? native->GetName() : "<none>";
}

class CollisionRecords : public PhysicsBindingsTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since it makes the physics manager. The handler needs
        // no removal here because the base TearDown empties the slot.
        PhysicsBindingsTest::SetUp();
        OnCollisionEnterHandler() = [this](Object& receiver, const MessageData& data) {
            auto* collision = static_cast<NuvraEngine::Collision*>(GetScriptComponentModules().ConvertCollision(data));
            // ASSERT leaves just this lambda, so the test body goes on and notices the failure by
            // the missing entry in m_Seen.
            ASSERT_NE(collision, nullptr);
            Seen seen;
            seen.m_Receiver = static_cast<Component&>(receiver).GetGameObject().GetName();
            seen.m_OtherCollider = NameOf(collision->get_collider()->get_gameObject());
            seen.m_GameObject = NameOf(collision->get_gameObject());
            seen.m_HasBody = collision->get_rigidbody() != nullptr;
            seen.m_RelativeVelocity = collision->get_relativeVelocity();
            seen.m_Alias = collision->get_relativeVelocityAlias();
            seen.m_Impulse = collision->get_impulse();
            seen.m_Zero = collision->get_zeroVector();
            System::ArrayOf<NuvraEngine::ContactPoint>* contacts = collision->get_contacts();
            seen.m_ContactCount = contacts->GetLength();
            // A collision without contacts is legal for the handler, so the first element is read
            // only if there is one.
            if (seen.m_ContactCount > 0)
            {
                seen.m_FirstNormal = (*contacts)[0].m_Normal;
                seen.m_ThisID = (*contacts)[0].m_ThisColliderInstanceId;
                seen.m_OtherID = (*contacts)[0].m_OtherColliderInstanceId;
            }
            // GetEnumerator starts before the first contact, so the count equals the number of
            // successful MoveNext calls.
            NuvraEngine::Collision::Enumerator* each = collision->GetEnumerator();
            while (each->MoveNext())
                ++seen.m_Enumerated;
            // Other modules make the same record through the physics module.
            PhysicsModule module;
            // Builds a second object from the same native record. It has to be a different object
            // with equal contents, so a script that changes its record does not change another's.
            auto* viaModule = static_cast<NuvraEngine::Collision*>(
                module.CreateCollisionScriptObject(data.GetPointer<const CollisionRecord>()));
            seen.m_ModuleRecordMatches = viaModule != nullptr && viaModule != collision &&
                                         viaModule->get_collider() == collision->get_collider() &&
                                         viaModule->get_impulse().x == seen.m_Impulse.x;
            m_Seen.push_back(seen);
        };
    }

    // Steps until some collision enters; false when none did.
    bool StepUntilContact()
    {
        // At most 60 steps of 0.02 s, that is 1.2 s of simulated time, so a pair that never meets
        // fails the test instead of hanging it. The loop ends after the step in which the first
        // record arrives, and the tests expect both sides by then.
        for (int i = 0; i < 60 && m_Seen.empty(); ++i)
            Step();
        return !m_Seen.empty();
    }

    std::vector<Seen> m_Seen;
};

TEST_F(CollisionRecords, EachSideSeesTheOtherWithOppositeVelocityAndNormalsAndTheSameImpulse)
{
    // The balls start 2.4 apart and close in at 2 + 1 = 3 units per second, or 0.06 per step. They
    // would cover 3.6 units in 60 steps, so they meet well before the limit. The unequal speeds
    // keep the scene from being symmetric.
    auto makeBall = [&](const char* name, float x, float vx) -> GameObject& {
        GameObject& ball = Make(name, {"Rigidbody", "SphereCollider"});
        ball.GetTransform().SetPosition(Vector3f(x, 0, 0));
        Get<Rigidbody>(ball).SetUseGravity(false);
        Get<Rigidbody>(ball).SetVelocity(Vector3f(vx, 0, 0));
        SetSupportedMessages(ball, kCollisionEnterExitBit);
        return ball;
    };
    GameObject& left = makeBall("Left", -1.2f, 2.0f);
    GameObject& right = makeBall("Right", 1.2f, -1.0f);
    ASSERT_TRUE(StepUntilContact());
    // One record for each side of the pair, and no second one for the same contact.
    ASSERT_EQ(m_Seen.size(), 2u);
    // The order in which the two sides are told is not relied on, so the records are sorted by
    // receiver.
    const Seen& a = m_Seen[0].m_Receiver == "Left" ? m_Seen[0] : m_Seen[1];
    const Seen& b = m_Seen[0].m_Receiver == "Left" ? m_Seen[1] : m_Seen[0];
    EXPECT_EQ(a.m_Receiver, "Left");
    EXPECT_EQ(b.m_Receiver, "Right");
    EXPECT_EQ(a.m_OtherCollider, "Right");
    EXPECT_EQ(b.m_OtherCollider, "Left");
    EXPECT_TRUE(a.m_HasBody);
    // Zero equals its own negative, so the check for opposite signs would prove nothing without
    // this one. The same goes for the normal below.
    EXPECT_NE(a.m_RelativeVelocity.x, 0.0f);
    EXPECT_EQ(a.m_RelativeVelocity.x, -b.m_RelativeVelocity.x);
    ASSERT_GT(a.m_ContactCount, 0);
    EXPECT_EQ(a.m_ContactCount, b.m_ContactCount);
    EXPECT_NE(a.m_FirstNormal.x, 0.0f);
    EXPECT_EQ(a.m_FirstNormal.x, -b.m_FirstNormal.x);
    // Unlike velocity and normal, the impulse is not turned round for the second side, so both
    // read the same sign.
    EXPECT_EQ(a.m_Impulse.x, b.m_Impulse.x);
    EXPECT_EQ(a.m_Impulse.y, b.m_Impulse.y);
    // The receiver's own collider is "this", the other's "other".
    const int32_t leftID = Get<SphereCollider>(left).GetInstanceID();
    const int32_t rightID = Get<SphereCollider>(right).GetInstanceID();
    EXPECT_EQ(a.m_ThisID, leftID);
    EXPECT_EQ(a.m_OtherID, rightID);
    EXPECT_EQ(b.m_ThisID, rightID);
    EXPECT_EQ(b.m_OtherID, leftID);
    for (const Seen& seen : m_Seen)
    {
        // Both getters have to return the same vector; the loop checks this for both receivers.
        EXPECT_EQ(seen.m_Alias.x, seen.m_RelativeVelocity.x);
        EXPECT_EQ(seen.m_Zero.x, 0.0f);
        EXPECT_EQ(seen.m_Zero.y, 0.0f);
        EXPECT_EQ(seen.m_Zero.z, 0.0f);
        EXPECT_EQ(seen.m_Enumerated, seen.m_ContactCount);
        EXPECT_TRUE(seen.m_ModuleRecordMatches) << seen.m_Receiver;
    }
}

TEST_F(CollisionRecords, TheGameObjectIsTheBodysEvenForAChildColliderAndTheStaticCollidersOwnWithout)
{
    GameObject& ground = Make("Ground", {"BoxCollider"});
    Get<BoxCollider>(ground).SetSize(Vector3f(20, 1, 20));
    SetSupportedMessages(ground, kCollisionEnterExitBit);
    // The body has no collider of its own. Its shape comes from the child, so the body's object
    // and the collider's object differ.
    GameObject& crate = Make("Crate", {"Rigidbody"});
    crate.GetTransform().SetPosition(Vector3f(0, 1.2f, 0));
    GameObject& hull = Make("Hull", {"BoxCollider"}, &crate.GetTransform());
    // Sets the world position explicitly, so it does not matter how parenting treated the child's
    // old position.
    hull.GetTransform().SetPosition(Vector3f(0, 1.2f, 0));
    Get<Rigidbody>(crate).SetUseGravity(false);
    // At 5 units per second the crate moves 0.1 per step. Its centre would fall from 1.2 to the
    // ground's centre in 12 steps, so contact comes well within 60.
    Get<Rigidbody>(crate).SetVelocity(Vector3f(0, -5, 0));
    // The mask is set on the crate and not on the hull, because the message is expected at the
    // object with the body.
    SetSupportedMessages(crate, kCollisionEnterExitBit);

    ASSERT_TRUE(StepUntilContact());
    ASSERT_EQ(m_Seen.size(), 2u);
    for (const Seen& seen : m_Seen)
    {
        // For the ground the other collider is the hull, but the game object is the crate, the one
        // that owns the body.
        if (seen.m_Receiver == "Ground")
        {
            EXPECT_EQ(seen.m_OtherCollider, "Hull");
            EXPECT_EQ(seen.m_GameObject, "Crate");
            EXPECT_TRUE(seen.m_HasBody);
        }
        else
        {
            EXPECT_EQ(seen.m_Receiver, "Crate");
            EXPECT_EQ(seen.m_OtherCollider, "Ground");
            // The ground has no body, so collider and game object name the same object, and
            // get_rigidbody is null.
            EXPECT_EQ(seen.m_GameObject, "Ground");
            EXPECT_FALSE(seen.m_HasBody);
        }
    }
}

// The runtime's answers, except that the API image lacks the named classes.
class ClassesMissing final : public ScriptingLookupBackend
{
public:
    // Installs itself at once and keeps the backend it replaced, to which it passes all other
    // questions. The destructor puts that one back, so instances must end in the reverse order of
    // their creation.
    ClassesMissing(std::vector<std::string> missing) : m_Missing(std::move(missing))
    {
        m_Real = SetScriptingLookupBackend(this);
    }
    ~ClassesMissing() override { SetScriptingLookupBackend(m_Real); }
    ScriptingClassPtr FindClass(const char* assembly, const char* nameSpace, const char* name) override
    {
        // Compares the bare class name and ignores assembly and namespace, so a class of that name
        // is hidden wherever it is looked up.
        for (const std::string& missing : m_Missing)
            if (missing == name)
                return nullptr;
        return m_Real->FindClass(assembly, nameSpace, name);
    }
    ScriptingMethodPtr FindMethod(ScriptingClassPtr klass, const char* name, uint8_t& flag) override
    {
        return m_Real->FindMethod(klass, name, flag);
    }

private:
    std::vector<std::string> m_Missing;
    // Borrowed, not owned: it must live at least as long as this object.
    ScriptingLookupBackend* m_Real = nullptr;
};

// Regression: without the class there is nothing to allocate from; the
// handlers get null and the lookup's error comes once per cache build.
TEST_F(CollisionRecords, WithoutTheCollisionClassTheRecordIsNullAndTheErrorComesOncePerBuild)
{
    std::vector<bool> converted;
    // Replaces the fixture's handler, so m_Seen stays empty. That is why the test below steps in a
    // loop of its own on the converted list instead of calling StepUntilContact.
    OnCollisionEnterHandler() = [&](Object&, const MessageData& data) {
        converted.push_back(GetScriptComponentModules().ConvertCollision(data) != nullptr);
    };
    GameObject& ground = Make("Ground", {"BoxCollider"});
    Get<BoxCollider>(ground).SetSize(Vector3f(20, 1, 20));
    SetSupportedMessages(ground, kCollisionEnterExitBit);
    GameObject& crate = Make("Crate", {"Rigidbody", "BoxCollider"});
    crate.GetTransform().SetPosition(Vector3f(0, 1.2f, 0));
    Get<Rigidbody>(crate).SetUseGravity(false);
    Get<Rigidbody>(crate).SetVelocity(Vector3f(0, -5, 0));
    SetSupportedMessages(crate, kCollisionEnterExitBit);
    {
        LogCapture log;
        // Installed before the caches are rebuilt, since the classes are looked up during the
        // rebuild. The log capture starts earlier still, so it sees the error this causes.
        ClassesMissing missing({"Collision", "ControllerColliderHit"});
        ReleaseScriptingClassCaches();
        RebuildScriptingClassCaches();
        for (int i = 0; i < 60 && converted.empty(); ++i)
            Step();
        int errors = 0;
        for (const LogCapture::Entry& entry : log.Entries())
            errors += entry.m_Message.find("Unable to find type [NuvraEngine.dll]NuvraEngine.Collision") == 0 ? 1 : 0;
        // Two conversions failed but the error was logged once, so it comes from building the
        // cache and not from each conversion.
        EXPECT_EQ(errors, 1);
        // Drops the cache that lacks the classes while the replaced backend is still installed.
        // The rebuild after this block then asks the real one.
        ReleaseScriptingClassCaches();
    }
    RebuildScriptingClassCaches();
    // Both sides still got their message; just the managed record was null.
    ASSERT_EQ(converted.size(), 2u);
    EXPECT_FALSE(converted[0]);
    EXPECT_FALSE(converted[1]);
    // Shows that the rebuild found the class again, so later tests are not left with the reduced
    // cache.
    EXPECT_NE(GetPhysicsScriptingClasses().m_Collision, nullptr);
}

// A clock whose current step lasts 0.02 s.
class StepClock : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return 0.0; }
    double GetFrameTime() const override { return 0.0; }
    double GetActiveTime() const override { return 0.0; }
    int32_t GetFrameCount() const override { return 0; }
    // The two values have to agree, 1 / 0.02 = 50, because a displacement made with one is turned
    // back into a speed with the other.
    float GetDeltaTime() const override { return 0.02f; }
    float GetInverseDeltaTime() const override { return 50.0f; }
};

class ControllerFromScripts : public PhysicsBindingsTest
{
protected:
    void SetUp() override
    {
        PhysicsBindingsTest::SetUp();
        // The clock is a member of the fixture, so the earlier one is kept and put back before the
        // fixture goes away.
        m_PreviousClock = SetTimeManagerInterface(&m_Clock);
        GameObject& floor = Make("Floor", {"BoxCollider"});
        Get<BoxCollider>(floor).SetSize(Vector3f(40, 1, 40));
        // The floor is 1 high and centred at -0.5, so its top lies at y = 0.
        floor.GetTransform().SetPosition(Vector3f(0, -0.5f, 0));
        GameObject& walker = Make("Walker", {"CharacterController"});
        m_Native = &Get<CharacterController>(walker);
        m_Native->SetRadius(0.5f);
        m_Native->SetHeight(2.0f);
        // Half the height is 1, so a capsule centred on the transform at 1.2 ends about 0.2 above
        // the floor: not yet grounded, but within reach of a short move down.
        walker.GetTransform().SetPosition(Vector3f(0, 1.2f, 0));
        m_Controller = Wrap<NuvraEngine::CharacterController>(*m_Native);
    }
    void TearDown() override
    {
        // Restored before the base tears down the world, so nothing keeps a pointer to m_Clock.
        SetTimeManagerInterface(m_PreviousClock);
        PhysicsBindingsTest::TearDown();
    }
    float X() const { return m_Native->GetGameObject().GetTransform().GetPosition().x; }

    StepClock m_Clock;
    TimeManagerInterface* m_PreviousClock = nullptr;
    CharacterController* m_Native = nullptr;
    NuvraEngine::CharacterController* m_Controller = nullptr;
};

TEST_F(ControllerFromScripts, AnEngineMadeHitPushesNothingUntilAHandlerSetsIt)
{
    struct Observed
    {
        // Both flags start with the opposite of the value expected, so a getter that was never
        // called cannot pass.
        bool m_PushBefore = true;
        bool m_PushAfter = false;
        std::string m_Collider;
        bool m_IsOwnController = false;
        float m_MoveLength = 0.0f;
    };
    std::vector<Observed> observed;
    // Called to add the component whose class has the handler. The hit is expected to arrive
    // although the mask names no message.
    SetSupportedMessages(m_Native->GetGameObject(), 0);
    OnControllerColliderHitHandler() = [&](Object&, const MessageData& data) {
        // This message carries a finished managed object, unlike the collision message, whose
        // record the handler converts itself.
        auto* hit = static_cast<NuvraEngine::ControllerColliderHit*>(data.m_ScriptingObject);
        ASSERT_NE(hit, nullptr);
        Observed seen;
        seen.m_PushBefore = hit->get_push();
        hit->set_push(true);
        seen.m_PushAfter = hit->get_push();
        seen.m_Collider = NameOf(hit->get_gameObject());
        seen.m_IsOwnController = hit->get_controller() == m_Controller;
        seen.m_MoveLength = hit->get_moveLength();
        observed.push_back(seen);
    };
    // Asks for one unit down. The floor stops the move early, and the flags report contact from
    // below.
    EXPECT_EQ(m_Controller->Move(MVector3(0, -1, 0)), NuvraEngine::ControllerCollisionFlags::Below);
    ASSERT_FALSE(observed.empty());
    EXPECT_FALSE(observed[0].m_PushBefore);
    EXPECT_TRUE(observed[0].m_PushAfter);
    EXPECT_EQ(observed[0].m_Collider, "Floor");
    EXPECT_TRUE(observed[0].m_IsOwnController);
    // This is the length that was asked for, 1, and not the shorter way the controller got before
    // the floor stopped it.
    EXPECT_NEAR(observed[0].m_MoveLength, 1.0f, 1e-5f);
    EXPECT_EQ(m_Controller->get_radius(), 0.5f);
    EXPECT_EQ(m_Controller->get_height(), 2.0f);
}

TEST_F(ControllerFromScripts, SimpleMoveInTheAirKeepsTheLastGroundedHorizontalSpeed)
{
    // SimpleMove returns whether the controller is grounded, and each call lets it fall a little
    // further. The limit of 50 ends the loop if it never lands, which the check after it then
    // reports.
    for (int i = 0; i < 50 && !m_Controller->SimpleMove(MVector3(1, 0, 0)); ++i)
    {
    }
    ASSERT_TRUE(m_Native->IsGrounded());
    // The speed taken on the ground...
    m_Native->GetGameObject().GetTransform().SetPosition(Vector3f(0, 10, 0));
    // The controller still counts as grounded from the move before, so this call takes over the
    // speed of 2. It ends in the air at y = 10, so it returns false.
    EXPECT_FALSE(m_Controller->SimpleMove(MVector3(2, 0, 0)));
    // ...is kept in the air whatever is passed.
    const float before = X();
    // The passed speed of -9 has no effect in the air: the controller goes on along +x.
    EXPECT_FALSE(m_Controller->SimpleMove(MVector3(-9, 0, 0)));
    // The kept speed of 2 over a step of 0.02 s gives 0.04. Had the argument counted, the result
    // would be -0.18.
    EXPECT_NEAR(X() - before, 0.04f, 1e-4f);
    // The velocity is the way covered divided by the step's length, 0.04 * 50 = 2.
    EXPECT_NEAR(m_Controller->get_velocity().x, 2.0f, 1e-2f);
}
TEST_F(ControllerFromScripts, WithoutTheHitClassTheMessageCarriesNullAndTheNativeRecord)
{
    // Counts the messages, to show that a missing managed class does not stop them from being
    // sent.
    int calls = 0;
    SetSupportedMessages(m_Native->GetGameObject(), 0);
    OnControllerColliderHitHandler() = [&](Object&, const MessageData& data) {
        ++calls;
        EXPECT_EQ(data.m_ScriptingObject, nullptr);
        // The native record is passed beside the managed object, so a native handler can still
        // read the hit.
        EXPECT_NE(data.GetPointer<const ControllerColliderHit>(), nullptr);
    };
    {
        LogCapture log;
        ClassesMissing missing({"ControllerColliderHit"});
        ReleaseScriptingClassCaches();
        RebuildScriptingClassCaches();
        // Moves twice so that at least two hits need the missing class, while the error is allowed
        // once.
        m_Controller->Move(MVector3(0, -1, 0));
        m_Controller->Move(MVector3(0, -1, 0));
        int errors = 0;
        for (const LogCapture::Entry& entry : log.Entries())
            errors += entry.m_Message.find("Unable to find type [NuvraEngine.dll]NuvraEngine.ControllerColliderHit") == 0;
        EXPECT_EQ(errors, 1);
        // Released inside the block and rebuilt after it, so the new cache is filled by the real
        // backend.
        ReleaseScriptingClassCaches();
    }
    RebuildScriptingClassCaches();
    // A lower bound, since one move may report more than one hit.
    EXPECT_GE(calls, 2);
}
} // namespace
} // namespace Nuvra::PhysicsBindingTests
