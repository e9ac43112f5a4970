// Culling groups: sphere visibility and distance bands as jobs, the two
// batches of changes per cull, refused script input and disposal.

#include "Runtime/Camera/CullingGroup.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/Jobs/BlockRange.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
constexpr int32_t kCamera = 7;
constexpr int32_t kOtherCamera = 8;

// A camera at the origin looking down -z: 90 degrees, near 1, far 100.
SceneCullingParameters MakeViewParameters()
{
    // Only a projection goes in, with no view matrix, which puts the camera at the origin. At 90
    // degrees and aspect 1 the view reaches as far to each side as it is deep: at z = -50 it spans
    // x and y from -50 to 50.
    SceneCullingParameters params;
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    SetCullingPlanesFromMatrix(params, projection);
    return params;
}

// One delivery. The events are copied, so they outlast the call; m_Group may point to a group
// destroyed since, so compare the address and do not dereference it.
struct Batch
{
    CullingGroup* m_Group;
    std::vector<CullingGroupEvent> m_Events;
};

// Records every batch; a test may have it destroy a group on delivery.
class RecordingEventSink final : public CullingGroupEventSink
{
public:
    RecordingEventSink() { m_Previous = SetCullingGroupEventSink(this); }
    ~RecordingEventSink() override { SetCullingGroupEventSink(m_Previous); }
    void SendEvents(CullingGroup& group, const CullingGroupEvent* events, int32_t count) override
    {
        m_Batches.push_back(Batch{&group, std::vector<CullingGroupEvent>(events, events + count)});
        if (&group == m_DestroyOnDelivery)
        {
            // Cleared first, so the group is destroyed once and a later group at the same address
            // cannot match the old pointer. The batch was recorded above, so it still counts.
            m_DestroyOnDelivery = nullptr;
            DestroyCullingGroup(&group);
        }
    }

    std::vector<Batch> m_Batches;
    CullingGroup* m_DestroyOnDelivery = nullptr;

private:
    CullingGroupEventSink* m_Previous;
};

class CullingGroupTest : public ::testing::Test
{
protected:
    // The group list is global and outlives a test, so leftovers would be culled in the next one.
    // The loop ends because each destruction takes the group off the list.
    void TearDown() override
    {
        while (!GetCullingGroups().empty())
            DestroyCullingGroup(GetCullingGroups().back());
    }

    // The group keeps the pointer to the vector's storage, not a copy: the vector must outlive the
    // culls and must not reallocate, and a test moves spheres by writing to it in place.
    CullingGroup& MakeGroup(std::vector<Sphere>& spheres, int32_t camera = kCamera)
    {
        CullingGroup* group = CreateCullingGroup();
        group->SetTargetCamera(camera);
        EXPECT_TRUE(group->SetBoundingSpheres(spheres.data(), static_cast<int32_t>(spheres.size()),
                                              static_cast<int32_t>(spheres.size())));
        return *group;
    }

    // Returns the number of jobs scheduled. The changes have reached m_Sink by the time it
    // returns, so tests check the batches straight away.
    int32_t Cull(int32_t camera = kCamera)
    {
        return EvaluateCullingGroups(GetCullingGroups(), MakeViewParameters(), camera);
    }

    RecordingEventSink m_Sink;
};

TEST_F(CullingGroupTest, AGroupWithoutSpheresSchedulesNothingAndSendsTwoEmptyBatches)
{
    std::vector<Sphere> none;
    CullingGroup& group = MakeGroup(none);
    EXPECT_EQ(Cull(), 0);
    ASSERT_EQ(m_Sink.m_Batches.size(), 2u);
    for (const Batch& batch : m_Sink.m_Batches)
    {
        EXPECT_EQ(batch.m_Group, &group);
        EXPECT_TRUE(batch.m_Events.empty());
    }
}

TEST_F(CullingGroupTest, EachChangeIsReportedOnceVisibleOnesFirst)
{
    std::vector<Sphere> spheres = {Sphere(Vector3f(0, 0, -10), 1.0f), Sphere(Vector3f(0, 0, 10), 1.0f)};
    CullingGroup& group = MakeGroup(spheres);

    Cull();
    ASSERT_EQ(m_Sink.m_Batches.size(), 2u);
    ASSERT_EQ(m_Sink.m_Batches[0].m_Events.size(), 1u);
    EXPECT_EQ(m_Sink.m_Batches[0].m_Events[0].m_Index, 0);
    // A new group's states start at 0, so the first cull reports what is seen as a change from
    // hidden.
    EXPECT_EQ(m_Sink.m_Batches[0].m_Events[0].m_PreviousState, 0);
    EXPECT_EQ(m_Sink.m_Batches[0].m_Events[0].m_CurrentState, kCullingGroupVisibleBit);
    EXPECT_TRUE(m_Sink.m_Batches[1].m_Events.empty()); // the sphere behind stayed invisible

    // Nothing moved: nothing to report.
    m_Sink.m_Batches.clear();
    Cull();
    ASSERT_EQ(m_Sink.m_Batches.size(), 2u);
    EXPECT_TRUE(m_Sink.m_Batches[0].m_Events.empty());
    EXPECT_TRUE(m_Sink.m_Batches[1].m_Events.empty());

    // The spheres swap places: the one now seen comes first.
    std::swap(spheres[0], spheres[1]);
    m_Sink.m_Batches.clear();
    Cull();
    ASSERT_EQ(m_Sink.m_Batches.size(), 2u);
    ASSERT_EQ(m_Sink.m_Batches[0].m_Events.size(), 1u);
    EXPECT_EQ(m_Sink.m_Batches[0].m_Events[0].m_Index, 1);
    ASSERT_EQ(m_Sink.m_Batches[1].m_Events.size(), 1u);
    EXPECT_EQ(m_Sink.m_Batches[1].m_Events[0].m_Index, 0);
    EXPECT_EQ(m_Sink.m_Batches[1].m_Events[0].m_PreviousState, kCullingGroupVisibleBit);
    EXPECT_EQ(m_Sink.m_Batches[1].m_Events[0].m_CurrentState, 0);
    EXPECT_EQ(group.GetState(1), kCullingGroupVisibleBit);
}

TEST_F(CullingGroupTest, AnotherCamerasCullClearsVisibilityAndSendsNothing)
{
    std::vector<Sphere> spheres = {Sphere(Vector3f(0, 0, -10), 1.0f), Sphere(Vector3f(0, 0, -20), 1.0f)};
    CullingGroup& group = MakeGroup(spheres);
    // Thresholds are compared with squared distances, here from the origin: 10 * 10 - 1 = 99 stays
    // below 200, band 0, and 20 * 20 - 1 = 399 lies above it, band 1.
    const float thresholds[] = {200.0f};
    group.SetBoundingDistances(thresholds, 1, 1);

    Cull(kCamera);
    EXPECT_EQ(group.GetState(0), kCullingGroupVisibleBit | 0);
    EXPECT_EQ(group.GetState(1), kCullingGroupVisibleBit | 1);
    m_Sink.m_Batches.clear();

    Cull(kOtherCamera);
    // Not even the two empty batches arrive, unlike a cull by the target camera that finds no
    // change.
    EXPECT_TRUE(m_Sink.m_Batches.empty());
    // Bands are still written; bit 7 is gone for this cull.
    EXPECT_EQ(group.GetState(0), 0);
    EXPECT_EQ(group.GetState(1), 1);
}

// The radius is squared on its own, which is not the squared distance to the sphere's surface. The
// first sphere tells them apart: 3 * 3 - 1 * 1 = 8 is above 4, band 1, while (3 - 1) squared = 4
// is not above 4 and would give band 0. The last one does too, with 16 against 4.
TEST_F(CullingGroupTest, BandIndexCountsThresholdsBelowDistanceSquaredLessRadiusSquared)
{
    // Reference (0, 0, -10), in view; thresholds {4, 16}.
    std::vector<Sphere> spheres = {
        Sphere(Vector3f(0, 0, -13), 1.0f),   // 9 - 1 = 8: band 1
        Sphere(Vector3f(0, 0, -11), 0.0f),   // 1: band 0
        Sphere(Vector3f(0, 0, -14), 0.0f),   // 16, not above 16: band 1
        Sphere(Vector3f(0, 0, -15), 0.0f),   // 25: band 2, beyond the last
        Sphere(Vector3f(0, 0, -15), 3.0f),   // 25 - 9 = 16: band 1
    };
    CullingGroup& group = MakeGroup(spheres);
    group.SetDistanceReferencePoint(Vector3f(0, 0, -10));
    const float thresholds[] = {4.0f, 16.0f};
    ASSERT_TRUE(group.SetBoundingDistances(thresholds, 2, 2));

    Cull();
    const uint8_t expected[] = {1, 0, 1, 2, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(group.GetState(i), kCullingGroupVisibleBit | expected[i]) << i;

    // Not visible beyond the last band: the sphere in band 2 is reported hidden.
    group.SetVisibleBeyondLastBand(false);
    m_Sink.m_Batches.clear();
    Cull();
    EXPECT_EQ(group.GetState(3), 2);
    ASSERT_EQ(m_Sink.m_Batches[1].m_Events.size(), 1u);
    EXPECT_EQ(m_Sink.m_Batches[1].m_Events[0].m_Index, 3);
}

// Sphere slices dealt over the jobs (a group split between two, an empty
// group between others) give every sphere the state a direct test gives.
using CullingGroupThreaded = CullingGroupTest;

TEST_F(CullingGroupThreaded, SpheresSplitOverJobsMatchABruteForceTest)
{
    // The run with 0 workers needs the queue to be absent; one left behind by another test would
    // change its job count.
    ASSERT_FALSE(JobQueueExists());
    // Groups of 300, 0 and 700 spheres along lines crossing the view.
    std::vector<Sphere> first(300), empty, second(700);
    // Both lines run out of view at each end. The first has x from -75 to 74.5 where the view
    // reaches 50 to each side; the second has y from -105 to 104.7 where it reaches 40.
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = Sphere(Vector3f(static_cast<float>(i) * 0.5f - 75.0f, 0.0f, -50.0f), 0.5f);
    for (size_t i = 0; i < second.size(); ++i)
        second[i] = Sphere(Vector3f(0.0f, static_cast<float>(i) * 0.3f - 105.0f, -40.0f), 0.25f);
    CullingGroup& a = MakeGroup(first);
    MakeGroup(empty);
    CullingGroup& c = MakeGroup(second);
    const SceneCullingParameters params = MakeViewParameters();

    for (int workers : {0, 2, 8})
    {
        SCOPED_TRACE(workers);
        if (workers > 0)
            CreateJobQueue("Nuvra Job System", "Worker Thread", workers);
        // Every state starts wrong one way or the other: a stale right answer
        // proves nothing (without bands only bit 7 is written).
        const uint8_t stale = workers == 2 ? kCullingGroupVisibleBit : 0;
        for (CullingGroup* group : {&a, &c})
            std::fill(group->GetStates(), group->GetStates() + group->GetSphereCount(), stale);
        const int32_t jobs = EvaluateCullingGroups(GetCullingGroups(), params, kCamera);
        // Jobs are counted over the sum of all groups, 300 + 0 + 700 = 1000 spheres, not for each
        // group.
        EXPECT_EQ(jobs, CalculateJobCountWithMinIterations(1000, 256, workers));
        for (auto [group, spheres] : {std::pair{&a, &first}, std::pair{&c, &second}})
        {
            int visible = 0;
            for (size_t i = 0; i < spheres->size(); ++i)
            {
                const bool inside = IntersectSpherePlaneBoundsOptimized((*spheres)[i], params.m_PackedPlanes,
                                                                        params.m_PackedPlaneCount);
                EXPECT_EQ(group->GetState(static_cast<int32_t>(i)), inside ? kCullingGroupVisibleBit : 0) << i;
                visible += inside ? 1 : 0;
            }
            // The line crosses the view: some spheres are seen, some not.
            EXPECT_GT(visible, 0);
            EXPECT_LT(visible, static_cast<int>(spheres->size()));
        }
        // The next turn needs a queue with its own worker count, and later tests expect none. The
        // loop uses EXPECT only, since a failed ASSERT would return before this line.
        if (workers > 0)
            DestroyJobQueue();
    }
    // The comparison in the loop would hold for whatever number the function gave, so the number
    // is pinned here: four jobs for two non-empty groups, so dealing whole groups to jobs would
    // not be enough.
    EXPECT_EQ(CalculateJobCountWithMinIterations(1000, 256, 8), 4);
}

TEST_F(CullingGroupTest, CountsBeyondTheScriptArrayAreRefused)
{
    std::vector<Sphere> spheres(4, Sphere(Vector3f(0, 0, -10), 1.0f));
    CullingGroup& group = MakeGroup(spheres);
    const float thresholds[] = {1.0f, 2.0f};
    ASSERT_TRUE(group.SetBoundingDistances(thresholds, 2, 2));

    // Opened after the set-up, so its four entries are one for each refused call below. The second
    // argument is the array's length and the last the count asked for.
    LogCapture log;
    EXPECT_FALSE(group.SetBoundingSpheres(spheres.data(), 4, 5));
    EXPECT_FALSE(group.SetBoundingSpheres(spheres.data(), 4, -1));
    EXPECT_FALSE(group.SetBoundingSphereCount(5));
    EXPECT_FALSE(group.SetBoundingDistances(thresholds, 2, 3));
    EXPECT_EQ(log.Entries().size(), 4u);
    // The group keeps what it had.
    EXPECT_EQ(group.GetSphereCount(), 4);
    EXPECT_EQ(group.GetSpheres(), spheres.data());
    EXPECT_EQ(group.GetBandCount(), 2);

    EXPECT_TRUE(group.SetBoundingSphereCount(2));
    Cull();
    // This is the group's first cull, so both remaining spheres go from 0 to visible. Their 100 -
    // 1 = 99 is past both thresholds, which still counts as visible by default.
    ASSERT_EQ(m_Sink.m_Batches[0].m_Events.size(), 2u);
}

TEST_F(CullingGroupTest, AGroupDestroyedByItsCallbackIsSkippedAndOthersStillHear)
{
    std::vector<Sphere> spheres = {Sphere(Vector3f(0, 0, -10), 1.0f)};
    // Made first, so it is delivered to first. Both groups read the same sphere array, so each has
    // a change to report.
    CullingGroup& doomed = MakeGroup(spheres);
    CullingGroup& kept = MakeGroup(spheres);
    m_Sink.m_DestroyOnDelivery = &doomed;

    Cull();
    // The doomed group's first batch, then both of the other group's.
    ASSERT_EQ(m_Sink.m_Batches.size(), 3u);
    EXPECT_EQ(m_Sink.m_Batches[0].m_Group, &doomed);
    EXPECT_EQ(m_Sink.m_Batches[1].m_Group, &kept);
    EXPECT_EQ(m_Sink.m_Batches[2].m_Group, &kept);
    ASSERT_EQ(GetCullingGroups().size(), 1u);
    // Removal keeps m_ListIndex equal to the position in the list: kept was second, at 1, and
    // moves to 0.
    EXPECT_EQ(kept.m_ListIndex, 0);
}

TEST_F(CullingGroupTest, DisposalThroughTheManagedHandle)
{
    // Never created natively: only the handle is cleared, nothing is said.
    LogCapture log;
    CullingGroup* handle = nullptr;
    DisposeCullingGroupHandle(handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_TRUE(log.Entries().empty());

    handle = CreateCullingGroup();
    // No handle is kept to this one, so the list is the way to reach it; it moves from index 1 to
    // 0 when the first group goes.
    CreateCullingGroup();
    ASSERT_EQ(GetCullingGroups().size(), 2u);
    DisposeCullingGroupHandle(handle);
    EXPECT_EQ(handle, nullptr);
    ASSERT_EQ(GetCullingGroups().size(), 1u);
    EXPECT_EQ(GetCullingGroups()[0]->m_ListIndex, 0);

    handle = GetCullingGroups()[0];
    CullingGroupFinalizerFailure(handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_TRUE(GetCullingGroups().empty());
    const auto entries = log.Entries();
    // The capture spans the whole test, so a single entry also shows that the ordinary disposal
    // logged nothing.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "Culling group was not disposed. You have to call Dispose explicitly from the "
                                    "main thread. This will likely result in a crash.");
}
} // namespace
} // namespace Nuvra::Testing
