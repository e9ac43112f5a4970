// 2D contact messages: enter, stay and exit per collider pair after the
// step, across rebuilds, and when callbacks change colliders.

#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Runtime/Physics2D/Physics2DTestFixture.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

namespace Nuvra::Testing
{
namespace
{
// Matches on the game object's name and keeps arrival order and duplicates, so the names used
// within a test must differ.
std::vector<std::string> Messages(const std::string& receiver)
{
    std::vector<std::string> messages;
    for (const Physics2DTest::Received& received : Physics2DTest::ReceivedMessages())
        if (received.m_Receiver == receiver)
            messages.push_back(received.m_Message);
    return messages;
}

// Exact match on both names. The list runs from the start of the test unless the test clears it,
// so a count covers earlier steps too.
int Count(const std::string& receiver, const std::string& message)
{
    int count = 0;
    for (const std::string& m : Messages(receiver))
        count += m == message ? 1 : 0;
    return count;
}

class ContactTest : public Physics2DTest
{
protected:
    // A box resting on a static floor, both recording their messages.
    void MakeRestingBox(float boxY = 0.99f)
    {
        // The floor is 1 high around y = 0, so its top is at 0.5; a box 1 high centred at 0.99 has
        // its bottom at 0.49. That overlap of 0.01 makes the pair touch in the first step instead
        // of after a fall.
        m_Floor = &Make("Floor", {"BoxCollider2D"}, Vector3f(0, 0, 0));
        Get<BoxCollider2D>(*m_Floor).SetSize(Vector2f(10.0f, 1.0f));
        m_Box = &Make("Box", {"BoxCollider2D", "Rigidbody2D"}, Vector3f(0, boxY, 0));
        Record(*m_Floor);
        Record(*m_Box);
    }
    GameObject* m_Floor = nullptr;
    GameObject* m_Box = nullptr;
};

// Steps the world directly, not through the manager, so that begin and end both wait in the
// listener for a single dispatch. Neither may cancel the other, and no stay may appear between
// them.
TEST_F(ContactTest, TouchAndSeparateBetweenDispatchesGiveEnterThenExit)
{
    Get<BoxCollider2D>(Make("Sensor", {"BoxCollider2D"})).SetIsTrigger(true);
    GameObject& box = Make("Box", {"BoxCollider2D", "Rigidbody2D"}, Vector3f(0.5f, 0, 0));
    Record(box);
    b2Body& body = *Get<Rigidbody2D>(box).GetBody();
    // Two world steps with no dispatch between them: begin in the first, end in the second.
    GetPhysics2DWorld()->Step(0.02f, 8, 3);
    // Moving the body does not end the contact by itself; the next world step finds that the
    // shapes have parted.
    body.SetTransform(b2Vec2(20, 0), 0.0f);
    GetPhysics2DWorld()->Step(0.02f, 8, 3);
    GetCollisionListener2D()->DispatchContacts();
    EXPECT_EQ(Messages("Box"), (std::vector<std::string>{"OnTriggerEnter2D", "OnTriggerExit2D"}));
    EXPECT_EQ(ReceivedMessages()[0].m_Other, "Sensor");
    // An ended pair leaves no record behind once its exit has been sent.
    EXPECT_EQ(GetCollisionListener2D()->GetRecordCount(), 0u);
}

// Box2D by itself makes no contacts between two bodies when neither is dynamic, so this pins down
// that a kinematic sensor still reports static and kinematic colliders.
TEST_F(ContactTest, AKinematicSensorSeesStaticAndKinematicColliders)
{
    GameObject& sensor = Make("Sensor", {"BoxCollider2D", "Rigidbody2D"});
    Get<BoxCollider2D>(sensor).SetIsTrigger(true);
    Get<Rigidbody2D>(sensor).SetIsKinematic(true);
    Record(sensor);
    Make("Static", {"BoxCollider2D"}, Vector3f(0.5f, 0, 0));
    GameObject& moving = Make("Kinematic", {"BoxCollider2D", "Rigidbody2D"}, Vector3f(-0.5f, 0, 0));
    Get<Rigidbody2D>(moving).SetIsKinematic(true);
    // Two kinematic boxes without a sensor never touch.
    GameObject& other = Make("OtherKinematic", {"BoxCollider2D", "Rigidbody2D"}, Vector3f(-1.2f, 0, 0));
    // This box spans x from -1.7 to -0.7. It overlaps "Kinematic" (-1 to 0) but stays 0.2 clear of
    // the sensor (-0.5 to 0.5), so it cannot add a third enter below.
    Get<Rigidbody2D>(other).SetIsKinematic(true);
    Record(other);
    Step();
    EXPECT_EQ(Count("Sensor", "OnTriggerEnter2D"), 2);
    EXPECT_EQ(Count("OtherKinematic", "OnCollisionEnter2D"), 0);
}

// Records are kept per pair of colliders, not per pair of fixtures. Fixture contacts are only
// counted inside the record, and messages follow the first and the last of them.
TEST_F(ContactTest, TwoFixturesOfOneColliderMakeOnePair)
{
    MakeRestingBox();
    BoxCollider2D& collider = Get<BoxCollider2D>(*m_Box);
    // A second fixture for the same collider, as a collider with a shape list makes.
    b2PolygonShape shape;
    // The same half size and height as the box's own fixture, shifted 0.2 sideways, so both
    // bottoms meet the floor together.
    shape.SetAsBox(0.5f, 0.5f, b2Vec2(0.2f, 0.0f), 0.0f);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f;
    // The shared collider pointer is what makes both fixtures count towards one pair.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    b2Body& body = *Get<Rigidbody2D>(*m_Box).GetBody();
    b2Fixture* second = body.CreateFixture(&def);
    Step(3);
    const ContactRecord2D* record = GetCollisionListener2D()->FindRecord(collider, Get<BoxCollider2D>(*m_Floor));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_FixtureContacts, 2);
    EXPECT_EQ(Count("Box", "OnCollisionEnter2D"), 1);

    // The pair ends only when its last fixture contact does.
    body.DestroyFixture(second);
    // The count falls from 2 to 1 here, so the pair is still touching and must stay silent about
    // an exit.
    Step();
    EXPECT_EQ(Count("Box", "OnCollisionExit2D"), 0);
    // At y = 10 the box is far above the floor's top at 0.5, which ends the remaining fixture
    // contact.
    body.SetTransform(b2Vec2(0, 10), 0.0f);
    Step();
    EXPECT_EQ(Count("Box", "OnCollisionEnter2D"), 1);
    EXPECT_EQ(Count("Box", "OnCollisionExit2D"), 1);
    EXPECT_EQ(Count("Floor", "OnCollisionExit2D"), 1);
}

// Sleep silences a pair without ending it: no stay and no exit is sent, yet the record remains.
TEST_F(ContactTest, StayMessagesStopWhenTheBodiesSleep)
{
    MakeRestingBox();
    Step(5);
    EXPECT_EQ(Count("Box", "OnCollisionEnter2D"), 1);
    // The first of the five steps gives the enter, which leaves four for stays; the bound asks for
    // three of them.
    EXPECT_GE(Count("Box", "OnCollisionStay2D"), 3);
    // Box2D puts a resting body to sleep after half a second.
    Step(100);
    ASSERT_FALSE(Get<Rigidbody2D>(*m_Box).GetBody()->IsAwake());
    // Drops the enter and the stays from before the sleep, so that whatever arrives next comes
    // from a sleeping pair.
    ReceivedMessages().clear();
    Step(10);
    EXPECT_TRUE(ReceivedMessages().empty());
    EXPECT_NE(GetCollisionListener2D()->FindRecord(Get<BoxCollider2D>(*m_Box), Get<BoxCollider2D>(*m_Floor)), nullptr);
}

// Changing the offset replaces the floor's fixture while the box rests on it. Neither receiver may
// notice: each step gives one stay to each side, with no exit and second enter in between.
TEST_F(ContactTest, ARebuildDuringContactContinuesWithStay)
{
    MakeRestingBox();
    Step(3);
    ReceivedMessages().clear();
    // The floor is 10 wide, so a shift of 0.1 keeps it well under the box.
    Get<BoxCollider2D>(*m_Floor).SetOffset(Vector2f(0.1f, 0.0f));
    Step(2);
    EXPECT_EQ(Count("Box", "OnCollisionEnter2D"), 0);
    EXPECT_EQ(Count("Box", "OnCollisionExit2D"), 0);
    EXPECT_EQ(Count("Box", "OnCollisionStay2D"), 2);
    EXPECT_EQ(Count("Floor", "OnCollisionStay2D"), 2);
}

// Unlike a separation, disabling a collider drops the record silently, for the disabled side and
// for the other one.
TEST_F(ContactTest, DisablingAColliderDuringContactSendsNoExit)
{
    MakeRestingBox();
    Step(3);
    Get<BoxCollider2D>(*m_Floor).SetEnabled(false);
    Step(2);
    EXPECT_EQ(Count("Box", "OnCollisionExit2D"), 0);
    EXPECT_EQ(Count("Floor", "OnCollisionExit2D"), 0);
    EXPECT_EQ(GetCollisionListener2D()->GetRecordCount(), 0u);
}

// Runs the same scene with the setting off and on. Off, both sides get the enter although the
// first callback disabled a collider; on, delivery ends after the first.
TEST_F(ContactTest, AChangeInsideACallbackStopsTheRecordWhenAsked)
{
    for (bool stops : {false, true})
    {
        SCOPED_TRACE(stops);
        Settings().SetChangeStopsCallbacks(stops);
        ReceivedMessages().clear();
        MakeRestingBox();
        BoxCollider2D* boxCollider = &Get<BoxCollider2D>(*m_Box);
        BoxCollider2D* floorCollider = &Get<BoxCollider2D>(*m_Floor);
        // The first receiver of the enter disables the other side's collider.
        OnReceived() = [&](const Received& received) {
            // A message is added to the list before the hook runs, so a size of 1 means the very
            // first one. Later messages change nothing.
            if (received.m_Message != "OnCollisionEnter2D" || ReceivedMessages().size() != 1)
                return;
            (received.m_Receiver == "Box" ? floorCollider : boxCollider)->SetEnabled(false);
        };
        Step();
        // The hook refers to locals of this pass, so it must go before they do.
        OnReceived() = nullptr;
        ASSERT_EQ(ReceivedMessages().size(), stops ? 1u : 2u);
        // Both receivers hear the enter the record was queued with.
        for (const Received& received : ReceivedMessages())
            EXPECT_EQ(received.m_Message, "OnCollisionEnter2D") << received.m_Receiver;
        // The next pass makes a new box and floor in the same place under the same names;
        // leftovers would add contacts of their own. TearDown skips ids that no longer resolve.
        DestroyObjectChecked(m_Box, true);
        DestroyObjectChecked(m_Floor, true);
    }
}

// Which collider becomes side A is not assumed: the test reads it from the record and derives the
// expected order, flip and normal from it.
TEST_F(ContactTest, EachSideSeesTheRecordFromItsOwnSide)
{
    MakeRestingBox();
    Step();
    ASSERT_EQ(ReceivedMessages().size(), 2u);
    const ContactRecord2D* record = GetCollisionListener2D()->FindRecord(Get<BoxCollider2D>(*m_Box),
                                                                        Get<BoxCollider2D>(*m_Floor));
    ASSERT_NE(record, nullptr);
    // Receivers of side A are served first, with flip set.
    const std::string sideA = record->m_ColliderA == &Get<BoxCollider2D>(*m_Box) ? "Box" : "Floor";
    // With the floor as side A, for example, "Floor" comes first with flip set, "Box" second
    // without it, and the normal is (0, 1).
    EXPECT_EQ(ReceivedMessages()[0].m_Receiver, sideA);
    EXPECT_TRUE(ReceivedMessages()[0].m_Flip);
    EXPECT_FALSE(ReceivedMessages()[1].m_Flip);
    EXPECT_GE(record->m_PointCount, 1);
    // The normal points from A to B: the box sits above the floor.
    EXPECT_NEAR(record->m_Normal.y, sideA == "Floor" ? 1.0f : -1.0f, 1e-4f);
}
} // namespace
} // namespace Nuvra::Testing
