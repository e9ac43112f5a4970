// The raycast service: the particle segment batch, the hit's game object,
// appending all-hit results, and the candidate merge.

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsRaycast.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"

namespace Nuvra::Testing
{
namespace
{
// One bit per layer, all set, so the layer filter excludes nothing.
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

class RaycastServiceTest : public PhysicsTest
{
protected:
    // The box has no Rigidbody and unit size, so its faces lie 0.5 from the given position.
    BoxCollider& MakeBox(const char* name, const Vector3f& position)
    {
        GameObject& go = Make(name, {"BoxCollider"});
        go.GetTransform().SetPosition(position);
        return Get<BoxCollider>(go);
    }
    static RaycastSegment Segment(const Vector3f& start, const Vector3f& end)
    {
        RaycastSegment s;
        s.m_Start = start;
        s.m_End = end;
        return s;
    }
    // The service is fetched anew on each call rather than kept, because the pointer becomes null
    // once PhysicsManager::CleanupClass has run.
    PhysicsRaycast& Service()
    {
        EXPECT_NE(GetPhysicsRaycast(), nullptr);
        return *GetPhysicsRaycast();
    }
};

TEST_F(RaycastServiceTest, SegmentBatchesHitNearestSolidsAndSkipEmptyZeroLengthAndTriggerCases)
{
    BoxCollider& box = MakeBox("Box", Vector3f(0, 0, 0));
    MakeBox("Trigger", Vector3f(0, 5, 0)).SetIsTrigger(true);

    // A hit's m_SegmentIndex is the position in this array, so the order of the four cases matters
    // to the checks below.
    dynamic_array<RaycastSegment> segments;
    segments.push_back(Segment(Vector3f(-3, 0, 0), Vector3f(3, 0, 0)));     // crosses the box
    segments.push_back(Segment(Vector3f(0, 0.2f, 0), Vector3f(0, 0.2f, 0))); // zero length, inside
    segments.push_back(Segment(Vector3f(-3, 5, 0), Vector3f(3, 5, 0)));     // through the trigger
    segments.push_back(Segment(Vector3f(0, 0, 0), Vector3f(0, 0, 3)));      // starts inside
    SegmentHit hits[4];
    // Both interaction values have to leave the trigger out, so segment 2 reports nothing in
    // either round.
    for (int interaction : {0, 2})
    {
        const size_t written =
            Service().IntersectSegmentBatch(segments, hits, 4, kAllLayers, true, 16, interaction, false);
        // Only segment 0 counts here: 1 has no length, 2 meets just the trigger and 3 starts
        // inside the box, which the last argument rejects.
        ASSERT_EQ(written, 1u);
        EXPECT_EQ(hits[0].m_SegmentIndex, 0);
        EXPECT_NEAR(hits[0].m_Point.x, -0.5f, 1e-4f);
        EXPECT_NEAR(hits[0].m_Normal.x, -1.0f, 1e-4f);
        EXPECT_EQ(hits[0].m_ColliderInstanceID, box.GetInstanceID());
        // A collider without a Rigidbody reports its own instance ID as the body's.
        EXPECT_EQ(hits[0].m_BodyInstanceID, box.GetInstanceID());
    }

    // Starting inside accepted: the inside segment hits at its start.
    ASSERT_EQ(Service().IntersectSegmentBatch(segments, hits, 4, kAllLayers, true, 16, 2, true), 2u);
    // Records are packed without gaps, so the second record belongs to segment 3. Segment 1 also
    // lies inside the box but is still skipped for its zero length.
    EXPECT_EQ(hits[1].m_SegmentIndex, 3);
    EXPECT_NEAR(hits[1].m_Point.z, 0.0f, 1e-4f);

    // The caller's storage bounds the records written.
    EXPECT_EQ(Service().IntersectSegmentBatch(segments, hits, 1, kAllLayers, true, 16, 2, true), 1u);

    dynamic_array<RaycastSegment> elsewhere;
    elsewhere.push_back(Segment(Vector3f(100, 0, 0), Vector3f(101, 0, 0)));
    // The marker shows that a batch without hits leaves the caller's storage untouched.
    hits[0].m_SegmentIndex = 77;
    EXPECT_EQ(Service().IntersectSegmentBatch(elsewhere, hits, 4, kAllLayers, true, 16, 0, true), 0u);
    EXPECT_EQ(hits[0].m_SegmentIndex, 77);
    // With the sixth argument at 0 instead of 16 nothing is reported, not even for segment 0,
    // which hits above.
    EXPECT_EQ(Service().IntersectSegmentBatch(segments, hits, 4, kAllLayers, true, 0, 0, true), 0u);
}

TEST_F(RaycastServiceTest, TheHitGameObjectIsTheAttachedBodysAndAllHitsAreAppended)
{
    GameObject& body = Make("Body", {"Rigidbody"});
    Get<Rigidbody>(body).SetUseGravity(false);
    // The part has a collider but no body of its own, so it belongs to the parent's Rigidbody. The
    // hit therefore names the part's collider, while its game object is the parent.
    GameObject& part = Make("Part", {"BoxCollider"}, &body.GetTransform());
    part.GetTransform().SetPosition(Vector3f(0, 0, 5));
    MakeBox("Static", Vector3f(0, 0, 10));

    RaycastHit hit;
    ASSERT_TRUE(Service().Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), kAllLayers, 0, hit, 100.0f));
    EXPECT_EQ(hit.m_Collider, &Get<BoxCollider>(part));
    EXPECT_EQ(Service().GetHitGameObject(hit), &body);
    EXPECT_EQ(Service().GetHitGameObject(RaycastHit{}), nullptr);

    dynamic_array<RaycastHit> hits;
    // An empty entry goes in first to show that RaycastAll appends: 1 existing plus 2 new hits
    // make 3, and slot 0 stays empty.
    hits.push_back(RaycastHit{});
    Service().RaycastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 1), kAllLayers, 0, hits, 100.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].m_Collider, nullptr);
    EXPECT_NE(hits[1].m_Collider, nullptr);
    EXPECT_NE(hits[2].m_Collider, nullptr);
    // The order of the two appended hits is left open, so either may be the body's.
    EXPECT_EQ(Service().GetHitGameObject(hits[1]) == &body || Service().GetHitGameObject(hits[2]) == &body, true);
}

TEST(RaycastCandidateMerge, HeightFieldsSurviveWhenTheMaximumIsExceeded)
{
    // The small integers only serve as distinct pointer values; they point at no shape, so the
    // merge must move them without dereferencing.
    auto tag = [](uintptr_t n) { return reinterpret_cast<PhysicsKit::Shape*>(n); };
    RaycastCandidate candidates[4] = {{nullptr, tag(1)}, {nullptr, tag(2)}, {nullptr, tag(3)}, {nullptr, tag(4)}};
    const RaycastCandidate heightFields[2] = {{nullptr, tag(10)}, {nullptr, tag(11)}};
    // Four others and two height fields into four slots: the last two others give way.
    ASSERT_EQ(MergeRaycastCandidates(candidates, 4, heightFields, 2, 4), 4u);
    // Of 4 + 2 candidates two must go, so tags 3 and 4 are overwritten. Height fields are filled
    // from the last slot backwards, which puts tag 10 in slot 3 and tag 11 in slot 2.
    EXPECT_EQ(candidates[0].m_Shape, tag(1));
    EXPECT_EQ(candidates[1].m_Shape, tag(2));
    EXPECT_EQ(candidates[3].m_Shape, tag(10));
    EXPECT_EQ(candidates[2].m_Shape, tag(11));

    // With room to spare the height fields follow the others.
    RaycastCandidate roomy[5] = {{nullptr, tag(1)}, {nullptr, tag(2)}};
    // The total is 2 + 2 = 4, so filling starts at slot 3, the last one used, and not at the end
    // of the array.
    ASSERT_EQ(MergeRaycastCandidates(roomy, 2, heightFields, 2, 5), 4u);
    EXPECT_EQ(roomy[3].m_Shape, tag(10));
    EXPECT_EQ(roomy[2].m_Shape, tag(11));
}

TEST_F(RaycastServiceTest, TheServiceLivesWhileTheKitRuns)
{
    EXPECT_NE(GetPhysicsRaycast(), nullptr);
    PhysicsManager::CleanupClass();
    EXPECT_EQ(GetPhysicsRaycast(), nullptr);
    // The kit is started again so that the fixture's teardown finds it running, as SetUp left it.
    PhysicsManager::InitializeClass();
    EXPECT_NE(GetPhysicsRaycast(), nullptr);
}
} // namespace
} // namespace Nuvra::Testing
